// Regions framed by four tunnel tracks: the frames found on the network,
// the tracks that lead into them, and the clip that hides what lies inside.
// Track mark (flag 1) is scratch space here and is left cleared.
#include <algorithm>
#include <set>
#include <vector>

#include <wx/dc.h>
#include <wx/region.h>

#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

constexpr int kFrameTracks = 4;
constexpr int kExpandPasses = 2;
constexpr int kEdgeTolerance = 25;

void ClearTrackMarks(RRObjList& tracks)
{
    for (CObj* o : tracks.Items())
        if (o)
            o->flags &= ~RRF_MARK;
}

// The tracks reached from the first in two passes over the growing set.
std::vector<Track*> ExpandFrom(Track* first)
{
    std::vector<Track*> set{first};
    for (int pass = 0; pass < kExpandPasses; ++pass)
        for (size_t i = 0; i < set.size(); ++i) {
            for (int end = 0; end < 2; ++end)
                if (Jxn* j = set[i]->GetJxnAtEnd(end))
                    for (Track* t : j->GetLinkedTracks())
                        if (std::find(set.begin(), set.end(), t) == set.end())
                            set.push_back(t);
            // More than a frame's tracks already rules the frame out.
            if (set.size() > kFrameTracks)
                return set;
        }
    return set;
}

bool BuildTrackGroup(Tracks& tracks, Track* first, TrackGroup& g)
{
    const std::vector<Track*> set = ExpandFrom(first);
    if (set.size() != kFrameTracks)
        return false;
    for (Track* t : set)
        if (!t->IsTunnel())
            return false;
    if (tracks.GetJxnNumbersOfTracks(std::set<Track*>(set.begin(), set.end())).size() !=
        kFrameTracks)
        return false;

    // Around the frame from the first track's start junction. Four tracks on
    // four junctions that are no simple cycle (a triangle with a tail) do
    // not come back to the first corner in four steps and are no frame.
    Track* cur = first;
    int jxn = first->GetStartJxn();
    bool closed = false;
    for (int k = 0; k < kFrameTracks; ++k) {
        g.corners[k] = jxn;
        const int next = cur->GetStartJxn() == jxn ? cur->GetEndJxn() : cur->GetStartJxn();
        const Jxn* j = tracks.FindJxn(next);
        if (!j)
            return false;
        Track* nextTrack = nullptr;
        for (int li = 0; li < j->GetLinkCount() && !nextTrack; ++li)
            if (Track* t = j->GetLinkTrack(li); t && t != cur)
                nextTrack = t;
        if (!nextTrack)
            return false;
        jxn = next;
        cur = nextTrack;
        if (cur == first) {
            // Back at the first corner after the fourth side, not at a tail's end.
            closed = k == kFrameTracks - 1 && jxn == g.corners[0];
            break;
        }
    }
    if (!closed)
        return false;
    g.bounds.SetRectEmpty();
    for (int k = 0; k < kFrameTracks; ++k) {
        const Jxn* j = tracks.FindJxn(g.corners[k]);
        if (!j)
            return false;
        const CRect sq = RectAroundPoint(j->GetPoint(), 0);
        if (k == 0)
            g.bounds = sq;
        else
            UnionRects(g.bounds, g.bounds, sq);
    }
    for (Track* t : set)
        t->flags |= RRF_MARK;
    return true;
}

void CollectBoundaryJunctions(Tracks& tracks, TrackGroup& g)
{
    const std::array<CPoint, 4> c = g.GetQuad(tracks);
    int count = 0;
    std::vector<int32_t> found;
    for (CObj* obj : tracks.GetTrackList().Items()) {
        auto* x = dynamic_cast<Track*>(obj);
        if (!x || (x->flags & RRF_MARK) || !RectsOverlap(x->rect, g.bounds))
            continue;
        ++count;
        const Jxn* js = x->GetJxnAtEnd(0);
        const Jxn* je = x->GetJxnAtEnd(1);
        for (int k = 0; k < kFrameTracks; ++k) {
            const CPoint& a = c[k];
            const CPoint& b = c[(k + 1) % kFrameTracks];
            if (js && SegmentNearPoint(js->GetPoint(), a, b, kEdgeTolerance))
                found.push_back(x->GetStartJxn());
            else if (je && SegmentNearPoint(je->GetPoint(), a, b, kEdgeTolerance))
                found.push_back(x->GetEndJxn());
        }
    }
    if (count > 1 && !found.empty())
        g.boundaryJxns = found;
}

