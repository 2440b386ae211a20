/*
 * Carries out the edits that add, delete, paste, split and convert track objects, mostly inside
 * the task constructors, so a finished task is ready for the undo stack. Objects to be changed or
 * removed are recorded beforehand and new ones once they exist; some operations receive the undo
 * record itself and can add to it. Edits that can shift cars to other tracks take a snapshot on
 * either side and keep just the differences, which Undo and Redo apply after the tracks are
 * restored. Deleting, here and for track turned to scenery, ends in RemoveWithFreeJxns, which
 * decides which junctions go too.
 */
#include "undo/TrackTasks.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>

#include "foundation/ReadChecks.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"

// --- cars moved by an edit

std::vector<CarPlacementRecord::Placement> CarPlacementRecord::Snapshot(Layout* layout)
{
    // The order, train by train and car by car, matters: TakeAfter pairs two snapshots by position
    // in the list.
    std::vector<Placement> out;
    if (!layout)
        return out;
    for (CObj* obj : layout->GetTrains().GetTrainList().Items())
        if (auto* train = dynamic_cast<Train*>(obj))
            for (Car& car : train->GetCars())
                out.push_back(
                    {car.id, car.GetPos().GetTrackNumber(), car.GetPos().GetDistFromStart()});
    return out;
}

void CarPlacementRecord::TakeBefore(Layout* layout)
{
    m_before = Snapshot(layout);
    m_moved.clear();
}

// Has to follow a TakeBefore around the same edit. A car that went from track 7 at 120 to track 9
// at 20 gives one move; a car that stayed put gives none, and a pair with different car numbers is
// skipped.
void CarPlacementRecord::TakeAfter(Layout* layout)
{
    const std::vector<Placement> after = Snapshot(layout);
    m_moved.clear();
    // The edit adds and removes no cars, so the two lists pair up in order.
    const size_t n = std::min(after.size(), m_before.size());
    for (size_t i = 0; i < n; ++i) {
        const Placement& b = m_before[i];
        const Placement& a = after[i];
        if (a.car == b.car && (a.track != b.track || a.dist != b.dist))
            m_moved.push_back({b, a});
    }
    // From here on only the moves are needed. A second call without a new TakeBefore would find
    // nothing to pair and leave no moves.
    m_before.clear();
}

void CarPlacementRecord::Apply(Layout* layout, bool after) const
{
    if (!layout)
        return;
    for (const Move& m : m_moved) {
        const Placement& p = after ? m.after : m.before;
        // Cars are looked up by number at each use instead of being held by pointer, and one that
        // no longer exists is passed over.
        if (Car* car = layout->GetTrains().FindCarById(p.car)) {
            car->GetPos().SetTrackNumber(p.track);
            car->GetPos().SetDistFromStart(p.dist);
        }
    }
}

void CRRTaskWithCars::Undo()
{
    if (m_undo.IsUndone())
        return;
    // Tracks first, cars second: the old positions name tracks that may only exist again once the
    // base class has restored them.
    CRRTask::Undo();
    m_cars.ApplyBefore(m_layout);
}

void CRRTaskWithCars::Redo()
{
    if (!m_undo.IsUndone())
        return;
    CRRTask::Redo();
    m_cars.ApplyAfter(m_layout);
}

// --- new track, circles and turntables

CNewTrackTask::CNewTrackTask(Layout* layout, const CPoint& p, const CPoint& q, int tolerance)
    : CRRTaskWithCars(layout)
{
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    m_cars.TakeBefore(layout);
    // The undo record is passed along because joining the ends to existing track can split other
    // pieces. Such a split can also move cars, hence the snapshots on both sides.
    const int n = tracks.AddTrackBetweenPoints(p, q, tolerance, &m_undo);
    m_cars.TakeAfter(layout);
    m_track = tracks.FindTrack(n);
    // Pieces split off by its ends took theirs in the split.
    if (m_track)
        m_track->InheritRoadStyle();
    RunAutoTrackCheck(layout);
}

CNewCircleTask::CNewCircleTask(Layout* layout, const CPoint& centre, int radius, bool skip)
    : CRRTask(layout)
{
    if (!layout)
        return;
    // CNewTurntableTask passes skip as true to use this class as its base without getting a circle
    // as well.
    if (!skip) {
        Tracks& tracks = layout->GetTracks();
        const int index = tracks.NewCtr(centre.x, centre.y, radius);
        Record(dynamic_cast<RRObj*>(tracks.GetCtrList().GetAt(index)), UNDO_ADDED);
    }
    RunAutoTrackCheck(layout);
}

