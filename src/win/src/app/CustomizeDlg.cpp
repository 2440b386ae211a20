/*
 * Shows the Customize dialog's five pages and the read-only Keyboard Map. Handlers find their
 * controls by id, take the present buttons, keys or texts from the frame, and pass an edit to
 * Change, which gives the frame a whole new CustomizeState and refills the pages. Lists are tied
 * to their data by row number or by client data, so the filling code and the handlers must agree
 * on the order. Customize is modeless and tracked in g_open; the map is modal.
 */
#include "app/CustomizeDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/CustomizeCommands.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"
#include "app/VLToolBar.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"

namespace {

// The open dialog, or null. It is borrowed: the dialog destroys itself on closing, and its
// destructor clears this.
CCustomizeDlg* g_open = nullptr;

// CString text is read as UTF-8 here, and the handlers write text back with utf8_string; both
// directions must keep to the one encoding.
wxString Wx(const CString& text)
{
    return wxString::FromUTF8(text.c_str());
}

wxString KeyText(const CustomKey& key)
{
    return wxAcceleratorEntry(key.flags, key.code).ToString();
}

wxString KeysText(const std::vector<CustomKey>& keys)
{
    // The comma goes in front of each key but the first, so two keys read "Ctrl+S, F2" and an
    // empty list gives an empty text.
    wxString text;
    for (const CustomKey& key : keys)
        text += (text.empty() ? "" : ", ") + KeyText(key);
    return text;
}

wxButton* AddButton(wxWindow* parent, wxSizer& column, int id, const wxString& text)
{
    auto* button = new wxButton(parent, id, text);
    column.Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    return button;
}

// A list for commands, wide and tall enough for their names.
wxListBox* CommandList(wxWindow* parent, int id)
{
    auto* list = new wxListBox(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(230, 220)));
    return list;
}

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}

// WXK_NONE is counted in, so that a key press without a usable code is passed over like a lone
// Shift.
bool IsModifierKey(int code)
{
    return code == WXK_SHIFT || code == WXK_CONTROL || code == WXK_ALT || code == WXK_RAW_CONTROL ||
           code == WXK_WINDOWS_LEFT || code == WXK_WINDOWS_RIGHT || code == WXK_MENU ||
           code == WXK_NONE;
}

} // namespace

// Shift alone is not enough, since Shift with a letter is ordinary typing: Shift+A is refused,
// Ctrl+A accepted. The function keys need no modifier, so F5 and Shift+F5 both pass.
bool IsAssignableKey(const CustomKey& key)
{
    if (key.code == 0 || IsModifierKey(key.code))
        return false;
    if (key.flags & (wxACCEL_CTRL | wxACCEL_ALT))
        return true;
    return key.code >= WXK_F1 && key.code <= WXK_F24;
}

// --- the dialog

