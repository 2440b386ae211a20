// The operations of a track that concern its neighbourhood and its visible
// attributes: layout links, labels, road styles, the untouchable mark, the
// pieces around it and the corners of its outline; and the network-wide
// forms of these in Tracks.
#include <cmath>
#include <cstdlib>

#include "foundation/FileRefs.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"

// --- layout links

bool Track::SetLink(const CString& trackRef, const CString& layoutName)
{
    // An empty argument only clears m_hasLink. The earlier reference and layout name stay in their
    // fields, so the flag and not the strings tells whether there is a link.
    if (trackRef.IsEmpty() || layoutName.IsEmpty()) {
        m_hasLink = 0;
        return false;
    }
    m_linkTrackRef = trackRef;
    m_linkLayout = layoutName;
    m_hasLink = 1;
    return true;
}

bool Track::GetLinkLayout(CString& layoutName, CString& trackRef, bool makePath) const
{
    // Without a link both output arguments keep what the caller had in them.
    if (!HasLink())
        return false;
    layoutName = m_linkLayout;
    // The name comes back as stored unless makePath asks for it to be worked out against this
    // layout's own file path; a track that has no layout passes an empty base.
    if (makePath) {
        const Layout* layout = GetLayout();
        const CString base = layout ? layout->GetFilePath() : CString();
        layoutName = MakeStoredPath(m_linkLayout, base, "Layouts");
    }
    trackRef = m_linkTrackRef;
    // Both outputs are already filled in here, even when the answer is false because the name
    // lacks the .kzm ending or the reference is empty.
    return StrEndsWith(layoutName, ".kzm", true) && !trackRef.IsEmpty();
}

bool Tracks::FindLinkEntry(const CString& trackRef, TrkPos& pos, int excludedTrack)
{
    if (trackRef.IsEmpty())
        return false;
    // The first matching track in list order wins; excludedTrack lets a caller leave out one track
    // by its number.
    for (CObj* obj : m_tracks.Items()) {
        auto* t = dynamic_cast<Track*>(obj);
        if (!t || t->id == excludedTrack || !t->HasLink() ||
            !StrEqual(t->GetLinkTrackRef(), trackRef, true))
            continue;
        const Jxn* s = t->GetJxnAtEnd(0);
        const Jxn* e = t->GetJxnAtEnd(1);
        // An end marked RRF_LINK_END outranks an open one, and the start outranks the end. The far
        // end is taken only when the start is unmarked and the end is either marked or the only
        // open one. With no marks, both ends open gives the start, and so does neither end open.
        const bool sEnd = s && (s->flags & RRF_LINK_END);
        const bool eEnd = e && (e->flags & RRF_LINK_END);
        const bool sOpen = s && s->GetLinkCount() == 1;
        const bool eOpen = e && e->GetLinkCount() == 1;
        // A length below 1 is taken as not worked out yet. It is needed here because the position
        // at the far end is the length itself.
        if (t->GetLength() < 1)
            t->ResolveLinks();
        if (sEnd || (!eEnd && (sOpen || !eOpen)))
            pos.TrkPosOnTrack(this, t->id, 0, false);
        else
            pos.TrkPosOnTrack(this, t->id, t->GetLength(), true);
        return true;
    }
    return false;
}

// --- labels and styles

bool Track::HasRealLabel() const
{
    // "~" is what SetTrackLabelPlaceholders puts on tracks without a label, so it counts as none.
    return !tag.IsEmpty() && tag != "~";
}

CString Track::DescribeLocation() const
{
    if (!HasRealLabel() || !m_tracks)
        return GetDescription();
    // The match ignores case, so "Yard" and "YARD" are one location, and the count and total below
    // cover both.
    const std::set<Track*> same = m_tracks->FindTracksByLabel(tag);
    int total = 0;
    for (Track* t : same) {
        if (t->GetLength() < 1)
            t->ResolveLinks();
        total += t->GetLength();
    }
    const Layout* layout = GetLayout();
    const CString len = layout ? layout->FormatLength(total, true) : IntToStr(total);
    const int count = static_cast<int>(same.size());
    CString text;
    text.Format("Location %s\n%d track%s\ntotal length %s", tag.c_str(), count,
                count == 1 ? "" : "s", len.c_str());
    return text;
}

