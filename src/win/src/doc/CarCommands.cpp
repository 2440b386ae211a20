// The document's car and load commands: adding cars by kind or as the last
// car type, the car bar's and the choosers' entries, moving and flipping the
// selected car, excluding cars from operations, car-top ID labels, and
// setting, toggling and choosing loads. Adding a car and setting a load by
// name are undo steps; the other edits change the model directly.
#include "doc/CarCommands.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/OpsUiServices.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/InputDlg.h"
#include "kit/ServiceSlot.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace {

// Several handlers rely on the order of these numbers. The pairs for shifting, for toggling car
// and cut, and for loading and unloading all are registered as ranges and must stay adjacent. Car
// kinds and load names are found by subtracting the first ID of their range.
enum : int {
    ID_KIND_FIRST = 502,
    ID_KIND_LAST = 550,
    ID_ADD_LAST_TYPE = 32979,
    ID_ADD_FROM_CAR_CHOOSER = 32984,
    ID_ADD_BY_NAME = 32985,
    ID_BAR_ADD_CAR = 33498,
    ID_BAR_PROPERTIES = 33485,
    ID_SHIFT_FORWARD = 33721,
    ID_SHIFT_BACKWARD = 33722,
    ID_FLIP_CAR = 33600,
    ID_EXCLUDE_CAR = 33261,
    ID_EXCLUDE_TRAIN = 33260,
    ID_SHOW_CAR_ID = 33398,
    ID_SHOW_TRAIN_IDS = 33399,
    ID_SHOW_IN_CAR_BAR = 33604,
    ID_SHOW_WAYBILL = 33637,
    ID_OPEN_WAYBILL = 33636,
    ID_DEBUG_CARS = 208,
    ID_EMPTY = 33221,
    ID_LOADED = 33222,
    ID_LOAD_CHOOSER = 33223,
    ID_TOGGLE_CAR = 33233,
    ID_TOGGLE_CUT = 33234,
    ID_TOGGLE_TRAIN = 33235,
    ID_LOAD_ALL = 32977,
    ID_UNLOAD_ALL = 32978,
    ID_LOAD_PROPERTIES = 33245,
    ID_CHOOSE_LOAD = 33457,
    ID_NEW_LOAD = 33800,
    ID_RECENT_LOAD_FIRST = 33801,
    ID_RECENT_LOAD_LAST = 33899,
    ID_LOCAL_LOAD_FIRST = 33900,
    ID_LOCAL_LOAD_LAST = 33999,
};

// Car-report change kinds.
constexpr int kReportCar = 8;
constexpr int kReportTrain = 9;

// A static inside the function is built at first use, so services can be registered while other
// files' globals are still being set up. LastType does the same.
ServiceSlot<CarCommandServices>& CarCommandSlot()
{
    static ServiceSlot<CarCommandServices> slot;
    return slot;
}

LastCarType& LastType()
{
    static LastCarType last;
    return last;
}

Trains& TrainsOf(CKZMDoc& doc)
{
    return doc.GetLayout().GetTrains();
}

// Every command that changes cars ends this way.
void CarsChanged(CKZMDoc& doc)
{
    doc.TrainsChanged(true);
    MarkModified(doc);
}

// The program's default collection; when the setting names none that is
// installed, the collection the open layout fell back to, so that a shipped
// program can add cars before anyone sets the preference.
CarCollectionEx* DefaultCollection()
{
    CString name;
    if (CarCollectionEx* collection = GetCarCollection(name))
        return collection;
    // Reached only when the first lookup found nothing. The result can still be null, so
    // OnAddCarOfKind and OnCarChooser both test for it.
    name = ActiveDefaultCollName;
    return name.IsEmpty() ? nullptr : GetCarCollection(name);
}

// --- adding cars

void OnAddCarOfKind(CKZMDoc& doc, int id)
{
    // The offset in the ID range is the kind itself: ID 510 asks for kind 8.
    const int kind = id - ID_KIND_FIRST;
    CarCollectionEx* collection = DefaultCollection();
    // No collection and no matching type both end as -1. Only a collection that lacks the kind
    // gets its type IDs set from the AAR codes and a second search; if that fails too, the user is
    // told.
    int index = collection ? collection->FindCartypeIndexById(kind) : -1;
    if (collection && index < 0) {
        collection->SetTypeIdsFromAar();
        index = collection->FindCartypeIndexById(kind);
    }
    if (index < 0) {
        AppMessageBox((CString("Unable to add car of type ") + GetCarKindName(kind)).c_str());
        return;
    }
    // An index of 0 or more can only have come from a collection, so the pointer is not null here.
    doc.AddCarToTrain(collection, index, true);
}

