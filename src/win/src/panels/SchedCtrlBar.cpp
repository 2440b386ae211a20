/*
 * Shows a running text log and handles its context menu, shortcuts and tab spacing. Text enters
 * through AppendOutput, which writes at the end and scrolls there; the user can only copy, select
 * or clear it. Menu commands go through RunCommand, which either acts on the text or flips a
 * shared setting that the next popup menu reads for its check marks. Those settings do not filter
 * anything here: whoever calls AppendOutput decides what is written. Released keys are also passed
 * to the layout view while a script runs.
 */
#include "panels/SchedCtrlBar.h"

#include <wx/menu.h>

// GTK's own: the toolkit's text control has no tab stops of its own.
#include <gtk/gtk.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "kit/ScriptFont.h"
#include "panels/PaneWindows.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "view/KZMView.h"

namespace {

constexpr int kSchedEditId = 1087;
// Tab stops every 80 dialog units: a dialog unit is a quarter of the
// font's average character width.
constexpr int kSchedTabDialogUnits = 80;

// A multi-line control's handle may be the scrolled window around the text view, so its child is
// tried too. Returns null if neither is a text view, and callers must check for that.
GtkTextView* SchedTextViewOf(const wxTextCtrl& edit)
{
    GtkWidget* widget = edit.GetHandle();
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return widget && GTK_IS_TEXT_VIEW(widget) ? GTK_TEXT_VIEW(widget) : nullptr;
}

// The toggles in menu order, with their texts.
struct SchedToggle {
    int command;
    const char* text;
    int setting;
};
// Both the menu and SettingOfCommand read this table, so a new row gets its menu item and its
// switching together. Row order matters because MakePopupMenu puts separators before particular
// commands.
constexpr SchedToggle kSchedToggles[] = {
    {ID_SCHED_SHOW_STATIONS, "Show Location Changes", SettingNo::SchWndShowStations},
    {ID_SCHED_SHOW_SCRIPTS, "Show Script Output", SettingNo::SchWndShowScripts},
    {ID_SCHED_SHOW_COMMENTS, "Show Script Comments", SettingNo::SchWndShowScriptComments},
    {ID_SCHED_SHOW_COMMANDS, "Show Script Commands", SettingNo::SchWndShowScriptCmds},
    {ID_SCHED_ECHO_STATUS, "Echo to Status Bar", SettingNo::SchWndShowOnStatbar},
};

} // namespace

SchedTextEdit::SchedTextEdit(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_SIMPLE)
{
    // The font comes first because ApplyTabStops measures its character width.
    SetFont(GetScriptFont());
    ApplyTabStops();
    // Typing never changes the text: every key is taken here.
    Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    // Key presses are swallowed above, so the shortcuts have to act on release.
    Bind(wxEVT_KEY_UP, &SchedTextEdit::OnKeyReleased, this);
    Bind(wxEVT_RIGHT_DOWN, &SchedTextEdit::OnRightDown, this);
    Bind(wxEVT_MENU, &SchedTextEdit::OnMenu, this);
}

int SchedTextEdit::SettingOfCommand(int id)
{
    for (const SchedToggle& t : kSchedToggles)
        if (t.command == id)
            return t.setting;
    return -1;
}

void SchedTextEdit::ApplyTabStops()
{
    GtkTextView* view = SchedTextViewOf(*this);
    if (!view)
        return;
    // With an average character width of 8 pixels this gives 80 * 8 / 4 = 160 pixels.
    const int pixels = kSchedTabDialogUnits * GetCharWidth() / 4;
    // One stop: the toolkit repeats it at the same spacing.
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, pixels);
    gtk_text_view_set_tabs(view, tabs);
    // The text view keeps its own copy of the array, so this one is freed here.
    pango_tab_array_free(tabs);
}

int SchedTextEdit::GetTabStopPixels() const
{
    GtkTextView* view = SchedTextViewOf(*this);
    // GTK hands back a new copy, or null while the default tabs are in use; the copy must be freed
    // below.
    PangoTabArray* tabs = view ? gtk_text_view_get_tabs(view) : nullptr;
    if (!tabs)
        return 0;
    PangoTabAlign align = PANGO_TAB_LEFT;
    gint at = 0;
    if (pango_tab_array_get_size(tabs) > 0)
        pango_tab_array_get_tab(tabs, 0, &align, &at);
    pango_tab_array_free(tabs);
    return at;
}

void SchedTextEdit::SelectEverything()
{
    SetFocus();
    // In wxWidgets the pair -1, -1 selects the whole text.
    SetSelection(-1, -1);
    ShowPosition(GetLastPosition());
}

