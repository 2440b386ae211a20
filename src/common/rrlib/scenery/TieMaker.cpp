#include "scenery/TieMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <wx/dc.h>
#include <wx/region.h>

#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "scenery/RoadStyle.h"
#include "scenery/StrokeBatch.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Ties closer together than this many pixels are drawn as one band, and
// not at all when the band itself is narrower than a pixel.
constexpr double kTieBandSpacingPixels = 2.0;
constexpr double kTieBandMinPixels = 1.0;

int Truncated(double v)
{
    // Far beyond any tie: keeps the cast and the cut band's arithmetic
    // defined for absurd stored values.
    return static_cast<int>(std::clamp(v, -1e6, 1e6));
}

// The point that shows where a piece leads away from one of its junctions:
// 100 units along a curve, the far junction of a straight piece.
CPoint ReferencePoint(const Track& piece, int jxnNumber)
{
    const bool atEnd = piece.GetEndJxn() == jxnNumber && piece.GetStartJxn() != jxnNumber;
    if (piece.IsCurve())
        return piece.GetPointAt(atEnd ? piece.GetLength() - 100 : 100);
    return piece.GetEndPoint(atEnd ? 0 : 1);
}

// Of the two points beside `at` square to the line from `from`, the one on
// the side of `toward`.
CPoint PointBesideToward(const CPoint& from, const CPoint& at, double distance,
                         const CPoint& toward, const CPoint& lineA, const CPoint& lineB)
{
    CPoint left, right;
    GetPerpendicularPoints(from, at, distance, left, right);
    return PointsOnSameSide(left, toward, lineA, lineB) ? left : right;
}

// Where the segment meets the circle: the single crossing, else the
// segment's middle.
CPoint SegmentMeetsCircle(const CPoint& p, const CPoint& q, const CPoint& centre, double radius)
{
    CPoint a, b;
    return SegmentCircleIntersections(p, q, centre, radius, a, b) == 1 ? a : MidPoint(p, q);
}

const Curve* AsCurve(const Track& piece)
{
    return piece.IsCurve() ? dynamic_cast<const Curve*>(&piece) : nullptr;
}

} // namespace

bool HasTieGeometry(const RoadStyle& style)
{
    // Not truncated first: ties half a unit wide are still ties.
    return style.tlen > 0 && style.twid > 0 && style.tspc > 0;
}

int GetTiePenWidth(const RoadStyle& style)
{
    return style.twid > 0 ? std::max(1, Truncated(style.twid)) : 0;
}

TieMaker::TieMaker(Layout* layout) : m_layout(layout)
{
    if (layout)
        InitFromStyle(layout->GetTracks().GetRoadStyles().GetStyle(0));
}

void TieMaker::InitFromStyle(const RoadStyle& style)
{
    m_tieLength = Truncated(style.tlen);
    m_tieWidth = Truncated(style.twid);
    m_tieSpacing = Truncated(style.tspc);
    m_tieColor = style.tcolor;
}

template <class Fn> void TieMaker::ForEachTieDistance(int length, Fn fn) const
{
    // A spacing truncated to 0 would never leave the first tie.
    const int step = std::max(1, m_tieSpacing);
    for (int64_t d = (m_tieSpacing - m_tieWidth) / 2; d < length; d += step)
        fn(static_cast<int>(d));
}

std::vector<int> TieMaker::GetTieDistances(int length) const
{
    std::vector<int> out;
    ForEachTieDistance(length, [&out](int d) { out.push_back(d); });
    return out;
}

void TieMaker::DrawTie(const CPoint& centre, double angle, wxDC& dc, const Track& piece) const
{
    if (const wxPen* pen = piece.GetTiePen()) {
        wxDCPenChanger changer(dc, *pen);
        DrawTieLine(centre, angle, dc);
    }
}

void TieMaker::DrawTieLine(const CPoint& centre, double angle, wxDC& dc) const
{
    const auto [a, b] = TieEnds(centre, angle);
    dc.DrawLine(a.x, a.y, b.x, b.y);
}

std::pair<CPoint, CPoint> TieMaker::TieEnds(const CPoint& centre, double angle) const
{
    const double half = m_tieLength / 2.0;
    return {PointAtAngle(angle, centre, half), PointAtAngle(angle + 180, centre, half)};
}