std::set<Track*> Tracks::FindTracksByLabel(const CString& label) const
{
    std::set<Track*> out;
    // The placeholder is refused, or all the tracks that carry it would come back as one location.
    if (label.IsEmpty() || label == "~")
        return out;
    for (CObj* obj : m_tracks.Items())
        if (auto* t = dynamic_cast<Track*>(obj);
            t && !t->tag.IsEmpty() && t->tag.CompareNoCase(label) == 0)
            out.insert(t);
    return out;
}

void Track::InheritRoadStyle()
{
    // The start junction is searched before the end, and the first piece with a style above 0
    // decides. This track is not skipped among the links, so if it is met first with a style of
    // its own, that style stays. When nothing is found, m_roadStyle is unchanged.
    for (int end : {0, 1}) {
        const Jxn* j = GetJxnAtEnd(end);
        if (!j)
            continue;
        for (int i = 0; i < j->GetLinkCount(); ++i) {
            const Track* t = j->GetLinkTrack(i);
            if (t && t->GetRoadStyleNumber() > 0) {
                m_roadStyle = t->GetRoadStyleNumber();
                return;
            }
        }
    }
}

int Tracks::ClearRoadStyleUse(int styleNumber)
{
    int count = 0;
    for (CObj* obj : m_tracks.Items())
        if (auto* t = dynamic_cast<Track*>(obj); t && t->GetRoadStyleNumber() == styleNumber) {
            // Style 0 is what InheritRoadStyle passes over as no style, so these tracks no longer
            // hand one on.
            t->SetRoadStyle(0);
            ++count;
        }
    return count;
}

// --- untouchable mark

void Track::SetUntouchable(bool on)
{
    // The end junctions carry the mark along with the track. Neighbours share them, so a change
    // here also shows at the ends of the adjoining pieces.
    auto apply = [on](CObj* obj) {
        if (on)
            obj->flags |= RRF_UNTOUCHABLE;
        else
            obj->flags &= ~RRF_UNTOUCHABLE;
    };
    apply(this);
    for (int end : {0, 1})
        if (Jxn* j = GetJxnAtEnd(end))
            apply(j);
}

void Tracks::ClearUntouchable()
{
    for (CObj* obj : m_tracks.Items())
        if (auto* t = dynamic_cast<Track*>(obj))
            t->SetUntouchable(false);
}

// --- topology

Jxn* Track::GetOtherJxn(int jxnNumber) const
{
    // Any number other than the start junction's yields the start junction, including one that is
    // at neither end; callers must pass a junction of this track.
    return GetJxnAtEnd(jxnNumber == m_startJxn ? 1 : 0);
}

bool Track::IsOnTurntable(int& tableNumber) const
{
    if (!m_tracks)
        return false;
    for (CObj* obj : m_tracks->GetCtrList().Items()) {
        auto* table = dynamic_cast<Turntable*>(obj);
        if (!table || !(table->IsTurntable() || table->type == RRT_XFT))
            continue;
        // tableNumber is written only when a table claims this track as its bridge; on false it
        // keeps the caller's value.
        if (table->IsBridgeTrack(id)) {
            tableNumber = table->id;
            return true;
        }
    }
    return false;
}

bool Track::IsOnTurntable() const
{
    int table = 0;
    return IsOnTurntable(table);
}

