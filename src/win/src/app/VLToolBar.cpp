/*
 * Builds the frame's tool bars from their definitions, at an image size taken from the settings,
 * and gives some buttons drop-down menus or hides them. ApplyToolbarSize sets the shared scale,
 * which is read whenever a bar is created or filled. CreateFrameToolBar makes the window and fills
 * it through FillFrameToolBar, which can also refill it later with another command list. Refilling
 * drops the menu and hidden-button records, so MakeMenuButton and HideTool have to be called again
 * afterwards.
 */
#include "app/VLToolBar.h"

#include <cmath>
#include <memory>

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/FramePopups.h"
#include "app/KZMAppServices.h"
#include "app/CommandImages.h"
#include "app/CustomizeCommands.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"
#include "app/ToolbarImages.h"
#include "foundation/Settings.h"
#include "foundation/TextForms.h"
#include "foundation/Tokenizer.h"
#include "kit/CommandIds.h"
#include "kit/ToolbarButtons.h"
#include "view/tools/ToolBox.h"

namespace {

// Written by ApplyToolbarSize and read through ScaledToolImageSize; a bar already filled keeps its
// images until it is filled again.
ToolbarScale g_scale;

// A factor that is missing, not a number or not above zero keeps the
// normal size rather than making images vanish.
double FactorOrOne(const CString& text)
{
    const double f = StrToDouble(text);
    return f > 0.0 ? f : 1.0;
}

} // namespace

ToolbarScale ToolbarScaleFor(int size, const CString& factors)
{
    CString rest = factors.IsEmpty() ? CString("1.5,2.0") : factors;
    CString first;
    // The first factor serves size 1 and what remains after it serves the larger sizes: with
    // "1.5,2.0", size 1 gives 1.5 and size 2 gives 2.0. Without a first token, size 1 falls back
    // to 1.0.
    if (!SplitToken(first, rest, ","))
        first.Empty();
    ToolbarScale s;
    if (size == 0)
        s.ratio = 1.0;
    else if (size == 1)
        s.ratio = FactorOrOne(first);
    else
        s.ratio = FactorOrOne(rest);
    // A negative size takes the second factor but is not large, so ScaledToolImageSize ignores the
    // ratio.
    s.large = size > 0;
    return s;
}

void ApplyToolbarSize()
{
    const Settings& settings = GetSettings();
    g_scale = ToolbarScaleFor(settings.GetInt(SettingNo::TbarSize),
                              settings[SettingNo::TbarSizeFactors].value);
}

const ToolbarScale& GetToolbarScale()
{
    return g_scale;
}

wxSize ScaledToolImageSize()
{
    const int side = g_scale.large ? static_cast<int>(std::lround(kToolImageSize * g_scale.ratio))
                                   : kToolImageSize;
    return wxSize(side, side);
}

void CVLSubToolBar::MoveToAnchor()
{
    // While the bar is docked its parent is the main frame, and moving that would move the whole
    // window; the checks below let only a separate top-level parent through.
    wxWindow* floating = GetParent();
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    // A floating bar sits in a small frame of its own, not in the main frame.
    if (!frame || !floating || floating == frame || !floating->IsTopLevel())
        return;
    const wxPoint place = frame->GetSubToolBarPlace(*this, floating->GetSize());
    floating->Move(place);
    // The next layout of the panes keeps it there.
    if (wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(this); pane.IsOk())
        pane.FloatingPosition(place);
}