std::vector<std::array<CPoint, 3>> TieMaker::GetJunctionWedges(const Track& piece,
                                                               int jxnNumber) const
{
    std::vector<std::array<CPoint, 3>> out;
    const Tracks* tracks = piece.GetTracks();
    const Jxn* jxn = tracks ? tracks->FindJxn(jxnNumber) : nullptr;
    if (!jxn || jxn->GetLinkCount() < 2)
        return out;
    const int hw = m_tieLength * 105 / 200;
    const CPoint o = jxn->GetPoint();
    const CPoint m = ReferencePoint(piece, jxnNumber);
    const Curve* mine = AsCurve(piece);
    for (const JxnLink& link : jxn->GetLinks()) {
        const Track* other = tracks->FindTrack(link.track);
        if (!other || other == &piece)
            continue;
        const CPoint u = ReferencePoint(*other, jxnNumber);
        const double mx = m.x - o.x, my = m.y - o.y, ux = u.x - o.x, uy = u.y - o.y;
        const double lengths = std::hypot(mx, my) * std::hypot(ux, uy);
        const double cosine =
            lengths < 1e-6 ? 1.0 : std::clamp((mx * ux + my * uy) / lengths, -1.0, 1.0);
        const double angle = std::acos(cosine) * kDegreesPerRadian;
        if (angle <= 1 || angle >= 150)
            continue;
        // Each leg's line moved half a cut band toward the other leg.
        CPoint a0 = PointBesideToward(m, o, hw, u, o, m);
        const CPoint a1 = PointBesideToward(o, m, hw, u, o, m);
        const CPoint b0 = PointBesideToward(u, o, hw, m, o, u);
        const CPoint b1 = PointBesideToward(o, u, hw, m, o, u);
        const Curve* theirs = AsCurve(*other);
        CPoint p;
        if ((mine != nullptr) == (theirs != nullptr)) {
            p = LineIntersection(a0, a1, b0, b1);
            if (p == kNoPoint)
                continue;
        } else if (mine) {
            const int r = mine->GetArc().RoundedRadius();
            p = SegmentMeetsCircle(b0, b1, mine->GetArc().ctr, r + hw);
            a0 = PointAlongLine(mine->GetArc().ctr, o, r + 3 * hw);
        } else {
            p = SegmentMeetsCircle(a0, a1, theirs->GetArc().ctr,
                                   theirs->GetArc().RoundedRadius() + hw);
        }
        out.push_back({o, a0, p});
    }
    return out;
}

