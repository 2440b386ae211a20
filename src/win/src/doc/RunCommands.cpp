// The refresh, view, run and panel commands of the document's index.
#include "doc/RunCommands.h"

#include <wx/dialog.h>
#include <wx/window.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/OpsUiServices.h"
#include "doc/ShellServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "kit/ServiceSlot.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "track/Layout.h"
#include "track/RRClock.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/NoteWnd.h"
#include "view/PlateHost.h"
#include "view/RouteFinderDlg.h"
#include "view/ViewServices.h"

namespace {

// The getter and the setter below both go through this one slot. As a function-local static it is
// made on first use, so a call during static initialisation finds it ready.
ServiceSlot<RunCommandServices>& RunCommandSlot()
{
    static ServiceSlot<RunCommandServices> slot;
    return slot;
}

// Car-report change kinds of these commands.
constexpr int kReportSelectionChanged = 6;
constexpr int kReportTrainsChanged = 14;

// --- command ids (Refresh and To Active Engine come with the frame's ids)
enum : int {
    ID_SELECTION_CHANGED = 32811,
    ID_LAYOUT_DATA_CHANGED = 188,
    ID_APPLY_PLACEMENT = 180,
    ID_ZOOM_50 = 33067,
    ID_ZOOM_100 = 33068,
    ID_ZOOM_150 = 33076,
    ID_ZOOM_200 = 33069,
    ID_ZOOM_400 = 33070,
    ID_ZOOM_FIT = 33072,
    ID_ZOOM_TO = 33073,
    ID_ZOOM_FROM = 33074,
    ID_PAUSE = 33567,
    ID_STOP_TIMER = 33581,
    ID_RESTART_TIMER = 33582,
    ID_RUNNING_SOUNDS = 235,
    ID_OTHER_SOUNDS = 227,
    ID_CLOCK_START = 32869,
    ID_CLOCK_STOP = 32870,
    ID_CLOCK_RESET = 32871,
    ID_CLOCK_SETTINGS = 32872,
    ID_CLOCK_DIGITAL = 33747,
    ID_CLOCK_24HOUR = 33748,
    ID_TREE_REFRESH = 33169,
    ID_ROUTE_FINDER = 33253,
    ID_PAINT_SHOP = 33798,
    ID_DEBUG = 32775,
    // Commands of the main window these send on.
    ID_MAIN_FIT = 32842,
    ID_MAIN_ZOOM_IN = 186,
    ID_MAIN_ZOOM_OUT = 187,
};

// These values are stored in the LVMouseWheel setting, so renumbering them would change the
// meaning of a value already stored.
constexpr int kWheelNothing = 0;
constexpr int kWheelScrolls = 1;
constexpr int kWheelZooms = 2;

// --- handlers

void OnRefreshCmd(CKZMDoc& doc, int)
{
    RefreshDocument(doc);
}

void OnSelectionChangedCmd(CKZMDoc& doc, int)
{
    OnSelectionChanged(doc);
}

void OnLayoutDataChangedCmd(CKZMDoc& doc, int)
{
    OnLayoutDataChanged(doc);
}

void OnApplyPlacement(CKZMDoc& doc, int)
{
    // The placement is applied to the first view alone; a document without a view ignores the
    // command.
    if (CKZMView* view = doc.GetFirstView())
        doc.GetPlacement().Apply(*view);
}

void OnZoomPreset(CKZMDoc& doc, int id)
{
    // The levels index ZoomDivisorOfLevel. The 100 preset is level 3 with divisor 12, the 200
    // preset level 5 with divisor 6, hence twice as large, and the 50 preset level 1 with divisor
    // 24, half as large.
    int level = 3;
    switch (id) {
    case ID_ZOOM_50: level = 1; break;
    case ID_ZOOM_100: level = 3; break;
    case ID_ZOOM_150: level = 4; break;
    case ID_ZOOM_200: level = 5; break;
    case ID_ZOOM_400: level = 6; break;
    default: return;
    }
    SetZoomLevel(doc, level);
}

void OnZoomToMain(CKZMDoc&, int id)
{
    switch (id) {
    case ID_ZOOM_FIT: SendMainCommand(ID_MAIN_FIT); break;
    case ID_ZOOM_TO: SendMainCommand(ID_MAIN_ZOOM_IN); break;
    case ID_ZOOM_FROM: SendMainCommand(ID_MAIN_ZOOM_OUT); break;
    default: break;
    }
}

void OnActiveEngine(CKZMDoc& doc, int)
{
    // Looked up again rather than relying on UpdateActiveEngine, because the engine may have gone
    // since the menu item was last enabled.
    if (Car* car = FindActiveEngine(doc))
        doc.ShowCar(*car);
}

void UpdateActiveEngine(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(FindActiveEngine(doc) != nullptr);
}

void OnPause(CKZMDoc& doc, int)
{
    PauseLayout(doc);
}

void UpdatePause(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    // The running test is made here and not in PauseLayout, which stops and restarts whatever it
    // finds when called directly.
    event.Enable(IsLayoutRunning(doc.GetLayout()));
}

void OnStopTimer(CKZMDoc& doc, int)
{
    StopRunTimer(doc);
}

void OnRestartTimer(CKZMDoc& doc, int)
{
    RestartRunTimer(doc);
}

void OnSoundToggle(CKZMDoc&, int id)
{
    // One handler serves both sound commands: the id picks the setting and tells the shell which
    // group is meant. The setting is toggled first and then read back, so the shell receives the
    // new state.
    const bool running = id == ID_RUNNING_SOUNDS;
    const int setting = running ? SettingNo::LocoSounds : SettingNo::OtherSounds;
    ToggleBoolSetting(setting);
    GetShellServices().SetSoundsOn(running, IsBoolSettingOn(setting));
}

// A check mark for a boolean setting, always enabled.
template <int Setting>
void UpdateBoolCheck(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(IsBoolSettingOn(Setting));
}

void OnClock(CKZMDoc& doc, int id)
{
    RRClock& clock = doc.GetLayout().GetClock();
    switch (id) {
    case ID_CLOCK_START: clock.Start(); break;
    case ID_CLOCK_STOP: clock.Stop(); break;
    case ID_CLOCK_RESET: clock.Reset(); break;
    case ID_CLOCK_SETTINGS: GetOpsUiServices().RunClockSettings(clock); break;
    // An id without a case leaves before the redraw. The settings case runs its dialog modally, so
    // the redraw below comes after the dialog has closed and shows what was chosen.
    default: return;
    }
    GetRunCommandServices().RedrawClockBar();
}

void UpdateClockStart(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(!doc.GetLayout().GetClock().IsRunning());
}

void UpdateClockStop(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(doc.GetLayout().GetClock().IsRunning());
}

void UpdateNever(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(false);
}

void OnSettingToggle(CKZMDoc&, int id)
{
    switch (id) {
    case ID_CLOCK_DIGITAL: ToggleBoolSetting(SettingNo::ClockDigital); break;
    case ID_CLOCK_24HOUR: ToggleBoolSetting(SettingNo::Clock24Hour); break;
    // The two LV settings return instead of breaking, because they don't alter the clock face and
    // need no redraw of the bar.
    case ID_LV_FLIP: ToggleBoolSetting(SettingNo::LVFlipOnReverse); return;
    case ID_LV_FOLLOW: ToggleBoolSetting(SettingNo::LVFollowSelected); return;
    default: return;
    }
    // The clock face changed: the bar shows it at once.
    GetRunCommandServices().RedrawClockBar();
}

void Update24Hour(CKZMDoc&, wxUpdateUIEvent& event)
{
    // The 24-hour choice counts for the digital face, so the item is greyed without it. The check
    // mark still shows the stored choice, which survives switching the digital face off and on.
    event.Enable(IsBoolSettingOn(SettingNo::ClockDigital));
    event.Check(IsBoolSettingOn(SettingNo::Clock24Hour));
}

void OnLocoViewControls(CKZMDoc&, int)
{
    GetRunCommandServices().ToggleLocoViewControls();
}

void OnLocoViewReload(CKZMDoc& doc, int)
{
    // Attaching null detaches the cab view first, so the background bitmap is deleted while no
    // document is attached; the document is attached again only afterwards.
    GetRunCommandServices().AttachLocoView(nullptr);
    // Drawn again on demand for the cab view.
    doc.DeleteBackgroundBitmap();
    GetRunCommandServices().AttachLocoView(&doc);
}

void OnWheel(CKZMDoc&, int id)
{
    // Both wheel commands share one setting. Choosing the mode already in force switches the wheel
    // off, through ToggleWheelSetting.
    const int value = id == ID_LV_WHEEL_ZOOM ? kWheelZooms : kWheelScrolls;
    Settings& settings = GetSettings();
    settings.SetInt(SettingNo::LVMouseWheel,
                    ToggleWheelSetting(settings.GetInt(SettingNo::LVMouseWheel), value));
}

void UpdateWheel(CKZMDoc&, wxUpdateUIEvent& event)
{
    const int value = event.GetId() == ID_LV_WHEEL_ZOOM ? kWheelZooms : kWheelScrolls;
    event.Enable(true);
    // Both items compare against the same setting, so at most one of them is checked, and neither
    // when the wheel does nothing.
    event.Check(GetSettings().GetInt(SettingNo::LVMouseWheel) == value);
}

void OnLocoViewReset(CKZMDoc&, int)
{
    CString formatted;
    // On failure the stored settings stay untouched. On success the text is stored before the
    // controls are told to reread, so that they find the new value.
    if (!GetRunCommandServices().ResetLocoViewControls(formatted))
        return;
    GetSettings()[SettingNo::LVSettings].value = formatted;
    GetRunCommandServices().RereadLocoViewControls();
}

void OnTreeRefresh(CKZMDoc&, int)
{
    GetRunCommandServices().RebuildTrainTree(true);
}

void OnRouteFinder(CKZMDoc& doc, int)
{
    if (CKZMView* view = doc.GetFirstView())
        GetRunCommandServices().ShowRouteFinder(*view);
}

void UpdateRouteFinder(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(HasTrack(doc));
    // Visibility is asked of the first view, so without a view the item is simply unchecked.
    CKZMView* view = doc.GetFirstView();
    event.Check(view && GetRunCommandServices().IsRouteFinderVisible(*view));
}

void OnPaintShop(CKZMDoc& doc, int)
{
    // Works as a toggle over three window states. Visible hides it. Hidden shows it again, with
    // the selected car if there is one and otherwise with the car it had. Absent creates it first,
    // which needs a view, and passes on the selected car even when that is null.
    RunCommandServices& services = GetRunCommandServices();
    Car* car = GetSelectedCar(doc);
    switch (services.GetPaintShopState()) {
    case RunCommandServices::WindowState::Visible: services.ShowPaintShop(false); break;
    case RunCommandServices::WindowState::Hidden:
        if (car)
            services.SetPaintShopCar(car);
        services.ShowPaintShop(true);
        break;
    case RunCommandServices::WindowState::Absent:
        if (CKZMView* view = doc.GetFirstView()) {
            services.CreatePaintShop(*view, car);
            services.ShowPaintShop(true);
        }
        break;
    }
}

void UpdatePaintShop(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(GetRunCommandServices().GetPaintShopState() == RunCommandServices::WindowState::Visible);
}

// Goes with UpdateNever in the table: the debug command stays listed but is permanently disabled
// and does nothing if sent.
void OnNothing(CKZMDoc&, int) {}

} // namespace

