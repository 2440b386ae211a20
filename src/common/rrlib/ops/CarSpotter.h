// Switchlist completion: the cars still bound for a location are set out on
// its runs of track, as far as they have room, in one new cut per run.
#pragma once

#include <cstdint>

#include "CString.h"
#include "foundation/StringSets.h"

class AOHelper;
class Layout;
class Train;
class Trains;

namespace ao {
class TrackGroup;
class TrackRun;
} // namespace ao

// A note holding the route end marker "]]" is turned round so that the
// stops before the marker come last; *newDest is the last of them. False,
// nothing changed, without the marker.
bool SplitAtRouteEndMarker(CString& note, CString& newDest);
// The routed cars whose note holds the marker jump to their last stop
// before it, and leave the engine's routed set.
void FinishMarkedRoutes(AOHelper& engine);
// The destinations of the unspotted cars, "~" and empty ones aside.
StrSet CollectUnspottedDestinations(Trains& trains);

class CarSpotter {
public:
    CarSpotter& SetLayout(Layout& owner)
    {
        layout = &owner;
        return *this;
    }
    // One pass over the layout; the number of cars placed.
    int SpotDeliveredCars();

private:
    void SpotCarsAtRun(ao::TrackGroup& group, ao::TrackRun& run);

    Layout* layout = nullptr; // not owned
};

// Moves the car with the number to the end of the train: an end car of its
// own train is taken off, a middle car is first cut free, and a train it
// leaves empty goes. False when no other train holds the car.
bool MoveCarToTrain(Trains& trains, int32_t carNumber, Train& target);