void OnAddLastCarType(CKZMDoc& doc, int)
{
    CString name = LastType().collection;
    if (name.IsEmpty())
        return;
    // By name, so a collection dropped since leaves nothing dangling.
    CarCollectionEx* collection = GetCarCollection(name);
    // The remembered index is checked against the present count, because the collection found
    // under that name may now hold fewer types than when the index was stored.
    const int index = LastType().typeIndex;
    if (collection && index >= 0 && index < collection->GetCount())
        doc.AddCarToTrain(collection, index, true);
}

void OnCarChooser(CKZMDoc& doc, int)
{
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return;
    // The selected car's own collection goes before the default one, so the chooser opens where
    // that car comes from. Without a car it starts at the collection's name.
    Car* car = doc.GetSelectedCar();
    CarCollectionEx* collection = car ? car->GetCollection() : nullptr;
    if (!collection)
        collection = DefaultCollection();
    if (!collection)
        return;
    const CString start = car ? car->GetCarTypeName() : collection->name;
    GetCarCommandServices().OpenCarChooser(*view, *collection, start);
}

void ShowCarBar()
{
    CarCommandServices& services = GetCarCommandServices();
    if (!services.IsCarBarVisible())
        services.ShowCarBar();
}

void OnAddByName(CKZMDoc&, int)
{
    // The bar is brought up first, as the names window belongs to it.
    ShowCarBar();
    GetCarCommandServices().OpenCarBarNamesWindow();
}

void OnBarAddCar(CKZMDoc& doc, int)
{
    Car* car = GetCarCommandServices().GetCarBarSelectedCar();
    CKZMView* view = doc.GetFirstView();
    if (car && view)
        view->AddCarAtPoint(0, car);
}

void RunSheetOnType(CKZMDoc& doc, CarCollectionEx* collection, int index)
{
    // The range test is here for both callers: OnBarProperties passes -1 when the bar has no car,
    // and OnLoadProperties passes on whatever its search by name returned.
    if (collection && index >= 0 && index < collection->GetCount())
        GetCarCommandServices().RunCarCollSheet(*collection, index, &doc.GetLayout());
}

void OnBarProperties(CKZMDoc& doc, int)
{
    const Car* car = GetCarCommandServices().GetCarBarSelectedCar();
    // GetCollection fills in the index along with its answer; -1 stands when there is no car to
    // ask.
    int index = -1;
    CarCollectionEx* collection = car ? car->GetCollection(&index) : nullptr;
    RunSheetOnType(doc, collection, index);
}

// --- the selected car

void OnShift(CKZMDoc& doc, int id)
{
    Train* train = doc.GetSelectedTrain();
    if (!train || !train->GetSelectedCar())
        return;
    const int index = train->GetSelectedCarIndex();
    // Forward means toward index 0: car 3 trades places with car 2. At either end the other index
    // lies outside the train (-1 for the first car), and the document is reported changed only if
    // SwapCars says it swapped.
    const int other = id == ID_SHIFT_FORWARD ? index - 1 : index + 1;
    if (doc.SwapCars(*train, index, other))
        CarsChanged(doc);
}

void OnFlipCar(CKZMDoc& doc, int)
{
    Car* car = doc.GetSelectedCar();
    Train* train = doc.GetSelectedTrain();
    if (!car || !train)
        return;
    car->flags ^= CARF_BACKWARDS;
    car->DiscardTopImage();
    // Turning the train about rebuilds its car vector: find the car again.
    const int number = car->id;
    train->NormalizeEngineFacing();
    const int index = train->FindCarIndexById(number);
    car = index >= 0 ? train->GetCar(index) : nullptr;
    if (!car)
        return;
    // The flag is wanted only during the refresh. A car that had it before keeps it; otherwise it
    // is cleared again afterwards.
    const bool held = car->HasFlags(CARF_NO_MARKS);
    car->AddFlags(CARF_NO_MARKS);
    doc.Refresh();
    // Nor may the refresh be trusted to keep the car where it was.
    if (Car* again = TrainsOf(doc).FindCarById(number); again && !held)
        again->ClearFlags(CARF_NO_MARKS);
    // The car's facing is saved with the layout.
    MarkModified(doc);
}

