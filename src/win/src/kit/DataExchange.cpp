/*
 * Moves values between a dialog's fields and its controls, and gives direct access to controls by
 * id. UpdateData builds a CDataExchange and hands it to DoDataExchange, whose DDX_ calls look up a
 * control and then read or fill it according to m_bSaveAndValidate. A missing control or a refused
 * value throws DataExchangeFailure, which cuts the remaining calls short and ends in UpdateData. A
 * DDV_ check belongs right after the DDX_ call for the same control, because the focus goes to the
 * control prepared last.
 */
#include "kit/DataExchange.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include "MessageBox.h"
#include "foundation/StringHelpers.h"
#include "kit/WxText.h"

namespace {

// Searches the window's descendants, not the window itself and not into
// other top-level windows it owns: a dialog's own id may equal a control's.
wxWindow* FindDescendant(const wxWindow* parent, int id)
{
    // Depth first, with a child tested before its own descendants: where an id occurs twice, the
    // first one met on this walk wins.
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (child->GetId() == id)
            return child;
        if (wxWindow* found = FindDescendant(child, id))
            return found;
    }
    return nullptr;
}

// The order of the casts matters. A wxTextCtrl is a wxTextEntry too, but only it can tell whether
// it is multi-line; and in some ports a wxComboBox is also a wxChoice, so its typed text must be
// asked for before a selection.
CString ControlText(wxWindow* w)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return TextFromControl(FromWx(text->GetValue()), text->IsMultiLine());
    if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        return FromWx(entry->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(w))
        return FromWx(choice->GetStringSelection());
    return TextFromControl(FromWx(w->GetLabel()), true);
}

void SetControlText(wxWindow* w, const CString& value)
{
    const wxString text = ToWx(TextToControl(value));
    if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        entry->SetValue(text);
    else if (auto* choice = dynamic_cast<wxChoice*>(w))
        choice->SetStringSelection(text);
    else
        w->SetLabel(text);
}

// Accepts a decimal int with blanks around it: "42 " gives 42, while "42a" and an empty text are
// refused. value is written only on success, so a refused text leaves the caller's number as it
// was.
bool ParseInt(const CString& text, int& value)
{
    const char* s = text.c_str();
    char* end = nullptr;
    // strtol doesn't clear errno on success, so an old ERANGE would be taken for an overflow here.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseDouble(const CString& text, double& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    // Numbers the user types are read with a decimal point, as in files.
    const std::string s = t.str();
    char* end = nullptr;
    // strtod follows the locale, which may expect a decimal comma. uselocale switches the calling
    // thread only, and the old locale must be back in force before c is freed. "1.5" is read
    // whole; "1,5" stops at the comma and is refused.
    const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const locale_t old = uselocale(c);
    value = std::strtod(s.c_str(), &end);
    uselocale(old);
    freelocale(c);
    return end && *end == 0;
}

int CheckOf(wxWindow* w)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        if (box->Is3State())
            return static_cast<int>(box->Get3StateValue());
        return box->GetValue() ? 1 : 0;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(w))
        return radio->GetValue() ? 1 : 0;
    if (auto* toggle = dynamic_cast<wxToggleButton*>(w))
        return toggle->GetValue() ? 1 : 0;
    return 0;
}

// 2 means undetermined only for a three-state box; elsewhere it counts as on, like any other
// non-zero value.
void SetCheckOf(wxWindow* w, int check)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        if (box->Is3State())
            box->Set3StateValue(check == 2 ? wxCHK_UNDETERMINED : check ? wxCHK_CHECKED : wxCHK_UNCHECKED);
        else
            box->SetValue(check != 0);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        radio->SetValue(check != 0);
    } else if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) {
        toggle->SetValue(check != 0);
    }
}

// Doesn't return, since Fail throws: code after a call runs only for an accepted value.
void Refuse(CDataExchange& dx, const char* message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx.Fail();
}

} // namespace

CString TextToControl(const CString& text)
{
    CString t = text;
    t.Replace("\r\n", "\n");
    return t;
}

CString TextFromControl(const CString& text, bool multiLine)
{
    // Folding first keeps existing pairs from growing to CR CR LF, so a text that already has CR
    // LF comes out unchanged.
    CString t = TextToControl(text);
    if (multiLine)
        t.Replace("\n", "\r\n");
    return t;
}

wxWindow* CDataExchange::PrepareCtrl(int id)
{
    wxWindow* w = m_host ? FindDescendant(m_host, id) : nullptr;
    if (!w) {
        std::fprintf(stderr, "data exchange: no control %d\n", id);
        Fail();
    }
    // Reached only with a control found, since Fail throws. After a missing id the focus therefore
    // goes to the control prepared before it, if there was one.
    m_last = w;
    return w;
}

void CDataExchange::Fail()
{
    throw DataExchangeFailure();
}

void DDX_Text(CDataExchange& dx, int id, CString& value)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate)
        value = ControlText(w);
    else
        SetControlText(w, value);
}

void DDX_Text(CDataExchange& dx, int id, int& value)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate) {
        if (!ParseInt(ControlText(w), value))
            Refuse(dx, "Please enter an integer.");
    } else {
        SetControlText(w, IntToStr(value));
    }
}

void DDX_Text(CDataExchange& dx, int id, double& value)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate) {
        if (!ParseDouble(ControlText(w), value))
            Refuse(dx, "Please enter a number.");
    } else {
        SetControlText(w, DoubleToStr(value));
    }
}

void DDX_Check(CDataExchange& dx, int id, int& value)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate)
        value = CheckOf(w);
    else
        SetCheckOf(w, value);
}

// Goes through the int version; an undetermined box, 2, is saved as true.
void DDX_Check(CDataExchange& dx, int id, bool& value)
{
    int v = value ? 1 : 0;
    DDX_Check(dx, id, v);
    value = v != 0;
}

