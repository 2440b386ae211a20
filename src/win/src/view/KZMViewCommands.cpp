// The layout view's own commands: zooming, the display flags, the hover
// object's track marks and tables, the object dialogs, the snap and bar
// settings, the selected train's horn and following, the script editor's
// insert commands and the scroll commands. Each entry of the table carries
// its command and its enabling rule; the view answers them ahead of the
// document.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/DocOps.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "ops/TrackLocn.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/LocationTasks.h"
#include "undo/TrackModTasks.h"
#include "view/KZMView.h"
#include "view/ViewCommandServices.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/SnapOptions.h"
#include "view/tools/Tool.h"

namespace {

// These numbers are command ids that this code passes on to others. The scenery tool, group and
// location-changed ids go to the main window, the train menu and location-message ids go to a view
// through SendToView, and the scenery and edit tool ids are also handed to CGrowSceneryTask.
constexpr int kSceneryToolCommand = 33121;
constexpr int kEditToolCommand = 32778;
constexpr int kGroupCommand = 33126;
constexpr int kTrainMenuCommand = 33385;
constexpr int kLocationChanged = 33345;
constexpr int kLocationMessage = 32815;
// The two step ids are the ends of one table row, so they have to stay neighbours with the smaller
// first. ZoomAtCursor takes the first as in and the other as out.
constexpr int kCursorZoomStepIn = 186;
constexpr int kCursorZoomStepOut = 187;
constexpr float kCursorZoomFactor = 1.5f;
// Horn kinds 0 to 3 are the built-in sounds; this one a chosen file.
constexpr int kHornChosenFile = 234;
constexpr int kTypeJxn = 3;
// Type codes are compared with RRObj::type. They are a different numbering from the HIT_ kinds of
// the hover object, which go through HitKindToTypeCode first.
constexpr int kTypeCtr = 4;
constexpr int kTypeCircle = 8;
constexpr int kTypeTurntable = 12;
constexpr int kTypeXfertable = 20;

Tool& CurrentTool()
{
    return GetCurrentTool();
}

// The hover number is looked up afresh on each call, so the result is null when the hover object
// is not a track. Callers have to test for null even where the enabling rule has already passed.
Track* HoverTrack(CKZMView& view)
{
    const Tool& tool = CurrentTool();
    Layout* layout = view.GetLayout();
    if (!layout || tool.hoverKind != HIT_TRACK)
        return nullptr;
    return layout->GetTracks().FindTrack(tool.hoverNumber);
}

// The hover object with its kind taken as a type code; null when none.
RRObj* HoverObject(CKZMView& view)
{
    const Tool& tool = CurrentTool();
    Layout* layout = view.GetLayout();
    // A hover number of -1 stands for no object under the cursor, so no lookup is made for it.
    if (!layout || tool.hoverNumber == -1)
        return nullptr;
    return layout->GetTracks().FindObjectByNumber(tool.hoverNumber,
                                                  HitKindToTypeCode(tool.hoverKind));
}

Turntable* HoverTable(CKZMView& view)
{
    RRObj* obj = HoverObject(view);
    // Turntables and transfer tables share the Turntable class, so both type codes pass. The
    // dynamic cast turns a mismatch between code and class into null, which leaves callers a
    // single test.
    if (!obj || (obj->type != kTypeTurntable && obj->type != kTypeXfertable))
        return nullptr;
    return dynamic_cast<Turntable*>(obj);
}

Jxn* HoverJxn(CKZMView& view)
{
    const Tool& tool = CurrentTool();
    Layout* layout = view.GetLayout();
    if (!layout || tool.hoverKind != HIT_JXN)
        return nullptr;
    return layout->GetTracks().FindJxn(tool.hoverNumber);
}

Train* SelectedTrain(CKZMView& view)
{
    Layout* layout = view.GetLayout();
    return layout ? layout->GetTrains().GetSelectedTrain() : nullptr;
}

// The selected car, else the selected train's front car.
Car* CarToZoomTo(CKZMView& view)
{
    Layout* layout = view.GetLayout();
    if (!layout)
        return nullptr;
    if (Car* car = layout->GetTrains().GetSelectedCar())
        return car;
    Train* train = layout->GetTrains().GetSelectedTrain();
    return train ? train->GetCar(train->GetFrontCarIndex()) : nullptr;
}

void MarkDocModified(CKZMView& view)
{
    if (CKZMDoc* doc = view.GetKZMDoc())
        doc->Modify(true);
}

// The cache is built anew and the document saves the new flags.
void Redraw(CKZMView& view)
{
    // The cached drawing goes before the repaint is asked for; if it stayed, the next paint could
    // show the track with the old flags.
    view.DiscardPlateSys();
    MarkDocModified(view);
    view.InvalidateAll(false);
    GetDocServices().SendMainCommand(ID_REFRESH);
}

// The track drawing bits go into the layout's first road style.
void CopyFlagsToStyle(CKZMView& view)
{
    Layout* layout = view.GetLayout();
    if (!layout)
        return;
    RoadStyleMgr& styles = layout->GetTracks().GetRoadStyles();
    // GetStyle(0) needs at least one style, so a layout without styles keeps the change in the
    // view's flags alone.
    if (styles.HasStyles())
        GetViewTrackDrawFlags(view.displayFlags, styles.GetStyle(0));
}

bool FirstStyleAllowsTrackParts(CKZMView& view)
{
    Layout* layout = view.GetLayout();
    return layout && layout->GetTracks().GetRoadStyles().HasStyles();
}

// The task changes the selection's tracks and goes on the undo stack; its
// rectangle is drawn again in every view.
void ApplyTrackTask(CKZMView& view, std::unique_ptr<CModTrackSelTask> task)
{
    CKZMDoc* doc = view.GetKZMDoc();
    if (!doc)
        return;
    // The tracks are changed before the rectangle is read, and the rectangle is read before the
    // push, because std::move leaves this pointer empty.
    task->ModifyTrack();
    const CRect rect = task->GetAffectedRect();
    doc->PushTask(std::move(task));
    view.RefreshAndNotify(rect, true, 0);
    // Update paints the invalid area at once instead of waiting for the next paint event.
    if (view.GetCanvas())
        view.GetCanvas()->Update();
    MarkDocModified(view);
}

// Hidden (1), tunnel (2) or untouchable (3) on the hover track and the selection.
void TrackChange(CKZMView& view, int mode)
{
    Layout* layout = view.GetLayout();
    if (!layout)
        return;
    auto task = std::make_unique<CTrackTypeTask>(layout, mode);
    // A false result means there is no track to change. Leaving here keeps an empty task off the
    // undo stack and the document unmarked.
    if (!task->SaveSelectedTracks(HoverTrack(view)))
        return;
    ApplyTrackTask(view, std::move(task));
    layout->GetTracks().MarkBoundaryJxns();
}

// The scenery tool's layer: 0 foreground, 1 background.
int SceneryLayer()
{
    // The static cast rests on FindTool giving a SceneryTool for this kind. Without such a tool
    // the layer falls back to 0, the foreground.
    const auto* scenery = static_cast<const SceneryTool*>(FindTool(ToolKind::Scenery));
    return scenery ? scenery->GetLayer() : 0;
}

bool AnyTrackUntouchable(const Layout& layout)
{
    // List items that are not tracks fail the cast and are skipped, and the search ends at the
    // first untouchable track. The enabling rule of command 32926 calls this, so it runs at each
    // update of that command.
    for (CObj* obj : layout.GetTracks().GetTrackList().Items())
        if (auto* t = dynamic_cast<Track*>(obj); t && t->IsUntouchable())
            return true;
    return false;
}

// The text goes into the open script window's editor; nothing without one.
void InsertScriptText(const CString& text)
{
    ViewCommandServices& services = GetViewCommandServices();
    // The kind found is handed back with the text, so the insertion goes to the same kind of
    // window that was found.
    const ScriptWindowKind kind = services.FindScriptWindow();
    if (kind != ScriptWindowKind::None)
        services.InsertScriptText(kind, text);
}

void InsertThrow(CKZMView& view, bool alternate)
{
    Layout* layout = view.GetLayout();
    Jxn* jxn = layout ? layout->GetTracks().FindJxn(CurrentTool().hoverNumber) : nullptr;
    if (!jxn)
        return;
    CString text;
    // For a junction with id 12, current route 0 and next route 1, the plain form writes "throw 12
    // 0" and the alternate form "throw 12 1". The line end is part of the text, so the next
    // insertion starts on a new line.
    text.Format("throw %d %d\r\n", jxn->id,
                alternate ? jxn->GetNextRouteIndex() : jxn->GetCurrentRoute());
    InsertScriptText(text);
}

// The location named by the single selected track's label, with the edit
// tool and "SelectByLocation" on; null otherwise.
TrackLocn* SelectedTrackLocation(CKZMView& view, std::set<RRObj*>* tracks)
{
    // The enabling rule and the command both come through here, so the menu item and its action
    // follow the same tests. When a set is passed in, the tracks bearing the location's label are
    // added to it without clearing it first.
    Layout* layout = view.GetLayout();
    if (!layout || !CurrentToolIs(ToolKind::Edit) || !GetSettings().GetBool(SettingNo::SelectByLocation))
        return nullptr;
    const std::set<Track*> selected = layout->GetTracks().GetSelectedTracks();
    if (selected.empty())
        return nullptr;
    Track* track = *selected.begin();
    if (!track->HasRealLabel())
        return nullptr;
    TrackLocnMgr* locations = layout->GetTrackLocnMgr();
    TrackLocn* location = locations ? locations->FindByName(track->tag) : nullptr;
    if (location && tracks)
        for (Track* t : layout->GetTracks().FindTracksByLabel(location->label))
            tracks->insert(t);
    return location;
}

} // namespace