void OnExcludeCar(CKZMDoc& doc, int)
{
    Car* car = doc.GetSelectedCar();
    if (!car)
        return;
    // The new state is set before the report, so whoever handles the change sees the car as it now
    // is.
    car->SetExcludedFromOps(!car->IsExcludedFromOps());
    TrainsOf(doc).ReportChange(kReportCar, car);
    CarsChanged(doc);
}

void OnExcludeTrain(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    // Any state other than 1 sets the flag on the train's cars, and only state 1 clears it.
    // UpdateExcludeTrain shows its check mark for the same state, so the mark and the next choice
    // agree.
    train->SetCarFlags(CARF_NO_OPS, train->GetCarFlagState(CARF_NO_OPS) != 1);
    TrainsOf(doc).ReportChange(kReportTrain, train);
    CarsChanged(doc);
}

bool ViewShowsCarIds(const CKZMDoc& doc)
{
    const CKZMView* view = doc.GetFirstView();
    return view && view->IsShowingCarIds();
}

// With the view's car IDs off, it turns them on and hides every label, so
// that only what the command shows next has one.
bool EnsureOnlyNewLabels(CKZMDoc& doc)
{
    // False means the IDs were showing already and nothing was touched, so the caller toggles.
    // True means all labels were just hidden, so the caller must show its own.
    if (ViewShowsCarIds(doc))
        return false;
    if (CKZMView* view = doc.GetFirstView())
        view->EnsureCarIdsShown();
    TrainsOf(doc).ShowCarLabels(2, false);
    return true;
}

void OnShowCarId(CKZMDoc& doc, int)
{
    Car* car = doc.GetSelectedCar();
    if (!car)
        return;
    // The order matters: EnsureOnlyNewLabels may hide every label, and when it has, the car's old
    // flag is not consulted and the label is shown. Only with the IDs already on does the flag
    // decide between show and hide.
    const bool show = EnsureOnlyNewLabels(doc) || !car->HasFlags(CARF_LABEL_ON_TOP);
    TrainsOf(doc).ShowCarLabels(0, show);
    CarsChanged(doc);
}

bool TrainShowsLabel(const Train& train)
{
    // Only the lowest bit of the state is looked at; other bits have no effect on the menu text or
    // the toggle.
    return (train.GetCarLabelState() & 1) != 0;
}

void OnShowTrainIds(CKZMDoc& doc, int)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    // Same order as in OnShowCarId: labels left over from an earlier showing must not turn this
    // into a hide.
    const bool show = EnsureOnlyNewLabels(doc) || !TrainShowsLabel(*train);
    train->ShowCarLabels(show);
    CarsChanged(doc);
}

void OnShowInCarBar(CKZMDoc& doc, int)
{
    ShowCarBar();
    CarCommandServices& services = GetCarCommandServices();
    if (const Car* car = doc.GetSelectedCar()) {
        // The bar must hold the car's collection before the car can be selected by name in it. It
        // is switched only when the names differ, case ignored, which spares a needless reload of
        // the same collection.
        const CString collection = car->GetCollectionName();
        if (services.GetCarBarCollectionName().CompareNoCase(collection.c_str()) != 0)
            services.ShowCarBarCollection(collection);
        services.SelectCarBarCarByName(car->GetCarTypeName());
    }
    services.RedrawCarBar();
}

void OnShowWaybill(CKZMDoc&, int)
{
    OpsUiServices& ops = GetOpsUiServices();
    // The window is opened through the main window's own command, so it comes up the same way as
    // from the menu; the waybill is shown after that.
    if (!ops.IsWaybillWindowVisible())
        SendMainCommand(ID_OPEN_WAYBILL);
    ops.ShowWaybill();
}

void OnDebugCars(CKZMDoc& doc, int)
{
    // This flips a program setting and leaves the layout alone, so the trains are refreshed but
    // the document is not marked modified.
    ToggleBoolSetting(SettingNo::DebugCars);
    doc.TrainsChanged(true);
}

// --- loads

void OnLoadChooser(CKZMDoc& doc, int)
{
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return;
    const Car* car = doc.GetSelectedCar();
    GetCarCommandServices().OpenLoadChooser(*view, car ? car->GetLoadName() : CString());
}

