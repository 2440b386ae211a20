// The document's operations on the trains and cars of its layout: the
// selection, new cars and trains as undoable edits, speeds, loads, the
// uncoupling pin, car swaps, the property sheet, the common refresh after
// trains change, and the script recorder's buttons.
#include <memory>
#include <set>
#include <utility>

#include "doc/CarCommands.h"
#include "doc/DocCommands.h"
#include "doc/DocOps.h"
#include "doc/KZMDoc.h"
#include "doc/OpsUiServices.h"
#include "doc/ShellServices.h"
#include "doc/TrainOpsServices.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "ops/AdvOpsMgr.h"
#include "script/CScript.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CarKinds.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/PropertyTasks.h"
#include "undo/TrainTasks.h"
#include "view/KZMView.h"

namespace {

// A track a train can be seen on and run from: not hidden, not in a
// tunnel and not the bridge of a turntable or transfer table, where a new
// train would be stuck (cars skip over hidden track in one move).
bool IsRunnableTrack(const Track& track)
{
    return !track.IsHidden() && !track.IsTunnel() && !track.IsOnTurntable();
}

// The longest runnable track on which no car of another train stands; else
// the longest free track of any kind; the first track when every one is
// taken; null without track.
Track* FreeTrackForNewTrain(Layout& layout, const Train& fresh)
{
    // Numbers of the tracks that other trains' cars stand on. The fresh train is left out, so its
    // own cars cannot block a track.
    std::set<int> taken;
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        if (const Train* t = trains.GetTrainAt(i); t && t != &fresh)
            for (const Car& car : t->GetCars())
                taken.insert(car.GetTrackNumber());
    Track* first = nullptr;
    Track* best = nullptr;
    bool bestRunnable = false;
    for (CObj* obj : layout.GetTracks().GetTrackList().Items()) {
        auto* track = dynamic_cast<Track*>(obj);
        if (!track)
            continue;
        // Noted before the check for taken tracks, since this is the fallback when no track is
        // free.
        if (!first)
            first = track;
        if (taken.count(track->id))
            continue;
        const bool runnable = IsRunnableTrack(*track);
        // Being runnable counts before length: a runnable track of 500 beats a hidden one of 2000,
        // and among two runnable ones 800 beats 500. On equal length the earlier track stays.
        if (!best || (runnable && !bestRunnable) ||
            (runnable == bestRunnable && TrkPos::TrackLength(track) > TrkPos::TrackLength(best))) {
            best = track;
            bestRunnable = runnable;
        }
    }
    return best ? best : first;
}


TrainOpsServices g_defaultTrainOpsServices;
TrainOpsServices* g_trainOpsServices = nullptr;

enum : int {
};


} // namespace

bool TrainOpsServices::IsRecording()
{
    return GetModelServices().IsRecordingScript();
}

TrainOpsServices& GetTrainOpsServices()
{
    return g_trainOpsServices ? *g_trainOpsServices : g_defaultTrainOpsServices;
}

// Returns the previous override, which may be null, so that a caller can put it back later. Null
// brings the default services back. The pointer is not owned here, so the object must outlive its
// use.
TrainOpsServices* SetTrainOpsServices(TrainOpsServices* services)
{
    TrainOpsServices* old = g_trainOpsServices;
    g_trainOpsServices = services;
    return old;
}

Train* CKZMDoc::GetSelectedTrain() const
{
    // The leading :: picks the free function. Without it the method would call itself without end.
    return ::GetSelectedTrain(*this);
}

Car* CKZMDoc::GetSelectedCar() const
{
    return ::GetSelectedCar(*this);
}

// Without a selected train the answer is 0.0, the same as for a train whose desired speed is zero.
double CKZMDoc::GetSelectedTrainSpeed() const
{
    const Train* train = GetSelectedTrain();
    return train ? train->GetDesiredSpeed() : 0.0;
}

bool CKZMDoc::SetSelectedTrainSpeed(double speed, bool updatePanel)
{
    Train* train = GetSelectedTrain();
    if (!train)
        return false;
    train->SetDesiredSpeed(speed);
    train->ApplySpeed();
    // A partner train found through the layout links gets the same speed, so that the two do not
    // drift apart. Each train needs its desired speed set before ApplySpeed is called.
    if (Train* partner = GetLayoutLinks().FindPartnerTrain(&m_layout, train, nullptr)) {
        partner->SetDesiredSpeed(speed);
        partner->ApplySpeed();
    }
    GetTrainOpsServices().UpdatePanelButtons(updatePanel);
    return true;
}

