/*
 * Runs the Module Manager: a list of module rows and a schematic, both showing one CModuleManager
 * that is edited in place. Commands and drops change the manager first, then the matching list
 * rows, and end in RefreshControls(true), which arranges the modules, renews the row texts and
 * redraws the schematic. Row i of the list stands for module i, so the two must be changed in
 * step. While code alters the list, m_listNotifications is off, so that the list's events do not
 * change the selection in the manager. Cancel copies back the manager saved on opening.
 */
#include "modules/ModuleMgrDlg.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

#include "content/ChooserSheet.h"
#include "content/ContentPickers.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/BitmapResources.h"
#include "kit/ColorButton.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "modules/ModMgrSettings.h"
#include "track/LayoutUnits.h"
#include "view/ViewServices.h"

namespace {

constexpr int kModuleMgrHelpTopic = 53;
constexpr int kModuleMgrMinWidth = 400, kModuleMgrMinHeight = 500;
constexpr int kModuleArrowUpBitmap = 803, kModuleArrowDownBitmap = 804;
// Numbers handed out run from 1 to this one; 0 stands for a module without a number.
constexpr int kModuleHighestNumber = 998;
// Around a dragged module's place a drop changes nothing.
constexpr int kModuleDropKeepDistance = 2400;
constexpr double kModuleZoomStep = 1.5;
// Marks, during one drop, the modules to take out of the list afterwards.
constexpr uint32_t kModuleFlagLeaving = 0x80000000u;

// RowTexts returns its texts in the order of these columns, so a column added or moved here needs
// the same change there.
const struct {
    const char* heading;
    int width;
} kModuleColumns[] = {{"No.", 40}, {"Name", 110}, {"Size (N)", 70}, {"Branch", 70}, {"Filename", 300}};

// A small black triangle for the up and down image buttons.
wxBitmap MakeModuleArrow(bool up)
{
    wxBitmap bitmap(9, 5, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    const wxPoint upPoints[] = {{0, 4}, {8, 4}, {4, 0}};
    const wxPoint downPoints[] = {{0, 0}, {8, 0}, {4, 4}};
    dc.DrawPolygon(3, up ? upPoints : downPoints);
    // The bitmap must be released from the DC before the mask is made from it. The mask turns the
    // white background transparent, leaving only the black triangle.
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

// One picker is shared by all openings of the dialog. The weak reference becomes null when the
// window is destroyed, so OnAdd can tell that it has to make a new one.
wxWeakRef<CLayoutPicker>& ModulePicker()
{
    static wxWeakRef<CLayoutPicker> picker;
    return picker;
}

// The module hangs from a junction's be: its chain runs the other way.
bool ModuleHangsFromBe(const CModuleManager& manager, int index)
{
    // Chain 0 has no junction to search for. For a higher chain, FindBranchJunction reports
    // through fromBe which of the junction's two branch numbers matched.
    const int chain = manager.GetModule(index).chain;
    bool fromBe = false;
    return chain > 0 && manager.FindBranchJunction(chain, fromBe) >= 0 && fromBe;
}

// The module taken out of the list as it is, its chain's junction untouched
// (it is moved or replaced, not removed).
void ForgetModuleAt(CModuleManager& manager, int index)
{
    // The manager is emptied and refilled with the other modules in their order, which goes round
    // DeleteModule. Indexes above the removed one drop by one, and references into the list taken
    // earlier no longer hold.
    std::vector<CModule> kept;
    for (int i = 0; i < manager.GetCount(); ++i)
        if (i != index)
            kept.push_back(manager.GetModule(i));
    manager.Clear();
    for (const CModule& m : kept)
        manager.AddModule(m);
}

} // namespace

// Kept for the whole run of the program, so a later dialog starts its picker where the last module
// came from. It holds a folder at first and a file path once a module has been added.
CString& CModuleMgrDlg::LastModulePath()
{
    static CString path;
    return path;
}

CModuleMgrDlg::CModuleMgrDlg(CModuleManager& manager, wxWindow* parent)
    : CPositionedDialog(IDD_MODULE_MANAGER, parent), m_manager(manager)
{
    // The makers are registered before OnInitDialog gives the same bitmap numbers to the image
    // buttons.
    RegisterBitmapResourceMaker(kModuleArrowUpBitmap, [] { return MakeModuleArrow(true); });
    RegisterBitmapResourceMaker(kModuleArrowDownBitmap, [] { return MakeModuleArrow(false); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, IDC_MM_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, IDC_MM_REMOVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveRow(-1); }, IDC_MM_ROW_UP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveRow(1); }, IDC_MM_ROW_DOWN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoom(true); }, IDC_MM_ZOOM_IN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoom(false); }, IDC_MM_ZOOM_OUT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFit(); }, IDC_MM_FIT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSettings(); }, IDC_MM_SETTINGS);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kModuleMgrHelpTopic); },
         IDC_MM_HELP);
    // The picked paths arrive as a pointer in the event's client data and are used during the
    // handler; a null pointer is ignored.
    Bind(EVT_CHOOSER_PICKED, [this](wxCommandEvent& e) {
        if (const auto* paths = static_cast<const std::vector<CString>*>(e.GetClientData()))
            OnPicked(*paths);
    });
    Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnListSelection(e, true); }, IDC_MM_LIST);
    Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) { OnListSelection(e, false); }, IDC_MM_LIST);
    // GTK's list can select a row by itself (its first, when it takes the
    // focus) without a selection event: the row buttons follow what the
    // list shows.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        const int selected = GetFirstSelectedListItem(GetList());
        const int count = m_manager.GetCount();
        switch (e.GetId()) {
        case IDC_MM_REMOVE: e.Enable(count > 0 && selected >= 0); break;
        case IDC_MM_ROW_UP: e.Enable(selected > 0); break;
        // Every id in the bound range other than the two above lands here, so the range from
        // Remove to Row Down must hold no further control.
        default: e.Enable(selected >= 0 && selected < count - 1); break;
        }
    }, IDC_MM_REMOVE, IDC_MM_ROW_DOWN);
}

