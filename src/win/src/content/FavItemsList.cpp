/*
 * Keeps the chooser's tree as one flat list that owns its items, while raw parent pointers alone
 * give the tree its shape. Items with a null parent are roots, and siblings appear in list order.
 * Because nothing updates those pointers on removal, descendants have to go before or together
 * with their ancestor. Searches below an item mark its subtree with a shared flag bit, scan the
 * whole list for marked matches and clear the bit again, so marks set by a caller do not survive
 * them. Folders tied to the disk carry a flag, which subfolders inherit, and a file rule, which
 * they do not.
 */
#include "content/FavItemsList.h"

#include <algorithm>
#include <ctime>

#include "Profile.h"
#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "trains/CarCollectionEx.h"

namespace {

// 00:00 local time on 2 February 1970, the value a new item starts with.
int64_t UnsetTime()
{
    std::tm tm{};
    tm.tm_year = 70;
    // Months count from 0, so 1 is February. IsTimeUnset must keep recognising this date.
    tm.tm_mon = 1;
    tm.tm_mday = 2;
    // -1 lets mktime find out whether daylight saving time applies.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// The text after the last separator (either kind), or the whole text.
CString LastComponent(const CString& path)
{
    const CString p = ToInternalSeparators(path);
    const int slash = p.ReverseFind('/');
    return slash < 0 ? p : p.Mid(slash + 1);
}

// Equal apart from case and the kind of separator, so "A\b" and "a/B" are the same path.
bool SamePath(const CString& a, const CString& b)
{
    return ToInternalSeparators(a).CompareNoCase(ToInternalSeparators(b)) == 0;
}

} // namespace

// --- FavItem

FavItem::FavItem(const CString& itemName, const CString& itemPath, int itemKind,
                 FavItem* itemParent)
    : name(itemName), path(itemPath), kind(itemKind), parent(itemParent), time(UnsetTime())
{
}

// A folder counts as flagged if it or a folder above it has the flag; the climb ends at the root
// or at a parent that is no folder.
bool FavItem::HasDiskFlag() const
{
    if (!IsFolder())
        return false;
    return (flags & FAVF_DISK) || (parent && parent->HasDiskFlag());
}

// Stricter than HasDiskFlag: the folder needs a rule of its own, so a folder without one below a
// disk folder is not a disk folder itself.
bool FavItem::IsDiskFolder() const
{
    if (!IsFolder() || rule.IsEmpty())
        return false;
    return (flags & FAVF_DISK) || (parent && parent->HasDiskFlag());
}

bool FavItem::IsSpecialFolder() const
{
    return IsDiskFolder() && StrContains(rule, "SPECIAL", true) && StrContains(rule, "MRU", true);
}

// Finds the ancestor directly below the root. For root/Layouts/A/x that is Layouts, and Layouts
// yields itself. The root has none and gives null.
const FavItem* FavItem::GetTopFolder() const
{
    if (!parent)
        return nullptr;
    const FavItem* item = this;
    while (item->parent && item->parent->parent)
        item = item->parent;
    return item;
}

bool FavItem::IsLayoutFolder() const
{
    if (!IsFolder())
        return false;
    const FavItem* top = GetTopFolder();
    return top && (top->name.CompareNoCase("Layouts") == 0 || top->name.CompareNoCase("CD Layouts") == 0);
}

// The result depends on path, flags, web state and the names above, and is stored, so call this
// again after changing one of them.
void FavItem::UpdateIcon()
{
    if (kind == FAV_CARCOLL) {
        // Web collections show their web state once the chooser knows it.
        const bool web = StrStartsWith(path, "http", true) || StrContains(path, "Cartypes_DL", true);
        image = !web ? 7 : webState == 1 ? 11 : webState == 2 ? 9 : 7;
        return;
    }
    image = (HasDiskFlag() && !StrStartsWith(path, "http", true) && IsLayoutFolder()) ? 6 : 0;
}

bool FavItem::IsTimeUnset() const
{
    // The value from UnsetTime gives year 70, month 1 and day 2, which the test below accepts. A
    // time that cannot be converted also counts as unset.
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return true;
    return tm.tm_year == 70 && tm.tm_mon <= 1 && tm.tm_mday <= 2;
}

CString FavItem::GetTimeText() const
{
    if (IsTimeUnset())
        return "?";
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    // Needs no check, since IsTimeUnset has already converted the same value successfully.
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &tm);
    return text;
}

