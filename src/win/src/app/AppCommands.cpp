// The application's commands: the ones that belong to no one layout window.
// The framework offers a command to the active view, its document, the
// child frame and the main frame first, so these act only when none of
// those answers it.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "MessageBox.h"
#include "app/AppCommandRules.h"
#include "app/AppViewCommands.h"
#include "app/AppWindowServices.h"
#include "app/CustomizeCommands.h"
#include "app/FramePopups.h"
#include "app/FrameMessages.h"
#include "app/HelpCommands.h"
#include "app/KZMApp.h"
#include "app/KZMAppServices.h"
#include "app/SoundMgr.h"
#include "app/StatBar.h"
#include "app/ToolBarDefs.h"
#include "app/VLToolBar.h"
#include "doc/DocServices.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/RunCommands.h"
#include "doc/SceneryCommandServices.h"
#include "doc/SceneryCommands.h"
#include "doc/TrackDialogs.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/FontablePropSheet.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "kit/WinUtils.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/ToolBox.h"

namespace {

using CommandFn = std::function<void(wxCommandEvent&)>;
using UpdateFn = std::function<void(wxUpdateUIEvent&)>;

// The update rule for commands that have no condition of their own; BindCommands uses it as the
// default.
void EnableAlways(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

// Gives the active document's first view, which need not be the one with the focus when a layout
// has several. Null without an active document, so callers test the result.
CKZMView* ActiveFirstView(const CKZMApp& app)
{
    CKZMDoc* doc = app.GetActiveDoc();
    return doc ? doc->GetFirstView() : nullptr;
}

ModelessMgr* ActiveModelessMgr(const CKZMApp& app)
{
    CKZMView* view = ActiveFirstView(app);
    return view ? view->GetModelessMgr() : nullptr;
}

// The sheet under that key in the view's windows is open and visible.
bool IsKeyedWindowVisible(const CKZMApp& app, const char* key)
{
    ModelessMgr* mgr = ActiveModelessMgr(app);
    // A sheet that was hidden stays registered under its key, so finding it is not enough and
    // IsShown has to be asked as well.
    wxDialog* window = mgr ? mgr->FindSheet(key) : nullptr;
    return window && window->IsShown();
}

// The view's modeless windows; null, after hiding it, when the window of
// that key is visible (the command hides what it shows), or without a view.
ModelessMgr* HideOrGetWindows(CKZMView* view, const char* key)
{
    // Callers cannot tell the null cases apart and need not: in each of them there is nothing left
    // to open. A sheet that exists but is hidden does not count as open, so the manager is
    // returned and the caller can show it again. Since a null view gives null here, callers may
    // dereference their view once they hold a manager.
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    if (!mgr)
        return nullptr;
    if (wxDialog* open = mgr->FindSheet(key); open && open->IsShown()) {
        open->Hide();
        return nullptr;
    }
    return mgr;
}

// The sheet made for the view, or the one already open under its key.
CPropertySheet* OpenKeyedSheet(ModelessMgr& mgr, CModelessPropertySheet* made, const char* key)
{
    // A null from the factory is no failure yet: the sheet may already exist, hidden, under its
    // key. The result is null when neither is found or the window is no property sheet, so callers
    // must test it.
    wxDialog* window = made ? mgr.OpenSheet(made) : mgr.FindSheet(key);
    return dynamic_cast<CPropertySheet*>(window);
}

// A modal window of another part: run, then gone.
void RunModalWindow(wxDialog* dialog, const char* name)
{
    if (!dialog) {
        ShowNotAvailable(name);
        return;
    }
    RunModal(*dialog);
    // Destroy is used instead of delete because wxWidgets may still have events waiting for a
    // top-level window.
    dialog->Destroy();
}

// The panes the pane commands toggle.
struct PaneCommand {
    int id;
    int pane;
    bool checked; // the item shows whether the pane is visible
};
// One table drives both the handlers bound in BindCommands and the answers of
// GetAppWindowCommandState, so a new pane command needs just one entry here.
constexpr PaneCommand kPaneCommands[] = {
    {ID_CAR_BAR, ID_PANE_CAR_BAR, false},       {ID_CONTROL_BAR, ID_PANE_CONTROL_BAR, false},
    {ID_MAP_VIEW, ID_PANE_MAP, true},           {ID_CLOCK_WINDOW, ID_PANE_CLOCK, false},
    {ID_SCHEDULE_WINDOW, ID_PANE_SCHEDULE, false}, {ID_TRAIN_TREE, ID_PANE_TRAINS, false},
    {ID_SWITCH_WINDOW, ID_PANE_SWITCH, true},
};

} // namespace

// The track fixer and the route finder are modeless dialogs of the view.
constexpr int ID_CHECK_TRACK_WINDOW = 32905;
constexpr int ID_ROUTE_FINDER_WINDOW = 33253;

// Tells whether a command is one that shows or hides a window and, if so, whether that window is
// visible now. For any other command it returns false and leaves shown as the caller set it. A
// known command whose window or main frame does not exist still returns true, with shown false.
bool GetAppWindowCommandState(const CKZMApp& app, int command, bool& shown)
{
    CMainFrame* frame = app.MainFrame();
    for (const PaneCommand& p : kPaneCommands)
        if (p.id == command) {
            wxWindow* pane = frame ? frame->GetPaneWindow(p.pane) : nullptr;
            shown = pane && frame->IsPaneShown(pane);
            return true;
        }
    switch (command) {
    case ID_CONTROL_PANEL: {
        // GetCtlPanel picks the full or the minimal panel, so the answer is about the one in use.
        const wxWindow* panel = app.GetCtlPanel();
        shown = panel && panel->IsShown();
        return true;
    }
    case ID_SCRIPT_CENTRAL: shown = IsKeyedWindowVisible(app, kScriptCentralKey); return true;
    case ID_OPS_CENTRAL: shown = IsKeyedWindowVisible(app, kOpsCentralKey); return true;
    case ID_WAYBILL: shown = app.WaybillWindow && app.WaybillWindow->IsShown(); return true;
    case ID_CHECK_TRACK_WINDOW: {
        ModelessMgr* mgr = ActiveModelessMgr(app);
        const wxDialog* fixer = mgr ? mgr->FindDialog(IDD_TRACK_FIXER) : nullptr;
        shown = fixer && fixer->IsShown();
        return true;
    }
    case ID_ROUTE_FINDER_WINDOW: {
        CKZMView* view = ActiveFirstView(app);
        shown = view && GetRunCommandServices().IsRouteFinderVisible(*view);
        return true;
    }
    case ID_SCN_CHOOSER: shown = GetSceneryCommandServices().IsSceneryChooserShown(); return true;
    case 59393: {
        const wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
        shown = bar && bar->IsShown();
        return true;
    }
    default: break;
    }
    // The tool bars are handled by range, since a tool bar's command id is also the id the frame
    // finds it by.
    if (command >= ID_TB_FIRST && command <= ID_TB_LAST) {
        CVLToolBar* bar = frame ? frame->GetToolBarById(command) : nullptr;
        shown = bar && frame->IsPaneShown(bar);
        return true;
    }
    return false;
}

// Binds the handlers on the application object, the last in the chain of command targets. Most go
// through the helper below; commands that need only an update rule, or that cover a range of ids,
// are bound directly.
void CKZMApp::BindCommands()
{
    // Binds a command and its update rule under one id. A rule passed in replaces EnableAlways and
    // is not added to it, so the item is then enabled by this handler only if the rule calls
    // Enable itself. An empty rule binds no update handler.
    auto on = [this](int id, CommandFn run, UpdateFn update = EnableAlways) {
        Bind(wxEVT_MENU, std::move(run), id);
        if (update)
            Bind(wxEVT_UPDATE_UI, std::move(update), id);
    };

    // --- the mouse tools
    for (int id : {ID_TOOL_STRAIGHT, ID_TOOL_CIRCLE, ID_TOOL_EDIT_TRACK, ID_TOOL_TURNTABLE,
                   ID_TOOL_RUN, ID_SCN_RECTANGLE, ID_SCN_LINE_POLY, ID_SCN_ELLIPSE, ID_SCN_TEXT,
                   ID_SCN_EDIT, ID_SCN_PAINTER, ID_SCN_FOREGROUND, ID_SCN_BACKGROUND}) {
        // One pair of handlers serves all these ids and tells them apart by the id in the event.
        Bind(wxEVT_MENU, &CKZMApp::OnToolCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CKZMApp::OnUpdateToolCommand, this, id);
    }

    // --- files and layouts
    on(ID_SAVE_ALL, [this](wxCommandEvent&) { SaveAllDocuments(); },
       [this](wxUpdateUIEvent& e) { e.Enable(GetActiveDoc() != nullptr); });
    // The document's own rule applies while a layout is active.
    on(ID_CLOSE_ALL, [this](wxCommandEvent&) { RunOutsideTick([this] { CloseAllDocuments(); }); });
    on(ID_OPEN_DATA_FOLDER, [](wxCommandEvent&) { ShellOpen(GetAppDataFolder()); },
       [](wxUpdateUIEvent& e) { e.Enable(!GetAppDataFolder().IsEmpty()); });
    on(ID_MODULE_MANAGER, [this](wxCommandEvent&) { OpenModuleFile(CString()); });
    // There is no menu handler here, so the item is greyed whenever no earlier target answers its
    // update event.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, ID_DIMENSIONS);

    // --- help and the web pages
    on(ID_HELP_CONTENTS, [](wxCommandEvent&) { OnHelpContents(); });
    on(ID_HOME_PAGE, [](wxCommandEvent&) { OnWebsite(); });
    on(ID_FAQ, [](wxCommandEvent&) { OnFaq(); });

    // --- preferences
    on(ID_PREFERENCES, [this](wxCommandEvent&) { RunPreferences(0); });
    on(ID_SAVE_PREFERENCES,
       [this](wxCommandEvent&) {
           GetSettings().SaveAll();
           // The copy must follow the save: the rule below compares the live settings with it, and
           // the command greys out again once both hold the same values.
           m_savedSettings = GetSettings();
       },
       [this](wxUpdateUIEvent& e) { e.Enable(!GetSettings().HasSameValues(m_savedSettings)); });

    // --- modes
    on(ID_OP_MODE,
       [](wxCommandEvent&) {
           Settings& s = GetSettings();
           // Both mode commands write the same setting, so choosing one can untick the other. Op
           // Mode is ticked at 0 and Crash Mode at 1; from 1, either command leads to 0.
           s.SetInt(SettingNo::OpMode, NextOpMode(ID_OP_MODE, s.GetInt(SettingNo::OpMode)));
       },
       [](wxUpdateUIEvent& e) { e.Check(GetSettings().GetInt(SettingNo::OpMode) == 0); });
    on(ID_CRASH_MODE,
       [](wxCommandEvent&) {
           Settings& s = GetSettings();
           s.SetInt(SettingNo::OpMode, NextOpMode(ID_CRASH_MODE, s.GetInt(SettingNo::OpMode)));
       },
       [](wxUpdateUIEvent& e) { e.Check(GetSettings().GetInt(SettingNo::OpMode) == 1); });
    on(ID_YARD_MODE,
       [](wxCommandEvent&) {
           Settings& s = GetSettings();
           // The setting is flipped as text, then read back as a number and passed on, so that the
           // windows follow the stored value.
           s[SettingNo::AllowYardMode].value = s.GetInt(SettingNo::AllowYardMode) != 0 ? "0" : "1";
           GetAppWindowServices().SetYardMode(s.GetInt(SettingNo::AllowYardMode) != 0);
       },
       [](wxUpdateUIEvent& e) {
           e.Enable(true);
           e.Check(GetSettings().GetInt(SettingNo::AllowYardMode) != 0);
       });
    on(ID_SHOW_TOOLTIPS,
       [](wxCommandEvent&) {
           // The view makes its tooltip itself once the setting is on.
           const bool on = !GetSettings().GetBool(SettingNo::ShowToolTips);
           // The setting is stored before the bars are told, and both get the same new value.
           GetSettings().SetBool(SettingNo::ShowToolTips, on);
           GetAppWindowServices().EnableBarTooltips(on);
       },
       [](wxUpdateUIEvent& e) {
           e.Enable(true);
           e.Check(GetSettings().GetBool(SettingNo::ShowToolTips));
       });

    // --- the train control panels
    on(ID_CONTROL_PANEL, [this](wxCommandEvent&) {
        // The command has no effect while a background is open, just as in ShowCtlPanel.
        if (IsBackgroundOpen())
            return;
        // On first use the pair is made and the full panel is already shown by CreateCtlPanels.
        // Going on to the toggle below would hide it again at once.
        if (!m_fullCtlPanel) {
            CreateCtlPanels();
            return;
        }
        // After the minimal panel is hidden here, GetCtlPanel answers with the full one, so the
        // next use of the command brings up the full panel.
        if (wxWindow* panel = GetCtlPanel())
            panel->Show(!panel->IsShown());
    },
       [this](wxUpdateUIEvent& e) {
           e.Enable(true);
           // Ticked while the panel in use is on the screen.
           const wxWindow* panel = GetCtlPanel();
           e.Check(panel && panel->IsShown());
       });
    on(ID_LOCK_PANEL,
       [this](wxCommandEvent&) {
           if (wxWindow* panel = GetCtlPanel()) {
               GetAppWindowServices().ToggleCtlPanelLock(*panel);
               panel->Refresh(true);
           }
       });

    // --- panes
    for (const PaneCommand& p : kPaneCommands) {
        // Each pair of handlers keeps its own copy of the table entry.
        const PaneCommand pane = p;
        on(pane.id,
           [this, pane](wxCommandEvent&) {
               CMainFrame* frame = MainFrame();
               wxWindow* window = frame ? frame->GetPaneWindow(pane.pane) : nullptr;
               if (!window)
                   return;
               // The wanted state is worked out before the pane changes, because the follow-up
               // steps below depend on whether it was opened or closed.
               const bool show = !frame->IsPaneShown(window);
               frame->ShowPane(window, show);
               // The flag is set on the first opening, so the hint is not repeated when the clock
               // is opened again.
               if (pane.id == ID_CLOCK_WINDOW && show && !ClockHintShown) {
                   ClockHintShown = true;
                   ShowOnStatusBar(LoadResString(40425, "Clock starts on first train move"), true);
               } else if (pane.id == ID_TRAIN_TREE && show) {
                   GetAppWindowServices().RefreshTrainTreeIfDirty();
               } else if (pane.id == ID_SWITCH_WINDOW && !show) {
                   // Closing the switch pane resets the next-switch mark to -1; opening it leaves
                   // the mark alone. Without an active layout there is no mark to reset.
                   if (CKZMDoc* doc = GetActiveDoc())
                       doc->GetLayout().GetTracks().SetNextSwitchMark(-1);
               }
           },
           [this, pane](wxUpdateUIEvent& e) {
               e.Enable(true);
               // For the other panes Check is not called, so their items get no tick from here.
               if (pane.checked) {
                   CMainFrame* frame = MainFrame();
                   e.Check(frame && frame->IsPaneShown(frame->GetPaneWindow(pane.pane)));
               }
           });
    }
    Bind(wxEVT_UPDATE_UI, EnableAlways, ID_ZOOM_SLIDER);

    // --- Zor Edeveru and Script Central
    on(ID_OPS_CENTRAL, [this](wxCommandEvent&) { OnOpsCentral(); },
       [this](wxUpdateUIEvent& e) {
           e.Enable(true);
           e.Check(IsKeyedWindowVisible(*this, kOpsCentralKey));
       });
    on(ID_SCRIPT_CENTRAL, [this](wxCommandEvent&) { OnScriptCentral(); },
       [this](wxUpdateUIEvent& e) {
           e.Enable(true);
           e.Check(IsKeyedWindowVisible(*this, kScriptCentralKey));
       });
    // One handler covers the whole range. The page command is the distance from the first id, so
    // ID_SCRIPT_PAGE_FIRST itself is command 0.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(ShowScriptCentral()))
                GetAppWindowServices().ScriptCentralPageCommand(*sheet,
                                                                e.GetId() - ID_SCRIPT_PAGE_FIRST);
        },
        ID_SCRIPT_PAGE_FIRST, ID_SCRIPT_PAGE_LAST);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            auto* sheet = dynamic_cast<CPropertySheet*>(ShowScriptCentral());
            // Starts as false so that Check has a defined value even if the service does not set
            // it. Without a sheet the service is not asked at all, and the item is both disabled
            // and unticked.
            bool checked = false;
            e.Enable(sheet && GetAppWindowServices().CanScriptCentralPageCommand(
                                  *sheet, e.GetId() - ID_SCRIPT_PAGE_FIRST, checked));
            e.Check(sheet && checked);
        },
        ID_SCRIPT_PAGE_FIRST, ID_SCRIPT_PAGE_LAST);

    // --- the waybill and the choosers
    on(ID_WAYBILL,
       [this](wxCommandEvent&) {
           // The command has three cases: a hidden window is shown, a visible one is destroyed,
           // and if there is none a new one is made.
           if (wxWindow* window = WaybillWindow) {
               if (!window->IsShown()) {
                   window->Show();
               } else {
                   // The pointer is cleared before Destroy, since the update rule and
                   // GetAppWindowCommandState read it and must not meet a window that is going
                   // away.
                   WaybillWindow = nullptr;
                   window->Destroy();
               }
               return;
           }
           wxWindow* made = GetAppWindowServices().NewWaybillWindow(MainFrame());
           if (!made)
               return;
           made->Show();
           // Stored only once a window has really been made, so a failed attempt leaves null and
           // the next command tries again.
           WaybillWindow = made;
       },
       [this](wxUpdateUIEvent& e) {
           CKZMDoc* doc = GetActiveDoc();
           // Needs an active layout with HasAdvOps. The tick is independent of that, so it stays
           // while the window is visible even if the command is disabled.
           e.Enable(doc && doc->GetLayout().HasAdvOps());
           e.Check(WaybillWindow && WaybillWindow->IsShown());
       });
    on(ID_CAR_CHOOSER, [this](wxCommandEvent&) { OnCarChooser(); },
       [this](wxUpdateUIEvent& e) {
           e.Enable(true);
           e.Check(IsKeyedWindowVisible(*this, kCarChooserKey));
       });
    on(ID_SOUND_CHOOSER, [](wxCommandEvent&) {
        RunModalWindow(GetAppWindowServices().NewSoundChooser(), "The sound chooser");
    });
    on(ID_ROAD_STYLES, [this](wxCommandEvent&) {
        if (!GetActiveDoc())
            return;
        // A null sheet is passed over silently here, unlike in RunModalWindow, which reports it.
        if (wxDialog* sheet = GetAppWindowServices().NewRoadStyles(MainFrame())) {
            RunModal(*sheet);
            sheet->Destroy();
        }
    });
    on(ID_TB_CUSTOMIZE, [this](wxCommandEvent&) {
        CMainFrame* frame = MainFrame();
        // A false result from RunCustomize means that no dialog could be offered, and the user is
        // told so.
        if (frame && !GetAppWindowServices().RunCustomize(*frame, CustomizeCategories()))
            ShowNotAvailable("Customize");
    });
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& e) { e.SetText("About " + GetAppName()); }, wxID_ABOUT);
    BindLayoutCommands();

}

