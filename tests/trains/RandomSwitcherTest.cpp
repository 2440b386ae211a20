// The random switch thrower: when a throw is due, which switches it may
// choose, the recent list, and what a heartbeat step does.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "common/FakeModelServices.h"
#include "track/TrackFixtures.h"
#include "trains/RandomSwitcher.h"
#include "trains/SpeedController.h"

namespace {

// A row of switches 1000 apart, each with a spur down to a dead end:
//
//   E -- S1 -- S2 -- ... -- Sn -- F
//         |     |            |
//         D1    D2           Dn     (each spur runs down and to the right)
class SwitchRow : public ::testing::Test {
protected:
    SwitchRow()
    {
        GetSettings().SetInt(SettingNo::SecsBetweenSwitches, 4);
        GetSettings().SetInt(SettingNo::JxnSwitchQueueSize, 8);
        GetSettings().SetBool(SettingNo::RandomSwitch, true);
        GetSettings().SetBool(SettingNo::OtherSounds, true);
    }
    void Build(int count)
    {
        int prev = AddJxn(t, 0, 0);
        for (int i = 1; i <= count; ++i) {
            const int s = AddJxn(t, i * 1000, 0);
            AddTrack(t, prev, s);
            spurs.push_back(AddTrack(t, s, AddJxn(t, i * 1000 + 500, 600)));
            switches.push_back(s);
            prev = s;
        }
        AddTrack(t, prev, AddJxn(t, (count + 1) * 1000, 0));
        t.RebuildAllJxnLinks();
    }
    // A seeded generator of the 15-bit range, so that runs repeat.
    static RandomSwitcher::RandomSource Seeded(unsigned seed)
    {
        auto engine = std::make_shared<std::mt19937>(seed);
        return [engine] { return std::uniform_int_distribution<int>(0, 32767)(*engine); };
    }
    // Draws taken in turn, the last one repeated.
    static RandomSwitcher::RandomSource Scripted(std::vector<int> draws)
    {
        auto next = std::make_shared<size_t>(0);
        return [draws, next] { return draws[std::min(draws.size() - 1, (*next)++)]; };
    }
    // A one-car train standing over the switch.
    Train* Occupy(int sw, int trainNumber)
    {
        const int spur = spurs[static_cast<size_t>(
            std::find(switches.begin(), switches.end(), sw) - switches.begin())];
        return AddTrainOfCars(layout, trainNumber, {100 + trainNumber}, spur, 0);
    }
    // The next pick once a throw is due.
    int NextPick(RandomSwitcher& rs)
    {
        clock.Advance(5000);
        return rs.PickSwitch();
    }

    FakeModelServices services;
    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard secs{SettingNo::SecsBetweenSwitches};
    SettingGuard queue{SettingNo::JxnSwitchQueueSize};
    SettingGuard randomOn{SettingNo::RandomSwitch};
    SettingGuard sounds{SettingNo::OtherSounds};
    Layout layout;
    Tracks& t = layout.GetTracks();
    std::vector<int> switches;
    std::vector<int> spurs;
};

TEST_F(SwitchRow, AThrowIsDueOnceMoreWholeSecondsThanTheIntervalHavePassed)
{
    Build(3);
    RandomSwitcher rs(&layout, Seeded(1));
    // Four whole seconds are not more than four.
    clock.Advance(4999);
    EXPECT_EQ(rs.PickSwitch(), -1);
    clock.Advance(1);
    EXPECT_NE(rs.PickSwitch(), -1);
    // The next one is measured from that pick.
    EXPECT_EQ(rs.PickSwitch(), -1);
    clock.Advance(4999);
    EXPECT_EQ(rs.PickSwitch(), -1);
    clock.Advance(1);
    EXPECT_NE(rs.PickSwitch(), -1);

    // An interval of 0, or one that is no number, turns the thrower off.
    for (const char* off : {"0", "soon", "-3"}) {
        GetSettings()[SettingNo::SecsBetweenSwitches].value = off;
        clock.Advance(60000);
        EXPECT_EQ(rs.PickSwitch(), -1) << off;
    }
    EXPECT_EQ(RandomSwitcher(nullptr).PickSwitch(), -1);
}

TEST_F(SwitchRow, RecentSwitchesAreNotThrownAgain)
{
    struct Case {
        int switches;
        int queueSize;
        size_t kept; // how many of the last picks are barred
    };
    for (const Case& c : {Case{10, 8, 7}, Case{3, 8, 1}, Case{2, 8, 0}, Case{6, 3, 2}, Case{4, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.switches << " switches, queue " << c.queueSize);
        t.DeleteAllObjects();
        switches.clear();
        spurs.clear();
        Build(c.switches);
        GetSettings().SetInt(SettingNo::JxnSwitchQueueSize, c.queueSize);
        RandomSwitcher rs(&layout, Seeded(7));
        std::vector<int> picks;
        for (int i = 0; i < 300; ++i) {
            const int pick = NextPick(rs);
            ASSERT_NE(pick, -1);
            for (size_t back = 1; back <= c.kept && back <= picks.size(); ++back)
                ASSERT_NE(pick, picks[picks.size() - back]) << "pick " << i;
            picks.push_back(pick);
            ASSERT_LE(rs.GetRecent().size(), c.kept);
            EXPECT_TRUE(c.kept == 0 || rs.IsRecent(pick));
        }
        // Left running, the thrower reaches every switch.
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()),
                  std::set<int>(switches.begin(), switches.end()));
    }
}

