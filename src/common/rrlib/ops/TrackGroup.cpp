// Track groups and runs: where a location label lies on the layout, cut
// into chains of track, and the room there is on each chain for cars.
#include "ops/TrackGroup.h"

#include <algorithm>
#include <set>

#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

int JxnNumberAtEnd(const Track& track, int end)
{
    return end == 0 ? track.GetStartJxn() : track.GetEndJxn();
}

// A missing junction counts as 0 links, fewer than a bumper's single link, so the comparisons
// below treat it as a closed end.
int LinkCountOf(const Jxn* jxn)
{
    return jxn ? jxn->GetLinkCount() : 0;
}

// The junction joins the track plainly to another track of the same label.
Track* ContinuationAt(Tracks& tracks, const Track& track, int end)
{
    const Jxn* jxn = tracks.FindJxn(JxnNumberAtEnd(track, end));
    // Two links make a plain joint; a bumper has fewer and a switch has more, and either one ends
    // the chain.
    if (!jxn || jxn->GetLinkCount() != 2)
        return nullptr;
    Track* other = jxn->GetOtherLinkTrack(track.id);
    // A track whose two ends meet at the same joint would be its own neighbour; it is not a
    // continuation.
    if (!other || other == &track || other->tag.CompareNoCase(track.tag) != 0)
        return nullptr;
    return other;
}

} // namespace

namespace ao {

// --- runs

std::vector<Car*> TrackRun::Resolve(const std::vector<int32_t>& numbers, const CarsById* byId) const
{
    // The cars come back in the order of the numbers, and numbers without a car are dropped, so
    // the result can be shorter than the list. Callers that walk from the start of the run depend
    // on that order.
    std::vector<Car*> out;
    Layout* layout = tracks ? tracks->GetLayout() : nullptr;
    if (!layout)
        return out;
    if (byId) {
        for (int32_t n : numbers)
            if (const auto it = byId->find(n); it != byId->end())
                out.push_back(it->second);
        return out;
    }
    for (Car* car : FindCarsById(layout->GetTrains(), numbers))
        if (car)
            out.push_back(car);
    return out;
}

int TrackRun::AverageCarLength() const
{
    Layout* layout = tracks ? tracks->GetLayout() : nullptr;
    return layout ? GetAverageCarLength(*layout) : 0;
}

int TrackRun::GetLength() const
{
    int total = 0;
    for (const Element& e : elements)
        total += TrkPos::TrackLength(tracks->FindTrack(e.track));
    return total;
}

// Adds up the tracks before the one asked for, then measures from the end at which that track was
// entered. With a first track of 100 and a second of 80 entered at its end junction, a point 30
// from the second track's own start lies at 100 + (80 - 30) = 150.
int TrackRun::DistanceFromStart(int trackNumber, int distFromTrackStart) const
{
    int before = 0;
    for (const Element& e : elements) {
        const int length = TrkPos::TrackLength(tracks->FindTrack(e.track));
        if (e.track == trackNumber)
            return before + (e.entryEnd == 0 ? distFromTrackStart : length - distFromTrackStart);
        before += length;
    }
    return 0;
}

Jxn* TrackRun::GetStartJxn() const
{
    if (elements.empty())
        return nullptr;
    const Track* first = tracks->FindTrack(elements.front().track);
    return first ? tracks->FindJxn(JxnNumberAtEnd(*first, elements.front().entryEnd)) : nullptr;
}

Jxn* TrackRun::GetEndJxn() const
{
    if (elements.empty())
        return nullptr;
    const Track* last = tracks->FindTrack(elements.back().track);
    // The far end of the last track is the one it was not entered at, hence 1 - entryEnd.
    return last ? tracks->FindJxn(JxnNumberAtEnd(*last, 1 - elements.back().entryEnd)) : nullptr;
}

int TrackRun::GetMargin() const
{
    // Three links or more mean a switch. Both ends must have one; a run with a bumper or plain end
    // keeps the small margin.
    const bool betweenSwitches =
        LinkCountOf(GetStartJxn()) >= 3 && LinkCountOf(GetEndJxn()) >= 3;
    return betweenSwitches ? AverageCarLength() : 2;
}

TrkPos TrackRun::GetSpotPosition(const Car* car, int* margin) const
{
    const int m = GetMargin();
    if (margin)
        *margin = m;
    // Cars are set down from the end with fewer links: the bumper of a spur.
    TrkPos pos = LinkCountOf(GetEndJxn()) < LinkCountOf(GetStartJxn()) ? endPos : startPos;
    const int length = car ? car->GetLength() : AverageCarLength();
    // Both end positions face into the run, so the move goes inwards: past the margin and half a
    // car further, to where the car's middle comes to lie. With margin 2 and a car of 40 that is
    // 22 units. The heading is turned round only afterwards, since turning it first would send the
    // move out of the run.
    pos.Move(m + length / 2, TRK_CROSS_PLAIN);
    pos.SetHeadingToStart(!pos.IsHeadingToStart());
    return pos;
}

// Works from standingCars, so CollectCars must have run since cars last moved. A run of 500 with
// margin 2 and two spotted cars of 120 has 258 free; the result can be negative when the cars need
// more than there is.
int TrackRun::GetFreeLength() const
{
    int free = GetLength() - GetMargin();
    for (const Car* car : Resolve(standingCars))
        if (car->IsSpotted())
            free -= car->GetLength();
    return free;
}

int TrackRun::AssignStandingSpottedCars(const CarsById* byId)
{
    assignedCars.clear();
    int room = GetLength() - GetMargin();
    for (const Car* car : Resolve(standingCars, byId)) {
        if (!car->IsSpotted())
            continue;
        // The first car that does not fit ends the assignment, even if a shorter one follows. With
        // room 100 and cars of 60, 50 and 30, the first is assigned, the second stops the loop and
        // 40 is returned.
        if (!TryAssignCar(*car, room))
            break;
    }
    return room;
}

// A car exactly as long as the room still fits. On refusal neither the list nor the room changes,
// so the caller can go on to try another car.
bool TrackRun::TryAssignCar(const Car& car, int& room)
{
    if (car.GetLength() > room)
        return false;
    assignedCars.push_back(car.id);
    room -= car.GetLength();
    return true;
}

void TrackRun::BuildSpotList(const CarsById* byId)
{
    std::vector<Car*> cars = Resolve(assignedCars, byId);
    // The sort is stable, so cars of one AAR kind stay in the order in which they were assigned.
    std::stable_sort(cars.begin(), cars.end(), [](const Car* a, const Car* b) {
        return a->GetAarResourceId() < b->GetAarResourceId();
    });
    spotList.Clear();
    for (Car* car : cars)
        spotList.push_back(car->GetLabel(true));
}

CarsByTrack CollectCarsByTrack(const Trains& trains)
{
    CarsByTrack out;
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        // The map points at the cars inside the trains, so it may be used only while the trains
        // keep their cars as they are. Track number 0 is left out.
        for (Car& c : t->GetCars())
            if (const int n = c.GetTrackNumber(); n != 0)
                out[n].push_back(&c);
    }
    return out;
}

