// Which object lies at a point: the object scan, the per-kind tests, the two
// hit tests of the mouse tools and the single-kind searches.
#include <algorithm>
#include <cstdlib>

#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"

// Answers which object lies at a point. BeginObjectScan takes a snapshot of the lists,
// GetNextObject hands it out, and GetObjectsNear filters it by kind and by bounds; HitTest and the
// single-kind searches then run the exact per-kind tests on what is left. HitTestLists does the
// same job through each list's spatial index instead of the snapshot. The scan list and its cursor
// are members, so one scan at a time can be under way.
uint32_t TypeToKindBit(int type)
{
    switch (type) {
    case RRT_STR:
    case RRT_CUR: return KIND_TRACK;
    case RRT_JXN: return KIND_JXN;
    case RRT_CTR: return KIND_CTR;
    case RRT_CIR: return KIND_CIRCLE;
    case RRT_TTB: return KIND_TURNTABLE;
    case RRT_STN: return KIND_STATION;
    case RRT_SCN:
    case RRT_LIN:
    case RRT_PLY:
    case RRT_GRP:
    case RRT_SC21: return KIND_SCENERY;
    case RRT_XFT: return KIND_XFT;
    // A type without a bit matches no mask, so IsTypeInKindMask is false for it even when all bits
    // are set.
    default: return 0;
    }
}

bool IsTypeInKindMask(int type, uint32_t mask)
{
    return (TypeToKindBit(type) & mask) != 0;
}

namespace {

// The per-kind tests. Each works on the point it is given and may move it
// onto the object; objects of other classes fail.

bool JxnTest(RRObj* obj, CPoint& pt, int tolerance, int exclude1, int exclude2, bool switchesOnly,
             int height)
{
    auto* j = dynamic_cast<Jxn*>(obj);
    if (!j || j->id == exclude1 || j->id == exclude2)
        return false;
    // Zero on either side means the height is not compared. Otherwise heights 100 and 108 with a
    // tolerance of 5 are too far apart and the junction fails. Both hit tests here pass 0.
    if (height != 0 && j->GetHeight() != 0 && std::abs(j->GetHeight() - height) > tolerance)
        return false;
    // A junction joining three or more pieces counts as a switch.
    if ((j->flags & 0x4) || (switchesOnly && j->GetLinkCount() < 3))
        return false;
    return j->HitTestAndSnap(pt, tolerance);
}

// Curve centres, circles and turntables; transfer tables have neither test.
Ctr* AsRoundCtr(RRObj* obj)
{
    auto* c = dynamic_cast<Ctr*>(obj);
    // Looking at the type as well as the class keeps transfer tables out of the circle and centre
    // tests.
    return c && c->type != RRT_XFT ? c : nullptr;
}

bool CentreTest(RRObj* obj, CPoint& pt, int tolerance)
{
    Ctr* c = AsRoundCtr(obj);
    return c && c->HitTestAndSnap(pt, tolerance);
}

bool CircleTest(RRObj* obj, CPoint& pt, int tolerance)
{
    Ctr* c = AsRoundCtr(obj);
    return c && c->IsOnCircle(pt, tolerance);
}

bool TrackTest(RRObj* obj, CPoint& pt, int tolerance)
{
    auto* t = dynamic_cast<Track*>(obj);
    return t && t->HitTestAndSnap(pt, tolerance);
}

bool StationTest(RRObj* obj, const CPoint& pt, int tolerance)
{
    auto* s = dynamic_cast<Station*>(obj);
    return s && s->HitTestPoint(pt, tolerance);
}

bool SceneryTest(RRObj* obj, const CPoint& pt, int tolerance, int& part, const ScnObj* toolObj)
{
    auto* s = dynamic_cast<ScnObj*>(obj);
    return s && s->HitTestForTool(pt, tolerance, part, toolObj);
}

Xfertable* AsXfertable(RRObj* obj)
{
    // Type, class and IsXfertable must all agree before the pit or edge test runs.
    auto* x = obj && obj->type == RRT_XFT ? dynamic_cast<Xfertable*>(obj) : nullptr;
    return x && x->IsXfertable() ? x : nullptr;
}

bool PitTest(RRObj* obj, const CPoint& pt, int tolerance)
{
    Xfertable* x = AsXfertable(obj);
    return x && x->HitTestTable(pt, tolerance);
}

bool EdgeTest(RRObj* obj, const CPoint& pt, int tolerance)
{
    Xfertable* x = AsXfertable(obj);
    // Which of the two edges was hit does not matter here, so the answer is dropped.
    bool onA = false;
    return x && x->HitTestEdges(pt, tolerance, onA);
}

// The objects of one list near the point, through its spatial index, into
// the buffer.
std::vector<CObj*>& IndexedNearInto(CObjList& list, const CPoint& pt, std::vector<CObj*>& out)
{
    // Emptied first so that one buffer can serve list after list. The returned reference is that
    // buffer, and the next call with it replaces the candidates.
    out.clear();
    list.GetQuadMapper().FindNearCurrent(pt, out);
    return out;
}

} // namespace