// Reads the form GetTimeText writes. Its "?" for an unset time yields no fields, so the item keeps
// the time it has.
void FavItem::SetTimeText(const CString& text)
{
    if (text.IsEmpty())
        return;
    std::tm tm{};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &tm.tm_mon, &tm.tm_mday, &tm.tm_year,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec) < 3)
        return;
    // Turns the text's numbers into tm's: 3/15/2004 becomes month 2 and year 104.
    tm.tm_mon -= 1;
    tm.tm_year -= 1900;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime reports failure as -1, and the old time is then kept.
    if (t != static_cast<std::time_t>(-1))
        time = static_cast<int64_t>(t);
}

namespace {

// Layouts of the publisher: "L" and two digits, or below its folder.
bool IsPublishedLayout(const FavItem& item)
{
    if (item.kind != FAV_LAYOUT || !item.parent)
        return false;
    return StartsWithLNumber(FileNameOf(ToInternalSeparators(item.path))) ||
           StrContains(ToInternalSeparators(item.path), "/Drevholt", true);
}

// The texts bring their own leading blanks, as they are appended straight to a name. States
// without a text, such as 0, add nothing.
CString WebStateText(int state)
{
    switch (state) {
    case 1: return "  [have local version]";
    case 2: return "  [* web version newer than local]";
    case 4: return "  [no local version]";
    default: return CString();
    }
}

} // namespace

CString FavItem::GetDescription() const
{
    CString text = name;
    if (!author.IsEmpty())
        text += " by " + author;
    if (!note.IsEmpty())
        text += " " + note;
    if (kind == FAV_CARCOLL)
        if (const CarCollectionEx* coll = GetCarCollection(); coll && coll->GetLoadState() >= 0) {
            CString count;
            count.Format(" (%d %s)", coll->GetCount(), coll->IsLoadCollection() ? "loads" : "cars");
            text += count;
        }
    if (IsPublishedLayout(*this))
        text += ". Published by Drevholt; shared for personal use under its terms.";
    if (kind == FAV_CARTYPE)
        text += GetCartypeText();
    return text;
}

CString FavItem::GetTipText(bool nameForm) const
{
    CString text;
    // Local items show where they are on disk: the rule alone for a special folder, path and rule
    // for a disk folder, otherwise the path. Web items and the name form show the name, with the
    // web state added for non-folders that have a parent.
    if (!StrStartsWith(path, "http", true) && !nameForm) {
        if (IsSpecialFolder())
            text = rule;
        else if (IsDiskFolder())
            text = path + "/" + rule;
        else
            text = path;
    } else if (parent && !IsFolder()) {
        text = name + WebStateText(webState);
    } else {
        text = name;
    }
    if (!note.IsEmpty())
        text += " " + note;
    if (kind == FAV_CARTYPE)
        text += " " + GetCartypeText();
    return text;
}

// --- FavItemsList: adding and removing

FavItem* FavItemsList::Append(std::unique_ptr<FavItem> item)
{
    // Each item has its own heap block, so the returned pointer stays valid when the vector grows,
    // until the item itself is removed.
    m_items.push_back(std::move(item));
    m_changed = true;
    return m_items.back().get();
}

FavItem* FavItemsList::AddFolder(const CString& name, const CString& path, FavItem* parent)
{
    return Append(std::make_unique<FavItem>(name, path, FAV_FOLDER, parent));
}

FavItem* FavItemsList::AddMaskedFolder(const CString& name, const CString& path, FavItem* parent,
                                       const CString& rule)
{
    FavItem* folder = AddFolder(name, path, parent);
    folder->rule = rule;
    if (!rule.IsEmpty())
        folder->flags |= FAVF_DISK;
    // Comes after the rule and the flag, because the icon depends on the flag.
    folder->UpdateIcon();
    return folder;
}

// An existing folder is returned unchanged, and path is then ignored. If the first child of that
// name is not a folder, a new folder is added beside it.
FavItem* FavItemsList::GetOrAddFolder(const CString& name, const CString& path, FavItem* parent)
{
    FavItem* found = FindChild(name, parent);
    if (found && found->IsFolder())
        return found;
    return AddFolder(name, path, parent);
}

