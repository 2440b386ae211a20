// Carrying the work done on a layout over to a fresh import of the same
// track network: trains, scenery, track labels and flags and the
// operations' track locations. Tracks of the two networks are matched by
// the midpoints of their end junctions.
#include <optional>

#include "ops/AdvOpsMgr.h"
#include "ops/TrackLocn.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The key holding the track number, when one does (key 0 is a real key).
std::optional<int> FindKeyOfNumber(const TrackKeyMap& map, int trackNumber)
{
    for (const auto& [key, number] : map)
        if (number == trackNumber)
            return key;
    return std::nullopt;
}

// The front track matching a rear track; -1 when none.
int MapTrackNumber(const TrackKeyMap& rear, const TrackKeyMap& front, int rearTrack)
{
    const std::optional<int> key = FindKeyOfNumber(rear, rearTrack);
    return key ? TrackNumberOfKey(front, *key) : -1;
}

// Copied scenery belongs to the front layout: every object of the list, and
// every member of a group among them, takes its network and a number free there.
void AdoptScenery(CObjList& list, Tracks& tracks)
{
    list.RenumberEach([&tracks](CObj* obj) {
        auto* s = dynamic_cast<ScnObj*>(obj);
        if (!s)
            return;
        s->SetSource(nullptr);
        s->SetTracks(&tracks);
        s->id = tracks.GetScenery().NextFreeId();
        if (auto* group = dynamic_cast<GroupObj*>(s))
            AdoptScenery(group->GetMembers(), tracks);
    });
}

} // namespace

int32_t TrackMidpointKey(const Track& track)
{
    const CPoint m = MidPoint(track.GetEndPoint(0), track.GetEndPoint(1));
    const uint32_t x = static_cast<uint16_t>(m.x);
    const uint32_t y = static_cast<uint16_t>(m.y);
    return static_cast<int32_t>((x << 16) | y);
}

void BuildTrackKeyMap(TrackKeyMap& map, const Tracks& tracks)
{
    for (CObj* obj : tracks.GetTrackList().Items())
        if (auto* t = dynamic_cast<Track*>(obj))
            map.emplace(TrackMidpointKey(*t), t->id);
}

int TrackKeyOfNumber(const TrackKeyMap& map, int trackNumber)
{
    return FindKeyOfNumber(map, trackNumber).value_or(0);
}

int TrackNumberOfKey(const TrackKeyMap& map, int key)
{
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

bool Layout::CopyFeaturesFrom(Layout& rear)
{
    if (&rear == this)
        return true;
    TrackKeyMap rearKeys, frontKeys;
    BuildTrackKeyMap(rearKeys, rear.GetTracks());
    BuildTrackKeyMap(frontKeys, m_tracks);

    m_trains.CopyFrom(rear.GetTrains());
    m_trains.SetLayout(this);
    m_trains.GetSavedPos().SetTracks(&m_tracks);
    for (int i = 0; i < m_trains.GetCount(); ++i) {
        Train* train = m_trains.GetTrainAt(i);
        if (!train)
            continue;
        for (Car& car : train->GetCars()) {
            car.GetPos().SetTracks(&m_tracks);
            car.GetTrigger().SetTracks(&m_tracks);
        }
        // The other cars follow this one when the train is next re-spaced.
        if (Car* car = train->GetCar(train->GetFrontCarIndex())) {
            const int n = MapTrackNumber(rearKeys, frontKeys, car->GetPos().GetTrackNumber());
            if (n > 0)
                car->GetPos().SetTrackNumber(n);
        }
    }

    ScnObjList copies;
    rear.GetTracks().GetScenery().CloneAllInto(copies);
    AdoptScenery(copies, m_tracks);
    for (CObj* obj : copies.Items()) {
        auto* s = dynamic_cast<ScnObj*>(obj);
        if (!s) {
            delete obj;
            continue;
        }
        m_tracks.GetScenery().Add(s);
    }
    copies.ClearPointers();
    m_tracks.GetScenery().RebuildIndex();

    for (Track* t : m_tracks.GetLabelledTracks())
        t->SetTag(CString());
    for (Track* x : rear.GetTracks().GetLabelledTracks()) {
        const int n = MapTrackNumber(rearKeys, frontKeys, x->id);
        Track* t = n > 0 ? m_tracks.FindTrack(n) : nullptr;
        if (!t)
            continue;
        t->SetTag(x->GetTag());
        // Marks, selection and highlights are the rear view's state.
        t->flags = (t->flags | (x->flags & ~RRF_NOT_STORED)) & ~RRF_HIDE_LABEL;
    }

    TrackLocnMgr* mine = GetTrackLocnMgr();
    const TrackLocnMgr* theirs = rear.GetTrackLocnMgr();
    if (mine && theirs)
        mine->CopyFrom(*theirs);
    AdvOpsMgr* myOps = GetAdvOpsMgr();
    AdvOpsMgr* theirOps = rear.GetAdvOpsMgr();
    if (myOps && theirOps && myOps != theirOps)
        for (int which : {0, 1})
            myOps->GetTextList(which) = theirOps->GetTextList(which);
    m_tracks.MarkListsChanged();
    return true;
}