// The shared path for adding a car: the callback does the adding and returns a negative number on
// failure. Only a result of 0 or more puts the task on the undo stack; otherwise the task is
// destroyed on return. Pass undo as false when the car belongs to a step already on the stack, as
// OnNewTrain does. The result is -1 when no train is selected.
int CKZMDoc::AddCarToSelectedTrain(const std::function<int(Train&)>& add, bool undo)
{
    Train* train = GetSelectedTrain();
    if (!train)
        return -1;
    // The task records the train as it was before the car.
    std::unique_ptr<CAddCarTask> task;
    if (undo)
        task = std::make_unique<CAddCarTask>(&m_layout);
    const int result = add(*train);
    if (task && result >= 0)
        PushAndRefresh(*this, std::move(task));
    TrainOpsServices& services = GetTrainOpsServices();
    services.MarkTrainTreeDirty(false);
    services.SetPanelsTrain(train);
    Modify(true);
    TrainsChanged(true);
    return result;
}

int CKZMDoc::AddCarOfKind(int kind, bool undo)
{
    return AddCarToSelectedTrain([kind](Train& train) { return train.AddDefaultCar(kind, true); },
                                 undo);
}

int CKZMDoc::AddCarToTrain(CarCollectionEx* collection, int typeIndex, bool undo)
{
    const int result = AddCarToSelectedTrain(
        [collection, typeIndex](Train& train) {
            return train.AddNewCar(collection, typeIndex, true, true, true);
        },
        undo);
    // The selection is asked for again after the add, and the train is selected in the layout only
    // if the car went in and the train does not count as selected yet.
    if (Train* train = GetSelectedTrain(); train && result >= 0 && !train->IsSelected())
        m_layout.GetTrains().SelectTrain(train);
    return result;
}

Train* CKZMDoc::AddNewTrain(bool withEngine, bool announce)
{
    auto task = std::make_unique<CNewTrainTask>(&m_layout, withEngine);
    // Read the train before the task is moved away, since the local pointer is null afterwards.
    Train* train = task->GetTrain();
    PushAndRefresh(*this, std::move(task));
    // A caller that passes false gets the undoable train without the panel update, and the control
    // panel is not opened whatever the setting says.
    if (announce) {
        TrainsChanged(true);
        if (GetSettings().GetInt(SettingNo::AutoShowCtlPanel) != 0)
            GetTrainOpsServices().ShowControlPanel();
    }
    Modify(true);
    return train;
}

Train* CKZMDoc::OnNewTrain()
{
    Train* train = AddNewTrain(true, true);
    // The cars below are added to the selected train, so if the selection is not the new train,
    // going on would put them on another one.
    if (!train || GetSelectedTrain() != train)
        return train;
    // A fresh train stands nowhere, and a train off the track has no room
    // for more cars: its engine goes near the start of the longest track no
    // other train stands on (the cars trail away from the start), so that it
    // lands on nothing.
    Car* front = train->GetCar(0);
    if (front && !front->GetPos().GetTrack())
        if (Track* track = FreeTrackForNewTrain(m_layout, *train)) {
            // The start lies a tenth of the way along the track: 300 for a length of 3000.
            const int length = TrkPos::TrackLength(track);
            TrkPos start;
            start.TrkPosOnTrack(&m_layout.GetTracks(), track->id, length / 10, false);
            front->SetPosition(start, true);
        }
    // The cars join the one step that made the train: undo takes it all.
    if (front && front->IsSteamEngine())
        AddCarOfKind(CARKIND_TENDER, false);
    // Do not use front from here on. The cars are held in a vector, and adding one can move them
    // all in memory. With a steam engine and its tender, these four make a train of six if every
    // add succeeds.
    for (int kind : {CARKIND_HOPPER, CARKIND_GONDOLA, CARKIND_BOXCAR, CARKIND_CABOOSE})
        AddCarOfKind(kind, false);
    train->SetSelectedCar(-1, false);
    GetTrainOpsServices().SetPanelsTrain(train);
    Modify(true);
    return train;
}

// A negative state toggles the load, 1 loads the car and any other value empties it: a loaded car
// with -1 ends at 0. The car's load name is passed back unchanged, so emptying does not replace
// it. A car that cannot be loaded is left alone and the state comes back as given. No undo task is
// pushed here, unlike in ChangeCarLoad.
int CKZMDoc::ToggleCarLoaded(Car& car, int state)
{
    if (!car.IsLoadable())
        return state;
    if (state < 0)
        state = car.IsLoaded() ? 0 : 1;
    car.SetLoad(state == 1, car.GetLoadName());
    Modify(true);
    return state;
}

