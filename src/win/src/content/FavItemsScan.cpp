// The default tree, the walk that fills disk folders from their rules, the
// folders of the content drive and the train sounds.
#include "content/FavItemsList.h"

#include <filesystem>

#include "ProgramName.h"
#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "trains/CarMgrEx.h"

namespace {

// Stays null until SetRecentFileLister is called; WalkFolderSpec then takes the recent list as
// empty, so the "Recent" folder fills with nothing.
RecentFileLister g_recentFiles = nullptr;

bool IsFile(const CString& path)
{
    // The error_code overload makes a missing drive or refused access come back as false instead
    // of throwing.
    std::error_code ec;
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.c_str(), ec);
}

// Kinds by ending; the later rule wins.
int KindFromFileName(const CString& path)
{
    // FAV_DOC left standing at the end means that no ending matched; AddFileItem turns such files
    // away.
    int kind = FAV_DOC;
    if (StrEndsWith(path, "kzm", true))
        kind = FAV_LAYOUT;
    if (StrEndsWith(path, "wav", true))
        kind = FAV_SOUND;
    if (StrEndsWith(path, "xml", true))
        kind = FAV_CARCOLL;
    if (StrEndsWith(path, "jfif", true))
        kind = FAV_DECAL;
    for (const char* ext : {".bmp", ".jpg", ".gif", ".png", ".anm", ".jfif"})
        if (StrEndsWith(path, ext, true))
            kind = FAV_SCENERY;
    if (StrEndsWith(path, "scn", true))
        kind = FAV_SCENERY;
    if (StrEndsWith(path, "txt", true))
        kind = FAV_FILE;
    return kind;
}

// The value of the first name attribute of a collection file's text.
CString CollectionNameIn(const CString& text)
{
    // The leading space keeps an attribute such as "filename=" from matching. From name="Box Cars"
    // the text after the 6 skipped characters starts with the quote, the closing one is at 9, and
    // Mid(1, 8) gives Box Cars.
    const int at = text.Find(" name=");
    if (at < 0)
        return CString();
    CString rest = text.Mid(at + 6);
    if (!rest.IsEmpty() && (rest[0] == '"' || rest[0] == '\'')) {
        const char quote = rest[0];
        const int end = rest.Find(quote, 1);
        return end < 0 ? rest.Mid(1) : rest.Mid(1, end - 1);
    }
    // An unquoted value ends at white space or at the end of the tag; with neither present the
    // rest of the text is the name.
    const int end = rest.FindOneOf(" \t\r\n>/");
    return end < 0 ? rest : rest.Left(end);
}

// Applies the rule's parts from left to right to one table. Column 0 holds a file name, or PUSH or
// POP for entering and leaving a subfolder; column 1 holds the full path, or the subfolder for
// PUSH. Order counts: an "EXCL " part for L numbers or recent files can take out only rows that
// earlier parts put in.
void WalkFolderSpec(const CString& folder, const CString& rule, CStringMatrix& table, bool recurse)
{
    int pos = 0;
    for (CString part = rule.Tokenize(";", pos); pos >= 0; part = rule.Tokenize(";", pos)) {
        part.Trim();
        const bool exclude = StrStartsWith(part, "EXCL ", true);
        if (exclude)
            part = part.Mid(5);
        const bool special = StrContains(part, "SPECIAL", true);
        const bool lNumbered = special && StrContains(part, "101", true);
        if (lNumbered) {
            if (exclude) {
                // Going from the last row up, a removal does not shift the rows still to be
                // tested.
                for (int r = table.GetRowCount() - 1; r >= 0; --r)
                    if (StartsWithLNumber(table.GetAt(r, 0)))
                        table.RemoveRow(r);
                continue;
            }
            part = "*.kzm";
        } else if (special && StrContains(part, "MRU", true)) {
            const std::vector<CString> recent = g_recentFiles ? g_recentFiles() : std::vector<CString>();
            for (const CString& file : recent) {
                if (file.IsEmpty())
                    continue;
                if (exclude) {
                    const int r = table.FindRow(1, file);
                    if (r >= 0)
                        table.RemoveRow(r);
                } else if (StrEndsWith(file, ".kzm", true)) {
                    // The row count is read once, before the first SetAt extends the table, so
                    // that both columns land in the same new row.
                    const int r = table.GetRowCount();
                    table.SetAt(r, 0, FileNameOf(ToInternalSeparators(file)));
                    table.SetAt(r, 1, file);
                }
            }
            continue;
        }
        // This test must stay below the MRU branch: the "Recent" folder has an empty path and gets
        // its rows without any disk folder.
        if (folder.IsEmpty() || !IsFolder(folder))
            continue;
        DirWalker walker(folder, part, recurse, &table, exclude, lNumbered, true, true);
        while (walker.Step()) {
        }
    }
}

} // namespace

