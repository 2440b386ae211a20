// The document's train commands: new trains, naming and selecting trains
// and cars, driving the selected train (go, stop, reverse, the four speed
// steps, yard mode), the uncoupling pin, the horn, flipping a train and
// throwing the switch ahead of it. The train model does the work; these
// handlers choose the train and the new target speed and keep the panels
// and views in step.
#include <algorithm>
#include <memory>

#include <wx/menu.h>
#include <wx/utils.h>

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "doc/TrainOpsServices.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/WinUtils.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/LayoutUnits.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace {

// Four stretches are mapped as ranges by the table at the end and must stay unbroken: trains 600
// to 699, cars 700 to 799, the speed steps 32827 to 32830 and the pin commands 33536 to 33539. The
// train and car ids also carry an index, counted from the first id.
enum : int {
    ID_NEW_TRAIN = 33501,
    ID_NEW_LOCO = 32771,
    ID_TRAIN_NAME = 33388,
    ID_TRAIN_FIRST = 600,
    ID_TRAIN_LAST = 699,
    ID_CAR_FIRST = 700,
    ID_CAR_LAST = 799,
    ID_TRAIN_MENU = 33385,
    ID_GO = 32772,
    ID_STOP = 32773,
    ID_REVERSE = 32774,
    ID_STOP_LAYOUT_TRAINS = 33455,
    ID_STOP_ALL_TRAINS = 185,
    ID_SLOWER = 32827,
    ID_FASTER = 32828,
    ID_HALF = 32829,
    ID_DOUBLE = 32830,
    ID_UNCOUPLE = 32831,
    ID_PIN_RIGHT = 33536,
    ID_PIN_LEFT = 33537,
    ID_PIN_FRONT = 33538,
    ID_PIN_REAR = 33539,
    ID_HORN = 32832,
    ID_FLIP = 253,
    ID_THROW_NEXT = 33170,
    ID_TRAIN_PROPERTIES = 32833,
    ID_CAR_PROPERTIES = 182,
    ID_SELECT_CAR_VIEW = 32811,
    ID_TRAIN_STOPPED = 32786,
    ID_TRAIN_SPEED_CHANGED = 32789,
};

constexpr double kGoSpeed = 40.0;
constexpr int kHornMillis = 3000;

Trains& TrainsOf(CKZMDoc& doc)
{
    return doc.GetLayout().GetTrains();
}

// Null when no partner is found. The call is not a mere lookup: OnReverse makes it for its effect
// on the partner and ignores the result.
Train* PartnerOf(CKZMDoc& doc, Train& train)
{
    return GetLayoutLinks().FindPartnerTrain(&doc.GetLayout(), &train, nullptr);
}

bool IsYardMode()
{
    return IsBoolSettingOn(SettingNo::AllowYardMode);
}

void SendToFirstView(CKZMDoc& doc, int id)
{
    if (CKZMView* view = doc.GetFirstView()) {
        wxCommandEvent event(wxEVT_MENU, id);
        view->ProcessEvent(event);
    }
}

// --- new trains, names, selection

void OnNewTrain(CKZMDoc& doc, int)
{
    doc.OnNewTrain();
}

void OnNewLoco(CKZMDoc& doc, int)
{
    doc.AddNewTrain(true, true);
}

// Shared by the dialog and the script command. The name is set first, so that the report and the
// panels, which get the train itself, find the new one.
void RenameSelectedTrain(CKZMDoc& doc, Train& train, const CString& name)
{
    train.SetName(name);
    TrainsOf(doc).ReportChange(9, &train);
    GetTrainOpsServices().SetPanelsTrain(&train);
    MarkModified(doc);
}

void OnTrainName(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    CString name = train->GetName();
    CString caption;
    caption.Format("%s Name", train->HasEngine() ? "Train" : "Cut");
    if (!InputText(name, caption, "Enter name:"))
        return;
    RenameSelectedTrain(doc, *train, name);
}

void OnSelectTrain(CKZMDoc& doc, int id)
{
    // Id 600 selects train 0, id 605 train 5.
    doc.SelectTrain(id - ID_TRAIN_FIRST);
}

