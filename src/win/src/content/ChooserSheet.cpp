/*
 * Runs the content chooser from the making of its window to its result. The kind number found in
 * the root name decides whether Browse is enabled, which extension it offers and where it starts.
 * Both ways of picking, the list's selection and the Browse dialog, fill chosenPaths, send the
 * event through ReportChosenPaths and then end the dialog; on a web page OK goes to the page
 * instead. The sheet's size and the three pane widths are saved together, and a sheet with no
 * stored widths is fitted to its list. Module variables hold the open sheet, the favourites tree
 * and the function that answers the Browse dialog.
 */
#include "content/ChooserSheet.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include "content/ChooserPage.h"
#include "content/FavItemsList.h"
#include "content/WebChooserPage.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ModalRun.h"
#include "trains/Car.h"

wxDEFINE_EVENT(EVT_CHOOSER_PICKED, wxCommandEvent);

namespace {

CChooserSheet* g_openChooser = nullptr;
FavItemsList* g_chooserFavourites = nullptr;

CString RunChooserOpenDialog(const CString& start, const CString& filter)
{
    const wxString startPath = wxString::FromUTF8(start.c_str());
    wxString folder, name, ext;
    wxFileName::SplitPath(startPath, &folder, &name, &ext);
    wxString file = name.empty() ? wxString() : name + (ext.empty() ? wxString() : "." + ext);
    if (file.Contains("*"))
        file.clear();
    wxString wxFilter = wxString::FromUTF8(filter.c_str());
    // The stored filter ends with "||", which the toolkit does not want.
    while (wxFilter.EndsWith("|"))
        wxFilter.RemoveLast();
    wxFileDialog dialog(nullptr, "Open", folder, file, wxFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (RunModal(dialog) != wxID_OK)
        return CString();
    return CString(dialog.GetPath().utf8_string());
}

ChooserFileDialog g_fileDialog = RunChooserOpenDialog;

} // namespace

CChooserSheet* GetOpenChooser()
{
    return g_openChooser;
}

ChooserFileDialog SetChooserFileDialog(ChooserFileDialog dialog)
{
    ChooserFileDialog previous = std::move(g_fileDialog);
    // An empty function brings back the built-in dialog, so g_fileDialog can be called without a
    // check.
    g_fileDialog = dialog ? std::move(dialog) : ChooserFileDialog(RunChooserOpenDialog);
    return previous;
}

CString AskChooserOpenFile(const CString& start, const CString& filter)
{
    return g_fileDialog(start, filter);
}

void SetChooserFavourites(FavItemsList* list)
{
    g_chooserFavourites = list;
}

FavItemsList* GetChooserFavourites()
{
    return g_chooserFavourites;
}

CChooserSheet::CChooserSheet(const CString& name, wxWindow* parent, int firstPage, bool addWebPage,
                             const CString& initial)
    : CResizablePropertySheet(name, parent, firstPage), rootName(name), initialPath(initial),
      m_localPage(new CLocalChooserPage)
{
    AddPage(m_localPage);
    if (addWebPage)
        AddPage(new CWebChooserPage);
    // Checked after the pages are added, because the check needs their count: without the web page
    // only 0 passes.
    if (firstPage < 0 || firstPage >= GetPageCount())
        throw std::invalid_argument("chooser: no such first page");
    m_sheetFlags |= PSH_HASHELP;
}

CChooserSheet::~CChooserSheet()
{
    g_openChooser = nullptr;
    // What the chooser changed in the tree (folders read again, files
    // added) is kept.
    if (g_chooserFavourites)
        SaveFavouritesFile(*g_chooserFavourites, GetChoosersFilePath(), true);
}

int CChooserSheet::GetRootKind(const CString& name)
{
    // A name with two of the words takes the earlier row: "Layouts and Sounds" gives 4, not 5.
    static const struct {
        const char* word;
        int kind;
    } rows[] = {{"Layouts", 4}, {"Sounds", 5}, {"Cartypes", 6}, {"Scenery", 9}, {"Decals", 12}};
    for (const auto& row : rows)
        if (StrContains(name, row.word, true))
            return row.kind;
    return 0;
}

CString CChooserSheet::GetDefaultExtension(const CString& name)
{
    switch (GetRootKind(name)) {
    case 4: return ".kzm";
    case 5: return ".wav";
    case 6: return ".xml";
    case 9: return ".bmp";
    case 12: return ".png";
    default: return CString();
    }
}

bool CChooserSheet::Create(wxWindow* parent)
{
    // A modeless chooser keeps OK, Cancel, Browse and Help.
    if (!MakeWindow(parent, true))
        return false;
    // Set only once the window exists: when MakeWindow fails, the object does not delete itself
    // and stays with the caller.
    SetSelfDeleting(true);
    return true;
}

bool CChooserSheet::OnInitDialog()
{
    CResizablePropertySheet::OnInitDialog();
    // The sheet's Apply button serves as Browse and reaches OnBrowse through OnApplyNow. It is
    // enabled for layouts only, kind 4.
    if (auto* browse = dynamic_cast<wxButton*>(FindWindow(ID_APPLY_NOW))) {
        browse->SetLabel("Browse...");
        browse->Enable(GetRootKind() == 4);
    }
    // The active page is looked up at the click, so the help follows a change of page.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (CChooserPage* page = GetActiveChooserPage())
            page->ShowHelp();
    }, ID_SHEET_HELP);
    g_openChooser = this;
    return true;
}

