// The header scan of the layout lists, which reads only the head of a file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "track/LayoutHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("header.kzm", data, size);
    LayoutFileInfo info;
    ReadLayoutHeader(path.c_str(), info);
    return 0;
}
