// The program's main window: the parent of the layout documents' child
// frames, with the menu bar, the eight tool bars, the docking panes, the
// status bar, the quick-access lists, and the heartbeat that runs the tick.
// The tool bars and panes are wxAUI panes whose arrangement is kept as a
// perspective in the profile.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <wx/accel.h>
#include <wx/aui/framemanager.h>
#include <wx/docmdi.h>
#include <wx/timer.h>

#include "CString.h"
#include "app/CustomizeState.h"
#include "app/FrameDockArt.h"
#include "app/FrameStyles.h"
#include "app/QatList.h"

class wxDocManager;
class wxMenu;
class CFrameMessageEvent;
class CKZMDoc;
class wxMenuBar;
class CVLToolBar;
class CVLSubToolBar;
class JxnBar;
class DriveCopyWorker;
struct DriveCopyJob;
struct ToolBarDef;
class CCustomCaptionBar;
class wxAuiToolBar;
class MapViewBar;

class CMainFrame : public wxDocMDIParentFrame {
public:
    // The theme's font and colours, asked of the toolkit once: every paint
    // of the frame (each time a pane or the view draws) wants them.
    wxVisualAttributes GetDefaultAttributes() const override;
    // The profile section and key of the bars' arrangement.
    static constexpr const char* kWorkspaceSection = "Toolbar Settings 5";
    static constexpr const char* kPerspectiveKey = "Perspective";

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    // --- the heartbeat and the frame's other timers (MainFrameTimer.cpp)
    enum : int { kHeartbeatTimerId = 1, kHornTimerId = 2, kCarXTimerId = 3 };
    // Starts the heartbeat at the period of setting "MFTimerMsec".
    void StartHeartbeat();
    void StopHeartbeat();
    bool IsHeartbeatRunning() const { return m_heartbeatTimer.IsRunning(); }
    // A running heartbeat whose ticks found nothing to do for a while comes
    // at its resting period; anything that starts a train or a script, and
    // the user's input, wakes it to its own period at once.
    bool IsHeartbeatResting() const { return m_heartbeatResting; }
    void WakeHeartbeat();
    // The user did something: the heartbeat wakes and the Loco View draws
    // its next step.
    void OnUserInput();
    int GetHeartbeatInterval() const { return m_heartbeatTimer.GetInterval(); }
    // One timer message: the horn timer stops the horn, the CarX timer
    // clears the mark, any other runs the tick unless it is suspended or
    // still running.
    void OnTimer(int id);
    // The one-shot horn timer; answers its id.
    int StartHornTimer(int milliseconds);
    void KillHornTimer(int id);
    // -1 while the horn timer does not run.
    int GetHornTimer() const { return m_hornTimerId; }
    void StartCarXTimer(int milliseconds);
    // 0 before its first start, -1 once it has run out.
    int GetCarXTimer() const { return m_carXTimerId; }

    // --- bars and panes
    wxAuiManager& GetAuiManager() { return m_aui; }
    // The tool bar of that id (49393 to 49406); null for every other id.
    CVLToolBar* GetToolBarById(int id) const;
    // The docking pane of that control id (1088, 1089, 1091, 1092, 1134,
    // 1520, 1527, 1960); null for any other.
    wxWindow* GetPaneWindow(int id) const;
    // Where a sub tool bar opens, in screen coordinates: the control bar's
    // bottom-left corner for Arrange Options, its top-left for the others.
    wxPoint GetSubToolBarAnchor(const CVLSubToolBar& bar) const;
    // Where a floating sub tool bar of that size opens beside its anchor:
    // above the control bar (below it for Arrange Options), else on its
    // other side, wherever it covers no other bar shown.
    wxPoint GetSubToolBarPlace(const CVLSubToolBar& bar, const wxSize& size) const;
    // Floats the six sub tool bars, hidden, at their anchors.
    void PlaceSubToolBars();
    // Main Tools and Build Tools back on the top row, Main Tools first.
    void ReDockMainToolBars();
    // ReDockMainToolBars and every shown sub tool bar hidden, in one update.
    void RefreshToolBars();
    // The six sub tool bars hidden, the main ones re-docked.
    void ApplyTbarAuto();
    // Lays the control bar (true) or the car bar (false) out again in place.
    void ReDockToolBar(bool controlBar);
    // Sets the pane to 100 pixels high at its top-left corner, then has the
    // docking layout recalculated.
    void RefreshPanePlacement(wxWindow* pane);

