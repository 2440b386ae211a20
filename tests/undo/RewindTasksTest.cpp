// Rewind All as undo steps: one layout back to its rewind point and forth
// again with its scripts, and linked layouts rewound together, a closed one
// left alone.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "foundation/ModelServices.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/TrainPlacement.h"
#include "undo/RewindTasks.h"

namespace {

// Stands in for the model services while it lives and records the calls made to them. The
// constructor keeps the services it replaced and the destructor puts them back, so nested probes
// must end in reverse order.
struct CommandProbe : ModelServices {
    CommandProbe() : before(SetModelServices(this)) {}
    ~CommandProbe() override { SetModelServices(before); }
    void PostMainCommand(int id) override { posted.push_back(id); }
    void StopScriptRecorder() override { ++cleared; }
    ModelServices* before;
    std::vector<int> posted;
    int cleared = 0;
};

// A layout with one long track and a train of two cars on it.
struct SmallLayout {
    explicit SmallLayout(const char* path)
    {
        // Linked layouts are found again through their file path, so each one needs a path of its
        // own.
        layout.SetFilePath(path);
        Tracks& t = layout.GetTracks();
        track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 4000, 0));
        t.RebuildAllJxnLinks();
        AddTrainOfCars(layout, 1, {11, 12}, track, 1000);
    }
    int FrontAt() { return layout.GetTrains().GetTrainAt(0)->GetCar(0)->GetPos().GetDistFromStart(); }
    // The train's cars moved along by hand, as a run would.
    void MoveTo(int front)
    {
        Train* train = layout.GetTrains().GetTrainAt(0);
        int dist = front;
        // The first car goes to the given distance and each next one 120 behind it: MoveTo(2500)
        // puts the two cars at 2500 and 2380.
        for (Car& car : train->GetCars()) {
            TrkPos pos;
            pos.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
            car.SetPosition(pos, true);
            dist -= 120;
        }
    }
    TScript& AddScript(uint32_t flags, int current)
    {
        TScriptMgr& scripts = layout.GetScripts();
        TScript script(&scripts, "NOTE hello");
        script.flags = flags;
        // AddScript gives back a number, so the held script is fetched by it; setting current on
        // the local one would not reach the manager.
        TScript* added = scripts.FindById(scripts.AddScript(script));
        added->current = current;
        return *added;
    }

    Layout layout;
    int track = 0;
    TrainPlacement_AO rewindPoint;
};

} // namespace

TEST(RewindTaskTest, RewindThenUndoPutsTrainsAndScriptsBack)
{
    CommandProbe probe;
    SmallLayout s("/layouts/one.kzm");
    // Taken while the front car is at 1000, before the move to 2500, so 1000 is where each rewind
    // must end.
    s.rewindPoint.Capture(s.layout.GetTrains());
    s.MoveTo(2500);
    TScript& script = s.AddScript(0, 3);
    TScript& master = s.AddScript(SCRF_MASTER, 2);
    s.layout.SetLinkedMark(true);
    // Cleared so that the changed flag seen after the rewind must come from the task and not from
    // the set-up.
    s.layout.GetTrains().SetTrainsChanged(false);

    CRewindTask task(&s.layout, s.rewindPoint, true);
    EXPECT_EQ(task.GetName(), "Rewind Trains");
    EXPECT_EQ(s.FrontAt(), 1000);
    EXPECT_EQ(script.current, 0);
    EXPECT_EQ(master.current, 2); // the master script runs on
    EXPECT_EQ(probe.cleared, 1);
    EXPECT_FALSE(s.layout.IsLinkedMarked());
    EXPECT_TRUE(s.layout.GetTrains().AreTrainsChanged());
    // The rewind must replace the train's placement, not add a second train beside it.
    EXPECT_EQ(s.layout.GetTrains().GetCount(), 1);

    task.Undo();
    EXPECT_EQ(s.FrontAt(), 2500);
    EXPECT_EQ(script.current, 3);
    // The linked mark was set before the rewind, yet undo does not bring it back.
    EXPECT_FALSE(s.layout.IsLinkedMarked());
    // A second undo changes nothing; redo rewinds again.
    s.MoveTo(3000);
    task.Undo();
    EXPECT_EQ(s.FrontAt(), 3000);
    task.Redo();
    EXPECT_EQ(s.FrontAt(), 1000);
    EXPECT_EQ(script.current, 0);
}

TEST(RewindTaskTest, LinkedLayoutsRewindTogetherAndAClosedOneIsSkipped)
{
    CommandProbe probe;
    SmallLayout active("/layouts/East.kzm"), linked("/layouts/West.kzm");
    for (SmallLayout* s : {&active, &linked}) {
        s->rewindPoint.Capture(s->layout.GetTrains());
        s->MoveTo(2000);
    }
    // The keys are in lower case while the layouts' paths are not, so a lookup has to lower
    // "East.kzm" first.
    std::map<CString, Layout*> open = {{"/layouts/east.kzm", &active.layout},
                                       {"/layouts/west.kzm", &linked.layout}};
    // Holds the map by reference, so a layout erased from it later counts as closed at the next
    // lookup, and null is the answer for it.
    const auto openLayout = [&open](const CString& path) -> Layout* {
        CString key = path;
        key.MakeLower();
        auto it = open.find(key);
        return it == open.end() ? nullptr : it->second;
    };
    const auto placementOf = [&](Layout& l) -> const TrainPlacement* {
        return &l == &active.layout ? &active.rewindPoint : &linked.rewindPoint;
    };

    // The active layout and the one linked layout give two tasks, and the command id passed here
    // is posted once for the whole step, not once per layout.
    CMultiDocRewindTask task(&active.layout, {&linked.layout}, placementOf, 33789, openLayout);
    EXPECT_EQ(task.GetName(), "Rewind Linked Layouts");
    ASSERT_EQ(task.GetTasks().size(), 2u);
    EXPECT_EQ(active.FrontAt(), 1000);
    EXPECT_EQ(linked.FrontAt(), 1000);
    EXPECT_EQ(probe.posted, std::vector<int>({33789}));

    // The linked layout's document closes: undo and redo leave it alone.
    open.erase("/layouts/west.kzm");
    // Neither the undo position 2000 nor the rewind position 1000, so a task that still touched
    // this layout would show in both checks.
    linked.MoveTo(1500);
    task.Undo();
    EXPECT_EQ(active.FrontAt(), 2000);
    EXPECT_EQ(linked.FrontAt(), 1500);
    task.Redo();
    EXPECT_EQ(active.FrontAt(), 1000);
    EXPECT_EQ(linked.FrontAt(), 1500);
    // One post each for making, undoing and redoing; skipping the closed layout does not hold the
    // command back.
    EXPECT_EQ(probe.posted, std::vector<int>({33789, 33789, 33789}));
}