CNewTurntableTask::CNewTurntableTask(Layout* layout, const CPoint& centre, int radius)
    : CNewCircleTask(layout, centre, radius, true)
{
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    // AddTurntable is handed the undo record for its own entries; the turntable itself is recorded
    // below, found by its index in the centre list.
    const int index = tracks.AddTurntable(centre.x, centre.y, radius, &m_undo);
    Record(dynamic_cast<RRObj*>(tracks.GetCtrList().GetAt(index)), UNDO_ADDED);
    RunAutoTrackCheck(layout);
}

// --- delete

namespace {

// The lists a track delete takes from, in the order it takes them.
std::array<RRObjList*, 5> DeletableLists(Tracks& tracks)
{
    return {&tracks.GetTrackList(), &tracks.GetCtrList(), &tracks.GetStationList(),
            &tracks.GetScenery(), &tracks.GetJxnList()};
}

std::vector<RRObj*> SelectedForDelete(Tracks& tracks)
{
    std::vector<RRObj*> selected;
    for (RRObjList* list : DeletableLists(tracks))
        for (CObj* obj : list->Items())
            if (obj && obj->IsSelected())
                selected.push_back(dynamic_cast<RRObj*>(obj));
    return selected;
}

} // namespace

// Tells in advance which tracks CDelTrackSelTask would delete, without touching the selection. It
// repeats that constructor's rules for a lone junction and for tables of scenery objects, so the
// two must be changed together.
std::set<int> TracksDeletedWithSelection(Tracks& tracks)
{
    std::set<int> numbers;
    const std::vector<RRObj*> selected = SelectedForDelete(tracks);
    if (selected.size() == 1)
        if (Jxn* j = AsJxn(selected[0]); j && j->IsJunction())
            for (const JxnLink& link : j->GetLinks())
                numbers.insert(link.track);
    for (RRObj* obj : selected) {
        if (AsTrack(obj))
            numbers.insert(obj->id);
        auto* scn = obj && obj->type == RRT_SCN ? dynamic_cast<ScnObj*>(obj) : nullptr;
        if (Turntable* table = scn ? scn->GetAttachedTable() : nullptr)
            for (int n : table->GetTableTracks())
                numbers.insert(n);
    }
    return numbers;
}

CDelTrackSelTask::CDelTrackSelTask(Layout* layout, bool deselect) : CRRTask(layout)
{
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    const auto lists = DeletableLists(tracks);
    for (RRObjList* list : lists)
        list->ClearMarks();

    // A junction alone stands for the tracks at it.
    std::vector<RRObj*> selected = SelectedForDelete(tracks);
    // The tracks become selected and are picked up by the loop below, which reads the live
    // selection. The junction stays selected as well and goes once none of its tracks is left.
    if (selected.size() == 1)
        if (Jxn* j = AsJxn(selected[0]); j && j->IsJunction())
            j->SelectLinkedTracks();

    // Doubles are dropped on the way out.
    std::vector<RRObj*> doomed;
    auto take = [&](RRObj* obj) { doomed.push_back(obj); };
    // Junctions that a table of a scenery object takes along, if free.
    std::vector<Jxn*> bridgeJxns;
    for (RRObjList* list : lists) {
        // Selected junctions are left to RemoveWithFreeJxns, which takes them only if no remaining
        // track uses them.
        if (list == &tracks.GetJxnList())
            continue;
        for (CObj* obj : list->Items()) {
            auto* rr = dynamic_cast<RRObj*>(obj);
            if (!rr || !rr->IsSelected())
                continue;
            take(rr);
            auto* scn = rr->type == RRT_SCN ? dynamic_cast<ScnObj*>(rr) : nullptr;
            Turntable* table = scn ? scn->GetAttachedTable() : nullptr;
            if (!table)
                continue;
            // The table and its bridge tracks go with their scenery object even when they are not
            // selected themselves.
            take(table);
            for (int n : table->GetTableTracks())
                if (Track* bridge = tracks.FindTrack(n)) {
                    take(bridge);
                    for (int end : {0, 1})
                        if (Jxn* j = bridge->GetJxnAtEnd(end))
                            bridgeJxns.push_back(j);
                }
        }
    }
    RemoveWithFreeJxns(*this, doomed, bridgeJxns, deselect);
    RunAutoTrackCheck(layout);
}

