// The switchlist generation run (K7): the next job of the train sequence,
// the cars its train brings in, sets out, picks up and takes away, and the
// destinations, notes, waybill keys and loads written into those cars.
// Steps in run order: available cars, the start staging's cars, pulls from
// the classification yards and industries, inbound cars for vacant spots,
// bridge traffic, XO service cars, the closing summary.
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>

#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/TextForms.h"
#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "ops/OpsReports.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Cars by label for one step: the steps look labels up over and over, and
// a walk of every car for each would not keep up with a large layout. The
// cars do not change trains while a step runs.
class SwitchlistCarIndex {
public:
    // Takes a snapshot of the cars in trains not flagged as emptied. It holds plain pointers into
    // the trains' car lists, so build a new index for each step and do not keep one across changes
    // to trains.
    explicit SwitchlistCarIndex(const AOHelper& engine) : m_engine(engine)
    {
        Layout* layout = engine.GetLayout();
        if (!layout)
            return;
        Trains& trains = layout->GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i) {
            Train* train = trains.GetTrainAt(i);
            if (!train || (train->flags & TRNF_EMPTIED))
                continue;
            // A label already in the map is not replaced by emplace, so of two cars with the same
            // label the one met first is found.
            for (Car& car : train->GetCars())
                m_byLabel.emplace(Key(car.GetLabel(true)), &car);
        }
    }
    // As Trains::FindCarByLabel: the first car with the label, or the car
    // of a number.
    Car* Find(const CString& label) const
    {
        if (label.IsEmpty())
            return nullptr;
        int32_t number = 0;
        // Text that is wholly a number goes to the engine as a car number and is not looked up in
        // the map, even if a car's label reads the same.
        if (ParseLongStrict(label, number))
            return m_engine.FindCar(label);
        const auto it = m_byLabel.find(Key(label));
        return it == m_byLabel.end() ? nullptr : it->second;
    }

private:
    // Used for storing and for looking up, which is what makes the search ignore case. The
    // parameter is a copy, so the caller's label keeps its spelling.
    static std::string Key(CString label)
    {
        label.MakeUpper();
        return std::string(label.c_str());
    }
    // Held by reference, so the index must not outlive the engine; the steps here create it as a
    // local variable.
    const AOHelper& m_engine;
    std::unordered_map<std::string, Car*> m_byLabel;
};

// The places the job serves, ignoring case; an empty item serves nothing.
StrSet ServedPlaces(const CString& valid)
{
    StrSet places = CommaListToStrSet(valid);
    places.erase(CString());
    return places;
}

void ResetCarLoad(Car& car)
{
    car.SetLoad(false, "mt");
    car.DiscardTopImage();
}

void LoadCarWith(Car& car, const CString& load)
{
    car.SetLoad(true, load);
    car.DiscardTopImage();
}

// A car leaving a place that its "LoadAt" key names carries its "Shipment".
void LoadWhereLoadedAt(Car& car, const CString& place)
{
    const CString props = car.GetPropStr();
    // A car whose key does not name the place is left as it is. Callers therefore reset the load
    // first, so that such a car leaves empty.
    if (CommaListToStrSet(KeyValueListGet(props, "LoadAt")).count(place))
        LoadCarWith(car, KeyValueListGet(props, "Shipment"));
}

// The merge relies on both sets being in ascending order. If either is empty the result is empty,
// which callers read as no matching row.
std::set<int> IntersectRows(const std::set<int>& a, const std::set<int>& b)
{
    std::set<int> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// The k-th smallest row, k drawn from the source.
int PickRow(const std::set<int>& rows, const Rand15Source& source)
{
    auto it = rows.begin();
    // The rows must not be empty, or the upper bound would be -1 and the iterator would point past
    // the end; callers test for that. With rows {3, 7, 9} the draw runs from 0 to 2, and a 1 gives
    // row 7.
    std::advance(it, RandomInt(0, static_cast<int>(rows.size()) - 1, source));
    return *it;
}

// The cars of live trains on the tracks bearing the label (none for "~").
std::set<Car*> CarsOnTracksLabelled(Layout* layout, const CString& label)
{
    std::set<Car*> found;
    if (!layout)
        return found;
    std::set<int32_t> tracks;
    for (const Track* track : layout->GetTracks().FindTracksByLabel(label))
        tracks.insert(track->id);
    layout->GetTrains().CollectCarsOnTracks(found, tracks);
    return found;
}

CString RowsText(const std::set<int>& rows)
{
    return IntSetToCommaList(IntSet(rows.begin(), rows.end()));
}

} // namespace

// A car on no track gives an empty text. ServedPlaces drops empty items, so such a car fails the
// test for standing at a served place.
CString TrackLabelOfCar(const Car& car)
{
    const Track* track = car.GetTrack();
    return track ? track->tag : CString();
}

void AOHelper::LogTimestamp()
{
    OpsLogPrintf("%s", FormatTimestamp(CTime::GetCurrentTime()).c_str());
}

// --- the run

