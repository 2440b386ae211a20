// Data exchange between a dialog's fields and its controls, addressed by
// control id, in the framework's manner: a dialog or page overrides
// DoDataExchange with one DDX_ call per control, and UpdateData(false)
// fills the controls while UpdateData(true) reads and checks them.
//
// Texts keep the program's CR LF line breaks: a multi-line control shows
// them as single line breaks and gives them back as CR LF.
#pragma once

#include <stdexcept>

#include "CString.h"

class wxWindow;

class CDataExchange {
public:
    CDataExchange(wxWindow* host, bool saveAndValidate) : m_host(host), m_bSaveAndValidate(saveAndValidate) {}

    // The control of that id in the host; a missing control fails the exchange.
    wxWindow* PrepareCtrl(int id);
    // Ends the exchange: UpdateData puts the focus on the last prepared
    // control and answers false.
    [[noreturn]] void Fail();

    wxWindow* Host() const { return m_host; }
    wxWindow* LastControl() const { return m_last; }

    wxWindow* m_host;
    bool m_bSaveAndValidate;

private:
    wxWindow* m_last = nullptr;
};

// Thrown by CDataExchange::Fail; UpdateData catches it.
struct DataExchangeFailure : std::runtime_error {
    DataExchangeFailure() : std::runtime_error("data exchange failed") {}
};

// Texts of edits, combo boxes, static texts and buttons.
void DDX_Text(CDataExchange& dx, int id, CString& value);
// A number in an edit; a text that is not one is refused with a message.
void DDX_Text(CDataExchange& dx, int id, int& value);
void DDX_Text(CDataExchange& dx, int id, double& value);
// Check boxes: 0 off, 1 on, 2 undetermined (three-state boxes).
void DDX_Check(CDataExchange& dx, int id, int& value);
void DDX_Check(CDataExchange& dx, int id, bool& value);
// The first radio button of a group: the index of the chosen one among the
// radio buttons that follow it up to the next group start, -1 for none.
void DDX_Radio(CDataExchange& dx, int id, int& index);
// Combo boxes and choices: the selected index (-1 none), or the text; on
// loading, the text selects the first entry beginning with it (ignoring
// case) and is shown in an editable combo box even when none does.
void DDX_CBIndex(CDataExchange& dx, int id, int& index);
void DDX_CBString(CDataExchange& dx, int id, CString& value);
// List boxes: the selected index.
void DDX_LBIndex(CDataExchange& dx, int id, int& index);

// Range checks, effective when saving: a value outside is refused with a message.
void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum);
void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum);
void DDV_MaxChars(CDataExchange& dx, const CString& value, int count);

// Control access by id for windows made from templates.
class CDialogItems {
public:
    // The control of that id among the window's descendants, or null.
    wxWindow* GetDlgItem(int id) const;
    template <class T>
    T* GetDlgItemAs(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }
    CString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const CString& text);
    // The number at the start of the text; ok tells whether there was one.
    int GetDlgItemInt(int id, bool* ok = nullptr) const;
    void SetDlgItemInt(int id, int value);
    // 0, 1 or 2 (undetermined); 0 for a missing control.
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int check);
    void EnableDlgItem(int id, bool enable = true);
    void ShowDlgItem(int id, bool show = true);
    void GotoDlgCtrl(int id);

    // Runs DoDataExchange; false when a control refused its value.
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange& dx);

protected:
    explicit CDialogItems(wxWindow* self) : m_self(self) {}
    virtual ~CDialogItems() = default;
    CDialogItems(const CDialogItems&) = delete;
    CDialogItems& operator=(const CDialogItems&) = delete;

private:
    wxWindow* m_self;
};

// CR LF to the single line breaks of a control, and back.
CString TextToControl(const CString& text);
CString TextFromControl(const CString& text, bool multiLine);