bool Track::IsSpur() const
{
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    const bool sOpen = s && s->GetLinkCount() == 1;
    const bool eOpen = e && e->GetLinkCount() == 1;
    // Exactly one end must be open: a piece lying alone with two open ends is no spur, and neither
    // is a table's bridge. A missing junction counts as not open.
    return sOpen != eOpen && !IsOnTurntable();
}

void Track::SelectEndJxns()
{
    for (int end : {1, 0})
        if (Jxn* j = GetJxnAtEnd(end))
            j->Select();
}

Track* Track::GetAdjacentTrackByAngle(bool sense, int end) const
{
    const Jxn* j = GetJxnAtEnd(end);
    // With two links or fewer there is no choice by angle; GetSidePoints takes the single
    // neighbour directly.
    if (!j || j->GetLinkCount() <= 2)
        return nullptr;
    const Jxn* mine = GetOtherJxn(j->id);
    if (!mine)
        return nullptr;
    const CPoint at = j->GetPoint();
    // The reference direction is that of this track's other junction as seen from j, and the
    // candidates below are measured the same way, so the angles can be subtracted.
    const int c = PointAngleDegrees(mine->GetPoint(), at);
    Track* best = nullptr;
    int bestG = 360;
    for (int i = 0; i < j->GetLinkCount(); ++i) {
        Track* t = j->GetLinkTrack(i);
        if (!t || t == this)
            continue;
        CPoint far;
        if (auto* curve = dynamic_cast<const Curve*>(t)) {
            // A curve's far junction may lie well off the direction in which it leaves j, so a
            // point 100 units along the arc from the touching end stands in for it.
            const int e = j->GetLinks()[i].end;
            far = curve->GetArc().GetPointAt(100, e != 0);
        } else if (const Jxn* other = t->GetOtherJxn(j->id)) {
            far = other->GetPoint();
        } else {
            continue;
        }
        // The remainder keeps the sign in C++, hence the added 360 and second modulo below. With c
        // = 350 and a = 10, a - c = -340 becomes 20, while the other sense gives 340.
        const int a = PointAngleDegrees(far, at);
        // Directions run 0 … 360, so 360 and 0 are the same way.
        const int g = ((sense ? a - c : c - a) % 360 + 360) % 360;
        // The value is at most 359, so the first candidate always beats the initial 360; on a tie
        // the earlier link stays.
        if (g < bestG) {
            bestG = g;
            best = t;
        }
    }
    return best;
}

// --- outline corners

