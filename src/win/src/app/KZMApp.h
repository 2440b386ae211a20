// The application object: start-up, the main window, the walk over the open
// layouts, the commands that act on all of them, and shutdown.
//
//   KZMApp.cpp      start-up, shutdown, the active document and the walk
//   RunControl.cpp  Stop All, Start All and Rewind All
//   AppCommands.cpp the commands that belong to no one layout window
//   KZMAppServices.cpp  small operations other parts call
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "CString.h"
#include "app/MainFrame.h"
#include "content/FavItemsList.h"
#include "doc/DocWalk.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "trains/CarMgrEx.h"

class CWxMessageBoxService;
class CWxClipboardService;
class CWxFolderBrowser;
class CWxTracePump;
class CAppModelServices;
class ModelServices;
class CKZMDocManager;
class CAppDocServices;
class CAppViewServices;
class CAppRunServices;
class RunCommandServices;
class ViewServices;
class CKZMDoc;
class LoadManager;
class ToolBox;
class wxDocTemplate;
class wxDialog;
class wxWindow;
class CPropertySheet;
class ILayoutPicker;
struct CustomizeCategory;


// The length of the recent-file list.
inline constexpr int kRecentFileCount = 8;

// Which document is active, from what the main window shows. While a layout
// is opened in the background the first open document stands for it.
struct ActiveDocQuery {
    bool backgroundOpen = false;
    bool hasMainWindow = false;
    bool hasActiveChild = false;
    bool childMinimised = false;
    bool admitMinimised = false;
};
enum class ActiveDocSource { None, FirstDoc, ActiveChild };
ActiveDocSource PickActiveDocSource(const ActiveDocQuery& query);
class DocWalk;
class Layout;
class Train;

class CKZMApp : public wxApp {
public:
    CKZMApp();
    ~CKZMApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // --- errors that reach the event loop (KZMApp.cpp)
    // A handler that throws is stopped there: the error is reported and the
    // program goes on with the next event, its documents as they stand.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override;
    // An error thrown outside a handler: reported, and the loop runs on.
    bool OnExceptionInMainLoop() override;
    // The loop ended with an error: reported before the program ends.
    void OnUnhandledException() override;

    // The user's input (keys, clicks, drags, commands, controls) wakes a
    // resting heartbeat before it is handled (KZMAppTick.cpp).
    int FilterEvent(wxEvent& event) override;
    // The idle pass asks every menu and tool bar for its state after what
    // can change those states: any event but a timer's or a paint, or a
    // command the program gives itself. After timers alone (the heartbeat,
    // the panes' steps) it asks at a slow pace only, so that what a running
    // train changes still shows (KZMAppTick.cpp).
    bool ProcessIdle() override;
    // Said by a timer's handler that needs no idle pass of its own (the
    // heartbeat's): the toolkit's wake that follows every timer event is
    // then let through only at that slow pace.
    void LeaveIdleToPace() { m_idleWakeQuiet = true; }
    void WakeUpIdle() override;

    CMainFrame* MainFrame() const { return m_frame; }
    // The customisation dialog's own categories: four tool bars, then
    // every named popup of the "Popups" menus (" Popup" after the name).
    std::vector<CustomizeCategory> CustomizeCategories() const;
    // The data folder given on the command line, if any (used for this run).
    const CString& DataFolder() const { return m_dataFolder; }
    // The document named on the command line, if any.
    const CString& StartDocument() const { return m_startDocument; }
    // "/RESTART" was on the command line.
    bool IsRestart() const { return m_restart; }
    // Started with --developer: the Debug Dialog's key is on the main frame.
    bool IsDeveloper() const { return m_developer; }
    CKZMDocManager* DocManager() const { return m_docManager; }
    // The program's car collections, registered as the program-wide manager.
    CarMgrEx& CarManager() { return m_carMgr; }
    // The catalogue as start-up loaded it; Save Preferences compares with it.
    Settings& GetSavedSettings() { return m_savedSettings; }

    // --- the open documents
    // The active layout document, or null; a minimised window's document
    // only when admitted.
    CKZMDoc* GetActiveDoc(bool admitMinimised = false) const;
    // The first open layout document, or null.
    CKZMDoc* GetFirstDoc() const;
    // A walk of its own over the documents open now.
    DocWalk WalkDocs() const;
    // The layout template, or null.
    wxDocTemplate* GetLayoutTemplate() const;
    // A layout is being opened in the background for its picture.
    bool IsBackgroundOpen() const;
    void SetBackgroundOpen(bool on);

    // Sends a command to the main window and waits for it to be handled.
    void SendMainCommand(int commandId);
    // Queues a command for the main window, with an argument for its handler.
    void PostMainCommand(int commandId, int argument = 0);

    // The document the heartbeat is stepping, null outside the tick.
    CKZMDoc* SteppedDoc = nullptr;
    // File New makes a blank layout without asking (during start-up).
    bool QuietNew = true;
    // A newly opened document runs its deferred start.
    bool DeferredStartAllowed = true;

