// The shipped sample layout carries a small operations set-up on its own
// tracks (that it writes back as shipped is the track tests' part).
#include <gtest/gtest.h>

#include <map>

#include "foundation/FileUtil.h"
#include "opsmodel/OpsModelFixtures.h"

namespace sample_ops_test {

using namespace opsmodel;

const char* const kSamplePath = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";

TEST(SampleOps, TheSampleReadsItsOperationsData)
{
    ScopedTestHome home;
    Layout layout;
    ReadLayoutText(layout, ReadTextFile(kSamplePath, true, true), kSamplePath);
    SetCurrentLayout(&layout);
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();

    // Every track label has its location, each of the kind it is worked as.
    const std::map<CString, int> kinds = {
        {"Staging", TLK_STAGING},    {"Yard 1", TLK_CLASS_YARD},   {"Yard 2", TLK_CLASS_YARD},
        {"Siding", TLK_INDUSTRY},    {"Yard 3", TLK_INDUSTRY},     {"Main", TLK_SOUND_ONLY},
        {"Engine House", TLK_SOUND_ONLY},
    };
    TrackLocnMgr& locations = ops.GetTrackLocnMgr();
    ASSERT_EQ(locations.GetCount(), static_cast<int>(kinds.size()));
    for (const auto& [label, kind] : kinds)
        EXPECT_EQ(locations.GetKindOfLabel(label), kind) << label.c_str();
    TrackLocnMgr synced = locations;
    synced.SyncWithTrackLabels(layout);
    EXPECT_EQ(synced.GetCount(), locations.GetCount()) << "no label without its row";
    EXPECT_EQ(locations.MakeVacantSpotQueue().ToCommaList(),
              "Siding,Siding,Yard 3,Yard 3");

    // Both industries take the boxcars that stand on the layout.
    SRDefMgr& industries = ops.GetSRDefMgr();
    ASSERT_EQ(industries.GetCount(), 2);
    int boxcars = 0;
    for (const Car* car : LiveCarsInTrainOrder(layout))
        if (car->IsLoadable()) {
            ++boxcars;
            EXPECT_EQ(industries.RowsWithAar(car->GetAarCode()).size(), 2u)
                << car->GetLabelOrDefault().c_str();
        }
    EXPECT_EQ(boxcars, 9);
    EXPECT_EQ(industries.Row(0).FormatRoute(), "Staging,~,Siding,Yard 1,Staging");
    EXPECT_FALSE(industries.Row(0).shipper);
    EXPECT_TRUE(industries.Row(1).shipper);

    // The two jobs, each with its engine.
    TrainSeqMgr& jobs = ops.GetTrainSeqMgr();
    ASSERT_EQ(jobs.GetCount(), 2);
    const char* const engines[] = {"VM 101", "VM 51"};
    for (int i = 0; i < 2; ++i) {
        auto* engine = dynamic_cast<Car*>(jobs.Row(i).GetModelObject());
        ASSERT_TRUE(engine) << i;
        EXPECT_EQ(engine->GetLabel(false), engines[i]);
        EXPECT_TRUE(engine->IsEngine());
    }
    EXPECT_EQ(jobs.Row(0).GetField("StartAt"), "Staging");
    EXPECT_EQ(jobs.Row(1).GetField("Visits"), "Yard 1,Siding,Yard 3");
    EXPECT_TRUE(ops.HasIntroAndLocations());
    // The sample opens as any layout does: no operations window, no zoom.
    EXPECT_FALSE(ops.GetShowOnOpen());
    EXPECT_FALSE(ops.GetZoomOnOpen());
    EXPECT_EQ(ops.GetEngine().nCarsToPull, 10);
    EXPECT_EQ(ops.GetEngine().nMaxBridge, 6);

    SetCurrentLayout(nullptr);
}

} // namespace sample_ops_test