void OnSelectCar(CKZMDoc& doc, int id)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    train->SetSelectedCar(id - ID_CAR_FIRST, true);
    GetTrainOpsServices().SetPanelsTrain(train);
    SendToFirstView(doc, ID_SELECT_CAR_VIEW);
    doc.TrainsChanged(true);
}

CString CarMenuText(const Car& car)
{
    // A car for which this gives an empty text is named by its code and id, so code XM and id 12
    // give "XM12".
    CString label = car.GetLabelOrDefault();
    if (label.IsEmpty())
        label.Format("%s%d", car.GetAarCode().c_str(), car.id);
    return label;
}

void OnTrainMenu(CKZMDoc& doc, int)
{
    CKZMView* view = doc.GetFirstView();
    ZoomCanvas* canvas = view ? view->GetCanvas() : nullptr;
    if (!canvas)
        return;
    GetTrainOpsServices().ShowTrainMenu(doc, *canvas, canvas->ScreenToClient(wxGetMousePosition()));
}

// --- driving

void OnGo(CKZMDoc& doc, int)
{
    // The trains' speeds are applied first, and the selected train then gets the go speed on top,
    // so its earlier target does not stand. Without a selected train the first step and the panels
    // still run.
    TrainsOf(doc).ApplySpeeds();
    if (Train* train = doc.GetSelectedTrain()) {
        train->SetDesiredSpeed(kGoSpeed);
        train->ApplySpeed();
    }
    GetTrainOpsServices().PanelsGo();
}

void OnStop(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    train->Stop(false);
    // A train linked to a partner must stop with it, or one of the two would run on.
    if (Train* partner = PartnerOf(doc, *train))
        partner->Stop(false);
    MarkModified(doc);
}

void OnReverse(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    train->Reverse();
    // Finding the partner turns it to match.
    PartnerOf(doc, *train);
    GetTrainOpsServices().UpdatePanel();
    MarkModified(doc);
}

// Both stop commands come here, and the document given plays no part: the trains of each open
// document are stopped.
void OnStopAllTrains(CKZMDoc&, int)
{
    for (CKZMDoc* open : CKZMDoc::GetOpenDocuments())
        TrainsOf(*open).StopAll(false);
    GetTrainOpsServices().RefreshPanels();
}

void OnSpeedStep(CKZMDoc& doc, int id)
{
    Train* train = doc.GetSelectedTrain();
    const double v = doc.GetSelectedTrainSpeed();
    const bool reversed = train && train->IsReversed();
    bool turn = false;
    // NextSpeedStep only computes; turning and setting happen here. In yard mode Slower on a
    // resting, forward-facing train gives turn true and one step, so the train is reversed first
    // and then set going.
    const double next = NextSpeedStep(id, v, IsYardMode(), train != nullptr, reversed, turn);
    if (turn && train)
        train->Reverse();
    doc.SetSelectedTrainSpeed(next, true);
}

void OnYardMode(CKZMDoc& doc, int)
{
    const bool wasOn = IsBoolSettingOn(SettingNo::AllowYardMode);
    ToggleBoolSetting(SettingNo::AllowYardMode);
    // A train backing up in yard mode stops and faces forward again.
    if (wasOn)
        if (Train* train = doc.GetSelectedTrain(); train && train->IsReversed()) {
            train->Stop(false);
            train->Reverse();
        }
    GetTrainOpsServices().SetYardMode(!wasOn);
}

// --- uncoupling

void OnUncouple(CKZMDoc& doc, int)
{
    // The pair of cars is worked out from the marker before anything changes. When the marker
    // gives no pair the command does nothing, not even the sound.
    Train* train = doc.GetSelectedTrain();
    UncouplePair pair;
    if (!train || !train->GetUncouplePair(pair, train->GetUncoupleMarker()))
        return;
    train->UncoupleBetweenCars(pair);
    if (IsBoolSettingOn(SettingNo::OtherSounds))
        GetModelServices().PlayNamedSound("IDR_UNCOUPLE_WAVE");
    TrainOpsServices& services = GetTrainOpsServices();
    services.MarkTrainTreeDirty(true);
    services.InvalidatePanels();
    doc.TrainsChanged(true);
    MarkModified(doc);
}