// The active engine is found by label at each call, so no car pointer is kept that could outlive
// its car. The answer is null without an operations manager, without operations data or with an
// empty label, and callers must test for it.
Car* FindActiveEngine(CKZMDoc& doc)
{
    Layout& layout = doc.GetLayout();
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops || !ops->HasData())
        return nullptr;
    const CString label = GetRunCommandServices().GetActiveEngineLabel(layout);
    if (label.IsEmpty())
        return nullptr;
    return layout.GetTrains().FindCarByLabel(label, true);
}

// --- the services' defaults

void RunCommandServices::ForwardLayoutDataChanged()
{
    ForwardChangeToNoteWindows();
}

bool RunCommandServices::IsRouteFinderVisible(CKZMView& view)
{
    // Looks the dialog up without creating it. A view may have no modeless manager, and a dialog
    // that exists but is hidden counts as not visible.
    const wxDialog* open = view.GetModelessMgr() ? view.GetModelessMgr()->FindDialog(IDD_ROUTE_FINDER) : nullptr;
    return open && open->IsShown();
}

void RunCommandServices::ShowRouteFinder(CKZMView& view)
{
    view.ShowRouteFinder();
}

RunCommandServices& GetRunCommandServices()
{
    return RunCommandSlot().Get();
}

RunCommandServices* SetRunCommandServices(RunCommandServices* services)
{
    return RunCommandSlot().Set(services);
}

