// Small drawing services over wxDC in logical (layout) units: dashes along
// lines and arcs, filled squares and outlined rectangles.
#pragma once

#include "Geometry.h"

class wxDC;
class wxColour;

// A Windows colour value (0x00BBGGRR) as a wxColour.
wxColour ToWxColour(COLORREF c);
// A distance in device pixels as logical units of the context (at least 1
// for a positive pixel count).
int PixelsToLogical(const wxDC& dc, double pixels);

// Dashes of the length separated by gaps from one point toward the other,
// with a solid pen of the colour and width (logical units).
void DrawDashedLine(wxDC& dc, const CPoint& from, const CPoint& to, int dash, int gap,
                    COLORREF color, int width);
// Dashes along the arc of the circle given by its bounding square, from the
// ray through `from` to the ray through `to`; sense 1 turns counter-clockwise
// on the screen (decreasing angles, y down), 0 clockwise.
void DrawArcPiece(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash,
                  int gap, int sense, COLORREF color, int width);
// The arc of the circle of the square drawn counter-clockwise on the screen
// from `from` to `to` with the current pen and no fill.
void DrawPlainArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to);
// The square of the half-size centred on the point, filled with the colour.
void DrawHandleSquare(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color);
void FillSquareAt(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color);
// The outline with a solid pen and no fill; the previous pen and brush come back.
void DrawRectOutline(wxDC& dc, const CRect& r, COLORREF color, int penWidth);
