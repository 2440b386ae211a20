/*
 * Fills a four-column list from the AAR code table, sorts it and hands the chosen codes to the
 * opener. Each list row carries its index into the table's rows as item data, and the sort
 * callback reads its texts through that index, not from the list. A reload of the table therefore
 * has to be followed by a refill and then a sort. Clicks and edition changes go to the parent as
 * menu commands, while modal use reads the codes stored on OK.
 */
#include "content/CarClassifDlg.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listctrl.h>

#include "content/CarCollSheet.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringSets.h"
#include "kit/ListCtrlUtils.h"
#include "trains/AarCodes.h"

int CCarClassifDlg::s_sortColumn = -1;
bool CCarClassifDlg::s_descending = false;

namespace {

// Column 0 and any number outside 1 to 3 give the code. The reference leads into the row itself,
// so it lasts only as long as the table keeps that row.
const CString& AarColumnText(const AarTypeRow& row, int column)
{
    switch (column) {
    case 1: return row.classText;
    case 2: return row.genericClass;
    case 3: return row.defaultLoad;
    default: return row.code;
    }
}

// Travels by address through the sort's data argument, because the callback is a plain function
// without access to the dialog's members.
struct AarSortKey {
    int column;
    bool descending;
};

// Both items are table indices stored by FillList. Without a table, or with an index outside it,
// the two rows count as equal.
int wxCALLBACK CompareAarRows(wxIntPtr a, wxIntPtr b, wxIntPtr data)
{
    const AARTypesMgrEx* table = GetAarTypesManager();
    const auto& key = *reinterpret_cast<const AarSortKey*>(data);
    if (!table)
        return 0;
    const auto& rows = table->Rows();
    const auto in = [&rows](wxIntPtr i) { return i >= 0 && static_cast<size_t>(i) < rows.size(); };
    if (!in(a) || !in(b))
        return 0;
    // Byte by byte, case counting.
    const int c = AarColumnText(rows[static_cast<size_t>(a)], key.column)
                      .str()
                      .compare(AarColumnText(rows[static_cast<size_t>(b)], key.column).str());
    // Reduced to -1, 0 or 1 so that it can be negated whatever size the comparison returned. "Z"
    // against "a" gives -1, and 1 when descending.
    const int order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return key.descending ? -order : order;
}

} // namespace

CCarClassifDlg::CCarClassifDlg(wxWindow* parent, const CString& initialSelection)
    : CPositionedDialog(IDD_AAR_TYPES, parent), m_initialSelection(initialSelection)
{
    // Only "UK", in any letter case, selects entry 1; every other value, an empty one included,
    // selects entry 0.
    m_edition = GetSettings()[SettingNo::ForeignVersion].value.CompareNoCase("UK") == 0 ? 1 : 0;
}

CCarClassifDlg::~CCarClassifDlg()
{
    // A modal instance may close while the editor's modeless window is still registered, so only
    // the registered window clears the pointer.
    if (CCarCollSheet::GetAarWindow() == this)
        CCarCollSheet::SetAarWindow(nullptr);
}

wxListCtrl* CCarClassifDlg::GetList() const
{
    return GetDlgItemAs<wxListCtrl>(IDC_AAR_LIST);
}

bool CCarClassifDlg::IsLoadableOnly() const
{
    wxWindow* parent = GetParentWindow();
    // The parent may be a page inside the sheet, so the cast is tried on its top-level window.
    const auto* sheet = parent ? dynamic_cast<CCarCollSheet*>(wxGetTopLevelParent(parent)) : nullptr;
    return !sheet || sheet->IsLoadCollection();
}

void CCarClassifDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_AAR_EDITION, m_edition);
}

bool CCarClassifDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    if (IsLoadableOnly())
        SetTitle(wxString::FromUTF8(LoadResString(40146, "AAR Codes - Loadable Car Types").c_str()));
    wxListCtrl* list = GetList();
    if (!list)
        return false;
    // Report lists select whole rows here already; the grid lines come
    // from the template.
    const struct {
        const char* text;
        int width;
    } columns[] = {{"AAR Code", 70}, {"Class", 180}, {"Generic class", 90}, {"Default Load", 90}};
    // These column numbers are also the ones used by AarColumnText, SortByColumn and FillList, so
    // a new order has to be made in all of them.
    for (int i = 0; i < 4; ++i)
        list->InsertColumn(i, columns[i].text, wxLIST_FORMAT_LEFT, FromDIP(columns[i].width));
    m_resizer.AddItem(this, IDC_AAR_LIST, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDOK, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_AAR_EDITION, ANCHOR_LEFT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_AAR_MIN_SIZE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnEditionChanged(); }, IDC_AAR_EDITION);
    list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortByColumn(e.GetColumn()); });
    list->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        // Without this the list would not get to handle the button release itself.
        e.Skip();
        // The selection has settled once the click is handled.
        CallAfter([this] { NotifyListClicked(); });
    });
    FillList();
    if (!m_initialSelection.IsEmpty()) {
        // Matches add to the selection. A code without a row, such as one filtered out as not
        // freight, is passed over.
        for (const CString& code : SplitCommaList(m_initialSelection))
            for (long row = 0; row < list->GetItemCount(); ++row)
                if (GetListItemText(list, static_cast<int>(row), 0) == code)
                    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    return true;
}