void AOHelper::GenerateSwitchlist()
{
    // A named object, so it lives until the run returns; an unnamed one would be destroyed at the
    // end of this statement.
    const OpsEngineRunNotice ranNotice(layout);
    OpsLogPrintf("------------Running K7 on layout %s", layout ? layout->GetName().c_str() : "");
    LogTimestamp();
    ++nSwitchlistNo;
    OpsPrint("Generating switchlist %d", nSwitchlistNo);
    // The pull steps fill these two lists with the places of cars they had to refuse, and
    // DescribeEmptySwitchlist turns them into text. Clearing them here ties the explanation to the
    // latest run.
    sNoRoomAt.Clear();
    sLeftForOtherJob.Clear();
    // The next row that exists, wrapping to the smallest: rows numbered
    // with gaps are all reached.
    if (AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr)
        ops->GetTrainSeqMgr().AdvanceActiveRow();
    InitializeSets(true);
    FindAvailableCars();
    // Shuffled for the first switchlist alone. Later runs keep the order, with the spots freed by
    // PullFromIndustries added at the end.
    if (nSwitchlistNo == 1)
        tSpotsvacant.Shuffle(random);
    SetupActiveTrain(true);
    PrepareStartStagingCars();
    // Yards go before industries: a car taken out of a yard raises nFreeYard, and
    // PullFromIndustries spends that room on cars sent there.
    PullFromClassYards();
    PullFromIndustries();
    const StrQueue stagings(sTstartfrom, tStagingPlus, false);
    // Stagings are worked one after another with their own inbound set, so the limit of
    // nCarsToPull applies to each. With 9 different spots open to the job and a limit of 6, the
    // first staging may fill 6, and the second is then asked for min(3, 6) = 3.
    for (size_t i = 0; i < stagings.size(); ++i) {
        cInbound.clear();
        StrQueue later;
        later.insert(later.end(), stagings.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     stagings.end());
        OpsLogPrintf("Current Staging = %s   Staging still to check = %s  Cinbound size = %d",
                     stagings[i].c_str(), later.ToCommaList().c_str(), int(cInbound.size()));
        const int count = CountInboundWaybills(stagings[i]);
        FillVacantSpots(count, stagings[i]);
    }
    // Bridge cars come after the pulls and share nFreeStaging with them, so through traffic gets
    // the room that the pulls have left.
    SelectBridgeTraffic();
    AssignBridgeTrafficLoads();
    AdvanceXOServiceCars();
    SummariseSwitchlist();
    UpdateCarStatus();
    // Replaces the count InitializeSets made before any car was given a new destination.
    // DescribeEmptySwitchlist decides by this value.
    nStillToSpot = static_cast<int32_t>(cStilltospot.size());
    LogTimestamp();
    OpsLogPrintf("------------K7 done; cars to deliver = %d", nStillToSpot);
}

namespace {

// "2 cars ... at Yard 1" lines, one per place, in the order first met.
void AppendCountsByPlace(CString& text, const StrQueue& places, const char* format)
{
    StrQueue seen;
    for (const CString& place : places) {
        if (seen.Contains(place))
            continue;
        seen.push_back(place);
        const int count = places.CountOf(place);
        // The format must take a number, the word car or cars, and the place, in that order. The
        // places X, Y, X give a line for 2 cars at X, then one for 1 car at Y.
        text += OpsFormat(format, count, count == 1 ? "car" : "cars", place.c_str());
    }
}

} // namespace

// Explains a run that left nothing to spot, and returns an empty text if there is something. It
// reads what the last run left in nStillToSpot, sNoRoomAt and sLeftForOtherJob, so it makes sense
// after GenerateSwitchlist.
CString AOHelper::DescribeEmptySwitchlist() const
{
    if (nStillToSpot > 0)
        return CString();
    CString text = OpsFormat("Switchlist %d gives %s (engine %s) no cars to move.\n\n",
                             nSwitchlistNo, sSchJob.c_str(), sSchEngine.c_str());
    // As for the available cars, the alphabetically first start decides.
    const StrSet starts(sTstartfrom.begin(), sTstartfrom.end());
    const CString start = starts.empty() ? CString() : *starts.begin();
    const bool bringsCars = !start.IsEmpty() && tStagingPlus.count(start) != 0;
    if (!start.IsEmpty() && !bringsCars)
        text += OpsFormat("It starts at %s, which is not a staging or interchange track, so it "
                          "brings no cars in.\n",
                          start.c_str());
    AppendCountsByPlace(text, sNoRoomAt, "%d %s it could take away have no room at %s.\n");
    AppendCountsByPlace(text, sLeftForOtherJob,
                        "%d %s in the yards wait for a job that takes them to %s.\n");
    // The general reason is given when no refused car was noted; otherwise the lines above have
    // already said why.
    if (sNoRoomAt.empty() && sLeftForOtherJob.empty())
        text += OpsFormat("No car on the tracks it works (%s) has its next stop there.\n",
                          sSchValid.c_str());
    text += "\nGenerate New Switchlist goes on to the next job of the Sequence grid.";
    return text;
}

