// The car collection reader: a collection file (one the web chooser may
// have downloaded) read the way the choosers read one, written out again,
// and what was written read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "foundation/StringMatrix.h"
#include "trains/CarCollectionEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("Fuzzed.xml", data, size);
    const std::string again = std::string(fuzz::ScratchDir()) + "/Again.xml";
    try {
        CStringMatrix messages;
        CarCollectionEx collection;
        if (!collection.ReadFile(path.c_str(), &messages))
            return 0;
        collection.RebuildImageFileNames();
        for (int i = 0; i < collection.GetCount(); ++i)
            (void)collection.GetCartype(i);
        if (!collection.WriteFile(again.c_str()))
            return 0;
        // A collection the program wrote must read again with as many types.
        CarCollectionEx reread;
        if (!reread.ReadFile(again.c_str(), &messages) || reread.GetCount() != collection.GetCount())
            std::abort();
    } catch (const std::exception&) {
        // A malformed file is refused with a message; that is not a fault.
    }
    return 0;
}
