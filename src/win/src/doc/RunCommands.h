// The document's refresh, view, run and panel commands: Refresh and the
// selection notice that bring every window in step, the zoom presets, Pause
// and the run's stop and restart, the sound, clock and cab-view switches.
// Windows built elsewhere (the bars and panels, the cab view, the train
// tree, Route Finder, Paint Shop) are reached through the services object
// below, whose defaults do nothing; the heartbeat and the car-mark timer go
// to the main frame when there is one.
#pragma once

#include "CString.h"

class Car;
class CKZMDoc;
class CKZMView;
class Layout;
class Train;

class RunCommandServices {
public:
    virtual ~RunCommandServices() = default;

    // --- the main frame's timers
    virtual void StopHeartbeat() {}
    virtual void StartHeartbeat() {}
    virtual void RestartCarMarkTimer(int /*milliseconds*/) {}

    // --- bars and panels
    virtual void SetPanelsTrain(Train* /*train*/) {}
    virtual void RedrawControlPanels() {}
    virtual void RedrawJunctionBar() {}
    // Private message 33659 with 2: to the map view bar, or to the main window.
    virtual void NotifyMapViewBar() {}
    virtual void NotifyMainWindowSelection() {}
    // Private message 33344 to the main window: car monitor and operations counts.
    virtual void UpdateCarMonitor() {}
    virtual void RedrawClockBar() {}
    // Command 188 on to the visible note window and note box and the open
    // Preferences sheet's active page.
    virtual void ForwardLayoutDataChanged();

    // --- the train tree and the script editors
    virtual bool IsTrainTreeVisible() { return false; }
    // Marks the tree dirty and rebuilds it; with forgetLayout it drops its
    // cached layout first.
    virtual void RebuildTrainTree(bool /*forgetLayout*/) {}
    // Every open script editor of the layout's trains shows its current statement.
    virtual void ShowScriptEditorStatements(Layout& /*layout*/) {}

    // --- the selection's windows
    // The modeless "Layout Properties" sheet, when open, reads its values
    // again; for the panels (not fromDocument) only when shown and unedited.
    virtual void RefreshPropertiesSheet(bool /*fromDocument*/ = true) {}
    // The car bar selects the type name (empty: none), then it and its list redraw.
    virtual void SelectCarBarType(const CString& /*typeName*/) {}
    virtual void RedrawCarBar() {}
    // The layout's visible "Loads" chooser shows the load of the selected car.
    virtual void ShowLoadsChooserCarType(CKZMDoc& /*doc*/) {}

    // --- Paint Shop (template 963), found in the first view's modeless windows
    enum class WindowState { Absent, Hidden, Visible };
    virtual WindowState GetPaintShopState() { return WindowState::Absent; }
    virtual void SetPaintShopCar(Car* /*car*/) {}
    virtual void ShowPaintShop(bool /*show*/) {}
    virtual void CreatePaintShop(CKZMView& /*view*/, Car* /*car*/) {}

    // --- Route Finder (template 446), in the view's modeless windows
    virtual bool IsRouteFinderVisible(CKZMView& view);
    virtual void ShowRouteFinder(CKZMView& view);

    // --- the cab view
    // Closes the visible controls dialog, else makes and shows it.
    virtual void ToggleLocoViewControls() {}
    // The cab view shows the document (null: none).
    virtual void AttachLocoView(CKZMDoc* /*doc*/) {}
    // The controls back to their defaults; their text into formatted. False
    // without a cab view.
    virtual bool ResetLocoViewControls(CString& /*formatted*/) { return false; }
    virtual void RereadLocoViewControls() {}

    // --- operations
    // The engine label of the operations' current train sequence; empty
    // when none.
    virtual CString GetActiveEngineLabel(Layout& /*layout*/) { return CString(); }
};

// The registered services, else the default.
RunCommandServices& GetRunCommandServices();
// Answers the services replaced (null for the default).
RunCommandServices* SetRunCommandServices(RunCommandServices* services);

// Refresh (174): every window brought in step with the model.
void RefreshDocument(CKZMDoc& doc);
// The selection changed (32811).
void OnSelectionChanged(CKZMDoc& doc);
// The layout's data changed (188).
void OnLayoutDataChanged(CKZMDoc& doc);
// The preset zoom levels: the divisor for a level (0: 1/zoom of the view).
double ZoomDivisorOfLevel(int level, float currentZoom);
// The first view zooms to the level, its context point kept in the middle.
void SetZoomLevel(CKZMDoc& doc, int level);
// Some train has a target speed, or some script runs.
bool IsLayoutRunning(Layout& layout);
// 33581 and 33582: the run, the fast clock and the sounds stand still, and
// start again (the fast clock starts whether or not it ran before).
void StopRunTimer(CKZMDoc& doc);
void RestartRunTimer(CKZMDoc& doc);
// Pause (33567): stands still until the box closes.
void PauseLayout(CKZMDoc& doc);
// The engine of the current train sequence on the layout; null when none.
Car* FindActiveEngine(CKZMDoc& doc);
// The mouse-wheel choice of the cab view: value when it was not set, else 0.
int ToggleWheelSetting(int current, int value);