// A row covers the ids from first to last, both included, and hands the actual id to its functions
// so that one row can serve several related commands.
struct CKZMView::ViewCommand {
    int first;
    int last;
    // A null run means the row only answers updates: RunViewCommand then returns false and the
    // command is left for others to handle.
    void (*run)(CKZMView& view, int id);
    void (*update)(CKZMView& view, wxUpdateUIEvent& event);
};

namespace {

void Always(CKZMView&, wxUpdateUIEvent& event)
{
    event.Enable(true);
}

// A display flag toggled by its command and shown by its check mark.
uint32_t FlagOfCommand(int id)
{
    // An id without a case gives 0, so toggling it changes no bit and its check mark stays off. A
    // new flag command needs both a case here and a row in the table.
    switch (id) {
    case 219: return VF_GRID;
    case 218: return VF_TRACK_LINES;
    case 217: return VF_BACKGROUND;
    case 33088: return VF_RAILS;
    case 32835: return VF_NUMBERS;
    case 33507: return VF_TIES;
    case 33508: return VF_ROADBED;
    case 33605: return VF_TRACK_LABELS;
    default: return 0;
    }
}

void ToggleFlag(CKZMView& view, int id)
{
    view.displayFlags ^= FlagOfCommand(id);
    // Grid, background and numbers are not track drawing bits, so they stay out of the road style.
    // For example, 33507 flips VF_TIES and copies the bits to the first style, while 219 flips
    // VF_GRID in the view alone.
    if (id != 219 && id != 217 && id != 32835)
        CopyFlagsToStyle(view);
    Redraw(view);
}

void CheckFlag(CKZMView& view, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check((view.displayFlags & FlagOfCommand(event.GetId())) != 0);
}

void CheckStyleFlag(CKZMView& view, wxUpdateUIEvent& event)
{
    // The check mark still follows the view's flag when the command is greyed, so the two answers
    // are independent.
    event.Enable(FirstStyleAllowsTrackParts(view));
    event.Check((view.displayFlags & FlagOfCommand(event.GetId())) != 0);
}

void CheckTrackChange(CKZMView& view, wxUpdateUIEvent& event)
{
    // The check mark describes the hover track alone, although TrackChange also works on the
    // selection. That is why the command stays enabled with no track under the cursor.
    const Track* track = HoverTrack(view);
    bool on = false;
    if (track) {
        switch (event.GetId()) {
        case 197: on = track->IsHidden(); break;
        case 32907: on = track->IsTunnel(); break;
        default: on = track->IsUntouchable(); break;
        }
    }
    event.Enable(true);
    event.Check(on);
}

void HasHoverTrack(CKZMView& view, wxUpdateUIEvent& event)
{
    event.Enable(HoverTrack(view) != nullptr);
}

void SetHorn(CKZMView& view, int id)
{
    Train* train = SelectedTrain(view);
    if (!train)
        return;
    // The ids 230 to 233 map to horn kinds 0 to 3, so 232 gives kind 2. Widening the table's range
    // would produce kinds beyond the built-in ones.
    train->SetHornType(id - 230);
    // A built-in kind has no file, so the path of an earlier chosen sound is cleared with it.
    train->SetHornPath(CString());
    MarkDocModified(view);
}

void ChooseHornSound(CKZMView& view, int)
{
    Train* train = SelectedTrain(view);
    if (!train)
        return;
    CString chosen;
    // A cancelled dialog or an empty choice leaves both the path and the kind as they were.
    if (GetViewCommandServices().ChooseSound("Loco", train->GetHornPath(), chosen) &&
        !chosen.IsEmpty()) {
        train->SetHornPath(chosen);
        // The stored kind is 234 itself, not 234 - 230 = 4 as SetHorn's sum would give, so the
        // chosen-file kind stays well clear of 0 to 3.
        train->SetHornType(kHornChosenFile);
    }
    MarkDocModified(view);
}

void EditSelectedLocation(CKZMView& view, int)
{
    if (TrackLocn* location = SelectedTrackLocation(view, nullptr))
        view.EditLocationProperties(*location);
}

void OpenObjectProperties(CKZMView& view, int)
{
    const Tool& tool = CurrentTool();
    Layout* layout = view.GetLayout();
    const int kind = tool.hoverKind;
    if (!layout ||
        (kind != HIT_JXN && kind != HIT_TRACK && kind != HIT_CIRCLE && kind != HIT_CENTRE))
        return;
    // The kind goes through its type code: a junction is not a straight
    // track of the same number.
    RRObj* obj = layout->GetTracks().FindObjectByNumber(tool.hoverNumber, HitKindToTypeCode(kind));
    if (!obj)
        return;
    // The found object's type picks the dialog, not the hover kind. Types 12 and 20 open the
    // turntable dialog, 4 and 8 the track object one, and whatever is left, junctions included,
    // keeps the track dialog.
    ObjectPropsDialog dialog = ObjectPropsDialog::Track;
    if (obj->type == kTypeTurntable || obj->type == kTypeXfertable)
        dialog = ObjectPropsDialog::Turntable;
    else if (obj->type == kTypeCtr || obj->type == kTypeCircle)
        dialog = ObjectPropsDialog::TrackObject;
    GetViewCommandServices().OpenObjectProperties(view, *obj, dialog);
}

} // namespace