// Lists, in random order, the labels of the cars on the job's starting staging and interchange
// tracks, without engine-set and XO cars. Without a current row it returns early and leaves
// cAvailable as it was.
void AOHelper::FindAvailableCars()
{
    OpsLogPrintf("---- FINDING AVAILABLE CARS");
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    TrainSeq* row = ops ? ops->GetTrainSeqMgr().GetCurrentSeq() : nullptr;
    if (!row)
        return;
    StrSet startLabels;
    for (const CString& label : tStagingPlus)
        if (sTstartfrom.Contains(label))
            startLabels.insert(label);
    CarSet cars;
    if (Trains* trains = GetTrains()) {
        std::set<Car*> found;
        trains->CollectCarsOnTracks(found, CollectTracksOfLabels(startLabels));
        for (const Car* car : found)
            if (!cEnginesPlus.count(car->id) && !cXO.count(car->id))
                cars.insert(car->id);
    }
    // Only the alphabetically first start label decides.
    const StrSet startAt = StrSetFromVector(row->startAt);
    // A job starting at Mill and Staging gets no cars if Mill is an industry: Mill sorts first and
    // is no staging track, so the cars found at Staging are dropped as well.
    if (startAt.empty() || tStagingPlus.empty() || !tStagingPlus.count(*startAt.begin()))
        cars.clear();
    cAvailable.Clear();
    for (Car* car : ResolveCars(cars))
        cAvailable.push_back(car->GetLabel(true));
    cAvailable.Shuffle(random);
    OpsLogPrintf("CAvailable=%s", cAvailable.ToCommaList().c_str());
    OpsLogPrintf(" ");
}

void AOHelper::PrepareStartStagingCars()
{
    OpsLogPrintf("---- PROCESS THE CARS IN THE STARTFROM STAGING");
    OpsLogPrintf("---- SET THE DEFAULT PROPERTIES FOR THE CARS ON THE CAVAILABLE LIST (size=%d)",
                 int(cAvailable.size()));
    const SwitchlistCarIndex cars(*this);
    CarSet seen;
    // Loops over a copy because cAvailable loses members inside the loop.
    const StrQueue labels = cAvailable;
    for (const CString& label : labels) {
        Car* car = cars.Find(label);
        // A label listed twice leads to the same car, and the set of numbers keeps it from being
        // handled again.
        if (!car || !seen.insert(car->id).second)
            continue;
        car->SetNote(CString());
        const CString at = TrackLabelOfCar(*car);
        // Pointing the car at its own track cancels any earlier trip. A car that turns out to
        // stand elsewhere is reset too, but then leaves the list.
        car->SetDest(at);
        if (!sTstartfrom.Contains(at))
            cAvailable.Remove(car->GetLabel(true));
        car->SetLoad(false, CString());
    }
    cAvailable.RemoveDuplicates();
    OpsLogPrintf(" ");
}

// --- pulls

void AOHelper::PullFromClassYards()
{
    OpsLogPrintf("---- SELECT THE CARS WHICH REQUIRE PULLING FROM CLASSIFICATION YARDS (for moving "
                 "to industries or staging)");
    cPullsyard.clear();
    const StrSet valid = ServedPlaces(sSchValid);
    CarSet candidates;
    for (int32_t n : cYard)
        if (!cXO.count(n))
            candidates.insert(n);
    OpsLogPrintf("%d CARS HELD IN %s CLASSIFICATION YARDS", int(cYard.size()),
                 StrSetToCommaList(tYards).c_str());
    for (Car* car : ResolveCars(candidates)) {
        const CString label = car->GetLabel(true);
        const CString xlab = TrackLabelOfCar(*car);
        // The job has to call at the yard where the car stands as well as at its next stop.
        if (!valid.count(xlab))
            continue;
        CString xnote = car->GetNote();
        const CString xdest = ApplyListOperation(xnote, "get1", CString());
        const bool toStaging = tStagingPlus.count(xdest) != 0;
        // A yard car goes to staging only at the job's finish.
        if (!valid.count(xdest) || (toStaging && !sTfinishat.Contains(xdest))) {
            // Noted for DescribeEmptySwitchlist as waiting for another job. An empty next stop or
            // "~" names no place to report.
            if (!xdest.IsEmpty() && xdest != "~")
                sLeftForOtherJob.push_back(xdest);
            continue;
        }
        if (toStaging) {
            if (nFreeStaging < 1) {
                OpsLogPrintf("%s not selected as all %s spots are now reserved to full capacity.",
                             label.c_str(), xdest.c_str());
                sNoRoomAt.push_back(xdest);
                break;
            }
            // Reserves the space at once, so later cars in this run and the steps that follow see
            // what is really left.
            --nFreeStaging;
        }
        // The car leaves a yard the job serves, so its space is there for a car PullFromIndustries
        // brings in.
        ++nFreeYard;
        OpsLogPrintf("%s before | xnote = %s | xlab = %s | xdest = %s | schvalid = %s",
                     label.c_str(), xnote.c_str(), xlab.c_str(), xdest.c_str(), sSchValid.c_str());
        OpsLogPrintf("Selected %s located at %s for moving to %s.", label.c_str(), xlab.c_str(),
                     xdest.c_str());
        car->SetDest(xdest);
        // The stop just made the destination comes off the note, which then holds what lies ahead:
        // "Mill,East" becomes destination Mill and note "East".
        xnote = ApplyListOperation(xnote, "rmv", CString());
        car->SetNote(xnote);
        cPullsyard.insert(car->id);
        OpsLogPrintf("%s after | xnote = %s | xlab = %s | xdest = %s | schvalid = %s",
                     label.c_str(), xnote.c_str(), xlab.c_str(), xdest.c_str(), sSchValid.c_str());
    }
    OpsLogPrintf("CPullsYard: %s", StrSetToCommaList(LabelsOfCars(cPullsyard)).c_str());
    OpsLogPrintf(" ");
}

