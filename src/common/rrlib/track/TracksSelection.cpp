// Selection of the network's objects (single, by set, by rubber band), the
// bounds that the view repaints or zooms to, and small questions about the
// network's shape.
#include <climits>
#include <cstdint>

#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// Every object of the five lists, scenery last. This leaves the container's
// scan snapshot alone, so the queries here may run inside a scan.
template <class Fn> void EachObject(Tracks& t, Fn fn)
{
    // The cast gives all five entries the same pointer type, which the braced list needs.
    for (RRObjList* list : {&t.GetTrackList(), &t.GetJxnList(), &t.GetCtrList(),
                            &t.GetStationList(), static_cast<RRObjList*>(&t.GetScenery())})
        for (CObj* obj : list->Items())
            if (auto* rr = dynamic_cast<RRObj*>(obj))
                fn(rr);
}

bool IsPiece(const RRObj* obj)
{
    return obj->type == RRT_STR || obj->type == RRT_CUR;
}

bool IsCircleKind(int type)
{
    // Transfer tables are left out, so the rubber band and HasSelectedTrack do not treat them as
    // circles.
    return type == RRT_CTR || type == RRT_CIR || type == RRT_TTB;
}

// The point halfway along the piece, its length worked out first when unknown.
CPoint PieceMidpoint(Track& t)
{
    if (t.GetLength() <= 0)
        t.ResolveLinks();
    return t.GetPointAt(t.GetLength() / 2.0);
}

} // namespace

// --- selection

void Tracks::SelectObject(RRObj* obj, bool extend)
{
    // Selecting nothing clears the selection, even when extending.
    if (!obj) {
        DeselectAll();
        return;
    }
    if (!extend) {
        DeselectAll();
    } else if (obj->IsSelected()) {
        // Extending onto a selected object toggles it off; its end junctions and table parts are
        // not visited here.
        obj->Deselect();
        return;
    }
    if (IsPiece(obj)) {
        // Goes through the set version so that the end junctions are selected too. Passing true
        // avoids a second DeselectAll, and the toggle there does not fire because the piece is not
        // selected at this point.
        SelectObjects({obj}, true);
        return;
    }
    obj->Select();
    SetTablePartFlags(obj, RRF_SELECTED, nullptr, true);
}

void Tracks::SelectObjects(const std::set<RRObj*>& objects, bool extend)
{
    if (!extend)
        DeselectAll();
    for (RRObj* obj : objects) {
        if (!obj)
            continue;
        // Toggling applies only when extending; otherwise the selection has just been cleared.
        if (extend && obj->IsSelected()) {
            obj->Deselect();
            continue;
        }
        obj->Select();
        if (auto* t = dynamic_cast<Track*>(obj))
            t->SelectEndJxns();
        SetTablePartFlags(obj, RRF_SELECTED, nullptr, true);
    }
}

// Works in two passes, marking first and selecting what is marked afterwards. Here extend only
// keeps the earlier selection; objects already selected are not toggled off.
void Tracks::SelectInRect(const CRect& rect, bool extend)
{
    if (!extend)
        DeselectAll();
    MarkObjectsInRect(rect, false, nullptr);
    // A table made from a scenery object is selected through that object.
    EachObject(*this, [](RRObj* obj) {
        if (!(obj->flags & RRF_MARK) || (obj->flags & RRF_SCENERY_TABLE))
            return;
        obj->Select();
        if (auto* t = dynamic_cast<Track*>(obj))
            t->SelectEndJxns();
    });
}

