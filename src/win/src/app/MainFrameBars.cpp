// The main frame's bars as the user shapes them: full screen with its five
// options and the stored places of the bars it shows, the drop-down, sub
// tool-bar and swatch buttons a tool-bar reset puts in, the record button,
// and the popups with a "Load" submenu.
#include <memory>

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/CaptionBar.h"
#include "app/CommandImages.h"
#include "app/FramePopups.h"
#include "app/FullScreenOptions.h"
#include "app/KZMApp.h"
#include "app/KZMAppServices.h"
#include "app/MainFrame.h"
#include "app/ToolbarImages.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ToolbarButtons.h"
#include "script/TScript.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The tool-bar resources whose resets change buttons.
enum : int {
    // ShapeToolBar has one case for each of these; any other resource returns there before a bar
    // is touched.
    RES_MAIN_TOOLS = 104,
    RES_SCENERY_TOOLS = 121,
    RES_BUILD_TOOLS = 136,
    RES_TRAIN_TOOLS = 958,
};

// One number serves twice: it is the command that finds the button and the image shown while
// nothing records or plays. The two numbers below are images only.
constexpr int kRecordCommand = 33022;
constexpr int kRecordingImage = 32892;
constexpr int kPlayingImage = 32893;

// Right and bottom are one past the last pixel, as CRect counts them: x 10 and width 100 give
// right 110, and ToWxRect turns that back into width 100. wxRect::GetRight() would give 109 and
// lose a pixel on each round trip.
CRect ToCRect(const wxRect& r)
{
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

wxRect ToWxRect(const CRect& r)
{
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

// A direction other than the four sides, such as the centre, is stored as floating, so
// RestoreBarPlacement will float that bar at its saved rectangle.
int AlignmentForDirection(int direction)
{
    switch (direction) {
    case wxAUI_DOCK_LEFT: return BAR_ALIGN_LEFT;
    case wxAUI_DOCK_TOP: return BAR_ALIGN_TOP;
    case wxAUI_DOCK_RIGHT: return BAR_ALIGN_RIGHT;
    case wxAUI_DOCK_BOTTOM: return BAR_ALIGN_BOTTOM;
    default: return BAR_ALIGN_FLOAT;
    }
}

// Only check marks on items that can carry them: some commands sit both on
// check items and on plain ones.
void CheckIfCheckable(wxUpdateUIEvent& event, bool on)
{
    // The event object is a wxMenu only when a menu asks. For other senders, such as a tool bar,
    // the cast gives null and the mark is set directly.
    if (auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject()))
        if (wxMenuItem* item = menu->FindItem(event.GetId()); item && !item->IsCheckable())
            return;
    event.Check(on);
}

} // namespace

// Ties the full-screen, status-bar and quick-access commands to their handlers. The update
// handlers read the current state each time they run, so no check mark has to be kept in step by
// hand.
void CMainFrame::BindBarCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFullScreen(); }, ID_FULL_SCREEN);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(true);
        CheckIfCheckable(e, IsFullScreen());
    }, ID_FULL_SCREEN);
    for (int command : {ID_FS_SHOW_MAIN_MENU, ID_FS_SHOW_CONTROL_BAR, ID_FS_SHOW_CLOSE_BOX,
                        ID_FS_SHOW_TRAIN_TOOLBAR, ID_FS_SHOW_STATUS_BAR}) {
        // The command is captured by value because the handler outlives the loop variable.
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) { OnFullScreenOption(command); }, command);
        Bind(wxEVT_UPDATE_UI, [command](wxUpdateUIEvent& e) {
            e.Enable(true);
            CheckIfCheckable(e, IsFullScreenOption(FullScreenOptionForCommand(command)));
        }, command);
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ToggleStatusBar(); }, ID_VIEW_STATUS_BAR);
    // Escape leaves full screen, unless it ends a drag in progress.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers() && IsFullScreen() &&
            !wxWindow::GetCapture()) {
            OnFullScreen();
            return;
        }
        // Without Skip the key would stop here, and neither the focused control nor another
        // wxEVT_CHAR_HOOK handler would get it.
        e.Skip();
    });
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnQatCommand(e.GetId()); }, ID_QAT_FIRST,
         ID_QAT_LAST);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_QAT_FIRST, ID_QAT_LAST);
}