void OnEmpty(CKZMDoc& doc, int)
{
    Car* car = doc.GetSelectedCar();
    if (!car)
        return;
    // An empty name would keep the old one: "MT" is the empty load.
    car->SetLoad(false, "MT");
    CarsChanged(doc);
}

void OnLoaded(CKZMDoc& doc, int id)
{
    Car* car = doc.GetSelectedCar();
    // Without a car or a load name there is nothing to toggle, so the command turns into the load
    // chooser. That is why UpdateLoaded leaves it enabled at all times.
    if (!car || !car->HasLoadName()) {
        OnLoadChooser(doc, id);
        return;
    }
    // The name is passed back unchanged; only the loaded state flips.
    car->SetLoad(!car->IsLoaded(), car->GetLoadName());
    CarsChanged(doc);
}

// The first loadable car decides for all of them.
void ToggleLoaded(CKZMDoc& doc, const std::vector<Car*>& cars)
{
    // -1 stands for "not decided yet". Each call receives the answer of the one before, so the
    // order of the list determines which car sets the direction, and OnToggleLoaded has to deliver
    // it in train order.
    int state = -1;
    for (Car* car : cars)
        state = doc.ToggleCarLoaded(*car, state);
    doc.TrainsChanged(true);
}

void OnToggleLoaded(CKZMDoc& doc, int id)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    // The pointers lead into the train's own car vector and hold only as long as no car is added
    // or removed, so the list is used at once and not kept.
    std::vector<Car*> cars;
    Car* car = train->GetSelectedCar();
    if (id == ID_TOGGLE_TRAIN) {
        for (Car& each : train->GetCars())
            cars.push_back(&each);
    } else if (car && id == ID_TOGGLE_CUT) {
        train->FindEquivalentCars(*car, cars, false);
        // The cut comes selected car first; the walk goes in train order
        // (the cars lie in one vector).
        std::sort(cars.begin(), cars.end(), std::less<Car*>());
    } else if (car) {
        cars.push_back(car);
    }
    if (!cars.empty())
        ToggleLoaded(doc, cars);
}

void OnLoadAll(CKZMDoc& doc, int id)
{
    Train* train = doc.GetSelectedTrain();
    if (!train)
        return;
    // One handler serves both IDs: "load all" passes true, "unload all" false.
    train->SetAllLoaded(id == ID_LOAD_ALL);
    CarsChanged(doc);
}

void OnLoadProperties(CKZMDoc& doc, int)
{
    const Car* car = doc.GetSelectedCar();
    LoadManager* loads = GetLoadManager();
    if (!car || !loads || !car->IsLoadable() || !car->HasLoadName())
        return;
    // FindLoad reports the collection that holds the load, which need not be the car's own. The
    // property sheet is opened on that collection, at the type with the load's name.
    CarCollectionEx* collection = nullptr;
    if (!loads->FindLoad(car->GetLoadName(), &collection) || !collection)
        return;
    RunSheetOnType(doc, collection, collection->FindCartypeIndex(car->GetLoadName()));
}

void OnChooseLoad(CKZMDoc& doc, int)
{
    const Car* car = doc.GetSelectedCar();
    if (!car)
        return;
    const CString code = car->GetAarCode();
    // Loads from large-image collections are offered only when some car in the layout's trains
    // comes from such a collection.
    const LoadCollectionMode mode = TrainsOf(doc).AnyCarInLargeImageCollection()
                                        ? LoadCollectionMode::AllWithLarge
                                        : LoadCollectionMode::NoLarge;
    const StringVector names = CollectLoadNamesForAar(code, false, true, mode);
    CString caption;
    caption.Format("Loads for %s", code.c_str());
    CString chosen;
    // The choice goes through SetLoadByName and so becomes an undo step; a cancelled dialog
    // changes nothing.
    if (GetOpsUiServices().ChooseLoadName(names, car->GetLoadName(), caption, chosen))
        doc.SetLoadByName(chosen);
}

// The entry of the list at the offset, empty when there is none.
CString EntryAt(const std::vector<CString>& names, int offset)
{
    // The ID ranges are wider than the lists usually are, so an ID past the last name gives an
    // empty string, which OnLoadByName ignores.
    return offset >= 0 && offset < static_cast<int>(names.size()) ? names[offset] : CString();
}