void OnPin(CKZMDoc& doc, int id)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    // Pins count from the front. In a train of five cars with the pin at 2, right gives 1, left
    // gives 3, front 0 and rear 4.
    const int pin = train->GetUncoupleMarker();
    switch (id) {
    case ID_PIN_RIGHT: doc.SetUncouplePin(pin - 1); break;
    case ID_PIN_LEFT: doc.SetUncouplePin(pin + 1); break;
    case ID_PIN_FRONT: doc.SetUncouplePin(0); break;
    default: doc.SetUncouplePin(train->GetCarCount() - 1); break;
    }
}

// --- the rest

void OnHorn(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    // One horn timer for the program: a second horn restarts it.
    static int hornTimer = -1;
    // The -1 stands for no timer yet. An earlier timer is ended before the new one starts, or its
    // end would fall within the new horn.
    ModelServices& model = GetModelServices();
    if (hornTimer >= 0)
        model.KillHornTimer(hornTimer);
    hornTimer = model.StartHornTimer(kHornMillis);
    GetTrainOpsServices().PlayTrainSound(train->GetHornType(), train->GetHornPath());
    PumpMessages(static_cast<int>(PumpKind::All), false);
}

void OnFlip(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    train->Flip();
    // Images made before the flip show the train the old way round, so they are dropped after it
    // and before the refresh.
    train->DiscardTopImages(false);
    PostRefresh();
    MarkModified(doc);
}

void OnThrowNext(CKZMDoc& doc, int)
{
    if (CKZMView* view = doc.GetFirstView())
        view->ThrowNextJxn();
}

void OnTrainProperties(CKZMDoc& doc, int)
{
    if (Train* train = doc.GetSelectedTrain())
        doc.OpenTrainProperties(*train);
}

void OnCarProperties(CKZMDoc& doc, int)
{
    if (Car* car = doc.GetSelectedCar())
        doc.OpenCarProperties(*car);
}

void OnTrainNotice(CKZMDoc& doc, int)
{
    // Serves the stopped and speed-changed notices. A train can change in any open document, but
    // the panel buttons follow only the active one.
    if (GetShellServices().GetActiveDoc() == &doc)
        GetTrainOpsServices().UpdatePanelButtons(true);
}

// --- enabling

void UpdateReverse(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    event.Enable(train != nullptr);
    event.Check(train && train->IsReversed());
}

// Stop All Trains has something to stop: a train of any open layout runs,
// or is told to. The Train menu, its tool-bar button and the view's context
// menu all ask this one rule, as the command stops every layout's trains.
void UpdateStopAllTrains(CKZMDoc&, wxUpdateUIEvent& event)
{
    bool moving = false;
    for (CKZMDoc* open : CKZMDoc::GetOpenDocuments()) {
        const Trains& trains = TrainsOf(*open);
        // The inner loop ends at the first moving train, and later documents are then passed over
        // at once. A standing train with a target speed counts as moving.
        for (int i = 0; i < trains.GetCount() && !moving; ++i)
            if (const Train* train = trains.GetTrainAt(i))
                moving = train->GetSpeed() != 0 || train->GetDesiredSpeed() != 0;
    }
    event.Enable(moving);
}

void UpdateSpeedStep(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const bool train = HasTrain(doc);
    const double v = doc.GetSelectedTrainSpeed();
    const double ceiling = GetMaxSpeedRRU();
    // These tests match NextSpeedStep: Slower at rest has an effect only in yard mode, where it
    // can turn the train and back it up, Half needs some speed, and Faster and Double need room
    // below the ceiling.
    switch (event.GetId()) {
    case ID_SLOWER: event.Enable(train && (IsYardMode() || v > 0)); break;
    case ID_HALF: event.Enable(v > 0); break;
    default: event.Enable(train && v < ceiling); break;
    }
}

void UpdateYardMode(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(GetSettings().GetInt(SettingNo::AllowYardMode) == 1);
}

void UpdateUncouple(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    UncouplePair pair;
    event.Enable(train && train->GetUncouplePair(pair, train->GetUncoupleMarker()));
}