// --- the mouse tools

void CKZMApp::OnToolCommand(wxCommandEvent& event)
{
    // Sorts the id in steps: the run tool, a scenery shape, a scenery layer, then the remaining
    // tools. The first three have side effects of their own and so go to their own methods.
    const int id = event.GetId();
    if (id == ID_TOOL_RUN) {
        OnToolRun();
        return;
    }
    // A shape of 0 means that the id selects no shape, and the search goes on.
    if (const int shape = SceneryShapeForCommand(id)) {
        SelectSceneryTool(shape);
        return;
    }
    // Here -1 stands for no layer, because 0 is a real one, the foreground.
    if (const int layer = SceneryLayerForCommand(id); layer != -1) {
        OnSceneryLayer(layer);
        return;
    }
    const std::optional<ToolKind> kind = ToolKindForCommand(id);
    Tool* tool = kind ? FindTool(*kind) : nullptr;
    // Choosing the tool already in use stops here, so the track reveal is not started again.
    if (!tool || tool == &GetCurrentTool())
        return;
    CKZMDoc* doc = GetActiveDoc();
    // Choosing a tool is no change of the layout.
    const bool modified = doc && doc->IsModified();
    RunToolCommand(id);
    if (doc) {
        doc->BeginTrackReveal();
        // Comes last so that the flag read before the command also survives what RunToolCommand
        // and BeginTrackReveal do.
        doc->KeepModified(modified);
    }
}

