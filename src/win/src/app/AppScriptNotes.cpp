/*
 * Carries out the NOTE and NOTEBOX statements on two shared windows, one for each. The text picks
 * the action: empty hides, a leading COLOR recolours, and other text is shown. Hiding and
 * colouring look for an existing window, while the Create functions make what is lacking.
 */
#include "app/AppScriptNotes.h"

#include <wx/frame.h>
#include <wx/window.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "scenery/ScnObjStyle.h"
#include "view/KZMView.h"
#include "view/NoteBox.h"
#include "view/NoteWnd.h"

namespace {

bool IsColorText(const CString& text)
{
    return StrStartsWith(text, "COLOR", true);
}

wxWindow* MainWindow()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->MainFrame() : nullptr;
}

void MakeWindowOf(NoteWndEx& note)
{
    if (!note.GetWindow())
        note.Create(MainWindow());
}

// Climbs from the focused window through its parents, counting the window itself; a null focus
// gives false.
bool IsInside(const wxWindow* focus, const wxWindow* top)
{
    for (const wxWindow* w = focus; w; w = w->GetParent())
        if (w == top)
            return true;
    return false;
}

// Keys typed after a NOTE still drive the layout.
void GiveFocusBackToLayout(const NoteWndEx& note)
{
    wxFrame* wnd = note.GetWindow();
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    // Focus moves only when it sits in the note, so typing in some other window is not
    // interrupted.
    if (!wnd || !view || !view->GetCanvas() || !IsInside(wxWindow::FindFocus(), wnd))
        return;
    view->GetCanvas()->SetFocus();
}

} // namespace

NoteWndEx& CreateNoteWindow()
{
    NoteWndEx& note = *GetNoteWindow(true);
    MakeWindowOf(note);
    return note;
}

NoteBoxWnd& CreateNoteBoxWindow()
{
    NoteBoxWnd& box = *GetNoteBoxWindow(true);
    MakeWindowOf(box);
    return box;
}

void ApplyNoteColor(const CString& text, bool box)
{
    NoteWndEx* note = box ? GetNoteBoxWindow(false) : GetNoteWindow(false);
    if (!note || !note->GetNoteObject() || !IsColorText(text))
        return;
    // "COLOR 10,20,30" leaves "10,20,30" here. The comma sets the flag given to StringToColor;
    // "10.20.30" leaves it false.
    CString rest = text.Mid(5);
    rest.Trim();
    note->GetNoteStyle().fill.color = StringToColor(rest, rest.Find(',') >= 0);
    // A hidden window just keeps the new colour until it is shown. Update paints at once instead
    // of waiting for the next paint event.
    if (note->IsVisible()) {
        note->GetWindow()->Refresh();
        note->GetWindow()->Update();
    }
}

void ExecNoteStatement(const CString& text, bool asBox)
{
    if (asBox) {
        ExecNoteBoxStatement(text);
        return;
    }
    if (IsColorText(text)) {
        ApplyNoteColor(text, false);
        return;
    }
    if (text.IsEmpty()) {
        if (NoteWndEx* note = GetNoteWindow(false))
            note->Hide();
        return;
    }
    NoteWndEx& note = CreateNoteWindow();
    note.SetNoteText(text);
    note.Show(false);
    GiveFocusBackToLayout(note);
}

void ExecNoteBoxStatement(const CString& text)
{
    if (text.IsEmpty()) {
        if (NoteBoxWnd* box = GetNoteBoxWindow(false))
            box->Hide();
        return;
    }
    // Made before the colour test, because ApplyNoteColor looks up an existing box and makes none.
    NoteBoxWnd& box = CreateNoteBoxWindow();
    if (IsColorText(text)) {
        ApplyNoteColor(text, true);
        return;
    }
    box.SetNoteText(text);
    // Measured after the text is set, since the fit depends on it, and applied before Show so that
    // the box appears at its final size.
    const CRect r = box.CalcAutoFitRect(true);
    if (wxFrame* wnd = box.GetWindow())
        wnd->SetSize(r.left, r.top, r.Width(), r.Height());
    box.Show(true);
}