// --- the object scan

int Tracks::BeginObjectScan(uint32_t flagMask, bool withScenery, bool expandGroups)
{
    // Starting a scan discards the one before it. The snapshot holds plain pointers, so the
    // objects must stay alive until the scan is finished.
    m_scan.clear();
    m_scanCursor = 0;
    auto take = [&](CObj* obj) {
        auto* rr = dynamic_cast<RRObj*>(obj);
        // A zero mask takes every object; otherwise one shared bit is enough.
        if (rr && (flagMask == 0 || (rr->flags & flagMask)))
            m_scan.push_back(rr);
    };
    // The order matters to callers that stop at the first hit: tracks, centres, stations, scenery
    // if wanted, and junctions last.
    for (const RRObjList* list : {&m_tracks, &m_ctrs, &m_stations})
        for (CObj* obj : list->Items())
            take(obj);
    if (withScenery)
        for (CObj* obj : m_scenery.Items()) {
            auto* rr = dynamic_cast<RRObj*>(obj);
            // The flag mask is then applied to each member collected and not to the group as a
            // whole.
            if (rr && expandGroups) {
                std::vector<RRObj*> members;
                rr->CollectInto(members);
                for (RRObj* m : members)
                    take(m);
            } else {
                take(obj);
            }
        }
    for (CObj* obj : m_jxns.Items())
        take(obj);
    return static_cast<int>(m_scan.size());
}

RRObj* Tracks::GetNextObject()
{
    // Past the end it keeps returning null until a new scan begins.
    if (m_scanCursor < 0 || m_scanCursor >= static_cast<int>(m_scan.size()))
        return nullptr;
    return m_scan[m_scanCursor++];
}

std::vector<RRObj*> Tracks::GetObjectsNear(const CPoint& pt, uint32_t kindMask, int halfSize,
                                           bool switchesOnly)
{
    std::vector<RRObj*> out;
    const CRect probe = RectAroundPoint(pt, halfSize);
    // This restarts the shared scan, so the function must not be called from within a loop over
    // GetNextObject.
    BeginObjectScan(0, true, false);
    while (RRObj* obj = GetNextObject()) {
        // A zero kind mask lets all kinds through.
        if (kindMask != 0 && !IsTypeInKindMask(obj->type, kindMask))
            continue;
        if (switchesOnly && obj->type == RRT_JXN) {
            auto* j = dynamic_cast<Jxn*>(obj);
            if (!j || j->GetLinkCount() < 3)
                continue;
        }
        CRect b;
        obj->GetBounds(b);
        // Only the bounds are compared with the square around the point. This is a coarse filter,
        // and callers still need the exact test.
        if (RectsOverlap(b, probe))
            out.push_back(obj);
    }
    return out;
}

// --- the two hit tests of the mouse tools

