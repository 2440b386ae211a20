// Whether a line touches a circle: the cosine between the radius at the
// touching point t and the line from t to the far point, 0 for a tangent.
#pragma once

#include <cmath>

#include "Geometry.h"

inline double TangentCosine(const CPoint& centre, const CPoint& t, const CPoint& far)
{
    const double ax = t.x - centre.x, ay = t.y - centre.y;
    const double bx = far.x - t.x, by = far.y - t.y;
    return (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
}