namespace {

// The point of the track's junction at the other end from j.
CPoint FarPoint(const Track* t, const Jxn* j)
{
    // Without a junction at the other end, the track's own end point serves.
    const Jxn* other = t->GetOtherJxn(j->id);
    return other ? other->GetPoint() : t->GetEndPoint(t->GetStartJxn() == j->id ? 1 : 0);
}

// The offset line of a straight track at distance d, on its left (left) or
// right looking toward j: the offset points at the far end and at j.
void OffsetLine(const Track* t, const Jxn* j, int d, bool left, CPoint& atFar, CPoint& atJ)
{
    const CPoint far = FarPoint(t, j);
    const CPoint at = j->GetPoint();
    CPoint l, r;
    // Here l and r are the sides looking from the far end toward j, which is the sense the callers
    // use.
    GetPerpendicularPoints(far, at, d, l, r);
    atJ = left ? l : r;
    // Seen from j toward the far end the sides swap: the same rounded step
    // to the left, as the points beside a line take it either way round.
    const CSize step = l - at;
    constexpr int kFar = 1 << 30; // a step beyond any layout may have been clamped
    // With far at (0, 0), j at (100, 0) and l at (100, -5), the step is (0, -5): the left line
    // starts at (0, -5) and the right one at (0, 5).
    if (std::abs(step.cx) < kFar && std::abs(step.cy) < kFar) {
        atFar = left ? far + step : far - step;
        return;
    }
    GetPerpendicularPoints(at, far, d, l, r);
    // These points were taken looking from j to the far end, so left and right are exchanged.
    atFar = left ? r : l;
}

// The offset point of a curve at j, on its left (left) or right looking toward j.
CPoint CurveOffsetAtJ(const Curve* c, const Jxn* j, int d, bool left, int& radius)
{
    const CArc& arc = c->GetArc();
    // A curve with both ends at j is treated as touching it with its start.
    const bool atEnd = c->GetEndJxn() == j->id && c->GetStartJxn() != j->id;
    const CPoint p = j->GetPoint();
    // The direction of travel arriving at j.
    CSize dir = arc.TangentVectorAt(atEnd ? arc.len : 0);
    // At the start the tangent leads away from j, so it is turned round to make left and right
    // mean the same as for a straight piece.
    if (!atEnd)
        dir = CSize(-dir.cx, -dir.cy);
    const CPoint behind(p.x - dir.cx, p.y - dir.cy);
    const bool centreLeft = IsPointLeftOfLine(arc.ctr, behind, p);
    // An offset toward the centre shortens the radius, one away from it lengthens it. For radius
    // 500 and d = 20 with the centre on the left, the left side gives 480 and the right 520.
    radius = arc.RoundedRadius() + (centreLeft == left ? -d : d);
    return PointAlongLine(arc.ctr, p, radius);
}

// The meeting point of the line a–b with the circle nearest to near; false
// when they do not meet.
bool LineMeetsCircle(const CPoint& a, const CPoint& b, const CPoint& ctr, int radius,
                     const CPoint& near, CPoint& out)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - ctr.x, fy = a.y - ctr.y;
    // Points on the line are a + t(b - a); putting them into the circle's equation gives qa·t² +
    // qb·t + qc = 0. When a and b coincide, qa is 0 and there is no line to solve for.
    const double qa = dx * dx + dy * dy;
    if (qa <= 0)
        return false;
    const double qb = 2 * (fx * dx + fy * dy);
    // The cast makes the square a double product, which an int could overflow for a large radius.
    const double qc = fx * fx + fy * fy - static_cast<double>(radius) * radius;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return false;
    const double root = std::sqrt(disc);
    bool any = false;
    double bestD = 0;
    // t is not held to 0 … 1, so the line counts beyond a and b too. For (0, 3)–(10, 3) and radius
    // 5 about (0, 0), t is -0.4 and 0.4, giving (-4, 3) and (4, 3); near (10, 3) picks the latter.
    for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        const CPoint p(RoundHalfAway(a.x + t * dx), RoundHalfAway(a.y + t * dy));
        const double dist = PointDistance(p, near);
        if (!any || dist < bestD) {
            out = p;
            bestD = dist;
            any = true;
        }
    }
    return any;
}

} // namespace

// The corner where the left edge of a meets the right edge of b, both seen looking toward j.
// Swapping a and b therefore gives the corner on the other side. pt is the answer only when a
// piece or the junction is missing.
CPoint Track::GetOutlineCorner(const Track* a, const Jxn* j, const Track* b, int offset, CPoint pt)
{
    if (!a || !b || !j)
        return pt;
    auto* ca = dynamic_cast<const Curve*>(a);
    auto* cb = dynamic_cast<const Curve*>(b);
    if (!ca && !cb) {
        CPoint aFar, aJ, bFar, bJ;
        OffsetLine(a, j, offset, true, aFar, aJ);
        OffsetLine(b, j, offset, false, bFar, bJ);
        // Pieces that continue each other in a straight line share the point.
        if (std::abs(aJ.x - bJ.x) <= 2 && std::abs(aJ.y - bJ.y) <= 2)
            return aJ;
        // LineIntersection answers (-99, -99) when it has no meeting point, and a's own offset
        // point is then used.
        const CPoint x = LineIntersection(aFar, aJ, bFar, bJ);
        return x == CPoint(-99, -99) ? aJ : x;
    }
    int radius = 0;
    // Between two curves the corner is a's offset point at j; b's circle is not intersected and
    // the radius goes unused.
    if (ca && cb)
        return CurveOffsetAtJ(ca, j, offset, true, radius);
    // One straight, one curved: the straight offset line meets the curve's
    // offset circle.
    const Track* straight = ca ? b : a;
    const Curve* curve = ca ? ca : cb;
    // a always supplies its left edge and b its right, so which of them is straight settles the
    // side, and the curve takes the opposite one.
    const bool straightLeft = straight == a;
    CPoint sFar, sJ;
    OffsetLine(straight, j, offset, straightLeft, sFar, sJ);
    // Only the radius is wanted from this call; the point it returns is dropped.
    CurveOffsetAtJ(curve, j, offset, !straightLeft, radius);
    CPoint meet;
    // An offset larger than the curve's radius can leave no circle, hence the test. Passing sJ as
    // the near point picks the crossing beside the junction rather than the one across the circle.
    if (radius > 0 && LineMeetsCircle(sFar, sJ, curve->GetArc().ctr, radius, sJ, meet))
        return meet;
    return sJ;
}