namespace {

// A command without an image of its own: its first letter on a plain tile.
wxBitmapBundle LetterImage(const wxString& name, const wxSize& size)
{
    wxBitmap bitmap(size);
    {
        // The inner block ends the device context, which frees the bitmap before the bundle is
        // made from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        dc.SetBrush(wxBrush(wxColour(225, 232, 240)));
        dc.DrawRoundedRectangle(1, 1, size.x - 2, size.y - 2, 3);
        const wxString letter = name.empty() ? wxString("?") : name.Left(1).Upper();
        wxFont font = dc.GetFont();
        // The letter is two thirds of the tile's height: 16 pixels on a 24-pixel tile.
        font.SetPixelSize(wxSize(0, size.y * 2 / 3));
        font.MakeBold();
        dc.SetFont(font);
        const wxSize extent = dc.GetTextExtent(letter);
        dc.SetTextForeground(wxColour(40, 40, 40));
        dc.DrawText(letter, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    return wxBitmapBundle(bitmap);
}

void AddCommandTool(CVLToolBar& bar, const ToolBarDef& def, int command, const wxSize& size)
{
    // Null for a command the bar's own definition does not list, such as one from another command
    // list; its name and image then come from the general command tables.
    const ToolButtonDef* own = nullptr;
    for (const ToolButtonDef& b : def.buttons)
        if (b.command == command)
            own = &b;
    wxString label;
    wxBitmapBundle image;
    if (own) {
        label = wxString::FromUTF8(own->label);
        image = ToolbarImage(own->image, size);
    } else {
        label = wxString::FromUTF8(CustomizeCommandName(command).c_str());
        image = CommandImage(command, size);
    }
    // Covers both sources: whichever has no image for the command gets the letter tile.
    if (!image.IsOk())
        image = LetterImage(label, size);
    const wxBitmap bitmap = image.GetBitmap(size);
    const wxBitmapBundle disabled =
        bitmap.IsOk() ? wxBitmapBundle(bitmap.ConvertToDisabled()) : wxBitmapBundle();
    // The button carries the converted id, which FrameToolBarCommands turns back into the command.
    bar.AddTool(UiIdForStockCommand(command), label, image, disabled,
                ToolKindForCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL, label, wxEmptyString,
                nullptr);
}

} // namespace

void FillFrameToolBar(CVLToolBar& bar, const ToolBarDef& def, const std::vector<int>& commands)
{
    // The records describe the tools about to be cleared; kept, they would give menus to new
    // buttons that happen to have the same ids.
    bar.ForgetButtonShapes();
    bar.ClearTools();
    const wxSize size = ScaledToolImageSize();
    for (int command : commands) {
        if (command == 0)
            bar.AddSeparator();
        else
            AddCommandTool(bar, def, command, size);
    }
    bar.Realize();
}

std::vector<int> FrameToolBarCommands(const CVLToolBar& bar)
{
    std::vector<int> commands;
    for (size_t i = 0; i < bar.GetToolCount(); ++i) {
        // FindToolByIndex is not a const method, hence the cast; the item is only read.
        const wxAuiToolBarItem* item = const_cast<CVLToolBar&>(bar).FindToolByIndex(static_cast<int>(i));
        if (!item)
            continue;
        // Separators become 0, so the result can be passed to FillFrameToolBar again. Tools taken
        // out by HideTool are not items of the bar and do not appear.
        if (item->GetKind() == wxITEM_SEPARATOR)
            commands.push_back(0);
        else
            commands.push_back(StockCommandForUiId(item->GetId()));
    }
    return commands;
}

void CreateFrameToolBar(wxFrame& frame, long style, int id, CVLToolBar& bar, const ToolBarDef& def)
{
    // The bar object belongs to the caller; when its window cannot be made, it is left without
    // tools.
    if (!bar.Create(&frame, UiIdForCommand(id), wxDefaultPosition, wxDefaultSize, style))
        return;
    bar.SetToolBitmapSize(ScaledToolImageSize());
    std::vector<int> commands;
    for (const ToolButtonDef& b : def.buttons)
        commands.push_back(b.command);
    FillFrameToolBar(bar, def, commands);
    bar.SetLabel(wxString::FromUTF8(def.title));
    bar.SetName(wxString::FromUTF8(def.title));
    // The overflow button stands in for the customise button.
    bar.SetOverflowVisible(true);
    wxAuiToolBarItem customize;
    customize.SetKind(wxITEM_NORMAL);
    customize.SetId(UiIdForCommand(ID_TB_CUSTOMIZE));
    customize.SetLabel("Customize...");
    wxAuiToolBarItemArray append;
    append.Add(customize);
    // The first, empty array would go before the overflowing tools; the customise entry goes after
    // them.
    bar.SetCustomOverflowItems(wxAuiToolBarItemArray(), append);
    // FillFrameToolBar has already laid the bar out, but the overflow button was added since and
    // needs room.
    bar.Realize();
}

void HidePaneIfCreated(wxAuiManager& manager, wxWindow* pane)
{
    if (!pane)
        return;
    // For a window it does not manage, the manager returns an info that is not OK. Hiding only
    // marks the pane; the change shows at the manager's next Update.
    wxAuiPaneInfo& info = manager.GetPane(pane);
    if (info.IsOk())
        info.Hide();
}

// --- drop-down buttons

bool CVLToolBar::MakeMenuButton(int toolId, const CString& label, int menuPosition, bool subToolbar)
{
    // A tool that is absent, or already taken out by HideTool, is not found, so the menu must be
    // set up before hiding.
    if (!FindTool(toolId))
        return false;
    SetToolLabel(toolId, wxString::FromUTF8(label.c_str()));
    SetToolDropDown(toolId, true);
    m_menuButtons[toolId] = MenuButton{menuPosition, subToolbar};
    BindMenuButtons();
    // The set outlives a refill, so a button made again under the same id does not get a second
    // click handler.
    if (subToolbar && m_subToolbarClicks.insert(toolId).second)
        CSubToolbarButton::Attach(*this, toolId);
    return true;
}

bool CVLToolBar::IsSubToolbarButton(int toolId) const
{
    const auto it = m_menuButtons.find(toolId);
    return it != m_menuButtons.end() && it->second.subToolbar;
}

int CVLToolBar::GetMenuButtonPosition(int toolId) const
{
    const auto it = m_menuButtons.find(toolId);
    return it == m_menuButtons.end() ? -1 : it->second.position;
}

void CVLToolBar::BindMenuButtons()
{
    // The handlers look up m_menuButtons when an event arrives, so buttons added or forgotten
    // later need no new binding; binding twice would run them twice.
    if (m_menuButtonsBound)
        return;
    m_menuButtonsBound = true;
    // Every press of a tool comes here first; only drop-down buttons act.
    Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [this](wxAuiToolBarEvent& e) {
        const auto it = m_menuButtons.find(e.GetToolId());
        // A sub tool bar button opens its menu only from the arrow; a press on its face is passed
        // on.
        if (it == m_menuButtons.end() || (it->second.subToolbar && !e.IsDropDownClicked())) {
            e.Skip();
            return;
        }
        ShowButtonMenu(e.GetToolId());
    });
    // A plain drop-down button is always there to open its menu.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        // Not skipping the event ends the search for handlers, so no later one can disable the
        // button.
        const auto it = m_menuButtons.find(e.GetId());
        if (it == m_menuButtons.end() || it->second.subToolbar)
            e.Skip();
        else
            e.Enable(true);
    });
    // A plain drop-down button sends nothing when released.
    Bind(wxEVT_TOOL, [this](wxCommandEvent& e) {
        const auto it = m_menuButtons.find(e.GetId());
        if (it == m_menuButtons.end() || it->second.subToolbar)
            e.Skip();
    });
}

