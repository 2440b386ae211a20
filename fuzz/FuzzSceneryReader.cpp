// The scenery file reader, appending a ".scn" file's objects to a layout's
// scenery list.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "track/Tracks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.scn", data, size);
    try {
        Layout layout;
        layout.GetTracks().GetScenery().LoadScnFile(&layout, path.c_str());
    } catch (const std::exception&) {
        // A malformed file is refused with a message; that is not a fault.
    }
    return 0;
}