// The table is built once, on the first call, and then shared by all views, which is why its
// functions take the view as an argument. FindViewCommand stops at the first row that matches, so
// a later row overlapping an earlier one is not reached for the shared ids.
const std::vector<CKZMView::ViewCommand>& CKZMView::ViewCommands()
{
    // Lambdas here reach the view's own state as its members do.
    static const std::vector<ViewCommand> table = {
        {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_IN, [](CKZMView& v, int) { v.ZoomIn(); }, Always},
        {ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_OUT, [](CKZMView& v, int) { v.ZoomOut(); }, Always},
        {kCursorZoomStepIn, kCursorZoomStepOut, [](CKZMView& v, int id) { v.ZoomAtCursor(id); },
         Always},
        {ID_VIEW_FIT_WINDOW, ID_VIEW_FIT_WINDOW,
         [](CKZMView& v, int) {
             v.FitToWindow();
             if (GetSettings().GetBool(SettingNo::ShowToolTips))
                 v.EnsureToolTip();
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(true);
             // The mark reads the view's fit state, which ZoomAtCursor clears, so zooming at the
             // cursor also takes the mark away.
             e.Check(v.fit);
         }},
        {33051, 33051, [](CKZMView&, int) { ToggleBoolSetting(SettingNo::ZoomOnDrag); },
         [](CKZMView&, wxUpdateUIEvent& e) {
             e.Enable(CurrentToolIs(ToolKind::Edit) || CurrentToolIs(ToolKind::Track));
             e.Check(IsBoolSettingOn(SettingNo::ZoomOnDrag));
         }},
        {33254, 33254,
         [](CKZMView& v, int) {
             // The car is looked up again when the command runs, since the selection may have
             // changed after the last enabling check.
             if (Car* car = CarToZoomTo(v))
                 v.GetKZMDoc()->ShowCar(*car);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) { e.Enable(CarToZoomTo(v) != nullptr); }},
        {219, 219, ToggleFlag, CheckFlag},
        {218, 218, ToggleFlag, CheckFlag},
        {217, 217, ToggleFlag, CheckFlag},
        {33088, 33088, ToggleFlag, CheckFlag},
        {32835, 32835, ToggleFlag, CheckFlag},
        {33507, 33508, ToggleFlag, CheckStyleFlag},
        {33605, 33605, ToggleFlag, CheckStyleFlag},
        {33064, 33064,
         [](CKZMView& v, int) {
             // Trains are drawn over the cache: it stays.
             v.displayFlags ^= VF_TRAINS;
             v.InvalidateAll(false);
             GetDocServices().SendMainCommand(ID_REFRESH);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(true);
             e.Check((v.displayFlags & VF_TRAINS) != 0);
         }},
        {216, 216,
         [](CKZMView& v, int) {
             v.displayFlags ^= VF_CAR_IDS;
             Trains& trains = v.GetLayout()->GetTrains();
             // Switching the flag on also switches on the labels it needs, unless their state is
             // already 1. Switching it off touches the flag alone; command 33599 clears the flag
             // and the labels together.
             if ((v.displayFlags & VF_CAR_IDS) && trains.GetCarLabelState(2) != 1)
                 trains.ShowCarLabels(2, true);
             MarkDocModified(v);
             v.InvalidateAll(false);
             GetDocServices().SendMainCommand(ID_REFRESH);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(true);
             e.Check(v.IsShowingCarIds());
         }},
        {33599, 33599,
         [](CKZMView& v, int) {
             // The bit is cleared rather than toggled, so running this command twice leaves the
             // ids hidden.
             v.displayFlags &= ~VF_CAR_IDS;
             v.GetLayout()->GetTrains().ShowCarLabels(2, false);
             MarkDocModified(v);
             v.InvalidateAll(false);
             GetDocServices().SendMainCommand(ID_REFRESH);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) { e.Enable(v.IsShowingCarIds()); }},
        {33569, 33569,
         [](CKZMView& v, int) {
             if (v.displayFlags & VF_SCENERY_GRID) {
                 v.displayFlags &= ~VF_SCENERY_GRID;
             } else {
                 // Showing the grid brings up the scenery tool first when another tool is current.
                 // Hiding the grid leaves the current tool alone.
                 if (!CurrentToolIs(ToolKind::Scenery))
                     GetDocServices().SendMainCommand(kSceneryToolCommand);
                 v.displayFlags |= VF_SCENERY_GRID;
             }
             Redraw(v);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(true);
             e.Check((v.displayFlags & VF_SCENERY_GRID) != 0);
         }},
        {33133, 33134,
         [](CKZMView& v, int id) {
             // Both layers are read first because the setter takes the two states together. With
             // the foreground shown and the background hidden, 33134 passes true and true, and
             // 33133 passes false and false.
             const bool fg = v.IsSceneryLayerShown(true);
             const bool bg = v.IsSceneryLayerShown(false);
             v.SetSceneryLayersShown(id == 33133 ? !fg : fg, id == 33134 ? !bg : bg);
             Redraw(v);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(true);
             // The comparison gives true for the foreground command 33133 and false for the
             // background command 33134, matching the argument that IsSceneryLayerShown takes.
             e.Check(v.IsSceneryLayerShown(e.GetId() == 33133));
         }},
        {197, 197, [](CKZMView& v, int) { TrackChange(v, 1); }, CheckTrackChange},
        {32907, 32907, [](CKZMView& v, int) { TrackChange(v, 2); }, CheckTrackChange},
        {32914, 32914, [](CKZMView& v, int) { TrackChange(v, 3); }, CheckTrackChange},
        {32926, 32926,
         [](CKZMView& v, int) {
             v.GetLayout()->GetTracks().ClearUntouchable();
             // The marks are saved with the layout.
             MarkDocModified(v);
             Redraw(v);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(v.GetLayout() && AnyTrackUntouchable(*v.GetLayout()));
         }},
        {33751, 33751,
         [](CKZMView& v, int) {
             Track* track = HoverTrack(v);
             if (!track)
                 return;
             track->flags ^= RRF_HIDE_LABEL;
             MarkDocModified(v);
             v.DiscardPlateSys();
             SendToView(v, ID_REFRESH);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             const Track* track = HoverTrack(v);
             e.Enable(track && track->HasTag());
             // The bit hides the label, so the check mark is its opposite: set while the label
             // shows, clear when it is hidden or no track is under the cursor.
             e.Check(track && !(track->flags & RRF_HIDE_LABEL));
         }},
        {33172, 33172,
         [](CKZMView& v, int) {
             Track* track = HoverTrack(v);
             if (!track)
                 return;
             // The hover track is selected before the task saves its tracks, so it counts as part
             // of the selection that the task changes.
             track->Select();
             auto task = std::make_unique<CGrowRoadbedTask>(v.GetLayout());
             task->SaveSelectedTracks(track);
             ApplyTrackTask(v, std::move(task));
         },
         HasHoverTrack},
        {33566, 33566,
         [](CKZMView& v, int) {
             Track* track = HoverTrack(v);
             if (!track)
                 return;
             track->Select();
             auto task = std::make_unique<CGrowSceneryTask>(v.GetLayout(), SceneryLayer());
             task->SetPostCommands(kSceneryToolCommand, kEditToolCommand);
             task->SaveSelectedTracks(track);
             // The steps of ApplyTrackTask are written out here because MadeSeveral has to be
             // asked after the change and before the push. Once the task is moved onto the undo
             // stack, this code no longer owns it.
             CGrowSceneryTask* made = task.get();
             task->ModifyTrack();
             const bool several = made->MadeSeveral();
             const CRect rect = task->GetAffectedRect();
             v.GetKZMDoc()->PushTask(std::move(task));
             v.RefreshAndNotify(rect, true, 0);
             MarkDocModified(v);
             v.GetHiliter().kind = HiliteKind::None;
             // Grouping is requested only when the task made several pieces. It is posted rather
             // than sent, after the task is already on the undo stack.
             if (several)
                 GetDocServices().PostMainCommand(kGroupCommand);
         },
         HasHoverTrack},
        {189, 189,
         [](CKZMView& v, int) { v.ThrowJunction(CurrentTool().hoverNumber, false, -1, false); },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             const Jxn* jxn = HoverJxn(v);
             // With two links there is a single way through and nothing to throw, so the command
             // needs a junction with at least three.
             e.Enable(jxn && jxn->GetLinkCount() >= 3);
         }},
        {191, 192,
         [](CKZMView& v, int id) {
             v.StartTableRotation(CurrentTool().hoverNumber, id == 191 ? 0 : 1, nullptr, false);
         },
         Always},
        {193, 193, [](CKZMView& v, int) { v.StopTableRotation(); }, Always},
        {195, 195, [](CKZMView& v, int) { v.DeleteHoverObject(); }, Always},
        {33159, 33159,
         [](CKZMView& v, int) {
             Turntable* table = HoverTable(v);
             if (!table)
                 return;
             // The command toggles the hidden state while its check mark shows the opposite, so a
             // tick means the bridge is visible.
             table->SetBridgeHidden(!table->IsBridgeHidden());
             MarkDocModified(v);
             v.RefreshAndNotify(table->GetRect(), true, 0);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             const Turntable* table = HoverTable(v);
             e.Enable(true);
             e.Check(table && !table->IsBridgeHidden());
         }},
        {32974, 32974, OpenObjectProperties, Always},
        {32967, 32967,
         [](CKZMView& v, int) {
             // The document is marked only when the dialog reports a change, so a cancelled edit
             // does not ask for a save.
             if (Track* track = HoverTrack(v))
                 if (GetViewCommandServices().EditLayoutLink(v, *track))
                     MarkDocModified(v);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             const Track* track = HoverTrack(v);
             e.Enable(track && track->IsSpur());
             e.Check(track && track->HasLink());
         }},
        {33528, 33528,
         [](CKZMView& v, int) {
             // Bit 2 of the setting has to be on: a value of 3 opens the dialog, a value of 1 does
             // not.
             if (HoverJxn(v) && (GetSettings().GetInt(SettingNo::JunctionActions) & 2))
                 v.OpenJxnActionDlg(CurrentTool().hoverNumber, 0);
         },
         Always},
        {213, 213, [](CKZMView&, int) { ToggleBoolSetting(SettingNo::LockGridDrag); },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             // Locking the grid means something only while the grid is shown. The check mark still
             // gives the stored setting when the command is greyed.
             e.Enable((v.displayFlags & VF_GRID) != 0);
             e.Check(IsBoolSettingOn(SettingNo::LockGridDrag));
         }},
        {40742, 40742, [](CKZMView&, int) { ToggleBoolSetting(SettingNo::SelectByLocation); },
         [](CKZMView&, wxUpdateUIEvent& e) {
             e.Enable(true);
             e.Check(IsBoolSettingOn(SettingNo::SelectByLocation));
         }},
        {40751, 40751, EditSelectedLocation,
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(SelectedTrackLocation(v, nullptr) != nullptr);
         }},
        {33080, 33080,
         [](CKZMView&, int) { GetSnapOptions().SetSnapping(!GetSnapOptions().AnySnapping()); },
         [](CKZMView&, wxUpdateUIEvent& e) {
             e.Enable(true);
             // One kind of snapping being on is enough for the tick, and the command then passes
             // false to SetSnapping; with none on it passes true.
             e.Check(GetSnapOptions().AnySnapping());
         }},
        {33081, 33081, [](CKZMView&, int) { GetViewCommandServices().ShowPreferences(3); }, Always},
        {32812, 32812,
         [](CKZMView& v, int) {
             // The view is told to deal with its train menu only when the settings dialog returns
             // true.
             if (GetViewCommandServices().ShowTrainMenuSettings())
                 SendToView(v, kTrainMenuCommand);
         },
         Always},
        {32813, 32813, [](CKZMView&, int) { GetViewCommandServices().ShowBarSettings(); }, Always},
        {32809, 32810,
         [](CKZMView&, int id) { GetViewCommandServices().ReDockToolBars(id == 32809 ? 1 : 0); },
         Always},
        {230, 233, SetHorn, Always},
        {234, 234, ChooseHornSound, Always},
        {140, 140,
         [](CKZMView& v, int) {
             // The view's flag and the saved setting are written together so that they do not
             // drift apart.
             v.autoFollow = !v.autoFollow;
             GetSettings().SetBool(SettingNo::AutoFollow, v.autoFollow);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             e.Enable(SelectedTrain(v) != nullptr);
             e.Check(v.autoFollow);
         }},
        {141, 141,
         [](CKZMView& v, int) {
             v.followSelectedCar = !v.followSelectedCar;
             GetSettings().SetBool(SettingNo::FollowSelectedCar, v.followSelectedCar);
         },
         [](CKZMView& v, wxUpdateUIEvent& e) {
             // Following the car depends on automatic following. With that off, the command is
             // greyed and unticked, yet the view keeps its own value for when following comes
             // back.
             const bool on = SelectedTrain(v) != nullptr && v.autoFollow;
             e.Enable(on);
             e.Check(on && v.followSelectedCar);
         }},
        {33003, 33003,
         [](CKZMView&, int) {
             const int number = CurrentTool().hoverNumber;
             if (number < 0)
                 return;
             CString text;
             // Hover number 17 inserts "J17 "; the trailing space parts it from whatever is
             // inserted next.
             text.Format("J%d ", number);
             InsertScriptText(text);
         },
         Always},
        {33004, 33005, [](CKZMView& v, int id) { InsertThrow(v, id == 33005); }, Always},
        {33142, 33142, [](CKZMView&, int) { InsertScriptText("(0 0 0) "); }, Always},
        {33143, 33143, [](CKZMView&, int) { InsertScriptText("(0 0 0 r) "); }, Always},
        {32855, 32855, nullptr,
         [](CKZMView& v, wxUpdateUIEvent& e) {
             // This row has no run function and serves as an indicator: its text is SCRIPTED once
             // the layout holds at least one script, and empty otherwise.
             const bool scripted = v.GetLayout() && v.GetLayout()->GetScripts().GetCount() > 0;
             e.Enable(scripted);
             e.SetText(scripted ? "SCRIPTED" : "");
         }},
        {ID_VIEW_SCROLL_FIRST, ID_VIEW_SCROLL_LAST, [](CKZMView& v, int id) { v.RunCommand(id); },
         Always},
    };
    return table;
}

