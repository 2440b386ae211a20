// A curved track piece: a Track whose path is an arc of a circle, turning
// counter-clockwise (on the screen) or clockwise from its start junction.
#pragma once

#include "scenery/Arc.h"
#include "track/Track.h"

class Curve : public Track {
    VM_DECLARE_RUNTIME_CLASS(Curve)
public:
    // With both junction numbers above 0 the arc is fitted at once.
    Curve(Tracks* tracks, int startJxn, int endJxn, const CPoint& centre, int radius, bool ccw,
          bool hidden);
    Curve(const Curve& other) = default;
    ~Curve() override = default;

    void GetBounds(CRect& bounds) const override;
    // Refits the arc to the current junction points.
    void ResolveLinks() override;
    void MoveBy(int dx, int dy) override;
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;

    bool IsCurve() const override { return true; }
    std::vector<CPoint> GetOutlinePolygon() const override;
    CPoint GetPointAt(double distance) const override;
    void GetPointsAt(double first, double second, CPoint& atFirst, CPoint& atSecond) const override;
    bool GetStraightSpan(CPoint&, CPoint&, double&) const override { return false; }
    // The tangent in the direction of travel; its length is the radius.
    CSize GetDirectionVector(double distance) const override;
    // On the arc within the tolerance; the point is not moved.
    bool HitTestAndSnap(CPoint& pt, int tolerance) const override;
    PolyObj* MakeSceneryPolygon(CRect& rect) override;
    PolyObj* MakeRoadbedPolygon(CRect& rect, const CString& fill) override;

    // --- drawing a piece (TrackDraw.cpp)
    void DrawTrack(wxDC& dc, bool thick, bool defaultStyle, COLORREF color) override;
    void DrawRoadbed(wxDC& dc) override;
    void DrawRails(wxDC& dc) override;
    // The circle's square: centre +/- the rounded radius.
    CRect GetCircleSquare() const;
    // --- end of drawing a piece

    // Moves the arc's start (0) or end (1) point, then takes the junctions again.
    void SetArcEnd(const CPoint& pt, int end);
    // --- editing
    // Centre and both ends mirrored about the point, horizontally (x
    // reflected) with the flag, else vertically; the turning sense flips.
    void MirrorAbout(const CPoint& centre, bool horizontal);
    // Centre and both ends turned about the point; the sense is kept.
    void RotateAbout(const CPoint& centre, double degrees);
    bool IsCcw() const { return m_ccw != 0; }
    void SetCcw(bool on) { m_ccw = on ? 1 : 0; }
    const CArc& GetArc() const { return m_arc; }
    CArc& GetArc() { return m_arc; }

private:
    uint8_t m_ccw = 0;
    CArc m_arc;
};