CCustomizeDlg::CCustomizeDlg(CMainFrame& frame, std::vector<CustomizeCategory> categories)
    : wxDialog(&frame, wxID_ANY, "Customize", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_frame(frame), m_categories(std::move(categories))
{
    g_open = this;
    auto* book = new wxNotebook(this, IDC_CUST_PAGES);
    // OnHelp asks this book which page is in front, and passes the page's index to the frame. The
    // order of the AddPage calls below is therefore part of what the frame's help relies on.
    m_pages = book;
    book->AddPage(MakeCommandsPage(book), "Commands");
    book->AddPage(MakeToolbarsPage(book), "Toolbars");
    book->AddPage(MakeKeyboardPage(book), "Keyboard");
    book->AddPage(MakeMenuPage(book), "Menu");
    book->AddPage(MakeOptionsPage(book), "Options");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CLOSE, "Close"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(book, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    // Esc would otherwise look for a Cancel button, which this dialog does not have.
    SetEscapeId(wxID_CLOSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, wxID_HELP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    // A modeless dialog is merely hidden by the toolkit's own close handling. Destroy deletes it,
    // which runs the destructor and lets the next opening build a new one.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Needs all the pages in place: the filling methods look their controls up by id among the
    // dialog's descendants.
    RefreshPages();
    CentreOnParent();
}

CCustomizeDlg::~CCustomizeDlg()
{
    if (g_open == this)
        g_open = nullptr;
}

CCustomizeDlg* CCustomizeDlg::Current()
{
    return g_open;
}

template <class Edit>
void CCustomizeDlg::Change(Edit edit)
{
    // The edit works on a copy, so the frame gets the finished state in one call and never a
    // half-made one. Values a caller needs from the frame or from a list's selection are best read
    // before this, as the refresh at the end refills the lists.
    CustomizeState state = m_frame.GetCustomizeState();
    edit(state);
    m_frame.SetCustomization(state);
    RefreshPages();
}

void CCustomizeDlg::RefreshPages()
{
    // The command lists of this page do not depend on the customization; just the tool-bar titles
    // and the key text under the lists can have changed.
    OnCommandChosen();
    FillBars();
    FillKeyCommands();
    FillMenuItems();
    FillOptions();
}

void CCustomizeDlg::OnHelp()
{
    m_frame.OnCustomizeHelp(m_pages->GetSelection());
}

// Gives 0 when no row is selected. A separator's row carries 0 too, so callers can take 0 as
// nothing to act on.
int CCustomizeDlg::SelectedCommand(const wxListBox& list)
{
    const int row = list.GetSelection();
    if (row == wxNOT_FOUND)
        return 0;
    // The client data is the number itself and not an address, so there is nothing to free. The
    // step through wxIntPtr keeps the conversion between pointer and int defined where their sizes
    // differ.
    return static_cast<int>(reinterpret_cast<wxIntPtr>(list.GetClientData(static_cast<unsigned>(row))));
}

// With separators, each row number is also the index in the commands given, which removing and
// moving buttons rely on. For {5, 0, 7} the list has three rows; without separators it has two,
// and row 1 would be command 7 while index 1 is the separator.
void CCustomizeDlg::FillCommands(wxListBox& list, const std::vector<int>& commands, bool separators)
{
    const int keep = list.GetSelection();
    list.Clear();
    for (int command : commands) {
        if (command == 0 && !separators)
            continue;
        const wxString name = command == 0 ? wxString("---- separator ----") : Wx(CustomizeCommandName(command));
        list.Append(name, reinterpret_cast<void*>(static_cast<wxIntPtr>(command)));
    }
    // The row number is kept, not the command, so after a removal the selection falls on the
    // command that moved up. Setting it sends no event; callers refresh what hangs on the
    // selection themselves.
    if (keep != wxNOT_FOUND && keep < static_cast<int>(list.GetCount()))
        list.SetSelection(keep);
}

// --- Commands: every category, and a command put on a tool bar

wxWindow* CCustomizeDlg::MakeCommandsPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* categories = CommandList(page, IDC_CUST_CATEGORIES);
    for (const CustomizeCategory& c : m_categories)
        categories->Append(Wx(c.name));
    auto* commands = CommandList(page, IDC_CUST_COMMANDS);
    auto* bars = new wxChoice(page, IDC_CUST_TARGET_BAR);
    // The id goes along as client data, so a row still finds its bar after OnCommandChosen has
    // changed its title.
    for (const ToolBarDef& def : FrameToolBarDefs())
        bars->Append(Wx(m_frame.GetToolBarTitle(def.id)), reinterpret_cast<void*>(static_cast<wxIntPtr>(def.id)));
    bars->SetSelection(0);

    auto* lists = new wxFlexGridSizer(2, 2, 4, 12);
    lists->AddGrowableCol(0, 1);
    lists->AddGrowableCol(1, 1);
    lists->AddGrowableRow(1, 1);
    lists->Add(Label(page, "Categories:"));
    lists->Add(Label(page, "Commands:"));
    lists->Add(categories, 1, wxEXPAND);
    lists->Add(commands, 1, wxEXPAND);

    auto* add = new wxBoxSizer(wxHORIZONTAL);
    add->Add(Label(page, "Tool bar:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    add->Add(bars, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    add->Add(new wxButton(page, IDC_CUST_ADD_TO_BAR, "Add to Tool Bar"), 0, wxALIGN_CENTER_VERTICAL);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(page, "Choose a category, then a command, and add it to a tool bar."), 0, wxBOTTOM, 8);
    column->Add(lists, 1, wxEXPAND);
    // The blank gives the line its height when the dialog is fitted to its contents;
    // OnCommandChosen puts a blank back for the same reason.
    column->Add(new wxStaticText(page, IDC_CUST_DESCRIPTION, " "), 0, wxEXPAND | wxTOP, 6);
    column->Add(add, 0, wxEXPAND | wxTOP, 8);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 10);
    page->SetSizer(outer);

    categories->Bind(wxEVT_LISTBOX, [this, categories, commands](wxCommandEvent&) {
        const int row = categories->GetSelection();
        // Emptied first so that FillCommands finds no selection to keep; otherwise the old row
        // number would select an unrelated command of the new category.
        commands->Clear();
        if (row != wxNOT_FOUND)
            FillCommands(*commands, m_categories[static_cast<size_t>(row)].commands, false);
        OnCommandChosen();
    });
    commands->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnCommandChosen(); });
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddToBar(); }, IDC_CUST_ADD_TO_BAR);
    if (!m_categories.empty()) {
        categories->SetSelection(0);
        // Selecting a row by code sends no event, so the first category's commands are filled in
        // by hand.
        FillCommands(*commands, m_categories.front().commands, false);
    }
    return page;
}

void CCustomizeDlg::OnCommandChosen()
{
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_CUST_COMMANDS));
    auto* text = static_cast<wxStaticText*>(FindWindow(IDC_CUST_DESCRIPTION));
    auto* bars = static_cast<wxChoice*>(FindWindow(IDC_CUST_TARGET_BAR));
    if (!commands || !text || !bars)
        return;
    for (unsigned i = 0; i < bars->GetCount(); ++i) {
        const int id = static_cast<int>(reinterpret_cast<wxIntPtr>(bars->GetClientData(i)));
        // Titles can change on the Toolbars page while this list stands; a row is rewritten only
        // when its text differs.
        if (bars->GetString(i) != Wx(m_frame.GetToolBarTitle(id)))
            bars->SetString(i, Wx(m_frame.GetToolBarTitle(id)));
    }
    const int command = SelectedCommand(*commands);
    wxString description;
    if (command) {
        description = Wx(CustomizeCommandName(command));
        const std::vector<CustomKey> keys = m_frame.GetCommandKeys(command);
        if (!keys.empty())
            description += "   Keys: " + KeysText(keys);
    }
    text->SetLabel(description.empty() ? wxString(" ") : description);
    // Nothing chosen means nothing to add, which is the same test OnAddToBar makes before it acts.
    FindWindow(IDC_CUST_ADD_TO_BAR)->Enable(command != 0);
}