const CKZMView::ViewCommand* CKZMView::FindViewCommand(int id)
{
    // Both ends of a row's range count, and null means that the view does not know the id.
    for (const ViewCommand& c : ViewCommands())
        if (id >= c.first && id <= c.last)
            return &c;
    return nullptr;
}

bool CKZMView::RunViewCommand(int id)
{
    const ViewCommand* c = FindViewCommand(id);
    if (!c || !c->run)
        return false;
    // A known command without a document is reported as handled, so it goes no further. The check
    // also matters to the table's functions, several of which use the document or layout without
    // testing for null.
    if (!GetKZMDoc())
        return true;
    c->run(*this, id);
    return true;
}

bool CKZMView::UpdateViewCommand(wxUpdateUIEvent& event)
{
    const ViewCommand* c = FindViewCommand(event.GetId());
    // Here a missing document gives false, unlike in RunViewCommand, so the update is left
    // unanswered by the view.
    if (!c || !c->update || !GetKZMDoc())
        return false;
    c->update(*this, event);
    return true;
}

void CKZMView::ZoomAtCursor(int id)
{
    const bool in = id == kCursorZoomStepIn;
    // The limit applies to zooming in alone and is tested on the scale before the step. With a
    // limit of 0.5 layout units per pixel, a view at 0.6 may still step in, while one at 0.4
    // returns with nothing changed.
    if (in && PixelsToLayout(1) < GetSettings().GetDouble(SettingNo::MinRRPerPix))
        return;
    // Zooming by hand ends the fitted state, and the refit on resizing is switched off with it so
    // that the chosen scale is kept.
    fit = false;
    m_refitOnSize = false;
    wxPoint pixel(0, 0);
    if (GetCanvas())
        pixel = GetCanvas()->ScreenToClient(wxGetMousePosition());
    // The cursor is turned into a layout point while the old mapping still holds. After the zoom
    // the same pixel would give a different point.
    const CPoint point = GetMapping().ToLogical(pixel);
    // Freezing holds back painting while the scale and scroll position change. Each Freeze needs
    // its Thaw, so no return may be added between the two.
    if (GetCanvas())
        GetCanvas()->Freeze();
    if (in)
        CZoomView::ZoomBy(&point, kCursorZoomFactor);
    else
        ZoomOutBy(&point, kCursorZoomFactor);
    if (GetCanvas())
        GetCanvas()->Thaw();
    // The cache was drawn for the old scale and cannot be used again.
    DiscardPlateSys();
    MarkDocModified(*this);
    InvalidateAll(false);
    if (GetCanvas())
        GetCanvas()->Update();
}