// --- the steps

void RefreshDocument(CKZMDoc& doc)
{
    // Works from the model toward the screen: the cars are arranged first, then the panels, bars
    // and reports follow, then the track indexes are rebuilt, and the views repaint only after
    // that. Steps that need a view are skipped when the document has none.
    RunCommandServices& services = GetRunCommandServices();
    Layout& layout = doc.GetLayout();
    Trains& trains = layout.GetTrains();
    trains.ArrangeAllCars();
    services.SetPanelsTrain(trains.GetSelectedTrain());
    services.RedrawJunctionBar();
    services.NotifyMapViewBar();
    services.RedrawControlPanels();
    if (CarReportMgr* reports = layout.GetCarReportMgr())
        reports->OnLayoutChanged(kReportTrainsChanged, nullptr);
    services.UpdateCarMonitor();
    layout.GroupFlaggedTracks();
    CKZMView* first = doc.GetFirstView();
    // The stop for the render worker is posted ahead of the index rebuild and the plate reset;
    // kCmdRenderVisible at the end is its counterpart, so the two should stay on either side of
    // that work.
    if (first)
        first->PostCommand(kCmdStopRenderWorker);
    Tracks& tracks = layout.GetTracks();
    tracks.RebuildIndexes();
    tracks.MarkListsChanged();
    if (first) {
        first->ResetPlateSys();
        // What the mouse rests on may have moved or gone: no outline stays
        // at the place it had; the next mouse move draws it again. Cleared
        // before the views repaint, which they do at once.
        first->GetHiliter().Clear();
    }
    // The hint covers the whole layout from its origin, and the null sender means no view is left
    // out of the update.
    LayoutRectHint hint(1, CRect(0, 0, layout.GetWidth(), layout.GetHeight()));
    doc.UpdateAllViews(nullptr, &hint);
    if (services.IsTrainTreeVisible())
        services.RebuildTrainTree(false);
    services.ShowScriptEditorStatements(layout);
    if (first) {
        GetViewServices().OnZoomChanged(*first);
        first->PostCommand(kCmdRenderVisible);
    }
}

