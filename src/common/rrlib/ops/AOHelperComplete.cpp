// Switchlist completion (CCS): routed cars at the end of their route jump
// to their last stop, every car still to spot is set out on the runs of its
// destination while there is room, and the job's engine is selected.
#include <algorithm>
#include <map>

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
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

// The unspotted cars bound for the group, each with the cars next to it in
// its train that share its destination.
std::vector<Car*> CollectIncomingCars(const std::vector<Car*>& unspotted,
                                      const ao::TrackGroup& group)
{
    std::vector<Car*> out;
    std::set<const Car*> taken;
    std::vector<Car*> block;
    for (Car* car : unspotted) {
        if (car->GetDest().CompareNoCase(group.label) != 0 || taken.count(car))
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
    std::sort(cars.begin(), cars.end(), [](const Car* a, const Car* b) {
        return a->GetAarResourceId() < b->GetAarResourceId();
    });
}

// Places the cars on the group's runs in order; what does not fit stays in
// cars. The number placed.
int AssignIncomingCars(std::vector<Car*>& cars, ao::TrackGroup& group)
{
    int placed = 0;
    size_t next = 0;
    for (ao::TrackRun& run : group.runs) {
        if (next == cars.size())
            break;
        int room = run.AssignStandingSpottedCars();
        while (next < cars.size() && run.TryAssignCar(*cars[next], room)) {
            ++next;
            ++placed;
        }
    }
    cars.erase(cars.begin(), cars.begin() + static_cast<std::ptrdiff_t>(next));
    for (ao::TrackRun& run : group.runs)
        if (run.HasAssignedCars())
            run.BuildSpotList();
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

StrSet CollectUnspottedDestinations(Trains& trains)
{
    StrSet out;
    for (const Car* car : CollectUnspottedCars(trains)) {
        const CString& dest = car->GetDest();
        if (!dest.IsEmpty() && dest != "~")
            out.insert(dest);
    }
    return out;
}

bool MoveCarToTrain(Trains& trains, int32_t carNumber, Train& target)
{
    int index = -1;
    Train* from = trains.FindTrainByCarId(carNumber, index);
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

// --- one pass

int CarSpotter::SpotDeliveredCars()
{
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    if (!ops)
        return 0;
    AOHelper& engine = ops->GetEngine();
    Trains& trains = layout->GetTrains();
    FinishMarkedRoutes(engine);
    const StrSet dests = CollectUnspottedDestinations(trains);
    if (dests.empty())
        return 0;
    for (const CString& label : dests)
        if (ao::TrackGroup* group = engine.FindTrackGroup(label)) {
            group->RefreshCars();
            group->SortRuns();
        }
    // Every run starts without assignments: lists a run kept from an
    // earlier pass name cars already set out.
    for (ao::TrackGroup& group : engine.trackGroups)
        for (ao::TrackRun& run : group.runs) {
            run.assignedCars.clear();
            run.spotList.Clear();
        }
    const std::vector<Car*> unspotted = CollectUnspottedCars(trains);
    int delivered = 0;
    for (const CString& label : dests) {
        ao::TrackGroup* group = engine.FindTrackGroup(label);
        if (!group)
            continue;
        std::vector<Car*> cars = CollectIncomingCars(unspotted, *group);
        SortIncomingCars(cars);
        delivered += AssignIncomingCars(cars, *group);
        if (!cars.empty())
            OpsPrint("Incoming %d cars will not fit at %s", static_cast<int>(cars.size()),
                     group->label.c_str());
    }
    for (const CString& label : dests)
        if (ao::TrackGroup* group = engine.FindTrackGroup(label))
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
    for (int32_t number : run.assignedCars)
        if (const Car* car = trains.FindCarById(number))
            order.emplace_back(car->GetAarResourceId(), number);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CString text = "Spotting at " + group.label + ": ";
    for (const auto& [aarKind, number] : order) {
        Car* car = trains.FindCarById(number);
        if (!car)
            continue;
        text += car->GetLabel(true) + " ";
        MoveCarToTrain(trains, number, *cut);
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