void CKZMApp::OnUpdateToolCommand(wxUpdateUIEvent& event)
{
    event.Enable(IsToolCommandEnabled(event.GetId()));
    event.Check(IsToolCommandChecked(event.GetId()));
}

void CKZMApp::OnToolRun()
{
    CKZMDoc* doc = GetActiveDoc();
    // Only the change of tool is skipped when a run tool is already current; the tool bar step
    // below still runs.
    if (!GetCurrentTool().IsRunTool()) {
        const bool modified = doc && doc->IsModified();
        RunToolCommand(ID_TOOL_RUN);
        if (doc) {
            doc->EndTrackReveal();
            doc->KeepModified(modified);
        }
    }
    CMainFrame* frame = MainFrame();
    CVLSubToolBar* bar = frame ? frame->GetVisibleSubToolBar() : nullptr;
    // The scenery and arrange bars are for editing, so group 0 is requested when one of them is
    // the visible sub tool bar. Any other sub tool bar stays as it is.
    if (bar && (bar == frame->GetToolBarById(ID_TB_SCENERY) ||
                bar == frame->GetToolBarById(ID_TB_ARRANGE)))
        SendFrameMessage(FrameMessage::ShowToolGroup, 0);
}

void CKZMApp::SelectSceneryTool(int mode)
{
    CKZMDoc* doc = GetActiveDoc();
    const bool modified = doc && doc->IsModified();
    // Must be read before RunToolCommand, which changes the current tool.
    const bool wasCurrent = GetCurrentTool().GetKind() == ToolKind::Scenery;
    RunToolCommand(SceneryCommandForShape(mode));
    // The reveal ends only on arrival from another kind of tool; going from one scenery shape to
    // another leaves it alone.
    if (!wasCurrent && doc)
        doc->EndTrackReveal();
    if (doc)
        doc->KeepModified(modified);
    if (mode == SHAPE_RECOLOR)
        GetDocServices().ShowStatusInformation(
            "Press Shift for dropper; release to capture color or style at cursor");
}