void SetRecentFileLister(RecentFileLister lister)
{
    g_recentFiles = lister;
}

void FavItemsList::BuildDefaultTree()
{
    Clear();
    // Paths are full here; written below their parents they become the
    // relative names of the stored tree.
    const CString data = RemoveTrailingBackslash(GetAppDataFolder());
    FavItem* top = AddFolder(kProgramName, data, nullptr);
    // The group has no rule, so a rescan goes down into it instead of walking the data folder. It
    // is added before its child of the same name, so FindFolder("Layouts") finds the group, which
    // AddDefaultFolders relies on.
    FavItem* layoutsGroup = AddFolder("Layouts", data, top);
    AddMaskedFolder("Layouts", data + "/Layouts", layoutsGroup, "*.kzm");
    AddMaskedFolder("Recent", CString(), layoutsGroup, "special(MRU)");
    FavItem* sounds = AddFolder("Sounds", data + "/Sounds", top);
    for (const char* name : {"Loco", "Layout", "Chuff", "Classic"})
        AddMaskedFolder(name, sounds->path + "/" + name, sounds, "*.wav");
    AddMaskedFolder("Scenery", data + "/Scenery", top, GetCategoryRule("Scenery"));
    AddMaskedFolder("Cartypes", data + "/Cartypes", top, "*.xml");
    AddMaskedFolder("Decals", data + "/Decals", top, GetCategoryRule("Decals"));
}

void FavItemsList::AddDefaultFolders(bool drivePresent, const CString& driveRoot,
                                     bool addDriveLayouts)
{
    FavItem* top = GetRoot();
    if (!top)
        return;
    const CString root = RemoveTrailingBackslash(ToInternalSeparators(driveRoot));
    FavItem* layouts = FindFolder("Layouts");
    FavItem* cartypes = FindFolder("Cartypes");
    // The grouping folder of an earlier start holds "Cartypes_VD".
    const bool grouped = cartypes && FindChild("Cartypes_VD", cartypes);
    if (drivePresent) {
        if (addDriveLayouts && layouts) {
            // The old folder goes first, with its walked files, so a changed drive root leaves no
            // stale entries and a repeated call adds no second folder.
            RemoveChildFolder("Layouts_VD", layouts);
            AddMaskedFolder("Layouts_VD", root + "/Layouts", layouts, "*.kzm");
        }
        // Once the tree is grouped, a further call must not wrap the group in another one.
        if (!cartypes || grouped)
            return;
        // The new group is filled before the old folder is deleted, because the old item's path is
        // still read here.
        FavItem* group = AddFolder("Cartypes", CString(), top);
        AddMaskedFolder("Cartypes", cartypes->path, group, "*.xml");
        AddMaskedFolder("Cartypes_VD", root + "/Cartypes", group, "*.xml");
        // Descendants go before their folder, since children hold a plain pointer to their parent.
        RemoveDescendants(cartypes);
        RemoveItem(cartypes);
        return;
    }
    if (layouts)
        RemoveChildFolder("Layouts_VD", layouts);
    if (!grouped)
        return;
    RemoveDescendants(cartypes);
    RemoveItem(cartypes);
    // The path is built anew from the top item because the grouping folder was made with an empty
    // path. The new folder is empty, so the next RescanFolders walks it.
    AddMaskedFolder("Cartypes", top->path + "/Cartypes", top, "*.xml");
}

