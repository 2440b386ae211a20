// The preparation run (AGENT) and the waybill a car takes from an
// Industries row.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace ao_agent_test {

using namespace opsmodel;

namespace {

// Stands in for the model's output side and keeps each text it is sent, so a test can look for a
// message after the run. Has compares whole lines: a fragment of a longer message is not found.
struct OpsLines : ModelServices {
    void SendOpsText(const CString& text) override { lines.push_back(text); }
    bool Has(const char* text) const
    {
        return std::find(lines.begin(), lines.end(), CString(text)) != lines.end();
    }
    std::vector<CString> lines;
};

// Puts a one-car train on the track and returns that car. Passing null for aar leaves the car
// without an override, which is how the engine and the caboose below are made.
Car& AddCar(Layout& layout, int track, const char* aar, int kind = CARKIND_BOXCAR)
{
    Train* train = AddCarsOnTrack(layout, track, {{kind, 700}});
    Car& car = *train->GetCar(0);
    if (aar)
        car.SetAarOverride(aar);
    return car;
}

// A draw source that counts up, so that runs repeat exactly.
Rand15Source CountingSource()
{
    // The counter is held by a shared pointer, so copies of the returned source advance one count
    // together. Each call of CountingSource starts a new count at zero: the raw values are 7919,
    // then 15838, and the remainder keeps a draw between 0 and RAND15_MAX.
    auto next = std::make_shared<int>(0);
    return [next] { return (*next += 7919) % (RAND15_MAX + 1); };
}

// Staging West and East, the industry Mill (two spots), the yard YardA and
// untracked "~" track.
struct AgentLayout {
    AgentLayout()
    {
        west = AddLabelledTrack(layout, "West", 7000, 0);
        east = AddLabelledTrack(layout, "East", 7000, 1);
        mill = AddLabelledTrack(layout, "Mill", 3000, 2);
        yard = AddLabelledTrack(layout, "YardA", 7000, 3);
        transit = AddLabelledTrack(layout, "~", 9000, 4);
        AddLocation(layout, "West", TLK_STAGING);
        AddLocation(layout, "East", TLK_STAGING);
        AddLocation(layout, "Mill", TLK_INDUSTRY, 1);
        AddLocation(layout, "YardA", TLK_CLASS_YARD);
        // The source belongs to this layout's engine and starts afresh with it, so two
        // AgentLayouts built alike see the same draws.
        engine().SetRandomSource(CountingSource());
    }
    AOHelper& engine() { return layout.GetAdvOpsMgr()->GetEngine(); }

    // The order of these members matters. The services, the test home and the setting are in place
    // before the layout is constructed, and are still there when it is destroyed, since members go
    // in reverse order. For the same reason out has to precede scoped, which refers to it.
    OpsLines out;
    ScopedModelServices scoped{out};
    ScopedTestHome home;
    ScopedSetting dev{SettingNo::AdvOpsDevMode, "1"};
    Layout layout;
    int west = 0, east = 0, mill = 0, yard = 0, transit = 0;
};

} // namespace