void OnSelectionChanged(CKZMDoc& doc)
{
    RunCommandServices& services = GetRunCommandServices();
    Layout& layout = doc.GetLayout();
    // Null when no car is selected. The change report and the paint shop are given the null too,
    // so they learn that the selection is gone; only the car bar's type and the mark timer need a
    // real car.
    Car* car = GetSelectedCar(doc);
    doc.TrainsChanged(true);
    layout.GetTrains().ReportChange(kReportSelectionChanged, car);
    services.RefreshPropertiesSheet();
    if (car)
        services.SelectCarBarType(car->GetCarTypeName());
    services.RedrawCarBar();
    services.ShowLoadsChooserCarType(doc);
    doc.SetCarMarker(true);
    // The setting is in seconds and the timer gets thousandths: 5 becomes 5000. With zero or less,
    // or without a car, the timer is not restarted here.
    const int seconds = GetSettings().GetInt(SettingNo::CarXDurationSecs);
    if (car && seconds > 0)
        services.RestartCarMarkTimer(seconds * 1000);
    OpsUiServices& ops = GetOpsUiServices();
    if (ops.IsWaybillWindowVisible())
        ops.ShowWaybill();
    // A hidden paint shop is passed over, since OnPaintShop gives it the selected car when it is
    // shown again.
    if (services.GetPaintShopState() == RunCommandServices::WindowState::Visible)
        services.SetPaintShopCar(car);
    services.NotifyMainWindowSelection();
}