void OnLoadByName(CKZMDoc& doc, int id)
{
    const Car* car = doc.GetSelectedCar();
    // The car's present load only prefills the question for a new load; both list branches replace
    // it, so a missing entry cannot set the old load again.
    CString name = car ? car->GetLoadName() : CString();
    if (id == ID_NEW_LOAD) {
        if (!InputText(name, "New Load", "Load name:"))
            return;
    } else if (id <= ID_RECENT_LOAD_LAST) {
        // The tests go up through the ranges, so their order matters: 33800 asks for a name, 33801
        // is entry 0 of the recent loads and 33899 entry 98, and 33900 starts again at entry 0 of
        // the local ones.
        const LoadManager* loads = GetLoadManager();
        name = loads ? EntryAt(loads->Recent().Names(), id - ID_RECENT_LOAD_FIRST) : CString();
    } else {
        name = EntryAt(ListLocalLoadNames(&doc.GetLayout(), false), id - ID_LOCAL_LOAD_FIRST);
    }
    // Trimmed before the test, so a name of blanks alone is dropped as well.
    name.Trim();
    if (!name.IsEmpty())
        doc.SetLoadByName(name);
}

// --- enabling

void UpdateShift(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    const int index = train ? train->GetSelectedCarIndex() : -1;
    // In a train of three cars, forward is enabled for indexes 1 and 2 and backward for 0 and 1.
    // With no car selected both are off.
    const bool hasCar = train && index >= 0 && index < train->GetCarCount();
    if (event.GetId() == ID_SHIFT_FORWARD)
        event.Enable(hasCar && index > 0);
    else
        event.Enable(hasCar && index < train->GetCarCount() - 1);
}

void UpdateCarFlag(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Car* car = doc.GetSelectedCar();
    // Shared by the flip and exclude commands; the event's ID picks the flag that the check mark
    // shows.
    const uint32_t flag = event.GetId() == ID_FLIP_CAR ? CARF_BACKWARDS : CARF_NO_OPS;
    event.Enable(car != nullptr);
    event.Check(car && car->HasFlags(flag));
}

void UpdateExcludeTrain(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    event.Enable(train != nullptr);
    // The car count is tested first, so a train without cars never shows as excluded.
    event.Check(train && train->GetCarCount() > 0 && train->GetCarFlagState(CARF_NO_OPS) == 1);
}

void UpdateShowCarId(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Car* car = doc.GetSelectedCar();
    // The text names what the next click will do. While the view's IDs are off that is to show,
    // even if the car still carries its label flag, just as OnShowCarId acts.
    const bool hide = ViewShowsCarIds(doc) && car && car->HasFlags(CARF_LABEL_ON_TOP);
    event.Enable(car != nullptr);
    event.SetText(hide ? "Hide Car ID" : "Show Car ID");
}

void UpdateShowTrainIds(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    // Follows OnShowTrainIds in the same way: "Hide" needs both the view's IDs on and the train's
    // label bit set.
    const bool hide = ViewShowsCarIds(doc) && train && TrainShowsLabel(*train);
    event.Enable(train != nullptr);
    event.SetText(hide ? "Hide Car IDs" : "Show Car IDs");
}

void UpdateShowWaybill(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(doc.GetLayout().HasAdvOps());
}

void UpdateDebugCars(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(IsBoolSettingOn(SettingNo::DebugCars));
}

bool SelectedCarLoadable(const CKZMDoc& doc)
{
    const Car* car = doc.GetSelectedCar();
    return car && car->IsLoadable();
}

void UpdateEmpty(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Car* car = doc.GetSelectedCar();
    // A loadable car without a load name cannot be emptied from here. With no car at all the item
    // is disabled yet still checked.
    event.Enable(car && car->IsLoadable() && car->HasLoadName());
    event.Check(!car || !car->IsLoaded());
}

void UpdateLoaded(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Car* car = doc.GetSelectedCar();
    event.Enable(true);
    event.Check(car && car->IsLoaded());
}

void UpdateLoadable(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    // Used for the single car and for the cut; the cut is judged by its selected car alone.
    event.Enable(SelectedCarLoadable(doc));
}

void UpdateTrainLoadable(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Train* train = doc.GetSelectedTrain();
    // One loadable car anywhere in the train is enough, and it need not be the selected one.
    event.Enable(train && train->HasLoadableCar());
}

void UpdateChooseLoad(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const Car* car = doc.GetSelectedCar();
    event.Enable(car && car->IsLoadable() && !car->IsClosed());
}

} // namespace

