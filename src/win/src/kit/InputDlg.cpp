/*
 * Asks for a line of text in a modal dialog, in a plain form and in one whose combo box offers
 * earlier entries; m_value carries the text in and out of both. While the combo dialog is open its
 * history exists twice, in m_history and as the combo's list with a clearing entry at the end, and
 * the handlers change both alike so that the positions agree. The history enters and leaves as one
 * text, which SplitHistory and JoinHistory convert.
 */
#include "kit/InputDlg.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "foundation/AppStrings.h"
#include "foundation/Settings.h"
#include "kit/ScriptFont.h"
#include "kit/WxText.h"

namespace {

bool IsHistoryDelimiter(char c)
{
    return c == AppStrings::ComboItemSeparator[0] || c == '\r' || c == '\n';
}

} // namespace

// --- CInput

CInput::CInput(const CString& caption, wxWindow* parent, const CString& prompt, int templateId)
    : CPositionedDialog(templateId ? templateId : IDD_INPUT, parent), m_caption(caption),
      m_prompt(prompt)
{}

void CInput::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_INPUT_EDIT, m_value);
}

bool CInput::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    if (!m_prompt.IsEmpty())
        SetDlgItemText(IDC_INPUT_PROMPT, m_prompt);
    m_resizer.AddItem(this, IDC_INPUT_PROMPT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_INPUT_EDIT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDOK, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    if (!m_caption.IsEmpty())
        SetTitle(ToWx(m_caption));
    SetDlgItemScriptFont(this, IDC_INPUT_EDIT);
    if (auto* edit = GetDlgItemAs<wxTextCtrl>(IDC_INPUT_EDIT)) {
        edit->SetFocus();
        // Showing a place moves the caret there, which would drop the selection.
        edit->ShowPosition(edit->GetLastPosition());
        edit->SelectAll();
    }
    SetMinTrackSizeFromControl(this, IDC_INPUT_MIN_SIZE);
    return false; // the focus is set
}

bool InputText(CString& value, const CString& caption, const CString& prompt)
{
    CInput dialog(caption, nullptr, prompt);
    dialog.m_value = value;
    if (dialog.DoModal() != IDOK)
        return false;
    value = dialog.m_value;
    return true;
}

// --- CInputWithCombo

CInputWithCombo::CInputWithCombo(const CString& caption, wxWindow* parent, const CString& prompt,
                                 const CString& historyText)
    : CInput(caption, parent, prompt, IDD_INPUT_WITH_COMBO), m_history(SplitHistory(historyText))
{
    if (!m_history.empty())
        m_value = m_history.front();
    CutHistory();
    Bind(wxEVT_COMBOBOX, &CInputWithCombo::OnSelect, this, IDC_INPUT_COMBO);
    Bind(wxEVT_COMBOBOX_DROPDOWN, &CInputWithCombo::OnDropDown, this, IDC_INPUT_COMBO);
}

int CInputWithCombo::HistoryLimit()
{
    return std::max(1, GetSettings().GetInt(SettingNo::ScriptCmdBoxMRUSize));
}

std::vector<CString> CInputWithCombo::SplitHistory(const CString& historyText)
{
    // An entry that starts with a double quote is quoted: doubled quotes
    // inside stand for one, and delimiters inside belong to the entry. A
    // quote that is not closed right before a delimiter makes the entry
    // plain text (old history texts quoted nothing).
    const std::string& text = historyText.str();
    std::vector<CString> entries;
    size_t i = 0;
    while (i <= text.size()) {
        std::string entry;
        size_t end = i;
        bool quoted = false;
        if (i < text.size() && text[i] == '"') {
            // k looks for the closing quote. In the text "a|b"|c it stops at 4 with a delimiter at
            // 5, so the entry is a|b and the next one starts at 6.
            size_t k = i + 1;
            std::string inner;
            while (k < text.size()) {
                if (text[k] == '"') {
                    if (k + 1 < text.size() && text[k + 1] == '"') {
                        inner += '"';
                        k += 2;
                        continue;
                    }
                    break;
                }
                inner += text[k++];
            }
            // A quote that never closes leaves k at the end of the text; the entry is then read
            // again from i as plain text, its quote included.
            if (k < text.size() && (k + 1 == text.size() || IsHistoryDelimiter(text[k + 1]))) {
                entry = inner;
                end = k + 1;
                quoted = true;
            }
        }
        if (!quoted) {
            while (end < text.size() && !IsHistoryDelimiter(text[end]))
                ++end;
            entry = text.substr(i, end - i);
        }
        // Empty pieces are dropped, so a carriage return followed by a line feed separates two
        // entries without leaving an empty one between them.
        if (!entry.empty())
            entries.emplace_back(entry);
        i = end + 1;
    }
    return entries;
}

