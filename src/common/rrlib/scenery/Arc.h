// Circles and arcs: the value types behind curved track, circle objects and
// dashed arcs. Angles run from +x toward +y (clockwise on the screen, since
// y grows downwards): whole degrees are stored beside radians in 0 … 2π.
#pragma once

#include "CString.h"
#include "Geometry.h"

class QXElement;

class Circle {
public:
    CPoint ctr;        // centre ("ctr")
    double radius = 0; // "radius"

    Circle() = default;
    Circle(const CPoint& centre, int r) : ctr(centre), radius(r) {}
    Circle(const Circle&) = default;
    Circle& operator=(const Circle&) = default;
    virtual ~Circle() = default;

    static Circle CircleAt(const CPoint& centre, int r) { return Circle(centre, r); }

    virtual void ExchangeXml(QXElement& elem, bool load);
    virtual void MoveBy(int dx, int dy);

    // The radius as the whole number the drawing and hit tests use.
    int RoundedRadius() const;
    // The circle's bounding square.
    CRect GetCircleBounds() const;
    int Circumference() const;
};

class CArc : public Circle {
public:
    int angs = 0;            // start angle, whole degrees 0 … 360 ("angs")
    int angn = 0;            // end angle, whole degrees ("angn")
    CPoint ps;               // start point ("ps")
    CPoint pn;               // end point ("pn")
    double rads = 0;         // start angle, radians ("rads")
    double radn = 0;         // end angle, radians ("radn")
    double alen = kFullTurn; // sweep from start to end in the arc's direction ("alen")
    int len = 0;             // sweep × radius, rounded ("len")
    int sense = 0;           // 0: the angle increases from start to end (clockwise on
                             // screen); 1: it decreases ("sense")

    static constexpr double kFullTurn = 6.28318530717958647692;

    static CArc CArcFromPoints(const CPoint& centre, int r, const CPoint& start, const CPoint& end,
                               int direction);
    static CArc CArcFromAngles(const CPoint& centre, int r, int startDegrees, int endDegrees,
                               int direction);
    // Stores the circle and both ends and derives the angles, sweep and length.
    void SetFromPoints(const CPoint& centre, double r, const CPoint& start, const CPoint& end,
                       int direction);
    // Stores the angles as given and places the end points on the circle.
    void SetFromAngles(const CPoint& centre, int r, int startDegrees, int endDegrees,
                       int direction);
    // Replaces the start (0) or the end (1) and recomputes its angles, the
    // sweep and the length.
    void SetEndPoint(const CPoint& p, int which = 1);
    void SetStartPoint(const CPoint& p) { SetEndPoint(p, 0); }
    // Sweep and length from the stored angles and direction; equal angles
    // give a full turn with direction 0 and none with direction 1.
    void ComputeLength();

    CPoint GetEndPoint(int which) const { return which ? pn : ps; }
    // The ends in the order a counter-clockwise drawn arc takes them.
    void GetDrawPoints(CPoint& first, CPoint& second) const;

    // The point at an arc length stepped in the arc's direction from the
    // start angle, or from the end angle (then beyond the end). An arc of
    // radius 0 answers the end point it is measured from.
    CPoint PointAtArcLength(double length, bool fromEndAngle = false) const;
    // The point at a length along the arc from the start, or back from the end.
    CPoint GetPointAt(double length, bool fromEnd) const;
    CPoint GetMidPoint() const;
    // The point at a distance along the tangent at one end, on the side
    // where the arc continues.
    CPoint GetTangentPointAtEnd(int which, double distance) const;
    // The direction of travel at an arc length, as long as the radius.
    CSize TangentVectorAt(double length, bool fromEndAngle = false) const;
    // The arc length from the start (or the end) to the direction of the point.
    int ArcLengthTo(const CPoint& point, bool fromEnd) const;

    // Near the circle within the tolerance and strictly inside the arc's
    // angles; a near point is moved onto the circle.
    bool ContainsPoint(CPoint& point, int tolerance) const;
    // The hit test of a curved piece: near the circle, and the direction in
    // whole degrees within the arc's angles with both ends included. The
    // point is not changed.
    bool HitTest(const CPoint& point, int tolerance) const;

    // The end points and every axis extreme of the circle on the arc.
    CRect GetBounds() const;
    bool IntersectsRect(const CRect& rect) const;
    // The first crossing of the segment with the arc; out is written only on success.
    bool FindSegmentCrossing(const CPoint& p, const CPoint& q, CPoint& out) const;
    bool SegmentCrossingPoint(const CPoint& p, const CPoint& q, CPoint& out) const;

    // Centre and ends turned a quarter turn (RotatePointRightAngle); angles,
    // sweep and length keep their values.
    void RotateRightAngle(const CPoint& pivot, bool ccw);

    void ExchangeXml(QXElement& elem, bool load) override;
    void MoveBy(int dx, int dy) override;
};

// p lies nearer the circle line than q does.
bool CloserToRadius(const CPoint& p, const CPoint& q, const CPoint& centre, int radius);
// Both points inside the circle, or both not.
bool PointsSameSideOfCircle(const Circle& circle, const CPoint& p, const CPoint& q);

// Where a line from the target touches the circle: one of the two tangent
// points, by the direction flag (set: the larger screen angle). A target on
// or inside the circle gives the circle point toward it, one at the centre
// (or a circle of radius 0) the centre.
class CircleTangent {
public:
    CircleTangent(const CPoint& centre, int radius, const CPoint& target, bool direction);

    void SetFromPoint(const CPoint& target);
    void SetDirection(bool direction);
    const CPoint& GetTangentPoint() const { return m_tangentPoint; }
    const CPoint& GetCentre() const { return m_centre; }
    int GetRadius() const { return m_radius; }
    bool GetDirection() const { return m_direction; }
    double GetTangentAngle() const { return m_tangentAngle; }

private:
    CPoint m_centre;
    int m_radius = 0;
    CPoint m_target;
    bool m_direction = false;
    double m_distance = 0;
    double m_ratio = 0;
    double m_halfAngle = 0;
    double m_targetAngle = 0;
    double m_tangentAngle = 0;
    CPoint m_tangentPoint;
};
