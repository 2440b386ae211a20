// One user action on a train as the script recorder receives it: what was
// done, with the train's position at that moment, so that the recorder can
// write it out as script text.
#pragma once

#include <cstdint>

// The action types the trains hand to the recorder.
enum RecorderActionType : int {
    REC_FORWARD = 1,
    REC_REVERSE = 2,
    REC_SPEED = 3,    // value: the set speed in scale miles per hour, truncated
    REC_STOP = 4,
    REC_UNCOUPLE = 5, // value: the cut index
    REC_THROW = 6,    // value: the junction; realValue: its route
    REC_ROTATE = 11,  // value: the table; realValue: the position it turns to
    REC_COUPLE = 12,
    REC_TABLE_STOP = 13, // value: the table
};

struct RecorderAction {
    int32_t type = 0;
    uint32_t value = 0;
    double realValue = 0;
    // The front car's position; all 0 for a train without cars.
    int32_t trackNumber = 0;
    int32_t jxnNumber = 0;  // the junction the distance is measured from
    int32_t distPercent = 0; // the distance as a whole percentage of the track's length
    bool reversed = false;
    // The millisecond tick count at the action; the recorder ages pending
    // actions by it.
    uint32_t ticks = 0;
};
