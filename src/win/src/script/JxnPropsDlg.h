// The modeless "Junction Action" dialog: the actions of one junction with
// their trigger, vehicle filter, direction and text, stepped through with a
// spin control, added and deleted. It works on copies and puts them into
// the layout's list on Add, Apply and OK; Cancel takes back only the action
// that typing into an empty dialog created.
#pragma once

#include <functional>
#include <vector>

#include <wx/weakref.h>

#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"
#include "script/JxnAction.h"

class CKZMDoc;
class CKZMView;
class CScriptTextEdit;
class Layout;
class wxCommandEvent;
class wxSpinEvent;

enum : int {
    IDD_JXN_PROPS = 870,
    IDC_JXN_TITLE = 1569,
    IDC_JXN_TRIGGER = 1578,
    IDC_JXN_CROSSED_BOX = 1570,
    IDC_JXN_VEH_KIND = 1203,
    IDC_JXN_VEH_ID = 1401,
    IDC_JXN_DIRECTION = 1573,
    IDC_JXN_TEXT = 1210,
    IDC_JXN_SPIN = 1165,
    IDC_JXN_POSITION = 1185,
    IDC_JXN_ADD = 1279,
    IDC_JXN_DELETE = 1243,
    IDC_JXN_APPLY = 4,
    IDC_JXN_HELP = 9,
};

// The trigger list's entries.
enum JxnTrigger : int { JXT_CROSSED = 0, JXT_SCENERY_CLICK = 1, JXT_DISABLED = 2 };

// Told when the dialog changed an action of the layout's list (Script
// Central shows it again); the sender is the dialog.
using JxnActionChangedListener = std::function<void(wxWindow* sender, const JxnAction& action)>;
void SetJxnActionChangedListener(JxnActionChangedListener listener);

class CJxnPropsDlg : public CModelessDialog {
public:
    CJxnPropsDlg(int junction, CKZMView& view, int actionId, wxWindow* parent);

    CString GetPositionKey() const override { return "JxnProps_Dialog"; }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Shows the junction's actions, the one of that id current (the first
    // when none matches).
    void SetJunction(int junction, CKZMView& view, int actionId);
    // Replaces the editor's selection.
    void InsertText(const CString& text);
    // Another window changed the action: shown again when it is the current one.
    void NotifyActionChanged(const JxnAction& action);
    void ApplyScriptFont();

    // --- the buttons and lists, also reached by their controls
    void OnAdd();
    void OnDelete();
    void OnApply();
    // A step down goes to the next action, a step up to the previous.
    void OnSpin(bool down);
    void OnTriggerChanged();
    void OnKindChanged();
    void OnTextChanged();

    int GetJunction() const { return m_junction; }
    const CString& GetTitleText() const { return m_title; }
    const std::vector<JxnAction>& GetWorkingList() const { return m_working; }
    int GetCurrentIndex() const { return m_current; }
    int GetPendingId() const { return m_pendingId; }
    // The vehicle ID choices as last filled.
    const std::vector<CString>& GetIdChoices() const { return m_idChoices; }
    CKZMDoc* GetDoc() const;

private:
    ::Layout* GetLayout() const;
    CScriptTextEdit* GetEdit() const;
    int GetTrigger() const;
    // The controls into an action of this junction.
    JxnAction ReadControls() const;
    void ShowCurrent();
    void FillIdChoices(int kind, const CString& selected);
    void RefreshControls();
    void Commit();
    void StoreWorkingList();
    void ClearHighlight();
    int NextLayoutId() const;
    void OnButtonClicked(wxCommandEvent& event);

    int m_junction = 0;
    wxWeakRef<CKZMDoc> m_doc; // the opening view's document
    CString m_title;
    std::vector<JxnAction> m_working;
    int m_current = 0;
    int m_pendingId = 0;
    int m_openActionId = 0; // the action to show when the window is made
    // Set while the dialog fills its own controls: no change handling.
    bool m_filling = false;
    std::vector<CString> m_idChoices;
    CDlgItemResizer m_resizer;
};
