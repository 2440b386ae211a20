#include "app/MainFrame.h"

#include <algorithm>
#include <array>
#include <memory>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/wupdlock.h>

#include "MessageBox.h"
#include "Profile.h"
#include "ProgramName.h"
#include "app/AboutDlg.h"
#include "app/AppPaneServices.h"
#include "app/AppWindowServices.h"
#include "app/ChildFrame.h"
#include "app/DriveCopy.h"
#include "app/FrameDockArt.h"
#include "app/FrameMessages.h"
#include "app/KZMApp.h"
#include "app/KZMAppServices.h"
#include "app/StatBar.h"
#include "app/ToolBarDefs.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "doc/UndoCommands.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/PropertySheet.h"
#include "kit/ScriptFont.h"
#include "kit/ToolbarButtons.h"
#include "kit/WindowPos.h"
#include "panels/CarBar.h"
#include "panels/LocoViewPane.h"
#include "panels/PanelBar.h"
#include "view/JxnBar.h"
#include "view/KZMView.h"
#include "view/MapViewBar.h"

namespace {

// The tool bars' window style: text labels under the images and an
// overflow button at the end.
constexpr long kToolBarStyle = wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_TEXT | wxAUI_TB_OVERFLOW;

// Pane names in the saved arrangement: the caption without blanks.
wxString PaneName(const char* caption)
{
    wxString name = wxString::FromUTF8(caption);
    name.Replace(" ", "");
    return name;
}

// Files dropped on the frame open as documents.
class CFrameDropTarget : public wxFileDropTarget {
public:
    explicit CFrameDropTarget(CMainFrame& frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        return m_frame.OpenDroppedFiles(files);
    }

private:
    CMainFrame& m_frame;
};

// Commands of the menus and tool bars that the active view answers.
bool IsViewCommand(int id)
{
    return id == ID_VIEW_ZOOM_IN || id == ID_VIEW_ZOOM_OUT || id == ID_VIEW_FIT_WINDOW;
}

// Every command the frame's menus and tool bars carry beyond the
// toolkit's stock ones.
bool IsFrameCommand(int id)
{
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const ToolBarDef& def : FrameToolBarDefs())
            for (const ToolButtonDef& b : def.buttons)
                if (b.command != 0)
                    all.push_back(b.command);
        const int menuOnly[] = {ID_OPEN_LAYOUT, ID_SAVE_ALL, 57635, 57634, 57637,
                                ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_FIT_WINDOW,
                                ID_REFRESH, ID_FULL_SCREEN, ID_LOCO_VIEW, ID_MAP_VIEW,
                                ID_SCHEDULE_WINDOW, ID_WINDOW_NEW, ID_WINDOW_MANAGER,
                                ID_TB_CUSTOMIZE};
        all.insert(all.end(), std::begin(menuOnly), std::end(menuOnly));
        std::sort(all.begin(), all.end());
        return all;
    }();
    return std::binary_search(ids.begin(), ids.end(), id);
}

// A pane that shows the layout document in front (the Switch and Map panes).
template <class Pane>
wxWindow* MakeFrontDocPane(wxWindow* parent, int id, const char* caption)
{
    auto* pane = new Pane(parent, id, [] {
        CKZMApp* app = GetKZMApp();
        return app ? app->GetActiveDoc() : nullptr;
    });
    pane->SetName(wxString::FromUTF8(caption));
    pane->SetLabel(wxString::FromUTF8(caption));
    return pane;
}

} // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxDocMDIParentFrame)
    EVT_MENU(wxID_ABOUT, CMainFrame::OnAbout)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_MENU_RANGE(ID_TB_FIRST, ID_TB_LAST, CMainFrame::OnToggleToolBar)
    EVT_UPDATE_UI_RANGE(0, 65535, CMainFrame::OnUpdateCommand)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, kProgramName, wxDefaultPosition,
                          wxSize(1024, 720))
{
    // The dock manager takes the erase and paints the frame's parts itself:
    // no erase to set up under every paint of a pane.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_aui.SetManagedWindow(this);
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Layouts").CenterPane());
    // The image scale must be set before the first tool bar exists.
    ApplyToolbarSize();
    SetMenuBar(CreateMainMenuBar(manager));
    GetMenuBar()->SetId(UiIdForCommand(ID_MENU_BAR));
    // Filtered now as well as on opening: GTK sizes a menu before the open
    // notice, so an item dropped then would leave an empty row behind.
    for (size_t i = 0; i < GetMenuBar()->GetMenuCount(); ++i)
        FilterPopupMenu(*GetMenuBar()->GetMenu(i));
    CreateToolBars();
    FitTopRow();
    CreatePanes();
    CreateCarAndControlBars();
    CreateStatusBarPane();
    SetTitle(kProgramName);
    m_qatList.LoadFromSettings();
    ReDockToolBar(true);
    PlaceSubToolBars();
    LoadWorkspace();
    LoadCustomization();
    ApplyVisualStyle(ReadFrameStyleSettings());
    RebuildCaptionBar(true);
    m_aui.Update();
    SetDropTarget(new CFrameDropTarget(*this));
    BindFrameCommands();
    BindBarCommands();
    BindFocusKeys();
}

