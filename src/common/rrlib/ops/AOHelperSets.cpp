// Set initialisation: the engine's track sets, car sets, active-train texts,
// free-space counts and track groups, rebuilt from the Locations and
// Sequence grids and the cars standing on the layout.
#include <unordered_map>

#include "foundation/StringHelpers.h"
#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"

// Rebuilds the engine's picture of the layout: which track labels have which role, which cars
// stand on them, what the current sequence row asks for and how much room is left. The order
// inside InitializeSets matters, because car sets are gathered through the track labels and free
// space is counted from the places and car limit of the active train. An empty tAll is the sign
// that nothing has been built yet. RebuildCarSets and UpdateCarStatus refresh car sets alone and
// rely on track sets built earlier.
void AOHelper::EnsureSetsInitialized()
{
    if (tAll.empty())
        InitializeSets(false);
}

// SetupActiveTrain has to come before ComputeInitialFreeSpaces, which reads sTfinishat,
// sTstartfrom, sSchValid and nCarsToPull. The counts logged in between do not depend on the train.
void AOHelper::InitializeSets(bool verbose)
{
    if (verbose)
        OpsLogPrintf("---- INITIALIZE THE DATA FOR TRACK SETS & CAR SETS");
    ClearFixedSets();
    BuildTrackSets();
    BuildFixedCarSets();
    BuildLocationCarSets();
    if (verbose) {
        OpsLogPrintf("Track set sizes: all=%d staging=%d industry=%d yards=%d interchanges=%d "
                     "XO=%d\n",
                     int(tAll.size()), int(tStaging.size()), int(tInds.size()),
                     int(tYards.size()), int(tInts.size()), int(tXO.size()));
        OpsLogPrintf("Car set sizes: all=%d XO=%d eng+=%d staging=%d industries=%d yards=%d "
                     "spotted=%d unspotted=%d\n",
                     int(cAll.size()), int(cXO.size()), int(cEnginesPlus.size()),
                     int(cStaging.size()), int(cInds.size()), int(cYard.size()),
                     int(cSpottedset.size()), int(cStilltospot.size()));
    }
    SetupActiveTrain(verbose);
    nStillToSpot = static_cast<int32_t>(cStilltospot.size());
    ComputeInitialFreeSpaces(verbose);
    BuildTrackGroups();
    // The car sets are as fresh as they can be.
    carsChanged = false;
}

// Emptied up front because BuildTrackSets returns early without a layout or its location manager,
// and labels from before must not survive that.
void AOHelper::ClearFixedSets()
{
    for (TrkLabelSet* set : {&tAll, &tStaging, &tInds, &tYards, &tInts, &tXO, &tStagingPlus})
        set->clear();
    for (CarSet* set : {&cAll, &cXO, &cEnginesPlus, &cStaging, &cInds, &cYard, &cInts})
        set->clear();
}

void AOHelper::BuildTrackSets()
{
    TrackLocnMgr* locations = layout ? layout->GetTrackLocnMgr() : nullptr;
    if (!locations)
        return;
    locations->ClearChoiceCache();
    locations->FillKindSets(tAll, tStaging, tInds, tYards, tInts, tXO);
    // The kind travels with the set, for the readers that show it.
    const std::pair<TrkLabelSet*, int> kinds[] = {{&tAll, TLK_NONE},
                                                  {&tStaging, TLK_STAGING},
                                                  {&tInds, TLK_INDUSTRY},
                                                  {&tYards, TLK_CLASS_YARD},
                                                  {&tInts, TLK_INTERCHANGE},
                                                  {&tXO, TLK_XO_RESERVED}};
    for (const auto& [set, kind] : kinds)
        set->number = kind;
    tStagingPlus = tStaging;
    tStagingPlus.insert(tInts.begin(), tInts.end());
    tTracksRET.Clear();
    // Interchanges stand in as return tracks when the layout has no staging at all.
    // FillVacantSpots hands this list to AssignWaybill.
    for (const CString& label : tStaging.empty() ? tInts : tStaging)
        tTracksRET.push_back(label);
}

// These sets do not depend on where a car stands. They must be built before BuildLocationCarSets,
// which takes the cars of cXO out of the staging and yard sets.
void AOHelper::BuildFixedCarSets()
{
    cAll = CollectCarsMatching(CString());
    cXO = CollectCarsMatching("XO");
    cEnginesPlus = CollectCarsMatching("eng_plus");
}

// One label may stand on several tracks, so the result can be larger than the input; a number
// found twice is kept once.
std::set<int32_t> AOHelper::CollectTracksOfLabels(const StrSet& labels) const
{
    std::set<int32_t> out;
    if (!layout)
        return out;
    Tracks& tracks = layout->GetTracks();
    for (const CString& label : labels)
        for (int n : tracks.FindObjectNumbersByRef(RRT_STR, label))
            out.insert(n);
    return out;
}