void CCustomizeDlg::OnAddToBar()
{
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_CUST_COMMANDS));
    auto* bars = static_cast<wxChoice*>(FindWindow(IDC_CUST_TARGET_BAR));
    const int command = SelectedCommand(*commands);
    if (!command || bars->GetSelection() == wxNOT_FOUND)
        return;
    const int bar = static_cast<int>(reinterpret_cast<wxIntPtr>(bars->GetClientData(static_cast<unsigned>(bars->GetSelection()))));
    // The state holds a bar's complete button list and not the difference from the built-in one.
    // Adding C to a bar showing A and B therefore stores A, B, C.
    std::vector<int> buttons = m_frame.GetToolBarCommands(bar);
    buttons.push_back(command);
    // Indexing makes the bar's entry on its first change; a title set earlier in the same entry is
    // left as it is.
    Change([&](CustomizeState& s) { s.bars[bar].buttons = buttons; });
}

// --- Toolbars: shown or hidden, renamed, their buttons removed or moved

wxWindow* CCustomizeDlg::MakeToolbarsPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    // Rows follow FrameToolBarDefs with none left out. SelectedBar, FillBars and OnBarChecked turn
    // a row into a bar by that order, so the list must not be sorted or filtered.
    auto* bars = new wxCheckListBox(page, IDC_CUST_BARS, wxDefaultPosition, page->FromDIP(wxSize(200, 220)));
    for (const ToolBarDef& def : FrameToolBarDefs())
        bars->Append(Wx(m_frame.GetToolBarTitle(def.id)));
    bars->SetSelection(0);
    auto* name = new wxTextCtrl(page, IDC_CUST_BAR_NAME, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxTE_PROCESS_ENTER);
    auto* buttons = CommandList(page, IDC_CUST_BAR_BUTTONS);

    auto* barColumn = new wxBoxSizer(wxVERTICAL);
    barColumn->Add(Label(page, "Toolbars (checked ones are shown):"), 0, wxBOTTOM, 4);
    barColumn->Add(bars, 1, wxEXPAND);
    auto* rename = new wxBoxSizer(wxHORIZONTAL);
    rename->Add(name, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    rename->Add(new wxButton(page, IDC_CUST_RENAME_BAR, "Rename"), 0, wxALIGN_CENTER_VERTICAL);
    barColumn->Add(Label(page, "Name:"), 0, wxTOP, 8);
    barColumn->Add(rename, 0, wxEXPAND | wxTOP, 2);

    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    buttonColumn->Add(Label(page, "Buttons:"), 0, wxBOTTOM, 4);
    buttonColumn->Add(buttons, 1, wxEXPAND);

    auto* actions = new wxBoxSizer(wxVERTICAL);
    // A blank label is measured to push the buttons down by the height of the list's heading plus
    // the 4 pixels under it, so the first button lines up with the top of the lists.
    actions->AddSpacer(Label(page, " ")->GetBestSize().y + 4);
    AddButton(page, *actions, IDC_CUST_REMOVE_BUTTON, "Remove Button");
    AddButton(page, *actions, IDC_CUST_MOVE_UP, "Move Up");
    AddButton(page, *actions, IDC_CUST_MOVE_DOWN, "Move Down");
    actions->AddSpacer(12);
    AddButton(page, *actions, IDC_CUST_RESET_BAR, "Reset");
    AddButton(page, *actions, IDC_CUST_RESET_BARS, "Reset All");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(barColumn, 1, wxEXPAND | wxRIGHT, 12);
    row->Add(buttonColumn, 1, wxEXPAND | wxRIGHT, 12);
    row->Add(actions, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, 10);
    page->SetSizer(outer);

    bars->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillBarButtons(); });
    bars->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) { OnBarChecked(e.GetInt()); });
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRenameBar(); }, IDC_CUST_RENAME_BAR);
    // Enter in the field arrives here because the control was made with wxTE_PROCESS_ENTER;
    // without that style it would not send this event.
    name->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnRenameBar(); });
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveButton(); }, IDC_CUST_REMOVE_BUTTON);
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveButton(-1); }, IDC_CUST_MOVE_UP);
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveButton(1); }, IDC_CUST_MOVE_DOWN);
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetBar(); }, IDC_CUST_RESET_BAR);
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Dropping the entries takes away changed button lists and changed titles alike. Whether a
        // bar is shown is not touched here.
        Change([](CustomizeState& s) { s.bars.clear(); });
    }, IDC_CUST_RESET_BARS);
    return page;
}

// Gives 0 for no selection, for a row past the table and for a page not yet made, so callers test
// for 0 before they use it as a bar.
int CCustomizeDlg::SelectedBar() const
{
    auto* bars = static_cast<wxCheckListBox*>(FindWindow(IDC_CUST_BARS));
    const int row = bars ? bars->GetSelection() : wxNOT_FOUND;
    if (row == wxNOT_FOUND || row >= static_cast<int>(FrameToolBarDefs().size()))
        return 0;
    return FrameToolBarDefs()[static_cast<size_t>(row)].id;
}

