// Track groups: the runs of same-label track, their ends, margins, free
// length and the cars assigned to them for spotting.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "opsmodel/OpsModelFixtures.h"
#include "ops/TrackGroup.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace track_group_test {

using namespace opsmodel;
using Element = ao::TrackRun::Element;

namespace {

// A chain of tracks along y = 0 through the junctions at the x values;
// each track takes the label of its place in the list ("" for none).
struct Chain {
    // Joins each junction to the next, so n x values make n - 1 tracks. There must be at least
    // that many labels, because labels[i] is read without a check: four x values need three
    // labels.
    explicit Chain(std::vector<int> xs, std::vector<const char*> labels)
    {
        Tracks& t = layout.GetTracks();
        for (int x : xs)
            jxns.push_back(AddJxn(t, x, 0));
        for (size_t i = 0; i + 1 < jxns.size(); ++i) {
            tracks.push_back(AddTrack(t, jxns[i], jxns[i + 1]));
            t.FindTrack(tracks.back())->SetTag(labels[i]);
        }
    }
    // Two more tracks off the junction make it a switch.
    void MakeSwitch(int index, int y)
    {
        Tracks& t = layout.GetTracks();
        const CPoint p = t.FindJxn(jxns[index])->GetPoint();
        // The two stubs leave 50 units to the right, one on each side of the chain, and get no
        // label, so they never become part of a group under test.
        AddTrack(t, jxns[index], AddJxn(t, p.x + 50, p.y + y));
        AddTrack(t, jxns[index], AddJxn(t, p.x + 50, p.y - y));
    }
    // The junction links are rebuilt here because tracks may have been added or switches made
    // since the chain was built; the runs are then found by following them. The group works on
    // this chain's tracks, so the chain must outlive it. Cars are not gathered yet: a test that
    // needs them calls CollectCars or RefreshCars.
    ao::TrackGroup Group(const char* label)
    {
        layout.GetTracks().RebuildAllJxnLinks();
        ao::TrackGroup g(&layout.GetTracks(), label);
        g.BuildRuns();
        return g;
    }

    ScopedTestHome home;
    ScopedSetting stdLength{SettingNo::StdCarLen, "700"};
    Layout layout;
    std::vector<int> jxns;
    std::vector<int> tracks;
};

} // namespace

TEST(TrackGroup, SpurBetweenSwitchAndBumperIsOneRunSpottedFromTheBumper)
{
    // switch J0 =Spur= J1 =Spur= J2 =Spur= J3 bumper
    Chain c({0, 1000, 2000, 3000}, {"Spur", "spur", "Spur"});
    c.MakeSwitch(0, 300);
    ao::TrackGroup g = c.Group("SPUR");
    // The labels "Spur" and "spur" and the asked "SPUR" differ only in case, so all three tracks
    // join into one run of 3 x 1000 units.
    ASSERT_EQ(g.runs.size(), 1u);
    const ao::TrackRun& run = g.runs[0];
    ASSERT_EQ(run.elements.size(), 3u);
    EXPECT_EQ(run.GetLength(), 3000);
    EXPECT_EQ(run.GetMargin(), 2) << "a bumper at one end";
    int margin = 0;
    const TrkPos spot = run.GetSpotPosition(nullptr, &margin);
    // 2 + 700 / 2 in from the bumper, facing it.
    const bool fromBumper = run.endPos.GetTrackNumber() == c.tracks[2] ||
                            run.startPos.GetTrackNumber() == c.tracks[2];
    // Either end of the run may be the bumper end, as the direction in which a run is built is not
    // fixed by this test.
    EXPECT_TRUE(fromBumper);
    EXPECT_EQ(spot.GetTrackNumber(), c.tracks[2]);
    // Half of the standard 700-unit car plus the margin of 2 makes 352, so the spot lies 648 units
    // along the last track.
    EXPECT_EQ(spot.GetDistFromStart(), 1000 - 352);
    EXPECT_FALSE(spot.IsHeadingToStart());
}