void CKZMDoc::ChangeCarLoad(Car& car, const CString& loadName, bool announce)
{
    // Normalized once, so that the undoable task and the recent list get the same spelling.
    const CString name = NormalizeLoadName(loadName);
    PushAndRefresh(*this, std::make_unique<CCarLoadTask>(&m_layout, car, name));
    Modify(true);
    if (announce)
        TrainsChanged(true);
    if (LoadManager* loads = GetLoadManager())
        loads->Recent().Add(name);
}

void CKZMDoc::SetLoadByName(const CString& loadName)
{
    Car* car = GetSelectedCar();
    if (car && !loadName.IsEmpty())
        ChangeCarLoad(*car, loadName, true);
}

// The marker takes the index as given, while the car selection is limited to real cars: in a train
// of five, 4 selects the last car and 5 selects none.
void CKZMDoc::SetUncouplePin(int index)
{
    Train* train = GetSelectedTrain();
    if (!train)
        return;
    train->SetUncoupleMarker(index);
    // Past the last car nothing is selected.
    if (index >= 0 && index < train->GetCarCount())
        train->SetSelectedCar(index, true);
    else
        train->SetSelectedCar(-1, false);
    GetTrainOpsServices().ShowPanelBarTrain(train);
    m_layout.GetTrains().SetRedrawRequest(true);
    // The car-exchange mark stays for setting "CarXDurationSecs" seconds.
    StartCarXTimer();
    TrainsChanged(true);
}

bool CKZMDoc::SwapCars(Train& train, int i, int j)
{
    const int count = train.GetCarCount();
    if (count < 2 || i < 0 || j < 0 || i >= count || j >= count || i == j)
        return false;
    // Both indexes are read before the cars change places, because the steps below depend on the
    // order as it was.
    const int front = train.GetFrontCarIndex();
    const int rear = train.GetRearCarIndex();
    std::vector<Car>& cars = train.GetCars();
    bool fromRear = false;
    // With two cars, the rear one first takes the front one's position. For A in front and B
    // behind, B gets A's place, the swap puts B in front, and the train stays where it stood.
    if (count == 2)
        cars[rear].SetPosition(cars[front].GetPos(), true);
    else
        fromRear = i == front || j == front;
    // In a longer train the flag for ArrangeCars depends on the front car: with front index 0,
    // swapping 0 and 2 passes true, swapping 1 and 3 passes false.
    std::swap(cars[i], cars[j]);
    train.ArrangeCars(fromRear);
    // The selection goes to the car that was at i, which now stands at j.
    train.SetSelectedCar(j, true);
    return true;
}

void CKZMDoc::ShowCar(Car& car)
{
    // Select first: ShowWaybill is given no car, so it depends on the selection being in place.
    m_layout.GetTrains().SelectCar(&car);
    // An open waybill window follows the selection: the car shown after a
    // new switchlist is the new job's engine.
    OpsUiServices& ops = GetOpsUiServices();
    if (ops.IsWaybillWindowVisible())
        ops.ShowWaybill();
    CRect bounds;
    car.GetBounds(bounds);
    if (CKZMView* view = GetFirstView())
        ZoomViewOnPoint(*view, bounds.CenterPoint());
}

// Searches by id and not by address, so a copy of a car is found too. The result is the place
// within its own train and does not tell which train that is. It is -1 for null or when no train
// has the car.
int CKZMDoc::GetCarIndex(const Car* car) const
{
    if (!car)
        return -1;
    const Trains& trains = m_layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        if (const Train* train = trains.GetTrainAt(i))
            if (const int index = train->FindCarIndexById(car->id); index >= 0)
                return index;
    return -1;
}

void CKZMDoc::OpenCarProperties(Car& car)
{
    // The sheet is handed only the document and a number, so the selection must be set before it
    // opens. The number is 0 for a car and 2 for a train.
    m_layout.GetTrains().SelectCar(&car);
    SendMainCommand(ID_REFRESH);
    GetTrainOpsServices().OpenPropertySheet(*this, 0);
}

void CKZMDoc::OpenTrainProperties(Train& train)
{
    m_layout.GetTrains().SelectTrain(&train);
    SendMainCommand(ID_REFRESH);
    GetTrainOpsServices().OpenPropertySheet(*this, 2);
}

