// Switchlist completion (CCS): routed cars at the end of their route jump
// to their last stop, every car still to spot is set out on the runs of its
// destination while there is room, and the job's engine is selected.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarSpotter.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// "Redraw layout and trains".
constexpr int kCompleteRefreshCommand = 174;

// The unspotted cars of live trains by number, so that every run takes the
// same order.
std::vector<Car*> CollectUnspottedCars(Trains& trains)
{
    std::set<Car*> found;
    trains.CollectCarsMatching(found, "unspotted");
    std::vector<Car*> cars(found.begin(), found.end());
    std::sort(cars.begin(), cars.end(), [](const Car* a, const Car* b) { return a->id < b->id; });
    return cars;
}

// The unspotted cars by destination, as CompareNoCase tells destinations
// apart, each list in the order of the cars.
using CarsByDest = std::unordered_map<std::string, std::vector<Car*>>;

CarsByDest GroupByDestination(const std::vector<Car*>& cars)
{
    CarsByDest out;
    for (Car* car : cars)
        out[NoCaseKey(car->GetDest())].push_back(car);
    return out;
}

// The unspotted cars bound for the group, each with the cars next to it in
// its train that share its destination.
std::vector<Car*> CollectIncomingCars(const CarsByDest& unspotted, const ao::TrackGroup& group)
{
    std::vector<Car*> out;
    const auto bound = unspotted.find(NoCaseKey(group.label));
    if (bound == unspotted.end())
        return out;
    std::set<const Car*> taken;
    std::vector<Car*> block;
    for (Car* car : bound->second) {
        if (taken.count(car))
            continue;
        if (Train* train = car->GetTrain())
            train->FindDestinationBlock(*car, block);
        else
            block.assign(1, car);
        for (Car* c : block)
            if (taken.insert(c).second)
                out.push_back(c);
    }
    return out;
}

void SortIncomingCars(std::vector<Car*>& cars)
{
    // Each car's kind taken once; the sort sees the same comparisons, so
    // cars of one kind keep the order they always got.
    std::vector<std::pair<int, Car*>> keyed;
    keyed.reserve(cars.size());
    for (Car* car : cars)
        keyed.emplace_back(car->GetAarResourceId(), car);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < cars.size(); ++i)
        cars[i] = keyed[i].second;
}

// Places the cars on the group's runs in order; what does not fit stays in
// cars. The number placed.
int AssignIncomingCars(std::vector<Car*>& cars, ao::TrackGroup& group, const ao::CarsById& byId)
{
    int placed = 0;
    size_t next = 0;
    for (ao::TrackRun& run : group.runs) {
        if (next == cars.size())
            break;
        int room = run.AssignStandingSpottedCars(&byId);
        while (next < cars.size() && run.TryAssignCar(*cars[next], room)) {
            ++next;
            ++placed;
        }
    }
    cars.erase(cars.begin(), cars.begin() + static_cast<std::ptrdiff_t>(next));
    for (ao::TrackRun& run : group.runs)
        if (run.HasAssignedCars())
            run.BuildSpotList(&byId);
    return placed;
}

// The car report is rebuilt once for the whole step, not for every car
// taken off a train.
class CompletionReportHold {
public:
    explicit CompletionReportHold(Trains* trains) : m_trains(trains)
    {
        if (m_trains)
            m_trains->HoldChangeReports();
    }
    ~CompletionReportHold()
    {
        if (m_trains)
            m_trains->ReleaseChangeReports();
    }
    CompletionReportHold(const CompletionReportHold&) = delete;
    CompletionReportHold& operator=(const CompletionReportHold&) = delete;

private:
    Trains* m_trains;
};

} // namespace

bool SplitAtRouteEndMarker(CString& note, CString& newDest)
{
    const int i = note.Find("]]");
    if (i < 0)
        return false;
    const CString head = note.Left(i);
    newDest = LastCommaListItem(head);
    CString rewritten = note.Mid(i) + "," + head;
    if (rewritten.Right(1) == ",")
        rewritten = rewritten.Left(rewritten.GetLength() - 1);
    note = rewritten;
    return true;
}

