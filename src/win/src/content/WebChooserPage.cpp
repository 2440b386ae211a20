/*
 * Shows the web catalogue in the chooser, downloads what the user selects or confirms, and enters
 * the results in the local page's tree. In car and scenery choosers ShowItem already downloads the
 * selection into the cache, and OnOK then installs what the queue holds. For other items OnOK
 * fills the queue and downloads straight away. Both ways share m_downloader and end in
 * ShowDownloadedInChooser, which reads the queue, so the queue must not be cleared before that
 * call. While m_busy is set, new selections are ignored.
 */
#include "content/WebChooserPage.h"

#include <unistd.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "content/WebCatalogue.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "kit/PropertySheet.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"

namespace {

// A borrowed pointer that nothing here deletes: its owner must keep the list alive while a page
// may use it. Null means there is no web list, and InitTree then returns false.
FavItemsList* g_chooserWebList = nullptr;

bool IsDownloadedCopy(const CString& path)
{
    const CString cache = GetDownloadCacheFolder();
    // Without the check for an empty folder every path would match, since any string starts with
    // an empty prefix.
    return !cache.IsEmpty() && StrStartsWith(path, cache, true);
}

} // namespace

void SetChooserWebList(FavItemsList* list)
{
    g_chooserWebList = list;
}

FavItemsList* GetChooserWebList()
{
    return g_chooserWebList;
}

CWebChooserPage::CWebChooserPage()
{
    SetCaption("Web");
}

FavItemsList* CWebChooserPage::GetFavItemsList() const
{
    return g_chooserWebList;
}

bool CWebChooserPage::InitTree()
{
    FavItemsList* list = GetFavItemsList();
    if (!list)
        return false;
    // The list is shared through the global pointer, so it is loaded only while empty and later
    // pages reuse it.
    if (list->GetCount() == 0) {
        wxBusyCursor wait;
        list->LoadWebList(true);
        if (CarMgrEx* web = GetWebCarMgr())
            list->LoadAllCarCollections(*web);
    }
    if (list->GetCount() == 0)
        return false;
    return FillTree(false);
}

bool CWebChooserPage::OnSetActive()
{
    const bool result = CLocalChooserPage::OnSetActive();
    UpdateStatus();
    return result;
}

void CWebChooserPage::ShowItem(FavItem* item)
{
    // A selection that arrives during a download is dropped, as another download would work on the
    // same m_downloader.
    if (m_busy)
        return;
    if (item && IsCarChooser() && (item->kind == FAV_CARCOLL || item->kind == FAV_CARTYPE)) {
        // A car type has no download of its own; its parent collection is fetched. A collection
        // whose path is no longer a web address is not downloaded again.
        FavItem* collection = item->kind == FAV_CARTYPE ? item->parent : item;
        // The collection and its pictures come into the cache to be shown.
        if (collection && StrStartsWith(collection->path, "http", true))
            DownloadCollection(collection, false);
    } else if (item && item->IsFolder() && IsSceneryChooser(true)) {
        DownloadSceneryFolder(item, false);
    }
    // The base class shows the item last, when the download above has already been tried.
    CLocalChooserPage::ShowItem(item);
}

void CWebChooserPage::UpdateStatus()
{
    FavItem* item = GetSelectedItem();
    // "Install" stands for choosers where selecting has already fetched the files: scenery, and
    // cars unless a folder is selected. Elsewhere the button still has to download.
    const bool install = (IsCarChooser() && !(item && item->IsFolder())) || IsSceneryChooser(true);
    CChooserSheet* sheet = GetChooserSheet();
    if (auto* ok = sheet ? wxDynamicCast(sheet->FindWindow(IDOK), wxButton) : nullptr) {
        ok->SetLabel(install ? "Install" : "Download");
        const bool loadsFolder = IsLoadChooser() && item && item->IsFolder() &&
                                 item->name.CompareNoCase("Cartypes") == 0;
        // The button needs an item below the top of the tree. In a load chooser the "Cartypes"
        // folder is refused as well, and so is any item while a download runs.
        ok->Enable(item && item->parent && !loadsFolder && !m_busy);
    }
    SetStatusText(item ? item->GetDescription() + GetWebStateText(item->webState) : CString());
}