void TieMaker::DrawTrackTies(Track& piece, wxDC& dc, const wxRegion* clip, bool railsOver)
{
    // A style of its own (number above 1) shows or hides the ties; the
    // default styles leave it to the caller's ties option.
    const RoadStyle& style = piece.GetRoadStyle();
    if (piece.StyleForcesOff(SettingNo::ShowTies) || !HasTieGeometry(style))
        return;
    InitFromStyle(style);
    const Jxn* start = piece.GetJxnAtEnd(0);
    const Jxn* end = piece.GetJxnAtEnd(1);
    // A piece without both junctions would reach out to the origin.
    if (!start || !end)
        return;
    if (piece.GetLength() < 1)
        piece.ResolveLinks();
    const int length = piece.GetLength();
    if (length < 1)
        return;

    // Nothing of the context is visible.
    if (clip && clip->IsEmpty())
        return;

    OpenOrOwnBatch batch(dc);
    const double ppu = batch->PixelsPerUnit();
    const bool band = batch->LevelOfDetail() && m_tieSpacing * ppu < kTieBandSpacingPixels;
    if (band && m_tieLength * ppu < kTieBandMinPixels)
        return;
    // A band no wider than the one line the rails over it merge into is
    // hidden by them.
    if (band && railsOver && m_tieLength * ppu <= MergedRailsPixels(style, *batch, dc))
        return;
    const wxPen* pen = piece.GetTiePen();
    if (!pen)
        return;

    // Cut the turnout wedges out of the clip for this piece only.
    std::vector<std::array<CPoint, 3>> wedges = GetJunctionWedges(piece, piece.GetStartJxn());
    for (const auto& w : GetJunctionWedges(piece, piece.GetEndJxn()))
        wedges.push_back(w);
    wxRegion base;
    if (!wedges.empty()) {
        if (clip) {
            base = *clip;
        } else {
            wxCoord x = 0, y = 0, w = 0, h = 0;
            dc.GetClippingBox(&x, &y, &w, &h);
            base = wxRegion(wxRect(dc.LogicalToDeviceX(x), dc.LogicalToDeviceY(y),
                                   dc.LogicalToDeviceXRel(w), dc.LogicalToDeviceYRel(h)));
        }
        wxRegion region = base;
        if (region.IsEmpty())
            region = wxRegion(wxRect(wxPoint(0, 0), dc.GetSize()));
        for (const auto& w : wedges) {
            wxPoint pts[3];
            for (int i = 0; i < 3; ++i)
                pts[i] = wxPoint(dc.LogicalToDeviceX(w[i].x), dc.LogicalToDeviceY(w[i].y));
            region.Subtract(wxRegion(3, pts, wxODDEVEN_RULE));
        }
        // What the batch gathered under the previous clip is stroked under it.
        batch->Flush();
        dc.DestroyClippingRegion();
        // An empty region would mean no clip at all to the context.
        dc.SetDeviceClippingRegion(region.IsEmpty() ? wxRegion(wxRect(-4, -4, 1, 1)) : region);
    }

    // One look for all the ties of the piece: the pen cache is asked once.
    const StrokeLook look{.colour = style.tcolor,
                          .width = static_cast<double>(std::max(1, pen->GetWidth())),
                          .flatCaps = true};
    if (band)
        DrawBand(piece, *batch, look);
    else
        DrawTies(piece, *start, *end, length, *batch, look);
    if (!wedges.empty()) {
        batch->Flush();
        dc.DestroyClippingRegion();
        if (!base.IsEmpty())
            dc.SetDeviceClippingRegion(base);
    }
}

void TieMaker::DrawBand(const Track& piece, StrokeBatch& batch, StrokeLook look) const
{
    // As dark as the ties would make the band on average.
    look.alpha = static_cast<uint8_t>(
        std::clamp(255.0 * m_tieWidth / std::max(m_tieSpacing, 1), 0.0, 255.0));
    look.width = m_tieLength;
    if (const Curve* curve = AsCurve(piece)) {
        const bool ccw = curve->IsCcw();
        batch.AddArc(look, curve->GetCircleSquare(), piece.GetEndPoint(ccw ? 0 : 1),
                     piece.GetEndPoint(ccw ? 1 : 0));
    } else {
        batch.AddLine(look, piece.GetEndPoint(0), piece.GetEndPoint(1));
    }
}

void TieMaker::DrawTies(const Track& piece, const Jxn& start, const Jxn& end, int length,
                        StrokeBatch& batch, const StrokeLook& look) const
{
    auto add = [&](const CPoint& centre, double angle) {
        const auto [a, b] = TieEnds(centre, angle);
        batch.AddLine(look, a, b);
    };
    if (const Curve* curve = AsCurve(piece)) {
        ForEachTieDistance(length, [&](int d) {
            const CSize dir = curve->GetDirectionVector(d);
            if (dir.cx != 0 || dir.cy != 0)
                add(curve->GetPointAt(d), std::atan2(dir.cy, dir.cx) * kDegreesPerRadian + 90);
        });
    } else {
        const CPoint p = start.GetPoint(), q = end.GetPoint();
        const double angle = std::atan2(q.y - p.y, q.x - p.x) * kDegreesPerRadian + 90;
        // Every tie of a straight piece reaches out by the same two steps.
        const CPoint zero(0, 0);
        // Named, not bound: clang 14 cannot capture a structured binding.
        const auto ends = TieEnds(zero, angle);
        const CPoint toA = ends.first, toB = ends.second;
        const double span = PointDistance(p, q);
        ForEachTieDistance(length, [&](int d) {
            const CPoint c = PointAlongLineOfDistance(p, q, span, d);
            batch.AddLine(look, CPoint(c.x + toA.x, c.y + toA.y), CPoint(c.x + toB.x, c.y + toB.y));
        });
    }
}