void AOHelper::PullFromIndustries()
{
    OpsLogPrintf("---- SELECT THE CARS WHICH REQUIRE PULLING FROM INDUSTRIES (for moving to class "
                 "yards or staging)");
    OpsLogPrintf("CPickuplist: %s", cPickuplist.ToCommaList().c_str());
    // Without a current row there is no finish count: it counts as one.
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    const TrainSeq* row = ops ? ops->GetTrainSeqMgr().GetCurrentSeq() : nullptr;
    const int endCount = row ? static_cast<int>(row->endAt.size()) : 0;
    // The limit grows with the number of finish places: 5 cars and 2 finishes allow 10 pulls in
    // all, and no finish still allows 5. The test on picked below also holds each single finish to
    // nCarsToPull.
    const int carsToMove = nCarsToPull * std::max(1, endCount);
    OpsLogPrintf("Cars to move = nCarsToPull(%d) X EndAt count(%d) => %d", nCarsToPull, endCount,
                 carsToMove);
    tSpotsnew.Clear();
    cPullsind.clear();
    StrQueue picked; // finish destinations given so far
    const StrSet valid = ServedPlaces(sSchValid);
    // Works on a separate queue, because cPickuplist itself must keep the cars that are not taken
    // this time.
    StrQueue work(cPickuplist, LabelsOfCars(cPullsyard), true);
    OpsLogPrintf("%d CARS AVAILABLE TO PULL FROM %d INDUSTRIES", int(cInds.size()),
                 int(tInds.size()));
    StringVector servedInds;
    for (const CString& label : tInds)
        if (valid.count(label))
            servedInds.push_back(label);
    OpsLogPrintf("Checking %d spots for pulls at %s", int(servedInds.size()),
                 JoinCommaList(servedInds).c_str());
    // A job that serves neither an industry nor a classification yard has nothing to pull, and the
    // loop then ends on its first pass.
    bool servesAPlace = !servedInds.empty();
    for (const CString& label : tYards)
        servesAPlace = servesAPlace || valid.count(label) != 0;
    const SwitchlistCarIndex cars(*this);
    while (!work.empty()) {
        const CString listed = work.front();
        work.pop_front();
        if (static_cast<int>(cPullsind.size()) >= carsToMove || !servesAPlace)
            break;
        Car* car = cars.Find(listed);
        if (!car)
            continue;
        const CString label = car->GetLabel(true);
        const CString xlab = TrackLabelOfCar(*car);
        const CString xnote = car->GetNote();
        const CString xdest = ApplyListOperation(xnote, "get1", CString());
        // Both ends of the move must be served. A car skipped here stays on cPickuplist and is
        // tried again by a later switchlist.
        if (!valid.count(xlab) || !valid.count(xdest))
            continue;
        if (tYards.count(xdest)) {
            if (nFreeYard < 1) {
                OpsLogPrintf("%s not selected as all %s spots are now reserved to full capacity.",
                             label.c_str(), xdest.c_str());
                sNoRoomAt.push_back(xdest);
                // Goes on to the next car, since one bound for a finish track may still have room.
                continue;
            }
            --nFreeYard;
            OpsLogPrintf("TY=> Selected %s located at %s for moving to %s", listed.c_str(),
                         xlab.c_str(), xdest.c_str());
        } else if (sTfinishat.Contains(xdest)) {
            // A car refused for its finish spends no staging room.
            if (picked.CountOf(xdest) >= nCarsToPull) {
                OpsLogPrintf("car %s not selected as all %s spots are already allocated.",
                             label.c_str(), xdest.c_str());
                continue;
            }
            if (tStagingPlus.count(xdest)) {
                if (nFreeStaging < 1) {
                    OpsLogPrintf("%s not selected as all %s spots are now reserved to full "
                                 "capacity.",
                                 label.c_str(), xdest.c_str());
                    sNoRoomAt.push_back(xdest);
                    continue;
                }
                --nFreeStaging;
            }
            picked.push_back(xdest);
            OpsLogPrintf("TF=> Selected %s located at %s for moving to %s", listed.c_str(),
                         xlab.c_str(), xdest.c_str());
        } else {
            // A next stop that is neither a yard nor a finish of this job is not handled here, so
            // the car stays where it is.
            continue;
        }
        car->SetDest(xdest);
        car->SetNote(ApplyListOperation(xnote, "rmv", CString()));
        ResetCarLoad(*car);
        // Must follow the reset, which would otherwise wipe the new load. The place tested is the
        // one the car is leaving, not its destination.
        LoadWhereLoadedAt(*car, xlab);
        cPullsind.insert(car->id);
        // Added once per car pulled, so two cars taken from the same industry leave that label
        // twice, as two spots to fill.
        tSpotsnew.push_back(xlab);
    }
    for (int32_t n : cXO)
        cPullsind.erase(n);
    // Cars now on their way come off the pickup list; the rest remain for later runs.
    cPickuplist.RemoveMembers(LabelsOfCars(cPullsind));
    OpsLogPrintf("CPickupList: %s", cPickuplist.ToCommaList().c_str());
    // The spots freed here take inbound cars in this same run.
    if (!tSpotsnew.empty())
        tSpotsvacant.AppendAll(tSpotsnew);
    OpsLogPrintf("TSpotsVacant: %s", tSpotsvacant.ToCommaList().c_str());
    OpsLogPrintf(" ");
}