// Works in fixed stages: collect, record, deselect if asked, remove, relink. The objects must be
// collected before the junctions, because whether a junction is free depends on which tracks are
// going.
void RemoveWithFreeJxns(CRRTask& task, const std::vector<RRObj*>& objects,
                        const std::vector<Jxn*>& extraJxns, bool deselect)
{
    Layout* layout = task.GetLayout();
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    std::vector<RRObj*> doomed;
    std::set<const RRObj*> going;
    // Drops nulls and repeats, so a bridge track that is both selected and part of a table is
    // recorded and removed once.
    auto take = [&](RRObj* obj) {
        if (obj && going.insert(obj).second)
            doomed.push_back(obj);
    };
    for (RRObj* obj : objects)
        take(obj);
    // Links to tracks that are going, or that cannot be found, do not hold a junction. With tracks
    // 4 and 5 at it, removing 4 alone keeps it; removing both frees it.
    auto isFree = [&](const Jxn* j) {
        for (const JxnLink& link : j->GetLinks())
            if (const Track* t = tracks.FindTrack(link.track); t && !going.count(t))
                return false;
        return true;
    };
    for (CObj* obj : tracks.GetJxnList().Items())
        if (Jxn* j = AsJxn(obj); j && j->IsSelected() && isFree(j))
            take(j);
    // These need not be selected, but must be free like the others.
    for (Jxn* j : extraJxns)
        if (isFree(j))
            take(j);

    // Everything is recorded before the first removal, while all the objects are still in their
    // lists.
    for (RRObj* obj : doomed)
        task.Record(obj, UNDO_REMOVED);
    if (deselect) {
        RRObjList* lists[] = {&tracks.GetTrackList(), &tracks.GetCtrList(),
                              &tracks.GetStationList(), &tracks.GetScenery(),
                              &tracks.GetJxnList()};
        for (RRObjList* list : lists)
            for (CObj* obj : list->Items())
                if (obj && obj->IsSelected())
                    obj->Deselect();
    }
    for (RRObj* obj : doomed)
        if (RRObjList* list = tracks.GetListFor(obj))
            list->Remove(obj);
    // The remaining junctions may still list removed tracks, so relinking comes last.
    task.GetUndoer().RelinkJunctions(false);
}

// --- paste

namespace {

// The clip's objects with the members of its groups, nested ones too.
std::vector<RRObj*> FlatClip(const CObjList& clip)
{
    // A group is listed itself and followed by its members, since members have numbers of their
    // own that a paste must shift too. The pointers still belong to the clip.
    std::vector<RRObj*> out;
    for (CObj* obj : clip.Items()) {
        auto* rr = dynamic_cast<RRObj*>(obj);
        if (!rr)
            continue;
        out.push_back(rr);
        if (auto* group = dynamic_cast<GroupObj*>(rr))
            for (ScnObj* member : group->GetMembers().GetFlatList())
                out.push_back(member);
    }
    return out;
}

} // namespace

void SetClipTracks(CObjList& clip, Tracks* tracks)
{
    for (CObj* obj : clip.Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj))
            rr->SetTracks(tracks);
}

void DetachClipFromLayout(CObjList& clip)
{
    SetClipTracks(clip, nullptr);
    std::vector<CObj*> all(clip.Items().begin(), clip.Items().end());
    // The list grows during the walk as groups add their members, which is how nested groups are
    // reached. An index is used because push_back may invalidate iterators.
    for (size_t i = 0; i < all.size(); ++i) {
        CObj* obj = all[i];
        if (!obj)
            continue;
        obj->SetSource(nullptr);
        if (auto* table = dynamic_cast<Turntable*>(obj))
            table->ForgetScnObj();
        if (auto* group = dynamic_cast<GroupObj*>(obj))
            for (CObj* member : group->GetMembers().Items())
                all.push_back(member);
    }
}

