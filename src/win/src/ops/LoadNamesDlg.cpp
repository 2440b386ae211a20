/*
 * Keeps the edit box and the list in step both ways: typing reads the box into name and selects a
 * matching entry, and picking an entry writes it into the box. The m_filling flag marks the second
 * path so that it does not start the first. The dialog works on its own copy of the names, and a
 * double click in the list ends it as OK does.
 */
#include "ops/LoadNamesDlg.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "kit/WxText.h"

CLoadNamesDlg::CLoadNamesDlg(const std::vector<CString>& names_, const CString& current,
                             const CString& title_, wxWindow* parent)
    : CPositionedDialog(IDD, parent), names(names_), name(current), title(title_)
{
}

void CLoadNamesDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_NAME, name);
}

bool CLoadNamesDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    if (!title.IsEmpty())
        SetTitle(ToWx(title));
    m_resizer.AddItem(this, IDC_NAME, ANCHOR_LEFT | ANCHOR_RIGHT);
    m_resizer.AddItem(this, IDC_NAMES, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDOK, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinSize(wxSize(kMinWidth, kMinHeight));
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameEdited(); }, IDC_NAME);
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnListSelected(); }, IDC_NAMES);
    Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); }, IDC_NAMES);
    FillList();
    return true;
}

void CLoadNamesDlg::FillList()
{
    auto* list = GetDlgItemAs<wxListBox>(IDC_NAMES);
    if (!list)
        return;
    list->Clear();
    wxArrayString items;
    for (const CString& entry : names)
        items.Add(ToWx(entry));
    list->Append(items);
    SelectByPrefix(name);
}

void CLoadNamesDlg::SelectByPrefix(const CString& text)
{
    auto* list = GetDlgItemAs<wxListBox>(IDC_NAMES);
    if (!list)
        return;
    // Every entry begins with the empty text, so an empty box selects the first entry of a list
    // that has one.
    const wxString prefix = ToWx(text).Lower();
    const unsigned count = list->GetCount();
    for (unsigned i = 0; i < count; ++i) {
        if (list->GetString(i).Lower().StartsWith(prefix)) {
            list->SetSelection(static_cast<int>(i));
            list->EnsureVisible(static_cast<int>(i));
            return;
        }
    }
    list->SetSelection(wxNOT_FOUND);
}

void CLoadNamesDlg::OnNameEdited()
{
    if (m_filling)
        return;
    UpdateData(true);
    SelectByPrefix(name);
}

void CLoadNamesDlg::OnListSelected()
{
    const auto* list = GetDlgItemAs<wxListBox>(IDC_NAMES);
    if (!list || list->GetSelection() == wxNOT_FOUND)
        return;
    name = FromWx(list->GetStringSelection());
    // Without the flag, writing the box would count as typing and select by prefix again: picking
    // "Coal" below an entry "Coal Dust" would jump up to "Coal Dust".
    m_filling = true;
    SetDlgItemText(IDC_NAME, name);
    m_filling = false;
}