// Marks the pieces touching the rectangle and, unless piecesOnly is set, circles and stations as
// well. Marks from an earlier call are wiped first, and the new ones stay set after the return.
// Junctions and scenery have no test of their own here.
bool Tracks::MarkObjectsInRect(const CRect& rect, bool piecesOnly, std::set<RRObj*>* out)
{
    if (out)
        out->clear();
    EachObject(*this, [](RRObj* obj) { obj->flags &= ~RRF_MARK; });
    CRect r = rect;
    // A rubber band dragged up or to the left has its corners swapped, for example (100,80) to
    // (20,10).
    NormalizeRect(r);
    std::vector<RRObj*> marked;
    auto mark = [&](RRObj* obj) {
        obj->flags |= RRF_MARK;
        marked.push_back(obj);
        if (out)
            out->insert(obj);
    };
    for (CObj* o : m_tracks.Items()) {
        auto* t = dynamic_cast<Track*>(o);
        // A piece lacking a junction at either end is passed over, as its ends are needed for the
        // test.
        if (!t || !t->GetJxnAtEnd(0) || !t->GetJxnAtEnd(1))
            continue;
        const auto* c = dynamic_cast<const Curve*>(t);
        const bool hit = c ? c->GetArc().IntersectsRect(r)
                           : SegmentHitsRect(t->GetEndPoint(0), t->GetEndPoint(1), r);
        if (hit)
            mark(t);
    }
    if (!piecesOnly) {
        for (CObj* o : m_ctrs.Items())
            if (auto* c = dynamic_cast<Ctr*>(o);
                c && IsCircleKind(c->type) && CircleMeetsRect(r, c->GetPoint(), c->GetRadius()))
                mark(c);
        for (CObj* o : m_stations.Items())
            if (auto* s = dynamic_cast<Station*>(o)) {
                CRect b;
                s->GetBounds(b);
                if (RectsOverlap(b, r))
                    mark(s);
            }
    }
    // Carries the mark to the bridge and end junctions of a touched table. Parts reached only this
    // way are not added to out and do not count in the result.
    for (RRObj* obj : marked)
        SetTablePartFlags(obj, RRF_MARK, nullptr, true);
    return !marked.empty();
}

std::set<RRObj*> Tracks::CollectObjectsInRect(const CRect& rect)
{
    // Replaces the marks of any earlier rectangle as a side effect.
    std::set<RRObj*> out;
    MarkObjectsInRect(rect, false, &out);
    return out;
}

void Tracks::ClearHighlights()
{
    EachObject(*this, [](RRObj* obj) { obj->flags &= ~(RRF_HILITE | RRF_HILITE2); });
}

// --- bounds

CRect Tracks::GetObjectsBounds(uint32_t flagMask) const
{
    CRect total;
    // EachObject wants a mutable container; the callback only reads flags and bounds, so the const
    // promise holds.
    EachObject(const_cast<Tracks&>(*this), [&](RRObj* obj) {
        if (flagMask == 0 || (obj->flags & flagMask))
            UnionObjBounds(obj, &total);
    });
    return total;
}

// With useMidpoints each piece counts only as a small box around its middle, so a long piece does
// not stretch the result to its full extent. Other objects still count with their whole bounds.
CRect GetObjectSetBounds(const std::set<RRObj*>& objects, int margin, bool useMidpoints)
{
    if (!useMidpoints)
        return GetTrackSetBounds(objects, margin);
    CRect total;
    for (RRObj* obj : objects) {
        CRect b;
        if (auto* t = dynamic_cast<Track*>(obj))
            b = RectAroundPoint(PieceMidpoint(*t), 10);
        else
            obj->GetBounds(b);
        CRect grown;
        UnionRects(grown, total, b);
        total = grown;
    }
    // An empty result stays empty instead of being grown to the minimum size.
    if (!total.IsRectEmpty())
        EnsureRectMinSize(total, margin);
    return total;
}

CPoint Tracks::GetLabelPoint(const CString& label) const
{
    const std::set<Track*> tracks = FindTracksByLabel(label);
    if (tracks.empty())
        return CPoint();
    // Summed in 64 bits so that many large coordinates do not overflow.
    int64_t x = 0, y = 0;
    for (Track* t : tracks) {
        const CPoint mid = PieceMidpoint(*t);
        x += mid.x;
        y += mid.y;
    }
    const auto n = static_cast<int64_t>(tracks.size());
    // The mean of the midpoints, cut to whole units: x values 10 and 13 give 23 / 2 = 11. With
    // several pieces it need not lie on any of them.
    return CPoint(static_cast<int>(x / n), static_cast<int>(y / n));
}

// Returns the first match in list order. Without one, number becomes 0 and the rectangle is a
// default one.
CRect Tracks::FindRunThroughJxn(int& number)
{
    for (CObj* o : m_jxns.Items())
        if (auto* j = dynamic_cast<Jxn*>(o);
            j && j->HasRunThroughMark() && !(j->flags & RRF_DEFUNCT)) {
            number = j->id;
            return j->GetHiliteRect();
        }
    number = 0;
    return CRect();
}