// --- full screen

void CMainFrame::OnFullScreen()
{
    // The same command enters and leaves. On the way out the bars are saved first, because loading
    // the old perspective overwrites the shown state and places that SaveFullScreenBars reads.
    if (IsFullScreen()) {
        SaveFullScreenBars();
        ShowFullScreen(false);
        if (!m_perspectiveBeforeFullScreen.empty())
            m_aui.LoadPerspective(m_perspectiveBeforeFullScreen, false);
        // An empty string means that no perspective waits to be put back; the next entry fills it
        // again.
        m_perspectiveBeforeFullScreen.clear();
        HidePaneIfCreated(m_aui, m_fullScreenBar);
        m_aui.GetPane(GetClientWindow()).Show();
        m_aui.Update();
        return;
    }
    // Full screen shows the layouts alone, and then the bars its options name.
    m_perspectiveBeforeFullScreen = m_aui.SavePerspective();
    // The perspective has to be saved before this loop, or it would record every bar as hidden and
    // leaving full screen would bring none back.
    for (size_t i = 0; i < m_aui.GetAllPanes().GetCount(); ++i) {
        wxAuiPaneInfo& pane = m_aui.GetAllPanes().Item(i);
        if (pane.window != GetClientWindow())
            pane.Hide();
    }
    long style = wxFULLSCREEN_ALL;
    if (IsFullScreenOption(FS_MAIN_MENU))
        style &= ~wxFULLSCREEN_NOMENUBAR;
    ShowFullScreen(true, style);
    // Made at the first entry and kept hidden between visits, so later entries only show the pane
    // again. The floating position given here holds until RestoreBarPlacement applies a stored
    // one.
    if (!m_fullScreenBar) {
        // The image alone, so that the button fits the small stored place.
        m_fullScreenBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxAUI_TB_DEFAULT_STYLE);
        m_fullScreenBar->SetName("Full Screen");
        const wxSize size = ScaledToolImageSize();
        m_fullScreenBar->SetToolBitmapSize(size);
        m_fullScreenBar->AddTool(UiIdForCommand(ID_FULL_SCREEN), "Close Full Screen",
                                 ToolbarImage("full-screen", size), "Close Full Screen");
        m_fullScreenBar->Realize();
        SetToolBarBaseColour(*m_fullScreenBar, ToWxColour(m_look.palette.bar));
        m_aui.AddPane(m_fullScreenBar, wxAuiPaneInfo()
                                           .Name("FullScreen")
                                           .Caption("Full Screen")
                                           .ToolbarPane()
                                           .Float()
                                           .FloatingPosition(12, 38)
                                           .Hide());
    }
    m_aui.GetPane(m_fullScreenBar).Show();
    // The pane has just been shown, so it is hidden again when its option is off.
    if (!IsFullScreenOption(FS_CLOSE_BOX) && IsPaneShown(m_fullScreenBar))
        m_aui.GetPane(m_fullScreenBar).Hide();
    m_aui.Update();
    // The command flips the bar rather than showing it. It works here because wxFULLSCREEN_ALL has
    // just hidden the status bar, so one flip brings it back.
    if (IsFullScreenOption(FS_STATUS_BAR)) {
        wxCommandEvent status(wxEVT_MENU, ID_VIEW_STATUS_BAR);
        ProcessWindowEvent(status);
    }
    RestoreFullScreenBars();
}

