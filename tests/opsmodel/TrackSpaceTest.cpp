// Track and car set queries: the label sets of each kind, the vacant-spot
// queue, and the track space in average car lengths with its table.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace track_space_test {

using namespace opsmodel;

namespace {

// Tracks labelled "Yard" of 5 x 715 + 10 units in two pieces, a staging
// track, and their location rows.
struct YardLayout {
    YardLayout()
    {
        yardA = AddLabelledTrack(layout, "Yard", 2000, 0);
        // Both pieces carry the same label and count together: 2000 + 1585 = 3585 units, five cars
        // of 715 with 10 units left over.
        yardB = AddLabelledTrack(layout, "Yard", 5 * 715 + 10 - 2000, 1);
        stage = AddLabelledTrack(layout, "West", 1430, 2);
        // This track has neither a proper label nor a location row, so it must not show up in the
        // occupancy table.
        AddLabelledTrack(layout, "~", 3000, 3);
        TrackLocnMgr& rows = *layout.GetTrackLocnMgr();
        TrackLocn yard = TrackLocn::MakeFromValues("Yard", "Yard", 1);
        yard.kind = TLK_CLASS_YARD;
        rows.Append(yard);
        TrackLocn west = TrackLocn::MakeFromValues("West", "West", 2);
        west.kind = TLK_STAGING;
        rows.Append(west);
        rows.RebuildIdSet();
    }

    ScopedTestHome home;
    ScopedSetting stdLength{SettingNo::StdCarLen, "715"};
    Layout layout;
    int yardA = 0;
    int yardB = 0;
    int stage = 0;
};

// Holds the three results together so that a test can compare them in one go; the defaulted
// comparison checks all of them.
struct Figures {
    int capacity, freeSpace, occupied;
    bool operator==(const Figures&) const = default;
};

Figures FiguresOf(Layout& layout, const char* label)
{
    Figures f{};
    GetTrackLabelFigures(layout, label, f.capacity, f.freeSpace, f.occupied);
    return f;
}

} // namespace

TEST(TrackSpace, CapacityInStandardCarLengthsWithoutCars)
{
    YardLayout y;
    // With no cars to average, the standard length from the setting is used.
    EXPECT_EQ(GetAverageCarLength(y.layout), 715);
    // 3585 / 715 rounds down to 5, and the label is found ignoring case. A label without tracks
    // gives zeros instead of an error.
    EXPECT_EQ(FiguresOf(y.layout, "yard"), (Figures{5, 5, 0}));
    EXPECT_EQ(FiguresOf(y.layout, "Nowhere"), (Figures{0, 0, 0}));
    // The table is sorted by label, as "West" was appended after "Yard" but is listed first.
    EXPECT_EQ(y.layout.GetTrackLocnMgr()->FormatTrackOccupancyTable(y.layout),
              "  \tType\tTotal\tOccup\tAvail\n"
              "West\tstg\t  2\t  0\t  2\n"
              "Yard\tyrd\t  5\t  0\t  5\n");
    EXPECT_EQ(GetTrackLabelSpace(y.layout, "Yard", "All"), 5);
    EXPECT_EQ(GetTrackLabelSpace(y.layout, "Yard", "occ"), 0);
    EXPECT_EQ(GetTrackLabelSpace(y.layout, "Yard", ""), 5);
    TrkLabelSet both;
    both.insert("Yard");
    both.insert("west");
    // The capacities of the labels are added up: 5 for the yard and 1430 / 715 = 2 for "west".
    EXPECT_EQ(GetTrackSetCapacity(y.layout, both), 7);
}

TEST(TrackSpace, CarsOneUnitOverTheAverageOccupyTwo)
{
    YardLayout y;
    // Two loadable cars average 700; 1401 units of cars stand on the yard.
    AddCarsOnTrack(y.layout, y.yardA, {{CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 701}});
    // Engines and cabooses leave the average alone but take room.
    AddCarsOnTrack(y.layout, y.stage, {{CARKIND_CABOOSE, 300}, {CARKIND_TENDER, 200}});
    // (700 + 701) / 2 is 700 in whole numbers, so the yard's cars are one unit longer than two
    // average cars, which is enough to occupy a third place.
    EXPECT_EQ(GetAverageCarLength(y.layout), 700);
    // 3585 / 700 = 5; (1401 + 699) / 700 = 3.
    EXPECT_EQ(FiguresOf(y.layout, "Yard"), (Figures{5, 2, 3}));
    // The caboose and the tender take 500 units, rounded up to one car of 700, out of 1430 / 700 =
    // 2.
    EXPECT_EQ(FiguresOf(y.layout, "West"), (Figures{2, 1, 1}));
    EXPECT_EQ(GetTrackLabelSpace(y.layout, "Yard", "Occ"), 3);
    EXPECT_EQ(y.layout.GetTrackLocnMgr()->FormatTrackOccupancyTable(y.layout),
              "  \tType\tTotal\tOccup\tAvail\n"
              "West\tstg\t  2\t  1\t  1\n"
              "Yard\tyrd\t  5\t  3\t  2\n");
}