// --- network queries

Track* Tracks::FindTrackBetween(int jxnA, int jxnB) const
{
    const Jxn* a = FindJxn(jxnA);
    if (!a)
        return nullptr;
    for (int i = 0; i < a->GetLinkCount(); ++i) {
        Track* t = a->GetLinkTrack(i);
        if (!t)
            continue;
        // A piece may have been laid in either direction, so the end that is not jxnA is the one
        // compared. If several pieces join the two junctions, the first link wins.
        const int other = t->GetStartJxn() == jxnA ? t->GetEndJxn() : t->GetStartJxn();
        if (other == jxnB)
            return t;
    }
    return nullptr;
}

std::set<Track*> Tracks::GetLinkedTracks() const
{
    std::set<Track*> out;
    for (CObj* o : m_tracks.Items())
        if (auto* t = dynamic_cast<Track*>(o); t && t->HasLink())
            out.insert(t);
    return out;
}

bool Tracks::HasSelectedTrack(bool withCentres) const
{
    for (CObj* o : m_tracks.Items())
        if (o && o->IsSelected())
            return true;
    if (withCentres)
        for (CObj* o : m_ctrs.Items())
            if (auto* c = dynamic_cast<RRObj*>(o); c && IsCircleKind(c->type) && c->IsSelected())
                return true;
    return false;
}

bool AnyHasLink(const std::set<Track*>& tracks)
{
    for (const Track* t : tracks)
        if (t && t->HasLink())
            return true;
    return false;
}

bool AnyUntouchable(const std::set<RRObj*>& objects)
{
    for (const RRObj* o : objects)
        if (o && (o->flags & RRF_UNTOUCHABLE))
            return true;
    return false;
}

// Returns the index of the first route whose two pieces lead to the given far junctions, or -1.
// Passing -1 for one of them asks for a route touching just the other.
int Jxn::FindRouteBetween(int farA, int farB) const
{
    if (GetLinkCount() < 3)
        return -1;
    // INT_MIN for a missing piece, so that -1 never matches it.
    auto far = [this](int link) {
        if (link < 0 || link >= GetLinkCount())
            return INT_MIN;
        const Track* t = GetLinkTrack(link);
        if (!t)
            return INT_MIN;
        // The link records which end of the piece lies at this junction, so the opposite end is
        // the far one.
        return m_links[link].end == 0 ? t->GetEndJxn() : t->GetStartJxn();
    };
    for (int r = 0; r < GetRouteCount(); ++r) {
        const int fa = far(m_routes[r].a), fb = far(m_routes[r].b);
        bool match;
        if (farA == -1)
            match = fa == farB || fb == farB;
        else if (farB == -1)
            match = fa == farA || fb == farA;
        else
            match = (fa == farA && fb == farB) || (fa == farB && fb == farA);
        if (match)
            return r;
    }
    return -1;
}

// The number is written only when a curve is found.
bool Jxn::FindCurvedLink(int& trackNumber) const
{
    for (int i = 0; i < GetLinkCount(); ++i)
        if (const Track* t = GetLinkTrack(i); t && t->IsCurve()) {
            trackNumber = t->id;
            return true;
        }
    return false;
}

bool Track::GetOpenEnd(int& end, bool preferSwitch) const
{
    auto links = [this](int e) {
        const Jxn* j = GetJxnAtEnd(e);
        // A missing junction counts as zero links, so that end is neither open nor a switch.
        return j ? j->GetLinkCount() : 0;
    };
    // One link means only this piece is there. End 1 is asked first, and an open end beats a
    // switch: with one link at end 0 and four at end 1 the answer is 0, whatever preferSwitch
    // says.
    if (links(1) == 1)
        end = 1;
    else if (links(0) == 1)
        end = 0;
    else if (preferSwitch && links(1) >= 3)
        end = 1;
    else if (preferSwitch && links(0) >= 3)
        end = 0;
    else
        end = -1;
    return end != -1;
}

bool Track::IsConnectedAtBothEnds() const
{
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    // The piece itself is one of the links, so a neighbour exists from two upwards.
    return s && e && s->GetLinkCount() >= 2 && e->GetLinkCount() >= 2;
}