// The options are first set from what is on the screen, so a bar the user closed by other means
// than its option stays closed next time. Only shown bars then store a place; a hidden bar keeps
// the one it stored before.
void CMainFrame::SaveFullScreenBars()
{
    SetFullScreenOption(FS_CONTROL_BAR, IsPaneShown(m_controlBar));
    SetFullScreenOption(FS_TRAIN_TOOLBAR, IsPaneShown(m_trainTools));
    SetFullScreenOption(FS_CLOSE_BOX, IsPaneShown(m_fullScreenBar));
    if (IsFullScreenOption(FS_CONTROL_BAR))
        SaveBarPlacement(m_controlBar, SettingNo::FullScreenCBarRect);
    if (IsFullScreenOption(FS_TRAIN_TOOLBAR))
        SaveBarPlacement(m_trainTools, SettingNo::FullScreenTBarRect);
    if (IsFullScreenOption(FS_CLOSE_BOX))
        SaveBarPlacement(m_fullScreenBar, SettingNo::FullScreenCBoxRect);
}

// Runs last on entry, after all the bars were hidden: RestoreBarPlacement also shows the bar, so
// only those whose option is on come back.
void CMainFrame::RestoreFullScreenBars()
{
    if (IsFullScreenOption(FS_CONTROL_BAR))
        RestoreBarPlacement(m_controlBar, SettingNo::FullScreenCBarRect);
    if (IsFullScreenOption(FS_TRAIN_TOOLBAR))
        RestoreBarPlacement(m_trainTools, SettingNo::FullScreenTBarRect);
    if (IsFullScreenOption(FS_CLOSE_BOX))
        RestoreBarPlacement(m_fullScreenBar, SettingNo::FullScreenCBoxRect);
}

// Outside full screen only the stored option changes, and OnFullScreen reads it at the next entry.
// Inside, the matching bar follows at once.
void CMainFrame::OnFullScreenOption(int command)
{
    const int bit = FullScreenOptionForCommand(command);
    // Zero means that the command names no option, so there is no bit to toggle.
    if (bit == 0)
        return;
    ToggleFullScreenOption(bit);
    if (!IsFullScreen())
        return;
    const bool on = IsFullScreenOption(bit);
    auto showPane = [this, on](wxWindow* pane) {
        if (!pane)
            return;
        // GetPane gives an invalid pane for a window the manager does not hold, and IsOk keeps
        // that one from being changed.
        if (wxAuiPaneInfo& info = m_aui.GetPane(pane); info.IsOk()) {
            info.Show(on);
            m_aui.Update();
        }
    };
    switch (bit) {
    case FS_MAIN_MENU:
        if (wxMenuBar* bar = GetMenuBar()) {
            bar->Show(on);
            // Showing or hiding the menu bar changes the room left inside the frame; the size
            // event makes the frame lay itself out again.
            SendSizeEvent();
        }
        break;
    case FS_CONTROL_BAR: showPane(m_controlBar); break;
    case FS_CLOSE_BOX: showPane(m_fullScreenBar); break;
    case FS_TRAIN_TOOLBAR: showPane(m_trainTools); break;
    case FS_STATUS_BAR: {
        wxCommandEvent status(wxEVT_MENU, ID_VIEW_STATUS_BAR);
        ProcessWindowEvent(status);
        break;
    }
    default: break;
    }
}

// Flips the bar whatever the full-screen option says, so a caller that wants a given state must
// know the present one. A frame without a status bar is left as it is.
void CMainFrame::ToggleStatusBar()
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    bar->Show(!bar->IsShown());
    SendSizeEvent();
}

// --- bar placements

void CMainFrame::SaveBarPlacement(wxWindow* bar, int setting)
{
    BarPlacement placement; // neither floating nor docked: all zeros
    if (bar) {
        const wxAuiPaneInfo& info = m_aui.GetPane(bar);
        // A floating bar stores the outer rectangle of its small frame and a docked one its side
        // and its own rectangle, both in screen coordinates. A null bar, or one the manager does
        // not hold, stores the empty placement.
        if (info.IsOk() && info.IsFloating()) {
            wxWindow* frame = info.frame ? static_cast<wxWindow*>(info.frame) : bar->GetParent();
            placement.rect = ToCRect(frame->GetScreenRect());
        } else if (info.IsOk() && info.IsDocked()) {
            placement.alignment = AlignmentForDirection(info.dock_direction);
            placement.rect = ToCRect(bar->GetScreenRect());
        }
    }
    GetSettings()[setting].value = FormatBarPlacement(placement);
}

