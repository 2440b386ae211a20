// The preparation run (AGENT): a layout made ready for its first
// switchlist, with its XO cars set up, every operated car relabelled and
// reset, the grids checked against the cars, and first waybills for the
// cars already standing at industries and in classification yards. Also
// the waybill a car takes from one Industries row.
#include <algorithm>
#include <ctime>
#include <iterator>

#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"

namespace {

// The first item of the queue goes to its back and is answered; empty for
// an empty queue, which is left alone.
CString RotateFront(StrQueue& queue)
{
    if (queue.empty())
        return CString();
    // The item is copied out before the pop, so it outlives its place in the queue and can be put
    // at the back as well as answered.
    CString first = queue.front();
    queue.pop_front();
    queue.push_back(first);
    return first;
}

// Builds the comma lists for a car's note and route. A place holding "~" goes in as an item like
// the others; AssignWaybill strips such items only after it has searched the list.
CString JoinItems(std::initializer_list<CString> items)
{
    return JoinWithSeparator(StringVector(items), ",");
}

// Every "~," goes, then every remaining "~": places that a row leaves empty.
// A last item "~" would leave a comma behind, which goes too.
CString StripTildeItems(CString text)
{
    // The order matters: "A,~,~" becomes "A,~" here, then "A," by the next line, and the loop cuts
    // it to "A". A list of "~" alone ends up empty.
    text.Replace("~,", "");
    text.Replace("~", "");
    while (text.Right(1) == ",")
        text = text.Left(text.GetLength() - 1);
    return text;
}

} // namespace

// The steps depend on their order. ResetEngineState empties the lists the others fill. SetUpXOCars
// completes cXO, which GetCarLists uses to leave those cars out of its reset. GetCarLists then
// supplies the AAR sets that CheckDataValidity compares, and the pick-up list and yard cars that
// AllocateInitialWaybills walks.
void AOHelper::RunAgent()
{
    const OpsEngineRunNotice ranNotice(layout);
    OpsLogPrintf("------------Running AGENT on layout %s",
                 layout ? layout->GetName().c_str() : "");
    LogTimestamp();
    SuppressAwardDialogScope quiet;
    ResetEngineState();
    InitializeSets(true);
    if (layout)
        layout->GetTracks().SetTrackLabelPlaceholders(0);
    SetUpXOCars();
    GetCarLists();
    CheckDataValidity();
    AllocateInitialWaybills();
    UpdateCarStatus();
    FindAvailableCars();
    nSwitchlistNo = 0;
    // The next switchlist advances first and so starts with the smallest
    // row number, whatever numbers the rows carry.
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    if (ops) {
        TrainSeqMgr& seqs = ops->GetTrainSeqMgr();
        seqs.SetActiveRow(seqs.GetLargestRowId());
        OpsLogPrintf("SwitchlistNo set to %s, ActiveTrain to %d",
                     ops->GetVariable("NSwitchlistNo").c_str(), seqs.GetActiveRow());
    }
    LogTimestamp();
    OpsLogPrintf("------------AGENT done");
    // Set last and without a condition: a run without a layout, or one where CheckDataValidity
    // printed differences, counts as done too.
    bAgentDone = true;
}

// Empties what an earlier run left behind. This matters most for tSpotsvacant: GetCarLists fills
// it only when it finds it empty, so old spots would otherwise be carried into the new run.
void AOHelper::ResetEngineState()
{
    ClearFixedSets();
    for (StrQueue* list : {&tSpotsvacant, &tTracksRET, &cAvailable, &cPickuplist, &tSpotsnew,
                           &sSchStart, &sSchFinish, &sTstartfrom, &sTfinishat})
        list->Clear();
    for (CarSet* set : {&cPullsyard, &cPullsind, &cSelected, &cSpottedset, &cStilltospot})
        set->clear();
    for (LabelSet* set : {&cRouted, &cBridge, &AARlist, &AARtypesSR})
        set->clear();
    tLocationsSR.clear();
    sSchJob.Empty();
    sSchEngine.Empty();
    sSchValid.Empty();
    nCarsBridge = 0;
}