// --- inbound traffic for vacant spots

int AOHelper::CountInboundWaybills(const CString& staging)
{
    OpsLogPrintf("---- SELECT THE CRITERIA FOR THE NUMBER OF WAYBILLS TO BE GENERATED");
    cInStaging.Clear();
    CarSet staged;
    for (const Car* car : CarsOnTracksLabelled(layout, staging))
        if (!cXO.count(car->id))
            staged.insert(car->id);
    for (Car* car : ResolveCars(staged))
        cInStaging.push_back(car->GetLabel(true));
    cInStaging.Shuffle(random);
    if (tInts.count(staging))
        cInStaging.Shuffle(random);
    const SwitchlistCarIndex cars(*this);
    for (const CString& label : cInStaging) {
        Car* car = cars.Find(label);
        if (!car)
            continue;
        // Each car found in this staging starts afresh, with no waybill keys, note or load from an
        // earlier trip. One that gets no waybill afterwards simply stays with its own track as
        // destination.
        car->SetDest(TrackLabelOfCar(*car));
        car->SetPropStr(CString());
        car->SetNote(CString());
        ResetCarLoad(*car);
    }
    sSchValidYards.Clear();
    for (const CString& place : SplitCommaList(sSchValid))
        if (tYards.count(place))
            sSchValidYards.push_back(place);
    sSchValidYards.RemoveDuplicates();
    XVacant = tSpotsvacant;
    // A job that visits a classification yard may bring cars for any spot.
    if (sSchValidYards.empty())
        XVacant.KeepOnlyMembers(ServedPlaces(sSchValid));
    // With 4 spots and a limit of 6 the answer is 4. No spots give 0, and FillVacantSpots then
    // makes no waybill.
    const int count = std::min(static_cast<int>(XVacant.size()), nCarsToPull);
    OpsLogPrintf("NCarsToMove = %d", count);
    OpsLogPrintf(" ");
    return count;
}

// Matches vacant spots with cars in one staging until the count is reached or either list runs
// out. CountInboundWaybills must have run for the same staging just before, as it prepares XVacant
// and cInStaging. The loop ends because a pass uses up a spot, and the spot list is refilled only
// after a car has left cInStaging.
void AOHelper::FillVacantSpots(int count, const CString& staging)
{
    OpsLogPrintf("---- WORK THROUGH THE MODIFIED VACANT SPOTS LIST AND AVAILABLE CARS LIST TO "
                 "IDENTIFY CARS FOR THE UPCOMING SWITCHLIST");
    OpsLogPrintf("%d VACANT SPOTS AUTHORISED FOR INBOUND TRAFFIC (XVacant) = %s",
                 int(XVacant.size()), XVacant.ToCommaList().c_str());
    OpsLogPrintf("%d CARS AVAILABLE IN [%s] STAGING %s", int(cInStaging.size()),
                 sTstartfrom.ToCommaList().c_str(), cInStaging.ToCommaList().c_str());
    SRDefMgr* industries = layout ? layout->GetSRDefMgr() : nullptr;
    const StrSet valid = ServedPlaces(sSchValid);
    const SwitchlistCarIndex cars(*this);
    // The rows of an AAR code do not change during the run.
    std::unordered_map<std::string, RowSet> rowsOfCode;
    // Returns a reference into the map. References to elements of an unordered_map survive later
    // insertions, so the matches pointer below stays valid when a second code is looked up.
    auto rowsWithAar = [&](const CString& code) -> const RowSet& {
        CString key = code;
        key.MakeUpper();
        auto [it, added] = rowsOfCode.try_emplace(std::string(key.c_str()));
        if (added)
            it->second = industries->RowsWithAar(code);
        return it->second;
    };
    StrQueue work = XVacant;
    // No waybill is asked for: none is made.
    while (industries && count > 0 && !work.empty() && !cInStaging.empty()) {
        const CString spot = work.front();
        work.pop_front();
        OpsLogPrintf("---------------------");
        OpsLogPrintf("Industry %s requires a car.", spot.c_str());
        const std::set<int> rows = SelectIndustryRows(spot, valid, staging);
        if (rows.empty())
            continue;
        OpsLogPrintf("For ind %s [schvalid = %s]: setInds = %s", spot.c_str(),
                     StrSetToCommaList(valid).c_str(), RowsText(rows).c_str());
        Car* chosen = nullptr;
        CString xlab;
        std::set<int> candidates;
        const StrQueue offered = cInStaging;
        for (const CString& label : offered) {
            Car* car = cars.Find(label);
            if (!car)
                continue;
            xlab = TrackLabelOfCar(*car);
            // Cars are taken from staging or interchange tracks; one standing elsewhere is passed
            // over.
            if (!tStagingPlus.count(xlab))
                continue;
            car->SetDest(xlab);
            // The first two letters are tried, then the first alone: a code beginning "XM" falls
            // back to "X". The fallback applies when no row of the whole table has the two
            // letters, not when merely this spot has none.
            const CString code = car->GetAarCode().Left(2);
            const RowSet* matches = &rowsWithAar(code);
            if (matches->empty() && code.GetLength() == 2)
                matches = &rowsWithAar(code.Left(1));
            candidates = IntersectRows(rows, *matches);
            if (!candidates.empty()) {
                chosen = car;
                break;
            }
        }
        // No car suits this spot now. It stays in tSpotsvacant, and so is open to the next staging
        // or a later run.
        if (!chosen)
            continue;
        // When no waybill is assigned, both the spot and the car stay on their lists.
        if (!AssignWaybill(PickRow(candidates, random), tTracksRET, *chosen, 3))
            continue;
        cInbound.insert(chosen->id);
        // The filled spot has to go before the two copies below are taken, or it would be offered
        // again.
        tSpotsvacant.Remove(spot);
        XVacant = tSpotsvacant;
        // Every spot still vacant is offered again.
        work = tSpotsvacant;
        // Taking the car off both lists keeps it from being chosen for a second spot.
        const LabelSet inbound = LabelsOfCars(cInbound);
        cAvailable.RemoveMembers(inbound);
        cInStaging.RemoveMembers(inbound);
        OpsLogPrintf("setaar = ");
        OpsLogPrintf("SI=> Selected %s located at %s required by %s. Move car to %s",
                     chosen->GetLabel(true).c_str(), xlab.c_str(), spot.c_str(),
                     chosen->GetDest().c_str());
        if (static_cast<int>(cInbound.size()) >= count) {
            OpsLogPrintf("Breaking out due to cInbound > nCarsToMove = %d", count);
            break;
        }
    }
    // A later switchlist picks them up from their industries.
    for (Car* car : ResolveCars(cInbound))
        cPickuplist.push_back(car->GetLabel(true));
    OpsLogPrintf("CPickuplist: %s", cPickuplist.ToCommaList().c_str());
    OpsLogPrintf("Spots remaining vacant after selection: %s", tSpotsvacant.ToCommaList().c_str());
    OpsLogPrintf(" ");
}

