// The runs of track under one location label: chains of same-label tracks
// joined end to end through plain joints, with their ends, length, the
// cars standing on them and the cars assigned to them for spotting. The
// switchlist engine keeps one group per Locations row.
#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "CString.h"
#include "foundation/StrQueue.h"
#include "track/TrkPos.h"

class Car;
class Jxn;
class Tracks;
class Trains;

// Apart from the track model's tunnel groups, which share the name.
namespace ao {

// The cars of the live trains by the number of the track they stand on,
// taken in one walk over every car for many runs at once.
using CarsByTrack = std::unordered_map<int32_t, std::vector<Car*>>;
CarsByTrack CollectCarsByTrack(const Trains& trains);
// Each number's car as Trains::FindCarById finds it (null where none), in
// one walk over the cars for all the numbers.
std::vector<Car*> FindCarsById(const Trains& trains, const std::vector<int32_t>& numbers);
// Every live car by number, as Trains::FindCarById finds it, for the
// lookups of a step in which no car moves.
using CarsById = std::unordered_map<int32_t, Car*>;
CarsById CollectCarsById(const Trains& trains);

class TrackRun {
public:
    // A track of the run and the end it was entered at (0 its start
    // junction, 1 its end junction).
    struct Element {
        int32_t track = 0;
        int entryEnd = 0;
        bool operator==(const Element&) const = default;
    };

    explicit TrackRun(Tracks* tracks) : tracks(tracks) {}

    // From the start position to the end position along the run.
    int GetLength() const;
    // 2 units, or an average car length between two switches.
    int GetMargin() const;
    // Length less margin less the spotted standing cars.
    int GetFreeLength() const;
    // Where the car (or an average car, for null) is set down at the
    // spotting end, facing out of the run; the margin into *margin.
    TrkPos GetSpotPosition(const Car* car, int* margin = nullptr) const;
    // The spotted standing cars from the start, as long as they fit; the
    // room left.
    // The cars are found in byId when given.
    int AssignStandingSpottedCars(const CarsById* byId = nullptr);
    // Assigns the car when it fits into room, which shrinks by its length.
    bool TryAssignCar(const Car& car, int& room);
    bool HasAssignedCars() const { return !assignedCars.empty(); }
    // The assigned cars' labels by their AAR kind.
    void BuildSpotList(const CarsById* byId = nullptr);
    // The cars standing on the run's tracks, nearest to the start first.
    void CollectCars();
    // The same from cars taken beforehand, while no car has moved since.
    void CollectCars(const CarsByTrack& cars);
    // The distance from the start position of a point on one of the run's
    // tracks; 0 when the track is not the run's.
    int DistanceFromStart(int trackNumber, int distFromTrackStart) const;
    // The junctions at the start and at the far end; null when missing.
    Jxn* GetStartJxn() const;
    Jxn* GetEndJxn() const;

    Tracks* tracks = nullptr; // not owned
    TrkPos startPos;
    TrkPos endPos;
    std::vector<Element> elements;
    // Car numbers, resolved when used.
    std::vector<int32_t> standingCars;
    std::vector<int32_t> assignedCars;
    StrQueue spotList;

private:
    void TakeCars(const std::set<Car*>& cars);
    std::vector<Car*> Resolve(const std::vector<int32_t>& numbers, const CarsById* byId = nullptr) const;
    int AverageCarLength() const;
};

class TrackGroup {
public:
    TrackGroup(Tracks* tracks, const CString& label) : tracks(tracks), label(label) {}

    // Cuts the tracks bearing the label into runs; closed loops get none.
    void BuildRuns();
    void RefreshCars();
    void RefreshCars(const CarsByTrack& cars);
    // By free length, largest first.
    void SortRuns();

    Tracks* tracks = nullptr; // not owned
    CString label;
    std::vector<TrackRun> runs;
};

} // namespace ao