void CKZMView::ZoomOnPoint(const CPoint& point)
{
    const Settings& settings = GetSettings();
    const int exact = settings.GetInt(SettingNo::ZoomFactorEx);
    if (exact != 0 && GetZoomFactor() > 0) {
        // The setting is the wanted zoom in thousandths, and the call takes the ratio to the
        // present zoom. With 2500 stored and a zoom of 0.5, the ratio is 2.5 / 0.5 = 5. The test
        // above keeps a zoom of zero out of the division.
        SetZoomAtPoint(&point, static_cast<float>(exact / 1000.0 / GetZoomFactor()));
        return;
    }
    // Without an exact zoom, a square around the point is fitted. A setting of 5 gives half a side
    // of 500, so the square is 1000 units wide; a setting of 0 falls back to 1100, the same as a
    // setting of 11.
    int half = settings.GetInt(SettingNo::ZoomFactor) * 100;
    if (half == 0)
        half = 1100;
    ZoomToLayoutRect(CRect(point.x - half, point.y - half, point.x + half, point.y + half), true);
}

void CKZMView::EditLocationProperties(TrackLocn& location)
{
    CKZMDoc* doc = GetKZMDoc();
    Layout* layout = GetLayout();
    if (!doc || !layout)
        return;
    std::set<RRObj*> tracks;
    for (Track* t : layout->GetTracks().FindTracksByLabel(location.label))
        tracks.insert(t);
    // The dialog works on a copy, so cancelling leaves the location untouched and the old values
    // remain for comparison and for the undo task.
    TrackLocn edited = location;
    if (!AskNewLocation(edited, tracks, true))
        return;
    const bool renamed = edited.label != location.label;
    // These four fields decide whether there is anything to save. A further editable field has to
    // be compared here too, or a change to it alone would be dropped.
    const bool changed = renamed || edited.location != location.location ||
                         edited.sound != location.sound || edited.kind != location.kind;
    if (!changed)
        return;
    // A new label affects the tracks that carry the old one, so the user is asked first and told
    // how many there are. Refusing drops the other edits as well.
    if (renamed &&
        !ConfirmLabelChange(location.label, edited.label, static_cast<int>(tracks.size())))
        return;
    // Nothing here writes to the location itself; the task receives the old and new values and
    // goes through the document's undo stack.
    doc->PushTask(std::make_unique<CModLocTaskEx>(&doc->GetLayout(), location, edited));
    if (CKZMView* first = doc->GetFirstView()) {
        SendToView(*first, ID_REFRESH);
        SendToView(*first, kLocationMessage);
    }
    GetDocServices().SendMainCommand(kLocationChanged);
}

