// The one-line text prompt of the program and its variant with a history
// drop-down (the script command box).
#pragma once

#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class wxComboBox;
class wxCommandEvent;
class wxString;

inline constexpr int IDD_INPUT = 1522;
inline constexpr int IDD_INPUT_WITH_COMBO = 1519;
inline constexpr int IDC_INPUT_EDIT = 1005;
inline constexpr int IDC_INPUT_PROMPT = 1006;
inline constexpr int IDC_INPUT_COMBO = 1203;
inline constexpr int IDC_INPUT_MIN_SIZE = 1627;

class CInput : public CPositionedDialog {
public:
    // Empty caption or prompt: the template's own texts stay. Template 0
    // means the plain input dialog.
    CInput(const CString& caption, wxWindow* parent, const CString& prompt = CString(),
           int templateId = 0);

    CString GetPositionKey() const override { return "Input_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    CString m_value; // the edited text, both ways

protected:
    CString m_caption;
    CString m_prompt;
    CDlgItemResizer m_resizer;
};

// Asks for one line of text with a modal CInput starting with value; on OK
// value becomes the entered text and the answer is true. On Cancel value
// stays as it was.
bool InputText(CString& value, const CString& caption, const CString& prompt);

class CInputWithCombo : public CInput {
public:
    // historyText: the entries, most recent first, separated by line breaks
    // or "|" (an entry holding "|" comes in double quotes, as
    // GetHistoryText writes it). The value starts as the first entry.
    CInputWithCombo(const CString& caption, wxWindow* parent, const CString& prompt,
                    const CString& historyText);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    // Puts the value at the front of the history unless it is there
    // already, keeps at most the history limit, and answers the first entry.
    CString TakeValueIntoHistory();
    // The history with the value at its front, joined with "|" for storing;
    // empty entries are left out.
    CString GetHistoryText();

    const std::vector<CString>& GetHistory() const { return m_history; }
    // `ScriptCmdBoxMRUSize`; never below 1, so the entered command is kept.
    static int HistoryLimit();
    // The last entry of the drop-down list, which empties the history.
    static const char* ClearListText() { return "[clear list]"; }

    // Splits and joins history texts as the constructor and GetHistoryText do.
    static std::vector<CString> SplitHistory(const CString& historyText);
    static CString JoinHistory(const std::vector<CString>& history);

private:
    wxComboBox* Combo() const;
    void PutValueFirst();
    void CutHistory();
    void OnSelect(wxCommandEvent& event);
    void ApplyChoice(int chosen, const wxString& text);
    void OnDropDown(wxCommandEvent& event);

    std::vector<CString> m_history;
};
