// Small drawing services over wxDC in logical (layout) units: dashes along
// lines and arcs, arrows, filled squares, diamonds, triangles and ellipses,
// outlined rectangles, and the text measures and point fonts of a context.
// Each routine puts back the pen and brush it changes.
#pragma once

#include "Geometry.h"
#include "foundation/FontText.h"

class wxDC;
class wxColour;
class wxFont;

// A Windows colour value (0x00BBGGRR) as a wxColour.
wxColour ToWxColour(COLORREF c);
// A distance in device pixels as logical units of the context (at least 1
// for a positive pixel count).
int PixelsToLogical(const wxDC& dc, double pixels);

// A length in logical units as device units (along x).
int DeviceLength(int length, const wxDC& dc);
// Device pixels to a logical unit along x, as the context maps; 0 for a
// context that maps everything onto nothing.
double DevicePixelsPerUnit(const wxDC& dc);

// Dashes of the length separated by gaps from one point toward the other,
// each piece stepped on from the rounded end of the one before, with the
// current pen; a dash of 0 or less draws the line whole.
void DrawDashedLine(wxDC& dc, const CPoint& from, const CPoint& to, int dash, int gap);
// The same with a solid, flat-capped pen of the colour and width.
void DrawDashedLine(wxDC& dc, const CPoint& from, const CPoint& to, int dash, int gap,
                    COLORREF color, int width);
// Dashes along the arc of the circle given by its bounding square, from the
// ray through `from` to the ray through `to`; sense 1 turns counter-clockwise
// on the screen (decreasing angles, y down), 0 clockwise.
void DrawArcPiece(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash,
                  int gap, int sense, COLORREF color, int width);
// Dashes along the arc counter-clockwise on the screen, with the current pen.
void DrawDashedArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash,
                   int gap);
// The arc of the circle of the square drawn counter-clockwise on the screen
// from `from` to `to` with the current pen and no fill.
void DrawPlainArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to);
// What DrawPlainArc hands the toolkit: the ends on the circle and the centre
// in whole units; a line between the ends when `line`; nothing when not ok
// (a radius below one unit).
struct PlainArc {
    bool ok = false;
    bool line = false;
    CPoint start, end, centre;
};
PlainArc GetPlainArc(const CRect& square, const CPoint& from, const CPoint& to);
// DrawPlainArc with a solid pen of the colour and width.
void DrawArcWithPen(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to,
                    COLORREF color, int width);
void DrawLineWithPen(wxDC& dc, const CPoint& p, const CPoint& q, COLORREF color, int width);
// A shaft from start to tip with a filled triangular head at the tip. A
// head length of 0 is 4 widths, a head width of 0 is 3 widths. With bounds
// nothing is drawn: they receive the area the arrow would cover.
void DrawArrow(wxDC& dc, const CPoint& start, const CPoint& tip, int width, COLORREF color,
               int headLength = 0, int headWidth = 0, CRect* bounds = nullptr);
// The square of the half-size centred on the point, filled with the colour.
void DrawHandleSquare(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color);
void FillSquareAt(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color);
// The rectangle filled without an outline: right and bottom stay outside.
void FillRectWithColour(wxDC& dc, const CRect& r, COLORREF color);
// The following fill with a solid brush and outline with the current pen.
// The diamond through the midpoints of the four sides.
void FillDiamond(wxDC& dc, const CRect& r, COLORREF color);
// The equilateral triangle pointing up on the bottom side (its apex may
// rise above the rectangle's top).
void FillTriangle(wxDC& dc, const CRect& r, COLORREF color);
void FillEllipseWithColour(wxDC& dc, const CRect& r, COLORREF color);
// The outline with a solid pen and no fill; the previous pen and brush come back.
void DrawRectOutline(wxDC& dc, const CRect& r, COLORREF color, int penWidth);

// The width of n average characters of the context's font, and the number
// of such characters (rounded) that fill a width.
int TextWidthForChars(const wxDC& dc, int n);
int CharsForWidth(const wxDC& dc, int width);

// The font whose height (tenths of a point) holds on the device whatever
// the context's scale.
wxFont PointFontFor(const wxDC& dc, const LOGFONT& lf);