TEST(AOAgent, EnginesBecomeXoAndOperatedCarsAreRelabelledAndReset)
{
    AgentLayout f;
    Car& loco = AddCar(f.layout, f.west, nullptr, CARKIND_DIESEL);
    loco.SetLabel("E1");
    Car& caboose = AddCar(f.layout, f.west, nullptr, CARKIND_CABOOSE);
    caboose.SetLabel("Crummy");
    Car& box = AddCar(f.layout, f.west, "XM");
    box.SetLabel("Boxy");
    // The note, the properties and the load are planted here so that the checks after the run can
    // tell a reset from a car that was blank to begin with.
    box.SetNote("old");
    box.SetPropStr("IndRow=4");
    box.SetLoad(true, "grain");
    // The run replaces the label, so the car has to be found again by its id.
    const int32_t boxId = box.id;
    f.engine().RunAgent();
    EXPECT_FALSE(SuppressAwardDialog);
    AOHelper& e = f.engine();
    EXPECT_TRUE(e.bAgentDone);
    Trains& trains = f.layout.GetTrains();
    // Engine and caboose keep their labels and take the track they stand on as destination. The
    // flag on the car and the engine's cXO set must agree.
    for (const char* label : {"E1", "Crummy"}) {
        Car* car = trains.FindCarByLabel(label, false);
        ASSERT_NE(car, nullptr) << label;
        EXPECT_TRUE(car->IsExcludedFromOps()) << label;
        EXPECT_TRUE(e.cXO.count(car->id)) << label;
        EXPECT_EQ(car->GetDest(), "West") << label;
    }
    Car* relabelled = trains.FindCarById(boxId);
    ASSERT_NE(relabelled, nullptr);
    EXPECT_EQ(relabelled->GetLabel(false), "XM" + IntToStr(boxId));
    EXPECT_EQ(relabelled->GetDest(), "West");
    EXPECT_EQ(relabelled->GetNote(), "");
    EXPECT_EQ(relabelled->GetPropStr(), "");
    EXPECT_FALSE(relabelled->IsLoaded());
    EXPECT_EQ(relabelled->GetLoadName(), "mt");
    // The two cars without an override add no code, which leaves the boxcar's XM.
    EXPECT_EQ(e.AARlist, (LabelSet{"XM"}));
    EXPECT_TRUE(f.out.Has("------------AGENT done"));
}

TEST(AOAgent, CarsInTransitTakeTheReturnTracksInTurn)
{
    AgentLayout f;
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(AddCar(f.layout, f.transit, "XM").id);
    f.engine().RunAgent();
    std::vector<CString> dests;
    // There are two staging tracks and three cars, so the third car shows the turn coming round:
    // East, West, then East again.
    for (int32_t n : ids)
        dests.push_back(f.layout.GetTrains().FindCarById(n)->GetDest());
    EXPECT_EQ(dests, (std::vector<CString>{"East", "West", "East"}));
}