TEST(TrackGroup, RunsAreCutAtSwitchesAndLoopsHaveNone)
{
    // J0 =A= J1(switch) =A= J2 =B= J3
    Chain c({0, 1000, 2000, 3000}, {"A", "A", "B"});
    c.MakeSwitch(1, 300);
    ao::TrackGroup a = c.Group("A");
    // The switch at J1 parts the two A tracks into runs of one track each. The second run also
    // ends at J2, where the label changes to B.
    ASSERT_EQ(a.runs.size(), 2u);
    EXPECT_EQ(a.runs[0].elements.size(), 1u);
    EXPECT_EQ(c.Group("nowhere").runs.size(), 0u);

    // Three tracks closing a triangle through plain joints.
    Chain loop({0, 1000}, {"Loop"});
    Tracks& t = loop.layout.GetTracks();
    // The third junction and its two tracks close the ring after the chain was built. With neither
    // a switch, a bumper nor a change of label, there is no end for a run to start from.
    const int top = AddJxn(t, 500, 800);
    t.FindTrack(AddTrack(t, loop.jxns[1], top))->SetTag("Loop");
    t.FindTrack(AddTrack(t, top, loop.jxns[0]))->SetTag("Loop");
    EXPECT_EQ(loop.Group("Loop").runs.size(), 0u);
}

TEST(TrackGroup, MarginBetweenSwitchesIsAnAverageCar)
{
    Chain c({0, 1000, 4000, 5000}, {"", "Siding", ""});
    c.MakeSwitch(1, 300);
    c.MakeSwitch(2, 300);
    ao::TrackGroup g = c.Group("Siding");
    ASSERT_EQ(g.runs.size(), 1u);
    EXPECT_EQ(g.runs[0].elements, (std::vector<Element>{{c.tracks[1], 0}}));
    // No cars stand on this layout, so the average car is the standard length of 700, and 2300 of
    // the 3000 units remain free.
    EXPECT_EQ(g.runs[0].GetMargin(), 700);
    EXPECT_EQ(g.runs[0].GetFreeLength(), 3000 - 700);
}

TEST(TrackGroup, OnlySpottedCarsTakeRoomAndCandidatesFitInTurn)
{
    Chain c({0, 3000}, {"Mill"});
    Train* train = AddCarsOnTrack(c.layout, c.tracks[0], {{CARKIND_BOXCAR, 400}, {CARKIND_BOXCAR, 300}});
    // A car counts as spotted when its destination is the label of the track it stands on. The
    // second car stands here too but is bound elsewhere.
    train->GetCar(0)->SetDest("Mill"); // spotted
    train->GetCar(1)->SetDest("Elsewhere");
    ao::TrackGroup g = c.Group("Mill");
    ASSERT_EQ(g.runs.size(), 1u);
    ao::TrackRun& run = g.runs[0];
    run.CollectCars();
    EXPECT_EQ(run.standingCars.size(), 2u);
    // Both cars are collected, but only the spotted 400-unit car takes room: 3000 - 2 - 400 =
    // 2598. The other car's 300 units are not deducted.
    EXPECT_EQ(run.GetFreeLength(), 3000 - 2 - 400);
    // Returns the room left over and notes the number of the spotted car as assigned.
    EXPECT_EQ(run.AssignStandingSpottedCars(), 3000 - 2 - 400);
    EXPECT_EQ(run.assignedCars, (std::vector<int32_t>{train->GetCar(0)->id}));

    // Works on copies, so the car standing on the track keeps its own length of 300.
    Car big = *train->GetCar(1);
    big.SetLength(600);
    Car bigger = big;
    bigger.SetLength(500);
    int room = 1000;
    // A car that fits lowers the room by its length, 1000 - 600 = 400. The next one needs 500, is
    // refused, and leaves the room as it was.
    EXPECT_TRUE(run.TryAssignCar(big, room));
    EXPECT_FALSE(run.TryAssignCar(bigger, room));
    EXPECT_EQ(room, 400);
    EXPECT_TRUE(run.HasAssignedCars());
}