void CCustomizeDlg::FillBars()
{
    auto* bars = static_cast<wxCheckListBox*>(FindWindow(IDC_CUST_BARS));
    if (!bars)
        return;
    const std::vector<ToolBarDef>& defs = FrameToolBarDefs();
    for (size_t i = 0; i < defs.size() && i < bars->GetCount(); ++i) {
        const unsigned row = static_cast<unsigned>(i);
        const wxString title = Wx(m_frame.GetToolBarTitle(defs[i].id));
        if (bars->GetString(row) != title)
            bars->SetString(row, title);
        CVLToolBar* bar = m_frame.GetToolBarById(defs[i].id);
        // The tick is read from the frame's panes and not from CustomizeState, as showing and
        // hiding does not go through Change. Check sends no event, so this does not lead back into
        // OnBarChecked.
        bars->Check(row, bar && m_frame.IsPaneShown(bar));
    }
    // The button list and the name field belong to the selected bar, and a change made elsewhere
    // may have altered both.
    FillBarButtons();
}

void CCustomizeDlg::FillBarButtons()
{
    auto* buttons = static_cast<wxListBox*>(FindWindow(IDC_CUST_BAR_BUTTONS));
    auto* name = static_cast<wxTextCtrl*>(FindWindow(IDC_CUST_BAR_NAME));
    const int bar = SelectedBar();
    if (!buttons || !name)
        return;
    // Separators are shown so that rows and button indexes agree. With no bar selected an empty
    // list clears the rows.
    FillCommands(*buttons, bar ? m_frame.GetToolBarCommands(bar) : std::vector<int>(), true);
    // ChangeValue sends no text event, unlike SetValue. A name typed but not yet applied is
    // replaced by the bar's present title.
    name->ChangeValue(bar ? Wx(m_frame.GetToolBarTitle(bar)) : wxString());
}

void CCustomizeDlg::OnBarChecked(int index)
{
    const std::vector<ToolBarDef>& defs = FrameToolBarDefs();
    if (index < 0 || index >= static_cast<int>(defs.size()))
        return;
    const int id = defs[static_cast<size_t>(index)].id;
    auto* bars = static_cast<wxCheckListBox*>(FindWindow(IDC_CUST_BARS));
    CVLToolBar* bar = m_frame.GetToolBarById(id);
    // The command below flips the bar, so it may be sent only when tick and bar disagree. Sent for
    // a ticked box whose bar already shows, it would hide the bar.
    const bool shown = bar && m_frame.IsPaneShown(bar);
    // The frame's own toggle command, so that the bar follows its rules.
    if (bars->IsChecked(static_cast<unsigned>(index)) != shown) {
        wxCommandEvent toggle(wxEVT_MENU, UiIdForCommand(id));
        m_frame.GetEventHandler()->ProcessEvent(toggle);
    }
    // ProcessEvent has returned by now, so this reads what the toggle really did and puts the tick
    // right if the bar did not follow.
    FillBars();
}

void CCustomizeDlg::OnRenameBar()
{
    auto* name = static_cast<wxTextCtrl*>(FindWindow(IDC_CUST_BAR_NAME));
    const int bar = SelectedBar();
    if (!bar || !name)
        return;
    CString title(name->GetValue().Strip(wxString::both).utf8_string().c_str());
    const ToolBarDef* def = FindToolBarDef(bar);
    // Typing the built-in title again counts as no renaming, so the state is given an empty title
    // and not a copy of the built-in one.
    if (def && title == def->title)
        title.Empty();
    // An empty name gives the bar back its own.
    Change([&](CustomizeState& s) { s.bars[bar].title = title; });
}

void CCustomizeDlg::OnRemoveButton()
{
    auto* buttons = static_cast<wxListBox*>(FindWindow(IDC_CUST_BAR_BUTTONS));
    const int bar = SelectedBar();
    const int row = buttons->GetSelection();
    if (!bar || row == wxNOT_FOUND)
        return;
    std::vector<int> commands = m_frame.GetToolBarCommands(bar);
    // The row comes from the list and the commands from the frame; the test keeps a row beyond the
    // present buttons from reaching erase.
    if (row >= static_cast<int>(commands.size()))
        return;
    commands.erase(commands.begin() + row);
    Change([&](CustomizeState& s) { s.bars[bar].buttons = commands; });
    // The refill keeps the row number while that row exists. Removing the last of four buttons,
    // row 3, leaves three rows, so min(3, 2) selects row 2. The test for an empty list prevents a
    // selection of -1.
    if (!buttons->IsEmpty())
        buttons->SetSelection(std::min(row, static_cast<int>(buttons->GetCount()) - 1));
}

void CCustomizeDlg::OnMoveButton(int by)
{
    auto* buttons = static_cast<wxListBox*>(FindWindow(IDC_CUST_BAR_BUTTONS));
    const int bar = SelectedBar();
    const int row = buttons->GetSelection();
    std::vector<int> commands = bar ? m_frame.GetToolBarCommands(bar) : std::vector<int>();
    const int to = row + by;
    // The test for no selection is needed besides the range: wxNOT_FOUND is -1, and moving down
    // from it gives 0, which looks like a valid target. With no bar the list is empty, so the
    // upper bound ends the call.
    if (row == wxNOT_FOUND || to < 0 || to >= static_cast<int>(commands.size()))
        return;
    std::swap(commands[static_cast<size_t>(row)], commands[static_cast<size_t>(to)]);
    Change([&](CustomizeState& s) { s.bars[bar].buttons = commands; });
    // The refill left the selection on the old row, where the neighbour now stands. Following the
    // moved button lets repeated clicks carry it further.
    buttons->SetSelection(to);
}

