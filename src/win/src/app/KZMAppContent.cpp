// Start-up content: the favourites file and the chooser tree with the
// content drive merged in, the car collections, and the web checks for a
// newer program and newer subroutines.
#include <filesystem>

#include <wx/filehistory.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "MessageBox.h"
#include "app/AppStartupServices.h"
#include "app/KZMApp.h"
#include "app/StartupContent.h"
#include "app/StartupRules.h"
#include "content/WebCatalogue.h"
#include "content/WebDownloader.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/AppStrings.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "kit/ProgressDlg.h"
#include "kit/WinUtils.h"
#include "script/SubroutineManager.h"
#include "track/Layout.h"
#include "trains/CarMgrEx.h"
#include "trains/Trains.h"

namespace {

bool IsFile(const CString& path)
{
    // The error_code overload does not throw: a missing path, a folder or a failed query all give
    // false.
    std::error_code ec;
    return std::filesystem::is_regular_file(path.c_str(), ec);
}

// The backup name: "_bak" before the file's ".xml".
CString ChoosersBackupPath(const CString& path)
{
    // Only the name part is changed, so a folder containing ".xml" keeps its spelling; "favs.xml"
    // becomes "favs_bak.xml" in the same folder.
    const CString folder = GetPathFolder(path);
    CString name = FileNameOf(path);
    name.Replace(".xml", "_bak.xml");
    return folder + name;
}

// A weak reference empties itself when the dialog is destroyed, so StepProgress needs no notice
// from the dialog's owner.
wxWeakRef<CProgressDlg> g_currentProgress;

// The recent-file list, for the favourites' "Recent" folder.
std::vector<CString> RecentLayoutFiles()
{
    std::vector<CString> files;
    CKZMApp* app = GetKZMApp();
    // Without an application, document manager or history this stays null, and the loop condition
    // then yields an empty list.
    wxFileHistory* history = app && app->DocManager() ? app->DocManager()->GetFileHistory() : nullptr;
    for (size_t i = 0; history && i < history->GetCount(); ++i)
        files.emplace_back(history->GetHistoryFile(i).utf8_string());
    return files;
}

} // namespace

// --- the favourites file

void CKZMApp::ResetChoosersFile(bool force)
{
    // An existing file is replaced only when force is set; a missing one is written either way,
    // with no backup to make.
    const CString path = GetChoosersFilePath();
    const bool exists = IsFile(path);
    if (exists && !force)
        return;
    FavItemsList defaults;
    defaults.BuildDefaultTree();
    if (exists) {
        // The user's tree is kept before it is replaced; an earlier backup
        // stays too, the new one then numbered.
        CString backup = ChoosersBackupPath(path);
        if (IsFile(backup))
            backup = MakeNumberedFileName(backup, false);
        // Any failure here must return before the save below, which would otherwise overwrite the
        // user's only copy.
        if (backup.IsEmpty() || !CopyOneFile(path, backup)) {
            AppMessageBox("The favourites file could not be backed up and was left as it is:\n" +
                          path);
            return;
        }
    }
    defaults.SaveToFile(path);
}

void CKZMApp::RetireGenericLoads()
{
    const CString loads = ToInternalSeparators(LoadResString(40500, "\\Cartypes\\Loads"));
    const CString file = RemoveTrailingBackslash(GetAppDataFolder()) + loads + "/generic.xml";
    if (!IsFile(file))
        return;
    AppMessageBox(LoadResString(40501, "The load collection 'generic' is obsolete.  Generic loads "
                                       "now appear in 'closed-car loads.'"),
                  MB_OK);
    // Once renamed, the file no longer passes the IsFile test above, so the message does not come
    // back at the next call.
    RenameFileInPlace(file, "_generic.xml");
}

// --- the web

void CKZMApp::ConnectToWeb(bool refreshWebChoosers)
{
    if (!CanConnectToWeb())
        return;
    ReadWebVersionInfo();
    if (refreshWebChoosers)
        RefreshWebChooserList();
}

void CKZMApp::RefreshWebChooserList()
{
    wxBusyCursor wait;
    // The web is asked only while the list is empty. Later calls just hand over the collections
    // already loaded, so a fresh fetch needs the list cleared first.
    if (m_webChoosers.GetCount() == 0) {
        m_webChoosers.LoadWebList(true);
        m_webChoosers.LoadAllCarCollections(m_webCarMgr);
    }
    SetWebCarMgr(&m_webCarMgr);
}

