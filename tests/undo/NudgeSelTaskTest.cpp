// The keyboard move of the selection as one undo step.
#include <gtest/gtest.h>

#include <memory>

#include "track/TrackFixtures.h"
#include "undo/NudgeSelTask.h"
#include "undo/TaskMgr.h"

// a ---- b ---- c: a, b and the track between them are selected.
TEST(NudgeSelTaskTest, MovesTheSelectionWithItsTracksAndUndoesAndRedoes)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // Junction c stays unselected, so track bc has one end that moves and one that must not.
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0);
    const int ab = AddTrack(t, a, b), bc = AddTrack(t, b, c);
    t.RebuildAllJxnLinks();
    t.FindJxn(a)->Select();
    t.FindJxn(b)->Select();
    t.FindTrack(ab)->Select();

    CTaskMgr mgr;
    auto task = std::make_unique<CNudgeSelTask>(&layout, 10, -20);
    EXPECT_EQ(task->GetName(), "Move");
    // The task now belongs to the manager and the local pointer is null, so its name had to be
    // read before this line.
    mgr.AddTask(std::move(task));
    // Looks everything up by number at each call, so the same lambda reads the state after the
    // move, the undo and the redo.
    auto points = [&] {
        return std::vector<CPoint>{
            t.FindJxn(a)->GetPoint(),        t.FindJxn(b)->GetPoint(),
            t.FindJxn(c)->GetPoint(),        t.FindTrack(ab)->GetEndPoint(0),
            t.FindTrack(bc)->GetEndPoint(0), t.FindTrack(bc)->GetEndPoint(1)};
    };
    // Track bc is not selected, yet its start follows b to (1010, -20) while its end stays with c
    // at (2000, 0).
    const std::vector<CPoint> moved = {{10, -20}, {1010, -20}, {2000, 0},
                                       {10, -20}, {1010, -20}, {2000, 0}};
    EXPECT_EQ(points(), moved);
    // The new length is the root of 990² + 20², about 990.2, hence the tolerance of 1.
    EXPECT_NEAR(t.FindTrack(bc)->GetLength(), 990, 1);

    mgr.Undo(&layout);
    const std::vector<CPoint> before = {{0, 0}, {1000, 0}, {2000, 0}, {0, 0}, {1000, 0}, {2000, 0}};
    EXPECT_EQ(points(), before);
    EXPECT_EQ(t.FindTrack(bc)->GetLength(), 1000);
    mgr.Redo(&layout);
    EXPECT_EQ(points(), moved);

    // Nothing selected, or no step: an empty record.
    t.DeselectAll();
    CNudgeSelTask none(&layout, 5, 5);
    EXPECT_TRUE(none.GetUndoer().GetEntries().empty());
    EXPECT_EQ(points(), moved);
}