// Gives each XO car that stands on a track its own track as destination, so that it is bound for
// where it already is. These cars are left out of the reset in GetCarLists, so the destination and
// note written here outlast that step.
void AOHelper::SetUpXOCars()
{
    OpsLogPrintf("---- SET UP THE XO CARS FOR THE LAYOUT");
    BuildFixedCarSets();
    OpsLogPrintf("Fixed set counts: all cars=%d xo=%d eng+=%d", int(cAll.size()), int(cXO.size()),
                 int(cEnginesPlus.size()));
    for (Car* car : ResolveCars(cEnginesPlus)) {
        car->SetExcludedFromOps(true);
        // The engine set is folded into cXO before the next loop, so its cars get a destination
        // and note there too. The loop walks cEnginesPlus, so growing cXO does not disturb it.
        cXO.insert(car->id);
    }
    OpsLogPrintf("Number of XO cars: %d", int(cXO.size()));
    for (Car* car : ResolveCars(cXO)) {
        if (!car->GetTrack())
            continue;
        car->GetLabel(true);
        const CString label = TrackLabelOfCar(*car);
        car->SetDest(label);
        car->SetNote(label);
        // A stored route takes precedence over the track label as the note; the destination stays
        // the track label either way.
        if (const CString route = KeyValueListGet(car->GetPropStr(), "Route"); !route.IsEmpty())
            car->SetNote(route);
    }
    OpsLogPrintf(" ");
}

// Works in three steps: lists the cars at industries as pick-ups, relabels and resets every car
// outside cXO, then reads the Industries data for vacant spots and AAR codes. The label sets and
// lists built here are the input of the two steps that follow in RunAgent.
void AOHelper::GetCarLists()
{
    OpsLogPrintf("---- GET CAR LISTS");
    CarSet registered;
    for (int32_t n : cAll)
        if (!cXO.count(n))
            registered.insert(n);
    cPickuplist.Clear();
    for (Car* car : ResolveCars(cInds)) {
        const int32_t n = car->id;
        // Membership in one of these other sets is enough to keep a car off the pick-up list, even
        // though it is in cInds.
        if (cStaging.count(n) || cYard.count(n) || cInts.count(n) || cXO.count(n) ||
            cEnginesPlus.count(n))
            continue;
        cPickuplist.push_back(car->GetLabel(true));
    }
    cPickuplist.Shuffle(random);

    CString registeredText;
    for (Car* car : ResolveCars(registered)) {
        // The old label has to be read before SetLabel: it is the only key by which the car's
        // entry in cPickuplist can be found and renamed. Left under the old name, the entry would
        // no longer lead FindCar to this car.
        const CString oldLabel = car->GetLabel(true);
        const CString label = car->MakeDefaultLabel();
        car->SetLabel(label);
        // A car already listed for pick-up keeps its place under its new label.
        if (oldLabel != label)
            std::replace(cPickuplist.begin(), cPickuplist.end(), oldLabel, label);
        const CString at = TrackLabelOfCar(*car);
        car->SetDest(at);
        registeredText += label + " ";
        // Drops the IndRow, Route, Shipment and Loadat values of an earlier waybill, so a car that
        // gets no new one does not keep the old.
        car->SetPropStr(CString());
        car->SetNote(CString());
        car->SetLoad(false, "mt");
        car->DiscardTopImage();
        if (!cEnginesPlus.count(car->id))
            AARlist.insert(car->GetAarCode());
        // cYard grows here by the cars found standing in yards; AllocateInitialWaybills walks it
        // later, so a car missed here may get no yard waybill.
        if (tYards.count(at))
            cYard.insert(car->id);
        if (tInds.count(at))
            cPickuplist.push_back(label);
        // Cars in transit are sent to the return tracks in turn.
        if (at == "~" && !car->IsExcludedFromOps() && !tTracksRET.empty())
            car->SetDest(RotateFront(tTracksRET));
    }
    OpsLogPrintf("Registered cars: %s", registeredText.c_str());
    // A car listed from cInds is added a second time when its track is also in tInds; the repeat
    // goes here, so that it is not given two waybills. The shuffle then keeps the waybills from
    // being handed out in the order the cars were walked.
    cPickuplist.RemoveDuplicates();
    cPickuplist.Shuffle(random);
    OpsLogPrintf("cPickuplist: %s", cPickuplist.ToCommaList().c_str());

    if (layout) {
        tLocationsSR.clear();
        if (TrackLocnMgr* locations = layout->GetTrackLocnMgr()) {
            tLocationsSR = locations->MakeKindSet(TLK_INDUSTRY);
            if (tSpotsvacant.empty()) {
                for (const TrackLocn& row : *locations)
                    if (row.kind == TLK_INDUSTRY)
                        for (int i = 0; i <= row.extraSpots; ++i)
                            tSpotsvacant.push_back(row.label);
                tSpotsvacant.Shuffle(random);
            }
        }
        if (SRDefMgr* industries = layout->GetSRDefMgr())
            AARtypesSR = industries->GetAarCodes();
    }
    OpsLogPrintf("TSpotsVacant: %s", tSpotsvacant.ToCommaList().c_str());
    OpsLogPrintf("TTracksRET: %s", tTracksRET.ToCommaList().c_str());
    OpsLogPrintf(" ");
}