TEST_F(SwitchRow, ASwitchACarStandsOverIsNeverThrown)
{
    Build(3);
    Occupy(switches[1], 1);
    ASSERT_TRUE(layout.IsJxnOccupied(switches[1], 0));
    RandomSwitcher rs(&layout, Seeded(3));
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(NextPick(rs), switches[1]);

    // Nothing left to choose: the answer is -1 at once.
    Occupy(switches[0], 2);
    Occupy(switches[2], 3);
    EXPECT_EQ(rs.ChooseJunction(3), -1);
    EXPECT_EQ(NextPick(rs), -1);
}

TEST_F(SwitchRow, TheOnlySwitchIsThrownEachTimeUnlessACarStandsOverIt)
{
    Build(1);
    RandomSwitcher rs(&layout, Seeded(5));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NextPick(rs), switches[0]);
    EXPECT_TRUE(rs.GetRecent().empty());

    Train* train = Occupy(switches[0], 1);
    EXPECT_EQ(NextPick(rs), -1);
    layout.GetTrains().RemoveTrain(train, true, false);
    EXPECT_EQ(NextPick(rs), switches[0]);
}

TEST_F(SwitchRow, PlainJointsAndDefunctJunctionsAreNoSwitches)
{
    Build(3);
    // S2 loses its spur and becomes a joint; S3 is marked defunct.
    // (DeleteTrack would take the spur's end junctions with it.)
    t.GetTrackList().RemoveAndDelete(t.FindTrack(spurs[1]));
    t.RebuildAllJxnLinks();
    ASSERT_EQ(t.FindJxn(switches[1])->GetLinkCount(), 2);
    t.FindJxn(switches[2])->flags |= RRF_DEFUNCT;
    ASSERT_EQ(t.CountSwitches(), 1);
    RandomSwitcher rs(&layout, Seeded(11));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(NextPick(rs), switches[0]);
}

TEST_F(SwitchRow, ADrawCountsSwitchesInListOrder)
{
    Build(4);
    // k = draw * n / 32767: the top draw runs past the last switch and
    // finds none; a barred switch makes the draw repeat.
    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{0}, switches[0]},
        {{16384}, switches[2]},
        {{32766}, switches[3]},
        {{32767}, -1},
    };
    for (const auto& [draws, expected] : cases) {
        RandomSwitcher rs(&layout, Scripted(draws));
        EXPECT_EQ(rs.ChooseJunction(4), expected) << draws[0];
    }
    Occupy(switches[0], 1);
    RandomSwitcher rs(&layout, Scripted({0, 0, 16384}));
    EXPECT_EQ(rs.ChooseJunction(4), switches[2]);

    // A pick that finds nothing still restarts the clock.
    RandomSwitcher top(&layout, Scripted({32767, 16384}));
    EXPECT_EQ(NextPick(top), -1);
    EXPECT_EQ(top.PickSwitch(), -1);
    clock.Advance(5000);
    EXPECT_EQ(top.PickSwitch(), switches[2]);
}

TEST_F(SwitchRow, AStepThrowsTheSwitchWithItsSoundAndRepaint)
{
    Build(2);
    RandomSwitcher rs(&layout, Scripted({0}));
    Jxn* sw = t.FindJxn(switches[0]);
    ASSERT_GE(sw->GetRouteCount(), 2);
    const int route = sw->GetCurrentRoute();
    services.invalidated.clear();

    GetSettings().SetBool(SettingNo::RandomSwitch, false);
    clock.Advance(5000);
    EXPECT_EQ(rs.Step(), -1);
    EXPECT_EQ(sw->GetCurrentRoute(), route);

    // Turned on again, the old clock runs on: the throw is due at once.
    GetSettings().SetBool(SettingNo::RandomSwitch, true);
    EXPECT_EQ(rs.Step(), switches[0]);
    EXPECT_NE(sw->GetCurrentRoute(), route);
    EXPECT_EQ(services.namedSounds, std::vector<CString>{"IDR_SWITCH_WAVE"});
    ASSERT_EQ(services.invalidated.size(), 1u);
    EXPECT_TRUE(services.invalidated[0].PtInRect(sw->GetPoint()));

    // Without "Other Sounds" the throw is silent; the repaint stays.
    GetSettings().SetBool(SettingNo::OtherSounds, false);
    clock.Advance(5000);
    EXPECT_NE(rs.Step(), -1);
    EXPECT_EQ(services.namedSounds.size(), 1u);
    EXPECT_EQ(services.invalidated.size(), 2u);
}

} // namespace
