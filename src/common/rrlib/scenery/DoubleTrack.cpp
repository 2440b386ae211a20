/*
 * Replaces selected single tracks with pairs of tracks half the spacing to each side, and moves
 * the cars over as part of one undoable task. The task's constructor runs the maker, keeps its
 * list of old and new track numbers, and uses that list to remap cars on creation, undo and redo.
 * The build works in a fixed order: choose tracks, place two junctions beside each end, lay the
 * pairs, join the boundaries, and then remove what was replaced. Junction records, indexed by old
 * junction number, carry the results from one step to the next.
 */
#include "scenery/DoubleTrack.h"

#include <algorithm>
#include <set>

#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "scenery/RoadStyle.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"
#include "undo/RRTaskUndoer.h"

namespace {

const Curve* AsCurve(const Track* t)
{
    return t && t->IsCurve() ? dynamic_cast<const Curve*>(t) : nullptr;
}

// Tunnels and table bridges are never doubled.
bool IsDoublable(const Track& t)
{
    // A track that begins and ends at one junction is left out: its start and end would share one
    // record, so swapping the sides of one would swap the other too.
    return t.IsSelected() && !(t.flags & RRF_TUNNEL) && !t.IsOnTurntable() &&
           t.GetStartJxn() != t.GetEndJxn();
}

// The junction at the other end of the track from this one.
const Jxn* FarJxn(const Track& t, int jxnNumber)
{
    return t.GetOtherJxn(jxnNumber);
}

} // namespace

DoubleTrackMaker::DoubleTrackMaker(Layout* layout) : m_layout(layout)
{
    if (layout) {
        const double w = layout->GetTracks().GetRoadStyles().GetStyle(0).rwid;
        // Clamped before the cast, since converting a double outside the range of int is
        // undefined. Without a layout the spacing stays 0, and Build then does nothing.
        m_spacing = static_cast<int>(std::clamp(w, 0.0, 1e7));
    }
}

DoubleTrackMaker::JxnRecord* DoubleTrackMaker::FindRecord(int jxnNumber)
{
    // The pointer goes into m_records, so it holds only until that vector next grows or is
    // cleared.
    auto it = m_recordIndex.find(jxnNumber);
    return it == m_recordIndex.end() ? nullptr : &m_records[it->second];
}

bool DoubleTrackMaker::GetParallelPoints(const Jxn& jxn, CPoint& pa, CPoint& pb) const
{
    // Half the spacing in whole units: 40 gives 20 to each side, and so does 41.
    const int a = m_spacing / 2;
    const CPoint o = jxn.GetPoint();
    if (jxn.GetLinkCount() == 0)
        return false;
    const Curve* curve = nullptr;
    for (int i = 0; i < jxn.GetLinkCount() && !curve; ++i)
        curve = AsCurve(jxn.GetLinkTrack(i));
    // A curve, even alone, sets the two points on its radius: square to its
    // chord they would lie off the new circles.
    if (jxn.GetLinkCount() == 1 && !curve) {
        const Track* t = jxn.GetLinkTrack(0);
        const Jxn* far = t ? FarJxn(*t, jxn.id) : nullptr;
        if (!far)
            return false;
        GetPerpendicularPoints(far->GetPoint(), o, a, pa, pb);
    } else if (curve) {
        // Both points lie on the ray from the arc's centre through the junction. With a radius of
        // 500 and a spacing of 40 they are 520 and 480 from the centre.
        const CPoint c = curve->GetArc().ctr;
        const int r = curve->GetArc().RoundedRadius();
        pa = PointAlongLine(c, o, r + a);
        pb = PointAlongLine(c, o, r - a);
    } else {
        const Track* t0 = jxn.GetLinkTrack(0);
        const Track* t1 = jxn.GetLinkTrack(1);
        const Jxn* f0 = t0 ? FarJxn(*t0, jxn.id) : nullptr;
        const Jxn* f1 = t1 ? FarJxn(*t1, jxn.id) : nullptr;
        if (!f0 || !f1)
            return false;
        // Between straight tracks the points lie on the bisector of the angle at the junction, the
        // second towards the bisector point mirrored through it: for o (100,100) and bis (100,130)
        // the mirror is (100,70). Links after the first two have no say.
        const CPoint bis = BisectorPoint(f0->GetPoint(), o, f1->GetPoint());
        pa = PointAlongLine(o, bis, a);
        pb = PointAlongLine(o, CPoint(2 * o.x - bis.x, 2 * o.y - bis.y), a);
    }
    return true;
}