// Hands the item to the caller without deleting it. Its children stay in the list and still point
// to it, so it must outlive them or they must be moved or removed too.
std::unique_ptr<FavItem> FavItemsList::Release(FavItem* item)
{
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [item](const std::unique_ptr<FavItem>& p) { return p.get() == item; });
    if (it == m_items.end())
        return nullptr;
    std::unique_ptr<FavItem> owned = std::move(*it);
    m_items.erase(it);
    m_changed = true;
    return owned;
}

void FavItemsList::RemoveItem(FavItem* item)
{
    // The returned owner is dropped at once, which deletes the item. Children must already be
    // gone, or their parent pointer dangles.
    Release(item);
}

void FavItemsList::RemoveDescendants(FavItem* item)
{
    // Descendants returns a finished copy before the first deletion. Parents are deleted ahead of
    // their children, which works because Release only compares addresses.
    for (FavItem* d : Descendants(item))
        RemoveItem(d);
}

void FavItemsList::RemoveChildFolder(const CString& name, FavItem* parent)
{
    // Searches at any depth below parent, not just among its direct children.
    if (FavItem* found = FindNamedItemUnder(name, parent, true)) {
        // Its children go with it: none may keep a deleted parent.
        RemoveDescendants(found);
        RemoveItem(found);
    }
}

void FavItemsList::Clear()
{
    // Every item pointer handed out earlier becomes invalid here.
    m_items.clear();
    m_changed = true;
}

// --- finding