    // --- run control (RunControl.cpp)
    void OnStopAll();
    void OnStartAll();
    void OnRewindAll();
    bool CanStopAll() const;
    bool CanStartAll() const;
    bool CanRewindAll() const;

    // --- the tick (KZMAppTick.cpp)
    // One tick over every open layout document.
    void OnTick();
    // The tick's pass over the documents of the walk, with `active` as the
    // active one.
    void TickDocuments(DocWalk& docs, CKZMDoc* active);
    // Whether the next tick has anything to do: a train moving or starting,
    // a script running, the random switch thrower on, a running clock on
    // the clock bar, a car held by the mouse, the chuff still sounding.
    // Without, the heartbeat rests.
    bool TickHasWork();
    // The document being stepped; null outside the tick.
    CKZMDoc* GetSteppedDoc() const { return SteppedDoc; }
    // Inside the tick: the heartbeat's, or a direct call stepping a document.
    bool IsTicking() const;
    // Runs the action now, or, inside the tick, once the tick has returned.
    // Whatever closes layouts goes this way: the tick may be stepping them.
    void RunOutsideTick(std::function<void()> action);
    // The layout closed unasked and opened again from its file; outside the
    // tick only. Nothing happens when its file is gone.
    void RevertDocument(CKZMDoc& doc);
    // Keeps the locomotive chuff in step with the active layout's selected train.
    void UpdateChuffSound(Train* selected);
    // A train reached a layout link: the partner layout is opened or found
    // and the train handed over.
    void HandOverLinkedTrain(Layout& layout, int trainNumber);
    // The rear of a train passed a link: its two halves are brought in step.
    void RefreshLinkedTrain(Layout& layout, int trainNumber);
    // A module definition: loaded into the active layout when it is empty,
    // else into a new blank one, and the Module Manager shown.
    void OpenModuleFile(const CString& path);
    bool IsQuietNew() const { return QuietNew; }

    // --- application commands (AppCommands.cpp)
    // The scenery tool in that shape mode; the layout's modified flag stays.
    void SelectSceneryTool(int mode);
    // The run tool, and the scenery and arrange bars closed.
    void OnToolRun();
    // Closes every layout, asking first to save each one that changed; false
    // (nothing more closed) when the user cancels.
    bool CloseAllDocuments();
    void SaveAllDocuments();
    // --- the train control panel pair
    // The full panel made and shown, the minimal one made hidden.
    void CreateCtlPanels();
    // The panel in use shown (the pair made when it is missing).
    void ShowCtlPanel();
    // Swaps the panels, the newly shown one at the other's corner.
    void ToggleMinimalCtlPanel();
    // The minimal panel while it is visible, else the full one; may be null.
    wxWindow* GetCtlPanel() const;
    wxWindow* GetFullCtlPanel() const { return m_fullCtlPanel; }
    wxWindow* GetMinCtlPanel() const { return m_minCtlPanel; }

    // --- start-up content and update checks (KZMAppContent.cpp)
    // The favourites, stored in the favourites file, and the web chooser list.
    FavItemsList& GetFavItemsList() { return m_favourites; }
    FavItemsList& GetWebChooserList() { return m_webChoosers; }
    CarMgrEx& WebCarManager() { return m_webCarMgr; }
    // Writes the default tree when there is no favourites file, or when
    // forced (the user's file kept as a backup first).
    void ResetChoosersFile(bool force);
    // The obsolete load collection "generic.xml" renamed, with a message.
    void RetireGenericLoads();
    // The web version record read when the web may be used; with the flag
    // the web chooser list refreshed too.
    void ConnectToWeb(bool refreshWebChoosers);
    void RefreshWebChooserList();
    // The favourites from their file and the disk, the content drive merged
    // in, the car collections registered; false when there is none.
    bool LoadChooserData(bool later);
    void MergeDriveChoosers(const CString& path);
    bool CheckDefaultCarCollections();
    // The subroutine library loaded, and updated from the web when offered.
    void CheckSubroutineUpdates();
    bool OfferSubroutineUpdates();
    bool IsNewVersionAvailable() const;
    // Shutdown: the favourites written back.
    void SaveFavourites();
    // --- opening, importing and recovering layouts (LayoutOpening.cpp)
    // File New: a blank layout at once while QuietNew is set, else after
    // the New Layout dialog, whose Cancel makes none.
    void OnFileNew();
    // The layout list on its local page (remembering what was opened) or
    // on its web page.
    void OnOpenLayout();
    void OnDownloadLayout();
    // Runs the list modally and opens what was picked, in its order; true
    // when it ended with OK.
    bool OpenPickedLayouts(ILayoutPicker& picker);
    // A backup opened untitled, then Save As asked for its new name.
    void OnRestoreBackup();
    bool CanRestoreBackup() const;
    // The active layout closed unasked and opened again from its file.
    void OnRevertToSaved();
    bool CanRevertToSaved() const;
    // An exported XML layout converted into a layout beside it.
    void OnImportAnyRail();
    // The document an import fills: a new layout on the picture when that
    // file exists, else the active layout while it has neither track nor
    // scenery, else a new blank one; null (reported) when none was made.
    CKZMDoc* GetImportTargetDoc(const CString& picturePath);
    // The imported layout shown whole with its track lines.
    void FinishImportedLayout(CKZMDoc& doc, bool scaleContents);