void UpdatePin(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    if (!train) {
        event.Enable(false);
        return;
    }
    const int pin = train->GetUncoupleMarker();
    const bool towardFront = event.GetId() == ID_PIN_RIGHT || event.GetId() == ID_PIN_FRONT;
    event.Enable(towardFront ? pin > 0 : pin < train->GetCarCount());
}

void UpdateFlip(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    event.Enable(train && !train->IsLinkTrain());
}

void UpdateActiveCar(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject());
    wxMenuItem* item = menu ? menu->FindItem(event.GetId()) : nullptr;
    // The update of the first entry rebuilds the whole car list; the entries it adds find their
    // car by index in their own updates. An update that does not come from a menu skips the
    // rebuild.
    if (item && event.GetId() == ID_CAR_FIRST && item->GetMenu())
        FillActiveCarMenu(*item->GetMenu(), doc);
    Train* train = doc.GetSelectedTrain();
    const Car* car = train ? train->GetCar(event.GetId() - ID_CAR_FIRST) : nullptr;
    // Entries beyond the last car are disabled. The first, which FillActiveCarMenu keeps, then
    // reads "Cars" in place of a car's name.
    if (!car) {
        event.Enable(false);
        if (event.GetId() == ID_CAR_FIRST)
            event.SetText("Cars");
        return;
    }
    event.Enable(true);
    event.SetText(CarMenuText(*car).c_str());
    event.Check(train->GetSelectedCarIndex() == event.GetId() - ID_CAR_FIRST);
}

} // namespace

// Works out a new speed without touching the train. Speed carries no sign here; direction is the
// reversed flag, and the out parameter tells the caller to turn the train before applying the
// result.
double NextSpeedStep(int command, double v, bool yardMode, bool hasTrain, bool reversed,
                     bool& reverse)
{
    const double s = MphToRRUPerSec(1.0);
    const double m = GetMaxSpeedRRU();
    reverse = false;
    // With a step of 1, a speed of 2.5 gives 1.5, and 1 or 0.4 gives 0, so a step does not
    // overshoot rest. At rest the speed stays, unless turning is allowed; then the train is to
    // turn and start at one step.
    const auto slowDown = [s, &reverse](double speed, bool turnAtRest) {
        if (speed > s)
            return speed - s;
        if (speed > 0)
            return 0.0;
        if (!turnAtRest)
            return speed;
        reverse = true;
        return s;
    };
    // The test is made before the step: one step may end above the ceiling.
    const auto speedUp = [s, m](double speed) { return speed >= 0 && speed < m ? speed + s : speed; };
    switch (command) {
    case ID_SLOWER:
        if (!yardMode || !hasTrain)
            return slowDown(v, false);
        // In yard mode a reversed train swaps the two commands: Slower drives it faster backward,
        // and Faster slows it, brings it to rest and then turns it forward. From two steps
        // backward, Faster gives one, then 0, then one step forward.
        return reversed ? speedUp(v) : slowDown(v, true);
    case ID_FASTER:
        if (!yardMode)
            return v < m ? v + s : v;
        return reversed ? slowDown(v, true) : speedUp(v);
    // Halving alone would not bring a train to rest in a few steps, so at 1.5 mph and below it
    // stops: 8 mph goes to 4, 2, 1 and then 0.
    case ID_HALF: return v <= MphToRRUPerSec(1.5) ? 0.0 : v / 2;
    // A stopped train starts at one step.
    case ID_DOUBLE: return v == 0 ? s : std::min(m, 2 * v);
    default: return v;
    }
}