void FinishMarkedRoutes(AOHelper& engine)
{
    const LabelSet routed = engine.cRouted;
    for (const CString& label : routed) {
        Car* car = engine.FindCar(label);
        if (!car)
            continue;
        const CString oldNote = car->GetNote();
        CString note = oldNote;
        CString dest;
        if (!SplitAtRouteEndMarker(note, dest))
            continue;
        if (!dest.IsEmpty())
            car->SetDest(dest);
        car->SetNote(note);
        engine.cRouted.erase(label);
        OpsLogPrintf("Routed car %s: change Note(%s)->(%s) Dest->%s", car->GetLabel(true).c_str(),
                     oldNote.c_str(), note.c_str(), dest.c_str());
    }
}

namespace {

StrSet DestinationsOf(const std::vector<Car*>& cars)
{
    StrSet out;
    for (const Car* car : cars) {
        const CString& dest = car->GetDest();
        if (!dest.IsEmpty() && dest != "~")
            out.insert(dest);
    }
    return out;
}

} // namespace

StrSet CollectUnspottedDestinations(Trains& trains)
{
    return DestinationsOf(CollectUnspottedCars(trains));
}

namespace {

// MoveCarToTrain with the car's train and place in it found already.
bool MoveFoundCarToTrain(Trains& trains, int32_t carNumber, Train* from, int index, Train& target)
{
    if (!from || from == &target || !from->GetCar(index))
        return false;
    const Car copy = *from->GetCar(index);
    if (from->GetCarCount() == 1) {
        trains.RemoveTrain(from, true, true);
    } else {
        const int last = from->GetCarCount() - 1;
        if (index != 0 && index != last)
            from->Uncouple(from->IsReversed() ? index - 1 : index + 1, false);
        // The cut may have moved the car up: find it again.
        index = from->FindCarIndexById(carNumber);
        from->RemoveCar(index);
    }
    target.AppendCar(copy);
    // Taking it out freed its number; the copy carries it on.
    trains.MarkCarId(carNumber, true);
    return true;
}

} // namespace

bool MoveCarToTrain(Trains& trains, int32_t carNumber, Train& target)
{
    int index = -1;
    Train* from = trains.FindTrainByCarId(carNumber, index);
    return MoveFoundCarToTrain(trains, carNumber, from, index, target);
}

// --- one pass

int CarSpotter::SpotDeliveredCars()
{
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    if (!ops)
        return 0;
    AOHelper& engine = ops->GetEngine();
    Trains& trains = layout->GetTrains();
    FinishMarkedRoutes(engine);
    // Taken once: no car moves or changes its destination before the spotting.
    const std::vector<Car*> unspotted = CollectUnspottedCars(trains);
    const StrSet dests = DestinationsOf(unspotted);
    if (dests.empty())
        return 0;
    // Each destination's group, found once: the groups stay as they are
    // through the pass.
    std::unordered_map<std::string, ao::TrackGroup*> groupOf;
    for (ao::TrackGroup& group : engine.trackGroups)
        groupOf.emplace(NoCaseKey(group.label), &group); // the first wins, as in FindTrackGroup
    auto findGroup = [&groupOf](const CString& label) -> ao::TrackGroup* {
        const auto it = groupOf.find(NoCaseKey(label));
        return it == groupOf.end() ? nullptr : it->second;
    };
    // No car moves until every group has its cars.
    const ao::CarsByTrack standing = ao::CollectCarsByTrack(trains);
    for (const CString& label : dests)
        if (ao::TrackGroup* group = findGroup(label)) {
            group->RefreshCars(standing);
            group->SortRuns();
        }
    // Every run starts without assignments: lists a run kept from an
    // earlier pass name cars already set out.
    for (ao::TrackGroup& group : engine.trackGroups)
        for (ao::TrackRun& run : group.runs) {
            run.assignedCars.clear();
            run.spotList.Clear();
        }
    const CarsByDest unspottedByDest = GroupByDestination(unspotted);
    // No car moves while the cars are assigned to the runs.
    const ao::CarsById byId = ao::CollectCarsById(trains);
    int delivered = 0;
    for (const CString& label : dests) {
        ao::TrackGroup* group = findGroup(label);
        if (!group)
            continue;
        std::vector<Car*> cars = CollectIncomingCars(unspottedByDest, *group);
        SortIncomingCars(cars);
        delivered += AssignIncomingCars(cars, *group, byId);
        if (!cars.empty())
            OpsPrint("Incoming %d cars will not fit at %s", static_cast<int>(cars.size()),
                     group->label.c_str());
    }
    for (const CString& label : dests)
        if (ao::TrackGroup* group = findGroup(label))
            for (ao::TrackRun& run : group->runs)
                if (run.HasAssignedCars())
                    SpotCarsAtRun(*group, run);
    return delivered;
}