// Narrows the rows of one industry in two steps: first by how the job can reach it, then by the
// staging the cars come from. An empty result means the job cannot supply this spot, and
// FillVacantSpots moves on.
std::set<int> AOHelper::SelectIndustryRows(const CString& spot, const StrSet& valid,
                                           const CString& staging) const
{
    SRDefMgr* industries = layout ? layout->GetSRDefMgr() : nullptr;
    if (!industries)
        return {};
    RowSet rows = industries->RowsOfIndustry(spot);
    StrSet viaLabels = industries->GetViaInValues();
    SplitStrSetItems(viaLabels);
    // Erasing returns the next iterator; stepping on from an erased one would be undefined.
    for (auto it = viaLabels.begin(); it != viaLabels.end();)
        it = valid.count(*it) ? std::next(it) : viaLabels.erase(it);
    OpsLogPrintf("setViaLab = %s", StrSetToCommaList(viaLabels).c_str());
    RowSet viaRows;
    for (const CString& label : viaLabels)
        for (int n : industries->RowsWithViaIn(label, true))
            if (rows.count(n))
                viaRows.insert(n);
    OpsLogPrintf("setViaIn = %s", RowsText(viaRows).c_str());
    // Say row 4 of the industry has "~" as its way in and row 2 names yard A. A job visiting the
    // industry but not A gets row 4; a job visiting A but not the industry gets row 2.
    const RowSet noViaRows = IntersectRows(industries->RowsWithViaIn("~", false), rows);
    OpsLogPrintf("setNoViaIn = %s", RowsText(noViaRows).c_str());
    // An industry the job does not visit is reached only through a place
    // it does.
    if (!valid.count(spot))
        rows = viaRows;
    else if (viaRows.empty() && !noViaRows.empty())
        rows = noViaRows;
    const RowSet anyStaging = industries->RowsWithStaging("~");
    RowSet stagingRows = industries->RowsWithStaging(staging);
    // Rows marked "~" accept cars from any staging, so they are added to those naming this one
    // before the final intersection.
    stagingRows.insert(anyStaging.begin(), anyStaging.end());
    OpsLogPrintf("SetStg = %s", RowsText(stagingRows).c_str());
    OpsLogPrintf("SetTilde = %s", RowsText(anyStaging).c_str());
    rows = IntersectRows(rows, stagingRows);
    OpsLogPrintf("Selected setInd = %s", RowsText(rows).c_str());
    return rows;
}

// --- bridge traffic