CMainFrame::~CMainFrame()
{
    m_driveCopy.reset();
    StopHeartbeat();
    m_qatList.Clear();
    m_moreCommands.Clear();
    m_aui.UnInit();
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    // The frame is drawn under every paint of a pane or the layout's view;
    // its drawing events skip the command routing and the documents.
    if (IsDrawingEvent(event))
        return wxMDIParentFrame::TryBefore(event);
    const int id = event.GetId();
    // A crossed switch reaches the Switch pane before any command routing.
    if (id == ID_SWITCH_CROSSED && event.GetEventType() == wxEVT_MENU &&
        OnSwitchCrossed(static_cast<wxCommandEvent&>(event).GetInt()))
        return true;
    // Before the toolkit's document frame, whose own Exit closes at once.
    if (id == wxID_EXIT && event.GetEventType() == wxEVT_MENU) {
        OnExit(static_cast<wxCommandEvent&>(event));
        return true;
    }
    const int command = CommandForUiId(id);
    if (command == id)
        return wxDocMDIParentFrame::TryBefore(event);
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& update = static_cast<wxUpdateUIEvent&>(event);
        wxUpdateUIEvent asked(update);
        asked.SetId(command);
        const bool handled = ProcessWindowEvent(asked);
        if (asked.GetSetEnabled())
            update.Enable(asked.GetEnabled());
        if (asked.GetSetChecked())
            update.Check(asked.GetChecked());
        if (asked.GetSetText())
            update.SetText(asked.GetText());
        return handled;
    }
    if (event.GetEventType() == wxEVT_MENU) {
        std::unique_ptr<wxEvent> sent(event.Clone());
        sent->SetId(command);
        return ProcessWindowEvent(*sent);
    }
    return wxDocMDIParentFrame::TryBefore(event);
}

// --- creation

void CMainFrame::CreateToolBars()
{
    ToolbarButtonServices& buttons = GetToolbarButtonServices();
    buttons.activeToolCommand = [] { return GetActiveToolCommandId(); };
    buttons.showSubToolbar = [](const CString& name) {
        SendFrameMessage(FrameMessage::ShowToolGroup, 0, name);
    };
    // Main Tools first, then Build Tools beside it on the top row.
    for (const ToolBarDef& def : FrameToolBarDefs()) {
        CVLToolBar* bar = nullptr;
        switch (def.id) {
        case ID_TB_MAIN: bar = m_mainTools = new CVLToolBar; break;
        case ID_TB_BUILD: bar = m_buildTools = new CVLToolBar; break;
        case ID_TB_TRAIN: bar = m_trainTools = new CVLSubToolBar; break;
        case ID_TB_ARRANGE: bar = m_arrangeOptions = new CVLSubToolBar; break;
        case ID_TB_OPS: bar = m_opsTools = new CVLSubToolBar; break;
        case ID_TB_SCRIPT: bar = m_scriptTools = new CVLSubToolBar; break;
        case ID_TB_VIEW: bar = m_viewOptions = new CVLSubToolBar; break;
        case ID_TB_SCENERY: bar = m_sceneryTools = new CVLSubToolBar; break;
        default: continue;
        }
        CreateFrameToolBar(*this, kToolBarStyle, def.id, *bar, def);
        // A bar made from its resource gets its drop-down and swatch buttons.
        OnResetToolBar(def.resource);
        wxAuiPaneInfo info;
        info.Name(PaneName(def.title)).Caption(wxString::FromUTF8(def.title)).ToolbarPane();
        if (def.sub)
            info.Float().Hide();
        else
            info.Top().Row(0).Position(def.id == ID_TB_MAIN ? 0 : 1);
        AddPane(bar, info);
    }
}

