// The collection manager's look-ups by name and file, the default
// collection and its types, the lists of collection names, and settling a
// layout's default collection.
#include <filesystem>

#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/CarTypeStrings.h"
#include "trains/Trains.h"

namespace {

bool IsDefaultWord(const CString& name)
{
    return name.CompareNoCase("Default") == 0 || name.CompareNoCase("Standard") == 0;
}

// Either name will do: the file's title or the name the collection gives itself.
bool NameMatches(const CarCollectionEx& coll, const CString& name)
{
    return coll.GetFileTitle().CompareNoCase(name) == 0 || coll.name.CompareNoCase(name) == 0;
}

// Path tests are made on one separator, whichever the path came with.
bool PathContains(const CarCollectionEx& coll, const char* part)
{
    return StrContains(ToInternalSeparators(coll.GetFilePath()), part, true);
}

// The error code keeps a bad or unreachable path from throwing; it simply counts as no file.
bool CollectionFileExists(const CarCollectionEx& coll)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(ToInternalSeparators(coll.GetFilePath()).c_str(), ec);
}

CString DefaultCarCollSetting()
{
    return GetSettings()[SettingNo::DefaultCarColl].value;
}

} // namespace

CarCollectionEx* CarMgrEx::FindCollectionByName(const CString& name, bool allowDefault) const
{
    if (name.IsEmpty())
        return nullptr;
    // The default words are settled before the list is searched, so a collection really named
    // "Default" is found by that name only with allowDefault false. The answer comes from the
    // program's manager, which need not be this one, and is read in on the way.
    if (allowDefault && IsDefaultWord(name))
        return GetCarCollection(ActiveDefaultCollName);
    // Both names of one collection are tried before the next collection, so an earlier match by
    // own name beats a later one by file title.
    for (const auto& coll : m_collections)
        if (NameMatches(*coll, name))
            return coll.get();
    return nullptr;
}

CarCollectionEx* CarMgrEx::FindCollectionsMatching(const CString& name, std::vector<int>& indexes,
                                                   bool allowDefault,
                                                   const CString& pathPrefix) const
{
    indexes.clear();
    if (name.IsEmpty())
        return nullptr;
    // This way out leaves indexes empty although a collection may be returned, so callers must not
    // take an empty list to mean no match.
    if (allowDefault && IsDefaultWord(name))
        return GetCarCollection(ActiveDefaultCollName);
    for (int i = 0; i < GetCollectionCount(); ++i)
        if (NameMatches(*m_collections[static_cast<size_t>(i)], name))
            indexes.push_back(i);
    if (indexes.empty())
        return nullptr;
    // Taken before the prefix is applied, as the fallback should every match be dropped.
    CarCollectionEx* answer = GetCollection(indexes.back());
    if (indexes.size() >= 2 && !pathPrefix.IsEmpty()) {
        const CString prefix = ToInternalSeparators(pathPrefix);
        // With matches 1, 4 and 6 and only 6 under the prefix, indexes becomes 1, 4 and the answer
        // moves from 6 to 4. If all three lie under it, indexes ends empty and the answer stays 6.
        std::erase_if(indexes, [&](int i) {
            return StrStartsWith(ToInternalSeparators(GetCollection(i)->GetFilePath()), prefix,
                                 true);
        });
        if (!indexes.empty())
            answer = GetCollection(indexes.back());
    }
    return answer;
}

// index is written only on a match, so the caller's value survives a failed search.
CarCollectionEx* CarMgrEx::FindCollectionByFile(const CString& path, int* index) const
{
    for (int i = 0; i < GetCollectionCount(); ++i) {
        CarCollectionEx* coll = m_collections[static_cast<size_t>(i)].get();
        if (coll->GetFilePath().CompareNoCase(path) == 0) {
            if (index)
                *index = i;
            return coll;
        }
    }
    return nullptr;
}

CarCollectionEx* GetCarCollection(CString& name)
{
    // The caller's own string is changed, and stays changed even when no collection is found.
    if (name.IsEmpty())
        name = DefaultCarCollSetting();
    CarMgrEx* mgr = GetCarMgr();
    // allowDefault must be false here: FindCollectionByName calls this function for the default
    // words, and a setting of "Default" would otherwise recurse without end.
    CarCollectionEx* coll = mgr ? mgr->FindCollectionByName(name, false) : nullptr;
    // A failed read is not reported: the collection is returned all the same, and a caller that
    // needs its types checks EnsureLoaded itself.
    if (coll)
        coll->EnsureLoaded(nullptr);
    return coll;
}