void Track::GetSidePoints(int end, CPoint& first, CPoint& second, int offset) const
{
    // first is on this track's left and second on its right, looking toward the given end, in each
    // of the branches below.
    const Jxn* j = GetJxnAtEnd(end);
    const CPoint at = j ? j->GetPoint() : GetEndPoint(end);
    const int links = j ? j->GetLinkCount() : 0;
    if (links == 2) {
        const Track* n = j->GetOtherLinkTrack(id);
        if (n && n != this) {
            first = GetOutlineCorner(this, j, n, offset, at);
            second = GetOutlineCorner(n, j, this, offset, at);
            return;
        }
    } else if (links >= 3) {
        // At a branching junction each side is joined to the piece next to it by angle, so the two
        // corners may belong to different neighbours.
        const Track* left = GetAdjacentTrackByAngle(true, end);
        const Track* right = GetAdjacentTrackByAngle(false, end);
        if (left && right) {
            first = GetOutlineCorner(this, j, left, offset, at);
            second = GetOutlineCorner(right, j, this, offset, at);
            return;
        }
    }
    // An open end: straight across the piece.
    CPoint from;
    // A curve is cut square to its tangent at the end; the direction from its other end would
    // slant the cut.
    if (auto* c = dynamic_cast<const Curve*>(this))
        from = c->GetArc().GetTangentPointAtEnd(end, 100);
    else
        from = GetEndPoint(end ? 0 : 1);
    GetPerpendicularPoints(from, at, offset, first, second);
}

// --- scenery made from pieces

namespace {

// Appends the polygon to the scenery list and grows rect by it and the piece.
PolyObj* AddPieceScenery(Tracks* tracks, PolyObj* poly, const Track& piece, CRect& r)
{
    // Without a Tracks the polygon goes into no list, and the returned pointer is then the only
    // hold on it.
    if (tracks)
        tracks->GetScenery().Add(poly);
    CRect b;
    piece.GetBounds(b);
    // r is added to and never reset, so a caller can gather several pieces in one rectangle but
    // must set it up beforehand.
    r.UnionRect(r, b);
    r.UnionRect(r, poly->rect);
    return poly;
}

} // namespace

PolyObj* Track::MakeSceneryPolygon(CRect& r)
{
    auto* poly = new PolyObj(m_tracks);
    poly->AppendSegment(GetEndPoint(0), GetEndPoint(1));
    return AddPieceScenery(m_tracks, poly, *this, r);
}

PolyObj* Track::MakeRoadbedPolygon(CRect& r, const CString& fill)
{
    auto* poly = new PolyObj(m_tracks);
    // The band's width is the road style's rwid with any fraction cut off.
    poly->AppendStraightBand(GetEndPoint(0), GetEndPoint(1), static_cast<int>(GetRoadStyle().rwid), fill);
    return AddPieceScenery(m_tracks, poly, *this, r);
}