void CMainFrame::FitTopRow()
{
    if (!m_mainTools || !m_buildTools)
        return;
    // Wide enough for Main Tools and Build Tools side by side, where the
    // screen allows it.
    const int row = m_mainTools->GetBestSize().x + m_buildTools->GetBestSize().x + 16;
    const int screen = wxDisplay(this).GetClientArea().width;
    if (row > GetSize().x)
        SetSize(std::min(row, screen), GetSize().y);
}

void CMainFrame::FitPaneToContent(wxAuiPaneInfo& info, wxWindow& window) const
{
    // Docked beside the layouts, the gripper takes its width from the pane's.
    wxSize extra(0, 0);
    if (info.HasGripper() && !info.HasGripperTop())
        extra.x = m_aui.GetArtProvider()->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
    info.BestSize(window.GetBestSize() + extra);
    if (window.GetMinSize().IsFullySpecified())
        info.MinSize(window.GetMinSize() + extra);
}

JxnBar* CMainFrame::GetJxnBar() const
{
    return dynamic_cast<JxnBar*>(m_switchPane);
}

MapViewBar* CMainFrame::GetMapViewBar() const
{
    return dynamic_cast<MapViewBar*>(m_mapPane);
}

void CMainFrame::AddPane(wxWindow* window, const wxAuiPaneInfo& info)
{
    if (window && window->GetHandle())
        m_aui.AddPane(window, info);
}

void CMainFrame::CreatePanes()
{
    struct PaneDef {
        wxWindow** member;
        int id;
        const char* caption;
        wxSize size;
    };
    const PaneDef panes[] = {
        {&m_clockPane, ID_PANE_CLOCK, "Clock", wxSize(100, 100)},
        {&m_schedulePane, ID_PANE_SCHEDULE, "Schedule", wxSize(100, 100)},
        {&m_trainsPane, ID_PANE_TRAINS, "Trains", wxSize(200, 100)},
        {&m_switchPane, ID_PANE_SWITCH, "Switch", wxSize(100, 100)},
        {&m_mapPane, ID_PANE_MAP, "Map", wxSize(400, 300)},
        {&m_locoViewPane, ID_PANE_LOCO_VIEW, "Loco View", wxSize(400, 100)},
    };
    for (const PaneDef& p : panes) {
        switch (p.id) {
        case ID_PANE_SWITCH: *p.member = MakeFrontDocPane<JxnBar>(this, p.id, p.caption); break;
        case ID_PANE_MAP: *p.member = MakeFrontDocPane<MapViewBar>(this, p.id, p.caption); break;
        case ID_PANE_LOCO_VIEW: *p.member = new LVBar(this, p.id); break;
        case ID_PANE_CLOCK:
        case ID_PANE_SCHEDULE:
        case ID_PANE_TRAINS: *p.member = MakeRunningPane(*this, p.id); break;
        default: break;
        }
        wxAuiPaneInfo info;
        info.Name(PaneName(p.caption)).Caption(wxString::FromUTF8(p.caption)).BestSize(p.size)
            .Gripper().Floatable().Dockable().CloseButton().Resizable().Hide();
        if (p.id == ID_PANE_SWITCH && *p.member)
            FitPaneToContent(info, **p.member);
        switch (p.id) {
        case ID_PANE_CLOCK:
            info.Float().FloatingPosition(100, 100).FloatingSize(140, 140);
            break;
        case ID_PANE_MAP:
            info.Float().FloatingPosition(100, 100).FloatingSize(400, 300);
            break;
        case ID_PANE_TRAINS: info.Left(); break;
        case ID_PANE_SCHEDULE: info.Bottom(); break;
        default: info.Right(); break; // Switch, Loco View
        }
        AddPane(*p.member, info);
    }
}

