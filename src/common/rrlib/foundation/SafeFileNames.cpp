/*
 * Turns outside names into usable file names and joins them below a folder. SafePathBelow splits
 * the relative path at "/", cleans each component with MakeSafeFileName and finally checks where
 * the result lies: "../a:b" becomes "a_b" below the folder.
 */
#include "foundation/SafeFileNames.h"

#include <cstring>

#include "foundation/Filename.h"

CString MakeSafeFileName(const CString& name)
{
    std::string out;
    out.reserve(name.GetLength());
    for (const char c : name.str()) {
        const auto u = static_cast<unsigned char>(c);
        // The control test comes first because strchr would also match a zero byte, as its
        // terminator. Bytes above 127 pass unchanged.
        if (u < 32 || u == 127 || std::strchr("/\\:*?\"<>|", c))
            out += '_';
        else
            out += c;
    }
    const size_t b = out.find_first_not_of(" .");
    if (b == std::string::npos)
        return CString();
    const size_t e = out.find_last_not_of(" .");
    return CString(out.substr(b, e - b + 1));
}

CString SafePathBelow(const CString& folder, const CString& relative)
{
    if (folder.IsEmpty())
        return CString();
    CString path = RemoveTrailingBackslash(ToInternalSeparators(folder));
    bool any = false;
    const std::string rel = ToInternalSeparators(relative).str();
    size_t start = 0;
    // With `<=` an empty path still gets one pass, which adds nothing and leaves `any` false.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        const CString part = MakeSafeFileName(CString(rel.substr(start, end - start)));
        if (!part.IsEmpty()) {
            path += "/" + part;
            any = true;
        }
        start = end + 1;
    }
    if (!any)
        return CString();
    // The components cannot step out any more; a link inside the folder still could.
    if (IsFolder(folder) && !IsPathInsideFolder(path, folder))
        return CString();
    return path;
}