void CKZMApp::OnSceneryLayer(int layer)
{
    CKZMDoc* doc = GetActiveDoc();
    const bool modified = doc && doc->IsModified();
    // Layer 1 is the background; any other value selects the foreground.
    RunToolCommand(layer == 1 ? ID_SCN_BACKGROUND : ID_SCN_FOREGROUND);
    if (CKZMView* view = doc ? doc->GetFirstView() : nullptr) {
        // The layer being edited is shown; the other stays as it was.
        const bool fg = layer == 0 || view->IsSceneryLayerShown(true);
        const bool bg = layer == 1 || view->IsSceneryLayerShown(false);
        // Only a real change causes a redraw. With layer 1 chosen while just the foreground is
        // shown, fg and bg both come out true, bg differs from the view, and both layers are then
        // shown.
        if (fg != view->IsSceneryLayerShown(true) || bg != view->IsSceneryLayerShown(false)) {
            view->SetSceneryLayersShown(fg, bg);
            const Layout& l = doc->GetLayout();
            // The rectangle spans the whole layout, since scenery of the newly shown layer can lie
            // anywhere on it.
            view->RefreshLayoutRect(CRect(0, 0, l.GetWidth(), l.GetHeight()), true);
        }
        doc->KeepModified(modified);
    }
    GetDocServices().ShowStatusInformation(
        layer == 1 ? LoadResString(40494, "BACKGR") : LoadResString(40495, "FOREGR"));
}