    // --- workspace state
    // Writes the bars' arrangement to the profile.
    void SaveWorkspace();
    // Restores the arrangement the profile holds; false (nothing changed)
    // when there is none or it does not read.
    bool LoadWorkspace();
    // Stores the window's rectangle and whether it is maximised; a
    // minimised window leaves the stored entry as it was.
    void SavePlacement();
    // Before the first show: the window where it was last, or centred at
    // its first size; either way wholly inside a screen's work area.
    void RestorePlacement();
    static constexpr const char* kPlacementKey = "Main_Frame";

    // --- quick access
    QatList& GetQatList() { return m_qatList; }
    QatList& GetMoreCommandsList() { return m_moreCommands; }

    // The script editors' fixed-pitch font at setting SCTextFontSize.
    wxFont GetScriptFont() const;
    // The program-wide menu of every command.
    wxMenu& GetCommandMenu() const;

    // Opens every file as a document; true when at least one opened.
    bool OpenDroppedFiles(const wxArrayString& files);

    // --- messages and commands (MainFrameMessages.cpp)
    // The first visible of Ops Tools, Script Tools, View Options, Train
    // Tools, Arrange Options and Scenery Tools; null when none is.
    CVLSubToolBar* GetVisibleSubToolBar() const;
    // Shows the bar when it matches and is hidden; else hides it when it
    // matches or TbarAuto is on; nothing for a bar without a window.
    void ShowToolGroupBar(CVLToolBar* bar, bool match);
    // Every visible sub tool bar hidden.
    void HideSubToolBars();
    // The pane of that window is shown.
    bool IsPaneShown(wxWindow* pane) const;
    // The junction close-up pane.
    JxnBar* GetJxnBar() const;
    // The overview map pane.
    MapViewBar* GetMapViewBar() const;
    // Shows or hides the pane (activated when shown); nothing without one.
    void ShowPane(wxWindow* pane, bool show);
    // Deletes what a popup menu must not offer now: "VL Drive..." without
    // the drive, Script Central when junction actions leave it out, "MPH
    // Box", "Train Window", "Debug", and a "Select" submenu unless the
    // scenery tool is current.
    static void FilterPopupMenu(wxMenu& menu);
    // The filtered menu tracked at the screen point; the chosen command goes
    // to the owner.
    void ShowPopup(wxMenu& menu, const wxPoint& screenPoint, wxWindow* owner);
    // A tool-bar button's tip for commands 502 to 550 (the car kinds): the
    // caption of that kind's default car type; false when there is none.
    static bool GetButtonTipText(int command, CString& tip);
    // Help for a page of the customisation dialog: page + 18, except every
    // second request from page 2, which shows the keyboard map.
    void OnCustomizeHelp(int page);
    // The text of a tool-group button ("View", "Arrange", "Scripts", "Ops",
    // "Scn Tools", "Train"); empty for any other command.
    static CString ToolGroupText(int command);
    // What closing does before the frame goes: Script Central's edited
    // script offered for saving, the arrangement and the quick-access list
    // saved, and with TbarAuto the sub tool bars hidden.
    void PrepareClose();
    // The number of help requests from page 2 so far.
    int GetCustomizeHelpCount() const { return m_customizeHelpCount; }

    // --- the content-drive copy (MainFrameDriveCopy.cpp)
    // Command 156: asks for the folder, prepares it and starts the copy.
    void OnDriveCopy();
    // Starts the copy's worker thread; false while a copy runs.
    bool StartDriveCopyThread(const DriveCopyJob& job);
    // The worker of the running or last copy; null before the first.
    DriveCopyWorker* GetDriveCopyWorker() const { return m_driveCopy.get(); }
    // --- full screen and the bars' stored places (MainFrameBars.cpp)
    // Command 223: enters full screen with the options of FullScreenOpts,
    // or stores the shown bars' places and leaves it.
    void OnFullScreen();
    // Commands 33688..33693: flips the option and, in full screen, applies it.
    void OnFullScreenOption(int command);
    void SaveFullScreenBars();
    void RestoreFullScreenBars();
    // The bar's place as a setting text (alignment, then the rectangle).
    void SaveBarPlacement(wxWindow* bar, int setting);
    void RestoreBarPlacement(wxWindow* bar, int setting);
    // Command 59393: shows or hides the status bar.
    void ToggleStatusBar();
    // The small bar with the close box that full screen shows; null until
    // full screen was first entered.
    wxAuiToolBar* GetFullScreenBar() const { return m_fullScreenBar; }
    // The train control bar and the Train Tools bar.
    wxWindow* GetControlBar() const { return m_controlBar; }