// Reads back what SaveBarPlacement wrote and shows the bar there. The rectangle counts only for a
// floating bar; a docked one gets back its side alone.
void CMainFrame::RestoreBarPlacement(wxWindow* bar, int setting)
{
    if (!bar)
        return;
    if (!m_aui.GetPane(bar).IsOk())
        return;
    const BarPlacement placement = ParseBarPlacement(GetSettings()[setting].value);
    const wxRect rect = ToWxRect(placement.rect);
    if (placement.alignment == BAR_ALIGN_FLOAT) {
        m_aui.GetPane(bar).Float().FloatingPosition(rect.GetPosition()).FloatingSize(rect.GetSize()).Show();
        // Update creates the floating frame when the pane has none yet, so the frame is looked up
        // only after it.
        m_aui.Update();
        // The floating frame takes exactly the stored rectangle.
        if (wxWindow* frame = m_aui.GetPane(bar).frame)
            frame->SetSize(rect);
        return;
    }
    wxAuiPaneInfo& info = m_aui.GetPane(bar);
    info.Dock();
    switch (DockBarIdForAlignment(placement.alignment)) {
    case DOCKBAR_TOP: info.Top(); break;
    case DOCKBAR_BOTTOM: info.Bottom(); break;
    case DOCKBAR_LEFT: info.Left(); break;
    case DOCKBAR_RIGHT: info.Right(); break;
    default: break; // the bar's own place
    }
    info.Show();
    // Docking changes only the pane's record; the bar moves when Update runs.
    m_aui.Update();
}

// --- tool-bar resets

int CMainFrame::OnResetToolBar(int resource)
{
    // A reset goes back to the stock buttons, so the ones that start hidden are hidden again.
    ShapeToolBar(resource, true);
    return 0;
}

// Called for a reset and after ApplyToolBarCustomization refills a bar. The menu buttons are made
// in both cases, but hideButtons is false when the user chose the buttons, so that none of them
// vanishes.
void CMainFrame::ShapeToolBar(int resource, bool hideButtons)
{
    auto menuButton = [](CVLToolBar* bar, int command, const char* label, int menu, bool sub) {
        if (bar)
            bar->MakeMenuButton(UiIdForCommand(command), label, menu, sub);
    };
    auto hide = [hideButtons](int command, CVLToolBar* bar) {
        if (bar && hideButtons)
            bar->HideTool(UiIdForCommand(command));
    };
    CVLToolBar* bar = nullptr;
    switch (resource) {
    case RES_MAIN_TOOLS:
        bar = m_mainTools;
        menuButton(bar, ID_TOOL_GROUP_VIEW, "View", POPUP_MENU_DISPLAY, true);
        menuButton(bar, ID_TOOL_GROUP_SCRIPT, "Scripts", POPUP_MENU_SCRIPT_TOOLS, true);
        menuButton(bar, ID_TOOL_GROUP_OPS, "Ops", POPUP_MENU_OPS_TOOLS, true);
        menuButton(bar, ID_TOOL_GROUP_TRAIN, "Train", POPUP_MENU_TRAIN, true);
        for (int command : {int(ID_REFRESH), int(ID_FULL_SCREEN), 33170, 33455})
            hide(command, bar);
        break;
    case RES_SCENERY_TOOLS:
        bar = m_sceneryTools;
        hide(ID_SCN_EDIT, bar);
        menuButton(bar, ID_TOOL_GROUP_ARRANGE, "Arrange", POPUP_MENU_SCENERY_ARRANGE, true);
        // The user may have taken the painter's button off the bar, so it is looked up before
        // anything is attached to it.
        if (bar && bar->GetHandle() && bar->FindTool(UiIdForCommand(ID_SCN_PAINTER))) {
            // The painter's button shows the style it paints with, under its image.
            bar->SetToolLabel(UiIdForCommand(ID_SCN_PAINTER), wxEmptyString);
            CColorSwatchButton::Attach(*bar, UiIdForCommand(ID_SCN_PAINTER));
        }
        break;
    case RES_BUILD_TOOLS:
        bar = m_buildTools;
        menuButton(bar, ID_TOOL_GROUP_SCENERY, "Scn Tools", POPUP_MENU_SCENERY_TOOLS, true);
        break;
    case RES_TRAIN_TOOLS:
        bar = m_trainTools;
        menuButton(bar, 115, "Add Car", POPUP_MENU_ADD_CAR, false);
        for (int command : {32827, 32773, 32828, 32774, 32831})
            hide(command, bar);
        break;
    default: return;
    }
    // The order matters: Realize measures the changed buttons, RefitToolBarPane hands the new size
    // to the pane, and Update lays the panes out with it.
    if (bar && bar->GetHandle()) {
        bar->Realize();
        RefitToolBarPane(*bar);
        m_aui.Update();
    }
}

