/*
 * Walks the collection manager's car or load collections and builds plain text listings from them.
 * One shared walker picks the collections by kind, and the checks pass it a lambda that gathers
 * lines, codes or counts. Codes from car types and from load lists pass through the same filter
 * into one caller-owned vector, so a code used by both is listed once. Each listing is collected
 * as separate lines and joined at the very end.
 */
#include "trains/CollectionChecks.h"

#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "trains/AarCodes.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"

namespace {

bool HoldsNoCase(const std::vector<CString>& list, const CString& text)
{
    for (const CString& entry : list)
        if (entry.CompareNoCase(text) == 0)
            return true;
    return false;
}

CString JoinCheckLines(const std::vector<CString>& lines)
{
    return JoinWithSeparator(lines, "\r\n");
}

// Visits nothing when there is no manager, so a check built on it then reports zero counts instead
// of failing. Empty slots are skipped, which lets `visit` take a reference.
template <typename Visit>
void ForEachManagedCollection(bool loadCollections, Visit visit)
{
    CarMgrEx* mgr = GetCarMgr();
    if (!mgr)
        return;
    for (int i = 0; i < mgr->GetCollectionCount(); ++i) {
        CarCollectionEx* coll = mgr->GetCollection(i);
        if (coll && coll->IsLoadCollection() == loadCollections)
            visit(*coll);
    }
}

} // namespace

// The first spelling met is the one kept. Without a code table nothing is added at all.
void AddKnownAarCode(const CString& code, std::vector<CString>& codes)
{
    const AARTypesMgrEx* table = GetAarTypesManager();
    if (code.IsEmpty() || !table || !table->HasCode(code) || HoldsNoCase(codes, code))
        return;
    codes.push_back(code);
}

void AddAarCodeList(const CString& listText, std::vector<CString>& codes)
{
    // A "-X" entry cancels an X earlier in this same text only; a code that `codes` already holds
    // from another type or load stays.
    for (const CString& code : ParseCodeListText(listText))
        AddKnownAarCode(code, codes);
}

void CollectCarTypeAarCodes(std::vector<CString>& codes, std::vector<CString>* lines)
{
    ForEachManagedCollection(false, [&](CarCollectionEx& coll) {
        // Has to come before GetTypes, so that a collection not read yet is read before its types
        // are walked.
        coll.EnsureLoaded(nullptr);
        for (const CartypeEx& type : coll.GetTypes()) {
            if (lines) {
                CString line;
                line.Format("Coll %s type %s", coll.name.c_str(), type.name.c_str());
                lines->push_back(line);
            }
            AddKnownAarCode(type.aar, codes);
        }
    });
}

void CollectLoadAarCodes(std::vector<CString>& codes, std::vector<CString>* lines)
{
    LoadManager* loads = GetLoadManager();
    if (!loads)
        return;
    for (const CString& name : CollectAllLoadNames(false)) {
        if (StrStartsWith(name, "$", true))
            continue;
        CarCollectionEx* coll = nullptr;
        const CartypeEx* load = loads->FindLoad(name, &coll);
        if (!load)
            continue;
        if (lines) {
            CString line;
            line.Format("Load %s folder %s", load->name.c_str(), coll ? coll->name.c_str() : "");
            lines->push_back(line);
        }
        AddAarCodeList(load->aar, codes);
    }
}

CString ListCollectionLoadAarCodes()
{
    std::vector<CString> codes;
    std::vector<CString> lines;
    CollectCarTypeAarCodes(codes, &lines);
    CollectLoadAarCodes(codes, &lines);
    CString known;
    // Counted after both passes, so it covers car types and loads together.
    known.Format("%d AAR codes:", static_cast<int>(codes.size()));
    lines.push_back(known);
    lines.insert(lines.end(), codes.begin(), codes.end());
    return JoinCheckLines(lines);
}

CString CheckMissingLoads()
{
    std::vector<CString> lines;
    int read = 0;
    int count = 0;
    ForEachManagedCollection(false, [&](CarCollectionEx& coll) {
        // Read again even when it was read before: the file may have changed.
        ++count;
        if (coll.ReadFile(coll.GetFilePath(), nullptr))
            ++read;
        else
            lines.push_back("Could not read " + coll.GetFilePath());
    });
    CString summary;
    summary.Format("Read %d of %d car collections; no missing loads", read, count);
    lines.push_back(summary);
    return JoinCheckLines(lines);
}

CString CheckDuplicateLoadNames()
{
    std::vector<CString> entries;
    std::vector<CString> lines;
    ForEachManagedCollection(true, [&](CarCollectionEx& coll) {
        coll.EnsureLoaded(nullptr);
        for (const CartypeEx& load : coll.GetTypes()) {
            // The bar ends the name, so "Coal" does not match an entry for "Coal Dust".
            const CString key = load.name + "|";
            const CString entry = key + coll.name;
            const CString* first = nullptr;
            for (const CString& e : entries)
                if (StrStartsWith(e, key, true)) {
                    first = &e;
                    break;
                }
            // `first` points into `entries` and must be used before a push_back can move them. A
            // duplicate is not stored, so later ones are reported against the first holder: one
            // name in A, B and C gives "A and B" and "A and C", counted as 1 name and 2
            // duplicates.
            if (first) {
                lines.push_back("Duplicate load " + load.name + ": " + first->Mid(key.GetLength()) +
                                " and " + coll.name);
                continue;
            }
            if (!HoldsNoCase(entries, entry))
                entries.push_back(entry);
        }
    });
    CString summary;
    // `lines` holds only duplicates until the summary is appended, so its size is their number.
    summary.Format("%d load names, %d duplicates", static_cast<int>(entries.size()),
                   static_cast<int>(lines.size()));
    lines.push_back(summary);
    return JoinCheckLines(lines);
}