// Walks the parent's child list from the first button on, so the index depends on the order of
// that list. With three buttons and the second one on, saving gives 1. A sibling that isn't a
// radio button ends the group as well.
void DDX_Radio(CDataExchange& dx, int id, int& index)
{
    wxWindow* first = dx.PrepareCtrl(id);
    wxWindow* parent = first->GetParent();
    const wxWindowList& siblings = parent->GetChildren();
    wxWindowList::compatibility_iterator node = siblings.Find(first);
    int i = 0;
    int found = -1;
    for (; node; node = node->GetNext()) {
        auto* radio = dynamic_cast<wxRadioButton*>(node->GetData());
        // The first button may carry wxRB_GROUP itself, so the flag ends the walk only from the
        // second on.
        if (!radio || (i > 0 && radio->HasFlag(wxRB_GROUP)))
            break;
        if (dx.m_bSaveAndValidate) {
            if (radio->GetValue() && found < 0)
                found = i;
        } else {
            radio->SetValue(i == index);
        }
        ++i;
    }
    if (dx.m_bSaveAndValidate)
        index = found;
}

void DDX_CBIndex(CDataExchange& dx, int id, int& index)
{
    auto* items = dynamic_cast<wxItemContainer*>(dx.PrepareCtrl(id));
    if (!items)
        dx.Fail();
    if (dx.m_bSaveAndValidate)
        index = items->GetSelection();
    else
        items->SetSelection(index >= 0 && index < static_cast<int>(items->GetCount()) ? index : wxNOT_FOUND);
}

void DDX_CBString(CDataExchange& dx, int id, CString& value)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate) {
        value = ControlText(w);
        return;
    }
    if (auto* items = dynamic_cast<wxItemContainer*>(w)) {
        // Every string begins with the empty one, so an empty value must be kept from selecting
        // the first entry.
        const wxString wanted = ToWx(value).Lower();
        for (unsigned i = 0; i < items->GetCount(); ++i)
            if (!wanted.empty() && items->GetString(i).Lower().StartsWith(wanted)) {
                items->SetSelection(static_cast<int>(i));
                break;
            }
    }
    // Comes after the selection, which may put the whole entry in the box: with "ab" and an entry
    // "Abc", the box ends up showing "ab".
    if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        entry->SetValue(ToWx(value));
}

void DDX_LBIndex(CDataExchange& dx, int id, int& index)
{
    DDX_CBIndex(dx, id, index);
}

void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum)
{
    if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    CString message;
    message.Format("Please enter an integer between %d and %d.", minimum, maximum);
    Refuse(dx, message.c_str());
}

void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum)
{
    // A NaN, which strtod reads from the text "nan", fails both comparisons and is refused too.
    if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    CString message = "Please enter a number between " + DoubleToStr(minimum) + " and " +
                      DoubleToStr(maximum) + ".";
    Refuse(dx, message.c_str());
}

void DDV_MaxChars(CDataExchange& dx, const CString& value, int count)
{
    // A line break read from a multi-line control counts as two characters, CR and LF.
    if (!dx.m_bSaveAndValidate || value.GetLength() <= count)
        return;
    CString message;
    message.Format("Enter no more than %d characters.", count);
    Refuse(dx, message.c_str());
}

// --- CDialogItems

wxWindow* CDialogItems::GetDlgItem(int id) const
{
    return m_self ? FindDescendant(m_self, id) : nullptr;
}

CString CDialogItems::GetDlgItemText(int id) const
{
    // Unlike PrepareCtrl, the accessors here tolerate a missing id: reading gives an empty text
    // and writing does nothing.
    wxWindow* w = GetDlgItem(id);
    return w ? ControlText(w) : CString();
}

void CDialogItems::SetDlgItemText(int id, const CString& text)
{
    if (wxWindow* w = GetDlgItem(id))
        SetControlText(w, text);
}

int CDialogItems::GetDlgItemInt(int id, bool* ok) const
{
    int value = 0;
    const bool parsed = ParseInt(GetDlgItemText(id).Trim(), value);
    if (ok)
        *ok = parsed;
    // A text that isn't wholly a number sets ok to false, yet the caller still gets what StrToInt
    // makes of it.
    return parsed ? value : StrToInt(GetDlgItemText(id));
}

void CDialogItems::SetDlgItemInt(int id, int value)
{
    SetDlgItemText(id, IntToStr(value));
}

int CDialogItems::IsDlgButtonChecked(int id) const
{
    wxWindow* w = GetDlgItem(id);
    return w ? CheckOf(w) : 0;
}

void CDialogItems::CheckDlgButton(int id, int check)
{
    if (wxWindow* w = GetDlgItem(id))
        SetCheckOf(w, check);
}

void CDialogItems::EnableDlgItem(int id, bool enable)
{
    if (wxWindow* w = GetDlgItem(id))
        w->Enable(enable);
}

void CDialogItems::ShowDlgItem(int id, bool show)
{
    if (wxWindow* w = GetDlgItem(id))
        w->Show(show);
}

void CDialogItems::GotoDlgCtrl(int id)
{
    if (wxWindow* w = GetDlgItem(id))
        w->SetFocus();
}

bool CDialogItems::UpdateData(bool saveAndValidate)
{
    // Declared outside the try so that the handler can ask for the last control. Fields read
    // before the throw keep their new values, and other exceptions pass on to the caller.
    CDataExchange dx(m_self, saveAndValidate);
    try {
        DoDataExchange(dx);
        return true;
    } catch (const DataExchangeFailure&) {
        if (wxWindow* w = dx.LastControl())
            w->SetFocus();
        return false;
    }
}

void CDialogItems::DoDataExchange(CDataExchange&) {}