CString CWebChooserPage::GetWebStateText(int state)
{
    switch (state) {
    case 1: return "  [have local version]";
    case 2: return "  [* web version newer than local]";
    case 4: return "  [no local version]";
    default: return CString();
    }
}

int CWebChooserPage::GetWebItemState(FavItem* item, CString* localPath) const
{
    // A null item counts as having no local version, and localPath is left untouched in that case.
    if (!item)
        return 4;
    const bool web = StrStartsWith(item->path, "http", true);
    const bool downloaded = IsDownloadedCopy(item->path);
    CString local;
    int state = 4;
    if (web || downloaded) {
        local = InstallPathOf(web ? item->path : item->path);
        if (IsExistingFile(local)) {
            state = 1;
            FavItemsList* favourites = GetChooserFavourites();
            if (const FavItem* mine = favourites ? favourites->FindItem(local) : nullptr) {
                int compared = CompareItemTimes(*mine, *item);
                // Only a result of 1 leads to state 2, and for a copy in the download cache it is
                // turned into 0 here. A cached copy therefore stays at state 1, and only an item
                // with a web address can be reported as newer.
                if ((web && compared == 2) || (downloaded && compared == 1))
                    compared = 0;
                if (compared == 1)
                    state = 2;
            }
        }
    }
    if (localPath)
        *localPath = state == 4 ? CString() : local;
    // The state is stored on the item and returned from there on later calls; -1 means not worked
    // out yet. Whoever changes the local files has to set -1 again, as ShowDownloadedInChooser
    // does. The local path is worked out anew on each call.
    if (item->webState == -1)
        item->webState = state;
    return item->webState;
}

CString CWebChooserPage::GetPreviewFile(const CString& layoutPath)
{
    const CString cache = GetDownloadCacheFolder();
    if (cache.IsEmpty() || !StrStartsWith(layoutPath, "http", true))
        return CString();
    CString address = layoutPath;
    address.Replace(".kzm", "_t.jpg");
    address.Replace('\\', '/');
    // A name of its own each time: the preview deletes it once loaded.
    static int s_previewCount = 0;
    CString destination;
    // The process id keeps two running programs from sharing a file, and the counter does the same
    // for two previews in one program.
    destination.Format("%s/preview-%d-%d.jpg", cache.c_str(), static_cast<int>(::getpid()), ++s_previewCount);
    const WebProgressFn quiet = [](int, const CString&, const CString&, const CString&) { return true; };
    // For "yard.kzm" the first try asks for "yard_t.jpg" and the second for "yard_T.jpg", since a
    // web server may treat case as significant. An address without "_t.jpg" gets no second try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            if (address.Find("_t.jpg") < 0)
                break;
            address.Replace("_t.jpg", "_T.jpg");
        }
        const WebDownloadItem item(address, true);
        try {
            if (DownloadWithProgress(item, destination, quiet, true, true, 0) == WEBDL_OK)
                return destination;
        } catch (const WebDownloadCancelled&) {
            // Cancelling ends the search at once, and the caller gets an empty string just as when
            // no picture is found.
            break;
        }
    }
    return CString();
}

void CWebChooserPage::BeginBusy()
{
    if (CChooserSheet* sheet = GetChooserSheet())
        for (int id : {int(IDOK), int(IDCANCEL), int(ID_APPLY_NOW)})
            if (wxWindow* button = sheet->FindWindow(id))
                button->Enable(false);
    // This is a flag and not a count, so BeginBusy and EndBusy pairs must not be nested: the inner
    // EndBusy would end the busy state for both.
    m_busy = 1;
}