void AOHelper::LogSet(const char* name, const StrSet& set) const
{
    OpsLogPrintf("set %s: %s", name, StrSetToCommaList(set).c_str());
}

// Only reports. It changes no set and answers nothing, so RunAgent goes on to the waybills
// whatever is found.
void AOHelper::CheckDataValidity()
{
    OpsLogPrintf("---- CHECK VALIDITY OF DATA USED TO SET UP LAYOUT");
    LogSet("TInterchange", tInts);
    LogSet("Tyards", tYards);
    LogSet("Tindustries", tInds);
    LogSet("TindustriesXO", tXO);
    LogSet("TlocationsSR", tLocationsSR);
    LogSet("AARlist", AARlist);
    LogSet("AARtypesSR", AARtypesSR);
    // Answers the codes of a that b lacks, so the order of the arguments decides which side is
    // listed. Codes are compared whole: "X" in the grid is not matched by "XM" on the layout,
    // although the waybill search does fall back to a single character.
    auto difference = [](const LabelSet& a, const LabelSet& b) {
        LabelSet out;
        for (const CString& code : a)
            if (!b.count(code))
                out.insert(code);
        return out;
    };
    if (AARlist.size() < AARtypesSR.size()) {
        LogSet("DIFF (AARtypesSR - AARlist)", difference(AARtypesSR, AARlist));
        OpsPrint("AAR code in the OC Industries tab does not exist on the layout.");
        OpsPrint("Single letter codes are OK here if matching full codes exist on layout.");
        OpsPrint("Full codes here will require fixing as no matching cars exist on layout.");
    } else if (AARtypesSR.size() < AARlist.size()) {
        LogSet("DIFF (AARlist - AARtypesSR)", difference(AARlist, AARtypesSR));
        OpsPrint("AAR code on layout is not included in the OC Industries tab.");
        OpsPrint("Full AAR codes are OK here if OC grid has matching single letter codes.");
        OpsPrint("No action is needed if these are XO Dedicated Service cars.");
    }
    OpsLogPrintf(" ");
}