void CCustomizeDlg::OnResetBar()
{
    const int bar = SelectedBar();
    // The whole entry is erased, so the changed buttons and the changed title go together.
    if (bar)
        Change([&](CustomizeState& s) { s.bars.erase(bar); });
}

// --- Keyboard: keys given to commands and taken away

wxWindow* CCustomizeDlg::MakeKeyboardPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* category = new wxChoice(page, IDC_KEY_CATEGORY);
    for (const CustomizeCategory& c : m_categories)
        category->Append(Wx(c.name));
    category->SetSelection(0);
    auto* commands = CommandList(page, IDC_KEY_COMMANDS);
    auto* current = new wxListBox(page, IDC_KEY_CURRENT, wxDefaultPosition, page->FromDIP(wxSize(200, 90)));
    // Tab and Enter are to reach the field as keys, so that Ctrl+Tab or Alt+Enter can be pressed
    // as a shortcut and not be taken for moving about the dialog.
    auto* field = new wxTextCtrl(page, IDC_KEY_NEW, wxEmptyString, wxDefaultPosition,
                                 page->FromDIP(wxSize(200, -1)), wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER);
    // The text changes with each key pressed; without automatic resizing the label keeps its width
    // and the layout stays still.
    auto* owner = new wxStaticText(page, IDC_KEY_ASSIGNED_TO, " ", wxDefaultPosition,
                                   page->FromDIP(wxSize(200, -1)), wxST_NO_AUTORESIZE);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(Label(page, "Category:"), 0, wxBOTTOM, 2);
    left->Add(category, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(Label(page, "Commands:"), 0, wxBOTTOM, 2);
    left->Add(commands, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(Label(page, "Current keys:"), 0, wxBOTTOM, 2);
    right->Add(current, 1, wxEXPAND | wxBOTTOM, 6);
    right->Add(Label(page, "Press new shortcut key:"), 0, wxBOTTOM, 2);
    right->Add(field, 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(owner, 0, wxEXPAND);

    auto* actions = new wxBoxSizer(wxVERTICAL);
    actions->AddSpacer(Label(page, " ")->GetBestSize().y + 2);
    AddButton(page, *actions, IDC_KEY_ASSIGN, "Assign");
    AddButton(page, *actions, IDC_KEY_REMOVE, "Remove");
    actions->AddSpacer(12);
    AddButton(page, *actions, IDC_KEY_RESET_ALL, "Reset All");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxRIGHT, 12);
    row->Add(right, 1, wxEXPAND | wxRIGHT, 12);
    row->Add(actions, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, 10);
    page->SetSizer(outer);

    category->Bind(wxEVT_CHOICE, [this, commands](wxCommandEvent&) {
        // Cleared before the refill, since FillCommands would carry the row number over to a
        // different command of the new category.
        commands->SetSelection(wxNOT_FOUND);
        FillKeyCommands();
    });
    commands->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillCurrentKeys(); });
    field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnKeyFieldKey(e); });
    // The field shows the key pressed, never the characters typed.
    field->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAssignKey(); }, IDC_KEY_ASSIGN);
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveKey(); }, IDC_KEY_REMOVE);
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Change([](CustomizeState& s) { s.keys.clear(); });
    }, IDC_KEY_RESET_ALL);
    return page;
}

void CCustomizeDlg::FillKeyCommands()
{
    auto* category = static_cast<wxChoice*>(FindWindow(IDC_KEY_CATEGORY));
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_KEY_COMMANDS));
    if (!category || !commands)
        return;
    const int row = category->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_categories.size()))
        commands->Clear();
    else
        FillCommands(*commands, m_categories[static_cast<size_t>(row)].commands, false);
    // Called after either branch, so the keys shown never belong to a command that has left the
    // list.
    FillCurrentKeys();
}

void CCustomizeDlg::FillCurrentKeys()
{
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_KEY_COMMANDS));
    auto* current = static_cast<wxListBox*>(FindWindow(IDC_KEY_CURRENT));
    if (!commands || !current)
        return;
    current->Clear();
    const int command = SelectedCommand(*commands);
    // Keys are added in the order the frame returns them; OnRemoveKey uses the row as an index
    // into that same list.
    if (command)
        for (const CustomKey& key : m_frame.GetCommandKeys(command))
            current->Append(KeyText(key));
    if (!current->IsEmpty())
        current->SetSelection(0);
    FindWindow(IDC_KEY_REMOVE)->Enable(!current->IsEmpty());
    // The choice of command also decides whether Assign is enabled, so the state is worked out
    // again even when the pressed key is the same.
    ShowKeyOwner();
}