void CKZMDoc::TrainsChanged(bool updatePanel)
{
    m_layout.GetTrains().SetTrainsChanged(true);
    TrainOpsServices& services = GetTrainOpsServices();
    // The panels follow the active document. Without this test, a change in a background document
    // would put its train into them.
    if (updatePanel && GetShellServices().GetActiveDoc() == this)
        if (Train* train = GetSelectedTrain())
            services.SetPanelsTrain(train);
    if (CKZMView* view = GetFirstView())
        view->InvalidateAll(false);
    services.MarkTrainTreeDirty(false);
    services.InvalidatePanels();
}

// Tells whether a script button is available, with the kinds of RunScriptCommand: 0 record, 1
// stop, 2 start, 3 rewind. While recording, only stop is. Otherwise the run-all setting decides
// whether all scripts count or just the selected train's own: if that one is running, stop is
// available, start and rewind are not.
bool CKZMDoc::GetScriptCommandState(int kind)
{
    TrainOpsServices& services = GetTrainOpsServices();
    const bool recording = services.IsRecording();
    Train* train = GetSelectedTrain();
    TScriptMgr& scripts = m_layout.GetScripts();
    const bool runAll = GetSettings().GetBool(SettingNo::ScriptsRunAll);
    const TScript* own = train ? scripts.FindScriptOfTrain(train) : nullptr;
    switch (kind) {
    case 0: return train && train->HasEngine() && !recording;
    case 1:
        if (recording)
            return true;
        if (runAll)
            return scripts.AnyScriptRunning();
        return own && own->IsRunning();
    case 2:
    case 3:
        if (recording)
            return false;
        if (runAll)
            return scripts.GetCount() > 0;
        return own && !own->IsRunning();
    default: return false;
    }
}

void CKZMDoc::RunScriptCommand(int kind)
{
    TrainOpsServices& services = GetTrainOpsServices();
    services.UpdateRecordButton();
    switch (kind) {
    case 0: {
        Train* train = GetSelectedTrain();
        const TScript* own = train ? m_layout.GetScripts().FindScriptOfTrain(train) : nullptr;
        const bool recording = services.IsRecording();
        // The record button also stops: during a recording, or while the train's own script runs,
        // it ends everything and starts no new recording.
        if (recording || (own && own->IsRunning())) {
            // Fetched before StopAll, while the recording is still going on, so that an empty one
            // can be dropped afterwards.
            TScript* recorded = recording ? services.GetRecordingScript() : nullptr;
            services.StopAll();
            if (recorded)
                DropEmptyRecording(recorded);
        } else if (train && services.SaveRewindForNewScript(*this)) {
            if (TScript* script = services.BeginNewScript(*this, *train))
                services.StartRecording(script);
        }
        break;
    }
    case 1: services.StopAll(); break;
    case 2: services.StartAll(); break;
    case 3: services.RewindAll(); break;
    default: break;
    }
    services.UpdateRecordButton();
}

// A script is kept only if it is not empty by its own account and also has statements. After a
// result of true, treat the pointer as no longer valid.
bool CKZMDoc::DropEmptyRecording(TScript* script)
{
    if (!script || (!script->IsEmpty() && !script->statements.empty()))
        return false;
    m_layout.GetScripts().RemoveScript(script->number);
    return true;
}

void CKZMDoc::SelectTrain(int index)
{
    Trains& trains = m_layout.GetTrains();
    // Choosing the train that is already selected does nothing, which also keeps the menu event
    // below from being sent again.
    if (index < 0 || index >= trains.GetCount() || trains.GetSelectedIndex() == index)
        return;
    trains.SelectTrainByIndex(index, true);
    GetTrainOpsServices().SetPanelsTrain(trains.GetSelectedTrain());
    if (CKZMView* view = GetFirstView()) {
        wxCommandEvent event(wxEVT_MENU, 32811);
        view->ProcessEvent(event);
    }
}

bool MakeActiveEngine(Trains& trains, const CString& label, const CString& trainName)
{
    // An unknown label ends the call before anything has changed.
    Car* car = trains.FindCarByLabel(label, true);
    if (!car)
        return false;
    trains.SelectCar(car);
    if (Train* train = trains.GetSelectedTrain()) {
        if (!trainName.IsEmpty())
            train->SetName(trainName);
        // A reversed train is turned back before the command goes out, so the command meets the
        // train in its final state.
        if (train->IsReversed())
            train->Reverse();
    }
    SendMainCommand(ID_ACTIVE_ENGINE);
    return true;
}
