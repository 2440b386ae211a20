// The switchlist engine of one layout: the named sets of track labels and
// cars, the ordered lists and counters the switchlist steps work from, its
// stored settings ("ao_settings"), the command words scripts send it, and
// the steps that rebuild its state from the operations grids and the cars.
//
// Sources by concern: AOHelper.cpp (state, command words, settings and the
// read-out by name), AOHelperSets.cpp (set initialisation, the active
// train, free spaces), AOHelperAgent.cpp (the preparation run and the
// first waybills), AOHelperSwitchlist.cpp (the switchlist generation),
// AOHelperComplete.cpp (its completion), AOHelperRouted.cpp (routed and XO
// cars), TrackGroup.cpp (the runs of track under each label).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "CString.h"
#include "Services.h"
#include "foundation/StrQueue.h"
#include "foundation/StringSets.h"
#include "ops/AwardFlag.h"
#include "ops/TrackGroup.h"
#include "ops/TrackLocn.h"

class Car;
class Layout;
class QXElement;
class Trains;

// Car numbers, resolved against the layout's trains whenever they are used:
// a car moved to another train, or deleted, is never reached through a
// stale reference.
using CarSet = std::set<int32_t>;
// Car labels or AAR codes, ignoring case, in ascending order.
using LabelSet = StrSet;


// The label of the track the car stands on; empty off track.
CString TrackLabelOfCar(const Car& car);

// The last item of the text read as a comma list (empty items dropped); the
// text itself when it holds none.
CString LastCommaListItem(const CString& text);

class AOHelper {
public:
    // Empty sets and lists; 10 cars to pull, 2 to 6 bridge cars, 2 bridge
    // cars authorised, switchlist 0.
    explicit AOHelper(Layout* layout);
    // Member by member; the copy works on the same layout.
    AOHelper(const AOHelper&) = default;
    AOHelper& operator=(const AOHelper&) = default;
    virtual ~AOHelper() = default;

    Layout* GetLayout() const { return layout; }
    // Every random choice of the engine draws from this source; empty: the
    // program's generator.
    void SetRandomSource(Rand15Source source) { random = std::move(source); }
    const Rand15Source& GetRandomSource() const { return random; }

    // --- command words and settings (AOHelper.cpp)
    // Runs one script command word (ignoring case) with its first operand;
    // the two further operands are not used. "$_ERROR" for an unknown word.
    virtual void RunCommand(CString& result, const CString& command, const CString& argument,
                            const CString& third, const CString& whole);
    // Fills the element: "ao_settings" and its eight attributes, in order.
    void WriteSettingsXml(QXElement& out) const;
    // The numbers (0 when absent); the two lists and the routed cars only
    // replaced by a non-empty attribute.
    void ReadSettingsXml(const QXElement& elem);

    // --- read-out by name, ignoring case (AOHelper.cpp)
    // "tSpotsvacant", "tTracksRET", "cPickuplist", "cAvailable", "tSpotsnew".
    bool GetListVariable(const CString& name, StringVector& out) const;
    bool SetListVariable(const CString& name, const StringVector& items);
    // A filter word (or ""): the labels of the cars it takes now; a track,
    // car, AAR set or "sSchValid" by name. Car sets are rebuilt first when
    // the cars changed. False when the name selects nothing.
    bool GetNamedSet(const CString& name, StrSet& out);
    // The same; a track set also gives its name and number.
    bool GetNamedSet(const CString& name, TrkLabelSet& out);
    // The track set of that name ("tAll", "tStaging", ...); null when none.
    const TrkLabelSet* FindTrackSet(const CString& name) const;
    // "sSchJob", "sSchEngine", "sSchStart", ..., "nFreeYard"; false otherwise.
    virtual bool GetVariable(const CString& name, CString& out) const;
    // Whether the readiness checker finds the layout ready (AOChecker.cpp).
    virtual bool CheckPasses(Layout& layout);

    // --- set initialisation, active train and free spaces (AOHelperSets.cpp)
    // InitializeSets(false) while tAll is empty.
    void EnsureSetsInitialized();
    // Track sets, car sets, the active train, free spaces and track groups
    // afresh from the grids and the cars; verbose writes the log lines.
    void InitializeSets(bool verbose);
    // The current Sequence row into the job texts and lists; nothing
    // changes when there is none.
    void SetupActiveTrain(bool verbose);
    void ComputeInitialFreeSpaces(bool verbose);
    // cAll, cSpottedset and cStilltospot afresh, and the readiness announced.
    void UpdateCarStatus();
    // The free car spaces of the labels, summed.
    int CountFreeSpaces(const StrSet& labels) const;

    // --- preparation run and first waybills (AOHelperAgent.cpp)
    void RunAgent();
    // Engines, tenders and cabooses become XO; XO cars get their own track
    // (or their route) as destination and note.
    void SetUpXOCars();

    // Gives the car the waybill of the Industries row at the index (mode 1:
    // car at an industry, 2: in a classification yard, 3: leaving staging
    // for a vacant spot). False only in mode 3 when its first stop is a
    // classification yard without room.
    bool AssignWaybill(int rowIndex, StrQueue& returnTracks, Car& car, int mode);