void CCustomizeDlg::OnKeyFieldKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Holding Ctrl sends a key press of its own before the letter's. It is dropped here so that
    // the field waits for the whole combination.
    if (IsModifierKey(code))
        return;
    int flags = 0;
    if (event.RawControlDown())
        flags |= wxACCEL_CTRL;
    if (event.AltDown())
        flags |= wxACCEL_ALT;
    if (event.ShiftDown())
        flags |= wxACCEL_SHIFT;
    // Tab without a modifier still moves on to the next control.
    if (code == WXK_TAB && flags == 0) {
        event.Skip();
        return;
    }
    // Letters are stored as capitals so that one key has one form when keys are compared: 's' is
    // 115, and 115 - 97 + 65 gives 83, 'S'. Shift is kept in the flags alone.
    m_pressed = CustomKey{flags, code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code};
    if (auto* field = static_cast<wxTextCtrl*>(FindWindow(IDC_KEY_NEW)))
        field->ChangeValue(KeyText(m_pressed));
    ShowKeyOwner();
}

void CCustomizeDlg::ShowKeyOwner()
{
    auto* owner = static_cast<wxStaticText*>(FindWindow(IDC_KEY_ASSIGNED_TO));
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_KEY_COMMANDS));
    if (!owner || !commands)
        return;
    wxString text;
    bool usable = false;
    // Code 0 means that no key has been pressed since the page opened or since the last
    // assignment; the text then stays blank and Assign disabled.
    if (m_pressed.code != 0) {
        if (!IsAssignableKey(m_pressed)) {
            text = "Use Ctrl or Alt with this key.";
        } else {
            usable = true;
            // A result of 0 stands for no holder. The holder may be the selected command itself,
            // and Assign stays enabled then.
            const int holder = m_frame.FindKeyCommand(m_pressed);
            text = holder ? "Assigned to: " + Wx(CustomizeCommandName(holder)) : wxString("Unassigned");
        }
    }
    owner->SetLabel(text.empty() ? wxString(" ") : text);
    // Enabled under the same two conditions that OnAssignKey checks again: a key that may be
    // assigned and a selected command.
    FindWindow(IDC_KEY_ASSIGN)->Enable(usable && SelectedCommand(*commands) != 0);
}

void CCustomizeDlg::OnAssignKey()
{
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_KEY_COMMANDS));
    const int command = SelectedCommand(*commands);
    if (!command || !IsAssignableKey(m_pressed))
        return;
    const CustomKey key = m_pressed;
    // Holder and key lists are read before the edit, from the state as it stands. If A holds
    // Ctrl+K and B is to get it, A's list loses the key and B's gains it in one Change, so the
    // frame is never given both.
    const int holder = m_frame.FindKeyCommand(key);
    std::vector<CustomKey> keys = m_frame.GetCommandKeys(command);
    std::vector<CustomKey> holderKeys = holder ? m_frame.GetCommandKeys(holder) : std::vector<CustomKey>();
    Change([&](CustomizeState& s) {
        // One key, one command: the one that had it gives it up.
        if (holder && holder != command) {
            holderKeys.erase(std::remove(holderKeys.begin(), holderKeys.end(), key), holderKeys.end());
            s.keys[holder] = holderKeys;
        }
        // A command given a key it already has keeps its list unchanged and does not show the key
        // twice.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
        s.keys[command] = keys;
    });
    // Cleared after Change, whose refresh still saw the old key. ShowKeyOwner therefore has to run
    // once more to blank the owner text and disable Assign.
    m_pressed = CustomKey();
    static_cast<wxTextCtrl*>(FindWindow(IDC_KEY_NEW))->ChangeValue(wxEmptyString);
    ShowKeyOwner();
}

void CCustomizeDlg::OnRemoveKey()
{
    auto* commands = static_cast<wxListBox*>(FindWindow(IDC_KEY_COMMANDS));
    auto* current = static_cast<wxListBox*>(FindWindow(IDC_KEY_CURRENT));
    const int command = SelectedCommand(*commands);
    const int row = current->GetSelection();
    std::vector<CustomKey> keys = m_frame.GetCommandKeys(command);
    if (!command || row == wxNOT_FOUND || row >= static_cast<int>(keys.size()))
        return;
    keys.erase(keys.begin() + row);
    // The remaining list is stored even when it is empty. That differs from having no entry for
    // the command, which is the state Reset All returns to.
    Change([&](CustomizeState& s) { s.keys[command] = keys; });
}

// --- Menu: the menu bar's entries renamed

wxWindow* CCustomizeDlg::MakeMenuPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* menus = new wxChoice(page, IDC_MENU_MENUS);
    // The titles come from the frame's live menu bar in its order, and FillMenuItems uses the
    // chosen row as an index into that bar.
    if (wxMenuBar* bar = m_frame.GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            menus->Append(wxMenuItem::GetLabelText(bar->GetMenuLabel(i)));
    menus->SetSelection(0);
    auto* items = new wxListBox(page, IDC_MENU_ITEMS, wxDefaultPosition, page->FromDIP(wxSize(300, 220)));
    auto* text = new wxTextCtrl(page, IDC_MENU_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(Label(page, "Menu:"), 0, wxBOTTOM, 2);
    left->Add(menus, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(Label(page, "Entries:"), 0, wxBOTTOM, 2);
    left->Add(items, 1, wxEXPAND | wxBOTTOM, 6);
    // A single & in a label marks the letter to underline; the doubled one shows as one & on the
    // screen.
    left->Add(Label(page, "Text (&& before the letter to underline; empty for its own):"), 0, wxBOTTOM, 2);
    auto* rename = new wxBoxSizer(wxHORIZONTAL);
    rename->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    rename->Add(new wxButton(page, IDC_MENU_RENAME, "Rename"), 0, wxALIGN_CENTER_VERTICAL);
    left->Add(rename, 0, wxEXPAND);

    auto* actions = new wxBoxSizer(wxVERTICAL);
    actions->AddSpacer(Label(page, " ")->GetBestSize().y + 2);
    AddButton(page, *actions, IDC_MENU_RESET, "Reset");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxRIGHT, 12);
    row->Add(actions, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, 10);
    page->SetSizer(outer);

    menus->Bind(wxEVT_CHOICE, [this, items](wxCommandEvent&) {
        // As with the key categories, the old row must not be kept for the entries of another
        // menu.
        items->SetSelection(wxNOT_FOUND);
        FillMenuItems();
    });
    items->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnMenuItemChosen(); });
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRenameMenuItem(); }, IDC_MENU_RENAME);
    text->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnRenameMenuItem(); });
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Change([](CustomizeState& s) { s.menuTexts.clear(); });
    }, IDC_MENU_RESET);
    return page;
}

