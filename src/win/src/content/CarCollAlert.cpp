/*
 * Turns the table of missing content into name lists and a readable log, then lets the user
 * proceed, cancel, download or convert. The buttons follow from those lists and from the download
 * state. A download runs inside its button's handler and pumps messages after each piece of log
 * text, so a click on Cancel can arrive in the middle of it. Such a click changes only the state,
 * which the download tests later on.
 */
#include "content/CarCollAlert.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "content/WebDownloader.h"
#include "doc/KZMDoc.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "kit/WinUtils.h"
#include "track/Layout.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

// Collect recognises scenery rows by this resource text, while the other kinds are matched by
// fixed texts.
CString SceneryNotFoundText()
{
    return LoadResString(40520, "Scenery image not found");
}

// Letter case is ignored: "Boxcars" followed by "BOXCARS" leaves one entry, spelled as it came
// first.
void AddOnce(std::vector<CString>& list, const CString& name)
{
    if (std::none_of(list.begin(), list.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; }))
        list.push_back(name);
}

// Over the layout's window, else over the main window.
wxWindow* AlertParent(CKZMDoc* doc)
{
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (view && view->GetFrame())
        return view->GetFrame();
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// How long a main window that is still coming up is waited for.
constexpr int kParentShowWaitMs = 30000;

} // namespace

void MissingContentLists::Collect(const CStringMatrix& table)
{
    // Cleared first, so a second call replaces the lists and does not add to them.
    collections.clear();
    decals.clear();
    scenery.clear();
    const CString sceneryRow = SceneryNotFoundText();
    CString defaultName;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const CString what = table.GetAt(row, 0);
        // The name stands in column 1 for decals, but in column 2 for scenery and collections.
        if (what == "Missing decal") {
            decals.push_back(table.GetAt(row, 1));
            continue;
        }
        if (StrStartsWith(what, sceneryRow)) {
            scenery.push_back(table.GetAt(row, 2));
            continue;
        }
        // Rows with these openings go into none of the lists, though the dialog's log still shows
        // them.
        if (StrStartsWith(what, "Converting industry") || StrStartsWith(what, "*"))
            continue;
        // The row is not finished here: its own column 2 is handled below like any other, and adds
        // nothing when empty.
        if (what == "Missing default coll")
            defaultName = table.GetAt(row, 1);
        CString name = table.GetAt(row, 2);
        // Only a naming row that came earlier counts. "Missing default coll" with "Freight" in
        // column 1, followed by a "Default" row, lists "Freight"; in the opposite order "Default"
        // itself is listed.
        if (name.CompareNoCase("Default") == 0 && !defaultName.IsEmpty())
            name = defaultName;
        if (!name.IsEmpty())
            AddOnce(collections, name);
    }
}

// The table is kept by reference and passed on after a download, so it must outlive the dialog.
CCarCollAlert::CCarCollAlert(CStringMatrix& table, CKZMDoc* doc)
    : CDialog(IDD_CARCOLL_ALERT, AlertParent(doc)), m_table(table), m_doc(doc)
{
    // Each row becomes one log line of its nonempty cells with single spaces between them:
    // "Missing decal", "a.bmp" and an empty cell give "Missing decal a.bmp".
    for (int row = 0; row < table.GetRowCount(); ++row) {
        CString line;
        for (int col = 0; col < table.GetColumnCount(); ++col) {
            const CString cell = table.GetAt(row, col);
            if (!cell.IsEmpty())
                line += (line.IsEmpty() ? "" : " ") + cell;
        }
        m_log += line + "\r\n";
    }
    // The lists are taken once, here, and do not follow later changes to the table.
    m_lists.Collect(table);
}

int CCarCollAlert::DoModal()
{
    // A layout opened at start asks before the main window is on the
    // screen: a dialog mapped before its parent is not kept above it by
    // the window manager, and would open behind the main window.
    if (wxWindow* parent = GetParentWindow())
        if (wxWindow* top = wxGetTopLevelParent(parent))
            WaitUntilOnScreen(*top, kParentShowWaitMs);
    return CDialog::DoModal();
}

