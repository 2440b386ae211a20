// A new operations location on tracks: the tracks take its name, one of
// them shows it, a name label may go beside them, and undo and redo give
// back labels, label object and the location row.
#include <gtest/gtest.h>

#include <set>

#include "foundation/Settings.h"
#include "ops/TrackLocn.h"
#include "scenery/ScnObj.h"
#include "track/TrackFixtures.h"
#include "undo/LocationTasks.h"

namespace {

//   a ---- b ---- c ---- d
class LocationTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0),
                  d = AddJxn(t, 3000, 0);
        // The tracks are numbered in the order b–c, a–b, c–d, so neither the numbers nor the set's
        // order tells which track is in the middle; that is why its pointer is kept apart.
        const int bc = AddTrack(t, b, c);
        for (int n : {AddTrack(t, a, b), bc, AddTrack(t, c, d)})
            set.insert(t.FindTrack(n));
        middle = t.FindTrack(bc);
        t.RebuildAllJxnLinks();
        row = TrackLocn::MakeFromValues("L1", "Loc 1", 1);
    }
    TrackLocnMgr& Locations() { return *layout.GetTrackLocnMgr(); }

    Layout layout;
    Tracks& t = layout.GetTracks();
    // Ordered by address, so *set.begin() may be any one of the three tracks, and a check made
    // through it has to hold for each of them.
    std::set<RRObj*> set;
    RRObj* middle = nullptr;
    TrackLocn row;
    // The tests overwrite this global setting, so the guard is a member and lives as long as the
    // test body.
    SettingGuard autoLabel{SettingNo::LocNameAutoCreate};
};

} // namespace

TEST_F(LocationTaskTest, TracksTakeTheNameAndTheMiddleOneShowsIt)
{
    GetSettings()[SettingNo::LocNameAutoCreate].value = "1";
    CNewLocnTaskEx task(&layout, set, row, nullptr);
    EXPECT_EQ(task.GetName(), "New Location");
    int shown = 0;
    for (RRObj* track : set) {
        EXPECT_EQ(track->GetTag(), "Loc 1");
        // Counting the shown tracks and comparing each with the middle one fails both when no
        // track shows the name and when a wrong one does.
        if (!track->HasFlags(RRF_HIDE_LABEL)) {
            ++shown;
            EXPECT_EQ(track, middle);
        }
    }
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(t.GetScenery().GetCount(), 1);
    auto* label = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Loc 1");
    EXPECT_FALSE(label->GetStyle().wrap);
    // The b–c track runs from x = 1000 to 2000, so its middle is (1500, 0), which is also the
    // middle of the whole run of tracks.
    EXPECT_EQ(label->GetRect().CenterPoint(), CPoint(1500, 0));
    ASSERT_NE(Locations().FindByName("Loc 1"), nullptr);
    EXPECT_TRUE(Locations().GetIdSet().Contains(1));

    task.Undo();
    for (RRObj* track : set) {
        EXPECT_FALSE(track->HasTag());
        EXPECT_FALSE(track->HasFlags(RRF_HIDE_LABEL));
    }
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ(Locations().GetCount(), 0);
    // The number 1 has to be free again, not just the row gone, since the id set is held beside
    // the rows.
    EXPECT_FALSE(Locations().GetIdSet().Contains(1));
    task.Undo(); // a second undo changes nothing
    EXPECT_EQ(Locations().GetCount(), 0);

    task.Redo();
    EXPECT_EQ(t.GetScenery().GetCount(), 1);
    EXPECT_NE(Locations().FindByName("Loc 1"), nullptr);
    EXPECT_TRUE(Locations().GetIdSet().Contains(1));
    EXPECT_EQ((*set.begin())->GetTag(), "Loc 1");
}

TEST_F(LocationTaskTest, WithoutAutomaticLabelsNoLabelIsMade)
{
    GetSettings()[SettingNo::LocNameAutoCreate].value = "0";
    CNewLocnTaskEx task(&layout, set, row, nullptr);
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ((*set.begin())->GetTag(), "Loc 1");
}

TEST_F(LocationTaskTest, UndoAfterTheRowWentElsewhereStillRestoresTheLabels)
{
    CNewLocnTaskEx task(&layout, set, row, nullptr);
    // The row is taken out behind the task's back, so its undo finds no row to remove and must
    // still clear the three tags.
    Locations().RemoveAt(Locations().FindIndexByName("Loc 1"));
    task.Undo();
    for (RRObj* track : set)
        EXPECT_FALSE(track->HasTag());
    EXPECT_EQ(Locations().GetCount(), 0);
}

TEST(TrackLocnMgr, AddOrUpdateKeepsTheNumberOfTheRowOfThatName)
{
    TrackLocnMgr locations;
    locations.AddOrUpdate(TrackLocn::MakeFromValues("North", "Mill", 3));
    TrackLocn renamed = TrackLocn::MakeFromValues("South", "MILL", 7);
    // "MILL" matches the held "Mill" whatever the case. The row takes the new location "South" but
    // keeps number 3, and the 7 is dropped.
    TrackLocn& held = locations.AddOrUpdate(renamed);
    EXPECT_EQ(locations.GetCount(), 1);
    EXPECT_EQ(held.id, 3);
    EXPECT_EQ(held.location, "South");
    // Equal addresses show that the returned reference is the held row itself and not a copy.
    EXPECT_EQ(&held, locations.FindByName("mill"));
    locations.AddOrUpdate(TrackLocn::MakeFromValues("East", "Yard", 4));
    EXPECT_EQ(locations.GetCount(), 2);
}
