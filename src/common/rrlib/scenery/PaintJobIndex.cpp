/*
 * Gives each distinct colour part of a paint job a number through a text file, and builds the path
 * of the painted bitmap from that number. CachedPaintJobImagePath leads the way: it looks the
 * car's text up with adding on, then hands the number to PaintJobImagePath. Nothing is kept in
 * memory, so each lookup reads the index again. The pictures themselves are neither read nor
 * written here.
 */
#include "scenery/PaintJobIndex.h"

#include <filesystem>
#include <vector>

#include "Profile.h"
#include "foundation/FileUtil.h"
#include "foundation/StringHelpers.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"

namespace {

constexpr const char* kIndexHeader = "* VL PaintJobs Index";

CString IndexPath()
{
    const CString folder = PaintJobFolder();
    return folder.IsEmpty() ? CString() : folder + "/pj_index.txt";
}

} // namespace

CString PaintJobFolder()
{
    const CString cache = GetCacheFolder();
    return cache.IsEmpty() ? CString() : cache + "/VL_pjobs";
}

CString PaintJobIndexKey(const CString& text)
{
    // "c=1|d=2" has its "d=" at 4, so Left(3) gives "c=1". Without "d=", or with it at the very
    // start, the text stays whole.
    const int at = text.Find("d=");
    return at <= 0 ? text : text.Left(at - 1);
}

int PaintJobIndexFind(const CString& text, bool add)
{
    const CString path = IndexPath();
    if (path.IsEmpty())
        return -1;
    const CString key = PaintJobIndexKey(text);
    std::error_code ec;
    if (!std::filesystem::exists(std::string(path), ec)) {
        if (!add)
            return -1;
        // The cached pictures are the user's own: the folder is private.
        std::filesystem::create_directories(std::string(PaintJobFolder()), ec);
        std::filesystem::permissions(std::string(PaintJobFolder()),
                                     std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        if (!WriteTextLines(path, {kIndexHeader, ""}, false))
            return -1;
    }
    std::vector<CString> lines = ReadTextLines(path, false);
    for (const CString& line : lines) {
        // The header has no comma and is skipped. Only the first comma separates, so commas within
        // a key survive.
        const int comma = line.Find(',');
        if (comma < 0)
            continue;
        if (line.Mid(comma + 1).CompareNoCase(key) == 0)
            return StrToInt(line.Left(comma));
    }
    if (!add)
        return -1;
    // The number is the count of lines read, header included. It stays unique only while lines are
    // appended; taking one out would let a number be given twice.
    const int number = static_cast<int>(lines.size());
    CString entry;
    entry.Format("%d,%s", number, (const char*)key);
    lines.push_back(entry);
    // The whole file is rewritten, and a number that could not be stored is not handed out.
    return WriteTextLines(path, lines, false) ? number : -1;
}

CString PaintJobImagePath(int number, const Car& car, bool top)
{
    // A type name is not a path: separators in it must not leave the folder.
    CString name = car.GetCartype()->GetName();
    name.Replace('/', '_');
    name.Replace('\\', '_');
    CString file;
    file.Format("%s/%s_%d%s.bmp", (const char*)PaintJobFolder(), (const char*)name, number,
                top ? "_t" : "");
    return file;
}

CString CachedPaintJobImagePath(const Car& car, bool top)
{
    // Leaving here keeps cars without a paint job from adding an entry to the index.
    if (!car.HasPaintJob(top))
        return CString();
    const int n = PaintJobIndexFind(car.GetPaintJob(top), true);
    return n < 0 ? CString() : PaintJobImagePath(n, car, top);
}
