// The arguments of the LOAD and UNLOAD statements of train scripts:
// "Load [Toggle] [Car/Train/Cut] <ids> [<loadname>]".
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "CString.h"

class Car;
class Train;
struct ScrStatement;

enum class LoadMode : int {
    Load = 1,
    Unload = 2,
    Toggle = 3,
};

enum class LoadScope : int {
    Cars = 0,   // cars by number or label (also 1, "CAR")
    Car = 1,
    Cut = 2,    // each named car with its neighbours of the same type
    Train = 3,  // the loadable cars of the named train
};

struct LoadArgs {
    LoadMode mode = LoadMode::Load;
    LoadScope scope = LoadScope::Cars;
    CString idText;           // car labels or numbers, or a train name
    std::vector<CString> ids; // idText split at commas, semicolons and blanks
    CString loadName;         // empty: each car keeps its load name

    // The cars the arguments name, found over the train's layout; the
    // statement's own train for a train scope without a name. Ids that
    // name no car are skipped.
    void CollectCars(Train& train, std::set<Car*>& out) const;
    // Loads, unloads or toggles the loadable cars named; true.
    bool Apply(Train& train) const;
};

// False for any statement but LOAD and UNLOAD, and when no car is named
// (only the TRAIN scope may leave its name out, meaning the own train).
bool ParseLoadArgs(const ScrStatement& statement, LoadArgs& out);