TEST(TrackGroup, EngineBuildsOneGroupPerLocationRow)
{
    Chain c({0, 3000, 6000}, {"Mill", "Yard"});
    TrackLocnMgr& rows = *c.layout.GetTrackLocnMgr();
    for (const char* label : {"Mill", "Yard", "Mill", "Ghost"})
        rows.Append(TrackLocn::MakeFromValues(label, label, rows.GetCount() + 1));
    AOHelper& e = c.layout.GetAdvOpsMgr()->GetEngine();
    e.InitializeSets(false);
    // Groups follow the rows one for one, so the repeated "Mill" and the "Ghost" label that no
    // track carries each have a group; the latter just has no runs.
    ASSERT_EQ(e.trackGroups.size(), 4u);
    EXPECT_EQ(e.trackGroups[2].runs.size(), 1u) << "a repeated label gives the same runs";
    EXPECT_TRUE(e.trackGroups[3].runs.empty());
    // The lookup ignores case and returns the engine's own group rather than a copy, hence the
    // comparison of addresses.
    EXPECT_EQ(e.FindTrackGroup("yard"), &e.trackGroups[1]);
    EXPECT_EQ(e.FindTrackGroup("none"), nullptr);

    AOHelper copy(e);
    EXPECT_EQ(copy.trackGroups.size(), 4u);
    EXPECT_EQ(copy.GetLayout(), &c.layout);
}

TEST(TrackGroup, LookupsTakenOnceAnswerAsTheScans)
{
    Chain c({0, 3000, 6000, 9000}, {"Mill", "Mill", "Yard"});
    c.layout.GetTracks().RebuildAllJxnLinks();
    Train* first = AddCarsOnTrack(c.layout, c.tracks[0], {{CARKIND_BOXCAR, 400}, {CARKIND_BOXCAR, 300}});
    Train* emptied = AddCarsOnTrack(c.layout, c.tracks[1], {{CARKIND_BOXCAR, 400}});
    Train* last = AddCarsOnTrack(c.layout, c.tracks[2], {{CARKIND_BOXCAR, 400}, {CARKIND_BOXCAR, 300}});
    // A number twice over: in a train left out of the car walks and in a live one.
    emptied->flags |= TRNF_EMPTIED;
    // From here on one number belongs to two cars. Both quick lookups must settle on the same car
    // as FindCarById does, whichever that is.
    last->GetCar(1)->id = emptied->GetCar(0)->id;
    const Trains& trains = c.layout.GetTrains();

    // The list is out of train order, asks for one number twice and includes 9999, which no car
    // has. The answers must line up with it position by position.
    const std::vector<int32_t> numbers = {last->GetCar(1)->id, first->GetCar(1)->id, 9999,
                                          first->GetCar(0)->id, last->GetCar(1)->id, last->GetCar(0)->id};
    const std::vector<Car*> found = ao::FindCarsById(trains, numbers);
    const ao::CarsById byId = ao::CollectCarsById(trains);
    ASSERT_EQ(found.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE(numbers[i]);
        EXPECT_EQ(found[i], trains.FindCarById(numbers[i]));
        const auto it = byId.find(numbers[i]);
        // A number missing from the map is treated as null, to match what the scan returns for an
        // unknown car.
        EXPECT_EQ(it == byId.end() ? nullptr : it->second, trains.FindCarById(numbers[i]));
    }
    EXPECT_EQ(found[1], first->GetCar(1));

    // The runs' standing cars from cars taken beforehand.
    const ao::CarsByTrack standing = ao::CollectCarsByTrack(trains);
    size_t seen = 0;
    for (const char* label : {"Mill", "Yard"}) {
        // Two equal groups are filled in the two ways, one by walking the trains itself and one
        // from the cars collected above, and must agree run by run.
        ao::TrackGroup scanned = c.Group(label);
        ao::TrackGroup taken = c.Group(label);
        scanned.RefreshCars();
        taken.RefreshCars(standing);
        ASSERT_EQ(scanned.runs.size(), taken.runs.size());
        for (size_t r = 0; r < scanned.runs.size(); ++r)
            EXPECT_EQ(scanned.runs[r].standingCars, taken.runs[r].standingCars) << label;
        for (const ao::TrackRun& run : taken.runs)
            seen += run.standingCars.size();
    }
    // Two cars of the first train and two of the last. The emptied train's car stands on the
    // second Mill track but is not counted.
    EXPECT_EQ(seen, 4u) << "the live trains' cars, none of the emptied one";
}

} // namespace track_group_test