bool Tracks::HitTest(HitRequest& req)
{
    // On a miss only the code is reset; number and object keep their earlier values, so read them
    // only after a true result. HitTestLists clears all three.
    req.code = HIT_NONE;
    if (m_owner && m_owner->IsEmpty())
        return false;
    std::vector<RRObj*> candidates =
        GetObjectsNear(req.pt, req.kindMask, req.tolerance, req.switchesOnly);
    if (candidates.empty())
        return false;
    // Scenery alone: the topmost (last drawn) first.
    if (req.kindMask == KIND_SCENERY)
        std::reverse(candidates.begin(), candidates.end());
    const uint32_t mask = req.kindMask;
    const int tol = req.tolerance;
    // The tests may move this copy onto an object; the request keeps the point it came with.
    CPoint pt = req.pt;
    for (RRObj* obj : candidates) {
        int code = HIT_NONE;
        // A centre would pass the junction test too, but its number reported
        // as a junction's would name another object; it gets the centre test.
        if ((mask & KIND_JXN) && obj->type == RRT_JXN &&
            JxnTest(obj, pt, tol, -1, -1, req.switchesOnly, 0))
            code = HIT_JXN;
        else if ((mask & KIND_XFT_EDGE) && EdgeTest(obj, pt, tol))
            code = HIT_XFT_EDGE;
        else if ((mask & KIND_XFT) && PitTest(obj, pt, tol))
            code = HIT_XFT_PIT;
        else if (CircleTest(obj, pt, tol))
            code = HIT_CIRCLE;
        else if (CentreTest(obj, pt, tol))
            code = HIT_CENTRE;
        else if ((mask & KIND_TRACK) && TrackTest(obj, pt, tol))
            code = HIT_TRACK;
        else if ((mask & KIND_STATION) && StationTest(obj, pt, tol))
            code = HIT_STATION;
        else if ((mask & KIND_SCENERY) && SceneryTest(obj, pt, tol, req.part, req.sceneryToolObj))
            code = HIT_SCENERY;
        // The first candidate in scan order decides, not the closest. With tracks and junctions
        // both wanted, a track under the point therefore comes before a junction, whereas
        // HitTestLists asks for junctions first.
        if (code != HIT_NONE) {
            req.code = code;
            req.number = obj->id;
            req.object = obj;
            return true;
        }
    }
    return false;
}

bool Tracks::HitTestLists(HitRequest& req)
{
    req.code = HIT_NONE;
    req.number = 0;
    req.object = nullptr;
    if (m_owner && m_owner->IsEmpty())
        return false;
    const uint32_t mask = req.kindMask;
    const int tol = req.tolerance;
    CPoint pt = req.pt;
    RRObj* hit = nullptr;
    int code = HIT_NONE;
    // Every mouse move asks: the candidates go into one buffer, kept for the
    // next look-up. A test that hit-tests again meanwhile gets its own.
    std::vector<CObj*> near = std::move(m_hitCandidates);
    // The first candidate of the list that passes the test decides; the
    // candidates are taken first to last, or last to first.
    auto first = [&](const std::vector<CObj*>& candidates, int c, auto test,
                     bool topFirst = false) {
        // Once something is hit, later calls do nothing, so the order of the calls below is the
        // priority of the kinds.
        if (hit)
            return;
        const size_t n = candidates.size();
        for (size_t i = 0; i < n; ++i) {
            // With three candidates and topFirst the indices run 2, 1, 0.
            auto* obj = dynamic_cast<RRObj*>(candidates[topFirst ? n - 1 - i : i]);
            if (obj && test(obj)) {
                hit = obj;
                code = c;
                return;
            }
        }
    };
    if (mask & KIND_JXN)
        first(IndexedNearInto(m_jxns, req.pt, near), HIT_JXN,
              [&](RRObj* o) { return JxnTest(o, pt, tol, -1, -1, req.switchesOnly, 0); });
    if (!hit && !m_ctrs.IsEmpty()) {
        // One look-up serves the four tests below, which rank edge, pit, circle line and centre in
        // that order.
        const std::vector<CObj*>& ctrs = IndexedNearInto(m_ctrs, req.pt, near);
        if (mask & KIND_XFT_EDGE)
            first(ctrs, HIT_XFT_EDGE, [&](RRObj* o) { return EdgeTest(o, pt, tol); });
        if (mask & KIND_XFT)
            first(ctrs, HIT_XFT_PIT, [&](RRObj* o) { return PitTest(o, pt, tol); });
        if (mask & (KIND_CIRCLE | KIND_TURNTABLE))
            first(ctrs, HIT_CIRCLE, [&](RRObj* o) { return CircleTest(o, pt, tol); });
        if (mask & KIND_CTR)
            first(ctrs, HIT_CENTRE, [&](RRObj* o) { return CentreTest(o, pt, tol); });
    }
    if (!hit && (mask & KIND_TRACK))
        first(IndexedNearInto(m_tracks, req.pt, near), HIT_TRACK,
              [&](RRObj* o) { return TrackTest(o, pt, tol); });
    if (!hit && (mask & KIND_STATION))
        first(IndexedNearInto(m_stations, req.pt, near), HIT_STATION,
              [&](RRObj* o) { return StationTest(o, pt, tol); });
    // Scenery: the topmost (last drawn) first.
    if (!hit && (mask & KIND_SCENERY))
        first(
            IndexedNearInto(m_scenery, req.pt, near), HIT_SCENERY,
            [&](RRObj* o) { return SceneryTest(o, pt, tol, req.part, req.sceneryToolObj); }, true);
    // Cleared before it goes back so that no object pointers linger, while its storage stays for
    // the next call. This has to happen before the early return for a miss.
    near.clear();
    m_hitCandidates = std::move(near);
    if (!hit)
        return false;
    req.code = code;
    req.number = hit->id;
    req.object = hit;
    return true;
}