// Gives each pick-up car a mode 1 waybill and each yard car a mode 2 one, from a random row among
// those that fit. Without an Industries table the cars stay as GetCarLists left them.
void AOHelper::AllocateInitialWaybills()
{
    OpsLogPrintf("---- ALLOCATE INITIAL WAYBILLS TO THE CARS WHICH ARE ALREADY POSITIONED AT THE "
                 "INDUSTRIES AND CLASSIFICATION YARDS");
    SRDefMgr* industries = layout ? layout->GetSRDefMgr() : nullptr;
    if (!industries)
        return;
    // The Industries rows for a car at an industry (its rows) or in a yard
    // (the rows leaving through it), by the AAR code's first two
    // characters, else its first.
    auto matchingRows = [&](const Car& car, const CString& at, bool inYard) {
        const RowSet places = inYard ? industries->RowsWithViaOut(at, true)
                                     : industries->RowsOfIndustry(at);
        const CString aar = car.GetAarCode();
        RowSet matched;
        // The single character is tried only when two characters gave no row at this place. A car
        // "XM" looks for "XM" rows first and for "X" rows only if there are none, so an exact row
        // is never mixed with a general one.
        for (int length : {2, 1}) {
            const RowSet byCode = industries->RowsWithAar(aar.Left(length));
            for (int row : places)
                if (byCode.count(row))
                    matched.insert(row);
            if (!matched.empty())
                break;
        }
        return matched;
    };
    auto allocate = [&](Car& car, bool inYard) {
        const CString label = car.GetLabel(true);
        const CString at = TrackLabelOfCar(car);
        const RowSet rows = matchingRows(car, at, inYard);
        if (rows.empty()) {
            // The front return track is only read, not rotated, so a car without a row uses up no
            // turn. Its destination stays the track it stands on.
            car.SetNote(tTracksRET.Front());
            car.SetDest(at);
            OpsPrint("No matching waybills for %s; setting note=%s dest=%s", label.c_str(),
                     car.GetNote().c_str(), at.c_str());
            return;
        }
        OpsLogPrintf(inYard ? "Generating waybill data for car %s at loc %s"
                            : "Generating waybill data for car %s at ind %s",
                     label.c_str(), at.c_str());
        auto pick = rows.begin();
        // The set is not empty here, as that case has returned above, so the range is valid: three
        // rows give a step of 0, 1 or 2 from the first.
        std::advance(pick, RandomInt(0, static_cast<int>(rows.size()) - 1, random));
        // The answer can be ignored: AssignWaybill refuses a car only in mode 3.
        AssignWaybill(*pick, tTracksRET, car, inYard ? 2 : 1);
    };
    // The pick-up list may change while waybills are written: walk a copy.
    const StrQueue pickups = cPickuplist;
    for (const CString& label : pickups)
        if (Car* car = FindCar(label))
            allocate(*car, false);
    for (Car* car : ResolveCars(cYard))
        allocate(*car, true);
    OpsLogPrintf(" ");
}