    // --- switchlist generation (AOHelperSwitchlist.cpp)
    // K7: the next switchlist on the next Sequence row.
    void GenerateSwitchlist();
    // Why the last generated switchlist has no car to move, in a user's
    // words; empty when it has work.
    CString DescribeEmptySwitchlist() const;
    // Fills cAvailable with the cars in the job's start staging; unchanged
    // without a current Sequence row.
    void FindAvailableCars();
    // The available cars lose their notes and loads and take their track
    // as destination; cars off the start tracks leave the list.
    void PrepareStartStagingCars();
    // Cars in the yards and at industries whose next stop the job serves,
    // while there is room there.
    void PullFromClassYards();
    void PullFromIndustries();
    // Resets the cars standing in the staging and answers how many
    // waybills may be made for the authorised vacant spots.
    int CountInboundWaybills(const CString& staging);
    // Matches staging cars to vacant spots until count cars are chosen.
    void FillVacantSpots(int count, const CString& staging);
    // The Industries rows (indexes) that may send a car from the staging to
    // the spot.
    std::set<int> SelectIndustryRows(const CString& spot, const StrSet& valid,
                                     const CString& staging) const;
    void SelectBridgeTraffic();
    // Unloaded, then loaded 7 times in 10 with a load fitting its AAR code.
    void AssignBridgeLoadKind(Car& car);
    void AssignBridgeTrafficLoads();
    // XO cars spotted at their destination move on round their circuit.
    void AdvanceXOServiceCars();
    // The closing lines, and the job's train named after the job.
    void SummariseSwitchlist();

    // --- completion (AOHelperComplete.cpp) and routed cars
    // (AOHelperRouted.cpp)
    // Up to three spotting passes, then the job's engine is selected.
    void CompleteSwitchlist();
    // The same with the award dialog held back, and the layout redrawn: what
    // CCS and the completion command run.
    void CompleteSwitchlistQuietly();
    // Routed cars at their destination take the next stop of their route.
    void AdvanceRoutedCars();
    // Every XO car's note becomes the stops still to visit, ending where it
    // stands.
    void CheckXOCars();

    // --- track groups (TrackGroup.cpp)
    void BuildTrackGroups();
    // The first group of the label; null when none.
    ao::TrackGroup* FindTrackGroup(const CString& label);

    // --- car sets: numbers to cars and labels
    // The cars of the set that still exist on the layout.
    std::vector<Car*> ResolveCars(const CarSet& set) const;
    // The labels of the set's cars, default labels made where missing.
    LabelSet LabelsOfCars(const CarSet& set) const;
    // The numbers of the cars of live trains that the filter word takes.
    CarSet CollectCarsMatching(const CString& filterWord) const;
    // The car by label, or by number for a numeric text; null when none.
    Car* FindCar(const CString& labelOrNumber) const;

    // The cars changed since the car sets were built; the read-out
    // consumes the mark before it gives a car set.
    void MarkCarsChanged() { carsChanged = true; }
    bool TakeCarsChanged()
    {
        const bool was = carsChanged;
        carsChanged = false;
        return was;
    }

    // --- state, named as the switchlist steps know it
    bool bAgentDone = false;
    std::vector<ao::TrackGroup> trackGroups;

    TrkLabelSet tAll;
    TrkLabelSet tStaging;
    TrkLabelSet tInds;
    TrkLabelSet tYards;
    TrkLabelSet tInts;
    TrkLabelSet tXO;
    TrkLabelSet tStagingPlus;
    TrkLabelSet tLocationsSR;
    StrQueue tSpotsvacant;
    StrQueue tTracksRET;
    StrQueue tSpotsnew;
    StrQueue cAvailable;
    StrQueue cPickuplist;
    CarSet cAll;
    CarSet cXO;
    CarSet cEnginesPlus;
    CarSet cStaging;
    CarSet cInds;
    CarSet cYard;
    CarSet cInts;
    CarSet cPullsyard;
    CarSet cPullsind;
    CarSet cSpottedset;
    CarSet cStilltospot;
    CarSet cSelected;
    LabelSet cRouted;
    LabelSet cBridge;
    LabelSet AARlist;
    LabelSet AARtypesSR;
    CString sSchJob;
    CString sSchEngine;
    CString sSchValid;
    StrQueue sSchStart;
    StrQueue sSchFinish;
    StrQueue sTstartfrom;
    StrQueue sTfinishat;
    int32_t nCarsToPull = 10;
    int32_t nCarsToPullDefault = 10;
    int32_t nMinBridge = 2;
    int32_t nMaxBridge = 6;
    int32_t nSwitchlistNo = 0;
    int32_t nCarsBridge = 2;
    int32_t nStillToSpot = 0;
    int32_t nFreeStaging = 0;
    int32_t nFreeYard = 0;
    CarSet cInbound;
    StrQueue cInStaging;
    StrQueue XVacant;
    StrQueue sSchValidYards;
    // What held cars back in the last generation, one entry per car: the
    // places that had no room for it, and the next stop of a yard car that
    // waits for another job to take it there. Not stored with the layout.
    StrQueue sNoRoomAt;
    StrQueue sLeftForOtherJob;

protected:
    // --- steps of set initialisation (AOHelperSets.cpp)
    void ClearFixedSets();
    void BuildTrackSets();
    void BuildFixedCarSets();
    void BuildLocationCarSets();
    // The numbers of the tracks the labels name (a number names its track).
    std::set<int32_t> CollectTracksOfLabels(const StrSet& labels) const;
    // The fixed and location car sets, as set initialisation builds them.
    void RebuildCarSets();

    // --- steps of the preparation run (AOHelperAgent.cpp)
    void ResetEngineState();
    void GetCarLists();
    void CheckDataValidity();
    void AllocateInitialWaybills();
    void LogSet(const char* name, const StrSet& set) const;
    // The local date and time as a log line.
    static void LogTimestamp();

    Trains* GetTrains() const;

    Layout* layout = nullptr;
    Rand15Source random;
    bool carsChanged = true;
};