CartypeEx* FindDefaultCartype(const CString& collName, int kind, int& index)
{
    // A copy, because GetCarCollection may fill in an empty name.
    CString name = collName;
    CarCollectionEx* coll = GetCarCollection(name);
    if (!coll || !coll->EnsureLoaded(nullptr) || kind < 0 || kind >= GetCarKindCount())
        return nullptr;
    const CString kindName = GetCarKindName(kind);
    // From the strictest test to the loosest; each later one runs only while found is still
    // negative. index is set only on success.
    int found = coll->FindCartypeIndex(kindName);
    if (found < 0)
        found = coll->MatchCartype(kindName);
    if (found < 0)
        found = coll->FindCartypeIndexById(kind);
    if (found < 0 || found >= coll->GetCount())
        return nullptr;
    index = found;
    return &coll->GetTypes()[static_cast<size_t>(found)];
}

// The file is tested before reading, so an entry whose file has gone is passed over for the next
// one.
CarCollectionEx* FindFirstDefaultsCollection()
{
    CarMgrEx* mgr = GetCarMgr();
    for (int i = 0; mgr && i < mgr->GetCollectionCount(); ++i) {
        CarCollectionEx* coll = mgr->GetCollection(i);
        if (PathContains(*coll, "/Defaults") && CollectionFileExists(*coll)) {
            coll->EnsureLoaded(nullptr);
            return coll;
        }
    }
    return nullptr;
}

void ListCarCollectionNames(std::vector<CString>& out, bool fileTitles, bool withClassic,
                            bool withDefaults5, bool withLarge)
{
    out.clear();
    CarMgrEx* mgr = GetCarMgr();
    for (int i = 0; mgr && i < mgr->GetCollectionCount(); ++i) {
        const CarCollectionEx& coll = *mgr->GetCollection(i);
        // Needs its own test, since a path with "/Defaults5/" also passes the "/Defaults" test
        // below.
        if (!withDefaults5 && PathContains(coll, "/Defaults5/"))
            continue;
        if (!PathContains(coll, "/Defaults") || !CollectionFileExists(coll))
            continue;
        // The word filters below look at whichever text was asked for, so a collection can be
        // listed by one name and left out by the other.
        const CString text = fileTitles ? coll.GetFileTitle() : coll.name;
        if (!withClassic && StrContains(text, "classic", true))
            continue;
        if (!withLarge && (StrContains(text, "morvaskel", true) || StrContains(text, "200 px", true)))
            continue;
        out.push_back(text);
    }
}

CString GetCollectionDisplayName(const CString& text)
{
    CarMgrEx* mgr = GetCarMgr();
    for (int i = 0; mgr && i < mgr->GetCollectionCount(); ++i) {
        const CarCollectionEx& coll = *mgr->GetCollection(i);
        if (coll.GetFileTitle().CompareNoCase(text) == 0)
            return coll.name;
    }
    return text;
}

bool IsDefaultCollectionName(const CString& name)
{
    if (name.CompareNoCase("Default") == 0)
        return true;
    // Not a pure test: it may fill ActiveDefaultCollName from the setting and read the collection
    // in.
    const CarCollectionEx* coll = GetCarCollection(ActiveDefaultCollName);
    return coll && !name.IsEmpty() && name.CompareNoCase(coll->name) == 0;
}

void ResolveLayoutDefaultCollection(CString& name, Layout& layout, CStringMatrix* messages,
                                    bool moveCars)
{
    CarMgrEx* mgr = GetCarMgr();
    if (!mgr)
        return;
    // Kept because name is overwritten below, and the old value decides whether cars must move.
    const CString old = name;
    CarCollectionEx* coll = nullptr;
    const CString own = layout.GetDefCars();
    if (!own.IsEmpty()) {
        coll = mgr->FindCollectionByName(own, true);
        // Only a name that is set but not found is reported; a layout without a choice falls
        // through silently.
        if (!coll && messages)
            messages->AddRow(CarTypeResText(IDS_MISSING_DEFAULT_COLL), own, CString(), true);
    }
    // Each step from here runs only if the ones before found nothing. GetCollection(0) gives null
    // for an empty manager, and then name and layout stay untouched.
    if (!coll) {
        CString setting = DefaultCarCollSetting();
        if (setting.IsEmpty())
            setting = "Default Steam";
        coll = mgr->FindCollectionByName(setting, true);
    }
    if (!coll)
        coll = FindFirstDefaultsCollection();
    if (!coll)
        coll = mgr->GetCollection(0);
    if (!coll)
        return;
    coll->EnsureLoaded(nullptr);
    layout.SetDefCarsText(coll->GetFileTitle());
    // Read back from the layout, so that name holds exactly what the layout now answers.
    name = layout.GetDefCars();
    coll->AssignMenuIndexes();
    // An empty old name means nothing was settled before, so the cars stay as they are. Otherwise
    // they get the new collection name first, because resolving the types comes after and depends
    // on it.
    if (moveCars && !old.IsEmpty() && old.CompareNoCase(name) != 0) {
        Trains& trains = layout.GetTrains();
        trains.MoveCarsToCollection(name);
        trains.ResolveCarTypes(messages);
        trains.DiscardTopImages(false);
    }
}