// Writes one row's waybill into the car: note, route, shipment, load and loading place. Mode 1 is
// for a car at the industry, mode 2 for one in a yard on its way out, and mode 3 also sends the
// car off by setting its destination. False means a mode 3 car was turned away for want of yard
// room; an invalid row answers true with nothing written.
bool AOHelper::AssignWaybill(int rowIndex, StrQueue& returnTracks, Car& car, int mode)
{
    SRDefMgr* industries = layout ? layout->GetSRDefMgr() : nullptr;
    if (!industries || rowIndex < 0 || rowIndex >= industries->GetCount())
        return true;
    const SRDef& row = industries->Row(rowIndex);
    const CString xlab = TrackLabelOfCar(car);
    const CString label = car.GetLabel(true);
    CString staging = row.staging;
    // A row without a staging of its own sends its cars to the return
    // tracks in turn; without any there is none.
    if (staging == "~" && !returnTracks.empty())
        staging = RotateFront(returnTracks);
    const CString indRow = IntToStr(row.id);
    CString xnote;
    CString route;
    CString token = "?";
    // The note holds the stops still ahead, the route the whole trip. With viaIn Y1, industry
    // Mill, viaOut Y2 and staging S, modes 1 and 2 give the note "Y2,S" and the route
    // "S,Y1,Mill,Y2,S"; otherwise the note is "Y1,Mill,Y2,S" and the route starts at the car's own
    // track.
    if (mode == 1 || mode == 2) {
        xnote = JoinItems({row.viaOut, staging});
        route = JoinItems({staging, row.viaIn, row.industry, row.viaOut, staging});
    } else {
        xnote = JoinItems({row.viaIn, row.industry, row.viaOut, staging});
        route = JoinItems({xlab, row.viaIn, row.industry, row.viaOut, staging});
    }
    if (mode == 2) {
        OpsLogPrintf("%s before | xnote = %s | xlab = %s | xtoken = %s", label.c_str(),
                     xnote.c_str(), xlab.c_str(), token.c_str());
        StrQueue rest;
        rest.SetFromCommaList(xnote);
        xnote.Empty();
        // Drops the stops up to the car's own track. A car in yard Y2 with the note "Y2,S" keeps
        // "S"; an industry would stay at the front of the note, and a staging track would be the
        // whole note.
        while (!rest.empty()) {
            token = rest.front();
            rest.pop_front();
            if (token.CompareNoCase(xlab) != 0)
                continue;
            if (tStagingPlus.count(token)) {
                xnote = token;
                break;
            }
            if (tInds.count(token)) {
                rest.push_front(token);
                xnote = rest.ToCommaList();
                break;
            }
            if (tYards.count(token)) {
                xnote = rest.ToCommaList();
                break;
            }
        }
        OpsLogPrintf("%s after | xnote = %s | xlab = %s | xtoken = %s", label.c_str(),
                     xnote.c_str(), xlab.c_str(), token.c_str());
        // Nothing is left when the car's track was not in the list or was a yard at its end; the
        // car then heads straight for staging.
        if (xnote.IsEmpty())
            xnote = staging;
    }
    xnote = StripTildeItems(xnote);
    route = StripTildeItems(route);
    CString xdest = ApplyListOperation(xnote, "get1", CString());
    if (sSchValidYards.Contains(row.viaIn))
        xdest = row.viaIn;
    // Only this mode uses xdest. In modes 1 and 2 the destination is left alone, so a car in the
    // first allocation stays bound for the track it stands on.
    if (mode == 3) {
        car.SetDest(xdest);
        xnote = ApplyListOperation(xnote, "rmv", CString());
        if (tYards.count(xdest)) {
            // nFreeYard is one count shared by all yards. With 1 left, the first car takes it and
            // the next is refused: its destination goes back to its present track, and the return
            // comes before note, properties or load are touched.
            if (nFreeYard < 1) {
                car.SetDest(xlab);
                OpsLogPrintf("%s not selected as all %s spots are now reserved to full "
                             "capacity;reset dest to %s",
                             label.c_str(), xdest.c_str(), xlab.c_str());
                return false;
            }
            --nFreeYard;
        }
    }
    // A working copy, written back as a whole by SetPropStr near the end. A change made to the
    // car's own property string in between would be overwritten.
    CString props = car.GetPropStr();
    KeyValueListSet(props, "IndRow", indRow);
    car.SetNote(xnote);
    KeyValueListSet(props, "Route", route);
    KeyValueListSet(props, "Shipment", row.load);
    car.SetLoad(false, "mt");
    car.DiscardTopImage();
    // A shipper's car travels empty and is loaded at the industry; a
    // receiver's brings the load from staging.
    const bool loadsHere = mode == 2 ? row.shipper : !row.shipper;
    CString loadAt = mode == 2 ? staging : row.industry;
    if (loadsHere) {
        car.SetLoad(true, row.load);
        car.DiscardTopImage();
        loadAt = mode == 2 ? row.industry : staging;
    }
    KeyValueListSet(props, "Loadat", loadAt);
    car.SetPropStr(props);
    OpsLogPrintf("SR id %s => car %s: loaded=%s loadname=%s loadat=%s, route=%s", indRow.c_str(),
                 label.c_str(), car.IsLoaded() ? "T" : "F", car.GetLoadName().c_str(),
                 KeyValueListGet(props, "LoadAt").c_str(), KeyValueListGet(props, "Route").c_str());
    return true;
}