bool CVLToolBar::ShowButtonMenu(int toolId)
{
    const int position = GetMenuButtonPosition(toolId);
    // False means the tool has no menu. A menu that cannot be loaded, or a missing main frame,
    // still gives true, though nothing opens.
    if (position < 0)
        return false;
    std::unique_ptr<wxMenu> menu = LoadPopupMenu(position);
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    if (!menu || !frame)
        return true;
    CMainFrame::FilterPopupMenu(*menu);
    const wxRect tool = GetToolRect(toolId);
    // The menu hangs from the button's lower left corner; a bar that is not on screen has no
    // useful corner, so the mouse position serves instead.
    const wxPoint at = IsShownOnScreen() ? ClientToScreen(tool.GetBottomLeft()) : wxGetMousePosition();
    TrackPopupAndSend(*menu, at.x, at.y, frame);
    return true;
}

// --- hidden buttons

bool CVLToolBar::HideTool(int toolId)
{
    // The index counts the tools still in the bar. Hiding A and then B of A, B, C records 0 both
    // times, so they fit back into place only in reverse order.
    const int index = GetToolIndex(toolId);
    wxAuiToolBarItem* item = FindTool(toolId);
    if (index == wxNOT_FOUND || !item)
        return false;
    // The item is copied before DeleteTool, after which the pointer is no longer valid.
    m_hidden.push_back(HiddenTool{index, *item});
    DeleteTool(toolId);
    return true;
}

bool CVLToolBar::IsToolHidden(int toolId) const
{
    for (const HiddenTool& h : m_hidden)
        if (h.item.GetId() == toolId)
            return true;
    return false;
}

void CVLToolBar::ForgetButtonShapes()
{
    // m_menuButtonsBound and m_subToolbarClicks are kept on purpose: those handlers belong to the
    // window and outlast its tools.
    m_menuButtons.clear();
    m_hidden.clear();
}