// --- files

void CKZMApp::SaveAllDocuments()
{
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments()) {
        // The same event the Save menu item sends, so a document's own save handler gets the first
        // chance. Save is called directly only when nothing handled the event.
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        if (!doc->ProcessEvent(save))
            doc->Save();
    }
}

bool CKZMApp::CloseAllDocuments()
{
    // Every changed layout is offered for saving before any closes; the
    // heartbeat waits while the prompts and saves run.
    TickSuspender hold;
    // Closing a document changes the set of open ones, so both loops work from this copy of the
    // list.
    const std::vector<CKZMDoc*> docs = CKZMDoc::GetOpenDocuments();
    for (CKZMDoc* doc : docs)
        if (!doc->OnSaveModified())
            return false;
    for (CKZMDoc* doc : docs) {
        // Answered already: closing must not ask again.
        doc->Modify(false);
        if (m_docManager)
            m_docManager->CloseDocument(doc, true);
    }
    return true;
}

// --- Zor Edeveru, Script Central, the car chooser

void CKZMApp::OnOpsCentral()
{
    CKZMView* view = ActiveFirstView(*this);
    // With the sheet visible this call hides it and the method ends, so the same command opens and
    // closes it.
    ModelessMgr* mgr = HideOrGetWindows(view, kOpsCentralKey);
    if (!mgr)
        return;
    AppWindowServices& services = GetAppWindowServices();
    // A negative OpsCentralLastPage means that no page is remembered: the sheet is then made with
    // page 0 and reset below instead of being given an earlier state.
    CPropertySheet* sheet = OpenKeyedSheet(
        *mgr, services.NewOpsCentralSheet(*view, std::max(OpsCentralLastPage, 0)), kOpsCentralKey);
    if (!sheet)
        return;
    // The state is set before Show, so the sheet appears with its contents in place. Without an
    // active page there is nothing to set.
    if (sheet->GetActivePage()) {
        if (OpsCentralLastPage < 0)
            services.ResetOpsCentral(*sheet);
        else
            services.SetOpsCentralPageState(*sheet, std::max(OpsCentralLastPageState, 0));
    }
    sheet->Show();
}

