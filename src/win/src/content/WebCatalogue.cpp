/*
 * Decides whether the web may be used, fetches the catalogue texts by way of a cached copy, and
 * builds the web chooser list from them. LoadWebList passes the main text to BuildWebList, which
 * parses it, takes out the layouts wrapper, and then merges the operations layouts and the decals
 * from texts of their own. A failed main fetch sets g_webFailed, which CanConnectToWeb reads
 * before it tries a connection. The version getters return file globals that ReadWebVersionInfo
 * has to fill first.
 */
#include "content/WebCatalogue.h"

#include <algorithm>

#include "MessageBox.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SafeFileNames.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "script/SubroutineManager.h"
#include "trains/CarMgrEx.h"
#include "Profile.h"

namespace {

const char kCataloguePath[] = "WebDL2/wchoosers.xml";
const char kVersionFilePath[] = "WebDL2/upgrades_70.xml";
const int kFailedWebFileId = 40579;

// Set by a failed connection or a failed fetch of the main catalogue, and cleared by a successful
// CheckWebConnection.
bool g_webFailed = false;
CString g_versionText;
CString g_latestVersion;
CString g_installerFile;
int g_videoCount = 0;

} // namespace

bool CheckWebConnection()
{
    // Without a server address there is nothing to connect to.
    const bool up = !GetWebServerAddress().IsEmpty() && EnsureWebSession();
    g_webFailed = !up;
    return up;
}

bool CanConnectToWeb()
{
    // A remembered failure returns here before any connection is tried, so this function cannot
    // clear it; that takes a direct call to CheckWebConnection.
    if (GetSettings()[SettingNo::ConnectToWeb].value != "1" || g_webFailed)
        return false;
    return CheckWebConnection();
}

void ResetWebCatalogueForTests()
{
    g_webFailed = false;
    g_versionText.Empty();
    g_latestVersion.Empty();
    g_installerFile.Empty();
    g_videoCount = 0;
}

CString GetWebCatalogueUrl()
{
    return WebServerUrl(kCataloguePath);
}

CString FetchWebCatalogue(bool showError, bool subroutines, bool advancedOps, bool decals)
{
    CString url = GetWebCatalogueUrl();
    CString local = GetCacheFolder().IsEmpty() ? CString() : GetCacheFolder() + "/wchoosers.xml";
    // Only one partial list is fetched per call: subroutines win over operations layouts, and
    // those over decals.
    const char* part = subroutines ? "_subs.xml" : advancedOps ? "_ao.xml" : decals ? "_decals.xml" : nullptr;
    if (part) {
        // Web address and cache name change alike, so with "_subs.xml" the file "wchoosers.xml"
        // becomes "wchoosers_subs.xml" in both places and each list has its own cached copy.
        url.Replace(".xml", part);
        local.Replace(".xml", part);
    }
    CString text;
    bool fromCache = false;
    if (!url.IsEmpty() && IsExistingFile(local)) {
        // The cached copy serves while it matches the web's size and is newer.
        CTime webTime;
        const uint32_t webSize = GetWebFileSize(url, &webTime);
        // For a web file of 5000 bytes dated 100, a local copy of 5000 bytes dated 200 serves; one
        // dated 100 is fetched again, because the local time must be strictly later.
        const bool needed = !(webSize == GetFileSizeByName(local) &&
                              GetFileModTime(local).GetTime() > webTime.GetTime());
        if (GetSettings()[SettingNo::UseLocalWchoosers].value == "1" || !needed) {
            text = ReadTextFile(local, false, true);
            fromCache = true;
        }
    }
    if (!fromCache && !url.IsEmpty()) {
        text = ReadWebFileText(url, true);
        // An empty result is not written, so a failed read leaves the earlier cached copy in
        // place.
        if (!text.IsEmpty() && !local.IsEmpty())
            WriteTextFile(local, text, true);
    }
    if (text.IsEmpty()) {
        // A site may go without the partial lists; that is no web failure.
        if (!part)
            g_webFailed = true;
        if (showError)
            AppMessageBox(LoadResString(kFailedWebFileId, "Failed to open web file ") + url,
                          MB_OK | MB_DONT_SHOW_AGAIN, 0, "FailToOpenWebFile");
    }
    return text;
}

bool FavItemsList::LoadWebList(bool onlyIfEmpty)
{
    if (onlyIfEmpty && GetCount() > 0)
        return false;
    // The fetch runs before BuildWebList clears anything. True is returned whenever a load was
    // tried, so callers look at GetCount to learn whether items came.
    BuildWebList(FetchWebCatalogue(true, false), onlyIfEmpty);
    return true;
}