void AOHelper::SelectBridgeTraffic()
{
    OpsLogPrintf("---- SELECT THE CARS FOR BRIDGE TRAFFIC FROM STAGING AREAS (IF ANY)");
    cBridge.clear();
    nCarsBridge = 0;
    // A job without a start, or one that ends where it starts, has none.
    if (sTstartfrom.empty() || sTfinishat.Contains(sTstartfrom.Front())) {
        OpsLogPrintf(" ");
        return;
    }
    const CString start = sTstartfrom.Front();
    // Settings read as they were stored may cross or go below zero: the
    // draw keeps to 0 <= fewest <= most.
    const int most = std::max(0, nMaxBridge);
    // The upper bound is already at least 0, which std::clamp needs. A minimum of 5 with a maximum
    // of 3 gives 3 and 3, so exactly 3 cars are authorised.
    const int fewest = std::clamp(nMinBridge, 0, most);
    nCarsBridge = RandomInt(fewest, most, random);
    // Earlier steps have given cars new destinations since the sets were built, so they are read
    // again. XO cars drop out here too, because BuildLocationCarSets removes them from cStaging.
    BuildLocationCarSets();
    CarSet candidates;
    for (const Car* car : CarsOnTracksLabelled(layout, start))
        if (cSpottedset.count(car->id) && cStaging.count(car->id))
            candidates.insert(car->id);
    cAvailable.Clear();
    for (Car* car : ResolveCars(candidates))
        cAvailable.push_back(car->GetLabel(true));
    cAvailable.Shuffle(random);
    OpsLogPrintf("%d CARS AVAILABLE FOR BRIDGE TRAFFIC", int(cAvailable.size()));
    OpsLogPrintf("Cars available = ");
    OpsLogPrintf("%d cars authorised for this switchlist.", nCarsBridge);
    const SwitchlistCarIndex cars(*this);
    StrQueue work = cAvailable;
    while (!work.empty()) {
        if (static_cast<int>(cBridge.size()) >= nCarsBridge)
            break;
        const CString listed = work.front();
        work.pop_front();
        Car* car = cars.Find(listed);
        if (!car)
            continue;
        // Through traffic runs from a staging yard to a staging yard only.
        const CString finish = sTfinishat.Front();
        // Start and finish are the same for all candidates, so one failure ends the search.
        // Interchanges do not count, since tStaging is tested and not tStagingPlus.
        if (finish.IsEmpty() || !tStaging.count(finish) || !tStaging.count(start))
            break;
        if (nFreeStaging < 1) {
            OpsLogPrintf("Bridge traffic selection curtailed as %s has no further vacant space "
                         "available.",
                         finish.c_str());
            break;
        }
        // Uses the same count as the pulls, so bridge cars cannot be given room already promised.
        --nFreeStaging;
        car->SetDest(finish);
        CString props = car->GetPropStr();
        for (const char* key : {"Route", "Loadat", "Shipment"})
            KeyValueListSet(props, key, CString());
        car->SetPropStr(props);
        car->SetNote("Bridge Traffic");
        cBridge.insert(car->GetLabel(true));
        AssignBridgeLoadKind(*car);
    }
    // What remains are the cars the loop did not reach.
    cAvailable = work;
    OpsLogPrintf(" ");
}

void AOHelper::AssignBridgeLoadKind(Car& car)
{
    const int r = RandomInt(1, 10, random);
    ResetCarLoad(car);
    // Draws of 8, 9 and 10 leave the car empty, so about three bridge cars in ten run without a
    // load.
    if (r >= 8)
        return;
    static const std::pair<char, const char*> kinds[] = {
        {'H', "aggregates"}, {'X', "supplies"},    {'L', "bulk load"}, {'R', "food"},
        {'G', "mixed load"}, {'F', "heavy goods"}, {'T', "fuel"},      {'S', "livestock"}};
    const CString aar = car.GetAarCode();
    const char first = aar.IsEmpty() ? '\0'
                                     : static_cast<char>(toupper(static_cast<unsigned char>(aar.GetAt(0))));
    // The load of the car's type serves when its first letter is not in the table. A code starting
    // with "X" finds its letter and gets "supplies".
    CString load = car.GetTypeLoad();
    for (const auto& [letter, name] : kinds)
        if (letter == first)
            load = name;
    LoadCarWith(car, load);
}

// Replaces the general load given by AssignBridgeLoadKind when an industry row for bridge traffic
// from this start fits the car. A car without such a row keeps the load it has.
void AOHelper::AssignBridgeTrafficLoads()
{
    SRDefMgr* industries = layout ? layout->GetSRDefMgr() : nullptr;
    if (!industries || sTstartfrom.empty())
        return;
    const CString start = sTstartfrom.Front();
    const RowSet rows = industries->RowsWithBridgeTraffic(start, 0);
    if (rows.empty())
        return;
    const SwitchlistCarIndex cars(*this);
    LabelSet remaining = cBridge;
    for (const CString& label : cBridge) {
        Car* car = cars.Find(label);
        if (!car)
            continue;
        remaining.erase(label);
        const CString aar = car->GetAarCode();
        // The whole code is looked up here, without the shorter forms FillVacantSpots falls back
        // to.
        const RowSet matches = industries->RowsWithAar(aar);
        const std::set<int> candidates = IntersectRows(rows, matches);
        if (candidates.empty())
            continue;
        const int row = PickRow(candidates, random);
        const CString traffic = industries->Row(row).bridgeTraffic;
        const int comma = traffic.Find(',');
        // The load name follows the first comma, so "East, coal" gives "coal" once the space is
        // trimmed.
        CString load = comma < 0 ? CString() : traffic.Mid(comma + 1);
        load.Trim();
        LoadCarWith(*car, load);
        // A load named "mt" means an empty run, so the loaded state just set is taken back.
        if (load.CompareNoCase("mt") == 0)
            car->SetLoad(false, CString());
        OpsLogPrintf("Car = %s > AAR = %s", label.c_str(), aar.c_str());
        OpsLogPrintf("SetStg = %s", RowsText(rows).c_str());
        OpsLogPrintf("setaar = %s", RowsText(matches).c_str());
        OpsLogPrintf("setbridge = %s", RowsText(candidates).c_str());
        OpsLogPrintf("selected = %d", row);
        OpsLogPrintf("brTraffic = %s", traffic.c_str());
        OpsLogPrintf("AAR = %s > Staging = %s > Loadname = %s", aar.c_str(), start.c_str(),
                     load.c_str());
        OpsLogPrintf("Still to check = %s", StrSetToCommaList(remaining).c_str());
        OpsLogPrintf("----------------------");
    }
}