CarsById CollectCarsById(const Trains& trains)
{
    CarsById out;
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        for (Car& c : t->GetCars())
            out.emplace(c.id, &c); // the first wins, as in FindCarById
    }
    return out;
}

std::vector<Car*> FindCarsById(const Trains& trains, const std::vector<int32_t>& numbers)
{
    std::vector<Car*> out(numbers.size(), nullptr);
    // A single number is not worth sorting for; the direct lookup does it.
    if (numbers.size() == 1) {
        out[0] = trains.FindCarById(numbers[0]);
        return out;
    }
    // The numbers asked for, sorted, each with where it goes in out. The
    // first car of a number wins, as in FindCarById's walk, which takes the
    // trains and their cars in order.
    std::vector<std::pair<int32_t, size_t>> wanted;
    wanted.reserve(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        wanted.emplace_back(numbers[i], i);
    // Sorting brings equal numbers together, ordered by their place in the request. Numbers 7, 3,
    // 7 become (3,1), (7,0), (7,2), with two distinct numbers to find.
    std::sort(wanted.begin(), wanted.end());
    size_t distinct = 0;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (i == 0 || wanted[i].first != wanted[i - 1].first)
            ++distinct;
    // Only the slot of a number's first entry in wanted is used; the slots of its repeats stay
    // false.
    std::vector<bool> found(wanted.size(), false);
    size_t foundCount = 0;
    // The walk stops before the next train once each distinct number has been found; a number
    // without a car makes it go through all the trains.
    for (int i = 0; i < trains.GetCount() && foundCount < distinct; ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        for (Car& c : t->GetCars()) {
            // Place 0 is the smallest possible, so the search lands on the first entry of the
            // number, and the loop below then fills each place that asked for it. In the example,
            // car 7 goes to out[0] and out[2].
            auto it = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(c.id, size_t(0)));
            if (it == wanted.end() || it->first != c.id)
                continue;
            const size_t first = static_cast<size_t>(it - wanted.begin());
            if (found[first])
                continue;
            found[first] = true;
            ++foundCount;
            for (; it != wanted.end() && it->first == c.id; ++it)
                out[it->second] = &c;
        }
    }
    return out;
}

void TrackRun::CollectCars()
{
    standingCars.clear();
    Layout* layout = tracks ? tracks->GetLayout() : nullptr;
    if (!layout)
        return;
    std::set<int32_t> numbers;
    for (const Element& e : elements)
        numbers.insert(e.track);
    std::set<Car*> cars;
    layout->GetTrains().CollectCarsOnTracks(cars, numbers);
    TakeCars(cars);
}

