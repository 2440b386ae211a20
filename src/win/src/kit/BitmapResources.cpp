/*
 * Holds two program-wide picture tables, one by number and one by upper-cased name; function-local
 * statics build them on first use, so a registration from another file's static initialiser is in
 * time.
 */
#include "kit/BitmapResources.h"

#include <map>
#include <string>

namespace {

struct Entry {
    wxBitmap bitmap;
    std::function<wxBitmap()> maker;
};

std::map<int, Entry>& Table()
{
    static std::map<int, Entry> table;
    return table;
}

std::map<std::string, wxBitmap>& NamedTable()
{
    static std::map<std::string, wxBitmap> table;
    return table;
}

std::string NameKey(CString name)
{
    name.MakeUpper();
    return std::string(name.c_str());
}

} // namespace

void RegisterBitmapResource(int id, const wxBitmap& bitmap)
{
    Table()[id] = Entry{bitmap, {}};
}

void RegisterBitmapResourceMaker(int id, std::function<wxBitmap()> maker)
{
    auto& table = Table();
    // Any entry blocks a maker, even one whose picture is invalid.
    if (table.find(id) == table.end())
        table[id] = Entry{wxBitmap(), std::move(maker)};
}

wxBitmap GetBitmapResource(int id)
{
    auto& table = Table();
    auto it = table.find(id);
    if (it == table.end())
        return wxBitmap();
    // The made picture is kept in the entry, so the maker runs again only if it returned an
    // invalid bitmap.
    if (!it->second.bitmap.IsOk() && it->second.maker)
        it->second.bitmap = it->second.maker();
    return it->second.bitmap;
}

void RegisterNamedBitmapResource(const CString& name, const wxBitmap& bitmap)
{
    NamedTable()[NameKey(name)] = bitmap;
}

wxBitmap GetNamedBitmapResource(const CString& name)
{
    auto& table = NamedTable();
    auto it = table.find(NameKey(name));
    return it == table.end() ? wxBitmap() : it->second;
}