void CCarClassifDlg::FillList()
{
    wxListCtrl* list = GetList();
    if (!list)
        return;
    // Emptied before the table is looked up, so that a missing table leaves an empty list and no
    // stale rows.
    list->DeleteAllItems();
    const AARTypesMgrEx* table = GetAarTypesManager();
    if (!table)
        return;
    const bool loadableOnly = IsLoadableOnly();
    const auto& rows = table->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const AarTypeRow& r = rows[i];
        if (loadableOnly && !table->IsFreightCode(r.code))
            continue;
        const long at = list->InsertItem(list->GetItemCount(), wxString::FromUTF8(r.code.c_str()));
        list->SetItem(at, 1, wxString::FromUTF8(r.classText.c_str()));
        list->SetItem(at, 2, wxString::FromUTF8(r.genericClass.c_str()));
        list->SetItem(at, 3, wxString::FromUTF8(r.defaultLoad.c_str()));
        // List position and table index differ once rows are filtered or sorted: if table row 0 is
        // skipped, list row 0 carries 1.
        list->SetItemData(at, static_cast<long>(i));
    }
}

void CCarClassifDlg::SortRows()
{
    // Column -1 means that no header has been clicked yet, and the rows keep the table's order.
    if (wxListCtrl* list = GetList(); list && s_sortColumn >= 0) {
        // The key can live on the stack because SortItems finishes its callbacks before it
        // returns.
        AarSortKey key{s_sortColumn, s_descending};
        list->SortItems(CompareAarRows, reinterpret_cast<wxIntPtr>(&key));
    }
}

void CCarClassifDlg::SortByColumn(int column)
{
    if (column < 0 || column > 3)
        return;
    // A new column keeps the current direction: after two clicks on column 0 the order is
    // descending, and a click on column 2 then sorts that one descending too.
    if (column == s_sortColumn)
        s_descending = !s_descending;
    s_sortColumn = column;
    SortRows();
}

void CCarClassifDlg::SelectCode(const CString& code)
{
    wxListCtrl* list = GetList();
    if (!list)
        return;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        // Rows that do not match are deselected in the same pass, so an unknown code leaves
        // nothing selected.
        const bool match = GetListItemText(list, static_cast<int>(row), 0) == code;
        list->SetItemState(row, match ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        if (match)
            list->EnsureVisible(row);
    }
}

std::vector<CString> CCarClassifDlg::GetSelectedCodes() const
{
    std::vector<CString> codes;
    wxListCtrl* list = GetList();
    if (!list)
        return codes;
    // The search starts after the given row, so -1 includes row 0; it returns -1 when no selected
    // row is left.
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        codes.push_back(GetListItemText(list, static_cast<int>(row), 0));
    return codes;
}

void CCarClassifDlg::OnEditionChanged()
{
    // The box is read first because the setting is derived from m_edition, and the setting is
    // stored before the table reloads.
    UpdateData(true);
    GetSettings()[SettingNo::ForeignVersion].value = m_edition == 1 ? "UK" : "";
    if (AARTypesMgrEx* table = GetAarTypesManager())
        table->Reload();
    // The old item data index the rows from before the reload, so the list is refilled before it
    // is sorted.
    FillList();
    SortRows();
    // Sent last, so the parent finds the new table in place when it refills its own controls.
    SendToParent(ID_AAR_EDITION_CHANGED);
}

void CCarClassifDlg::NotifyListClicked()
{
    SendToParent(ID_AAR_LIST_CLICKED);
}

void CCarClassifDlg::SendToParent(int command)
{
    wxWindow* parent = GetParentWindow();
    if (!parent)
        return;
    // Command events climb from a window to its parents, so the sheet gets this even when the
    // direct parent is one of its pages. It is handled before ProcessEvent returns.
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

void CCarClassifDlg::OnOK()
{
    // Taken while the list still exists, for callers that read it after the modal loop.
    result = GetSelectedCodes();
    CPositionedDialog::OnOK();
}

bool PickAarQuery(CString& query)
{
    CCarClassifDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, CString());
    if (dialog.DoModal() != IDOK)
        return false;
    if (!dialog.result.empty())
        query = dialog.result.front() + "/A";
    return true;
}
