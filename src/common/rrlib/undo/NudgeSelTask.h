// Moving the selection by a fixed step from the keyboard, as one undo step
// named "Move": every selected track, centre, table, station, scenery object
// and junction is recorded and moved; the tracks at moved junctions take
// their ends along.
#pragma once

#include <cstdint>
#include <vector>

#include "undo/Task.h"

class Tracks;

class CNudgeSelTask : public CRRTask {
public:
    // Moves the selection of the layout by (dx, dy) layout units.
    CNudgeSelTask(Layout* layout, int dx, int dy);

    CString GetName() const override { return "Move"; }
};

// The objects of the layout's lists whose flags share a bit with the mask
// (all for 0): tracks, centres and tables, stations, scenery, junctions.
std::vector<RRObj*> CollectLayoutObjects(Tracks& tracks, uint32_t flagMask);