// --- XO service cars

void AOHelper::AdvanceXOServiceCars()
{
    OpsLogPrintf("---- MODIFY PROPERTIES OF ANY SPOTTED XO DEDICATED SERVICE CARS READY FOR NEXT "
                 "SWITCHLIST");
    if (cXO.empty())
        return;
    OpsLogPrintf("XO TRAFFIC SELECTED FOR THIS SWITCHLIST (if applicable) [%d XO cars]",
                 int(cXO.size()));
    // Rebuilt below from the cars whose note holds the end marker; AdvanceRoutedCars works from
    // this list.
    cRouted.clear();
    const StrSet valid = ServedPlaces(sSchValid);
    const bool sameEnds = sSchStart.HasSameItems(sSchFinish);
    for (Car* car : ResolveCars(cXO)) {
        const CString label = car->GetLabel(true);
        const CString xlab = TrackLabelOfCar(*car);
        const CString dest = car->GetDest();
        CString note = car->GetNote();
        // The note names just the place the car is bound for, so there is no further stop to move
        // on to.
        if (note.CompareNoCase(dest) == 0)
            continue;
        CString next = ApplyListOperation(note, "get1", CString());
        // The marker is no place, so the stop behind it is the one tested against the job's
        // places.
        if (next == "]]")
            next = ApplyListOperation(note, "get2", CString());
        if (!valid.count(xlab) || !valid.count(next))
            continue;
        // A car already at the job's finish stays there, unless the job starts and finishes at the
        // same places.
        if (!sameEnds && sSchFinish.Contains(xlab))
            continue;
        if (StrContains(note, "]]"))
            cRouted.insert(label);
        // Still on its way: its destination must not change. It has been entered in cRouted above
        // all the same.
        if (dest.CompareNoCase(xlab) != 0)
            continue;
        // The route end marker is passed over and goes round with the rest.
        next = ApplyListOperation(note, "get1", CString());
        if (next == "]]") {
            // A note "]],A,B" turns into "A,B,]]"; A is then taken as destination and moved to the
            // end, leaving "B,]],A". AdvanceRoutedCars, by contrast, stops at the marker.
            note = ApplyListOperation(note, "rmvadd", "]]");
            next = ApplyListOperation(note, "get1", CString());
        }
        note = ApplyListOperation(note, "rmvadd", next);
        car->SetDest(next);
        car->SetNote(note);
        // Loads change on leaving staging, interchange, industry or XO tracks. A car leaving a
        // track that is none of these keeps its load.
        if (tStagingPlus.count(xlab) || tInds.count(xlab) || tXO.count(xlab)) {
            ResetCarLoad(*car);
            LoadWhereLoadedAt(*car, xlab);
        }
        OpsLogPrintf("Selected %s located at %s for moving to %s.", label.c_str(), xlab.c_str(),
                     next.c_str());
    }
    OpsLogPrintf(" ");
}

// --- summary

void AOHelper::SummariseSwitchlist()
{
    OpsLogPrintf("---- SUMMARISE AND COMPLETE K7 PROCESS");
    BuildFixedCarSets();
    OpsLogPrintf("Your incoming cars are at the %s staging yard", sTstartfrom.ToCommaList().c_str());
    OpsLogPrintf("Your outgoing cars will be delivered to the %s staging yard.",
                 sTfinishat.ToCommaList().c_str());
    OpsLogPrintf("All destinations are clearly marked on the car tops.");
    Trains* trains = GetTrains();
    // An empty engine text names no train, not the first one without a name.
    Train* train = trains && !sSchEngine.IsEmpty() ? trains->FindTrain(sSchEngine) : nullptr;
    if (train) {
        OpsLogPrintf("Train identified by %s: setting train name to %s", sSchEngine.c_str(),
                     sSchJob.c_str());
        // The job's name goes on the train, which was looked up by the engine text of the sequence
        // row.
        train->SetName(sSchJob);
        // The job's train stands in its normal direction.
        if (train->IsReversed())
            train->Reverse();
    } else {
        OpsPrint("NO TRAIN FOUND for schEngine=%s", sSchEngine.c_str());
    }
    OpsLogPrintf(" ");
}