void CKZMApp::OnScriptCentral()
{
    CKZMView* view = ActiveFirstView(*this);
    ModelessMgr* mgr = HideOrGetWindows(view, kScriptCentralKey);
    if (!mgr)
        return;
    // The remembered page is only the starting choice. The placement entry read below can still
    // replace it, and the list item is selected after that, on whichever page is then active.
    CPropertySheet* sheet = OpenKeyedSheet(
        *mgr,
        GetAppWindowServices().NewScriptCentralSheet(*view, std::max(ScriptCentralLastPage, 0)),
        kScriptCentralKey);
    if (!sheet)
        return;
    // The placement kept with the sheet's position may name its page.
    if (auto* placed = dynamic_cast<CPositionedPropSheet*>(sheet)) {
        // The stored entry is read when the sheet is first shown: a new
        // sheet reads it now, so that its page is known before it shows.
        if (!placed->IsShown())
            placed->RestorePosition();
        const CString& extra = placed->m_placementExtra;
        // Text that begins with a digit is taken as a page number, so "2" selects page 2. Empty
        // text or any other beginning leaves the active page alone.
        if (!extra.IsEmpty() && extra.GetAt(0) >= '0' && extra.GetAt(0) <= '9')
            sheet->SetActivePage(StrToInt(extra));
    }
    if (CPropertyPage* page = sheet->GetActivePage()) {
        for (wxWindow* child : page->GetChildren()) {
            // Only direct children of the page are searched, and the search ends at the first
            // list.
            auto* list = dynamic_cast<wxListCtrl*>(child);
            if (!list)
                continue;
            const int item = std::max(ScriptCentralLastItem, 0);
            // The remembered item may come from a longer list: item 7 of a list with 5 entries
            // selects nothing. A negative value becomes 0, and an empty list fails the test as
            // well.
            if (item < list->GetItemCount())
                SelectListItem(list, item);
            break;
        }
    }
    sheet->Show();
}

