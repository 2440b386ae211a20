// Geometry routines on layout points and rectangles (y axis down).
#pragma once

#include "Geometry.h"

// Swaps edges so that left <= right and top <= bottom.
void NormalizeRect(CRect& r);
// The bounding union of a and b, normalised; an all-zero rectangle counts
// as empty, so two of them give an all-zero result.
void UnionRects(CRect& out, const CRect& a, const CRect& b);
// The rectangles intersect; an all-zero rectangle never overlaps.
bool RectsOverlap(const CRect& a, const CRect& b);
// a lies wholly inside b (edges may touch).
bool RectInsideRect(const CRect& a, const CRect& b);