bool FavItemsList::BuildWebList(const CString& text, bool onlyIfEmpty)
{
    if (onlyIfEmpty && GetCount() > 0)
        return false;
    // The old items go before the text is checked, so a failed load leaves the list empty. A
    // failed main fetch has also set g_webFailed, which makes CanConnectToWeb return false here.
    Clear();
    if (text.IsEmpty() || !CanConnectToWeb())
        return false;
    LoadFromXmlText(text);
    // No web folder is a disk folder.
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->flags &= ~FAVF_DISK;
    // The wrapper goes first, so that the merge looks for its "Layouts" folder in the list as it
    // will finally stand.
    DropLayoutsWrapper();
    MergeAdvancedOpsLayouts();
    MergeWebDecals();
    return true;
}

void FavItemsList::DropLayoutsWrapper()
{
    // The catalogue wraps its layouts in a folder of their own: the item
    // after it takes its place, and its other children follow.
    FavItem* wrapper = FindFolder("Layouts");
    if (!wrapper)
        return;
    const int at = IndexOf(wrapper);
    // At least two items must follow the wrapper: in a list of 5, index 2 passes and index 3
    // returns.
    if (at < 0 || at >= GetCount() - 2)
        return;
    FavItem* next = GetAt(at + 1);
    // With children A, B and C under the wrapper and A right after it, A moves up to the wrapper's
    // parent while B and C go below A. The parents must be changed before the wrapper is removed,
    // or they would point at a deleted item.
    for (FavItem* child : GetChildren(wrapper))
        child->parent = child == next ? wrapper->parent : next;
    RemoveItem(wrapper);
}

namespace {

// Marked items move from one list to the other; those below the from
// folder go below the to folder.
void MoveMarkedItems(FavItemsList& from, FavItemsList& to, const FavItem* fromFolder, FavItem* toFolder)
{
    // The index advances only past unmarked items, since releasing one brings the next item to the
    // same index.
    for (int i = 0; i < from.GetCount();) {
        FavItem* item = from.GetAt(i);
        if (!(item->flags & FAVF_MARK)) {
            ++i;
            continue;
        }
        // Only direct children of the from folder get a new parent; deeper items keep theirs,
        // which is right as long as that parent is marked and moves too.
        if (item->parent == fromFolder)
            item->parent = toFolder;
        item->flags &= ~FAVF_MARK;
        to.Append(from.Release(item));
    }
}

} // namespace

void FavItemsList::MergeAdvancedOpsLayouts()
{
    const CString text = FetchWebCatalogue(false, false, true, false);
    if (text.IsEmpty())
        return;
    FavItemsList other;
    other.LoadFromXmlText(text);
    FavItem* layouts = FindFolder("Layouts");
    FavItem* otherLayouts = other.FindFolder("Layouts");
    if (!otherLayouts)
        return;
    // A list without a layouts folder takes the operations layouts directly below its root.
    if (!layouts)
        layouts = GetRoot();
    if (!layouts)
        return;
    // Old marks are cleared so that only the items marked on the next line are moved.
    other.ClearFlags(FAVF_MARK);
    other.MarkChildren(otherLayouts, true, false);
    MoveMarkedItems(other, *this, otherLayouts, layouts);
    // The operations layouts' folder comes right after the layouts folder.
    if (FavItem* ops = FindNamedItemUnder("Rovezizu Zur Layouts", layouts, true)) {
        const int p = IndexOf(layouts);
        const int q = IndexOf(ops);
        // With layouts at 4 and the operations folder at 20, the folder is released and inserted
        // at 5. Taking out a later item does not shift index 4, so p stays valid after the
        // release.
        if (q > p + 1) {
            std::unique_ptr<FavItem> moved = Release(ops);
            m_items.insert(m_items.begin() + p + 1, std::move(moved));
        }
    }
}

void FavItemsList::MergeWebDecals()
{
    const CString text = FetchWebCatalogue(false, false, false, true);
    if (text.IsEmpty())
        return;
    FavItemsList other;
    other.LoadFromXmlText(text);
    // The decal list's top item stands for this list's top.
    FavItem* otherRoot = other.GetRoot();
    // Item 0 stays behind as the top, and index 1 is read again each time because Release closes
    // the gap. The items therefore arrive in their original order.
    while (other.GetCount() > 1) {
        FavItem* item = other.GetAt(1);
        if (item->parent == otherRoot)
            item->parent = GetRoot();
        Append(other.Release(item));
    }
}