void TrackRun::CollectCars(const CarsByTrack& standing)
{
    standingCars.clear();
    if (!tracks || !tracks->GetLayout())
        return;
    std::set<Car*> cars;
    for (const Element& e : elements)
        if (const auto it = standing.find(e.track); it != standing.end())
            cars.insert(it->second.begin(), it->second.end());
    // The set is ordered by address, which says nothing about the track; TakeCars puts the cars in
    // order.
    TakeCars(cars);
}

// The cars' numbers into standingCars, nearest to the start first.
void TrackRun::TakeCars(const std::set<Car*>& cars)
{
    std::vector<std::pair<int, int32_t>> byDistance;
    for (const Car* car : cars)
        byDistance.emplace_back(
            DistanceFromStart(car->GetTrackNumber(), car->GetPos().GetDistFromStart()), car->id);
    // Pairs compare by distance and then by car number, so cars at equal distance come out in the
    // same order each time, whatever their addresses.
    std::sort(byDistance.begin(), byDistance.end());
    for (const auto& [distance, number] : byDistance)
        standingCars.push_back(number);
}

// --- groups

void TrackGroup::BuildRuns()
{
    runs.clear();
    if (!tracks)
        return;
    // By number, so that the same layout always gives the same runs.
    std::set<int32_t> left;
    for (const Track* t : tracks->FindTracksByLabel(label))
        left.insert(t->id);
    for (;;) {
        Track* start = nullptr;
        int entry = 0;
        // Looks for the lowest-numbered track with an open end, one with no continuation. That end
        // becomes the start of the run; when both ends are open, the start junction is taken.
        for (int32_t n : left) {
            Track* t = tracks->FindTrack(n);
            if (!ContinuationAt(*tracks, *t, 0)) {
                start = t;
                entry = 0;
            } else if (!ContinuationAt(*tracks, *t, 1)) {
                start = t;
                entry = 1;
            }
            if (start)
                break;
        }
        // What is left forms closed loops.
        if (!start)
            return;
        TrackRun run(tracks);
        const int startLength = TrkPos::TrackLength(start);
        // The start position looks into the run: at distance 0 heading away from the track's
        // start, or, for a track of 200 entered at its end junction, at 200 heading towards its
        // start.
        run.startPos.TrkPosOnTrack(tracks, start->id, entry == 0 ? 0 : startLength, entry == 1);
        Track* current = start;
        for (;;) {
            run.elements.push_back({current->id, entry});
            // Taken out before the next track is looked up, so the walk cannot come back to a
            // track it has used.
            left.erase(current->id);
            const int exitEnd = 1 - entry;
            const int jxnNumber = JxnNumberAtEnd(*current, exitEnd);
            const Jxn* jxn = tracks->FindJxn(jxnNumber);
            Track* next = jxn ? jxn->GetOtherLinkTrack(current->id) : nullptr;
            // Only tracks still in the set are followed, which means they bear the label and are
            // in no run yet. A track therefore belongs to one run at most, and the walk must end.
            if (!next || !left.count(next->id)) {
                const int length = TrkPos::TrackLength(current);
                // At the far end, facing back into the run.
                run.endPos.TrkPosOnTrack(tracks, current->id, exitEnd == 0 ? 0 : length,
                                         exitEnd == 1);
                break;
            }
            // The next track is entered at whichever of its ends has the shared junction, and the
            // exit is then the opposite end.
            entry = next->GetStartJxn() == jxnNumber ? 0 : 1;
            current = next;
        }
        runs.push_back(std::move(run));
    }
}

void TrackGroup::RefreshCars()
{
    for (TrackRun& run : runs)
        run.CollectCars();
}

void TrackGroup::RefreshCars(const CarsByTrack& cars)
{
    for (TrackRun& run : runs)
        run.CollectCars(cars);
}

void TrackGroup::SortRuns()
{
    // Free length depends on the standing cars, so RefreshCars belongs before this. It is worked
    // out anew for each comparison, and runs with equal room keep their order.
    std::stable_sort(runs.begin(), runs.end(), [](const TrackRun& a, const TrackRun& b) {
        return a.GetFreeLength() > b.GetFreeLength();
    });
}

} // namespace ao

// --- the engine's groups

void AOHelper::BuildTrackGroups()
{
    trackGroups.clear();
    if (!layout)
        return;
    TrackLocnMgr* locations = layout->GetTrackLocnMgr();
    if (!locations)
        return;
    // The count is read again for every row.
    for (int i = 0; i < locations->GetCount(); ++i) {
        ao::TrackGroup group(&layout->GetTracks(), locations->Row(i).label);
        // This only lays out the track; the runs have no standing cars until RefreshCars is
        // called.
        group.BuildRuns();
        trackGroups.push_back(std::move(group));
    }
}

// The pointer leads into trackGroups and is dead after the next BuildTrackGroups.
ao::TrackGroup* AOHelper::FindTrackGroup(const CString& label)
{
    for (ao::TrackGroup& group : trackGroups)
        if (group.label.CompareNoCase(label) == 0)
            return &group;
    return nullptr;
}