void CWebChooserPage::EndBusy()
{
    if (CChooserSheet* sheet = GetChooserSheet())
        for (int id : {int(IDOK), int(IDCANCEL)})
            if (wxWindow* button = sheet->FindWindow(id))
                button->Enable(true);
    m_busy = 0;
}

int CWebChooserPage::DownloadCollection(FavItem* item, bool refresh)
{
    if (!item)
        return -1;
    // The web address is kept before the download starts, and an address already stored there is
    // not replaced by a later path.
    if (item->webPath.IsEmpty())
        item->webPath = item->path;
    BeginBusy();
    const int index = m_downloader.DownloadCollectionItem(item, refresh);
    EndBusy();
    return index;
}

void CWebChooserPage::DownloadSceneryFolder(FavItem* folder, bool refresh)
{
    FavItemsList* list = GetFavItemsList();
    if (!list || !folder)
        return;
    BeginBusy();
    m_downloader.DownloadMarkedItems(*list, folder, refresh, IsDecalChooser());
    EndBusy();
}

bool CWebChooserPage::ConfirmFolderDownload(const FavItem& folder, bool missingOnly)
{
    // The count comes from the queue, so QueueMissingItems has to run before this question is put.
    const int count = m_downloader.GetCount();
    if (count == 0) {
        AppMessageBox(missingOnly ? "All files already exist locally." : "No files to download.");
        return false;
    }
    CString text;
    if (missingOnly)
        text.Format("Click OK to download %d new files from web folder '%s'.\n\n"
                    "These files do not exist on your local machine.",
                    count, folder.name.c_str());
    else
        text.Format("Click OK to download all %d files from web folder '%s'.\n\n"
                    "These will overwrite any existing files.",
                    count, folder.name.c_str());
    return AppMessageBox(text, MB_OKCANCEL | MB_DONT_ASK_AGAIN, 0, "DownloadTreeFolder", nullptr,
                         "Confirm Download") == IDOK;
}

bool CWebChooserPage::DownloadWebFolder(FavItem* folder, bool missingOnly, bool confirm)
{
    FavItemsList* list = GetFavItemsList();
    if (!list || !folder)
        return false;
    // The first chooser that matches sets the kind, with decals asked about before scenery; the
    // kind stays 0 if none does.
    int kind = 0;
    if (IsCarChooser())
        kind = FAV_CARCOLL;
    else if (IsDecalChooser())
        kind = FAV_DECAL;
    else if (IsSceneryChooser(false))
        kind = FAV_SCENERY;
    else if (IsSoundChooser())
        kind = FAV_SOUND;
    else if (IsLayoutChooser())
        kind = FAV_LAYOUT;
    m_downloader.Clear();
    m_downloader.QueueMissingItems(*list, folder, kind, missingOnly);
    if (confirm && !ConfirmFolderDownload(*folder, missingOnly))
        return false;
    // With confirm set, ConfirmFolderDownload has already reported an empty queue; without it the
    // call ends silently.
    if (!confirm && m_downloader.GetCount() == 0)
        return false;
    // Download All means all: what exists locally is fetched again.
    m_downloader.DownloadQueue(false, !missingOnly, true);
    ShowDownloadedInChooser();
    return true;
}

void CWebChooserPage::OnOK()
{
    FavItem* item = GetSelectedItem();
    if (!item)
        return;
    wxBusyCursor wait;
    const std::vector<FavItem*> chosen = GetSelectedListItems();
    // Only a selected folder with no rows chosen in the list is downloaded whole. Cars and scenery
    // are kept out because their files are already in the queue from ShowItem.
    if (chosen.empty() && item->IsFolder() && !IsCarChooser() && !IsSceneryChooser(true)) {
        DownloadWebFolder(item, false, true);
        return;
    }
    if (IsCarChooser()) {
        if ((item->kind == FAV_CARCOLL || item->kind == FAV_CARTYPE) &&
            item->name.CompareNoCase("Loads") != 0)
            InstallDownloadedCollection();
        return;
    }
    if (IsSceneryChooser(true)) {
        InstallDownloadedScenery();
        return;
    }
    if (chosen.empty())
        return;
    // The queue may still hold an earlier selection, which would otherwise be downloaded and
    // entered in the tree again.
    m_downloader.Clear();
    m_downloader.QueueWebItems(chosen);
    if (m_downloader.GetCount() == 0)
        return;
    m_downloader.DownloadQueue(false, true, false);
    ShowDownloadedInChooser();
}

