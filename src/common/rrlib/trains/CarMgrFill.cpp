// Filling the collection manager from a folder tree of collection files,
// for the model without the chooser tree (the program registers the
// collections of its tree, one item at a time, through the same rules).
#include <algorithm>
#include <filesystem>

#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "trains/CarMgrEx.h"

namespace fs = std::filesystem;

CString NextNumberedName(const CString& name)
{
    int digits = name.GetLength();
    while (digits > 0 && name.GetAt(digits - 1) >= '0' && name.GetAt(digits - 1) <= '9')
        --digits;
    if (digits == name.GetLength())
        return name + "1";
    const CString stem = name.Left(digits);
    return stem + IntToStr(StrToInt(name.Mid(digits)) + 1);
}

CString RegisterCollectionItem(CarMgrEx& mgr, CString name, const CString& path, bool replace)
{
    if (const CarCollectionEx* known = mgr.FindCollectionByName(name, false)) {
        if (StrContains(ToInternalSeparators(path), "/Defaults5/", true))
            name += "5";
        else if (replace)
            mgr.RemoveCollection(*known);
        else
            do
                name = NextNumberedName(name);
            while (mgr.FindCollectionByName(name, false));
    }
    mgr.AddCollection(CarCollectionEx(name, path));
    return name;
}

int RegisterCollectionFiles(CarMgrEx& mgr, const CString& folder, bool replace)
{
    std::error_code ec;
    const fs::path root(ToInternalSeparators(folder).c_str());
    if (!fs::is_directory(root, ec))
        return 0;
    // In name order, so that the same tree always gives the same names.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                             ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const fs::path& p = it->path();
        if (StrEqual(p.extension().string().c_str(), ".xml", true))
            files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const fs::path& p : files) {
        const CString name(p.stem().string());
        if (StrStartsWith(name, "closed-car", true))
            continue;
        RegisterCollectionItem(mgr, name, CString(p.string()), replace);
        ++count;
    }
    return count;
}

int LoadCollectionsFromDataFolder(CarMgrEx& mgr)
{
    mgr.DeleteAllCollections();
    return RegisterCollectionFiles(mgr, AddTrailingBackslash(GetAppDataFolder()) + "Cartypes",
                                   false);
}