void OnLayoutDataChanged(CKZMDoc& doc)
{
    MarkModified(doc);
    GetRunCommandServices().ForwardLayoutDataChanged();
}

// The zoom factor is the reciprocal of this divisor, so higher levels from 1 to 7 enlarge. Level 0
// keeps the current zoom: a factor of 0.25 gives 4, and 1 / 4 is 0.25 again. A current zoom of
// zero or less can't be inverted and gives 1, as does a level outside the table.
double ZoomDivisorOfLevel(int level, float currentZoom)
{
    switch (level) {
    case 0: return currentZoom > 0.0f ? 1.0 / currentZoom : 1.0;
    case 1: return 24;
    case 2: return 18;
    case 3: return 12;
    case 4: return 9;
    case 5: return 6;
    case 6: return 3;
    case 7: return 1.5;
    default: return 1;
    }
}

void SetZoomLevel(CKZMDoc& doc, int level)
{
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return;
    const double divisor = ZoomDivisorOfLevel(level, view->GetZoomFactor());
    // Copied before the zoom changes. Centring has to follow SetZoom, because where a logical
    // point falls on the canvas depends on the zoom.
    const CPoint keep = view->contextPoint;
    wxWindow* canvas = view->GetCanvas();
    // One repaint at the end rather than one for the zoom and one for the scroll.
    if (canvas)
        canvas->Freeze();
    view->SetZoom(static_cast<float>(1.0 / divisor));
    view->CenterOnLogicalPoint(keep);
    // Each Freeze needs its Thaw, or the canvas would stay without repaints, so nothing between
    // the two may return early. Refresh marks the canvas while it is still frozen, and the
    // painting follows the Thaw.
    if (canvas) {
        canvas->Refresh(false);
        canvas->Thaw();
    }
}

bool IsLayoutRunning(Layout& layout)
{
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i) {
        const Train* train = trains.GetTrainAt(i);
        // The target speed decides, not the actual one: a train told to go counts before it moves,
        // and one told to stop no longer counts. A non-zero target of either sign is enough.
        // Scripts are asked only when no train has settled it.
        if (train && train->GetMover().GetTargetSpeed() != 0)
            return true;
    }
    return layout.GetScripts().AnyScriptRunning();
}

void StopRunTimer(CKZMDoc& doc)
{
    // RestartRunTimer brings these three back in the reverse order, with the heartbeat last; a
    // step added to one function usually needs its counterpart in the other.
    GetRunCommandServices().StopHeartbeat();
    doc.GetLayout().GetClock().Stop();
    GetShellServices().SilenceSounds();
}

void RestartRunTimer(CKZMDoc& doc)
{
    GetShellServices().ResumeSounds();
    Trains& trains = doc.GetLayout().GetTrains();
    // The movers' clocks are restarted before the heartbeat, so that its first beat finds every
    // train ready. Empty places in the list are skipped.
    for (int i = 0; i < trains.GetCount(); ++i)
        if (Train* train = trains.GetTrainAt(i))
            train->GetMover().RestartClock();
    doc.GetLayout().GetClock().Start();
    GetRunCommandServices().StartHeartbeat();
}

void PauseLayout(CKZMDoc& doc)
{
    // A modal box still lets messages through, so showing it would not halt the timers by itself;
    // they are stopped first. The call returns when the box is dismissed, by OK or ESC alike, and
    // that return is the signal to resume.
    StopRunTimer(doc);
    AfxMessageBox("Layout paused.  To resume, click OK or press ESC", MB_OK);
    RestartRunTimer(doc);
}

int ToggleWheelSetting(int current, int value)
{
    // With zoom (2) in force, choosing zoom gives 0, while choosing scroll gives 1 and replaces it
    // directly.
    return current == value ? kWheelNothing : value;
}

