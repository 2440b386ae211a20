// The document's edit commands: Delete, Copy, Cut, Paste, Paste Here and
// Select All over the selected layout objects, the selected car or the
// selected train, through the program's one object clipboard.
#include <algorithm>
#include <memory>
#include <set>

#include "doc/DocCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "doc/TrainOpsServices.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/RRObjList.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainPlacer.h"
#include "trains/Trains.h"
#include "undo/ScnSelTasks.h"
#include "undo/TrackTasks.h"
#include "undo/TrainTasks.h"
#include "view/KZMView.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/Tool.h"

namespace {

// Runs the edit commands over the selected layout objects, the selected car or the selected train.
// Copying clears the shared clipboard, fills it with clones and cuts their links to the layout, so
// that a paste can give them the tracks of its own. Cutting is copying followed by deleting, in
// that order. A paste goes by what the clipboard holds, a car first, then a train, then layout
// objects, and builds the undo task for it. The current tool decides what Delete and Select All
// act on.
enum : int {
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 32823,
    ID_PASTE_HERE = 32922,
    ID_CUT_CAR = 32915,
    ID_CUT_TRAIN = 32916,
    ID_COPY_CAR = 32917,
    ID_COPY_TRAIN = 32918,
    ID_DELETE_CAR = 178,
    ID_DELETE_TRAIN = 206,
    ID_AUTO_TRACK_CHECK = 281,
};

// ShowNotice gets no key with this text, so the text itself is the key for "Don't show again". A
// changed wording would bring the notice back for users who had silenced it.
constexpr const char* kTrainTooLong = "Target track is not long enough to hold train";

bool ClipHoldsType(int type)
{
    const CObjList& clip = GetObjectClipboard();
    return std::any_of(clip.Items().begin(), clip.Items().end(),
                       [type](const CObj* obj) {
                           const auto* rr = dynamic_cast<const RRObj*>(obj);
                           return rr && rr->type == type;
                       });
}

// The clipboard's clones must not reach into the layout they came from,
// which may close before they are pasted.
void DetachFromLayout(CObj* obj)
{
    obj->SetSource(nullptr);
    if (auto* rr = dynamic_cast<RRObj*>(obj))
        rr->SetTracks(nullptr);
    if (auto* table = dynamic_cast<Turntable*>(obj))
        table->ForgetScnObj();
    // Members hold links of their own, so each is detached as well, down through groups inside
    // groups.
    if (auto* group = dynamic_cast<GroupObj*>(obj))
        for (CObj* member : group->GetMembers().Items())
            if (member)
                DetachFromLayout(member);
}

void CopySelectionToClipboard(CKZMDoc& doc)
{
    ClearObjectClipboard();
    RRObjList& clip = GetObjectClipboard();
    doc.GetLayout().GetTracks().CloneSelected(clip);
    for (CObj* obj : clip.Items())
        if (obj)
            DetachFromLayout(obj);
}

// The position and the trigger each hold their own tracks link; OnPasteHere sets the same two
// again on the car it pastes.
void DetachCar(Car& car)
{
    car.SetSource(nullptr);
    car.GetPos().SetTracks(nullptr);
    car.GetTrigger().SetTracks(nullptr);
}

void CopySelectedTrainToClipboard(CKZMDoc& doc, bool wholeTrain)
{
    ClearObjectClipboard();
    RRObjList& clip = GetObjectClipboard();
    doc.GetLayout().GetTrains().CopySelectedTrain(clip, wholeTrain);
    // As with layout objects, the copies keep nothing of the layout they
    // came from; a paste gives them the tracks of its own.
    for (CObj* obj : clip.Items()) {
        if (auto* train = dynamic_cast<Train*>(obj)) {
            train->SetSource(nullptr);
            train->SetOwner(nullptr);
            for (Car& car : train->GetCars())
                DetachCar(car);
        } else if (auto* car = dynamic_cast<Car*>(obj)) {
            // Only a car copied on its own loses its train link here; the loop above leaves that
            // of cars inside a copied train alone.
            car->SetTrain(nullptr);
            DetachCar(*car);
        }
    }
}

// A pasted train that found no room goes again, and the user is told.
bool KeepPastedTrain(std::unique_ptr<CTask>& task)
{
    // This runs before the task is pushed, so the task undoes itself directly rather than through
    // the document. The constructor must already have tried the placement for IsPlaced to have an
    // answer. On failure the task is reset to null, which OnPaste then tests for.
    auto* paste = dynamic_cast<CPasteTrainTask*>(task.get());
    if (!paste || paste->IsPlaced())
        return true;
    paste->Undo();
    task.reset();
    ShowNotice(kTrainTooLong);
    return false;
}

SceneryTool* CurrentSceneryTool()
{
    return dynamic_cast<SceneryTool*>(&GetCurrentTool());
}

// --- the commands

void OnCutCar(CKZMDoc& doc, int);
void OnDeleteCar(CKZMDoc& doc, int);
void OnDeleteTrain(CKZMDoc& doc, int);

// The current tool picks the target: the scenery tool deletes the scenery selection, another
// editing tool the layout selection, and the car comes last, when neither applies. Under the run
// tool a layout selection is passed over.
void OnDelete(CKZMDoc& doc, int)
{
    Layout& layout = doc.GetLayout();
    if (IsSceneryToolCurrent()) {
        doc.PushTask(std::make_unique<CDelScenerySelTask>(&layout));
        PostRefresh();
        MarkModified(doc);
        return;
    }
    if (!IsRunToolCurrent() && HasSelection(doc)) {
        // Both questions come before any change, so that No to the second
        // leaves the trains where they are.
        std::set<Train*> trains;
        std::set<int> junctions;
        // Each question fills the set that the matching call below works on. A No to the first
        // skips the second.
        if (!doc.AskDeleteTrainsOnTracks(trains) || !doc.AskDeleteJunctionActions(junctions))
            return;
        // Trains and junction actions are dealt with while the tracks still exist; the task that
        // deletes the tracks comes last.
        doc.DeleteTrainsOnTracks(trains);
        doc.DisconnectJunctionActions(junctions);
        doc.PushTask(std::make_unique<CDelTrackSelTask>(&layout, true));
        PostRefresh();
        MarkModified(doc);
        return;
    }
    // The car is cut rather than just deleted, so the clipboard ends up holding it. Within OnCut
    // this also replaces whatever OnCopy took.
    if (HasCar(doc))
        OnCutCar(doc, ID_CUT_CAR);
}

void OnCopy(CKZMDoc& doc, int)
{
    // With neither a selection nor a car the old clipboard stays as it was.
    if (HasSelection(doc))
        CopySelectionToClipboard(doc);
    else if (HasCar(doc))
        CopySelectedTrainToClipboard(doc, false);
}

// The cut commands copy and delete here rather than through the main window,
// so that the document cut is always the one that copied.
void OnCut(CKZMDoc& doc, int)
{
    OnCopy(doc, ID_EDIT_COPY);
    OnDelete(doc, ID_EDIT_CLEAR);
}

// Where a train pasted without a position tries to stand: the clip train's
// own place when its track exists here, else the start of track 0.
TrkPos PastePositionFor(Layout& layout, const CObjList& clip)
{
    TrkPos pos;
    pos.TrkPosOnTrack(&layout.GetTracks(), 0, 0, false);
    for (const CObj* obj : clip.Items()) {
        const auto* train = dynamic_cast<const Train*>(obj);
        if (!train || train->GetCarCount() == 0)
            continue;
        // A copy of the clip's position is given this layout's tracks, which leaves the clipboard
        // unchanged. A train copied at distance 300 on track 12 goes back there if the layout has
        // a track 12; otherwise the result stays at track 0, distance 0.
        TrkPos own = train->GetCar(0)->GetPos();
        own.SetTracks(&layout.GetTracks());
        if (own.GetTrack())
            pos = own;
        break;
    }
    return pos;
}

// Layout objects of the clip pasted with their top-left corner at `at`.
std::unique_ptr<CTask> PasteLayoutObjectsAt(Layout& layout, RRObjList& clip, const CPoint& at)
{
    const SceneryTool* scenery = dynamic_cast<SceneryTool*>(FindTool(ToolKind::Scenery));
    return std::make_unique<CPasteTrackTask>(&layout, clip, at, scenery ? scenery->GetLayer() : 0);
}

void PushPaste(CKZMDoc& doc, std::unique_ptr<CTask> task)
{
    // The rectangle is read before the move, since the pointer is null afterwards. All views are
    // told, unlike PushAndRefresh, which repaints only the first.
    CRect rect;
    if (auto* rr = dynamic_cast<CRRTask*>(task.get()))
        rect = rr->GetAffectedRect();
    doc.PushTask(std::move(task));
    OnSelectionChanged(doc);
    LayoutRectHint hint(1, rect);
    doc.UpdateAllViews(nullptr, &hint);
    MarkModified(doc);
}

void OnPaste(CKZMDoc& doc, int)
{
    Layout& layout = doc.GetLayout();
    RRObjList& clip = GetObjectClipboard();
    std::unique_ptr<CTask> task;
    if (ClipHoldsType(RRT_CAR)) {
        task = std::make_unique<CPasteCarsTask>(&layout, clip, nullptr);
    } else if (ClipHoldsType(RRT_TRN)) {
        if (HasCar(doc))
            task = std::make_unique<CPasteCarsFromTrainTask>(&layout, clip);
        else if (const TrkPos at = PastePositionFor(layout, clip); !CanPlaceSelectedTrain(clip, at))
            ShowNotice(kTrainTooLong);
        else {
            // The train keeps its copied place where that track is here.
            const bool ownPlace = at.GetTrackNumber() != 0 || at.GetDistFromStart() != 0;
            // Track 0 at distance 0 is read as the fallback of PastePositionFor. So track 12 at
            // 300 gives true and a null position, while track 0 at 0 passes the address. The
            // position goes out of scope before PushPaste below, so the task must not use that
            // address after its constructor.
            task = std::make_unique<CPasteTrainTask>(&layout, clip, ownPlace ? nullptr : &at);
            KeepPastedTrain(task);
        }
    } else if (ObjListHasModelObjects(clip, false)) {
        CPoint at;
        if (CKZMView* view = doc.GetFirstView()) {
            const CRect visible = view->GetVisibleRect();
            // Negative edges are cut to 0: a visible area starting at (-200, 150) gives (0, 150).
            // Without a view the default point is used.
            at = CPoint(std::max(0, visible.left), std::max(0, visible.top));
        }
        task = PasteLayoutObjectsAt(layout, clip, at);
    }
    if (task)
        PushPaste(doc, std::move(task));
    PostRefresh();
}

void OnPasteHere(CKZMDoc& doc, int)
{
    if (GetContextKind() != KIND_TRACK)
        return;
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return;
    Layout& layout = doc.GetLayout();
    Tracks& tracks = layout.GetTracks();
    RRObjList& clip = GetObjectClipboard();
    // Copied track and scenery go where the user clicked, as Paste puts
    // them at the top-left of the window.
    if (!ClipHoldsType(RRT_CAR) && !ClipHoldsType(RRT_TRN)) {
        if (ObjListHasModelObjects(clip, false)) {
            PushPaste(doc, PasteLayoutObjectsAt(layout, clip, view->contextPoint));
            PostRefresh();
        }
        return;
    }
    CPoint at = view->contextPoint;
    const int trackNumber = tracks.FindTrackAt(at, 50);
    if (trackNumber < 0)
        return;
    TrkPos pos;
    // The layout point is the input of a logical look-up.
    CPoint onTrack = view->contextPoint;
    if (!view->TrkPosAtPoint(wxPoint(), pos, trackNumber, true, onTrack))
        return;
    // Keeps the distance on the track: on a track 500 long, 512 becomes 500 and -3 becomes 0.
    if (const Track* track = pos.GetTrack())
        pos.SetDistFromStart(std::clamp(pos.GetDistFromStart(), 0, track->GetLength()));
    if (ClipHoldsType(RRT_CAR)) {
        const Car* source = nullptr;
        for (const CObj* obj : clip.Items())
            if ((source = dynamic_cast<const Car*>(obj)))
                break;
        Trains& trains = layout.GetTrains();
        // The clipboard's car stays as it is and can be pasted again; the tracks links that
        // DetachCar cleared are set on the copy.
        Car copy(*source);
        copy.GetPos().SetTracks(&tracks);
        copy.GetTrigger().SetTracks(&tracks);
        // A car's id must not be used twice in the layout. A car that was cut is no longer found,
        // so it comes back with its id and label; one copied while the original still stands gets
        // a new id and no label.
        if (trains.FindCarById(copy.id)) {
            copy.SetLabel(CString());
            copy.id = trains.NewCarId();
        }
        // An empty new train takes the copy as its only car.
        auto task = std::make_unique<CNewTrainTask>(&layout, false);
        Train* train = task->GetTrain();
        doc.PushTask(std::move(task));
        if (!train || train->InsertCar(copy, false, true, false) < 0)
            return;
        train->SetSelectedCar(0, true);
        if (Car* car = train->GetCar(0))
            car->SetPosition(pos, false);
        // Comes after the insertion so that the set includes the pasted car's id.
        trains.RebuildCarIdSet();
        PostRefresh();
        // With the context cleared, GetContextObject answers null until the tool sets a new one.
        GetCurrentTool().hoverNumber = -1;
        GetCurrentTool().hoverKind = 0;
        return;
    }
    if (ClipHoldsType(RRT_TRN)) {
        if (!CanPlaceSelectedTrain(clip, pos)) {
            ShowNotice(kTrainTooLong);
            return;
        }
        std::unique_ptr<CTask> task = std::make_unique<CPasteTrainTask>(&layout, clip, &pos);
        if (!KeepPastedTrain(task))
            return;
        PushPaste(doc, std::move(task));
    }
}

void OnSelectAll(CKZMDoc& doc, int)
{
    if (IsRunToolCurrent())
        return;
    if (SceneryTool* scenery = CurrentSceneryTool()) {
        // The tool may still serve another layout's window, or none, when
        // the mouse has not been over this one since.
        if (CKZMView* view = doc.GetFirstView())
            scenery->AttachView(view);
        scenery->SelectAllScenery();
    } else {
        if (Tool* edit = FindTool(ToolKind::Edit); edit && &GetCurrentTool() != edit) {
            // The edit tool gets this document's view before it becomes current.
            edit->SetView(doc.GetFirstView());
            SwitchTool(*edit);
        }
        doc.GetLayout().GetTracks().SelectAllTracks(true);
    }
    PostRefresh();
}

void OnCopyCar(CKZMDoc& doc, int)
{
    if (HasCar(doc))
        CopySelectedTrainToClipboard(doc, false);
}

void OnCutCar(CKZMDoc& doc, int)
{
    OnCopyCar(doc, ID_COPY_CAR);
    OnDeleteCar(doc, ID_DELETE_CAR);
}

void OnDeleteCar(CKZMDoc& doc, int)
{
    Train* train = GetSelectedTrain(doc);
    if (!train || !GetSelectedCar(doc))
        return;
    Layout& layout = doc.GetLayout();
    doc.PushTask(std::make_unique<CDelCarTask>(&layout));
    // Asked after the car has gone: deleting the only car of a train leaves 0, and the empty train
    // is deleted too, as a second task; from a train of five, four remain and it stays. The old
    // train pointer is not used again once the train has been deleted.
    const bool trainGone = train->GetCarCount() == 0;
    if (trainGone)
        doc.PushTask(std::make_unique<CDelTrainTask>(&layout));
    TrainOpsServices& services = GetTrainOpsServices();
    services.MarkTrainTreeDirty(true);
    services.SetPanelsTrain(trainGone ? GetSelectedTrain(doc) : train);
    MarkModified(doc);
    doc.TrainsChanged(true);
    PostRefresh();
}

void OnCopyTrain(CKZMDoc& doc, int)
{
    if (HasTrain(doc))
        CopySelectedTrainToClipboard(doc, true);
}

void OnCutTrain(CKZMDoc& doc, int)
{
    OnCopyTrain(doc, ID_COPY_TRAIN);
    OnDeleteTrain(doc, ID_DELETE_TRAIN);
}

void OnDeleteTrain(CKZMDoc& doc, int)
{
    if (!HasTrain(doc))
        return;
    Layout& layout = doc.GetLayout();
    doc.PushTask(std::make_unique<CDelTrainTask>(&layout));
    Trains& trains = layout.GetTrains();
    // The selection passes to the first train left, or to index -1 when the list is empty.
    trains.SelectTrainByIndex(trains.GetCount() > 0 ? 0 : -1, true);
    GetTrainOpsServices().MarkTrainTreeDirty(true);
    for (CKZMDoc* open : CKZMDoc::GetOpenDocuments())
        if (CKZMView* view = open->GetFirstView())
            view->PostCommand(174);
    MarkModified(doc);
}

void OnAutoTrackCheck(CKZMDoc& doc, int)
{
    doc.AutoTrackCheck();
}

// --- the enabling rules

void UpdateSelectionOrCar(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    // Under the run tool only a car counts; under an editing tool a selected car alone does not
    // enable the command.
    event.Enable(IsRunToolCurrent() ? HasCar(doc) : HasSelection(doc));
}

void UpdatePaste(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(!GetObjectClipboard().IsEmpty());
}

void UpdatePasteHere(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(ClipHoldsType(RRT_CAR) || ClipHoldsType(RRT_TRN) ||
                 ObjListHasModelObjects(GetObjectClipboard(), false));
}

void UpdateSelectAll(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    // The tool cases follow those of OnSelectAll, so the command is grey when there would be
    // nothing to select.
    Tracks& tracks = doc.GetLayout().GetTracks();
    if (IsRunToolCurrent())
        event.Enable(false);
    else if (IsSceneryToolCurrent())
        event.Enable(!tracks.GetScenery().IsEmpty());
    else
        event.Enable(!tracks.GetTrackList().IsEmpty() || !tracks.GetCtrList().IsEmpty() ||
                     !tracks.GetStationList().IsEmpty());
}

} // namespace