    // --- tool-bar resets and the record button (MainFrameBars.cpp)
    // What a reset of the tool bar of that resource does: drop-down,
    // sub-toolbar and swatch buttons, hidden buttons. Answers 0.
    int OnResetToolBar(int resource);
    // The Script Tools bar's record button follows the recorder and the
    // current train's script.
    void UpdateRecordButton();

    // --- popups with a "Load" submenu (MainFrameBars.cpp)
    // The "Popups" menu at the index shown at the point (the cursor when
    // null), its "Load" submenu dropped or filled; the command goes to the
    // frame.
    void ShowPopup(int index, const wxPoint* point, bool dropLoad);
    void ShowPopupAt(int index, const wxPoint& point) { ShowPopup(index, &point, false); }

    // --- quick access (MainFrameQat.cpp)
    // Commands 1720..1920.
    void OnQatCommand(int id);
    // The quick-access items, then "More" with every command of the
    // quick-access popup renumbered from the next free id.
    void ShowQatMenu();
    // The menu ShowQatMenu shows (the More candidates filled anew).
    std::unique_ptr<wxMenu> MakeQatMenu();

    // --- the user's changes to bars, menus and keys (MainFrameCustomize.cpp)
    const CustomizeState& GetCustomizeState() const { return m_custom; }
    // Reads the changes the profile keeps and shows the bars, menus and
    // keys with them.
    void LoadCustomization();
    // Shows the bars, menus and keys with the state and keeps it in the profile.
    void SetCustomization(const CustomizeState& state);
    // Everything as the program made it; the profile keeps no changes.
    void ResetCustomization() { SetCustomization(CustomizeState()); }
    // The bar's title as shown; empty for an id without a bar.
    CString GetToolBarTitle(int id) const;
    // The bar's buttons as shown: commands, 0 a separator.
    std::vector<int> GetToolBarCommands(int id) const;
    // The command's keys now: the user's, else those it was made with.
    std::vector<CustomKey> GetCommandKeys(int command) const;
    // The command a key is given to now; 0 for none.
    int FindKeyCommand(const CustomKey& key) const;
    // A key the frame answers whatever the customisation says.
    void AddFixedAccelerator(const wxAcceleratorEntry& entry);
    // The menu text of the command as made, without its key; empty when
    // no menu of the menu bar has it.
    CString GetMadeMenuText(int command) const;

    // --- caption strip and looks (MainFrameLook.cpp)
    void ApplyVisualStyle(const FrameStyleInfo& info);
    const FrameLook& GetFrameLook() const { return m_look; }
    // Makes the caption strip anew (full) or refreshes its tabs and layout.
    void RebuildCaptionBar(bool full);
    CCustomCaptionBar* GetCaptionBar() const { return m_captionBar; }
    void AddQatCaptionButtons(CCustomCaptionBar& bar, const QatList& list);

protected:
    // Gives the events of menu items and buttons their command ids back.
    bool TryBefore(wxEvent& event) override;

private:
    void CreateToolBars();
    void FitTopRow();
    void CreatePanes();
    void CreateCarAndControlBars();
    // The program's status bar with its zoom slider (theStatBar).
    void CreateStatusBarPane();
    void AddPane(wxWindow* window, const wxAuiPaneInfo& info);
    // The pane docks at a size that shows the window's content whole and
    // cannot be made smaller than the window's minimum.
    void FitPaneToContent(wxAuiPaneInfo& info, wxWindow& window) const;

    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    void OnClose(wxCloseEvent& event);
    void OnToggleToolBar(wxCommandEvent& event);
    // MainFrameMessages.cpp
    void BindFrameCommands();
    void OnFrameMessage(CFrameMessageEvent& event);
    void OnLayoutChange(int kind, const CString& text, const CFrameMessageEvent& message);
    void OnRefreshStatus();
    void OnMapRefresh(CFrameMessageEvent& message);
    void OnShowToolGroup(const CString& text);
    // Command 271: false when it is not handled (no layout or view).
    bool OnSwitchCrossed(int jxnNumber);
    void OnLocoView();
    void OnSwitchZoom(bool in);
    void OnRefreshAll();
    void OnWindowNew();
    void OnWindowManager();
    void OnFramePlaced();
    void OnMenuOpen(wxMenuEvent& event);
    // Keeps the Undo and Redo texts of the menu bar current while no menu is
    // shown: GTK drops an item's accelerator from view when its text changes
    // as its menu opens.
    void UpdateUndoRedoLabels();
    // Enables, checks or disables the frame's commands; commands that
    // nothing answers yet are disabled.
    void OnUpdateCommand(wxUpdateUIEvent& event);

