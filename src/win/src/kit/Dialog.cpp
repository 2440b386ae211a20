/*
 * Builds a dialog from a template and leads its buttons, keys and close box to a few virtual
 * handlers. MakeWindow creates the window and fills the controls through OnInitDialog; DoModal
 * then runs it, while Create leaves showing it to the caller. The default OnOK, OnCancel and
 * OnClose all finish in EndDialog, which picks the ending that suits a modal, modeless or
 * self-deleting dialog. The key and Help functions are free functions working on the window passed
 * in, and the help shower is one value shared by the program.
 */
#include "kit/Dialog.h"

#include <utility>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "kit/DialogTemplates.h"
#include "kit/ModalRun.h"

CDialog::CDialog(int templateId, wxWindow* parent)
    : CDialogItems(this), m_templateId(templateId), m_parentWindow(parent)
{
    // Binding needs no window, so the handlers are already in place when the template is loaded
    // later.
    Bind(wxEVT_BUTTON, &CDialog::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDialog::OnCloseWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CDialog::OnCharHook, this);
}

CDialog::~CDialog() = default;

// A repeated call returns before OnInitDialog, so the controls keep what the last run left in them
// and the new arguments are ignored. The ids are stored only after the template has loaded.
bool CDialog::MakeWindow(int templateId, wxWindow* parent, bool dialogFont)
{
    if (GetHandle())
        return true; // a window is made once; a second run shows it again
    if (!DialogTemplates::CreateDialog(*this, parent, templateId, dialogFont))
        return false;
    m_templateId = templateId;
    m_parentWindow = parent;
    // The templates number these buttons 2 and 1 instead of using wxID_CANCEL and wxID_OK, so the
    // toolkit has to be told which they are.
    SetEscapeId(IDCANCEL);
    SetAffirmativeId(IDOK);
    Centre(wxBOTH);
    // The answer is not looked at: an override returning false does not stop the dialog from
    // opening.
    OnInitDialog();
    return true;
}

int CDialog::DoModal()
{
    if (!MakeWindow(m_templateId, m_parentWindow, false))
        return -1;
    return RunModal(*this);
}

bool CDialog::Create(int templateId, wxWindow* parent)
{
    return MakeWindow(templateId, parent, false);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    OnCancel();
}

void CDialog::EndDialog(int result)
{
    if (IsModal()) {
        EndModal(result);
        return;
    }
    // EndModal stores the code itself; a modeless dialog has it set here, so that GetReturnCode
    // works after the window is hidden.
    SetReturnCode(result);
    if (m_selfDeleting) {
        if (!IsBeingDeleted())
            Destroy();
    } else {
        Hide();
    }
}

bool CDialog::Layout()
{
    return GetSizer() ? wxDialog::Layout() : true;
}

void CDialog::OnButton(wxCommandEvent& event)
{
    // Buttons of pages or child windows are theirs, not this dialog's.
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!source || wxGetTopLevelParent(source) != this) {
        event.Skip();
        return;
    }
    // OK and Cancel are not skipped, which keeps wxDialog's own button handler from acting on the
    // same click. Other ids travel on to the handlers of derived classes.
    switch (event.GetId()) {
    case IDOK: OnOK(); break;
    case IDCANCEL: OnCancel(); break;
    default: event.Skip(); break;
    }
}

void CDialog::OnCloseWindow(wxCloseEvent& event)
{
    OnClose();
    // On an ordinary close OnClose has the last word, so an override may keep the dialog open.
    if (event.CanVeto() || IsBeingDeleted())
        return;
    // The program is ending: the window goes whatever the dialog said.
    if (IsModal())
        EndModal(IDCANCEL);
    else if (m_selfDeleting)
        Destroy();
    else
        Hide();
}

// The order of the tests matters. Keys with modifiers are left alone, F1 comes before the
// IWantsDialogKeys test so that Help works from an in-place edit too, and only then are Escape and
// Enter considered. With no focused window the casts give null, and Escape and the default button
// still work.
bool HandleDialogKey(wxDialog& dialog, wxKeyEvent& event, const std::function<void()>& cancel)
{
    wxWindow* focus = wxWindow::FindFocus();
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers())
        return false;
    if (key == WXK_F1)
        return PressHelpButton(dialog);
    if (dynamic_cast<IWantsDialogKeys*>(focus))
        return false;
    if (key == WXK_ESCAPE) {
        cancel();
        return true;
    }
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
        return false;
    // A multi-line edit keeps its line breaks; a focused button presses itself.
    auto* text = dynamic_cast<wxTextCtrl*>(focus);
    if ((text && text->IsMultiLine()) || dynamic_cast<wxButton*>(focus))
        return false;
    auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem());
    if (!button || !button->IsEnabled() || !button->IsShown())
        return false;
    // The click is sent as an event so that it takes the same path as a mouse click. The event
    // object must be set, because OnButton passes on events that have no source window.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

namespace {

// A static inside the function exists from its first use, whatever order the program's files are
// initialised in. It starts as an empty function.
DialogHelpShower& DialogHelp()
{
    static DialogHelpShower shower;
    return shower;
}

// The first shown and enabled button of that id below the window. Of a
// book only the page on show counts: the others may hold Help buttons of
// their own.
wxButton* ShownButton(wxWindow& window, int id)
{
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(&window)) {
        wxWindow* page = book->GetCurrentPage();
        return page ? ShownButton(*page, id) : nullptr;
    }
    for (wxWindow* child : window.GetChildren()) {
        // A hidden child is passed over with everything inside it, since its children may still
        // count as shown themselves.
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        auto* button = dynamic_cast<wxButton*>(child);
        if (button && child->GetId() == id && child->IsEnabled())
            return button;
        if (wxButton* inner = ShownButton(*child, id))
            return inner;
    }
    return nullptr;
}

} // namespace

bool PressHelpButton(wxWindow& window)
{
    // Id 9 is looked for in the whole window first, so it wins over a wxID_HELP button that stands
    // earlier in the child order.
    wxButton* button = ShownButton(window, IDHELP);
    if (!button)
        button = ShownButton(window, wxID_HELP);
    if (!button)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

DialogHelpShower SetDialogHelpShower(DialogHelpShower shower)
{
    return std::exchange(DialogHelp(), std::move(shower));
}

void ShowDialogHelp(int topic)
{
    if (DialogHelp())
        DialogHelp()(topic);
}

void CDialog::OnCharHook(wxKeyEvent& event)
{
    // The lambda calls the virtual OnCancel, so an override decides about Escape as well. A key
    // that was not used is skipped and reaches the focused control as usual.
    if (!HandleDialogKey(*this, event, [this] { OnCancel(); }))
        event.Skip();
}