void CChooserSheet::WidenForListColumns()
{
    // A list of rows shows all its columns at first, as far as the screen
    // has room, rather than the first few beside the preview.
    CChooserPage* page = GetActiveChooserPage();
    wxListCtrl* list = page ? page->GetList() : nullptr;
    // Only view mode 2 is measured by its columns; the other modes are left to
    // FitListToIconColumns.
    if (!list || !page->GetTree() || page->GetViewMode() != 2 || list->GetColumnCount() == 0)
        return;
    int columns = 0;
    for (int i = 0; i < list->GetColumnCount(); ++i)
        columns += list->GetColumnWidth(i);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    // With columns of 600 in all, a scroll bar of 17 and a client width of 400, 600 + 17 + 4 - 400
    // = 221 pixels are missing.
    const int missing = columns + scrollBar + 4 - list->GetClientSize().x;
    const wxRect area = wxDisplay(GetParent() ? GetParent() : this).GetClientArea();
    // The sheet may take nine tenths of the display's width: of 1920 that is 1728, so a sheet 1600
    // wide grows by 128 even when 221 are missing. Zero or less means that the list fits already
    // or the sheet is at its limit.
    const int grow = std::min(missing, area.width * 9 / 10 - GetSize().x);
    if (grow <= 0)
        return;
    WidenListPane(*page, grow);
}

void CChooserSheet::FitListToIconColumns()
{
    CChooserPage* page = GetActiveChooserPage();
    wxListCtrl* list = page ? page->GetList() : nullptr;
    if (!list || !page->GetTree() || page->GetViewMode() == 2 || list->GetItemCount() == 0)
        return;
    // The column of pictures that the list's right edge runs through.
    const int width = list->GetClientSize().x;
    // Both start at the list's width, so an unchanged cutRight means that no picture crosses the
    // edge.
    int cutLeft = width, cutRight = width;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        wxRect r;
        // GetRight is the last pixel inside the rectangle. In a list 300 wide, a picture at x 280
        // and 100 wide ends at 379 and gives cutLeft 280 and cutRight 380.
        if (list->GetItemRect(i, r, wxLIST_RECT_BOUNDS) && r.x < width && r.GetRight() >= width) {
            cutLeft = std::min(cutLeft, r.x);
            cutRight = std::max(cutRight, r.GetRight() + 1);
        }
    }
    if (cutRight == width)
        return;
    const wxRect area = wxDisplay(GetParent() ? GetParent() : this).GetClientArea();
    const int grow = cutRight - width + 2;
    // With those numbers the list grows by 82 when the sheet stays within nine tenths of the
    // display, else it changes by 280 - 300 = -20 and the cut column drops out. A column that
    // starts at the left edge stays cut, as nothing would be left of the list.
    if (GetSize().x + grow <= area.width * 9 / 10)
        WidenListPane(*page, grow);
    else if (cutLeft > 0)
        WidenListPane(*page, cutLeft - width);
}

