// The AnyRail import: an export read as the import command reads it, and
// when it is accepted, converted into the tracks of a new layout.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "modules/AnyLayoutFile.h"
#include "track/Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.xml", data, size);
    AnyLayoutFile file;
    CString problem;
    if (!file.ReadFile(CString(path.c_str()), problem))
        return 0; // refused with a message: not a fault
    file.GuessScaleFromGauge();
    Layout layout;
    file.BuildTracks(layout.GetTracks(), [](int) { return true; });
    return 0;
}