bool CKZMApp::IsNewVersionAvailable() const
{
    const CString& latest = GetLatestVersionText();
    // With no version text there is nothing to compare, and without a connection the download page
    // could not be reached, so neither case counts as a new version.
    if (latest.IsEmpty() || !CanConnectToWeb())
        return false;
    return IsVersionOlder(AppStrings::AppVersionText, latest);
}

void PromptNewVersion()
{
    CString text;
    text.Format("New version %s is available for download.\n\nDo you want to install it now?\n\n"
                "Click YES to go to the Download page and obtain the new version.",
                GetLatestVersionText().c_str());
    if (AppMessageBox(text, MB_YESNO) == IDYES)
        ShellOpen(AppStrings::NewVersionPage());
}

// --- chooser data

bool CKZMApp::LoadChooserData(bool later)
{
    // The function is handed over, not a list, so the recent files can be read at the time they
    // are wanted.
    SetRecentFileLister(&RecentLayoutFiles);
    const CString path = GetChoosersFilePath();
    bool retried = false;
    // Runs at most twice: once with the file as found and, if that tree is unusable, once more
    // after the reset. Clearing first keeps the drive folders added by the first pass out of the
    // second.
    for (;;) {
        m_favourites.Clear();
        m_favourites.LoadFromFile(path);
        const CString drive = FindPortableDriveRoot();
        if (drive.IsEmpty()) {
            if (m_favourites.GetLayoutsFolder())
                m_favourites.AddDefaultFolders(false, drive, true);
        } else {
            const CString driveChoosers = AddTrailingBackslash(drive) + "vdchoosers.xml";
            if (IsFile(driveChoosers)) {
                MergeDriveChoosers(driveChoosers);
                m_favourites.AddDefaultFolders(true, drive, false);
            } else {
                m_favourites.AddDefaultFolders(true, drive, true);
            }
        }
        FavItem* root = m_favourites.GetRoot();
        // Decals only has to exist directly below the root, and is looked up before the rescan;
        // Cartypes and Layouts must also hold items once the rescan is done.
        const bool decals = root && m_favourites.FindChild("Decals", root);
        {
            wxBusyCursor wait;
            m_favourites.RescanFolders();
        }
        const bool usable = m_favourites.FolderHasItems("Cartypes") &&
                            m_favourites.FolderHasItems("Layouts") && decals;
        // The second result is accepted as it is. If the reset could not make its backup the file
        // is unchanged, and without this flag the loop would never end.
        if (usable || retried)
            break;
        ResetChoosersFile(true);
        retried = true;
    }
    wxBusyCursor wait;
    GetAppStartupServices().SetSplashStatus("Loading car collections");
    // The collections are found through the favourites tree, so this has to wait until the tree is
    // final.
    m_favourites.LoadCarCollections(m_carMgr);
    if (!CheckDefaultCarCollections())
        return false;
    // With later set, a layout may already be open whose cars were matched before these
    // collections were loaded; its car types are resolved again.
    if (later)
        if (CKZMDoc* doc = GetActiveDoc(true))
            doc->GetLayout().GetTrains().ResolveCarTypes(nullptr);
    return true;
}