void CMainFrame::CreateCarAndControlBars()
{
    auto* carBar = new CCarBar(this, ID_PANE_CAR_BAR);
    SetCarBarWindow(carBar);
    m_carBar = carBar;
    AddPane(m_carBar, wxAuiPaneInfo()
                          .Name(PaneName(CCarBar::kPaneCaption))
                          .Caption(CCarBar::kPaneCaption)
                          .BestSize(500, 80)
                          .MinSize(100, 68)
                          .Gripper()
                          .CloseButton()
                          .Bottom()
                          .Hide());
    carBar->ShowAtStart();
    auto* controlBar = new CPanelBar(this, ID_PANE_CONTROL_BAR);
    SetPanelBarWindow(controlBar);
    m_controlBar = controlBar;
    AddPane(m_controlBar, wxAuiPaneInfo()
                              .Name(PaneName("Control Bar"))
                              .Caption("Control Bar")
                              .BestSize(500, 80)
                              .MinSize(4, 68)
                              .Gripper()
                              // Not closed while docked; View > Train Control
                              // Bar hides it.
                              .CloseButton(false)
                              .Top()
                              .Row(1)
                              .Show());
}

void CMainFrame::CreateStatusBarPane()
{
    CStatBar::CreateBar(this);
}

// --- bars and panes

wxVisualAttributes CMainFrame::GetDefaultAttributes() const
{
    if (!m_defaultAttributes)
        m_defaultAttributes = wxDocMDIParentFrame::GetDefaultAttributes();
    return *m_defaultAttributes;
}

CVLToolBar* CMainFrame::GetToolBarById(int id) const
{
    switch (id) {
    case ID_TB_MAIN: return m_mainTools;
    case ID_TB_TRAIN: return m_trainTools;
    case ID_TB_OPS: return m_opsTools;
    case ID_TB_SCRIPT: return m_scriptTools;
    case ID_TB_BUILD: return m_buildTools;
    case ID_TB_VIEW: return m_viewOptions;
    case ID_TB_ARRANGE: return m_arrangeOptions;
    case ID_TB_SCENERY: return m_sceneryTools;
    default: return nullptr;
    }
}

wxWindow* CMainFrame::GetPaneWindow(int id) const
{
    switch (id) {
    case ID_PANE_SCHEDULE: return m_schedulePane;
    case ID_PANE_CLOCK: return m_clockPane;
    case ID_PANE_SWITCH: return m_switchPane;
    case ID_PANE_TRAINS: return m_trainsPane;
    case ID_PANE_MAP: return m_mapPane;
    case ID_PANE_CAR_BAR: return m_carBar;
    case ID_PANE_CONTROL_BAR: return m_controlBar;
    case ID_PANE_LOCO_VIEW: return m_locoViewPane;
    default: return nullptr;
    }
}

wxPoint CMainFrame::GetSubToolBarAnchor(const CVLSubToolBar& bar) const
{
    wxRect r = m_controlBar ? m_controlBar->GetRect() : wxRect();
    // Before the frame shows, the screen place follows from the frame's.
    if (m_controlBar)
        r.SetPosition(IsShown() ? m_controlBar->GetScreenPosition()
                                : GetPosition() + GetClientAreaOrigin() + r.GetPosition());
    // The bar's own title decides, not the name the user may have given it.
    const ToolBarDef* def = FindToolBarDef(CommandForUiId(bar.GetId()));
    const CString title = def ? CString(def->title) : CString(bar.GetLabel().utf8_string());
    const bool below = StrStartsWith(title, "Arrange", true);
    return wxPoint(r.GetLeft(), below ? r.GetBottom() + 1 : r.GetTop());
}

wxPoint CMainFrame::GetSubToolBarPlace(const CVLSubToolBar& bar, const wxSize& size) const
{
    const wxPoint anchor = GetSubToolBarAnchor(bar);
    if (!m_controlBar || !IsShown())
        return anchor;
    const wxRect control(m_controlBar->GetScreenPosition(), m_controlBar->GetSize());
    const wxPoint above(anchor.x, control.GetTop() - size.y);
    const wxPoint below(anchor.x, control.GetBottom() + 1);
    const bool arrange = anchor.y > control.GetTop();
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const auto coversABar = [&](const wxPoint& place) {
        const wxRect r(place, size);
        if (!screen.Contains(r))
            return true;
        auto& aui = const_cast<CFrameDockManager&>(m_aui);
        for (size_t i = 0; i < aui.GetAllPanes().GetCount(); ++i) {
            const wxAuiPaneInfo& pane = aui.GetAllPanes().Item(i);
            // The layouts' area is no bar; the bar itself moves.
            if (!pane.IsShown() || !pane.window || pane.window == &bar || pane.window == GetClientWindow())
                continue;
            const wxWindow* shown = pane.IsFloating() && pane.frame ? pane.frame : pane.window;
            if (shown->IsShown() && r.Intersects(shown->GetScreenRect()))
                return true;
        }
        return false;
    };
    const std::array<wxPoint, 2> places = arrange ? std::array<wxPoint, 2>{below, above}
                                                  : std::array<wxPoint, 2>{above, below};
    for (const wxPoint& place : places)
        if (!coversABar(place))
            return place;
    // Nowhere is clear: over the layouts rather than over a bar's buttons.
    return below;
}