bool CCarCollAlert::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_doc)
        SetTitle(wxString::FromUTF8(m_doc->GetLayout().GetName().c_str()));
    SetDlgItemText(1235, LoadResString(40151, "This layout requires car or scenery types not found in your chooser."));
    SetDlgItemText(1214, m_log);
    // Buttons 1 and 2 need no binding here, as they reach OnOK and OnCancel through the dialog
    // itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDownload(); }, 3);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnConvert(); }, 4);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(IDH_CARCOLL_ALERT); }, IDHELP);
    // The log grows with the dialog; the buttons and their labels keep to
    // the bottom left; the designed size is the smallest.
    m_resizer.AddItem(this, 1214, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (int id : {1, 2, 3, 4, 1254, 1255, 1256, 1257})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDHELP, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_CARCOLL_ALERT_MIN_SIZE);
    UpdateButtons();
    return true;
}

void CCarCollAlert::UpdateButtons()
{
    auto enable = [this](int id, bool on) {
        if (wxWindow* w = FindWindow(id))
            w->Enable(on);
    };
    const bool any = !m_lists.collections.empty() || !m_lists.scenery.empty() || !m_lists.decals.empty();
    // OnConvert handles collections and scenery only, so a single missing decal enables button 3
    // and leaves button 4 off.
    const bool convertible = !m_lists.collections.empty() || !m_lists.scenery.empty();
    // The buttons are first set as if nothing were running, then the state takes some away. An
    // interrupted download therefore gets its buttons back.
    enable(1, true);
    enable(2, true);
    enable(3, any);
    enable(4, convertible);
    // Button 2 stays enabled, as it is the way to interrupt.
    if (m_state == Downloading) {
        enable(1, false);
        enable(3, false);
        enable(4, false);
    } else if (m_state == Done) {
        if (wxWindow* ok = FindWindow(1))
            ok->SetLabel("Done");
        enable(2, false);
        enable(3, false);
        enable(4, false);
        SetDlgItemText(1254, "Proceed");
    }
}

void CCarCollAlert::AppendLog(const CString& text, bool lineBreak)
{
    m_log += text;
    if (lineBreak)
        m_log += "\r\n";
    // Before the dialog has a window the text is only collected; OnInitDialog shows it later.
    if (GetHandle())
        SetDlgItemText(1214, m_log);
    // Lets the log repaint and takes in clicks during a download. OnCancel can run inside this
    // call, so m_state may have changed when it returns.
    PumpMessages(static_cast<int>(PumpKind::All), true);
}

void CCarCollAlert::OnCancel()
{
    if (m_state != Downloading) {
        EndDialog(IDCANCEL);
        return;
    }
    // This can run on top of a download that is still on the stack, so it only sets the state and
    // leaves the dialog open. Any answer but No interrupts, and the next press of Cancel closes
    // the dialog.
    if (AppMessageBox("Interrupt download?", MB_YESNO) != IDNO)
        m_state = Interrupted;
}

void CCarCollAlert::OnDownload()
{
    // Set before the first log text is written, because OnCancel asks its question only in this
    // state.
    m_state = Downloading;
    m_failed = false;
    UpdateButtons();
    // The car types are resolved again only when at least one collection was installed and the run
    // was not interrupted.
    if (!m_lists.collections.empty() && DownloadMissingCollections() && m_doc)
        m_doc->GetLayout().GetTrains().ResolveCarTypes(&m_table);
    if (!m_lists.scenery.empty())
        DownloadMissingScenery();
    if (!m_lists.decals.empty())
        DownloadMissingDecals();
    // The Interrupted state is kept, so UpdateButtons offers the download again; Done would switch
    // it off.
    if (m_state == Interrupted) {
        AppendLog("Interrupted", true);
    } else {
        m_state = Done;
        // A failure is said as such: it is not "Done".
        AppendLog(m_failed ? "Finished, but some downloads FAILED" : "Done", true);
    }
    UpdateButtons();
}