PolyObj* Curve::MakeSceneryPolygon(CRect& r)
{
    auto* poly = new PolyObj(m_tracks);
    poly->AppendArc(GetArc());
    return AddPieceScenery(m_tracks, poly, *this, r);
}

PolyObj* Curve::MakeRoadbedPolygon(CRect& r, const CString& fill)
{
    auto* poly = new PolyObj(m_tracks);
    poly->AppendArcBand(GetArc(), static_cast<int>(GetRoadStyle().rwid), fill);
    return AddPieceScenery(m_tracks, poly, *this, r);
}

void Curve::SetArcEnd(const CPoint& pt, int end)
{
    if (end)
        GetArc().SetEndPoint(pt);
    else
        GetArc().SetStartPoint(pt);
    // Resolved only after the arc has its new end, so that nothing is derived from the old one.
    ResolveLinks();
}

// --- scaling the whole network

void Tracks::ScaleAll(int xNum, int xDen, int yNum, int yDen)
{
    // Tested before anything moves, so a refused call leaves the network as it was.
    if (xDen == 0 || yDen == 0)
        return;
    auto sx = [&](int v) { return ScaleRounded(v, xNum, xDen); };
    auto sy = [&](int v) { return ScaleRounded(v, yNum, yDen); };
    auto scaleRect = [&](const CRect& r) { return CRect(sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)); };

    // Junctions and centres are moved before the arcs are rebuilt and the links resolved, since
    // those steps work from the tracks' end points.
    for (CObj* obj : m_jxns.Items())
        if (auto* j = dynamic_cast<Jxn*>(obj))
            j->SetPoint(CPoint(sx(j->GetPoint().x), sy(j->GetPoint().y)));
    for (CObj* obj : m_ctrs.Items()) {
        auto* c = dynamic_cast<Ctr*>(obj);
        if (!c)
            continue;
        const CPoint p = c->GetPoint();
        if (c->IsTurntable() || c->type == RRT_XFT) {
            const int r = c->GetRadius();
            // The table is scaled through the square around it. Centre (100, 100) with radius 20,
            // doubled in x only, gives 160 … 240 across and 80 … 120 down.
            c->SetRect(scaleRect(CRect(p.x - r, p.y - r, p.x + r, p.y + r)));
            c->ResolveLinks();
        } else {
            c->SetPoint(CPoint(sx(p.x), sy(p.y)));
            // These centres only move; the radius handed back is the unscaled one.
            c->SetRadius(c->GetRadius());
        }
    }
    // A curve's radius takes the mean of the two ratios.
    const int rNum = xNum + yNum, rDen = xDen + yDen;
    // With ratios 2/1 and 4/1 the pair is 6/2, so a radius of 100 becomes 300. One radius has to
    // serve both axes because the piece stays a circular arc.
    for (CObj* obj : m_tracks.Items()) {
        auto* c = dynamic_cast<Curve*>(obj);
        if (!c || rDen == 0)
            continue;
        CArc& arc = c->GetArc();
        const CPoint ctr(sx(arc.ctr.x), sy(arc.ctr.y));
        const double radius = RoundHalfAway(arc.radius * rNum / rDen);
        arc.SetFromPoints(ctr, radius, c->GetEndPoint(0), c->GetEndPoint(1), c->IsCcw());
    }
    // A separate pass over straight and curved pieces alike, once all the arcs are in place.
    for (CObj* obj : m_tracks.Items())
        if (obj)
            obj->ResolveLinks();
    for (CObj* obj : m_stations.Items())
        if (auto* s = dynamic_cast<RRObj*>(obj))
            s->SetRect(scaleRect(s->rect));
    for (CObj* obj : m_scenery.Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj)) {
            s->SetRect(scaleRect(s->rect));
            s->ResolveLinks();
        }
}