void CMainFrame::PlaceSubToolBars()
{
    for (int id = ID_TB_FIRST; id <= ID_TB_LAST; ++id) {
        CVLToolBar* bar = GetToolBarById(id);
        if (!bar || !bar->GetHandle() || !bar->IsSubToolBar())
            continue;
        wxAuiPaneInfo& info = m_aui.GetPane(bar);
        if (!info.IsOk())
            continue;
        const wxPoint anchor = GetSubToolBarAnchor(static_cast<CVLSubToolBar&>(*bar));
        info.Dockable().Float().FloatingPosition(anchor).Hide();
    }
    m_aui.Update();
}

void CMainFrame::ReDockMainToolBars()
{
    if (wxAuiPaneInfo& main = m_aui.GetPane(m_mainTools); main.IsOk())
        main.Dock().Top().Row(0).Position(0);
    if (m_buildTools && m_buildTools->GetHandle())
        if (wxAuiPaneInfo& build = m_aui.GetPane(m_buildTools); build.IsOk())
            build.Dock().Top().Row(0).Position(1);
    m_aui.Update();
}

void CMainFrame::RefreshToolBars()
{
    wxWindowUpdateLocker hold(this);
    for (int id = ID_TB_FIRST; id <= ID_TB_LAST; ++id) {
        CVLToolBar* bar = GetToolBarById(id);
        if (!bar || !bar->IsSubToolBar())
            continue;
        if (wxAuiPaneInfo& info = m_aui.GetPane(bar); info.IsOk() && info.IsShown())
            info.Hide();
    }
    ReDockMainToolBars();
}

void CMainFrame::ApplyTbarAuto()
{
    for (CVLSubToolBar* bar :
         {m_trainTools, m_opsTools, m_scriptTools, m_arrangeOptions, m_viewOptions, m_sceneryTools})
        HidePaneIfCreated(m_aui, bar);
    ReDockMainToolBars();
}

void CMainFrame::ReDockToolBar(bool controlBar)
{
    RefreshPanePlacement(controlBar ? m_controlBar : m_carBar);
}

void CMainFrame::RefreshPanePlacement(wxWindow* pane)
{
    if (!pane)
        return;
    const wxRect r = pane->GetRect();
    pane->SetSize(r.x, r.y + 1, r.width, 100);
    pane->SetSize(r.x, r.y, r.width, 100);
    pane->Refresh();
    m_aui.Update();
}

// --- workspace state

void CMainFrame::SaveWorkspace()
{
    const std::string text = m_aui.SavePerspective().utf8_string();
    WriteProfileString(kWorkspaceSection, kPerspectiveKey, text.c_str());
}

bool CMainFrame::LoadWorkspace()
{
    const CString text = GetProfileString(kWorkspaceSection, kPerspectiveKey, "");
    if (text.IsEmpty())
        return false;
    // A damaged text leaves the arrangement as made: the manager checks it
    // before it changes anything.
    if (!m_aui.LoadPerspective(wxString::FromUTF8(text.c_str()), true))
        return false;
    // The centre pane always shows the layouts, whatever was stored.
    m_aui.GetPane(GetClientWindow()).Show();
    m_aui.Update();
    return true;
}

void CMainFrame::SavePlacement()
{
    if (IsIconized())
        return;
    const bool maximised = IsMaximized();
    CRect rect;
    if (maximised) {
        // The rectangle to come back to from the maximised state.
        const CString stored = GetProfileString(kWindowPosSection, kPlacementKey, "");
        if (stored.IsEmpty())
            return;
        rect = ParseWindowPos(stored, nullptr);
    } else {
        const wxRect r = GetRect();
        rect = CRect(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1);
    }
    WriteProfileString(kWindowPosSection, kPlacementKey, FormatWindowPos(rect, maximised ? "1" : "0"));
}

