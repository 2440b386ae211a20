#include "track/LayoutRenumberer.h"

#include <array>
#include <functional>
#include <type_traits>
#include <vector>

#include "scenery/GroupObj.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The network's lists in scan order: track pieces, centres and tables,
// stations, scenery, then junctions.
std::array<CObjList*, 5> NetworkLists(Tracks& tracks)
{
    return {&tracks.GetTrackList(), &tracks.GetCtrList(), &tracks.GetStationList(),
            &tracks.GetScenery(), &tracks.GetJxnList()};
}

// Their objects in that order, with groups replaced by their members.
std::vector<RRObj*> ScanNetwork(Tracks& tracks)
{
    std::vector<RRObj*> out;
    for (CObjList* list : NetworkLists(tracks))
        for (CObj* obj : list->Items()) {
            if (!obj)
                break;
            if (auto* rr = dynamic_cast<RRObj*>(obj))
                rr->CollectInto(out);
        }
    return out;
}

// A car's position and trigger refer to pieces by number. As long as the car
// class does not follow the track map in a SetId of its own, they are moved
// on here; the test keeps the two from both doing it.
constexpr bool kCarFollowsTrackMap =
    std::is_same_v<decltype(&Car::SetId), void (Car::*)(int, const IdRemap*, const IdRemap*)>;

void RemapCarTracks(Car& car, const IdRemap& trackMap)
{
    if constexpr (!kCarFollowsTrackMap) {
        for (TrkPos* pos : {&car.GetPos(), &car.GetTrigger()}) {
            if (pos->GetTrackNumber() < 1)
                continue;
            auto it = trackMap.find(pos->GetTrackNumber());
            if (it != trackMap.end())
                pos->SetTrackNumber(it->second);
        }
    }
}

} // namespace

void LayoutRenumberer::Renumber()
{
    if (!m_layout)
        return;
    RenumberNetwork();
    RenumberTrains();
}

void LayoutRenumberer::RenumberNetwork()
{
    Tracks& tracks = m_layout->GetTracks();
    const std::vector<RRObj*> objects = ScanNetwork(tracks);
    // The counter runs on over repeated old numbers, which keep their first
    // new number, so that all references to one number stay together.
    int counter = 0;
    for (RRObj* obj : objects) {
        ++counter;
        m_trackMap.emplace(obj->id, counter);
    }
    // Each list renumbers what it holds, a group's members in the group's
    // own list, and brings its indexes up to date.
    std::function<void(CObj*)> renumber = [&](CObj* obj) {
        if (auto* group = dynamic_cast<GroupObj*>(obj)) {
            group->GetMembers().RenumberEach(renumber);
            return;
        }
        if (auto it = m_trackMap.find(obj->id); it != m_trackMap.end())
            obj->SetId(it->second, &m_trackMap, nullptr);
    };
    for (CObjList* list : NetworkLists(tracks))
        list->RenumberEach(renumber);
    // The stations are found by their new numbers.
    tracks.AssignTracksToStations();
    tracks.RebuildAllJxnLinks();
}

void LayoutRenumberer::RenumberTrains()
{
    Trains& trains = m_layout->GetTrains();
    RRObjList& list = trains.GetTrainList();
    std::vector<Train*> order;
    for (CObj* obj : list.Items()) {
        if (!obj)
            break;
        if (auto* t = dynamic_cast<Train*>(obj))
            order.push_back(t);
    }

    // One counter over trains, then cars, so the cars follow the trains.
    int counter = 0;
    for (Train* t : order) {
        ++counter;
        m_trainMap.emplace(t->id, counter);
    }
    for (Train* t : order)
        for (Car& car : t->GetCars()) {
            ++counter;
            m_carMap.emplace(car.id, counter);
        }
    list.RenumberEach([&](CObj* obj) {
        auto* t = dynamic_cast<Train*>(obj);
        auto it = t ? m_trainMap.find(t->id) : m_trainMap.end();
        if (it == m_trainMap.end())
            return;
        t->SetId(it->second, &m_trainMap, &m_trackMap);
        for (Car& car : t->GetCars()) {
            car.SetId(m_carMap[car.id], &m_carMap, &m_trackMap);
            RemapCarTracks(car, m_trackMap);
        }
    });
    // The car number set hands out new numbers later; it must know the new ones.
    trains.RebuildCarIdSet();
}

CString DescribeRenumbering(const LayoutRenumberer& r)
{
    CString text;
    text.Format("Layout renumbered: %d track objects, %d trains, %d cars",
                static_cast<int>(r.GetTrackMap().size()), static_cast<int>(r.GetTrainMap().size()),
                static_cast<int>(r.GetCarMap().size()));
    return text;
}