int FavItemsList::IndexOf(const FavItem* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

// A null parent searches the roots. The first match in list order wins.
FavItem* FavItemsList::FindChild(const CString& name, const FavItem* parent) const
{
    if (name.IsEmpty())
        return nullptr;
    for (const auto& item : m_items)
        if (item->parent == parent && item->name.CompareNoCase(name) == 0)
            return item.get();
    return nullptr;
}

FavItem* FavItemsList::FindFolder(const CString& path) const
{
    // Only the last part of the path counts: "x/Layouts" finds the first folder named "Layouts"
    // anywhere in the tree.
    const CString name = LastComponent(path);
    if (name.IsEmpty())
        return nullptr;
    for (const auto& item : m_items)
        if (item->IsFolder() && item->name.CompareNoCase(name) == 0)
            return item.get();
    return nullptr;
}

// Goes depth first in list order and passes over folders with nothing but folders below. A car
// collection is no folder, so it is itself a possible result.
FavItem* FavItemsList::FindFirstFile(const FavItem* item) const
{
    if (!item)
        return nullptr;
    for (const auto& child : m_items) {
        if (child->parent != item)
            continue;
        if (!child->IsFolder())
            return child.get();
        if (FavItem* below = FindFirstFile(child.get()))
            return below;
    }
    return nullptr;
}

bool FavItemsList::HasNoChildren(const FavItem* item) const
{
    return std::none_of(m_items.begin(), m_items.end(),
                        [item](const std::unique_ptr<FavItem>& p) { return p->parent == item; });
}

// Returns a copy of the pointers, so callers may append to the list while they loop over the
// result. A null parent gives the roots.
std::vector<FavItem*> FavItemsList::GetChildren(const FavItem* parent) const
{
    std::vector<FavItem*> out;
    for (const auto& item : m_items)
        if (item->parent == parent)
            out.push_back(item.get());
    return out;
}

std::vector<FavItem*> FavItemsList::Descendants(const FavItem* item) const
{
    // The list is not always in pre-order (items move between trees), so
    // the walk goes by parents until nothing new turns up.
    std::vector<FavItem*> out;
    // Each round collects the children of the previous one, so parents come before their children
    // in the result. A null item starts from the roots and so gathers the whole tree.
    std::vector<const FavItem*> frontier{item};
    while (!frontier.empty()) {
        std::vector<const FavItem*> next;
        for (const auto& p : m_items)
            if (std::find(frontier.begin(), frontier.end(), p->parent) != frontier.end()) {
                out.push_back(p.get());
                next.push_back(p.get());
            }
        frontier = std::move(next);
    }
    return out;
}

// The same file can be listed more than once. An item directly in an ordinary disk folder is
// preferred to one in a special folder or elsewhere; failing that, the first match is taken.
FavItem* FavItemsList::Prefer(const std::vector<FavItem*>& matches) const
{
    if (matches.empty())
        return nullptr;
    for (FavItem* m : matches)
        if (m->parent && m->parent->IsDiskFolder() && !m->parent->IsSpecialFolder())
            return m;
    return matches.front();
}

FavItem* FavItemsList::FindItem(const CString& text, bool onlyMarked, bool onlyFolders,
                                bool useWebPath, bool compareName, bool endsWith) const
{
    if (text.IsEmpty())
        return nullptr;
    const CString wanted = ToInternalSeparators(text);
    std::vector<FavItem*> matches;
    for (const auto& item : m_items) {
        if (onlyMarked && !(item->flags & FAVF_MARK))
            continue;
        if (onlyFolders && !item->IsFolder())
            continue;
        // compareName takes precedence over useWebPath. Names go through the same comparison as
        // paths, so case and the kind of separator do not matter for them either.
        const CString& key = compareName ? item->name : useWebPath ? item->webPath : item->path;
        const bool match = endsWith ? StrEndsWith(ToInternalSeparators(key), wanted, true)
                                    : SamePath(key, text);
        if (match)
            matches.push_back(item.get());
    }
    return Prefer(matches);
}

// Marks what lies below parent but not parent itself. It adds to existing marks, so callers clear
// the bit first.
void FavItemsList::MarkChildren(const FavItem* parent, bool recurse, bool onlyFolders,
                                int kind) const
{
    // By index: the loop below only reads the list.
    for (const auto& item : m_items) {
        if (item->parent != parent)
            continue;
        if (onlyFolders && !item->IsFolder())
            continue;
        // A kind of -1 means no filter. Folders and collections are marked whatever the kind,
        // since the recursion has to pass through them to reach the items below.
        if (kind != -1 && item->kind != kind && !item->IsFolder() && item->kind != FAV_CARCOLL)
            continue;
        item->flags |= FAVF_MARK;
        if (recurse && (item->IsFolder() || item->kind == FAV_CARCOLL))
            MarkChildren(item.get(), true, onlyFolders, kind);
    }
}

// Works on a const list because the constness covers the vector of owners, not the items they
// point to.
void FavItemsList::ClearFlags(uint32_t bits) const
{
    for (const auto& item : m_items)
        item->flags &= ~bits;
}

// Parent pointers are not repaired here, so no remaining item, keep included, may have a marked
// parent that is removed.
void FavItemsList::RemoveMarked(const FavItem* keep)
{
    const size_t before = m_items.size();
    std::erase_if(m_items, [keep](const std::unique_ptr<FavItem>& p) {
        return p.get() != keep && (p->flags & FAVF_MARK);
    });
    if (m_items.size() != before)
        m_changed = true;
}

FavItem* FavItemsList::FindNamedItemUnder(const CString& name, const FavItem* parent,
                                          bool onlyFolders) const
{
    if (name.IsEmpty() || !parent)
        return nullptr;
    ClearFlags(FAVF_MARK);
    MarkChildren(parent, true, onlyFolders);
    // MarkChildren leaves the parent out, so it is marked here and can itself be the result.
    const_cast<FavItem*>(parent)->flags |= FAVF_MARK;
    FavItem* found = FindItem(name, true, onlyFolders, false, true);
    // Clears the bit in the whole list, not just below parent, so no other use of the marks can
    // span this call.
    ClearFlags(FAVF_MARK);
    return found;
}

// The counterpart of FindNamedItemUnder for paths, with parent again part of the search. That lets
// EnsureFolderPath find its starting folder.
FavItem* FavItemsList::FindPathItemUnder(const CString& path, const FavItem* parent,
                                         bool onlyFolders, bool endsWith) const
{
    if (path.IsEmpty() || !parent)
        return nullptr;
    ClearFlags(FAVF_MARK);
    MarkChildren(parent, true, onlyFolders);
    const_cast<FavItem*>(parent)->flags |= FAVF_MARK;
    FavItem* found = FindItem(path, true, onlyFolders, false, false, endsWith);
    ClearFlags(FAVF_MARK);
    return found;
}

FavItem* FavItemsList::GetFirstChildFolder(const FavItem* parent) const
{
    for (const auto& item : m_items)
        if (item->parent == parent && item->IsFolder())
            return item.get();
    return nullptr;
}

FavItem* FavItemsList::EnsureFolderPath(const CString& folderPath, FavItem* parent)
{
    const CString wanted = RemoveTrailingBackslash(ToInternalSeparators(folderPath));
    for (;;) {
        // With parent at /a and /a/b/c wanted, the first round adds /a/b, the second adds /a/b/c
        // below it, and the third finds it here.
        if (FavItem* found = FindPathItemUnder(wanted, parent, true))
            return found;
        // Climb to the nearest listed ancestor and add the level below it;
        // the next round finds that level and goes one further down.
        CString level = wanted;
        bool added = false;
        for (;;) {
            const int slash = level.ReverseFind('/');
            // Stops at the file system root or at a text without separators; the test for ":"
            // below stops at a drive. With no listed ancestor by then, nothing is added and the
            // result is null.
            if (slash <= 0)
                break;
            const CString up = level.Left(slash);
            if (StrEndsWith(up, ":"))
                break;
            if (FavItem* ancestor = FindPathItemUnder(up, parent, true)) {
                AddFolder(LastComponent(level), level, ancestor);
                added = true;
                break;
            }
            level = up;
        }
        if (!added)
            return nullptr;
    }
}

FavItem* FavItemsList::AddOrUpdateItem(const CString& path, FavItem* top, FavItem* folder)
{
    if (FavItem* found = FindPathItemUnder(path, folder ? folder : top, false)) {
        // A listed file keeps its item and place; only the time is renewed from disk.
        found->time = GetFileModTime(path).GetTime();
        return found;
    }
    if (!folder) {
        if (!top)
            return nullptr;
        // Without a given folder, the file's own folder is looked up below top, and missing levels
        // are added.
        folder = EnsureFolderPath(RemoveTrailingBackslash(GetPathFolder(ToInternalSeparators(path))), top);
    }
    if (!folder || !folder->IsFolder())
        return nullptr;
    // The rule comes from the top folder's name if there is one, as a subfolder's name need not
    // contain the category. Rule and flag together make this a disk folder, which Prefer then
    // favours.
    folder->rule = GetCategoryRule(top ? top->name : folder->name);
    folder->flags |= FAVF_DISK;
    return AddFileItem(path, folder);
}

// Whatever lies under no listed top folder counts as layouts, and so do a null item and the root.
int FavItemsList::GetCategoryKind(const FavItem* item)
{
    const FavItem* top = item ? item->GetTopFolder() : nullptr;
    if (!top)
        return FAV_LAYOUT;
    static const struct {
        const char* name;
        int kind;
    } rows[] = {{"Cartypes", FAV_CARCOLL}, {"Sounds", FAV_SOUND}, {"Decals", FAV_DECAL}, {"Scenery", FAV_SCENERY}};
    for (const auto& row : rows)
        if (top->name.CompareNoCase(row.name) == 0)
            return row.kind;
    return FAV_LAYOUT;
}

// Looks at direct children only; scenery in subfolders does not count.
bool FavItemsList::HasSceneryItems(const FavItem* item) const
{
    if (GetCategoryKind(item) != FAV_SCENERY)
        return false;
    return std::any_of(m_items.begin(), m_items.end(), [item](const std::unique_ptr<FavItem>& p) {
        return p->parent == item && p->kind == FAV_SCENERY;
    });
}

bool FavItemsList::GetLayoutsFolder(CString* path) const
{
    FavItem* layouts = FindFolder("Layouts");
    FavItem* drive = layouts ? FindNamedItemUnder("Layouts_VD", layouts, true) : nullptr;
    // The path is set to empty when there is no such folder, so the caller never keeps an old
    // value.
    if (path)
        *path = drive ? drive->path : CString();
    return drive != nullptr;
}

bool FavItemsList::HasDriveChanged(const CString& driveRoot) const
{
    CString folder;
    // With no drive folder listed there is nothing to compare, so nothing has changed. If one is
    // listed but driveRoot is empty, the drive counts as changed.
    if (!GetLayoutsFolder(&folder))
        return false;
    if (driveRoot.IsEmpty())
        return true;
    return !StrStartsWith(ToInternalSeparators(folder), ToInternalSeparators(driveRoot), true);
}

CString FavItemsList::GetCategoryRule(const CString& text)
{
    static const char* const rows[][2] = {
        {"Scenery", "*.bmp;*.jpg;*.png;*.gif;*.anm;*.scn"},
        {"Layouts", "*.kzm"},
        {"Cartypes", "*.xml"},
        {"Sounds", "*.wav"},
        {"Decals", "*.png;*.bmp;*.jpg;*.gif;*.jfif"},
    };
    for (const auto& row : rows)
        if (StrContains(text, row[0], true))
            return row[1];
    return CString();
}

// --- the favourites file

CString GetChoosersFilePath()
{
    return AddTrailingBackslash(GetConfigFolder()) + "choosers6.xml";
}