// --- single-kind searches

int Tracks::FindTrackAt(CPoint& pt, int tolerance)
{
    // The first match in list order wins. Bounds must come within 50 units of the point before the
    // given tolerance is applied.
    for (RRObj* obj : GetObjectsNear(pt, KIND_TRACK, 50, false)) {
        // Each candidate gets a fresh copy, so a failed test cannot disturb the next one and the
        // caller's point changes only on a hit.
        CPoint p = pt;
        if (TrackTest(obj, p, tolerance)) {
            pt = p;
            return obj->id;
        }
    }
    return -1;
}

// Finds a curve centre by its circle line and not by the centre point. Plain circles and
// turntables have other kind bits and are left out.
int Tracks::FindCtrAt(const CPoint& pt, int tolerance)
{
    for (RRObj* obj : GetObjectsNear(pt, KIND_CTR, 50, false)) {
        CPoint p = pt;
        if (CircleTest(obj, p, tolerance))
            return obj->id;
    }
    return -1;
}

// Walks from the topmost object down and returns a number, or -1. A layer of -1 accepts all
// layers. The value in part is handed to each test as its starting value and is replaced only when
// something is found.
int Tracks::FindSceneryAt(const CPoint& pt, int tolerance, int* part, const ScnObj* toolObj,
                          int layer)
{
    std::vector<RRObj*> candidates = GetObjectsNear(pt, KIND_SCENERY, 50, false);
    RRObj* best = nullptr;
    CRect bestBounds;
    int bestPart = part ? *part : 0;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        int p = part ? *part : 0;
        if (layer != -1)
            if (const auto* s = dynamic_cast<const ScnObj*>(*it); !s || s->GetLayer() != layer)
                continue;
        if (!SceneryTest(*it, pt, tolerance, p, toolObj))
            continue;
        CRect b;
        (*it)->GetBounds(b);
        // The margins below are differences between matching sides and need left before right and
        // top before bottom.
        NormalizeRect(b);
        // A lower object wins only when it lies well inside the one above,
        // so that a small object under a large one can still be picked.
        const bool wellInside = best && RectInsideRect(b, bestBounds) &&
                                (b.left - bestBounds.left > 12 || bestBounds.right - b.right > 12 ||
                                 b.top - bestBounds.top > 12 || bestBounds.bottom - b.bottom > 12);
        // Over a best object spanning 0 to 100 both ways, one spanning 20 to 80 takes over because
        // its margin of 20 exceeds 12; one spanning 10 to 90 does not. The smaller bounds then
        // become the measure for objects further down.
        if (!best || wellInside) {
            best = *it;
            bestBounds = b;
            bestPart = p;
        }
    }
    if (!best)
        return -1;
    if (part)
        *part = bestPart;
    return best->id;
}

PolyObj* Tracks::FindPolylineEndNear(const CPoint& p, const CPoint& q, int tolerance,
                                     const PolyObj* excluded, int layer, bool& nearP)
{
    return FindPolyEndingAt(m_scenery, p, q, tolerance, excluded, layer, nearP);
}
