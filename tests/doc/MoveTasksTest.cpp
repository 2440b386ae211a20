// The move drag of the selection on small networks built in code, without
// a window: curves kept tangent, Shift resizing a lone table, dropping a
// dragged junction on a track or a junction, and undo and redo of each.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/TangentCheck.h"
#include "doc/MoveTasks.h"
#include "track/Curve.h"
#include "track/TrackFixtures.h"
#include "track/Turntable.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

namespace {

// Runs selection drags without a window and checks the network after the move, after undo and
// after redo. Drag() plays the part of the edit tool: it starts a task, tracks it halfway, names
// the drop target and finishes the move. A move that took place is handed to mgr, through which
// the tests undo and redo it; one that did not is discarded. Tests select their objects before
// calling Drag(), since the task works on the layout's selection.
class MoveTasksTest : public ::testing::Test {
protected:
    Tracks& t() { return layout.GetTracks(); }

    // A drag of the selection from one point to another, pushed as the edit
    // tool pushes it when it moved.
    bool Drag(const CPoint& from, const CPoint& to, int flags = 0, int draggedJxn = -1,
              int dropNumber = -1, int dropType = DROP_NONE)
    {
        // Held as the base type because ReleaseAsUndoTask takes that pointer and empties it when
        // it accepts the task.
        std::unique_ptr<CDragTask> drag =
            std::make_unique<CDragSelectionTask>(nullptr, &layout, 4, nullptr, draggedJxn);
        auto& task = static_cast<CDragSelectionTask&>(*drag);
        task.BeginDrag(from, flags);
        // One intermediate position at the midpoint, for example (1750, 330) between (1700, 300)
        // and (1800, 360), so that MoveTo is not the first movement.
        task.TrackDrag(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), flags);
        task.SetDropTarget(dropNumber, dropType);
        // Asked while the drag is still under way, after tracking and before MoveTo completes it.
        lastMayResize = task.MayResizeCentre();
        // On false the task dies with the local pointer and mgr stays as it was.
        if (!task.MoveTo(to, flags))
            return false;
        std::unique_ptr<CTask> undo = ReleaseAsUndoTask(drag);
        EXPECT_EQ(drag, nullptr);
        EXPECT_EQ(undo->GetName(), "Move");
        mgr.AddTask(std::move(undo));
        return true;
    }

    // Declared before mgr, so it is destroyed after it and outlives the undo tasks kept there.
    Layout layout;
    CTaskMgr mgr;
    bool lastMayResize = false;
};