bool DoubleTrackMaker::MakeParallelJunctions(const Jxn& jxn, JxnRecord& rec) const
{
    CPoint pa, pb;
    if (!GetParallelPoints(jxn, pa, pb))
        return false;
    Tracks& tracks = m_layout->GetTracks();
    // NewJxn answers a place in the junction list, whereas the record keeps the junction's id,
    // which is what FindJxn takes later.
    Jxn* ja = AsJxn(tracks.GetJxnList().GetAt(tracks.NewJxn(pa.x, pa.y, 0)));
    Jxn* jb = AsJxn(tracks.GetJxnList().GetAt(tracks.NewJxn(pb.x, pb.y, 0)));
    ja->SetHeight(jxn.GetHeight());
    jb->SetHeight(jxn.GetHeight());
    rec.sideA = ja->id;
    rec.sideB = jb->id;
    return true;
}

// Makes side A of the end lie on the same side of the track as side A of the start; otherwise the
// two new tracks would cross. The swap stays in the end's record for later tracks, but tracks
// already made keep the junction numbers they were given, so the order of the tracks does not
// matter.
void DoubleTrackMaker::OrientParallelPair(const Track& track, const JxnRecord& start,
                                          JxnRecord& end) const
{
    const Tracks& tracks = m_layout->GetTracks();
    const Jxn* sa = tracks.FindJxn(start.sideA);
    const Jxn* ea = tracks.FindJxn(end.sideA);
    const Jxn* s = tracks.FindJxn(start.oldJxn);
    const Jxn* e = tracks.FindJxn(end.oldJxn);
    if (!sa || !ea || !s || !e)
        return;
    bool same = true;
    if (const Curve* c = AsCurve(&track))
        same = PointsSameSideOfCircle(c->GetArc(), sa->GetPoint(), ea->GetPoint());
    else
        same = PointsOnSameSide(sa->GetPoint(), ea->GetPoint(), s->GetPoint(), e->GetPoint());
    if (!same)
        std::swap(end.sideA, end.sideB);
}

void DoubleTrackMaker::DoubleOne(const Track& track, const JxnRecord& start, const JxnRecord& end,
                                 CRRTaskUndoer& undo)
{
    Tracks& tracks = m_layout->GetTracks();
    int ia = -1, ib = -1;
    if (const Curve* c = AsCurve(&track)) {
        const CArc& arc = c->GetArc();
        const int r = arc.RoundedRadius();
        // The pair outside the circle takes the larger radius, whichever
        // side the junctions were named for.
        const Jxn* sa = tracks.FindJxn(start.sideA);
        const bool aOutside = sa && PointDistance(arc.ctr, sa->GetPoint()) >= r;
        // With a radius of 500 and a spacing of 40, side A outside gives ra 520 and rb 480;
        // inside, the two change places. These match the distances at which the junctions were
        // placed.
        const int ra = aOutside ? r + m_spacing / 2 : r - m_spacing / 2;
        const int rb = aOutside ? r - m_spacing / 2 : r + m_spacing / 2;
        ia = tracks.NewCurve(start.sideA, end.sideA, arc.ctr, ra, c->IsCcw(), c->IsHidden());
        ib = tracks.NewCurve(start.sideB, end.sideB, arc.ctr, rb, c->IsCcw(), c->IsHidden());
    } else {
        ia = tracks.NewTrack(start.sideA, end.sideA, track.IsHidden());
        ib = tracks.NewTrack(start.sideB, end.sideB, track.IsHidden());
    }
    Track* ta = AsTrack(tracks.GetTrackList().GetAt(ia));
    Track* tb = AsTrack(tracks.GetTrackList().GetAt(ib));
    for (Track* t : {ta, tb}) {
        t->SetRoadStyle(track.GetRoadStyleNumber());
        t->ResolveLinks();
        undo.AddOp(t, UNDO_ADDED);
    }
    // Only side A is paired, so each old track maps to one new track and the mapping can be run
    // backwards on undo.
    m_pairs.push_back({track.id, ta->id});
}