CString CInputWithCombo::JoinHistory(const std::vector<CString>& history)
{
    CString out;
    for (const CString& entry : history) {
        if (entry.IsEmpty())
            continue;
        if (!out.IsEmpty())
            out += AppStrings::ComboItemSeparator;
        // An entry that merely starts with a quote must be quoted as well, or SplitHistory would
        // take that quote for an opening one: "x" with its quotes is stored as """x""" and read
        // back unchanged.
        if (entry.Find(AppStrings::ComboItemSeparator) >= 0 || entry.GetAt(0) == '"') {
            CString doubled = entry;
            doubled.Replace("\"", "\"\"");
            out += "\"" + doubled + "\"";
        } else {
            out += entry;
        }
    }
    return out;
}

void CInputWithCombo::CutHistory()
{
    const size_t limit = static_cast<size_t>(HistoryLimit());
    if (m_history.size() > limit)
        m_history.resize(limit);
}

void CInputWithCombo::PutValueFirst()
{
    // The value is compared with the front entry alone; the same text further back stays where it
    // is.
    if (m_history.empty() || m_history.front() != m_value)
        m_history.insert(m_history.begin(), m_value);
}

CString CInputWithCombo::TakeValueIntoHistory()
{
    PutValueFirst();
    CutHistory();
    // The history cannot be empty here: PutValueFirst leaves at least one entry and the limit is
    // at least 1.
    return m_history.front();
}

CString CInputWithCombo::GetHistoryText()
{
    PutValueFirst();
    return JoinHistory(m_history);
}

wxComboBox* CInputWithCombo::Combo() const
{
    return GetDlgItemAs<wxComboBox>(IDC_INPUT_COMBO);
}

void CInputWithCombo::DoDataExchange(CDataExchange& dx)
{
    // The hidden edit stays in step, so a caller reading either finds the value.
    CInput::DoDataExchange(dx);
    // When the texts are read back the combo comes second, so its text is the one m_value keeps.
    DDX_Text(dx, IDC_INPUT_COMBO, m_value);
}

bool CInputWithCombo::OnInitDialog()
{
    wxComboBox* combo = Combo();
    if (combo) {
        for (const CString& entry : m_history)
            combo->Append(ToWx(entry));
        // ApplyChoice and OnDropDown count on the clearing entry being the last one. With no
        // history there is nothing to clear, and it is left out.
        if (!m_history.empty())
            combo->Append(ClearListText());
    }
    CInput::OnInitDialog();
    SetDlgItemScriptFont(this, IDC_INPUT_COMBO);
    m_resizer.AddItem(this, IDC_INPUT_COMBO, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    if (combo) {
        // The base has just given the focus to the edit, so the combo has to take it afterwards.
        combo->SetFocus();
        combo->SelectAll();
    }
    return false;
}

void CInputWithCombo::OnSelect(wxCommandEvent& event)
{
    wxComboBox* combo = Combo();
    const int chosen = event.GetSelection();
    if (!combo || chosen < 0 || chosen >= static_cast<int>(combo->GetCount()))
        return;
    // The list is changed once the toolkit has finished with the choice
    // (it puts the chosen text into the edit after announcing it).
    const wxString text = combo->GetString(static_cast<unsigned>(chosen));
    CallAfter([this, chosen, text] { ApplyChoice(chosen, text); });
}

void CInputWithCombo::ApplyChoice(int chosen, const wxString& text)
{
    wxComboBox* combo = Combo();
    if (!combo)
        return;
    const int count = static_cast<int>(combo->GetCount());
    if (chosen >= count || combo->GetString(static_cast<unsigned>(chosen)) != text)
        return; // the list changed meanwhile
    // Both the place and the text must match, so a typed command that happens to read the same
    // elsewhere in the list is an ordinary choice.
    if (chosen == count - 1 && text == ClearListText()) {
        m_history.clear();
        combo->Clear();
        m_value.Empty();
        combo->ChangeValue(wxString());
        return;
    }
    // The chosen entry moves to the front of the list and of m_history alike: choosing c from a,
    // b, c gives c, a, b in both.
    combo->Delete(static_cast<unsigned>(chosen));
    combo->Insert(text, 0);
    combo->SetSelection(0);
    const CString entry = FromWx(text);
    auto it = std::find(m_history.begin(), m_history.end(), entry);
    if (it != m_history.end())
        m_history.erase(it);
    m_history.insert(m_history.begin(), entry);
    m_value = entry;
}

void CInputWithCombo::OnDropDown(wxCommandEvent&)
{
    wxComboBox* combo = Combo();
    if (!combo)
        return;
    // The typed text becomes the value even when the list stays as it is. An empty history also
    // ends here, since its list has no clearing entry to keep last.
    m_value = FromWx(combo->GetValue());
    // An empty text is no command worth offering again.
    if (m_history.empty() || m_history.front() == m_value || m_value.IsEmpty())
        return;
    // With a limit of 3 and the history a, b, c, typing d leaves d, a, b. The list then holds d,
    // a, b, c and the clearing entry, five where 3 + 1 belong, so the item at index 3, c, is
    // deleted.
    m_history.insert(m_history.begin(), m_value);
    combo->Insert(ToWx(m_value), 0);
    CutHistory();
    // The list keeps the history's entries and the clearing entry last.
    while (combo->GetCount() > m_history.size() + 1)
        combo->Delete(static_cast<unsigned>(m_history.size()));
}