std::vector<CString> FavItemsList::GetChuffSounds()
{
    LoadWebList(true);
    if (CarMgrEx* web = GetWebCarMgr())
        LoadAllCarCollections(*web);
    std::vector<CString> paths;
    FavItem* sounds = FindFolder("Sounds");
    FavItem* chuff = sounds ? FindChild("Chuff", sounds) : nullptr;
    if (!chuff || !chuff->IsFolder())
        return paths;
    for (FavItem* child : GetChildren(chuff)) {
        // Paths that differ only in case count as one sound, and the first spelling found is kept.
        if (std::none_of(paths.begin(), paths.end(),
                         [&](const CString& p) { return p.CompareNoCase(child->path) == 0; }))
            paths.push_back(child->path);
    }
    return paths;
}

std::vector<CString> FavItemsList::GetChuffSoundSets()
{
    std::vector<CString> sets;
    for (const CString& path : GetChuffSounds()) {
        // The set name is the file name up to its first underscore, without extension:
        // "Big_low_2.wav" becomes "Big_low_2" and then "Big". A name that starts with an
        // underscore ends up empty and is left out.
        CString name = FileNameOf(ToInternalSeparators(path));
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        const int underscore = name.Find('_');
        if (underscore >= 0)
            name = name.Left(underscore);
        if (!name.IsEmpty() && std::none_of(sets.begin(), sets.end(), [&](const CString& s) {
                return s.CompareNoCase(name) == 0;
            }))
            sets.push_back(name);
    }
    return sets;
}

CString SubroutineLocalPath(const CString& webAddress)
{
    const CString address = ToInternalSeparators(webAddress);
    // The 12 added below is the length of "/Subroutines", so an address ending in
    // "/Subroutines/Yard/a.txt" leaves "/Yard/a.txt".
    const int at = address.Find("/Subroutines");
    // Only the part below the library's folder names the local file; an
    // address without one gives just its file name there.
    const CString relative = at >= 0 ? address.Mid(at + 12) : FileNameOf(address);
    return SafePathBelow(SubroutineManager::DefaultFolder(), relative);
}

bool ListUpdatedWebSubroutines(std::vector<CString>& out)
{
    out.clear();
    if (!CanConnectToWeb())
        return false;
    // This asks for a partial list without an error message, so a site that lacks it neither
    // disturbs the user nor blocks later web use.
    const CString text = FetchWebCatalogue(false, true);
    if (text.IsEmpty())
        return false;
    FavItemsList list;
    list.LoadFromXmlText(text);
    for (int i = 0; i < list.GetCount(); ++i) {
        const FavItem& item = *list.GetAt(i);
        if (!StrEndsWith(item.name, ".txt", true))
            continue;
        const CString local = SubroutineLocalPath(item.path);
        if (local.IsEmpty())
            continue;
        // Being known to the subroutine manager decides whether a file counts as present; a file
        // that only lies on disk is still offered. A known one is skipped when its time equals or
        // passes the catalogue's.
        const bool known = theSubroutineManager.FindByName(local) != nullptr;
        if (known && GetFileModTime(local).GetTime() >= item.time)
            continue;
        const bool listed = std::any_of(out.begin(), out.end(), [&](const CString& u) {
            return u.CompareNoCase(item.path) == 0;
        });
        if (!listed)
            out.push_back(item.path);
    }
    return !out.empty();
}

CString GetWebVersionText()
{
    // An empty result is not kept as an answer, so the next call reads the web again.
    if (g_versionText.IsEmpty()) {
        const CString url = WebServerUrl(kVersionFilePath);
        if (!url.IsEmpty())
            g_versionText = StripXmlDeclaration(ReadWebFileText(url, true));
    }
    return g_versionText;
}

void ReadWebVersionInfo()
{
    const CString text = GetWebVersionText();
    // No text leaves the earlier values standing, while text that cannot be parsed clears all
    // three.
    if (text.IsEmpty())
        return;
    QXElement root;
    if (!root.ParseString(text)) {
        g_latestVersion.Empty();
        g_installerFile.Empty();
        g_videoCount = 0;
        return;
    }
    g_latestVersion = root.GetAttr("exe_ver").c_str();
    g_installerFile = root.GetAttr("exe_file").c_str();
    g_videoCount = StrToInt(root.GetAttr("ntvids").c_str());
}

const CString& GetLatestVersionText()
{
    return g_latestVersion;
}

int GetWebVideoCount()
{
    return g_videoCount;
}

void CloseInternetSession()
{
    CloseWebSession();
}