const DocCommandList& EditCommands()
{
    static const DocCommandList list = {
        {ID_EDIT_CLEAR, ID_EDIT_CLEAR, OnDelete, UpdateSelectionOrCar},
        {ID_EDIT_COPY, ID_EDIT_COPY, OnCopy, UpdateSelectionOrCar},
        {ID_EDIT_CUT, ID_EDIT_CUT, OnCut, UpdateSelectionOrCar},
        {ID_EDIT_PASTE, ID_EDIT_PASTE, OnPaste, UpdatePaste},
        {ID_PASTE_HERE, ID_PASTE_HERE, OnPasteHere, UpdatePasteHere},
        {ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, OnSelectAll, UpdateSelectAll},
        {ID_COPY_CAR, ID_COPY_CAR, OnCopyCar, UpdateHasCar},
        {ID_CUT_CAR, ID_CUT_CAR, OnCutCar, UpdateHasCar},
        {ID_DELETE_CAR, ID_DELETE_CAR, OnDeleteCar, UpdateHasCar},
        {ID_COPY_TRAIN, ID_COPY_TRAIN, OnCopyTrain, UpdateHasTrain},
        {ID_CUT_TRAIN, ID_CUT_TRAIN, OnCutTrain, UpdateHasTrain},
        {ID_DELETE_TRAIN, ID_DELETE_TRAIN, OnDeleteTrain, UpdateHasTrain},
        {ID_AUTO_TRACK_CHECK, ID_AUTO_TRACK_CHECK, OnAutoTrackCheck, nullptr},
    };
    return list;
}
