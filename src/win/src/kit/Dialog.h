// The framework's dialog as the program's dialogs use it: made from a
// template (DialogTemplates.h), with OnInitDialog, data exchange, OK and
// Cancel handling and the dialog's end code.
//
// Buttons keep the Windows ids of their templates: OK is 1, Cancel 2, so
// end codes are IDOK, IDCANCEL and whatever a dialog passes to EndDialog.
// Escape and the caption's close box cancel (OnCancel, OnClose).
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "MessageBox.h"
#include "kit/DataExchange.h"

// A control that takes Escape and Enter itself (an in-place edit) instead
// of letting them close the dialog it sits in.
class IWantsDialogKeys {
public:
    virtual ~IWantsDialogKeys() = default;
};

// Escape cancels (calls cancel) and Enter presses the focused or the
// default button, unless the focused control takes them itself; F1
// presses the Help button. True when the key was used.
bool HandleDialogKey(wxDialog& dialog, wxKeyEvent& event, const std::function<void()>& cancel);

// The Help button of a dialog: id 9, or the toolkit's help id.
inline constexpr int IDHELP = 9;
// Presses the window's shown and enabled Help button as a click does;
// false when it has none.
bool PressHelpButton(wxWindow& window);

// Where the kit's own dialogs send their help topics: the application
// registers its help book at start-up; before that a topic shows nothing.
using DialogHelpShower = std::function<void(int topic)>;
// Answers the shower replaced.
DialogHelpShower SetDialogHelpShower(DialogHelpShower shower);
void ShowDialogHelp(int topic);

class CDialog : public wxDialog, public CDialogItems {
public:
    // No window yet: DoModal or Create makes it from the template.
    CDialog(int templateId, wxWindow* parent);
    ~CDialog() override;

    // Runs the dialog modally from its template; -1 when the template is missing.
    virtual int DoModal();
    // Makes the window modeless from the template, hidden until shown.
    bool Create(int templateId, wxWindow* parent);

    int GetTemplateId() const { return m_templateId; }
    wxWindow* GetParentWindow() const { return m_parentWindow; }
    // The object deletes itself once its window is destroyed.
    bool IsSelfDeleting() const { return m_selfDeleting; }

    // After the window and its controls exist, before it is first shown:
    // fills the controls (UpdateData(false)).
    virtual bool OnInitDialog();
    // Button 1: reads the controls and, when they are valid, ends with IDOK.
    virtual void OnOK();
    // Button 2, Escape: ends with IDCANCEL.
    virtual void OnCancel();
    // The caption's close box: OnCancel.
    virtual void OnClose();
    // Ends a modal run with the code; a modeless dialog is hidden, or
    // destroyed when it deletes itself.
    void EndDialog(int result);
    // Controls keep their template places: a lone control is not stretched
    // over the dialog as the toolkit does for windows without a sizer.
    bool Layout() override;

protected:
    // Makes the window from a template; with dialogFont the template takes
    // the program's dialog font, otherwise its own (8-point dialog face
    // when it names none). Calls OnInitDialog.
    bool MakeWindow(int templateId, wxWindow* parent, bool dialogFont);
    void SetSelfDeleting(bool on) { m_selfDeleting = on; }

private:
    void OnButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    int m_templateId;
    wxWindow* m_parentWindow;
    bool m_selfDeleting = false;
};