// Moves the drive's tree into m_favourites: its layouts go below a "Layouts_VD" folder, its other
// top folders to the top level. An unreadable or empty file, or a missing root on either side,
// leaves the favourites untouched.
void CKZMApp::MergeDriveChoosers(const CString& path)
{
    CString text = ReadTextFile(path, true, true);
    if (text.IsEmpty())
        return;
    // The text is changed before it is parsed, so the items are created with the full path. With
    // folder X, ">Layouts", a line break and "<" become ">X\Layouts<"; the line break goes too.
    const CString folder = RemoveTrailingBackslash(GetPathFolder(path));
    // The drive names its layouts folder relatively; it becomes absolute.
    text.Replace(">Layouts\r\n<", ">" + ToStoredPath(folder) + "\\Layouts<");
    FavItemsList drive;
    drive.LoadFromXmlText(text);
    FavItem* driveRoot = drive.GetRoot();
    FavItem* root = m_favourites.GetRoot();
    if (!driveRoot || !root)
        return;
    FavItem* layouts = m_favourites.FindFolder("Layouts");
    FavItem* driveLayouts = drive.FindFolder("Layouts");
    // Without a Layouts folder of its own, the favourites get the merged folder at the top level.
    if (!layouts)
        layouts = root;
    // What an earlier start merged (and the exit saved) is merged anew.
    m_favourites.RemoveChildFolder("Layouts_VD", layouts);
    FavItem* merged = m_favourites.AddFolder("Layouts_VD", folder + "/Layouts", layouts);
    merged->flags |= FAVF_DISK;
    merged->path = driveRoot->path;
    merged->UpdateIcon();
    // The pointers are collected first because Release takes items out of the drive's list during
    // the second loop. Index 0, the root, is left out and stays behind.
    std::vector<FavItem*> items;
    for (int i = 1; i < drive.GetCount(); ++i)
        items.push_back(drive.GetAt(i));
    for (FavItem* item : items) {
        if (item == driveLayouts)
            continue; // its items go below the new folder; it stays behind
        // Only direct children need a new parent. Deeper items point at parents that are moved as
        // the same objects, so their links stay valid.
        if (item->parent == driveLayouts)
            item->parent = merged;
        if (item->parent == driveRoot) {
            // The drive's own top folders join the favourites' top level.
            if (FavItem* old = m_favourites.FindChild(item->name, root))
                if (old->path.CompareNoCase(item->path) == 0) {
                    // An entry with the same name and path came from an earlier merge and would
                    // appear twice; the same name with another path is kept beside the new one.
                    // Descendants go first, while their parent still exists.
                    m_favourites.RemoveDescendants(old);
                    m_favourites.RemoveItem(old);
                }
            item->parent = root;
        }
        item->UpdateIcon();
        // Release hands the item over from the local list to the favourites, so it outlives the
        // drive's list, which ends with this method.
        m_favourites.Append(drive.Release(item));
    }
}

bool CKZMApp::CheckDefaultCarCollections()
{
    std::vector<CString> names;
    ListCarCollectionNames(names, true, true, true, true);
    // One collection of any kind is enough; with none, the false result makes LoadChooserData fail
    // as well.
    if (!names.empty())
        return true;
    AppMessageBox(LoadResString(40437, "Default car collections not found.  Re-install or contact "
                                       "support."));
    return false;
}

void CKZMApp::SaveFavourites()
{
    // An empty tree is not written, so a start that never loaded the favourites cannot wipe the
    // stored file.
    if (m_favourites.GetCount() > 0)
        SaveFavouritesFile(m_favourites, GetChoosersFilePath(), false);
}

// --- the subroutine library

void CKZMApp::CheckSubroutineUpdates()
{
    if (theSubroutineManager.GetCount() == 0)
        theSubroutineManager.LoadFolder(SubroutineManager::DefaultFolder());
    // Tested from left to right: offline, the user is not asked, and the library is reloaded only
    // after a download that succeeded completely.
    if (CanConnectToWeb() && OfferSubroutineUpdates())
        theSubroutineManager.Reload();
}

bool CKZMApp::OfferSubroutineUpdates()
{
    std::vector<CString> files;
    if (!ListUpdatedWebSubroutines(files))
        return false;
    return PromptSubroutineUpdates(files);
}

bool PromptSubroutineUpdates(const std::vector<CString>& files)
{
    CString text;
    text.Format("Updates are available for the subroutine library:\n\n%s\nDownload updates now? "
                "(recommended)",
                FormatSubroutineUpdateList(files).c_str());
    // No and Cancel are treated alike: nothing is fetched and the caller does not reload.
    if (AppMessageBox(text, MB_YESNOCANCEL) != IDYES)
        return false;
    const CString folder = SubroutineManager::DefaultFolder();
    WebDownloader downloader;
    for (const CString& url : files)
        downloader.AddFile(url, SubroutineLocalPath(url), folder);
    // A name that could not be made safe is not fetched: that is a failure too.
    const bool allQueued = downloader.GetCount() == static_cast<int>(files.size());
    // The count was taken before the queue runs, so it reflects what AddFile accepted. Three files
    // with two queued give false even when both downloads succeed.
    return downloader.DownloadQueue(false, true, false) == 0 && allQueued;
}

// --- progress

void OpenProgressDialog(CProgressDlg& dialog, const CString& message)
{
    // The dialog is registered only once it exists; after a failed Create it is never stepped.
    if (!dialog.Create())
        return;
    dialog.CentreOnScreen();
    dialog.SetMessage(message);
    dialog.SetRange(100);
    g_currentProgress = &dialog;
}

bool StepProgress(int position)
{
    CProgressDlg* dialog = g_currentProgress;
    // Having no dialog is not an error: true lets the work go on without a progress display.
    if (!dialog)
        return true;
    return dialog->StepTo(position);
}