    // --- services for other parts (KZMAppServices.cpp)
    // The open Zor Edeveru (key "Ops/") or Script Central window of the
    // active layout's first view; null when none is open. They open nothing.
    wxDialog* ShowOpsCentral() const;
    wxDialog* ShowScriptCentral() const;
    // Another open layout document than this one; null when none.
    CKZMDoc* FindOtherOpenDoc(const CKZMDoc* doc) const;
    // The web favourites emptied and fetched again, the open chooser refilled.
    void OnClearCache();

    // Remembered for the run by the sheets: their page and its state.
    int OpsCentralLastPage = -1;
    int OpsCentralLastPageState = -1;
    int ScriptCentralLastPage = -1;
    int ScriptCentralLastItem = -1;
    // The first Clock command showed its hint.
    bool ClockHintShown = false;
    // The Preferences sheet while it runs.
    CPropertySheet* OpenPreferencesSheet = nullptr;
    // Runs the "Preferences" sheet modally on the page (0: the last OK page).
    void RunPreferences(int firstPage);
    // The one waybill window, null when none.
    wxWeakRef<wxWindow> WaybillWindow;

private:
    void StepDocument(CKZMDoc& doc, bool active, int paceLimit);
    // The actions RunOutsideTick held back, queued to run after the tick.
    void PostActionsHeldByTick();
    // Binds the handlers of the command table (AppCommands.cpp).
    void BindCommands();
    // The same for the layout opening commands (LayoutOpening.cpp).
    void BindLayoutCommands();
    void OnOpsCentral();
    void OnScriptCentral();
    void OnCarChooser();

    // Unregisters what start-up registered (also after a failed start, which
    // gets no OnExit).
    void ReleaseServices();
    // Deletes the load manager and saves its recent list.
    void SaveLoadManager();
    void LoadRecentFiles();
    void SaveRecentFiles();
    void OpenStartDocument(bool splashShown);

    void OnOpenFirstRecent(wxCommandEvent&);
    void OnStopAllCommand(wxCommandEvent&);
    void OnStartAllCommand(wxCommandEvent&);
    void OnRewindAllCommand(wxCommandEvent&);
    void OnUpdateStopAll(wxUpdateUIEvent& event);
    void OnUpdateStartAll(wxUpdateUIEvent& event);
    void OnUpdateRewindAll(wxUpdateUIEvent& event);
    // The tool-switch commands and their checked buttons.
    void OnToolCommand(wxCommandEvent& event);
    void OnUpdateToolCommand(wxUpdateUIEvent& event);
    void OnSceneryLayer(int layer);

    wxWeakRef<CMainFrame> m_frame; // cleared when the frame is destroyed
    // Since the menus and tool bars were last asked: a timer fired; anything
    // else came.
    bool m_timerSinceIdle = false;
    bool m_activitySinceIdle = false;
    uint64_t m_windowIdleAt = 0; // tick count of that asking
    bool m_idleWakeQuiet = false; // the next wake comes after such a timer
    std::vector<std::function<void()>> m_heldByTick; // until the tick returns
    CarMgrEx m_carMgr;
    CarMgrEx m_webCarMgr;
    FavItemsList m_favourites;
    FavItemsList m_webChoosers;
    Settings m_savedSettings;
    std::unique_ptr<CWxMessageBoxService> m_messageBoxes;
    std::unique_ptr<CWxClipboardService> m_clipboard;
    std::unique_ptr<CWxFolderBrowser> m_folderBrowser;
    std::unique_ptr<CWxTracePump> m_tracePump;
    std::unique_ptr<CAppModelServices> m_modelServices;
    ModelServices* m_previousModelServices = nullptr; // put back at exit
    CKZMDocManager* m_docManager = nullptr; // deleted at exit
    std::unique_ptr<CAppDocServices> m_docServices;
    std::unique_ptr<CAppViewServices> m_viewServices;
    ViewServices* m_previousViewServices = nullptr; // put back at exit
    std::unique_ptr<CAppRunServices> m_runServices;
    RunCommandServices* m_previousRunServices = nullptr; // put back at exit
    std::unique_ptr<LoadManager> m_loadManager; // made before the code table is read
    std::unique_ptr<ToolBox> m_toolBox; // the mouse tools, from start to exit
    CString m_dataFolder;
    CString m_startDocument;
    bool m_restart = false;
    bool m_developer = false;
    wxWeakRef<wxWindow> m_fullCtlPanel;
    wxWeakRef<wxWindow> m_minCtlPanel;

    wxDECLARE_EVENT_TABLE();
};

// The running application object (null before start-up).
CKZMApp* GetKZMApp();

// The layout has a train of that number with exactly one car.
bool TrainHasSingleCar(const Layout& layout, int trainNumber);
