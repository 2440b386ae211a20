// Small copies of a train's state kept instead of the train: the undo
// record of the train's properties, the cab view's snapshots of trains and
// their cars, and the title of the layout it shows. Plain values: copying
// one copies its cars and texts.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "track/TrkPos.h"

class Car;
class Layout;
class Train;

// The train page of the properties sheet and the undo of its edits.
struct TrainState {
    int32_t number = 0; // identifies the train; neither written back nor compared
    CString name;
    int32_t horntype = 0;
    CString hornpath; // full path
    CString chuff;    // the locomotive kind
    CString def_cars; // the layout's default car collection, as the user sees it

    // The kind is derived (and kept in the train) when the train has none.
    void Capture(Train& train);
    // Everything but the number; the layout takes def_cars when the
    // collection manager knows it.
    void ApplyTo(Train& train) const;
    // Every field but the number; texts compared exactly.
    bool operator==(const TrainState& other) const;
    bool operator!=(const TrainState& other) const { return !(*this == other); }
};

// One car of a cab-view snapshot.
struct LocoViewCar {
    int32_t number = 0;
    TrkPos pos;
    CPoint centre;       // the track's point at the car's distance; (0, 0) without its track
    double heading = 0;  // degrees (Car::GetViewHeading)
    int32_t width = 0;
    int32_t length = 0;
    bool viewpoint = false; // the view follows this car
    CString label;          // its default made when empty
    int32_t flags = 0;

    // Everything but the viewpoint mark, which the train's capture sets.
    void Capture(Car& car);
};

// One train of a cab-view snapshot.
struct LocoViewTrain {
    std::vector<LocoViewCar> cars; // in car order
    double speed = 0;      // the set speed, its sign flipped when reversed
    bool reversed = false;
    bool link = false;     // a link train

    // A null train leaves the snapshot empty. The viewpoint mark goes to
    // the selected car with setting "LVFollowSelected", else to the first
    // engine. A link train with cars is put in the hand-over slot when the
    // slot is empty; any other train with cars empties the slot. Without
    // handOver the slot is left alone (the trains seen beside the current one).
    void Capture(Train* train, bool handOver = true);
};

// Appends a snapshot of the train, unless movingOnly is set and the
// train's running speed is exactly 0.
void RefreshLocoViewTrains(std::vector<LocoViewTrain>& list, Train& train, bool movingOnly);

struct LayoutTitle {
    CString name;     // the layout's name
    CString fileName; // the file it was read from

    static LayoutTitle LayoutTitleFromLayout(const Layout& layout);
};