void CMainFrame::RestorePlacement()
{
    CString extra;
    const CString stored = GetProfileString(kWindowPosSection, kPlacementKey, "");
    CRect rect = ParseWindowPos(stored, &extra);
    const bool known = !stored.IsEmpty() && rect.Width() > 0 && rect.Height() > 0;
    if (!known) {
        const wxRect r(GetPosition(), GetSize());
        rect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    }
    // The screen that shows the middle of the window, else the first.
    const CPoint middle = rect.CenterPoint();
    int index = wxDisplay::GetFromPoint(wxPoint(middle.x, middle.y));
    if (index == wxNOT_FOUND || !known)
        index = 0;
    const wxRect work = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    const CRect area(work.x, work.y, work.x + work.width, work.y + work.height);
    if (!known)
        rect.OffsetRect(area.CenterPoint().x - middle.x, area.CenterPoint().y - middle.y);
    rect = FitRectInArea(rect, area);
    SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    if (known && extra.Left(1) == "1")
        Maximize(true);
}

// --- the rest

wxFont CMainFrame::GetScriptFont() const
{
    return ::GetScriptFont();
}

bool CMainFrame::OpenDroppedFiles(const wxArrayString& files)
{
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return false;
    bool opened = false;
    for (const wxString& file : files)
        opened = manager->CreateDocument(file, wxDOC_SILENT) != nullptr || opened;
    return opened;
}

void CMainFrame::OnExit(wxCommandEvent&)
{
    // Closing the frame closes the layouts: not while the tick steps them.
    CKZMApp* app = GetKZMApp();
    if (!app) {
        Close();
        return;
    }
    app->RunOutsideTick([frame = wxWeakRef<CMainFrame>(this)] {
        if (frame)
            frame->Close();
    });
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    RunAboutBox(this);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    PrepareClose();
    event.Skip(); // the document manager asks about unsaved layouts
}

void CMainFrame::PrepareClose()
{
    // The arrangement is stored as it is outside full screen.
    if (IsFullScreen())
        OnFullScreen();
    // An edited script in Script Central is offered for saving first.
    if (CKZMApp* app = GetKZMApp())
        if (auto* sheet = dynamic_cast<CPropertySheet*>(app->ShowScriptCentral());
            sheet && sheet->GetActivePage())
            GetAppWindowServices().ConfirmSaveScriptChanges(*sheet);
    SaveWorkspace();
    SavePlacement();
    m_qatList.SaveToSettings();
    // The map keeps its settings when its window goes too; this is in case
    // the settings are written before.
    if (MapViewBar* map = GetMapViewBar())
        map->SaveSettings();
    if (auto* locoView = dynamic_cast<LVBar*>(m_locoViewPane))
        locoView->SaveSettings();
    if (GetSettings().GetBool(SettingNo::TbarAuto))
        HideSubToolBars();
}

void CMainFrame::OnToggleToolBar(wxCommandEvent& event)
{
    CVLToolBar* bar = GetToolBarById(event.GetId());
    if (!bar)
        return;
    wxAuiPaneInfo& info = m_aui.GetPane(bar);
    if (!info.IsOk())
        return;
    info.Show(!info.IsShown());
    m_aui.Update();
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    if (id >= ID_TB_FIRST && id <= ID_TB_LAST) {
        CVLToolBar* bar = GetToolBarById(id);
        const wxAuiPaneInfo& info = bar ? m_aui.GetPane(bar) : wxAuiPaneInfo();
        event.Enable(info.IsOk());
        event.Check(info.IsOk() && info.IsShown());
        return;
    }
    // Undo and Redo reach here only when no document answered them.
    if (id == ID_EDIT_UNDO || id == ID_EDIT_REDO) {
        event.Enable(false);
        return;
    }
    if (!IsFrameCommand(id)) {
        event.Skip();
        return;
    }
    if (IsViewCommand(id)) {
        wxDocManager* manager = GetDocumentManager();
        event.Enable(manager && dynamic_cast<CKZMView*>(manager->GetCurrentView()) != nullptr);
        return;
    }
    // The application answers a few itself (run control); nothing answers
    // the others yet.
    if (wxTheApp && wxTheApp->ProcessEvent(event))
        return;
    event.Enable(false);
}
