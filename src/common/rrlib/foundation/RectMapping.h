// Mapping points and rectangles from one reference rectangle onto another
// (layout coordinates onto a page or bitmap and back), fitting a shape into
// bounds, and adding whole-degree angles.
#pragma once

#include "Geometry.h"

CPoint MapPointBetween(const CPoint& p, const CRect& from, const CRect& to);
// Right and bottom edges are measured from the right and bottom edges of the
// reference rectangles.
CRect MapRectBetween(const CRect& r, const CRect& from, const CRect& to);
double ScaleXBetween(double length, const CRect& from, const CRect& to);
// The shape's aspect scaled to fill the bounds in one direction, centred in
// the other.
CRect FitRectKeepAspect(const CRect& shape, const CRect& bounds);
// The sum brought once into 0..360 (360 stays 360).
int AddDegreesInt(int a, int b);
