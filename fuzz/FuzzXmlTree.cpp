// The XML tree: any text either fails to parse or gives a tree whose written
// form parses again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/QXElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    QXElement root;
    if (!root.ParseString(text))
        return 0;
    const CString written = root.ToXmlString();
    QXElement again;
    if (!again.ParseString(written))
        std::abort();
    return 0;
}