void CCustomizeDlg::FillMenuItems()
{
    auto* menus = static_cast<wxChoice*>(FindWindow(IDC_MENU_MENUS));
    auto* items = static_cast<wxListBox*>(FindWindow(IDC_MENU_ITEMS));
    wxMenuBar* bar = m_frame.GetMenuBar();
    if (!menus || !items || !bar)
        return;
    const int keep = items->GetSelection();
    items->Clear();
    // Kept in step with the list: a command is stored exactly when its row is appended. Later
    // handlers turn a row back into its command through this vector.
    m_menuItemCommands.clear();
    const int row = menus->GetSelection();
    if (row != wxNOT_FOUND && row < static_cast<int>(bar->GetMenuCount()))
        for (int command : MenuCommands(*bar->GetMenu(static_cast<size_t>(row)))) {
            // A command without an item in the bar gets neither row nor entry. If the third of
            // four commands has none, row 2 stands for the fourth command.
            wxMenuItem* item = bar->FindItem(UiIdForStockCommand(command));
            if (!item)
                continue;
            m_menuItemCommands.push_back(command);
            items->Append(wxMenuItem::GetLabelText(item->GetItemLabel()));
        }
    if (keep != wxNOT_FOUND && keep < static_cast<int>(items->GetCount()))
        items->SetSelection(keep);
    OnMenuItemChosen();
}

void CCustomizeDlg::OnMenuItemChosen()
{
    auto* items = static_cast<wxListBox*>(FindWindow(IDC_MENU_ITEMS));
    auto* text = static_cast<wxTextCtrl*>(FindWindow(IDC_MENU_TEXT));
    const int row = items->GetSelection();
    wxString value;
    // The item's full label is used, not the plain text of the list, so that the & can be edited.
    // The part from the tab on is the key and is cut off: "&Save\tCtrl+S" shows as "&Save".
    if (row != wxNOT_FOUND && row < static_cast<int>(m_menuItemCommands.size()))
        if (wxMenuItem* item = m_frame.GetMenuBar()->FindItem(UiIdForStockCommand(m_menuItemCommands[static_cast<size_t>(row)])))
            value = item->GetItemLabel().BeforeFirst('\t');
    text->ChangeValue(value);
    FindWindow(IDC_MENU_RENAME)->Enable(row != wxNOT_FOUND);
}

void CCustomizeDlg::OnRenameMenuItem()
{
    auto* items = static_cast<wxListBox*>(FindWindow(IDC_MENU_ITEMS));
    auto* text = static_cast<wxTextCtrl*>(FindWindow(IDC_MENU_TEXT));
    const int row = items->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_menuItemCommands.size()))
        return;
    const int command = m_menuItemCommands[static_cast<size_t>(row)];
    // A key typed after a tab would become a second key: the text ends there.
    CString value(text->GetValue().BeforeFirst('\t').Strip(wxString::both).utf8_string().c_str());
    // An empty text, or the one GetMadeMenuText gives for the command, erases the entry, so the
    // state keeps real renamings and no copies of standing texts.
    Change([&](CustomizeState& s) {
        if (value.IsEmpty() || value == m_frame.GetMadeMenuText(command))
            s.menuTexts.erase(command);
        else
            s.menuTexts[command] = value;
    });
}

// --- Options

wxWindow* CCustomizeDlg::MakeOptionsPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(page, "Tool bars:"), 0, wxBOTTOM, 6);
    column->Add(new wxCheckBox(page, IDC_OPT_TEXT_LABELS, "Show text labels under the buttons"), 0, wxLEFT | wxBOTTOM, 6);
    column->Add(new wxCheckBox(page, IDC_OPT_SCREEN_TIPS, "Show ScreenTips on tool bars"), 0, wxLEFT | wxBOTTOM, 6);
    column->Add(new wxCheckBox(page, IDC_OPT_KEYS_IN_TIPS, "Show shortcut keys in ScreenTips"), 0, wxLEFT | wxBOTTOM, 6);
    column->AddSpacer(12);
    column->Add(Label(page, "Every change to tool bars, keys, menus and options:"), 0, wxBOTTOM, 6);
    column->Add(new wxButton(page, IDC_OPT_RESET_ALL, "Reset All Customization"), 0, wxLEFT, 6);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 10);
    page->SetSizer(outer);
    // Check box events travel up to the parent, so one handler on the page serves the three boxes.
    page->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnOptionChanged(); });
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Assigning a fresh state resets bars, keys, menu texts and options in one step, including
        // members added to the state later.
        Change([](CustomizeState& s) { s = CustomizeState(); });
    }, IDC_OPT_RESET_ALL);
    return page;
}