double Distance(const CPoint& a, const CPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// j0 ---- j1
//           `.  curve about (1000, 1000)
//             j2
//             |
//             j3
TEST_F(MoveTasksTest, MovingACurveSlidesItsEndsAlongTheCircleSoTheStraightsStayTangent)
{
    const int j0 = AddJxn(t(), 0, 0), j1 = AddJxn(t(), 1000, 0);
    const int j2 = AddJxn(t(), 2000, 1000), j3 = AddJxn(t(), 2000, 2000);
    AddTrack(t(), j0, j1);
    // NewCurve gives a position in the track list, whereas AddTrack gives a track number; hence
    // GetAt here and FindTrack elsewhere.
    auto* curve = AsTrack(
        t().GetTrackList().GetAt(t().NewCurve(j1, j2, CPoint(1000, 1000), 1000, false, false)));
    curve->ResolveLinks();
    AddTrack(t(), j2, j3);
    t().RebuildAllJxnLinks();
    // The curve and both its ends are selected, but j0 and j3 are not, so the straights keep their
    // outer ends fixed.
    for (RRObj* obj : {static_cast<RRObj*>(curve), static_cast<RRObj*>(t().FindJxn(j1)),
                       static_cast<RRObj*>(t().FindJxn(j2))})
        obj->Select();

    ASSERT_TRUE(Drag(CPoint(1700, 300), CPoint(1800, 360)));
    const CPoint centre = dynamic_cast<Curve*>(curve)->GetArc().ctr;
    // The centre takes the full drag offset of (100, 60). The ends cannot do the same: j1 at
    // (1100, 60) would give the track from (0, 0) a cosine of about 0.05 with the radius, beyond
    // the 0.01 allowed below.
    EXPECT_EQ(centre, CPoint(1100, 1060));
    const CPoint p1 = t().FindJxn(j1)->GetPoint(), p2 = t().FindJxn(j2)->GetPoint();
    for (auto [near, far] :
         {std::pair{p1, t().FindJxn(j0)->GetPoint()}, std::pair{p2, t().FindJxn(j3)->GetPoint()}}) {
        // The tolerance of 2 leaves room for junctions lying on whole coordinates.
        EXPECT_NEAR(Distance(near, centre), 1000.0, 2.0);
        // A tangent meets the radius at a right angle, so the cosine is 0. Two tangents reach the
        // circle from an outside point, which is why the side is checked separately below.
        EXPECT_NEAR(TangentCosine(centre, near, far), 0.0, 0.01);
    }
    // Each end stayed on its own side: j1 near the top, j2 near the right.
    EXPECT_LT(p1.y, centre.y - 900);
    EXPECT_GT(p2.x, centre.x + 900);
    EXPECT_EQ(curve->GetEndPoint(0), p1);
    EXPECT_EQ(curve->GetEndPoint(1), p2);
    EXPECT_EQ(t().FindJxn(j0)->GetPoint(), CPoint(0, 0));
    for (CObj* obj : t().GetTrackList().Items())
        EXPECT_EQ(obj->GetFlags() & (DRAGF_DRAGGED | DRAGF_LINKED), 0u);

    mgr.Undo(&layout);
    EXPECT_EQ(t().FindJxn(j1)->GetPoint(), CPoint(1000, 0));
    EXPECT_EQ(t().FindJxn(j2)->GetPoint(), CPoint(2000, 1000));
    EXPECT_EQ(dynamic_cast<Curve*>(curve)->GetArc().ctr, CPoint(1000, 1000));
    mgr.Redo(&layout);
    // Redo has to reproduce the very same points, with no tolerance.
    EXPECT_EQ(t().FindJxn(j1)->GetPoint(), p1);
    EXPECT_EQ(t().FindJxn(j2)->GetPoint(), p2);
}

TEST_F(MoveTasksTest, ShiftResizesALoneTurntableAboutItsCentre)
{
    auto* table =
        dynamic_cast<Turntable*>(t().GetCtrList().GetAt(t().NewTurntable(5000, 5000, 500, 0)));
    ASSERT_NE(table, nullptr);
    table->Select();

    // With Shift the pointer's distance from the centre becomes the radius: (5000, 5800) is 800
    // away from (5000, 5000).
    ASSERT_TRUE(Drag(CPoint(5500, 5000), CPoint(5000, 5800), MK_SHIFT));
    EXPECT_TRUE(lastMayResize);
    EXPECT_EQ(table->GetPoint(), CPoint(5000, 5000));
    EXPECT_EQ(table->GetRadius(), 800);
    // Without Shift it moves.
    ASSERT_TRUE(Drag(CPoint(5000, 5000), CPoint(5100, 5050)));
    EXPECT_EQ(table->GetPoint(), CPoint(5100, 5050));
    EXPECT_EQ(table->GetRadius(), 800);
    // The first undo takes back the move and the second the resize, which restores the radius of
    // 500.
    mgr.Undo(&layout);
    mgr.Undo(&layout);
    EXPECT_EQ(table->GetPoint(), CPoint(5000, 5000));
    EXPECT_EQ(table->GetRadius(), 500);

    // A circle dragged with other objects is moved, not resized.
    auto* circle = t().FindCtr(t().GetCtrList().GetAt(t().NewCtr(0, 0, 300))->id);
    table->Deselect();
    circle->Select();
    // A second selected object is enough to rule out resizing, so Shift is ignored and the circle
    // shifts by 100 with its radius kept.
    t().FindJxn(AddJxn(t(), 900, 900))->Select();
    ASSERT_TRUE(Drag(CPoint(300, 0), CPoint(400, 0), MK_SHIFT));
    EXPECT_FALSE(lastMayResize);
    EXPECT_EQ(circle->GetPoint(), CPoint(100, 0));
    EXPECT_EQ(circle->GetRadius(), 300);
}

// a ------------- b          a ---- d ---- b
//                       ->          |
//        d                          |
//        |                          e
//        e
TEST_F(MoveTasksTest, AJunctionDroppedOnAStraightTrackSplitsItAndUndoJoinsIt)
{
    const int a = AddJxn(t(), 0, 0), b = AddJxn(t(), 1000, 0);
    const int d = AddJxn(t(), 500, 300), e = AddJxn(t(), 500, 1000);
    const int ab = AddTrack(t(), a, b);
    AddTrack(t(), d, e);
    t().RebuildAllJxnLinks();
    t().FindJxn(d)->Select();
    // A car beyond the cut goes onto the new piece, and back with the undo.
    const Car& car = AddTrainOfCars(layout, 1, {11}, ab, 700)->GetCars()[0];

    ASSERT_TRUE(Drag(CPoint(500, 300), CPoint(500, 0), 0, d, ab, DROP_TRACK));
    EXPECT_NE(car.GetPos().GetTrackNumber(), ab);
    ASSERT_EQ(t().GetTrackList().GetCount(), 3);
    // The old track keeps its number and becomes the piece a-d; the piece d-b is the new one.
    EXPECT_EQ(t().FindTrack(ab)->GetEndJxn(), d);
    // The three links are d-e and the two halves of the split track.
    EXPECT_EQ(t().FindJxn(d)->GetLinkCount(), 3);
    EXPECT_NE(t().FindTrackBetween(d, b), nullptr);
    EXPECT_EQ(t().FindJxn(d)->GetFlags() & DRAGF_DRAGGED, 0u);

    mgr.Undo(&layout);
    ASSERT_EQ(t().GetTrackList().GetCount(), 2);
    EXPECT_EQ(t().FindTrack(ab)->GetEndJxn(), b);
    EXPECT_EQ(t().FindTrack(ab)->GetLength(), 1000);
    EXPECT_EQ(t().FindJxn(d)->GetPoint(), CPoint(500, 300));
    EXPECT_EQ(t().FindJxn(d)->GetLinkCount(), 1);
    EXPECT_EQ(t().FindJxn(b)->GetLinkCount(), 1);
    EXPECT_EQ(car.GetPos().GetTrackNumber(), ab);
    // The car's distance is again measured from a, so it returns to 700 on the rejoined track of
    // 1000.
    EXPECT_EQ(car.GetPos().GetDistFromStart(), 700);
    mgr.Redo(&layout);
    EXPECT_EQ(t().GetTrackList().GetCount(), 3);
    EXPECT_EQ(t().FindJxn(d)->GetLinkCount(), 3);
    // The car's track is looked up by whatever number it has after the redo; no particular number
    // is required.
    EXPECT_NE(t().FindTrack(car.GetPos().GetTrackNumber()), nullptr);
}

// d ---- g        dropping d on g: the track d-g would have no length, and
// |               h's track now ends at g
// h
TEST_F(MoveTasksTest, AJunctionDroppedOnAJunctionTakesItsTracksAndDropsTheOneBetween)
{
    const int d = AddJxn(t(), 0, 0), g = AddJxn(t(), 100, 0), h = AddJxn(t(), 0, 500);
    const int dg = AddTrack(t(), d, g);
    // Laid from h to d, so d is the track's end and the checks below look at end 1.
    const int dh = AddTrack(t(), h, d);
    t().RebuildAllJxnLinks();
    t().FindJxn(d)->Select();

    ASSERT_TRUE(Drag(CPoint(0, 0), CPoint(100, 0), 0, d, g, DROP_JXN));
    EXPECT_EQ(t().FindTrack(dg), nullptr);
    ASSERT_NE(t().FindTrack(dh), nullptr);
    EXPECT_EQ(t().FindTrack(dh)->GetEndJxn(), g);
    EXPECT_EQ(t().FindTrack(dh)->GetEndPoint(1), CPoint(100, 0));
    EXPECT_EQ(t().FindJxn(d)->GetLinkCount(), 0);
    // The merged junction stays findable and is merely flagged, and undo clears the flag again.
    EXPECT_TRUE(t().FindJxn(d)->HasFlags(RRF_DEFUNCT));
    // The count is the same as before the drop, but the link is now to h's track instead of the
    // vanished d-g.
    EXPECT_EQ(t().FindJxn(g)->GetLinkCount(), 1);

    mgr.Undo(&layout);
    ASSERT_NE(t().FindTrack(dg), nullptr);
    EXPECT_EQ(t().FindTrack(dh)->GetEndJxn(), d);
    EXPECT_FALSE(t().FindJxn(d)->HasFlags(RRF_DEFUNCT));
    EXPECT_EQ(t().FindJxn(d)->GetLinkCount(), 2);
    EXPECT_EQ(t().FindJxn(d)->GetPoint(), CPoint(0, 0));
    mgr.Redo(&layout);
    EXPECT_EQ(t().FindTrack(dg), nullptr);
}

TEST_F(MoveTasksTest, AJunctionDroppedOnATurntableJunctionLeavesTheTracksAlone)
{
    auto* table =
        dynamic_cast<Turntable*>(t().GetCtrList().GetAt(t().AddTurntable(0, 0, 500, nullptr)));
    ASSERT_NE(table, nullptr);
    t().RebuildAllJxnLinks();
    const int bridgeEnd = table->GetBridgeJxnNumber(0);
    ASSERT_NE(t().FindJxn(bridgeEnd), nullptr);
    const int d = AddJxn(t(), 2000, 0), e = AddJxn(t(), 3000, 0);
    const int de = AddTrack(t(), d, e);
    t().RebuildAllJxnLinks();
    t().FindJxn(d)->Select();
    const int tracksBefore = t().GetTrackList().GetCount();

    const CPoint to = t().FindJxn(bridgeEnd)->GetPoint();
    // Same kind of drop as in the test before, but on a bridge end: d is moved there without being
    // merged, so it keeps its own track and is not made defunct.
    ASSERT_TRUE(Drag(CPoint(2000, 0), to, 0, d, bridgeEnd, DROP_JXN));
    EXPECT_EQ(t().GetTrackList().GetCount(), tracksBefore);
    EXPECT_EQ(t().FindTrack(de)->GetStartJxn(), d);
    EXPECT_FALSE(t().FindJxn(d)->HasFlags(RRF_DEFUNCT));
    EXPECT_EQ(t().FindJxn(d)->GetLinkCount(), 1);
}

TEST_F(MoveTasksTest, AClickWithoutMovementChangesNothingAndIsNotPushed)
{
    const int a = AddJxn(t(), 0, 0), b = AddJxn(t(), 1000, 0), d = AddJxn(t(), 500, 0);
    const int ab = AddTrack(t(), a, b);
    t().RebuildAllJxnLinks();
    t().FindJxn(d)->Select();

    // d already lies on the track and a valid drop target is given, so the lack of movement alone
    // prevents the split.
    EXPECT_FALSE(Drag(CPoint(500, 0), CPoint(500, 0), 0, d, ab, DROP_TRACK));
    EXPECT_EQ(mgr.GetCount(), 0);
    EXPECT_EQ(t().GetTrackList().GetCount(), 1);
    EXPECT_EQ(t().FindTrack(ab)->GetEndJxn(), b);
    EXPECT_EQ(t().FindJxn(d)->GetFlags() & DRAGF_DRAGGED, 0u);
    EXPECT_TRUE(t().FindJxn(d)->IsSelected());
}

TEST(MoveTasksHandOver, ARubberBandIsNoUndoTask)
{
    std::unique_ptr<CDragTask> band = std::make_unique<CDragRectTask>(nullptr, 4, nullptr, true);
    CDragTask* kept = band.get();
    // A refused task stays with the caller: the result is null and the pointer still owns the same
    // object.
    EXPECT_EQ(ReleaseAsUndoTask(band), nullptr);
    EXPECT_EQ(band.get(), kept);
}
