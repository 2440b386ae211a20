// The layout reader: a layout file read the way the program opens one, the
// whole text from disk and then the element tree into a new layout.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "foundation/FileUtil.h"
#include "track/Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.kzm", data, size);
    const CString text = ReadTextFile(path.c_str(), true, true);
    if (text.IsEmpty())
        return 0;
    try {
        Layout layout;
        ReadLayoutText(layout, text, path.c_str());
        // What was read must also be written out again.
        (void)WriteLayoutText(layout, path.c_str());
    } catch (const std::exception&) {
        // A malformed file is refused with a message; that is not a fault.
    }
    return 0;
}