CarCommandServices& GetCarCommandServices()
{
    return CarCommandSlot().Get();
}

CarCommandServices* SetCarCommandServices(CarCommandServices* services)
{
    return CarCommandSlot().Set(services);
}

const LastCarType& GetLastCarType()
{
    // The reference leads to the one shared record, so a caller that holds it sees later changes
    // by SetLastCarType.
    return LastType();
}

void SetLastCarType(const CString& collection, int typeIndex)
{
    // Nothing is checked here; OnAddLastCarType tests both name and index when the type is used.
    LastType() = {collection, typeIndex};
}

CString NormalizeLoadName(const CString& name)
{
    CString normal = name;
    // " nt " and "mt" both become "MT", the name OnEmpty sets for an empty car. Other names lose
    // only their outer blanks and keep their case.
    normal.Trim();
    if (normal.CompareNoCase("MT") == 0 || normal.CompareNoCase("NT") == 0)
        normal = "MT";
    return normal;
}

const DocCommandList& CarCommands()
{
    // Each row gives the first and last ID, the handler and the function that enables the item. No
    // two ranges overlap, so the order of rows does not decide which handler an ID gets; a new row
    // must keep clear of the wide ranges 502 to 550 and 33800 to 33999.
    static const DocCommandList list = {
        {ID_KIND_FIRST, ID_KIND_LAST, OnAddCarOfKind, UpdateAlways},
        {ID_ADD_LAST_TYPE, ID_ADD_LAST_TYPE, OnAddLastCarType, nullptr},
        {ID_ADD_FROM_CAR_CHOOSER, ID_ADD_FROM_CAR_CHOOSER, OnCarChooser, UpdateAlways},
        {ID_ADD_BY_NAME, ID_ADD_BY_NAME, OnAddByName, UpdateAlways},
        {ID_BAR_ADD_CAR, ID_BAR_ADD_CAR, OnBarAddCar, UpdateAlways},
        {ID_BAR_PROPERTIES, ID_BAR_PROPERTIES, OnBarProperties, UpdateAlways},
        {ID_SHIFT_FORWARD, ID_SHIFT_BACKWARD, OnShift, UpdateShift},
        {ID_FLIP_CAR, ID_FLIP_CAR, OnFlipCar, UpdateCarFlag},
        {ID_EXCLUDE_CAR, ID_EXCLUDE_CAR, OnExcludeCar, UpdateCarFlag},
        {ID_EXCLUDE_TRAIN, ID_EXCLUDE_TRAIN, OnExcludeTrain, UpdateExcludeTrain},
        {ID_SHOW_CAR_ID, ID_SHOW_CAR_ID, OnShowCarId, UpdateShowCarId},
        {ID_SHOW_TRAIN_IDS, ID_SHOW_TRAIN_IDS, OnShowTrainIds, UpdateShowTrainIds},
        {ID_SHOW_IN_CAR_BAR, ID_SHOW_IN_CAR_BAR, OnShowInCarBar, UpdateAlways},
        {ID_SHOW_WAYBILL, ID_SHOW_WAYBILL, OnShowWaybill, UpdateShowWaybill},
        {ID_DEBUG_CARS, ID_DEBUG_CARS, OnDebugCars, UpdateDebugCars},
        {ID_EMPTY, ID_EMPTY, OnEmpty, UpdateEmpty},
        {ID_LOADED, ID_LOADED, OnLoaded, UpdateLoaded},
        {ID_LOAD_CHOOSER, ID_LOAD_CHOOSER, OnLoadChooser, UpdateAlways},
        {ID_TOGGLE_CAR, ID_TOGGLE_CUT, OnToggleLoaded, UpdateLoadable},
        {ID_TOGGLE_TRAIN, ID_TOGGLE_TRAIN, OnToggleLoaded, UpdateTrainLoadable},
        {ID_LOAD_ALL, ID_UNLOAD_ALL, OnLoadAll, UpdateHasTrain},
        {ID_LOAD_PROPERTIES, ID_LOAD_PROPERTIES, OnLoadProperties, UpdateAlways},
        {ID_CHOOSE_LOAD, ID_CHOOSE_LOAD, OnChooseLoad, UpdateChooseLoad},
        {ID_NEW_LOAD, ID_LOCAL_LOAD_LAST, OnLoadByName, UpdateAlways},
    };
    return list;
}