CPasteTrackTask::CPasteTrackTask(Layout* layout, CObjList& clip, const CPoint& target, int layer)
    : CRRTask(layout)
{
    if (!layout || clip.IsEmpty())
        return;
    Tracks& tracks = layout->GetTracks();
    // The clip's objects look things up in the target while they are
    // measured and copied, and in no layout afterwards.
    struct Attach {
        CObjList& clip;
        Attach(CObjList& c, Tracks* t) : clip(c) { SetClipTracks(clip, t); }
        // Runs on each way out of the constructor, the early return for numbers out of range
        // included, so the clip never stays tied to this layout.
        ~Attach() { DetachClipFromLayout(clip); }
    } attached(clip, &tracks);

    CRect extent;
    clip.GetExtent(extent);
    // The clip's top left corner is to land on the target. With the corner at x 300 and the target
    // at 100, the offset is 200 and the clones move by -200.
    const CPoint offset(extent.left - target.x, extent.top - target.y);

    // Above every number in use, so that no pasted object shares a number
    // with one already there. Scenery and the network have their own ranges;
    // the one shift must clear both when the clip holds scenery.
    const std::vector<RRObj*> flat = FlatClip(clip);
    bool scenery = false;
    int lowest = INT_MAX, highestInClip = INT_MIN;
    for (const RRObj* obj : flat) {
        scenery = scenery || IsSceneryTypeCode(obj->type);
        lowest = std::min(lowest, obj->id);
        highestInClip = std::max(highestInClip, obj->id);
    }
    int highest = tracks.GetHighestNumber(false);
    if (scenery)
        highest = std::max(highest, tracks.GetHighestNumber(true));
    // With 120 the highest number in use and a clip numbered 5 to 9, delta is 116 and the clones
    // get 121 to 125. The sum is done in 64 bits because the difference may not fit in an int.
    const int64_t delta = static_cast<int64_t>(highest) - lowest + 1;
    int32_t top = 0, bottom = 0;
    // Both ends of the shifted range are checked before anything changes, so a refused paste
    // leaves the layout and its selection as they were.
    if (flat.empty() || !AddToNumber(highestInClip, delta, top) ||
        !AddToNumber(lowest, delta, bottom))
        return;
    const int shift = static_cast<int>(delta);
    tracks.DeselectAll();
    // References between pasted objects follow them; others stay.
    IdRemap renumbered;
    for (const RRObj* obj : flat)
        renumbered[obj->id] = obj->id + shift;

    for (CObj* obj : clip.Items()) {
        RRObj* clone = tracks.AddClone(dynamic_cast<RRObj*>(obj));
        if (!clone)
            continue;
        clone->SetSource(nullptr);
        clone->MoveBy(-offset.x, -offset.y);
        RRObjList* list = tracks.GetListFor(clone);
        if (auto* scn = dynamic_cast<ScnObj*>(clone)) {
            // A clip from another layout would leave it looking up its
            // table there.
            scn->SetTracks(&tracks);
            list->ShiftNumber(clone, shift);
            std::vector<ScnObj*> parts{scn};
            if (auto* group = dynamic_cast<GroupObj*>(scn))
                for (ScnObj* member : group->GetMembers().GetFlatList())
                    parts.push_back(member);
            // A layer of -1 leaves each part on its own layer. Group members are handled one by
            // one, as each has its own layer and table number.
            for (ScnObj* part : parts) {
                if (layer != -1)
                    part->SetLayer(layer);
                if (auto it = renumbered.find(part->GetTableNumber());
                    part->GetTableNumber() > 0 && it != renumbered.end())
                    part->SetTableNumber(it->second);
            }
        } else {
            // Network objects refer to one another by number, so the whole map is passed along;
            // scenery above gets the plain shift and has its table number translated separately.
            list->Renumber(clone, clone->id + shift, &renumbered);
        }
        CRect bounds;
        clone->GetBounds(bounds);
        m_affected.UnionRect(m_affected, bounds);
        // Recorded only after the clone has its final number and place.
        Record(clone, UNDO_ADDED);
    }

    // The lists have new members and numbers, so the indexes are rebuilt before the junction
    // links, and those before the links of all objects.
    tracks.RebuildIndexes();
    tracks.RebuildAllJxnLinks();
    tracks.ResolveAllLinks();
    RunAutoTrackCheck(layout);
}

// --- split

CSplitTrackTask::CSplitTrackTask(Layout* layout, int trackNumber, const CPoint& at)
    : CRRTaskWithCars(layout), m_trackNumber(trackNumber), m_at(at)
{
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    Track* track = tracks.FindTrack(trackNumber);
    if (!track)
        return;
    // Must come before the split, which changes this track; undo needs it in its full length.
    Record(track, UNDO_MODIFIED);
    Jxn* jxn = AsJxn(tracks.GetJxnList().GetAt(tracks.NewJxn(at.x, at.y, 0)));
    Record(jxn, UNDO_ADDED);
    // Cars beyond the split point come to stand on the new piece, so the snapshots enclose the
    // split itself.
    m_cars.TakeBefore(layout);
    const int index = tracks.SplitTrackAtJxn(jxn->id, trackNumber);
    m_cars.TakeAfter(layout);
    tracks.RebuildJxnLinks(jxn->id);
    Track* piece = AsTrack(tracks.GetTrackList().GetAt(index));
    if (!piece)
        return;
    Record(piece, UNDO_ADDED);
    piece->tag = track->tag;
    // The open end that carried the link to another layout may lie on the
    // new piece now; the link goes with it.
    int end = -1;
    // The link moves only if the new piece has an open end and the old track has none left. If the
    // old track still has one, it keeps the link.
    if (track->HasLink() && piece->GetOpenEnd(end, false) && !track->GetOpenEnd(end, false)) {
        piece->SetLink(track->GetLinkTrackRef(), track->GetLinkLayoutName());
        track->ClearLink();
    }
    track->ResolveLinks();
    piece->ResolveLinks();
}

// --- transfer table

CConvertToXfertableTask::CConvertToXfertableTask(Layout* layout, ScnObj* obj) : CRRTask(layout)
{
    if (!layout || !obj)
        return;
    // The object is recorded before the conversion alters it; its table is recorded as added
    // afterwards, when it is attached.
    Record(obj, UNDO_MODIFIED);
    obj->ConvertToXfertable(&m_undo);
    Record(obj->GetAttachedTable(), UNDO_ADDED);
}