// --- the record button

void CMainFrame::UpdateRecordButton()
{
    if (!m_scriptTools || !m_scriptTools->GetHandle())
        return;
    // Found by its command: the user may have moved or removed buttons before it.
    wxAuiToolBarItem* button = m_scriptTools->FindTool(UiIdForCommand(kRecordCommand));
    const char* text = "Record";
    int image = kRecordCommand;
    // Recording is asked first and wins over a running script. If neither holds, the text and
    // image set above stay.
    if (GetTrainOpsServices().IsRecording()) {
        text = "Recording .. Click to stop";
        image = kRecordingImage;
    } else {
        CKZMApp* app = GetKZMApp();
        CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
        Trains* trains = doc ? &doc->GetLayout().GetTrains() : nullptr;
        const int index = trains ? trains->GetSelectedIndex() : -1;
        // Each missing link, from the application to the script, ends in "Record". The index is
        // checked at both ends: with 3 trains, -1 and 3 both give no train.
        Train* train = index >= 0 && index < trains->GetCount() ? trains->GetTrainAt(index) : nullptr;
        const TScript* script = train ? train->GetScript() : nullptr;
        if (script && script->IsRunning()) {
            text = "Playing .. Click to stop";
            image = kPlayingImage;
        }
    }
    // The button is null when the user removed it; the bar is still measured and redrawn below.
    if (button) {
        const wxSize size = ScaledToolImageSize();
        const wxBitmapBundle bitmap = CommandImage(image, size);
        button->SetBitmap(bitmap);
        button->SetLabel(text);
        m_scriptTools->Refresh();
    }
    // The button takes the width of its new text at once.
    m_scriptTools->Realize();
    RefitToolBarPane(*m_scriptTools);
    m_aui.Update();
    m_scriptTools->Refresh(true);
    // Paints at once instead of waiting for the next paint event.
    m_scriptTools->Update();
}

// --- popups with a "Load" submenu

void CMainFrame::ShowPopup(int index, const wxPoint* point, bool dropLoad)
{
    // The menu belongs to this function and is freed on return, after TrackPopupAndSend is done
    // with it.
    std::unique_ptr<wxMenu> menu = LoadPopupMenu(index);
    if (!menu)
        return;
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    ::Layout* layout = doc ? &doc->GetLayout() : nullptr;
    // The result is a position, not a command, so it is used before the calls below can take items
    // out and shift it. A negative value means the menu has no such item.
    if (const int load = FindLoadItem(*menu); load >= 0) {
        wxMenuItem* item = menu->FindItemByPosition(static_cast<size_t>(load));
        if (dropLoad)
            menu->Destroy(item);
        else if (item->IsSubMenu())
            BuildLoadMenu(*menu, load, layout);
    }
    RemoveWaybillWithoutOps(*menu, layout);
    // Without a point the menu opens at the mouse. The position is in screen coordinates.
    const wxPoint at = point ? *point : wxGetMousePosition();
    FilterPopupMenu(*menu);
    TrackPopupAndSend(*menu, at.x, at.y, this);
}
