/*
 * Keeps one process-wide map from id to text behind a single mutex, which each function that
 * touches the map takes for itself.
 */
#include "foundation/ResourceStrings.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct Table {
    std::mutex lock;
    std::map<int, std::string> texts;
};

// Built on the first call, so registration works even during static initialisation.
Table& TheTable()
{
    static Table table;
    return table;
}

} // namespace

CString LoadResString(int id)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto it = t.texts.find(id);
    return it == t.texts.end() ? CString() : CString(it->second);
}

CString LoadResString(int id, const char* fallback)
{
    // No lock is held here, since the inner call takes the non-recursive mutex. An entry
    // registered with empty text also yields the fallback.
    CString text = LoadResString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

void RegisterResString(int id, const char* text)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    // A null text is stored as an empty one, so HasResString still finds the id.
    t.texts[id] = text ? text : "";
}

void RegisterResStrings(const ResStringEntry* entries, int count)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    for (int i = 0; entries && i < count; ++i)
        t.texts[entries[i].id] = entries[i].text ? entries[i].text : "";
}

bool HasResString(int id)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.texts.count(id) != 0;
}