void CKZMApp::OnCarChooser()
{
    // The chooser starts in this folder unless a car is selected that has a collection; then it
    // starts at that collection's file.
    CString start = AddTrailingBackslash(GetAppDataFolder()) + "Cartypes";
    CKZMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (Car* car = doc->GetLayout().GetTrains().GetSelectedCar())
        if (CarCollectionEx* coll = car->GetCollection())
            start = coll->GetFilePath();
    CKZMView* view = doc->GetFirstView();
    ModelessMgr* mgr = HideOrGetWindows(view, kCarChooserKey);
    if (!mgr)
        return;
    CModelessPropertySheet* made = GetAppWindowServices().NewCarChooser(*view, start);
    // Unlike the two central sheets, the chooser is not looked up again under its key when the
    // factory gives null; the user gets a message instead.
    if (!made) {
        ShowNotAvailable("The car chooser");
        return;
    }
    if (wxDialog* sheet = mgr->OpenSheet(made))
        sheet->Show();
}

namespace {

// The category names of the "Popups" menus by position; empty: none.
constexpr const char* kPopupCategoryNames[] = {
    "Car", "Layout", "", "Turntable", "Track", "Circle", "Horn", "", "Clock", "Track Run",
    "", "", "", "Switch Script", "Script Edit", "Schedule Window", "", "", "Scenery Obj",
    "Transfer Table", "", "Train", "Chooser Tree", "Chooser List", "Ops Grid", "", "Car Bar", "",
    "", "Control Bar", "Load", "Script Central", "Note Window", "Route Finder", "Road Styles",
    "Video Options", "Map Window", "Car Swap Options", "Scroll", "Paint Shop", "Decal", "Road",
    "Display", "Edit", "Layer", "Arrange", "Group", "Track Tools", "Scenery Tools", "Scripting",
    "Ops", "Train Tools", "Add Car", "", "Loco View"};
constexpr int kPopupCategoryCount = static_cast<int>(std::size(kPopupCategoryNames));
// A name belongs to a menu by its position alone, so an entry added or dropped would shift all
// names after it. The check catches a changed count but not two swapped names.
static_assert(kPopupCategoryCount == 55);

} // namespace

// Lists the commands offered for customising, by category: first the tool bars, then the popup
// menus, each in table order.
std::vector<CustomizeCategory> CKZMApp::CustomizeCategories() const
{
    struct Source {
        int toolBar;
        int nameId;
        const char* name;
    };
    const Source sources[] = {{ID_TB_MAIN, 40619, "Main"},
                              {ID_TB_BUILD, 0, "Build"},
                              {ID_TB_SCRIPT, 40613, "Script"},
                              {ID_TB_OPS, 0, "Ops"}};
    std::vector<CustomizeCategory> categories;
    for (const Source& s : sources) {
        CustomizeCategory c;
        // A nameId of 0 means that the name has no string resource, and the literal is used as it
        // is.
        c.name = s.nameId ? LoadResString(s.nameId, s.name) : CString(s.name);
        // Buttons with command 0 are left out. A tool bar without a definition still gives a
        // category, with no commands in it.
        if (const ToolBarDef* def = FindToolBarDef(s.toolBar))
            for (const ToolButtonDef& b : def->buttons)
                if (b.command != 0)
                    c.commands.push_back(b.command);
        categories.push_back(std::move(c));
    }
    // Each named popup of the "Popups" menus, but the quick-access one.
    for (int position = 0; position < kPopupCategoryCount; ++position) {
        const char* name = kPopupCategoryNames[position];
        if (!*name || position == POPUP_MENU_QAT)
            continue;
        // The menu is loaded only to read its command ids and is freed at the end of each round.
        std::unique_ptr<wxMenu> popup = LoadPopupMenu(position);
        if (!popup)
            continue;
        CustomizeCategory c;
        c.name = CString(name) + " Popup";
        c.commands = MenuCommands(*popup);
        // Popups without commands are dropped, unlike tool bars, which keep an empty category.
        if (!c.commands.empty())
            categories.push_back(std::move(c));
    }
    return categories;
}