const DocCommandList& RunCommands()
{
    // Built once at the first call, so the returned reference stays good afterwards. Several rows
    // share a handler that tells them apart by id. A new row for OnZoomPreset, OnZoomToMain,
    // OnClock or OnSettingToggle also needs a case in its switch, or the command does nothing.
    // OnSoundToggle and OnWheel have no such check: an unknown id is treated as the other sounds
    // or as scrolling.
    static const DocCommandList list = {
        {ID_REFRESH, ID_REFRESH, OnRefreshCmd, nullptr},
        {ID_SELECTION_CHANGED, ID_SELECTION_CHANGED, OnSelectionChangedCmd, nullptr},
        {ID_LAYOUT_DATA_CHANGED, ID_LAYOUT_DATA_CHANGED, OnLayoutDataChangedCmd, nullptr},
        {ID_APPLY_PLACEMENT, ID_APPLY_PLACEMENT, OnApplyPlacement, nullptr},
        {ID_ZOOM_50, ID_ZOOM_50, OnZoomPreset, nullptr},
        {ID_ZOOM_100, ID_ZOOM_100, OnZoomPreset, nullptr},
        {ID_ZOOM_150, ID_ZOOM_150, OnZoomPreset, nullptr},
        {ID_ZOOM_200, ID_ZOOM_200, OnZoomPreset, nullptr},
        {ID_ZOOM_400, ID_ZOOM_400, OnZoomPreset, nullptr},
        {ID_ZOOM_FIT, ID_ZOOM_FIT, OnZoomToMain, nullptr},
        {ID_ZOOM_TO, ID_ZOOM_TO, OnZoomToMain, nullptr},
        {ID_ZOOM_FROM, ID_ZOOM_FROM, OnZoomToMain, nullptr},
        {ID_ACTIVE_ENGINE, ID_ACTIVE_ENGINE, OnActiveEngine, UpdateActiveEngine},
        {ID_PAUSE, ID_PAUSE, OnPause, UpdatePause},
        {ID_STOP_TIMER, ID_STOP_TIMER, OnStopTimer, nullptr},
        {ID_RESTART_TIMER, ID_RESTART_TIMER, OnRestartTimer, nullptr},
        {ID_RUNNING_SOUNDS, ID_RUNNING_SOUNDS, OnSoundToggle, UpdateBoolCheck<SettingNo::LocoSounds>},
        {ID_OTHER_SOUNDS, ID_OTHER_SOUNDS, OnSoundToggle, UpdateBoolCheck<SettingNo::OtherSounds>},
        {ID_CLOCK_START, ID_CLOCK_START, OnClock, UpdateClockStart},
        {ID_CLOCK_STOP, ID_CLOCK_STOP, OnClock, UpdateClockStop},
        {ID_CLOCK_RESET, ID_CLOCK_RESET, OnClock, UpdateAlways},
        {ID_CLOCK_SETTINGS, ID_CLOCK_SETTINGS, OnClock, UpdateAlways},
        {ID_CLOCK_DIGITAL, ID_CLOCK_DIGITAL, OnSettingToggle, UpdateBoolCheck<SettingNo::ClockDigital>},
        {ID_CLOCK_24HOUR, ID_CLOCK_24HOUR, OnSettingToggle, Update24Hour},
        {ID_LV_CONTROLS, ID_LV_CONTROLS, OnLocoViewControls, UpdateAlways},
        {ID_LV_RELOAD, ID_LV_RELOAD, OnLocoViewReload, UpdateAlways},
        {ID_LV_FLIP, ID_LV_FLIP, OnSettingToggle, UpdateBoolCheck<SettingNo::LVFlipOnReverse>},
        {ID_LV_FOLLOW, ID_LV_FOLLOW, OnSettingToggle, UpdateBoolCheck<SettingNo::LVFollowSelected>},
        {ID_LV_WHEEL_SCROLL, ID_LV_WHEEL_SCROLL, OnWheel, UpdateWheel},
        {ID_LV_WHEEL_ZOOM, ID_LV_WHEEL_ZOOM, OnWheel, UpdateWheel},
        {ID_LV_RESET, ID_LV_RESET, OnLocoViewReset, UpdateAlways},
        {ID_TREE_REFRESH, ID_TREE_REFRESH, OnTreeRefresh, UpdateAlways},
        {ID_ROUTE_FINDER, ID_ROUTE_FINDER, OnRouteFinder, UpdateRouteFinder},
        {ID_PAINT_SHOP, ID_PAINT_SHOP, OnPaintShop, UpdatePaintShop},
        {ID_DEBUG, ID_DEBUG, OnNothing, UpdateNever},
    };
    return list;
}