void DoubleTrackMaker::JoinAtBoundary(const JxnRecord& rec, CRRTaskUndoer& undo)
{
    Tracks& tracks = m_layout->GetTracks();
    // The pairs were laid after these junctions were made, and the link counts tested below must
    // include them.
    for (int n : {rec.oldJxn, rec.sideA, rec.sideB})
        tracks.RebuildJxnLinks(n);
    Jxn* old = tracks.FindJxn(rec.oldJxn);
    Jxn* ja = tracks.FindJxn(rec.sideA);
    Jxn* jb = tracks.FindJxn(rec.sideB);
    // A new junction can slide back only along a single track; with any other count no legs are
    // made here.
    if (!old || !ja || !jb || ja->GetLinkCount() != 1 || jb->GetLinkCount() != 1)
        return;
    Track* ta = ja->GetLinkTrack(0);
    Track* tb = jb->GetLinkTrack(0);
    if (!ta || !tb)
        return;
    // A spacing of 40 gives 80, so on a long straight track each leg moves 20 sideways over a run
    // of 80.
    const int d = std::min(2 * m_spacing, ta->GetLength());
    // Each new junction moves d back along its own track, away from the boundary.
    auto moveBack = [d](Jxn& j, Track& t) {
        // Distance on a curve is measured from its start, so a junction at the end goes to length
        // minus d and one at the start goes to d.
        const bool atEnd = t.GetEndJxn() == j.id;
        if (t.IsCurve()) {
            j.SetPoint(t.GetPointAt(atEnd ? t.GetLength() - d : d));
        } else if (const Jxn* far = t.GetOtherJxn(j.id)) {
            j.SetPoint(PointAlongLine(j.GetPoint(), far->GetPoint(), d));
        }
        t.ResolveLinks();
    };
    moveBack(*ja, *ta);
    moveBack(*jb, *tb);
    for (const Jxn* j : {ja, jb}) {
        Track* leg =
            AsTrack(tracks.GetTrackList().GetAt(tracks.NewTrack(j->id, old->id, ta->IsHidden())));
        leg->SetRoadStyle(ta->GetRoadStyleNumber());
        leg->ResolveLinks();
        undo.AddOp(leg, UNDO_ADDED);
    }
}