TEST(TrackSpace, OneUnitOverAnAverageCar)
{
    YardLayout y;
    // One car of 715 and one of 1: the average is 358, 716 units stand there.
    AddCarsOnTrack(y.layout, y.yardB, {{CARKIND_BOXCAR, 715}, {CARKIND_BOXCAR, 1}});
    const int average = GetAverageCarLength(y.layout);
    EXPECT_EQ(average, 358);
    const Figures f = FiguresOf(y.layout, "Yard");
    // Capacity is rounded down, 3585 / 358 = 10, while occupied room is rounded up. Two of the ten
    // places are taken, so eight stay free.
    EXPECT_EQ(f.capacity, 3585 / 358);
    EXPECT_EQ(f.occupied, 2); // 716 / 358 rounded up
    EXPECT_EQ(f.freeSpace, f.capacity - 2);
}

TEST(TrackSpace, OnlyEnginesAndCabooses)
{
    YardLayout y;
    AddCarsOnTrack(y.layout, y.yardA, {{CARKIND_CABOOSE, 400}, {CARKIND_TENDER, 100}});
    // Neither vehicle counts towards the average, so it falls back to the setting. Their 500 units
    // still occupy one of the five places.
    EXPECT_EQ(GetAverageCarLength(y.layout), 715);
    EXPECT_EQ(FiguresOf(y.layout, "Yard"), (Figures{5, 4, 1}));
}

// No positive average to divide by: every figure is 0.
TEST(TrackSpace, AnAverageOfZeroGivesNoSpace)
{
    YardLayout y;
    for (const char* length : {"0", "-5"}) {
        // Overrides the fixture's 715 for one pass of the loop only; the setting is back when the
        // pass ends.
        ScopedSetting zero(SettingNo::StdCarLen, length);
        EXPECT_EQ(FiguresOf(y.layout, "Yard"), (Figures{0, 0, 0})) << length;
        EXPECT_EQ(y.layout.GetTrackLocnMgr()->FormatTrackOccupancyTable(y.layout),
                  "  \tType\tTotal\tOccup\tAvail\n"
                  "West\tstg\t  0\t  0\t  0\n"
                  "Yard\tyrd\t  0\t  0\t  0\n");
    }
    // The setting is 715 again, but a loadable car of length 0 brings the average itself to 0, so
    // this reaches the same guard by another way.
    AddCarsOnTrack(y.layout, y.yardA, {{CARKIND_BOXCAR, 0}});
    EXPECT_EQ(FiguresOf(y.layout, "Yard"), (Figures{0, 0, 0}));
}

TEST(TrackSpace, KindSetsAndVacantSpots)
{
    TrackLocnMgr rows;
    // Ids follow the number of rows so far. The kind is set after MakeFromValues, which would
    // leave each row an industry.
    auto add = [&](const char* label, int kind, int extra) {
        TrackLocn row = TrackLocn::MakeFromValues(label, label, rows.GetCount() + 1);
        row.kind = kind;
        row.extraSpots = extra;
        rows.Append(row);
    };
    add("Mill", TLK_INDUSTRY, 2);
    add("Depot", TLK_INDUSTRY, 0);
    add("Gone", TLK_INDUSTRY, -1);
    add("Yard", TLK_CLASS_YARD, 5);
    add("West", TLK_STAGING, 0);
    add("Swap", TLK_INTERCHANGE, 0);
    add("Hold", TLK_XO_RESERVED, 0);
    add("Horn", TLK_SOUND_ONLY, 0);
    // An industry is queued once for each vacant spot, which is its extra spots plus one: "Mill"
    // with 2 comes three times, "Depot" with 0 once, and "Gone" with -1 not at all. The yard's 5
    // is ignored, and the queue is in label order.
    EXPECT_EQ(rows.MakeVacantSpotQueue().ToVector(),
              (StringVector{"Depot", "Mill", "Mill", "Mill"}));

    TrkLabelSet all, staging, industries, yards, interchanges, xo;
    // A label left from earlier use must disappear when the sets are filled, while the name of the
    // set stays.
    yards.insert("stale");
    yards.name = "kept";
    rows.FillKindSets(all, staging, industries, yards, interchanges, xo);
    // The set of all labels includes "Horn", although sound-only rows have no set of their own.
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(StrSetToVector(industries), (StringVector{"Depot", "Gone", "Mill"}));
    EXPECT_EQ(StrSetToVector(yards), (StringVector{"Yard"}));
    EXPECT_EQ(yards.name, "kept");
    EXPECT_EQ(StrSetToVector(staging), (StringVector{"West"}));
    EXPECT_EQ(StrSetToVector(interchanges), (StringVector{"Swap"}));
    EXPECT_EQ(StrSetToVector(xo), (StringVector{"Hold"}));

    const TrkLabelSet made = rows.MakeKindSet(TLK_INDUSTRY);
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(made.number, 0);
    EXPECT_EQ(made.name, "");
    EXPECT_EQ(TrkLabelSet().number, 0);

    TrkLabelSet fromQueue;
    fromQueue.name = "spots";
    fromQueue.number = 4;
    StrQueue queue;
    // Labels differing only in case count once and keep the spelling that came first, so "b" and
    // "A" remain. Filling from the queue changes neither the name nor the number of the set.
    queue.SetFromCommaList("b,A,a,B,c");
    fromQueue.SetFromQueue(queue);
    EXPECT_EQ(StrSetToVector(fromQueue), (StringVector{"A", "b", "c"}));
    EXPECT_EQ(fromQueue.number, 4);
    EXPECT_EQ(rows.GetLocationNames().size(), 8u);
}

} // namespace track_space_test