void CChooserSheet::WidenListPane(CChooserPage& page, int grow)
{
    const wxRect area = wxDisplay(GetParent() ? GetParent() : this).GetClientArea();
    // The list alone takes the added width.
    int treeWidth = 0, listWidth = 0, previewWidth = 0;
    // Read before the resize, which spreads the new width over the panes; afterwards tree and
    // preview get their old widths back and the list takes all of grow.
    page.GetPaneWidths(treeWidth, listWidth, previewWidth);
    SetClientSize(GetClientSize().x + grow, GetClientSize().y);
    FollowSheetSize(page, wxSize(grow, 0));
    page.SetPaneWidths(treeWidth, listWidth + grow, previewWidth);
    // Grown about its middle, and wholly on the screen.
    wxRect r = GetRect();
    // Half the growth goes to the left: a sheet at x 500 that grew by 200 moves to 400. The inner
    // max keeps the upper bound from falling below area.x, which std::clamp requires, when the
    // sheet is wider than the screen.
    r.x = std::clamp(r.x - grow / 2, area.x, std::max(area.x, area.GetRight() + 1 - r.width));
    Move(r.GetPosition());
}

void CChooserSheet::OnSheetOK()
{
    if (CChooserPage* page = GetActiveChooserPage(); page && page->IsWebPage()) {
        page->OnOK();
        return;
    }
    ChooseSelection();
}

CChooserPage* CChooserSheet::GetActiveChooserPage() const
{
    return dynamic_cast<CChooserPage*>(GetActivePage());
}

void CChooserSheet::SavePosition()
{
    const CChooserPage* page = GetActiveChooserPage();
    if (!page)
        page = m_localPage;
    int tree = 0, list = 0, preview = 0;
    if (page && page->GetTree())
        page->GetPaneWidths(tree, list, preview);
    // Set before the base class saves the placement, so that the widths go with it. Without a tree
    // they are 0,0,0, which RestorePosition does not apply.
    m_placementExtra.Format(" %d,%d,%d", tree, list, preview);
    CResizablePropertySheet::SavePosition();
}

void CChooserSheet::RestorePosition()
{
    // The base class may change the size; the difference tells FollowSheetSize how far the page
    // has to follow.
    const wxSize before = GetClientSize();
    CResizablePropertySheet::RestorePosition();
    int tree = 0, list = 0, preview = 0;
    // No place stored: the first opening.
    if (std::sscanf(m_placementExtra.c_str(), " %d,%d,%d", &tree, &list, &preview) != 3) {
        WidenForListColumns();
        FitListToIconColumns();
        return;
    }
    if (tree == 0 || list == 0 || preview == 0)
        return;
    if (CChooserPage* page = GetActiveChooserPage(); page && page->GetTree()) {
        FollowSheetSize(*page, GetClientSize() - before);
        page->SetPaneWidths(tree, list, preview);
    }
}

void CChooserSheet::FollowSheetSize(CChooserPage& page, const wxSize& grown)
{
    // Laid out at once, not at the toolkit's later size event: that would
    // spread the new size over all the page's panes, the widths set for
    // them after this call included.
    if (grown == wxSize(0, 0))
        return;
    m_resizer.Resize(this);
    page.SetSize(page.GetSize() + grown);
    wxSizeEvent sized(page.GetSize(), page.GetId());
    sized.SetEventObject(&page);
    page.GetEventHandler()->ProcessEvent(sized);
}

void CChooserSheet::CancelChooser()
{
    EndDialog(wxID_CANCEL);
}