// Works in two stages: the walk collects rows, then the rows are replayed with a stack whose last
// entry is the folder being filled. Rows PUSH Steam, a.wav, POP, b.wav put a.wav below Steam and
// b.wav below the parent. The stacked pointers stay valid while the list grows, as the list owns
// each item through its own unique_ptr.
void FavItemsList::AddFolderTree(const CString& folder, CString rule, FavItem* parent,
                                 bool addFiles, bool recurse, bool skipLocalCopies)
{
    if (folder.IsEmpty() && rule.IsEmpty())
        return;
    if (rule.IsEmpty())
        rule = "*.*";
    CStringMatrix table(2);
    WalkFolderSpec(folder, rule, table, recurse);
    const CString driveRoot = FindPortableDriveRoot();
    const CString data = RemoveTrailingBackslash(GetAppDataFolder());
    std::vector<FavItem*> stack{parent};
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CString first = table.GetAt(r, 0);
        FavItem* current = stack.back();
        if (first == "PUSH") {
            const CString sub = table.GetAt(r, 1);
            const CString path = current->path + "/" + sub;
            FavItem* item = GetOrAddFolder(FileNameOf(path), path, current);
            item->UpdateIcon();
            stack.push_back(item);
            continue;
        }
        if (first == "POP") {
            // The parent at the bottom is never popped, so stack.back() always has an entry.
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        // Without addFiles the PUSH and POP rows above still build the subfolders.
        if (!addFiles)
            continue;
        const CString path = table.GetAt(r, 1);
        if (StrContains(path, "z_closed_car_loads", true))
            continue;
        if (skipLocalCopies && !driveRoot.IsEmpty()) {
            CString local = path;
            local.Replace(driveRoot, data);
            if (IsFile(local)) {
                current->flags |= FAVF_SKIPPED_LOCAL;
                continue;
            }
        }
        AddFileItem(path, current);
    }
    if (!skipLocalCopies)
        return;
    // A folder counts as all local when at least one file was skipped and nothing was added below
    // it; one that was merely empty does not get the flag.
    for (const auto& item : m_items)
        if ((item->flags & FAVF_SKIPPED_LOCAL) && HasNoChildren(item.get()))
            item->flags |= FAVF_ALL_LOCAL;
    for (const auto& item : m_items)
        item->flags &= ~FAVF_SKIPPED_LOCAL;
}

// Looks at the children of the item, not at the item itself. A disk folder is walked just when it
// has no children, so calling again does not double its files; to refresh a filled folder, remove
// its descendants first.
bool FavItemsList::RescanFolders(FavItem* item)
{
    if (!item)
        item = GetRoot();
    if (!item)
        return false;
    const CString driveRoot = FindPortableDriveRoot();
    bool walked = false;
    // The list grows during the walk: go by index.
    for (int i = 0; i < GetCount(); ++i) {
        FavItem* child = GetAt(i);
        if (child->parent != item || !child->IsFolder())
            continue;
        if (child->IsDiskFolder() && HasNoChildren(child)) {
            const bool skip = !driveRoot.IsEmpty() && StrStartsWith(child->path, driveRoot, true) &&
                              StrContains(child->path, "Cartypes", true);
            AddFolderTree(child->path, child->rule, child, true, true, skip);
            walked = true;
        } else {
            // The recursive call stands first so that an earlier true cannot short-circuit it and
            // leave this branch unwalked.
            walked = RescanFolders(child) || walked;
        }
    }
    return walked;
}

FavItem* FavItemsList::AddFileItem(const CString& path, FavItem* folder)
{
    int kind = KindFromFileName(path);
    if (kind == FAV_DOC)
        return nullptr;
    // Image endings give scenery at first; a path containing "Decals" makes the same file a decal.
    if (kind == FAV_SCENERY && StrContains(path, "Decals", true))
        kind = FAV_DECAL;
    auto item = std::make_unique<FavItem>(FileNameOf(ToInternalSeparators(path)), path, kind, folder);
    item->time = GetFileModTime(path).GetTime();
    if (kind == FAV_CARCOLL) {
        // The name is settled in steps: the file's base name, then the name attribute inside the
        // file, then whatever name the car manager returns on registration. Without a manager the
        // second step stands.
        item->name = CFilename(path).GetBaseName();
        const CString text = ReadTextFile(path, false, true);
        if (text.IsEmpty())
            return nullptr;
        const CString own = CollectionNameIn(text);
        if (!own.IsEmpty())
            item->name = own;
        if (CarMgrEx* mgr = GetCarMgr())
            item->name = RegisterCollectionItem(*mgr, item->name, path, true);
    }
    return Append(std::move(item));
}

// The paths are built without checking that the files exist, and their order is fixed: freight,
// horn, bell, whistle.
std::vector<CString> ClassicTrainSoundFiles()
{
    const CString data = RemoveTrailingBackslash(GetAppDataFolder());
    std::vector<CString> files;
    for (const char* name : {"freight.wav", "horn.wav", "bell.wav", "whistle.wav"})
        files.push_back(data + "/Sounds/Classic/" + name);
    return files;
}

std::vector<CString> FavItemsList::GetTrainSoundFiles() const
{
    const CString data = RemoveTrailingBackslash(GetAppDataFolder());
    std::vector<CString> files = ClassicTrainSoundFiles();
    // Reads the tree and not the disk, so the "Loco" folder must have been walked before. Sounds
    // in its subfolders are not taken, and without the folder just the four defaults are returned.
    if (const FavItem* loco = FindItem(data + "/Sounds/Loco"))
        for (const FavItem* child : GetChildren(loco))
            if (child->kind == FAV_SOUND)
                files.push_back(child->path);
    return files;
}