// Marks every track met from the junction, and goes on from each far
// junction that lies inside the frame. Each track is marked once, so the
// stack never holds more entries than there are tracks.
void FloodFromJunction(Tracks& tracks, int start, const std::array<CPoint, 4>& quad)
{
    std::vector<int> pending{start};
    while (!pending.empty()) {
        const int b = pending.back();
        pending.pop_back();
        const Jxn* j = tracks.FindJxn(b);
        if (!j)
            continue;
        // Pushed in reverse so that links are followed in link order.
        std::vector<int> next;
        for (const JxnLink& link : j->GetLinks()) {
            Track* t = tracks.FindTrack(link.track);
            if (!t || (t->flags & RRF_MARK))
                continue;
            t->flags |= RRF_MARK;
            const int other = link.end == 1 ? t->GetStartJxn() : t->GetEndJxn();
            if (const Jxn* o = tracks.FindJxn(other); o && PointInQuad(o->GetPoint(), quad[0], quad[1], quad[2], quad[3]))
                next.push_back(other);
        }
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
}

} // namespace

std::array<CPoint, 4> TrackGroup::GetQuad(const Tracks& tracks) const
{
    std::array<CPoint, 4> quad;
    for (int k = 0; k < kFrameTracks; ++k)
        if (const Jxn* j = tracks.FindJxn(corners[k]))
            quad[k] = j->GetPoint();
    return quad;
}

void TrackGroup::ApplyClip(wxDC& dc, const Tracks& tracks, int mode) const
{
    const std::array<CPoint, 4> quad = GetQuad(tracks);
    wxPoint pts[kFrameTracks];
    for (int k = 0; k < kFrameTracks; ++k)
        pts[k] = wxPoint(dc.LogicalToDeviceX(quad[k].x), dc.LogicalToDeviceY(quad[k].y));
    wxRegion inside(kFrameTracks, pts, wxODDEVEN_RULE);
    if (mode == CLIP_INSIDE) {
        dc.DestroyClippingRegion();
        dc.SetDeviceClippingRegion(inside);
        return;
    }
    if (mode != CLIP_OUTSIDE)
        return;
    const wxSize size = dc.GetSize();
    wxRegion outside(0, 0, size.x, size.y);
    outside.Subtract(inside);
    // A new clip meets the present one, which leaves the present clip less
    // the quadrilateral.
    dc.SetDeviceClippingRegion(outside);
}

void Layout::GroupFlaggedTracks()
{
    RRObjList& list = m_tracks.GetTrackList();
    ClearTrackMarks(list);
    m_trackGroups.clear();
    // The track list in order, as the object scan gives the tunnel pieces,
    // without taking the container's one scan snapshot.
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* t = AsTrack(list.GetAt(i));
        if (!t || !(t->flags & RRF_TUNNEL) || (t->flags & RRF_MARK))
            continue;
        TrackGroup g;
        if (BuildTrackGroup(m_tracks, t, g)) {
            CollectBoundaryJunctions(m_tracks, g);
            m_trackGroups.push_back(g);
        }
    }
    for (TrackGroup& g : m_trackGroups) {
        if (g.boundaryJxns.empty())
            continue;
        ClearTrackMarks(list);
        const std::array<CPoint, 4> quad = g.GetQuad(m_tracks);
        for (int b : g.boundaryJxns)
            FloodFromJunction(m_tracks, b, quad);
        g.innerTracks.clear();
        for (CObj* o : list.Items())
            if (o && (o->flags & RRF_MARK))
                g.innerTracks.push_back(o->id);
    }
    ClearTrackMarks(list);
}

int Layout::FindGroupAt(const CRect& rect, int after) const
{
    for (int i = std::max(0, after + 1); i < static_cast<int>(m_trackGroups.size()); ++i) {
        CRect meet;
        if (meet.IntersectRect(m_trackGroups[i].bounds, rect))
            return i;
    }
    return -1;
}