bool CCarCollAlert::DownloadMissingCollections()
{
    AppendLog("\r\nConnecting to web...", false);
    WebDownloader downloader;
    ConnectWebForDownloads();
    AppendLog("OK", true);
    FavItemsList* local = GetChooserFavourites();
    FavItem* cartypes = local ? local->FindFolder(LoadResString(40205, "Cartypes")) : nullptr;
    CarMgrEx* web = GetWebCarMgr();
    bool installed = false;
    for (const CString& name : m_lists.collections) {
        // Collections installed so far stay, but the false result keeps the caller from resolving
        // car types.
        if (m_state == Interrupted)
            return false;
        AppendLog("Downloading " + name + "...", false);
        CarCollectionEx* found = web ? web->FindCollectionByName(name, false) : nullptr;
        if (!found) {
            AppendLog("not found", true);
            continue;
        }
        // Installing is tried only after a download that gave no negative result. A failure is
        // remembered in m_failed, and the loop goes on with the next collection.
        if (downloader.DownloadCollection(found->GetFilePath(), false) < 0 ||
            !downloader.InstallCollection(false)) {
            m_failed = true;
            AppendLog("FAILED", true);
            continue;
        }
        AppendLog("OK", true);
        installed = true;
        // Without a favourites list or its folder the collection is still installed; only the tree
        // entries are left out.
        if (local && cartypes)
            downloader.AddInstalledItemsToTree(*local, cartypes, nullptr);
    }
    // Asked again because the last log text may have let in a click on Cancel.
    return installed && m_state != Interrupted;
}

bool CCarCollAlert::DownloadMissingScenery()
{
    AppendLog("\r\nDownloading scenery...", false);
    WebDownloader downloader;
    // All names go out in one request, so there is one outcome for the whole batch, and files are
    // copied only after the download succeeded.
    if (!downloader.DownloadSceneryByName(m_lists.scenery) || downloader.CopyToInstallPaths() != WEBDL_OK) {
        m_failed = true;
        AppendLog("FAILED", true);
        return false;
    }
    AppendLog("installing...", true);
    if (FavItemsList* local = GetChooserFavourites())
        if (FavItem* scenery = local->FindFolder(LoadResString(40295, "Scenery")))
            downloader.AddInstalledItemsToTree(*local, scenery, nullptr);
    AppendLog("OK", true);
    // Set once the copy has succeeded, whether or not there is a folder to list the pictures in.
    m_sceneryInstalled = true;
    return true;
}

bool CCarCollAlert::DownloadMissingDecals()
{
    if (m_lists.decals.empty())
        return false;
    AppendLog("\r\nDownloading decals...", false);
    WebDownloader downloader;
    const CString root = GetWebDownloadRoot();
    // The loop only queues the pieces; DownloadQueue below fetches them together.
    for (const CString& name : m_lists.decals) {
        AppendLog("Downloading " + name + "...", false);
        // The name becomes part of a path, so one that is not a plain file name is not queued.
        // Without a root nothing is queued.
        if (!root.IsEmpty() && IsPlainFileName(name))
            downloader.QueueSceneryPiece(root + "/Decals/" + name);
    }
    if (downloader.DownloadQueue(false, false, false) != WEBDL_OK) {
        m_failed = true;
        AppendLog("FAILED", true);
        return false;
    }
    AppendLog("OK", true);
    return true;
}

void CCarCollAlert::OnConvert()
{
    if (m_doc && !m_lists.collections.empty()) {
        // No table is passed here, unlike the call after a download.
        m_doc->GetLayout().GetTrains().ResolveCarTypes(nullptr);
        m_doc->Modify(true);
    }
    if (m_doc && !m_lists.scenery.empty()) {
        ClearMissingSceneryImages(m_doc->GetLayout().GetTracks().GetScenery());
        m_doc->Modify(true);
    }
    // Ends with the same result as OnOK, so the caller goes on as it does after the user proceeds.
    EndDialog(IDOK);
}
