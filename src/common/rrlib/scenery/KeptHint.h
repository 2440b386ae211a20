// Where a kept picture was found last time (see DrawKeptPicture): small
// enough for any object that draws the same thing again to hold one.
#pragma once

struct KeptHint {
    const void* set = nullptr; // the kept pictures it was found among, and when
    unsigned long generation = 0;
    const void* entry = nullptr;
};
