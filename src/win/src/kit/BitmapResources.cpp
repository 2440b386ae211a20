#include "kit/BitmapResources.h"

#include <map>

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

} // namespace

void RegisterBitmapResource(int id, const wxBitmap& bitmap)
{
    Table()[id] = Entry{bitmap, {}};
}

void RegisterBitmapResourceMaker(int id, std::function<wxBitmap()> maker)
{
    auto& table = Table();
    if (table.find(id) == table.end())
        table[id] = Entry{wxBitmap(), std::move(maker)};
}

wxBitmap GetBitmapResource(int id)
{
    auto& table = Table();
    auto it = table.find(id);
    if (it == table.end())
        return wxBitmap();
    if (!it->second.bitmap.IsOk() && it->second.maker)
        it->second.bitmap = it->second.maker();
    return it->second.bitmap;
}