// --- the train control panel pair

wxWindow* CKZMApp::GetCtlPanel() const
{
    // The minimal panel counts only while it is visible. With both hidden the full one is the
    // answer, and the result is null only before the pair has been made.
    if (m_minCtlPanel && m_minCtlPanel->IsShown())
        return m_minCtlPanel;
    return m_fullCtlPanel;
}

void CKZMApp::CreateCtlPanels()
{
    AppWindowServices& services = GetAppWindowServices();
    m_fullCtlPanel = services.NewCtlPanel(false, MainFrame());
    // Without a full panel no minimal one is made. The pointer stays null, so the next command
    // tries again.
    if (!m_fullCtlPanel)
        return;
    m_fullCtlPanel->Show();
    // The minimal panel may be missing; ToggleMinimalCtlPanel then does nothing and the full panel
    // works alone.
    m_minCtlPanel = services.NewCtlPanel(true, MainFrame());
    if (m_minCtlPanel)
        m_minCtlPanel->Hide();
}

void CKZMApp::ShowCtlPanel()
{
    if (IsBackgroundOpen())
        return;
    // Makes the pair on first use. Unlike the menu command, this method never hides a panel, so
    // calling it with one visible changes nothing.
    if (!GetCtlPanel())
        CreateCtlPanels();
    if (wxWindow* panel = GetCtlPanel())
        panel->Show();
}

void CKZMApp::ToggleMinimalCtlPanel()
{
    wxWindow* full = m_fullCtlPanel;
    wxWindow* minimal = m_minCtlPanel;
    if (!full || !minimal)
        return;
    const int v = CtlPanelSwapOffset(wxScreenDC().GetPPI().y);
    // Both rectangles are read before anything moves, because the new place is worked out from the
    // panel that is about to be hidden.
    const wxRect fullRect = full->GetScreenRect();
    const wxRect minRect = minimal->GetScreenRect();
    // Must be read before the Show calls below change it; it decides the direction of the whole
    // swap.
    const bool backToFull = minimal->IsShown();
    full->Show(backToFull);
    minimal->Show(!backToFull);
    AppWindowServices& services = GetAppWindowServices();
    if (backToFull) {
        full->SetSize(SwappedCtlPanelRect(fullRect, minRect, true, v));
        services.GiveCtlPanelTrain(*full, *minimal);
    } else {
        // At 96 pixels per inch v is 13: a full panel with left 100 and bottom 499 puts a minimal
        // one of height 60 at left 131, top 453, bottom 512. Swapping back subtracts the same
        // offsets and returns to 100 and 499, so repeated swaps do not make the panels drift.
        minimal->SetSize(SwappedCtlPanelRect(minRect, fullRect, false, v));
        services.GiveCtlPanelTrain(*minimal, *full);
    }
}

void CKZMApp::RunPreferences(int firstPage)
{
    CPropertySheet* sheet =
        GetAppWindowServices().NewPreferencesSheet(MainFrame(), LoadResString(40432, "Preferences"), firstPage);
    if (!sheet)
        return;
    // The global points to the sheet only while it runs and is cleared before Destroy, so other
    // code never finds a destroyed sheet through it.
    OpenPreferencesSheet = sheet;
    const int result = sheet->DoModal();
    OpenPreferencesSheet = nullptr;
    sheet->Destroy();
    // Only OK has an effect here: the sound manager keeps its own flag, which must be brought in
    // line with the setting, and the refresh command is then sent.
    if (result == wxID_OK) {
        theSoundMgr.Enabled = GetSettings().GetBool(SettingNo::OtherSounds);
        SendMainCommand(ID_REFRESH);
    }
}
