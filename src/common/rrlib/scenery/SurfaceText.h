// One line of text drawn straight on a drawing surface in a font text's
// face, weight and slant, with cairo's own text API: pictures of cars and
// decals get their texts without a device context of the toolkit.
#pragma once

#include "CString.h"
#include "Geometry.h"

class DrawSurface;

enum class SurfaceTextPlace {
    TopCentred,    // centred across the rectangle, from its top
    BottomCentred, // centred across the rectangle, standing on its bottom
    TurnedCentred, // running upwards, centred on the rectangle's middle
};

// The advance width of the text and the height of one line (ascent and
// descent) in the font text's face at pixelHeight; 0, 0 without a context.
struct SurfaceTextSize {
    double width = 0;
    double height = 0;
};
SurfaceTextSize MeasureSurfaceText(DrawSurface& surface, const CString& text, const CString& fontSpec,
                                   double pixelHeight);

// The font text's face, weight and italic at pixelHeight (the em size),
// in the colour; unclipped.
void DrawSurfaceText(DrawSurface& surface, const CRect& r, const CString& text,
                     const CString& fontSpec, double pixelHeight, COLORREF colour,
                     SurfaceTextPlace place);
