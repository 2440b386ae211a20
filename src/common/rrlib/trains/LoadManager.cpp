// The load manager: its index of loads by name and its recent list.
#include "trains/LoadManager.h"

#include <cstdio>

#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"

namespace {

// Set by the constructor and cleared by the destructor; this pointer does not own the manager.
LoadManager* g_loadManager = nullptr;

CString LowerCased(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// An earlier load stays when it comes from a proper "Loads" folder, unless
// the newcomer's collection says it is the preferred one ("P").
bool EarlierLoadStays(const LoadEntry& earlier, const CarCollectionEx& newcomer)
{
    return StrContains(ToInternalSeparators(earlier.collection->GetFilePath()), "/Loads/", true) &&
           newcomer.defcode.CompareNoCase("P") != 0;
}

} // namespace

CartypeEx* LoadEntry::GetCartype() const
{
    // A default entry has index -1 and gives null as well.
    if (!collection || typeIndex < 0 || typeIndex >= collection->GetCount())
        return nullptr;
    return collection->GetCartype(typeIndex);
}

LoadManager* GetLoadManager() { return g_loadManager; }

LoadManager::LoadManager()
{
    g_loadManager = this;
    int limit = 0;
    // Text that does not begin with a number gives a limit of 0.
    if (std::sscanf(GetSettings()[SettingNo::MaxMruLength].value.c_str(), "%d", &limit) != 1)
        limit = 0;
    m_recent.SetLimit(limit);
    m_recent.Assign(SplitString(GetSettings()[SettingNo::LoadMRUList].value, ","));
}

LoadManager::~LoadManager()
{
    const CString joined = JoinStrings(m_recent.Names(), ", ", false);
    if (!joined.IsEmpty())
        GetSettings()[SettingNo::LoadMRUList].value = joined;
    // A manager constructed later may have taken over the pointer, which then must stay.
    if (g_loadManager == this)
        g_loadManager = nullptr;
}

void LoadManager::Rebuild()
{
    // Cleared before the manager is checked, so that without one no entries pointing to old
    // collections remain.
    m_index.clear();
    CarMgrEx* mgr = GetCarMgr();
    if (!mgr)
        return;
    for (int i = 0; i < mgr->GetCollectionCount(); ++i) {
        CarCollectionEx* coll = mgr->GetCollection(i);
        if (!coll || !coll->IsLoadCollection())
            continue;
        // Must come before the loop, which relies on the type count of a collection that has been
        // read.
        coll->EnsureLoaded(nullptr);
        for (int t = 0; t < coll->GetCount(); ++t) {
            const LoadEntry entry{coll, t};
            // The key is lower-cased just as FindLoadEntry does with the name it looks up; the two
            // must stay alike.
            const CString key = LowerCased(coll->GetTypes()[static_cast<size_t>(t)].GetName());
            auto it = m_index.find(key);
            if (it == m_index.end()) {
                // Say three collections under "Loads" folders each hold "coal", with defcode
                // empty, "P" and empty. The second replaces the first, the third loses to the
                // second, and the types of the first and third get the mark. Two loads of one name
                // inside a single collection go through the same test.
                m_index.emplace(key, entry);
            } else if (EarlierLoadStays(it->second, *coll)) {
                MarkDuplicateLoad(entry);
            } else {
                MarkDuplicateLoad(it->second);
                it->second = entry;
            }
        }
    }
}

std::optional<LoadEntry> LoadManager::FindLoadEntry(const CString& name)
{
    // When a rebuild finds no loads the index stays empty, so each further look-up rebuilds again.
    if (m_index.empty())
        Rebuild();
    const auto it = m_index.find(LowerCased(name));
    if (it == m_index.end())
        return std::nullopt;
    return it->second;
}

CartypeEx* LoadManager::FindLoad(const CString& name, CarCollectionEx** collection, int* typeIndex)
{
    const std::optional<LoadEntry> entry = FindLoadEntry(name);
    // An entry whose index lies beyond the collection's present count gives no type and is treated
    // as not found.
    CartypeEx* type = entry ? entry->GetCartype() : nullptr;
    if (!type)
        return nullptr;
    if (collection)
        *collection = entry->collection;
    if (typeIndex)
        *typeIndex = entry->typeIndex;
    return type;
}

CartypeEx* FindLoadCartype(const CString& name)
{
    LoadManager* mgr = GetLoadManager();
    if (name.IsEmpty() || !mgr)
        return nullptr;
    return mgr->FindLoad(name);
}

void MarkDuplicateLoad(const LoadEntry& entry)
{
    if (CartypeEx* type = entry.GetCartype())
        type->chooserMark = true;
}