void CWebChooserPage::InstallDownloadedCollection()
{
    // This relies on the queue that ShowItem filled: its first entry must be the collection,
    // otherwise there is nothing to install.
    if (m_downloader.GetCount() == 0 || m_downloader.GetItem(0).kind != FAV_CARCOLL)
        return;
    // A load chooser merges the new car types; a car chooser replaces.
    if (!m_downloader.InstallCollection(!IsLoadChooser())) {
        AppMessageBox("The collection could not be installed:\n" + m_downloader.GetItem(0).installPath);
        return;
    }
    ShowDownloadedInChooser();
}

void CWebChooserPage::InstallDownloadedScenery()
{
    if (m_downloader.GetCount() == 0)
        return;
    const int kind = m_downloader.GetItem(0).kind;
    // The kind of the first entry is taken for the whole queue, so leftovers from another sort of
    // download are not installed.
    if (kind != FAV_SCENERY && kind != FAV_DECAL)
        return;
    // A single failed copy skips the tree update for all files, including those already copied.
    if (m_downloader.CopyToInstallPaths() != WEBDL_OK) {
        AppMessageBox("The downloaded files could not all be installed.");
        return;
    }
    ShowDownloadedInChooser();
}

void CWebChooserPage::ShowDownloadedInChooser()
{
    CChooserSheet* sheet = GetChooserSheet();
    FavItemsList* favourites = GetChooserFavourites();
    if (!sheet || !favourites)
        return;
    CLocalChooserPage& local = sheet->GetLocalPage();
    // New items go below the local page's root item, or below "Layouts" if it has none; with
    // neither, the tree is left alone.
    FavItem* parent = local.GetRootItem();
    if (!parent)
        parent = favourites->FindFolder("Layouts");
    if (!parent)
        return;
    FavItem* folder = nullptr;
    m_downloader.AddInstalledItemsToTree(*favourites, parent, &folder);
    FavItem* first = nullptr;
    for (const WebDownloadItem& queued : m_downloader.GetQueue()) {
        // Other kinds, decals among them, are not looked up again here and so cannot become the
        // item shown at the end.
        if (queued.kind != FAV_LAYOUT && queued.kind != FAV_SOUND && queued.kind != FAV_CARCOLL &&
            queued.kind != FAV_SCENERY)
            continue;
        FavItem* found = favourites->FindPathItemUnder(queued.installPath, parent, false);
        if (!found)
            continue;
        // The car types can be listed only once the car manager knows the collection's file;
        // otherwise the collection stands without them.
        if (found->kind == FAV_CARCOLL)
            if (CarMgrEx* mgr = GetCarMgr())
                if (CarCollectionEx* coll = mgr->FindCollectionByFile(found->path))
                    favourites->AddCartypeItems(found, coll);
        if (!first)
            first = found;
        // The web row now shows its local copy.
        if (FavItemsList* web = GetFavItemsList())
            if (FavItem* row = web->FindItem(queued.webPath, false, false, true)) {
                // The stored state must be reset first, or GetWebItemState would return the one
                // from before the download.
                row->webState = -1;
                UpdateWebRowState(row);
                row->UpdateIcon();
            }
    }
    favourites->MarkChanged();
    sheet->SetActivePage(0);
    // The tree is refilled after the page switch, and only if the page has one by then.
    if (local.GetTree())
        local.FillTree(true);
    // The first downloaded item found is shown, or the folder handed back by
    // AddInstalledItemsToTree when there was none.
    local.ShowItem(first ? first : folder);
}