void CCustomizeDlg::FillOptions()
{
    const CustomizeOptions& o = m_frame.GetCustomizeState().options;
    // SetValue on a check box sends no event, so filling the page does not run OnOptionChanged and
    // start another Change.
    auto set = [this](int id, bool on) {
        if (auto* box = static_cast<wxCheckBox*>(FindWindow(id)))
            box->SetValue(on);
    };
    set(IDC_OPT_TEXT_LABELS, o.textLabels);
    set(IDC_OPT_SCREEN_TIPS, o.screenTips);
    set(IDC_OPT_KEYS_IN_TIPS, o.keysInTips);
    // Without tips there is nowhere to show the keys. The box is greyed but keeps its tick, and
    // OnOptionChanged reads a greyed box as well, so the choice survives turning tips off and on.
    if (wxWindow* keys = FindWindow(IDC_OPT_KEYS_IN_TIPS))
        keys->Enable(o.screenTips);
}

void CCustomizeDlg::OnOptionChanged()
{
    auto on = [this](int id) { return static_cast<wxCheckBox*>(FindWindow(id))->GetValue(); };
    // The values fill the struct by position, so this order must match the order of the members in
    // CustomizeOptions.
    const CustomizeOptions o{on(IDC_OPT_TEXT_LABELS), on(IDC_OPT_SCREEN_TIPS), on(IDC_OPT_KEYS_IN_TIPS)};
    Change([&](CustomizeState& s) { s.options = o; });
}

// --- the keyboard map

CKeyboardMapDlg::CKeyboardMapDlg(wxWindow* parent, CMainFrame& frame, std::vector<CustomizeCategory> categories)
    : wxDialog(parent, wxID_ANY, "Keyboard Map", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_frame(frame), m_categories(std::move(categories))
{
    auto* category = new wxChoice(this, IDC_MAP_CATEGORY);
    for (const CustomizeCategory& c : m_categories)
        category->Append(Wx(c.name));
    auto* list = new wxListCtrl(this, IDC_MAP_LIST, wxDefaultPosition, FromDIP(wxSize(460, 360)),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn("Command", wxLIST_FORMAT_LEFT, FromDIP(260));
    list->AppendColumn("Keys", wxLIST_FORMAT_LEFT, FromDIP(170));

    auto* choose = new wxBoxSizer(wxHORIZONTAL);
    choose->Add(new wxStaticText(this, wxID_ANY, "Category:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    choose->Add(category, 1, wxALIGN_CENTER_VERTICAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(choose, 0, wxEXPAND | wxALL, 8);
    top->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // With the Cancel id the toolkit ends the dialog on a click or on Esc, and no handler has to
    // be bound.
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    category->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { Fill(e.GetSelection()); });
    // "All Commands" comes last.
    const int all = static_cast<int>(m_categories.size()) - 1;
    // Choosing by code sends no event, so Fill is called directly afterwards.
    category->SetSelection(all);
    Fill(all);
    CentreOnParent();
}

void CKeyboardMapDlg::Fill(int category)
{
    auto* list = static_cast<wxListCtrl*>(FindWindow(IDC_MAP_LIST));
    // Emptied before the range test, so a category out of range leaves an empty list and not the
    // rows of the one before.
    list->DeleteAllItems();
    if (category < 0 || category >= static_cast<int>(m_categories.size()))
        return;
    long row = 0;
    for (int command : m_categories[static_cast<size_t>(category)].commands) {
        // InsertItem returns the row where the item really landed; the keys go into column 1 of
        // that row.
        const long at = list->InsertItem(row++, Wx(CustomizeCommandName(command)));
        list->SetItem(at, 1, KeysText(m_frame.GetCommandKeys(command)));
    }
}

// --- opening them

void OpenCustomizeDialog(CMainFrame& frame, const std::vector<CustomizeCategory>& categories)
{
    // A dialog already open is brought forward with the categories it was built with; the ones
    // passed now are not used.
    if (CCustomizeDlg* open = CCustomizeDlg::Current()) {
        open->Show();
        open->Raise();
        return;
    }
    // Not deleted here: the dialog is modeless, outlives this call and destroys itself when it is
    // closed.
    auto* dialog = new CCustomizeDlg(frame, CustomizeCategoriesWith(categories));
    dialog->Show();
}

void RunKeyboardMap()
{
    CKZMApp* app = GetKZMApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    if (!frame)
        return;
    // With Customize open the map becomes its child and stands in front of it. The cast gives both
    // branches of the conditional the one type it needs.
    wxWindow* parent = CCustomizeDlg::Current() ? static_cast<wxWindow*>(CCustomizeDlg::Current()) : frame;
    // Lives on the stack, which is right for a modal run: RunModal comes back once the map is
    // closed, and the window goes with this function.
    CKeyboardMapDlg map(parent, *frame, CustomizeCategoriesWith(app->CustomizeCategories()));
    RunModal(map);
}