void FillActiveCarMenu(wxMenu& menu, CKZMDoc& doc)
{
    // Only the entries after the first go: the first is the one being
    // updated while this runs.
    for (int id = ID_CAR_FIRST + 1; id <= ID_CAR_LAST; ++id)
        if (wxMenuItem* item = menu.FindChildItem(id))
            menu.Destroy(item);
    wxMenuItem* first = menu.FindChildItem(ID_CAR_FIRST);
    if (!first)
        first = menu.AppendCheckItem(ID_CAR_FIRST, "Cars");
    Train* train = doc.GetSelectedTrain();
    // The ids leave room for 799 - 700 + 1 = 100 entries, so a train of 130 cars lists its first
    // 100. Without a train the count is 0.
    const int count = train ? std::min(train->GetCarCount(), ID_CAR_LAST - ID_CAR_FIRST + 1) : 0;
    for (int i = 1; i < count; ++i)
        menu.AppendCheckItem(ID_CAR_FIRST + i, CarMenuText(*train->GetCar(i)).c_str())
            ->Check(train->GetSelectedCarIndex() == i);
    // Car 0 uses the existing entry, which is relabelled rather than added; the loop above
    // therefore starts at 1. With no cars it stays as a disabled "Cars", so that an entry remains
    // whose update can fill the list later.
    if (count > 0) {
        first->SetItemLabel(CarMenuText(*train->GetCar(0)).c_str());
        first->Check(train->GetSelectedCarIndex() == 0);
    } else {
        first->SetItemLabel("Cars");
        first->Check(false);
    }
    first->Enable(count > 0);
}

bool RunDocTextCommand(CKZMDoc& doc, int command, const CString& text)
{
    if (command != ID_TRAIN_NAME || text.IsEmpty())
        return false;
    // Named by the text: no dialog in the middle of a script. Without a
    // selected train there is nothing to name, which is handled too.
    if (Train* train = doc.GetSelectedTrain())
        RenameSelectedTrain(doc, *train, text);
    return true;
}

const DocCommandList& TrainCommands()
{
    // The speed steps and the pin commands each share a row, and their handlers tell them apart by
    // id. The two train notices carry a null enabling function.
    static const DocCommandList list = {
        {ID_NEW_TRAIN, ID_NEW_TRAIN, OnNewTrain, UpdateHasTrack},
        {ID_NEW_LOCO, ID_NEW_LOCO, OnNewLoco, UpdateHasTrack},
        {ID_TRAIN_NAME, ID_TRAIN_NAME, OnTrainName, UpdateHasTrain},
        {ID_TRAIN_FIRST, ID_TRAIN_LAST, OnSelectTrain, UpdateAlways},
        {ID_CAR_FIRST, ID_CAR_LAST, OnSelectCar, UpdateActiveCar},
        {ID_TRAIN_MENU, ID_TRAIN_MENU, OnTrainMenu, UpdateLayoutHasTrain},
        {ID_GO, ID_GO, OnGo, UpdateHasTrain},
        {ID_STOP, ID_STOP, OnStop, UpdateHasTrain},
        {ID_REVERSE, ID_REVERSE, OnReverse, UpdateReverse},
        {ID_STOP_LAYOUT_TRAINS, ID_STOP_LAYOUT_TRAINS, OnStopAllTrains, UpdateStopAllTrains},
        {ID_STOP_ALL_TRAINS, ID_STOP_ALL_TRAINS, OnStopAllTrains, UpdateStopAllTrains},
        {ID_SLOWER, ID_DOUBLE, OnSpeedStep, UpdateSpeedStep},
        {ID_YARD_MODE, ID_YARD_MODE, OnYardMode, UpdateYardMode},
        {ID_UNCOUPLE, ID_UNCOUPLE, OnUncouple, UpdateUncouple},
        {ID_PIN_RIGHT, ID_PIN_REAR, OnPin, UpdatePin},
        {ID_HORN, ID_HORN, OnHorn, UpdateHasTrain},
        {ID_FLIP, ID_FLIP, OnFlip, UpdateFlip},
        {ID_THROW_NEXT, ID_THROW_NEXT, OnThrowNext, UpdateAlways},
        {ID_TRAIN_PROPERTIES, ID_TRAIN_PROPERTIES, OnTrainProperties, UpdateHasTrain},
        {ID_CAR_PROPERTIES, ID_CAR_PROPERTIES, OnCarProperties, UpdateHasCar},
        {ID_TRAIN_STOPPED, ID_TRAIN_STOPPED, OnTrainNotice, nullptr},
        {ID_TRAIN_SPEED_CHANGED, ID_TRAIN_SPEED_CHANGED, OnTrainNotice, nullptr},
    };
    return list;
}