int DoubleTrackMaker::Build(CRRTaskUndoer& undo)
{
    m_records.clear();
    m_recordIndex.clear();
    m_pairs.clear();
    // Below 2 the halved spacing is 0, and both new junctions would fall on the old one.
    if (!m_layout || m_spacing < 2)
        return 0;
    Tracks& tracks = m_layout->GetTracks();

    // The tracks to double: selected, both their end junctions too, and a
    // place beside each of those junctions for the new ones.
    std::vector<Track*> doubled;
    std::set<int> doubledNumbers;
    // Tested in advance because the result of MakeParallelJunctions is not checked later on.
    auto placeable = [&](const Jxn* j) {
        CPoint pa, pb;
        return j && j->IsSelected() && GetParallelPoints(*j, pa, pb);
    };
    for (CObj* obj : tracks.GetTrackList().Items()) {
        Track* t = AsTrack(obj);
        if (t && IsDoublable(*t) && placeable(t->GetJxnAtEnd(0)) && placeable(t->GetJxnAtEnd(1))) {
            doubled.push_back(t);
            doubledNumbers.insert(t->id);
        }
    }

    // New junctions beside each junction of those tracks. A junction that
    // also links another track stays and becomes a boundary.
    std::set<int> ends;
    // The set gives a shared junction one record: two tracks in a row have three ends, not four,
    // and their new tracks meet at the same new junctions.
    for (Track* t : doubled) {
        ends.insert(t->GetStartJxn());
        ends.insert(t->GetEndJxn());
    }
    for (int n : ends) {
        Jxn* j = tracks.FindJxn(n);
        JxnRecord rec;
        rec.oldJxn = n;
        for (const JxnLink& link : j->GetLinks())
            if (!doubledNumbers.count(link.track))
                rec.boundary = true;
        if (rec.boundary)
            undo.AddOp(j, UNDO_MODIFIED);
        MakeParallelJunctions(*j, rec);
        undo.AddOp(tracks.FindJxn(rec.sideA), UNDO_ADDED);
        undo.AddOp(tracks.FindJxn(rec.sideB), UNDO_ADDED);
        // The size before the push is the position the record is about to take, so these two lines
        // must stay in this order.
        m_recordIndex[n] = m_records.size();
        m_records.push_back(rec);
    }

    // Two parallel tracks for each.
    for (Track* t : doubled) {
        // Both are found, as every end of a doubled track got a record above, and the pointers
        // hold because m_records no longer grows.
        JxnRecord* s = FindRecord(t->GetStartJxn());
        JxnRecord* e = FindRecord(t->GetEndJxn());
        OrientParallelPair(*t, *s, *e);
        DoubleOne(*t, *s, *e, undo);
    }

    // Joined once all pairs exist, so that the link counts at the new junctions are complete.
    for (const JxnRecord& rec : m_records)
        if (rec.boundary)
            JoinAtBoundary(rec, undo);

    // Only what the new tracks replace goes: the doubled tracks, and the
    // junctions no other track uses.
    for (Track* t : doubled) {
        // Removal waits until here because the old tracks supply the ends, arcs and styles of the
        // new ones.
        undo.AddOp(t, UNDO_REMOVED);
        tracks.GetTrackList().Remove(t);
    }
    for (const JxnRecord& rec : m_records) {
        if (rec.boundary)
            continue;
        Jxn* j = tracks.FindJxn(rec.oldJxn);
        undo.AddOp(j, UNDO_REMOVED);
        tracks.GetJxnList().Remove(j);
    }

    tracks.ResolveAllLinks();
    tracks.RebuildIndexes();
    tracks.RebuildAllJxnLinks();
    return static_cast<int>(m_pairs.size());
}

void RemapCarTracks(Trains& trains, const std::vector<DoubledTrackPair>& pairs, bool forward)
{
    // A set, so a car collected more than once is still moved once.
    std::set<Car*> cars;
    trains.CollectCars(cars);
    for (Car* car : cars) {
        TrkPos& pos = car->GetPos();
        const int was = pos.GetTrackNumber();
        for (const DoubledTrackPair& p : pairs) {
            const int from = forward ? p.oldTrack : p.newTrack;
            if (was == from) {
                pos.SetTrackNumber(forward ? p.newTrack : p.oldTrack);
                // Stopping at the first match keeps a car from being carried on by a later pair.
                // Only the track number is changed here.
                break;
            }
        }
    }
}

CDoubleTrackTask::CDoubleTrackTask(Layout* layout) : CRRTask(layout)
{
    if (!layout)
        return;
    DoubleTrackMaker maker(layout);
    maker.Build(m_undo);
    // Copied because the maker ends with this constructor, while undo and redo still need the
    // pairs.
    m_pairs = maker.GetPairs();
    RemapCarTracks(layout->GetTrains(), m_pairs, true);
}

CDoubleTrackTask::~CDoubleTrackTask() = default;

void CDoubleTrackTask::Undo()
{
    // A second undo in a row does nothing, so tracks and cars stay in step.
    if (!m_layout || m_undo.IsUndone())
        return;
    // The old tracks come back first, so the cars are sent to tracks that exist again.
    CRRTask::Undo();
    RemapCarTracks(m_layout->GetTrains(), m_pairs, false);
}

void CDoubleTrackTask::Redo()
{
    if (!m_layout || !m_undo.IsUndone())
        return;
    // As in Undo, the tracks change before the cars, here in the forward direction.
    CRRTask::Redo();
    RemapCarTracks(m_layout->GetTrains(), m_pairs, true);
}