void CarSpotter::SpotCarsAtRun(ao::TrackGroup& group, ao::TrackRun& run)
{
    Trains& trains = layout->GetTrains();
    Train* cut = trains.GetTrainAt(trains.CreateTrain(false, false));
    if (!cut)
        return;
    // The spot list's order, by number: labels need not be unique, and a
    // car is found afresh before each move.
    std::vector<std::pair<int, int32_t>> order;
    const std::vector<Car*> assigned = ao::FindCarsById(trains, run.assignedCars);
    for (size_t i = 0; i < assigned.size(); ++i)
        if (const Car* car = assigned[i])
            order.emplace_back(car->GetAarResourceId(), run.assignedCars[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CString text = "Spotting at " + group.label + ": ";
    for (const auto& [aarKind, number] : order) {
        // One walk finds the car and its train: when the first train holding
        // the number is a live one, it is also where FindCarById looks.
        int index = -1;
        Train* from = trains.FindTrainByCarId(number, index);
        Car* car = from && !(from->flags & TRNF_EMPTIED) ? from->GetCar(index)
                                                          : trains.FindCarById(number);
        if (!car)
            continue;
        text += car->GetLabel(true) + " ";
        MoveFoundCarToTrain(trains, number, from, index, *cut);
    }
    // Spotted once: a later pass that does not place cars here must not
    // move them again.
    run.assignedCars.clear();
    run.spotList.Clear();
    OpsLogPrintf("%s", text.c_str());
    if (cut->IsEmpty()) {
        trains.RemoveTrain(cut, true, false);
        return;
    }
    Car& first = *cut->GetCar(0);
    first.SetPosition(run.GetSpotPosition(&first), true);
    cut->ArrangeCars(false);
}

// --- the whole step

void AOHelper::CompleteSwitchlist()
{
    const OpsEngineRunNotice ranNotice(layout);
    const int n = nSwitchlistNo;
    OpsPrint("Completing switchlist %d:", n);
    const CompletionReportHold oneNotice(GetTrains());
    for (int pass = 0; pass < 3 && layout; ++pass) {
        if (pass > 0)
            OpsPrint("..continuing..");
        CarSpotter spotter;
        const int delivered = spotter.SetLayout(*layout).SpotDeliveredCars();
        const int remaining = static_cast<int>(CollectCarsMatching("unspotted").size());
        const CString suffix =
            delivered == 0 ? CString() : " -- " + IntToStr(delivered) + " cars delivered";
        if (remaining == 0) {
            OpsPrint("Switchlist %d completed%s.", n, suffix.c_str());
            break;
        }
        OpsPrint("Switchlist %d partially completed%s, %d now unspotted.", n, suffix.c_str(),
                 remaining);
    }
    if (Car* engine = FindCar(sSchEngine)) {
        OpsPrint("Selecting engine %s", engine->GetLabel(true).c_str());
        GetTrains()->SelectCar(engine);
    }
    MarkCarsChanged();
}

void AOHelper::CompleteSwitchlistQuietly()
{
    SuppressAwardDialogScope quiet;
    CompleteSwitchlist();
    GetModelServices().SendMainCommand(kCompleteRefreshCommand);
}