    CFrameDockManager m_aui;
    // The windows below belong to the frame's window tree, which deletes
    // them; the frame only borrows them.
    CVLToolBar* m_mainTools = nullptr;
    CVLSubToolBar* m_trainTools = nullptr;
    CVLSubToolBar* m_scriptTools = nullptr;
    CVLSubToolBar* m_opsTools = nullptr;
    CVLSubToolBar* m_viewOptions = nullptr;
    CVLSubToolBar* m_arrangeOptions = nullptr;
    CVLToolBar* m_buildTools = nullptr;
    CVLSubToolBar* m_sceneryTools = nullptr;
    wxWindow* m_schedulePane = nullptr;
    wxWindow* m_switchPane = nullptr;
    wxWindow* m_mapPane = nullptr;
    wxWindow* m_locoViewPane = nullptr;
    wxWindow* m_clockPane = nullptr;
    wxWindow* m_trainsPane = nullptr;
    wxWindow* m_carBar = nullptr;
    wxWindow* m_controlBar = nullptr;
    QatList m_qatList;
    QatList m_moreCommands;
    // Bars, full screen, quick access and the look (MainFrameBars.cpp,
    // MainFrameQat.cpp, MainFrameLook.cpp).
    void BindBarCommands();
    void ApplyLookToBars();
    // F6 and Ctrl+Tab (MainFrameFocus.cpp): the keys go to the next docked
    // pane, or to the next layout's view.
    void BindFocusKeys();
    void FocusNextPane(bool forward);
    void ActivateNextLayout(bool forward);
    wxAuiToolBar* m_fullScreenBar = nullptr;
    wxString m_perspectiveBeforeFullScreen;
    CCustomCaptionBar* m_captionBar = nullptr;
    FrameLook m_look;
    int m_customizeHelpCount = 0;
    wxRect m_lastFrameRect; // empty until the frame is first placed

    void OnTimerEvent(wxTimerEvent& event);
    void BindTimers();
    // The timers' events come to a handler of their own, not through the
    // frame's long chain (the document forwarding, every bound command):
    // the heartbeat brings two hundred of them a second.
    wxEvtHandler m_timerEvents;
    wxTimer m_heartbeatTimer{&m_timerEvents, kHeartbeatTimerId};
    wxTimer m_hornTimer{&m_timerEvents, kHornTimerId};
    wxTimer m_carXTimer{&m_timerEvents, kCarXTimerId};
    int m_hornTimerId = -1;
    int m_carXTimerId = 0;
    bool m_timersBound = false;
    bool m_heartbeatResting = false;
    mutable std::optional<wxVisualAttributes> m_defaultAttributes;
    int m_quietTicks = 0; // ticks in a row that found nothing to do
    void RestHeartbeat();
    void SetResting(bool resting);
    void WakeLocoView();

    // What a reset of the bar does; hiding its hidden buttons only when
    // the bar shows the buttons it was made with.
    void ShapeToolBar(int resource, bool hideButtons);
    void CaptureMadeMenus();
    void ApplyCustomization();
    void ApplyToolBarCustomization(const ToolBarDef& def, bool refill);
    void ApplyMenusAndKeys();
    void ApplyToolTips();
    void RefitToolBarPane(CVLToolBar& bar);
    CustomizeState m_custom;
    std::map<int, CustomBar> m_shownBars; // the bar changes last shown
    std::map<int, std::vector<CustomKey>> m_madeKeys;
    std::map<int, wxString> m_madeMenuLabels; // by menu item id: label with key
    std::set<int> m_changedMenuItems; // ids of items not showing their made label
    std::vector<wxAcceleratorEntry> m_fixedKeys;
    bool m_menusCaptured = false;

    void BindDriveCopy();
    void OnUpdateDriveCopy(wxUpdateUIEvent& event);
    // Stopped and joined first thing when the frame goes.
    std::unique_ptr<DriveCopyWorker> m_driveCopy;

    wxDECLARE_EVENT_TABLE();
};

// The program-wide menu of every command of the menus and tool bars, made on
// first use and kept until the program ends. Its items carry menu ids:
// CommandForUiId gives each item's command.
wxMenu& GetCommandMenu();
// The frame's menu bar: File, Edit, View, Window and Help.
wxMenuBar* CreateMainMenuBar(wxDocManager* manager);