void CChooserSheet::ReportChosenPaths()
{
    if (chosenPaths.empty() || !GetParent())
        return;
    wxCommandEvent event(EVT_CHOOSER_PICKED, WM_CHOOSER_PICKED);
    event.SetEventObject(this);
    event.SetClientData(&chosenPaths);
    // ProcessEvent runs the handler before it returns, so the parent has dealt with the paths
    // before the callers end the dialog. A handler that needs them later must copy them.
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

void CChooserSheet::ChooseSelection()
{
    CChooserPage* page = GetActiveChooserPage();
    if (page && page->IsWebPage()) {
        page->OnOK();
        return;
    }
    // With m_dragDelivered set, nothing is collected or reported and the sheet just ends with OK.
    // An empty selection ends with OK too, but sends no event.
    if (page && !page->m_dragDelivered) {
        std::vector<CString> paths;
        for (const FavItem* item : page->GetSelectedListItems())
            paths.push_back(item->path);
        chosenPaths = paths;
        ReportChosenPaths();
    }
    EndDialog(wxID_OK);
}

CString CChooserSheet::GetBrowseStartPath() const
{
    const CString ext = GetDefaultExtension();
    const int kind = GetRootKind();
    // These kinds may start at a single file. For layouts the initial path is passed over, and a
    // selected file gives its folder.
    const bool keepsFile = kind == 6 || kind == 9 || kind == 12 || kind == 5;
    if (keepsFile && !initialPath.IsEmpty() &&
        (IsExistingFile(initialPath) || IsFolder(initialPath)))
        return initialPath;
    const CChooserPage* page = GetActiveChooserPage();
    const FavItem* item = page ? page->GetSelectedItem() : nullptr;
    if (item && !StrStartsWith(item->path, "http", true) && !item->path.IsEmpty()) {
        if (item->IsFolder())
            return item->path + "/*" + ext;
        return keepsFile ? item->path : RemoveTrailingBackslash(GetPathFolder(item->path));
    }
    return RemoveTrailingBackslash(GetAppDataFolder()) + "/" + ToInternalSeparators(rootName) + "/*" + ext;
}

void CChooserSheet::OnBrowse()
{
    CChooserPage* page = GetActiveChooserPage();
    if (page && page->IsWebPage())
        return;
    const CString ext = GetDefaultExtension();
    const CString mask = "*" + ext;
    CString filter;
    CString start = GetBrowseStartPath();
    const int kind = GetRootKind();
    if (kind == 9 || kind == 12) {
        filter = "Readable Files|*.jpg;*.png;*.png;*.gif|"
                 "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|"
                 "PNG Files (*.png)|*.png|GIF (*.gif)|*.gif|All Files (*.*)|*.*||";
        start = RemoveTrailingBackslash(GetPathFolder(start)) + "/*.*";
    } else {
        // For layouts this gives "Layouts (*.kzm)|*.kzm|All Files (*.*)|*.*||".
        filter.Format("%s (%s)|%s|All Files (*.*)|*.*||", rootName.c_str(), mask.c_str(), mask.c_str());
    }
    const CString chosen = g_fileDialog(start, filter);
    if (chosen.IsEmpty())
        return;
    chosenPaths = {chosen};
    ReportChosenPaths();
    EndDialog(wxID_OK);
}

void CChooserSheet::ShowSelectedCarLoad(const CKZMDoc* doc)
{
    if (!doc)
        doc = GetShellServices().GetActiveDoc();
    const Car* car = doc ? doc->GetSelectedCar() : nullptr;
    // The load is looked up and shown on the local page even while another page is active; the
    // status belongs to the active one.
    FavItemsList* list = m_localPage->GetFavItemsList();
    if (car && list)
        if (FavItem* item = list->FindLoadItem(car->GetLoadName())) {
            SetChosenLoad(item->name);
            m_localPage->ShowItem(item);
        }
    if (CChooserPage* page = GetActiveChooserPage())
        page->UpdateStatus();
}
