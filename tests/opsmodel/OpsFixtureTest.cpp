// The prepared operations layout the switchlist benchmarks run on: what it
// holds must be what they measure.
#include <gtest/gtest.h>

#include "../../bench/OpsFixture.h"
#include "opsmodel/OpsModelFixtures.h"

namespace ops_fixture_test {

TEST(OpsFixture, CarsStandWhereAPreparedLayoutHasThem)
{
    ScopedTestHome home;
    Layout layout;
    const OpsFixtureLabels labels = BuildOpsFixture(layout);
    ASSERT_EQ(labels.industries.size(), 100u);
    ASSERT_EQ(labels.yards.size(), 10u);
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();

    CarCounts counts;
    layout.GetTrains().CountCars(counts);
    EXPECT_EQ(counts.loadable, 1000);
    EXPECT_EQ(counts.engines, 10);
    EXPECT_EQ(counts.spotted, 300) << "three at each industry";
    // Thirty in each yard bound for an industry, the rest of them and the
    // engines in staging.
    EXPECT_EQ(counts.unspotted, 300 + 400 + 10);

    const TrackLocnCounts kinds = ops.GetTrackLocnMgr().CountKinds();
    EXPECT_EQ(kinds.total, 114);
    EXPECT_EQ(kinds.kinds[TLK_INDUSTRY], 100);
    EXPECT_EQ(kinds.kinds[TLK_CLASS_YARD], 10);
    EXPECT_EQ(kinds.kinds[TLK_STAGING], 4);
    // Every label has its row, and every track has room for its cars.
    TrackLocnMgr synced = ops.GetTrackLocnMgr();
    synced.SyncWithTrackLabels(layout);
    EXPECT_EQ(synced.GetCount(), 114);
    for (const TrackLocn& row : ops.GetTrackLocnMgr()) {
        int capacity = 0, freeSpace = 0, occupied = 0;
        GetTrackLabelFigures(layout, row.label, capacity, freeSpace, occupied);
        EXPECT_GT(capacity, 0) << row.label.c_str();
        EXPECT_LT(occupied, capacity) << row.label.c_str();
    }
    EXPECT_EQ(ops.GetTrackLocnMgr().MakeVacantSpotQueue().size(), 200u);

    ASSERT_EQ(ops.GetSRDefMgr().GetCount(), 100);
    const SRDef& first = ops.GetSRDefMgr().Row(0);
    EXPECT_EQ(first.GetName(), "Ind 001");
    EXPECT_EQ(ops.GetSRDefMgr().RowsWithAar("XM").size(), 17u);
    EXPECT_EQ(ops.GetSRDefMgr().GetIdSet().Count(), 100u);

    SetCurrentLayout(&layout); // the jobs find their engines there
    TrainSeqMgr& jobs = ops.GetTrainSeqMgr();
    ASSERT_EQ(jobs.GetCount(), 10);
    const TrainSeq* job = jobs.GetCurrentSeq();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->visits.size(), 11u);
    EXPECT_EQ(job->visits.back(), "Yard 01");
    auto* engine = dynamic_cast<Car*>(job->GetModelObject());
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->IsEngine());
    EXPECT_EQ(engine->GetTrack()->GetTag(), "Staging 1");

    // A car at an industry carries that industry's waybill.
    const Car* atIndustry = nullptr;
    for (const Car* car : LiveCarsInTrainOrder(layout))
        if (car->GetDest() == "Ind 002" && car->IsSpotted())
            atIndustry = car;
    ASSERT_TRUE(atIndustry);
    EXPECT_EQ(atIndustry->GetAarCode(), "FM");
    EXPECT_EQ(KeyValueListGet(atIndustry->GetPropStr(), "IndRow"), "2");
    EXPECT_EQ(KeyValueListGet(atIndustry->GetPropStr(), "LoadAt"), "Ind 002") << "a shipper";
    EXPECT_EQ(atIndustry->GetNote(), "Yard 02,Staging 2");
    EXPECT_FALSE(atIndustry->IsLoaded());
    EXPECT_TRUE(ops.GetSwRowMgr().Rebuild(layout));
    EXPECT_EQ(ops.GetSwRowMgr().GetCount(), 300);
    SetCurrentLayout(nullptr);
}

} // namespace ops_fixture_test