TEST(AOAgent, GridCheckAnnouncesOnlyWhenTheCodeCountsDiffer)
{
    struct Case {
        std::vector<const char*> carCodes, gridCodes;
        const char* announced; // the first line of the group, or none
        const char* diff;
    };
    // What decides is the number of different codes on each side. Three against one announces the
    // layout's surplus, one against two the grid's. Two against two stays silent although the sets
    // have nothing in common. The difference itself goes by exact code, so X in the grid does not
    // remove XM, and it is listed in sorted order.
    const Case cases[] = {
        {{"XM", "HT", "FM"}, {"X"}, "AAR code on layout is not included in the OC Industries tab.",
         "set DIFF (AARlist - AARtypesSR): FM,HT,XM"},
        {{"XM"}, {"XM", "TA"}, "AAR code in the OC Industries tab does not exist on the layout.",
         "set DIFF (AARtypesSR - AARlist): TA"},
        {{"XM", "HT"}, {"FM", "TA"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        AgentLayout f;
        for (const char* code : c.carCodes)
            AddCar(f.layout, f.west, code);
        for (const char* code : c.gridCodes)
            AddIndustry(f.layout, "Mill", code, true, "grain", "West", "~", "~");
        f.engine().RunAgent();
        // Both announcements are looked for in each case, so the wrong one appearing fails as
        // well. With a null announced the test stops before a CString is made from it.
        for (const char* line : {"AAR code on layout is not included in the OC Industries tab.",
                                 "AAR code in the OC Industries tab does not exist on the layout."})
            EXPECT_EQ(f.out.Has(line), c.announced && CString(line) == c.announced) << line;
        if (c.diff)
            EXPECT_TRUE(f.out.Has(c.diff)) << c.diff;
    }
}

TEST(AOAgent, VacantSpotsAreRebuiltAndTheSequenceEndsOnItsLargestRow)
{
    AgentLayout f;
    AOHelper& e = f.engine();
    // Leftovers of an earlier run. They must be replaced, not added to.
    e.tSpotsvacant.SetFromCommaList("Stale,Stale");
    e.nSwitchlistNo = 7;
    TrainSeqMgr& seqs = f.layout.GetAdvOpsMgr()->GetTrainSeqMgr();
    // The largest id stands in the middle, so that taking the last row added, 3, would be noticed.
    for (int id : {2, 5, 3}) {
        auto& row = static_cast<TrainSeq&>(*seqs.AddNewRow());
        row.id = id;
    }
    e.RunAgent();
    // No car stands at Mill, so both of its spots are vacant and the name is listed once for each.
    EXPECT_EQ(e.tSpotsvacant.ToVector(), (StringVector{"Mill", "Mill"}));
    EXPECT_EQ(e.nSwitchlistNo, 0);
    EXPECT_EQ(seqs.GetActiveRow(), 5);
    // After 5 comes 2, not the 3 that was added behind it.
    EXPECT_EQ(seqs.AdvanceActiveRow(), 2) << "the next switchlist starts with the first row";
    EXPECT_TRUE(f.out.Has("SwitchlistNo set to 0, ActiveTrain to 5"));
}

TEST(AOAgent, SameSourceGivesTheSameRun)
{
    // Builds everything anew for each run, so nothing but the draw source can carry a result over.
    // The state is the pickup list, the vacant spots, then one entry of properties and note for
    // each car.
    auto run = [] {
        AgentLayout f;
        for (int i = 0; i < 6; ++i)
            AddCar(f.layout, f.mill, "XM");
        // Both rows fit an XM car at Mill, which gives the run a choice that has to come out the
        // same.
        AddIndustry(f.layout, "Mill", "XM", true, "grain", "West", "~", "YardA");
        AddIndustry(f.layout, "Mill", "XM", false, "feed", "East", "~", "YardA");
        f.engine().RunAgent();
        std::vector<CString> state{f.engine().cPickuplist.ToCommaList(),
                                   f.engine().tSpotsvacant.ToCommaList()};
        for (Car* car : f.engine().ResolveCars(f.engine().cAll))
            state.push_back(car->GetPropStr() + "|" + car->GetNote());
        return state;
    };
    const std::vector<CString> first = run();
    EXPECT_EQ(first, run());
    // Guards against two empty runs comparing equal: the six cars at Mill must be on the pickup
    // list.
    EXPECT_EQ(SplitCommaList(first[0]).size(), 6u);
}

TEST(AOAgent, FirstWaybillsForCarsAtIndustriesAndInYards)
{
    AgentLayout f;
    // Matches by its first letter only.
    Car& atMill = AddCar(f.layout, f.mill, "XMI");
    atMill.SetLabel("Custom");
    Car& inYard = AddCar(f.layout, f.yard, "HT");
    Car& unmatched = AddCar(f.layout, f.mill, "TA");
    const int32_t millId = atMill.id, yardId = inYard.id, loneId = unmatched.id;
    AddIndustry(f.layout, "Mill", "X", false, "grain", "West", "~", "YardA");
    AddIndustry(f.layout, "Mine", "HT", true, "coal", "East", "YardA", "YardA");
    f.engine().RunAgent();
    Trains& trains = f.layout.GetTrains();
    const Car* mill = trains.FindCarById(millId);
    EXPECT_FALSE(f.engine().cPickuplist.Contains("Custom")) << "listed under its new label";
    EXPECT_TRUE(f.engine().cPickuplist.Contains("XMI" + IntToStr(millId)));
    // The car already stands at Mill, so its note is the part of the route after Mill. The route
    // is staging, industry, outbound yard, staging; the inbound "~" adds no stop.
    EXPECT_EQ(mill->GetNote(), "YardA,West");
    // IndRow counts from 1, whereas AssignWaybill takes the first row as 0.
    EXPECT_EQ(KeyValueListGet(mill->GetPropStr(), "IndRow"), "1");
    EXPECT_EQ(KeyValueListGet(mill->GetPropStr(), "Route"), "West,Mill,YardA,West");
    EXPECT_EQ(KeyValueListGet(mill->GetPropStr(), "LoadAt"), "West") << "a receiver's load";
    EXPECT_TRUE(mill->IsLoaded());
    EXPECT_EQ(mill->GetLoadName(), "grain");

    // In the yard its row leaves through: the rest of the note after the
    // yard, the staging; a shipper's car stays empty until the mine.
    const Car* yard = trains.FindCarById(yardId);
    EXPECT_EQ(yard->GetNote(), "East");
    EXPECT_EQ(KeyValueListGet(yard->GetPropStr(), "LoadAt"), "Mine");
    // The car counts as being on its way out, past the mine where it loads, and so it carries its
    // load.
    EXPECT_TRUE(yard->IsLoaded());

    const Car* lone = trains.FindCarById(loneId);
    EXPECT_EQ(lone->GetNote(), "East") << "the first return track";
    EXPECT_EQ(lone->GetDest(), "Mill");
    EXPECT_TRUE(f.out.Has(("No matching waybills for TA" + IntToStr(loneId) +
                           "; setting note=East dest=Mill").c_str()));
}

TEST(AOAgent, WaybillForAVacantSpotAndTheReturnTracks)
{
    AgentLayout f;
    AOHelper& e = f.engine();
    // AssignWaybill is called here without RunAgent, so the lists it works with, tTracksRET among
    // them, have to be set up first.
    e.InitializeSets(false);
    Car& car = AddCar(f.layout, f.west, "XM");
    AddIndustry(f.layout, "Mill", "XM", false, "grain", "West", "~", "YardA");
    AddIndustry(f.layout, "Mill", "XM", false, "grain", "~", "~", "~");
    ASSERT_TRUE(e.AssignWaybill(0, e.tTracksRET, car, 3));
    EXPECT_EQ(car.GetDest(), "Mill");
    EXPECT_EQ(car.GetNote(), "YardA,West");
    EXPECT_EQ(KeyValueListGet(car.GetPropStr(), "Route"), "West,Mill,YardA,West");
    EXPECT_EQ(KeyValueListGet(car.GetPropStr(), "Shipment"), "grain");
    EXPECT_EQ(KeyValueListGet(car.GetPropStr(), "LoadAt"), "West");
    EXPECT_TRUE(car.IsLoaded());

    // Rows without a staging take the return tracks in turn...
    std::vector<CString> notes;
    for (int i = 0; i < 3; ++i) {
        // The turn still begins with East: the first row names its own staging and used up no
        // return track.
        e.AssignWaybill(1, e.tTracksRET, car, 3);
        notes.push_back(car.GetNote());
    }
    EXPECT_EQ(notes, (std::vector<CString>{"East", "West", "East"}));
    // ...and, without any, go without; the empty list stays empty.
    StrQueue none;
    e.AssignWaybill(1, none, car, 3);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(car.GetDest(), "Mill");
    // Nothing follows Mill, as neither the row nor the list offers a way out. West at the head is
    // the track the car stands on.
    EXPECT_EQ(KeyValueListGet(car.GetPropStr(), "Route"), "West,Mill");

    // A first stop in a full yard refuses the car and sends it back.
    AddIndustry(f.layout, "Mill", "XM", false, "grain", "West", "YardA", "~");
    e.sSchValidYards.SetFromCommaList("YardA");
    // The row's inbound yard is the first stop. Naming YardA a valid yard and leaving no free yard
    // space makes that stop full.
    e.nFreeYard = 0;
    EXPECT_FALSE(e.AssignWaybill(2, e.tTracksRET, car, 3));
    // The calls before had left the destination at Mill, so West shows that the refusal put it
    // back.
    EXPECT_EQ(car.GetDest(), "West");
}

} // namespace ao_agent_test