// The text commands are tried first, then the toggles. False tells OnMenu to skip the event so
// that other handlers can see it.
bool SchedTextEdit::RunCommand(int id)
{
    switch (id) {
    case ID_SCHED_COPY: Copy(); return true;
    case ID_SCHED_SELECT_ALL: SelectEverything(); return true;
    case ID_SCHED_CLEAR_ALL: Clear(); return true;
    default: break;
    }
    const int setting = SettingOfCommand(id);
    if (setting < 0)
        return false;
    CString& value = GetSettings()[setting].value;
    // Only "1" counts as on, so any other stored value switches to "1". The reference changes the
    // shared setting in place.
    value = value == "1" ? "0" : "1";
    return true;
}

// The caller owns the returned menu. Its states are a snapshot of the selection, text and
// settings, so build a new one each time it opens.
wxMenu* SchedTextEdit::MakePopupMenu()
{
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    auto* menu = new wxMenu;
    menu->Append(UiIdForCommand(ID_SCHED_COPY), "Copy\tCtrl+C")->Enable(from != to);
    menu->Append(UiIdForCommand(ID_SCHED_SELECT_ALL), "Select All\tCtrl+A")->Enable(to != 0);
    menu->Append(UiIdForCommand(ID_SCHED_CLEAR_ALL), "Clear All")->Enable(!IsEmpty());
    for (const SchedToggle& t : kSchedToggles) {
        if (t.command == ID_SCHED_SHOW_STATIONS || t.command == ID_SCHED_ECHO_STATUS)
            menu->AppendSeparator();
        menu->AppendCheckItem(UiIdForCommand(t.command), t.text)
            ->Check(GetSettings()[t.setting].value == "1");
    }
    return menu;
}

void SchedTextEdit::OnMenu(wxCommandEvent& event)
{
    if (!RunCommand(event.GetId()))
        event.Skip();
}

void SchedTextEdit::OnRightDown(wxMouseEvent& event)
{
    // The menu has to outlive the tracking call below; the pointer deletes it on return.
    std::unique_ptr<wxMenu> menu(MakePopupMenu());
    const wxPoint screen = ClientToScreen(event.GetPosition());
    TrackPopupAndSend(*menu, screen.x, screen.y, this);
}

// Ctrl+A and Ctrl+C do not end the handling: a running script hears those releases as well.
// Forwarding needs an active document, a view and a running script, checked in that order because
// each depends on the one before.
void SchedTextEdit::OnKeyReleased(wxKeyEvent& event)
{
    if (event.ControlDown()) {
        const int key = event.GetKeyCode();
        if (key == 'A' || key == 'a')
            SelectEverything();
        else if (key == 'C' || key == 'c')
            Copy();
    }
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || !doc->GetLayout().GetScripts().AnyScriptRunning())
        return;
    // As if released over the layout view.
    wxKeyEvent released(event);
    // The handler gets a copy that names the canvas as its source, leaving the original event
    // unchanged.
    released.SetEventObject(view->GetCanvas());
    view->OnCanvasEvent(released);
}

SchedCtrlBar::SchedCtrlBar(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(100, 100), wxTAB_TRAVERSAL)
{
    SetName("Schedule");
    // The panel, as parent window, destroys the control, so m_edit is never deleted by hand.
    m_edit = new SchedTextEdit(this, kSchedEditId);
    m_edit->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, &SchedCtrlBar::OnSize, this);
    Bind(EVT_SCRIPT_FONT_CHANGED, [this](wxCommandEvent&) { OnScriptFontChanged(); });
}

void SchedCtrlBar::OnSize(wxSizeEvent& event)
{
    // Skipping lets the default size handling run as well.
    event.Skip();
    FillPaneWithChild(*this, *m_edit);
}

// The line end is added without looking at how the text ends: "A\r\n" with addLineEnd becomes
// "A\n\n".
void SchedCtrlBar::AppendOutput(const CString& text, bool addLineEnd)
{
    CString shown = text;
    // The control counts a line break as one character.
    shown.Replace("\r\n", "\n");
    if (addLineEnd)
        shown += "\n";
    // WriteText inserts at the cursor, which a click may have moved into older text, so it is put
    // at the end first.
    m_edit->SetInsertionPointEnd();
    m_edit->WriteText(PaneText(shown));
    m_edit->ShowPosition(m_edit->GetLastPosition());
}

CString SchedCtrlBar::GetOutput() const
{
    return CString(m_edit->GetValue().utf8_string());
}

// Tab stops are stored in pixels, so they must be worked out again after the new font is set;
// otherwise columns would keep the old spacing.
void SchedCtrlBar::OnScriptFontChanged()
{
    m_edit->SetFont(GetScriptFont());
    m_edit->ApplyTabStops();
    m_edit->Refresh();
}
