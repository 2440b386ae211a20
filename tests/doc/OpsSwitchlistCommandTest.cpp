// The first and next switchlist commands run by the document with the
// program's own services: the staged car gets its waybill, the job's train
// its name, and the saved layout the switchlist number.
#include "DocTestFixture.h"

#include "foundation/StringMatrix.h"
#include "ops/AdvOpsMgr.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/CarKinds.h"

namespace doctest {

namespace ops_switchlist_command_test {

// Builds a small layout in memory, saves it to a temporary folder and opens that file as a
// document, so the commands work on loaded data rather than on the objects the helper made. The
// helper and the test share no pointers, only the file path and the car ids 2 and 4. The test then
// runs the first command, checks the cars, saves, and runs the next command, an order its
// switchlist numbers depend on.
constexpr int kFirstSwitchlistCommand = 33638;
constexpr int kNextSwitchlistCommand = 33047;

// West staging, the Mill with one spot, YardA; one receiver row for the
// Mill; one job from West to West; the engine E1 and the XMI car C on West.
void MakeOpsLayoutFile(const fs::path& p)
{
    Layout layout;
    layout.SetName("Ops45");
    layout.SetWidth(9000);
    layout.SetHeight(3000);
    Tracks& t = layout.GetTracks();
    std::map<std::string, int> tracks;
    int row = 0;
    for (const char* label : {"West", "Mill", "YardA"}) {
        // Rows 0, 1 and 2 put the tracks at y = 100, 400 and 700, each 7000 long, which leaves
        // room on West for cars placed at 1000 and 3000.
        const int n = AddTrack(t, AddJxn(t, 100, 100 + row * 300), AddJxn(t, 7100, 100 + row * 300));
        t.FindTrack(n)->SetTag(label);
        tracks[label] = n;
        ++row;
    }
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    TrackLocnMgr& locations = ops.GetTrackLocnMgr();
    const std::tuple<const char*, const char*, int> places[] = {
        {"West", "West Staging", TLK_STAGING},
        {"Mill", "Grain Mill", TLK_INDUSTRY},
        {"YardA", "Yard A", TLK_CLASS_YARD}};
    for (const auto& [label, name, kind] : places) {
        // The count is read before the append, so the three locations get 1, 2 and 3.
        TrackLocn loc = TrackLocn::MakeFromValues(name, label, locations.GetCount() + 1);
        loc.kind = kind;
        locations.Append(loc);
    }
    locations.RebuildIdSet();
    auto& ind = static_cast<SRDef&>(*ops.GetSRDefMgr().AddNewRow());
    ind.id = 1;
    ind.industry = "Mill";
    ind.aar = "XM";
    ind.load = "grain";
    ind.staging = "West";
    ind.viaIn = "~";
    ind.viaOut = "YardA";
    // Rebuilt only now because the row was added before its id was filled in.
    ops.GetSRDefMgr().RebuildIdSet();
    auto& seq = static_cast<TrainSeq&>(*ops.GetTrainSeqMgr().AddNewRow());
    seq.id = 1;
    seq.engine = "E1";
    seq.trainName = "T1";
    seq.startAt = {"West"};
    seq.endAt = {"West"};
    seq.visits = {"Mill", "YardA"};
    ops.GetTrainSeqMgr().RebuildIdSet();
    // The braces give the car ids: the engine is car 2 of train 1, the boxcar below car 4 of train
    // 3. The test finds them by these ids after loading.
    Car& engine = *AddTrainOfCars(layout, 1, {2}, tracks["West"], 3000)->GetCar(0);
    engine.SetKind(CARKIND_DIESEL);
    engine.SetLabel("E1");
    Car& car = *AddTrainOfCars(layout, 3, {4}, tracks["West"], 1000)->GetCar(0);
    car.SetKind(CARKIND_BOXCAR);
    car.SetAarOverride("XMI");
    car.SetLabel("C");
    ASSERT_TRUE(SaveLayoutFile(layout, p.string().c_str()));
}

TEST_F(DocTest, SwitchlistCommandsMakeTheSwitchlistsAndTheLayoutSavesTheirNumber)
{
    const fs::path p = dir.Path() / "Ops45.kzm";
    MakeOpsLayoutFile(p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    if (!doc->IsStarted())
        doc->DeferredStart();
    Pump();
    RunCommand(*doc, kFirstSwitchlistCommand);
    Pump();

    Trains& trains = doc->GetLayout().GetTrains();
    Car* car = trains.FindCarById(4);
    ASSERT_NE(car, nullptr);
    // Stored as C, the car is now expected to be labelled with its AAR override and id.
    EXPECT_EQ(car->GetLabel(false), "XMI4");
    EXPECT_EQ(car->GetDest(), "Mill");
    // The destination is the current stop, and the note holds the stops left after it.
    EXPECT_EQ(car->GetNote(), "YardA,West");
    // Staging, industry, viaOut, then staging again; the viaIn of "~" adds no stop between West
    // and Mill.
    EXPECT_EQ(KeyValueListGet(car->GetPropStr(), "Route"), "West,Mill,YardA,West");
    EXPECT_EQ(KeyValueListGet(car->GetPropStr(), "Loadat"), "West");
    EXPECT_TRUE(car->IsLoaded());
    EXPECT_EQ(car->GetLoadName(), "grain");
    EXPECT_TRUE(trains.FindCarById(2)->IsExcludedFromOps());
    EXPECT_EQ(trains.FindCarById(2)->GetTrain()->GetName(), "T1");

    // Saved before the next command runs, while the number is still 1.
    ASSERT_TRUE(doc->WriteDocumentFile(p.string().c_str()));
    EXPECT_NE(ReadAll(p).find("switchlistno=\"1\""), std::string::npos);

    RunCommand(*doc, kNextSwitchlistCommand);
    Pump();
    EXPECT_EQ(doc->GetLayout().GetAdvOpsMgr()->GetEngine().nSwitchlistNo, 2);
}

} // namespace ops_switchlist_command_test

} // namespace doctest