void AOHelper::BuildLocationCarSets()
{
    cStaging.clear();
    cInds.clear();
    cYard.clear();
    cInts.clear();
    cSpottedset.clear();
    cStilltospot.clear();
    Trains* trains = GetTrains();
    if (!trains)
        return;
    // One walk of the cars fills every set: each track number says which
    // location sets its cars join.
    std::unordered_map<int32_t, unsigned> roles;
    // The bits follow the order of the sets array below: bit i sends a car to sets[i]. A track
    // that is both industry and interchange gets 2 | 8 = 10, so its cars join cInds and cInts.
    // Change the two lists together.
    const std::pair<const TrkLabelSet*, unsigned> byRole[] = {
        {&tStaging, 1u}, {&tInds, 2u}, {&tYards, 4u}, {&tInts, 8u}};
    for (const auto& [labels, bit] : byRole)
        for (int32_t n : CollectTracksOfLabels(*labels))
            roles[n] |= bit;
    std::set<Car*> cars;
    trains->CollectCars(cars);
    for (const Car* car : cars) {
        (car->IsSpotted() ? cSpottedset : cStilltospot).insert(car->id);
        // Track number 0 is not looked up: such a car is counted as spotted or unspotted above but
        // joins no location set.
        const int n = car->GetTrackNumber();
        const auto it = n != 0 ? roles.find(n) : roles.end();
        if (it == roles.end())
            continue;
        CarSet* sets[] = {&cStaging, &cInds, &cYard, &cInts};
        for (int i = 0; i < 4; ++i)
            if (it->second & (1u << i))
                sets[i]->insert(car->id);
    }
    // XO cars are no traffic of staging or the yards; at an industry or an
    // interchange they still take room.
    for (int32_t n : cXO) {
        cStaging.erase(n);
        cYard.erase(n);
    }
}

void AOHelper::RebuildCarSets()
{
    BuildFixedCarSets();
    BuildLocationCarSets();
}

// Copies the current sequence row into the engine's own fields. When there is no row to read, the
// fields keep what they held before.
void AOHelper::SetupActiveTrain(bool verbose)
{
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    // Asking makes row 1 current: not without rows, so that opening a layout
    // without sequences leaves its file as it was.
    if (!ops || ops->GetTrainSeqMgr().GetCount() == 0)
        return;
    TrainSeq* row = ops->GetTrainSeqMgr().GetCurrentSeq();
    if (!row)
        return;
    sSchJob = row->trainName;
    sSchEngine = row->engine;
    sSchStart.SetFromVector(row->startAt);
    sSchFinish.SetFromVector(row->endAt);
    StrQueue visits;
    visits.SetFromVector(row->visits);
    // Start and finish count as served places along with the visits, so the pull steps can test
    // one list.
    sSchValid = visits.MergeLists(sSchStart, sSchFinish).ToCommaList();
    sTstartfrom = sSchStart;
    sTfinishat = sSchFinish;
    // Zero in the row means no limit of its own was given, and the default applies.
    nCarsToPull = row->carsToPull != 0 ? row->carsToPull : nCarsToPullDefault;
    if (verbose) {
        OpsLogPrintf("Active train = %d => schJob = %s  eng=%s  start=%s  finish=%s  valid=%s  "
                     "carsToPull=%d",
                     ops->GetTrainSeqMgr().GetActiveRow(), sSchJob.c_str(), sSchEngine.c_str(),
                     sSchStart.ToCommaList().c_str(), sSchFinish.ToCommaList().c_str(),
                     sSchValid.c_str(), nCarsToPull);
        OpsLogPrintf(" ");
    }
}

// Adds up the free room of the labels; as they come in a set, no label is counted twice.
int AOHelper::CountFreeSpaces(const StrSet& labels) const
{
    if (!layout)
        return 0;
    int total = 0;
    for (const CString& label : labels)
        total += GetTrackLabelSpace(*layout, label, "free");
    return total;
}

void AOHelper::ComputeInitialFreeSpaces(bool verbose)
{
    nFreeStaging = 0;
    nFreeYard = 0;
    const StrSet finish = sTfinishat.ToStrSet();
    StrSet staging;
    for (const CString& label : finish)
        if (tStagingPlus.count(label))
            staging.insert(label);
    nFreeStaging = CountFreeSpaces(staging);
    StrSet yards;
    // The set joins both sources, so a yard that is visited and is also the finish adds its room
    // once.
    for (const StrSet& from : {CommaListToStrSet(sSchValid), finish})
        for (const CString& label : from)
            if (tYards.count(label))
                yards.insert(label);
    nFreeYard = CountFreeSpaces(yards);
    if (verbose)
        OpsLogPrintf("Initial free spaces: nFreeStaging=%d nFreeYard=%d  .. schFinish=%s\n",
                     nFreeStaging, nFreeYard, sSchFinish.ToCommaList().c_str());
    // A train that leaves from the staging it returns to makes room there
    // with the cars it takes away.
    const StrSet start = sTstartfrom.ToStrSet();
    bool startsFromFinish = true;
    for (const CString& label : start)
        if (!tStagingPlus.count(label) || !finish.count(label))
            startsFromFinish = false;
    // With 5 spaces free at the finish and 8 cars to pull, the pull steps may then send 13 cars
    // there. The figure logged above is the one before this addition.
    if (startsFromFinish)
        nFreeStaging += nCarsToPull;
}

// Refreshes the sets that depend on a car's status, after a run has changed destinations. The
// location sets are left alone, and GenerateSwitchlist takes nStillToSpot from the new
// cStilltospot afterwards.
void AOHelper::UpdateCarStatus()
{
    OpsLogPrintf("---- UPDATE STATUS OF ALL CARS ON LAYOUT");
    cAll = CollectCarsMatching(CString());
    cSpottedset = CollectCarsMatching("spotted");
    cStilltospot = CollectCarsMatching("unspotted");
    OpsLogPrintf("Car set sizes: all=%d spotted=%d stillToSpot=%d", int(cAll.size()),
                 int(cSpottedset.size()), int(cStilltospot.size()));
    OpsLogPrintf(" ");
    OpsPrint("Switchlist %d ready: %d cars to be spotted", nSwitchlistNo,
             int(cStilltospot.size()));
}