// No scale is passed in: the call either redraws a given rectangle or sets the view up again for
// the layout's extent. The document is marked as modified in both cases.
void CKZMView::ZoomTo(bool refreshOnly, const CRect* rect)
{
    MarkDocModified(*this);
    if (refreshOnly) {
        // A refresh without a rectangle draws nothing and still returns here, so it does not fall
        // through to the full setup.
        if (rect)
            RefreshAndNotify(*rect, true, 0);
        return;
    }
    // The reference rectangle is emptied before the view is set up again, so that the setup does
    // not start from the old one.
    if (Layout* layout = GetLayout())
        layout->GetTracks().SetRescaleRefRect(CRect());
    ReinitForExtent();
}

void CKZMView::ReinitForExtent()
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    DiscardPlateSys();
    // A stored zoom of one unit per pixel divides by 1: the zoom stays.
    layout->SetZoom(1.0);
    // The centre is taken before OnInitialUpdate changes the view and is held only for that call.
    // Clearing it afterwards keeps a later initial update from picking up an old centre.
    reinitCentre = GetClientCentre();
    OnInitialUpdate();
    reinitCentre.reset();
}

void CKZMView::OpenJxnActionDlg(int jxnNumber, int option)
{
    // The JunctionActions setting is not tested here; command 33528 does that before it calls, so
    // another caller has to decide for itself.
    GetViewCommandServices().OpenJxnActionDialog(*this, jxnNumber, option);
    // Every other highlight goes first.
    if (CKZMDoc* doc = GetKZMDoc())
        doc->HighlightObject(false, jxnNumber, false, false);
}
