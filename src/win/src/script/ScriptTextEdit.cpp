/*
 * Handles right clicks, menu commands and the Return key in a script's text control. A right click
 * records the character position and pops up a menu built for that moment; the chosen item comes
 * back through OnMenu, which runs a text operation or one of the two set-next handlers. Those two
 * share oldIndex, newIndex and undoFlip: once OnSetNextHere has filled the indexes, OnUndo moves
 * the script between them instead of undoing text, until ResetSetNext clears them. In command-box
 * mode Return is caught before the control acts on it, and the line before the caret is queued to
 * the parent.
 */
#include "script/ScriptTextEdit.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/WxText.h"
#include "script/ScriptDlg.h"
#include "script/ScriptTextMap.h"
#include "script/TScript.h"

wxDEFINE_EVENT(EVT_SCRIPT_COMMAND_LINE, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CScriptTextEdit, wxTextCtrl);

CScriptTextEdit::CScriptTextEdit()
{
    Bind(wxEVT_RIGHT_DOWN, &CScriptTextEdit::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &CScriptTextEdit::OnKeyDown, this);
    Bind(wxEVT_MENU, &CScriptTextEdit::OnMenu, this);
}

// Setting newIndex to -1 is what gives Undo back to the text, since OnUndo tests that value alone.
void CScriptTextEdit::ResetSetNext()
{
    undoFlip = false;
    newIndex = -1;
    oldIndex = -1;
}

// Tests the immediate parent only; under any other parent the menu has no set-next item and
// OnSetNextHere merely clears the indexes.
CScriptDlg* CScriptTextEdit::GetScriptDialog() const
{
    return dynamic_cast<CScriptDlg*>(GetParent());
}

std::unique_ptr<wxMenu> CScriptTextEdit::BuildContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    const bool selected = from != to;
    bool clipboardText = false;
    // If the clipboard cannot be opened, clipboardText stays false and Paste is greyed.
    if (wxTheClipboard->Open()) {
        clipboardText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) ||
                        wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
    }
    // A recorded move enables Undo even when the text itself has nothing to undo.
    menu->Append(UiIdForCommand(ID_SCRIPT_EDIT_UNDO), "&Undo")->Enable(CanUndo() || newIndex >= 0);
    menu->AppendSeparator();
    menu->Append(UiIdForCommand(ID_SCRIPT_EDIT_CUT), "Cu&t")->Enable(selected);
    menu->Append(UiIdForCommand(ID_SCRIPT_EDIT_COPY), "&Copy")->Enable(selected);
    menu->Append(UiIdForCommand(ID_SCRIPT_EDIT_PASTE), "&Paste")->Enable(clipboardText);
    menu->Append(UiIdForCommand(ID_SCRIPT_EDIT_DELETE), "&Delete")->Enable(selected);
    menu->AppendSeparator();
    menu->Append(UiIdForCommand(ID_SCRIPT_EDIT_SELECT_ALL), "Select &All")->Enable(!IsEmpty());
    if (GetScriptDialog()) {
        menu->AppendSeparator();
        menu->Append(UiIdForCommand(ID_SCRIPT_SET_NEXT), "Set Next Command Here")->Enable(lastClickPos != 0);
    }
    return menu;
}

void CScriptTextEdit::OnRightDown(wxMouseEvent& event)
{
    long position = 0;
    if (HitTest(event.GetPosition(), &position) == wxTE_HT_UNKNOWN)
        position = 0;
    // Must come before the menu is built: BuildContextMenu reads lastClickPos to enable the
    // set-next item, and OnSetNextHere uses it later.
    SetClickPosition(position);
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    PopupMenu(menu.get(), event.GetPosition());
}

void CScriptTextEdit::OnSetNextHere()
{
    oldIndex = -1;
    newIndex = -1;
    CScriptDlg* dialog = GetScriptDialog();
    if (!dialog)
        return;
    TScript* script = dialog->GetScript();
    oldIndex = script ? script->current : -1;
    dialog->SetNextStatement(lastClickPos, true);
    // Fetched again so that newIndex comes from the script the dialog holds after the move;
    // without one it is -1 and Undo stays with the text.
    script = dialog->GetScript();
    newIndex = script ? script->current : -1;
}

void CScriptTextEdit::OnUndo()
{
    if (newIndex < 0) {
        Undo();
        return;
    }
    if (CScriptDlg* dialog = GetScriptDialog())
        dialog->SetNextStatement(undoFlip ? newIndex : oldIndex, false);
    // With oldIndex 3, newIndex 7 and undoFlip false, successive Undos go to 3, 7, 3 and so on.
    // The false passed above marks the number as a statement index, where OnSetNextHere passes a
    // character position with true.
    undoFlip = !undoFlip;
}

void CScriptTextEdit::OnMenu(wxCommandEvent& event)
{
    // Menu items carry their commands shifted below the toolkit's limit.
    switch (CommandForUiId(event.GetId())) {
    case ID_SCRIPT_SET_NEXT: OnSetNextHere(); break;
    case ID_SCRIPT_EDIT_UNDO: OnUndo(); break;
    case ID_SCRIPT_EDIT_CUT: Cut(); break;
    case ID_SCRIPT_EDIT_COPY: Copy(); break;
    case ID_SCRIPT_EDIT_PASTE: Paste(); break;
    case ID_SCRIPT_EDIT_DELETE: {
        long from = 0;
        long to = 0;
        GetSelection(&from, &to);
        if (from != to)
            Remove(from, to);
        break;
    }
    case ID_SCRIPT_EDIT_SELECT_ALL:
        SelectAll();
        ShowPosition(GetInsertionPoint());
        break;
    default: event.Skip(); break;
    }
}

bool CScriptTextEdit::HandleCommandBoxReturn()
{
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    // Positions and the text in stored form, so that the line and the two
    // characters stepped over are those of the stored text.
    const CString stored = ScriptTextMap::ToModelText(FromWx(GetValue()));
    const ScriptTextMap map(stored);
    lastCommandLine = GetLineBeforePos(stored, map.ToModel(from));
    if (!lastCommandLine.IsEmpty() && GetParent()) {
        auto* line = new wxCommandEvent(EVT_SCRIPT_COMMAND_LINE, GetId());
        line->SetString(ToWx(lastCommandLine));
        line->SetEventObject(this);
        // wxQueueEvent takes ownership of the event and delivers it later, so it must be on the
        // heap and must not be deleted here.
        wxQueueEvent(GetParent(), line);
    }
    const int end = map.ToModel(to);
    const std::string& s = stored.str();
    const bool atLineStart = end >= 2 && s[static_cast<size_t>(end) - 2] == '\r' &&
                             s[static_cast<size_t>(end) - 1] == '\n';
    if (to >= map.GetControlLength() || atLineStart)
        return false;
    // Steps over the stored CR LF. In "ab\r\ncd" with the caret after "ab", end is 2 and stored
    // offset 4 maps to control position 3, the start of "cd".
    const long next = map.ToControl(end + 2);
    SetSelection(next, next);
    return true;
}

void CScriptTextEdit::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (commandBoxMode && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
        if (HandleCommandBoxReturn())
            return;
    }
    // Skip lets the control handle the key itself; without it, ordinary typing would be swallowed.
    event.Skip();
}