CModuleMgrDlg::~CModuleMgrDlg() = default;

wxListCtrl* CModuleMgrDlg::GetList() const
{
    return GetDlgItemAs<wxListCtrl>(IDC_MM_LIST);
}

bool CModuleMgrDlg::OnInitDialog()
{
    // Kept in memory: nothing of the user's is written to a shared folder.
    m_backup = std::make_unique<CModuleManager>(m_manager);
    m_manager.ClearDragFlags();
    m_manager.ClearHotEnds();

    // The schematic takes its placeholder's place.
    if (wxWindow* placeholder = FindWindow(IDC_MM_SCHEMATIC)) {
        // The rectangle is read before the placeholder is destroyed. The schematic takes over its
        // id as well, which lets the resizer below find it under that id.
        const wxRect r = placeholder->GetRect();
        placeholder->Destroy();
        m_schematic = new CModuleSchematicCtrl(this, IDC_MM_SCHEMATIC, *this, r.GetPosition(), r.GetSize());
        m_schematic->SetWindowStyleFlag(m_schematic->GetWindowStyleFlag() | wxBORDER_SUNKEN);
    }
    if (wxListCtrl* list = GetList()) {
        list->DeleteAllColumns();
        for (const auto& column : kModuleColumns)
            list->AppendColumn(column.heading, wxLIST_FORMAT_LEFT, column.width);
    }
    RebuildRows();

    // The schematic is anchored on all four sides and takes up the change in height; the list
    // keeps its height and moves with the bottom edge.
    m_resizer.AddItem(this, IDC_MM_SCHEMATIC, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_MM_LIST, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (const int id : {int(IDC_MM_MODULE_GROUP), int(IDC_MM_ADD), int(IDC_MM_REMOVE), int(IDC_MM_ROW_UP),
                         int(IDC_MM_ROW_DOWN), int(IDC_MM_ZOOM_GROUP), int(IDC_MM_FIT), int(IDC_MM_ZOOM_IN),
                         int(IDC_MM_ZOOM_OUT), int(IDOK), int(IDCANCEL)})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (const int id : {int(IDC_MM_SETTINGS), int(IDC_MM_HELP)})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinSize(wxSize(kModuleMgrMinWidth, kModuleMgrMinHeight));

    // The extent is known only after the modules are arranged, so this comes before the schematic
    // gets its content rectangle.
    m_manager.Arrange();
    if (m_schematic)
        m_schematic->SetContentRect(m_manager.GetExtent(), true);
    for (const int id : {int(IDC_MM_ROW_UP), int(IDC_MM_ZOOM_IN)})
        if (auto* button = GetDlgItemAs<CImageButton>(id))
            button->SetBitmapIds(kModuleArrowUpBitmap);
    for (const int id : {int(IDC_MM_ROW_DOWN), int(IDC_MM_ZOOM_OUT)})
        if (auto* button = GetDlgItemAs<CImageButton>(id))
            button->SetBitmapIds(kModuleArrowDownBitmap);
    CPositionedDialog::OnInitDialog();
    RefreshControls(true);
    return true;
}

// --- rows

int CModuleMgrDlg::NextFreeNumber() const
{
    // Marks the numbers in use, leaving out those outside 1 to 998, and returns the lowest gap:
    // with 1, 2 and 4 taken the result is 3. When all 998 are taken it returns 0, and the module
    // stays unnumbered.
    std::vector<bool> used(kModuleHighestNumber + 1, false);
    for (const CModule& m : m_manager.GetModules())
        if (m.number >= 1 && m.number <= kModuleHighestNumber)
            used[static_cast<size_t>(m.number)] = true;
    for (int n = 1; n <= kModuleHighestNumber; ++n)
        if (!used[static_cast<size_t>(n)])
            return n;
    return 0;
}

std::vector<CString> CModuleMgrDlg::RowTexts(int index) const
{
    const CModule& m = m_manager.GetModule(index);
    CString number, branch;
    number.Format("%d", m.number);
    // The file is looked for each time the texts are made, so a module whose file has gone since
    // it was added changes to the missing name with no size at the next refresh. Its path stays in
    // the last column.
    const bool present = !m.missing && !m.path.IsEmpty() && IsExistingFile(m.path);
    const CString name = present ? m.header.name : CString(kMissingModuleName);
    const CString size =
        present ? FormatLayoutSize(m.header.width, m.header.height, m.header.scale, false) : CString();
    // A junction with be 3 and bx 4 shows "3,4", and another module on chain 3 shows "3". On chain
    // 0 the column stays blank unless the module overlaps.
    if (m.IsJunction())
        branch.Format("%d,%d", m.be, m.bx);
    else if (m.chain > 0)
        branch.Format("%d", m.chain);
    if (m.flags & MODULE_FLAG_OVERLAPPING)
        branch += " OVERLAPPING";
    return {number, name, size, branch, m.path};
}

void CModuleMgrDlg::InsertModuleRow(int index, CModule module)
{
    // An index out of range is brought to the nearest end: in a list of 5, index 9 appends at 5.
    // The module goes into the manager first because RowTexts reads it from there.
    index = std::clamp(index, 0, m_manager.GetCount());
    if (module.number < 1)
        module.number = NextFreeNumber();
    m_manager.InsertModule(index, module);
    m_listNotifications = false;
    InsertListRow(GetList(), index, RowTexts(index));
    m_listNotifications = true;
}

void CModuleMgrDlg::RebuildRows()
{
    wxListCtrl* list = GetList();
    if (!list)
        return;
    m_listNotifications = false;
    list->DeleteAllItems();
    for (int i = 0; i < m_manager.GetCount(); ++i) {
        // Numbers are given one at a time and the search covers the whole list, so a new number
        // cannot match one held by a module further down.
        if (m_manager.GetModule(i).number < 1)
            m_manager.GetModule(i).number = NextFreeNumber();
        AddListRow(list, RowTexts(i));
        if (m_manager.GetModule(i).IsSelected())
            SelectListItem(list, i);
    }
    m_listNotifications = true;
}

void CModuleMgrDlg::RefreshOverlapMarks()
{
    wxListCtrl* list = GetList();
    if (!list)
        return;
    // With unequal counts the rows can no longer be matched to modules by index, so the whole list
    // is made anew.
    if (list->GetItemCount() != m_manager.GetCount()) {
        RebuildRows();
        return;
    }
    const bool was = m_listNotifications;
    m_listNotifications = false;
    for (int i = 0; i < m_manager.GetCount(); ++i) {
        const std::vector<CString> texts = RowTexts(i);
        // Only rows whose texts differ are written, which spares the list needless repainting.
        if (GetListRowTexts(list, i) != texts)
            SetListRowTexts(list, i, texts);
    }
    m_listNotifications = was;
}

void CModuleMgrDlg::SelectRow(int row)
{
    wxListCtrl* list = GetList();
    if (!list)
        return;
    // Clearing and setting the selection raises list events. Were they heeded, the deselection
    // would reach the manager through OnListSelection; instead SelectOnly sets it once, here. A
    // row outside the list, such as -1, clears both selections.
    m_listNotifications = false;
    if (row < 0 || row >= list->GetItemCount()) {
        ClearListSelection(list);
        m_manager.SelectOnly(-1);
    } else {
        ClearListSelection(list);
        SelectListItem(list, row);
        list->SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        list->SetFocus();
        m_manager.SelectOnly(row);
    }
    m_listNotifications = true;
}

void CModuleMgrDlg::SelectModuleRow(int index)
{
    SelectRow(index);
    RefreshControls(false);
}

// --- refreshing

void CModuleMgrDlg::RefreshControls(bool synchronise)
{
    wxListCtrl* list = GetList();
    const int count = m_manager.GetCount();
    const int selected = list ? GetFirstSelectedListItem(list) : -1;
    const bool any = count > 0;
    EnableDlgItem(IDC_MM_REMOVE, any && selected >= 0);
    EnableDlgItem(IDC_MM_ROW_UP, selected > 0);
    EnableDlgItem(IDC_MM_ROW_DOWN, selected >= 0 && selected < count - 1);
    if (synchronise) {
        m_listNotifications = false;
        m_manager.Arrange();
        RefreshOverlapMarks();
        m_listNotifications = true;
        if (m_schematic) {
            // An empty assembly still shows its hint on the floor.
            m_schematic->SetContentRect(m_manager.GetExtent(), true);
            m_schematic->Refresh();
            m_schematic->Update();
        }
    }
    // Asked last, so the answers match the extent the schematic has just been given.
    const bool zoomIn = m_schematic && m_schematic->CanZoom(true);
    const bool zoomOut = m_schematic && m_schematic->CanZoom(false);
    EnableDlgItem(IDC_MM_ZOOM_IN, any && zoomIn);
    EnableDlgItem(IDC_MM_ZOOM_OUT, any && zoomOut);
    EnableDlgItem(IDC_MM_FIT, any && m_schematic && !m_schematic->IsFitMode());
}

void CModuleMgrDlg::RefreshDisplay()
{
    // Called through the settings dialog's host interface after each change there. Nothing is
    // arranged again, since the display items are not part of the assembly. Update paints at once
    // instead of waiting for the next paint event.
    RefreshControls(false);
    if (m_schematic) {
        m_schematic->Refresh();
        m_schematic->Update();
    }
}

void CModuleMgrDlg::OnListSelection(wxListEvent& event, bool selected)
{
    if (!m_listNotifications)
        return;
    const int row = static_cast<int>(event.GetIndex());
    if (selected) {
        // A row the manager already has as its first selected module needs no change there.
        if (row != m_manager.FirstSelectedIndex())
            m_manager.SelectOnly(row);
    } else {
        m_manager.SelectOnly(-1);
    }
    RefreshControls(false);
    if (m_schematic)
        m_schematic->Refresh();
}

// --- commands

void CModuleMgrDlg::OnAdd()
{
    CString& last = LastModulePath();
    if (last.IsEmpty())
        last = RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Modules/N/Components";
    wxWeakRef<CLayoutPicker>& picker = ModulePicker();
    // A picker left from another dialog has the wrong parent and is replaced. One already made for
    // this dialog is just shown again and raised.
    if (!picker || picker->GetParent() != this) {
        if (picker)
            picker->Destroy();
        auto* made = new CLayoutPicker(this, 0, last);
        if (!made->Create(this)) {
            delete made;
            return;
        }
        // This dialog runs modally, and the picker has to be usable while it does.
        TakeInputBesideModal(*made);
        picker = made;
    }
    picker->Show();
    picker->Raise();
}

void CModuleMgrDlg::OnPicked(const std::vector<CString>& paths)
{
    wxListCtrl* list = GetList();
    const int selected = list ? GetFirstSelectedListItem(list) : -1;
    // New modules go below the selected row, or at the end without one. With row 2 selected, two
    // picked layouts land at 3 and 4, in the order picked. After a definition file, further
    // layouts go to the end of the list it left.
    int at = selected >= 0 ? selected + 1 : m_manager.GetCount();
    for (const CString& path : paths) {
        if (!IsExistingFile(path))
            continue;
        if (StrEndsWith(path, ".kzm", true)) {
            InsertModuleRow(at++, CModuleManager::CreateModule(path, nullptr));
            LastModulePath() = path;
        } else if (StrEndsWith(path, ".mdef", true)) {
            LoadDefinition(path);
            at = m_manager.GetCount();
        }
    }
    RefreshControls(true);
}

void CModuleMgrDlg::OnRemove()
{
    wxListCtrl* list = GetList();
    const int row = list ? GetFirstSelectedListItem(list) : -1;
    if (row < 0 || row >= m_manager.GetCount())
        return;
    // DeleteModule is used because the module leaves the assembly for good; ForgetModuleAt is for
    // one that is moved or replaced.
    m_manager.DeleteModule(row);
    m_listNotifications = false;
    DeleteListItem(list, row);
    m_listNotifications = true;
    // The selection stays on the same index, or moves up when the last row went: after removing
    // row 4 of 5 it is on row 3. With the list empty the index is -1, which clears it.
    SelectRow(std::min(row, m_manager.GetCount() - 1));
    RefreshControls(true);
}

void CModuleMgrDlg::OnMoveRow(int direction)
{
    wxListCtrl* list = GetList();
    const int row = list ? GetFirstSelectedListItem(list) : -1;
    // Without a selection row is -1, and the check below returns before it can index the list. The
    // same check stops the first row from going up and the last from going down.
    const int to = row + direction;
    if (row < 0 || to < 0 || to >= m_manager.GetCount())
        return;
    // The swap is made in a copy of the modules, and the manager is then refilled from it. Only
    // the two list rows concerned are rewritten, since the others keep their modules.
    std::vector<CModule> order = m_manager.GetModules();
    std::swap(order[static_cast<size_t>(row)], order[static_cast<size_t>(to)]);
    m_manager.Clear();
    for (const CModule& m : order)
        m_manager.AddModule(m);
    m_listNotifications = false;
    SetListRowTexts(list, row, RowTexts(row));
    SetListRowTexts(list, to, RowTexts(to));
    m_listNotifications = true;
    SelectRow(to);
    RefreshControls(true);
}

void CModuleMgrDlg::OnZoom(bool zoomIn)
{
    if (!m_schematic)
        return;
    const double scale = m_schematic->GetScale();
    // The scale falls as the view comes closer, so zooming in divides: from 300 to 200, and
    // zooming out takes it back to 300.
    m_schematic->ZoomTo(zoomIn ? scale / kModuleZoomStep : scale * kModuleZoomStep);
    RefreshControls(true);
}

void CModuleMgrDlg::OnFit()
{
    if (!m_schematic)
        return;
    m_schematic->FitToWindow();
    RefreshControls(true);
}

void CModuleMgrDlg::OnSettings()
{
    RunModuleDisplaySettings(this, TheModMgrSettings(), this);
    RefreshDisplay();
}

void CModuleMgrDlg::OnOK()
{
    // The caller's manager already holds the edits, so only the marks of dragging are wiped before
    // it is handed back.
    m_manager.ClearDragFlags();
    m_manager.ClearHotEnds();
    CPositionedDialog::OnOK();
}

void CModuleMgrDlg::OnCancel()
{
    // The whole manager is copied back, which undoes loaded definitions along with added, moved
    // and removed modules.
    if (m_backup)
        m_manager = *m_backup;
    CPositionedDialog::OnCancel();
}

// --- module definition files

bool CModuleMgrDlg::LoadDefinition(const CString& path)
{
    CString error;
    std::vector<CString> missing;
    // A failed load shows its reason and returns false. Modules whose files are missing do not
    // count as failure: they are listed in a message after the rows are made, and the result is
    // true. Callers follow with RefreshControls(true), as nothing is arranged here.
    if (!m_manager.LoadMdefFile(path, &error, &missing)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    RebuildRows();
    if (!missing.empty())
        AfxMessageBox(MissingModulesMessage(missing).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CModuleMgrDlg::LoadModuleDefinition(const CString& path)
{
    if (LoadDefinition(path))
        RefreshControls(true);
}

void CModuleMgrDlg::SaveModuleDefinition(const CString& path)
{
    CString error;
    if (!m_manager.SaveMdefFile(path, &error))
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// --- drops on the schematic

void CModuleMgrDlg::InsertionPointForEnd(int owner, int side, int& position, int& chain)
{
    // No end means the drop joins nothing, so the module goes last, on chain 0.
    if (owner < 0) {
        position = m_manager.GetCount();
        chain = 0;
        return;
    }
    CModule& m = m_manager.GetModule(owner);
    chain = m.chain;
    const bool hangsFromBe = ModuleHangsFromBe(m_manager, owner);
    if (m.IsJunction() && (side == 2 || side == 3)) {
        // Sides 2 and 3 are a junction's branches. A branch still at 0 first gets a new chain
        // number, stored in the junction itself, and the dropped module takes that same number,
        // which ties the two together. It is placed right behind the junction.
        int& branch = side == 2 ? m.be : m.bx;
        if (branch == 0)
            branch = m_manager.NewChainNumber();
        chain = branch;
        position = owner + 1;
        return;
    }
    // Sides 1 and 3 normally mean after the owner and the others before it; on a chain hanging
    // from be this is reversed. For owner 4, side 1 gives position 5, but 4 when it hangs from be.
    const bool after = side == 1 || side == 3 ? !hangsFromBe : hangsFromBe;
    position = after ? owner + 1 : owner;
}

void CModuleMgrDlg::HandleModuleDrop(const std::vector<CString>& names, const wxPoint& point)
{
    // The marks are read before anything changes. The dragged module's number is saved as well,
    // because its index may shift once modules are inserted.
    const int dragged = m_manager.FindFlagged(MODULE_FLAG_DRAGGED);
    const int target = m_manager.FindFlagged(MODULE_FLAG_DROP_TARGET);
    const int draggedNumber = dragged >= 0 ? m_manager.GetModule(dragged).number : 0;
    m_manager.SelectOnly(-1);
    int side = -1;
    int end = m_manager.FindHotEnd(side);
    // Dropped on a module and not on an end, the new one goes in at that module's own index, and
    // the side is chosen for this in either direction. With target 2 the new module becomes 2 and
    // the target moves to 3, from where it is removed below.
    if (end < 0 && target >= 0) {
        end = target;
        side = ModuleHangsFromBe(m_manager, target) ? 1 : 0;
    }
    wxListCtrl* list = GetList();
    if (dragged >= 0 && end < 0 && target < 0) {
        // A module let go on empty space: near its place it stays, farther
        // away it is taken out.
        if (!m_schematic)
            return;
        // The rectangle grows by 2400 layout units on each side, and the drop point is turned from
        // pixels into layout units before the two are compared.
        CRect keep = m_manager.GetModule(dragged).placement;
        keep.InflateRect(kModuleDropKeepDistance, kModuleDropKeepDistance);
        if (keep.PtInRect(m_schematic->PixelToLayout(point)))
            return;
        m_manager.DeleteModule(dragged);
        m_listNotifications = false;
        DeleteListItem(list, dragged);
        m_listNotifications = true;
        m_manager.ClearDragFlags();
        RefreshControls(true);
        return;
    }
    int at = 0, chain = 0;
    InsertionPointForEnd(end, side, at, chain);
    // The module under the pointer is replaced, once something takes its place.
    if (target >= 0)
        m_manager.GetModule(target).flags =
            (m_manager.GetModule(target).flags & ~MODULE_FLAG_DROP_TARGET) | kModuleFlagLeaving;
    // Only the first name is tested for a definition file, and the rest are then ignored. If it
    // cannot be loaded the old list stays, so the leaving marks must come off again.
    if (!names.empty() && StrEndsWith(names.front(), ".mdef", true)) {
        if (!LoadDefinition(names.front()))
            for (int i = 0; i < m_manager.GetCount(); ++i)
                m_manager.GetModule(i).flags &= ~kModuleFlagLeaving;
        m_manager.ClearDragFlags();
        RefreshControls(true);
        return;
    }
    int lastNew = -1;
    for (const CString& name : names) {
        CString path = name, branch;
        // A name may carry branch numbers after its first comma. For a junction, "a.kzm,3,4" gives
        // be 3 and bx 4, and with no second number bx is 0. For another module, "a.kzm,3" puts it
        // on chain 3. Without a comma it joins the chain found for the drop point.
        if (const int comma = name.Find(','); comma >= 0) {
            path = name.Left(comma);
            branch = name.Mid(comma + 1);
        }
        if (!StrEndsWith(path, ".kzm", true) || !IsExistingFile(path))
            continue;
        CModule m = CModuleManager::CreateModule(path, nullptr);
        branch.Trim();
        if (branch.IsEmpty()) {
            m.chain = chain;
        } else if (m.IsJunction()) {
            const int comma = branch.Find(',');
            m.be = std::atoi(branch.c_str());
            m.bx = comma >= 0 ? std::atoi(branch.Mid(comma + 1).c_str()) : 0;
        } else if (const int n = std::atoi(branch.c_str()); n > 0) {
            m.chain = n;
        }
        InsertModuleRow(at, m);
        // Moving on by one keeps several dropped modules in their given order, and lastNew ends on
        // the last of them.
        lastNew = at++;
        LastModulePath() = path;
    }
    // A drop that brought no module takes none away.
    if (lastNew < 0)
        for (int i = 0; i < m_manager.GetCount(); ++i)
            m_manager.GetModule(i).flags &= ~kModuleFlagLeaving;
    // A moved module: its copy at the new place keeps its number, and the
    // module leaves its old place.
    if (lastNew >= 0 && dragged >= 0) {
        // InsertModuleRow gave the copy a free number because the original still held its own. The
        // row shows the restored number after RefreshControls(true).
        m_manager.GetModule(lastNew).number = draggedNumber;
        for (int i = 0; i < m_manager.GetCount(); ++i)
            if (m_manager.GetModule(i).flags & MODULE_FLAG_DRAGGED)
                m_manager.GetModule(i).flags |= kModuleFlagLeaving;
    }
    // Runs from the end so that a removal does not shift modules still to be visited. The new
    // module's index drops for each removal before it: a module moved from 1 to 5 ends at 4 once
    // its old place is gone.
    for (int i = m_manager.GetCount() - 1; i >= 0; --i)
        if (m_manager.GetModule(i).flags & kModuleFlagLeaving) {
            ForgetModuleAt(m_manager, i);
            m_listNotifications = false;
            DeleteListItem(list, i);
            m_listNotifications = true;
            if (lastNew > i)
                --lastNew;
        }
    m_manager.ClearDragFlags();
    RefreshControls(true);
    if (lastNew >= 0) {
        // SelectRow returns early when there is no list, so the flag is set here to select the
        // module in that case too.
        m_manager.GetModule(lastNew).flags |= MODULE_FLAG_SELECTED;
        SelectRow(lastNew);
        RefreshControls(false);
    }
}

bool RunModuleManagerDlg(CModuleManager& manager, wxWindow* parent)
{
    // The caller's manager is edited directly: on true it holds the changes, and after Cancel it
    // is back as it was on opening.
    CModuleMgrDlg dialog(manager, parent);
    return dialog.DoModal() == IDOK;
}
