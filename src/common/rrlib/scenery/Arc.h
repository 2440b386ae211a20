// The arc of a curved track piece: a part of a circle between two points,
// turning one way. Angles are measured on the screen (y down) in 0 … 2π.
#pragma once

#include "CString.h"
#include "Geometry.h"

class QXElement;

class CArc {
public:
    CPoint ctr;         // centre of the circle ("ctr")
    double radius = 0;  // "radius"
    CPoint ps;          // start point ("ps")
    CPoint pn;          // end point ("pn")
    int angs = 0;       // start angle, whole degrees ("angs")
    int angn = 0;       // end angle, whole degrees ("angn")
    double rads = 0;    // start angle, radians ("rads")
    double radn = 0;    // end angle, radians ("radn")
    double alen = 0;    // sweep, radians ("alen")
    int len = 0;        // length in layout units ("len")
    int sense = 0;      // 1: towards decreasing angles (counter-clockwise on screen) ("sense")

    // Stores the circle and both ends and derives the angles, sweep and length.
    void SetFromPoints(const CPoint& centre, double r, const CPoint& start, const CPoint& end,
                       int turnSense);
    // Moving one end recomputes that end's angle, the sweep and the length.
    void SetStartPoint(const CPoint& p);
    void SetEndPoint(const CPoint& p);

    CPoint GetEndPoint(int end) const { return end ? pn : ps; }
    // From the end, the length is measured back from the end point.
    CPoint GetPointAt(double length, bool fromEnd) const;
    // The point at an arc length from the start turning in the arc's sense,
    // or from the end turning back toward the start.
    CPoint PointAtArcLength(double length, bool fromEnd = false) const;
    // The point at a distance along the tangent at one end, on the arc's side.
    CPoint GetTangentPointAtEnd(int end, double distance) const;
    // The tangent in the direction of travel at an arc length; its length is the radius.
    CSize GetTangentVector(double length) const;

    // End points plus every axis extreme within the sweep.
    CRect GetBounds() const;
    // On the circle within the tolerance and inside the arc's angles.
    bool HitTest(const CPoint& point, int tolerance) const;
    // The circle's square or the arc's bounds lie inside the rectangle, or one
    // of its sides crosses the arc.
    bool IntersectsRect(const CRect& r) const;
    void MoveBy(int dx, int dy);

    // An angle (radians, 0 … 2π) lies within the sweep.
    bool ContainsAngle(double angle) const;
    int RoundedRadius() const;

    void ExchangeXml(QXElement& elem, bool load);

private:
    void Recompute();
};
