// The rubber-band drag tasks without a window: what the feedback covers,
// when a drag counts as moved, the circle's Shift move, the tangent's side,
// the rectangle resize handles, and the overlay task's lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/TangentCheck.h"
#include "foundation/Settings.h"
#include "view/PlateSys.h"
#include "view/PlateTestSupport.h"
#include "view/tools/DragTask.h"
#include "view/tools/SnapOptions.h"
#include "view/tools/Tool.h"

namespace {

// Gives the tests a plate cache over a fake host, so drags can repaint without a window. Snapping
// to radii is a setting shared by the whole program, and it would change the circle sizes expected
// below, so it is switched off for each test and put back afterwards.
class DragTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wasSnapping = GetSnapOptions().IsEnabled(SNAP_RADIUS);
        GetSnapOptions().SetEnabled(SNAP_RADIUS, false);
        BackgroundPlacement place;
        place.layoutWidth = host.layout.cx;
        place.layoutHeight = host.layout.cy;
        // The cache wants functions that draw into it; these draw nothing, as the tests look only
        // at rectangles and points.
        auto none = [](wxDC&, const CRect&) {};
        cache = std::make_unique<CPlateSys>(host, nullptr, RGB(255, 255, 255), place, none, none,
                                            wxRect(wxPoint(0, 0), host.client));
    }
    void TearDown() override { GetSnapOptions().SetEnabled(SNAP_RADIUS, wasSnapping); }

    // Declared before cache, which is built on it, so that the cache is destroyed first.
    FakePlateHost host;
    std::unique_ptr<CPlateSys> cache;
    bool wasSnapping = false;
};

} // namespace

// Rectangle and line are both held at the press point. No area may be reported and no overlay
// taken. Both tasks are still alive at the last check, so it is the lack of movement that keeps
// the overlay free.
TEST_F(DragTaskTest, ADragThatNeverLeavesThePressPointDrawsNothing)
{
    CDragRectTask rect(nullptr, 4, cache.get(), true);
    CDragLineTask line(nullptr, 4, cache.get());
    for (CDragTaskEx* task : {static_cast<CDragTaskEx*>(&rect), static_cast<CDragTaskEx*>(&line)}) {
        task->BeginDrag(CPoint(100, 100), 0);
        task->TrackDrag(CPoint(100, 100), 0);
        EXPECT_FALSE(task->MoveTo(CPoint(100, 100), 0));
        EXPECT_FALSE(task->HasMoved());
        EXPECT_TRUE(task->GetLastArea().IsRectNull());
    }
    EXPECT_EQ(GetCurrentOverlayTask(), nullptr);
}

// The area to repaint is the last feedback joined with the new one, each grown by 4 on every side.
// A band from 100,100 to 300,200 thus gives 96,96 to 304,204. The task becomes the current overlay
// with its first real move and gives that up when destroyed.
TEST_F(DragTaskTest, TheRepaintedAreaCoversOldAndNewFeedbackAndTheTaskOwnsTheOverlay)
{
    {
        CDragRectTask band(nullptr, 4, cache.get(), true);
        band.BeginDrag(CPoint(100, 100), 0);
        band.TrackDrag(CPoint(300, 200), 0);
        EXPECT_EQ(band.GetLastArea(), CRect(96, 96, 304, 204));
        EXPECT_EQ(GetCurrentOverlayTask(), &band);
        // Shrinking repaints where the larger band was.
        band.TrackDrag(CPoint(150, 120), 0);
        EXPECT_EQ(band.GetLastArea(), CRect(96, 96, 304, 204));
        EXPECT_EQ(band.GetFeedbackRect(), CRect(100, 100, 150, 120));
        // A band flat in one direction still has a place to repaint.
        band.TrackDrag(CPoint(100, 400), 0);
        EXPECT_EQ(band.GetFeedbackRect(), CRect(100, 100, 100, 400));
        // The band before reached 150,120, which grown gives 154,124; the new one has no width,
        // but grown it spans 96 to 104 across and 96 to 404 down. Together they make this
        // rectangle. The first, larger band no longer counts, as it was already repainted in the
        // step before.
        EXPECT_EQ(band.GetLastArea(), CRect(96, 96, 154, 404));
    }
    EXPECT_EQ(GetCurrentOverlayTask(), nullptr);
}

// Both sides must measure at least 8: 107 is 7 away from 100 and fails even with 50 the other way,
// while 108 by 108 passes. The feedback rectangle follows the mouse in either case.
TEST_F(DragTaskTest, ARectangleUnderEightUnitsEitherWayIsTooSmall)
{
    struct Case {
        CPoint end;
        bool moved;
        CRect rect;
    };
    const Case cases[] = {
        {{107, 150}, false, {100, 100, 107, 150}},
        {{150, 107}, false, {100, 100, 150, 107}},
        {{108, 108}, true, {100, 100, 108, 108}},
        {{80, 70}, true, {80, 70, 100, 100}}, // dragged up and left: normalised
    };
    for (const Case& c : cases) {
        CDragRectTask band(nullptr, 4, nullptr, false);
        band.BeginDrag(CPoint(100, 100), 0);
        band.TrackDrag(CPoint(300, 300), 0); // it has moved, whatever comes next
        // MoveTo judges the present size and not the history, so a band pulled back to almost
        // nothing counts as not moved although it was 200 wide before.
        EXPECT_EQ(band.MoveTo(c.end, 0), c.moved) << c.end.x << "," << c.end.y;
        EXPECT_EQ(band.GetFeedbackRect(), c.rect);
    }
}

// The first move is 30 across and 40 down, so the radius is 50. With Shift, the step from the last
// point, 10 and 10, is added to the centre, giving 110,110 with the radius unchanged. Without
// Shift the radius is measured again from that new centre to 110,150, which gives 40.
TEST_F(DragTaskTest, ShiftMovesTheCircleAndResizingResumesAboutTheMovedCentre)
{
    CDragCircleTask circle(nullptr, 4, nullptr);
    circle.BeginDrag(CPoint(100, 100), 0);
    EXPECT_TRUE(circle.MoveTo(CPoint(130, 140), 0));
    EXPECT_EQ(circle.GetFeedbackRect(), CRect(50, 50, 150, 150)); // radius 50
    circle.TrackDrag(CPoint(140, 150), MK_SHIFT);
    EXPECT_EQ(circle.GetFeedbackRect(), CRect(60, 60, 160, 160));
    circle.TrackDrag(CPoint(110, 150), 0);
    CPoint centre;
    EXPECT_EQ(GetRadius(circle, centre), 40);
    EXPECT_EQ(centre, CPoint(110, 110));

    // Shift from the first move: there is no last point to move from yet.
    CDragCircleTask first(nullptr, 4, nullptr);
    // The press does not count as a last point, so the first Shift move only records where the
    // mouse is. The second is 10 and 10 further on and shifts the empty circle by that much.
    first.BeginDrag(CPoint(100, 100), 0);
    first.TrackDrag(CPoint(120, 100), MK_SHIFT);
    EXPECT_EQ(first.GetFeedbackRect(), CRect(100, 100, 100, 100));
    first.TrackDrag(CPoint(130, 110), MK_SHIFT);
    EXPECT_EQ(first.GetFeedbackRect(), CRect(110, 110, 110, 110));
}

// The centre is written even when there is no circle, so whatever the caller had in it is lost. A
// task that has not begun a drag also gives radius 0.
TEST_F(DragTaskTest, GetRadiusOfAnEmptyRectangleIsZero)
{
    CPoint centre(5, 5);
    EXPECT_EQ(GetRadius(CRect(), centre), 0);
    EXPECT_EQ(centre, CPoint(0, 0));
    CDragCircleTask circle(nullptr, 4, nullptr);
    EXPECT_EQ(GetRadius(circle, centre), 0);
}

TEST_F(DragTaskTest, TheTangentFlipsToTheCirclesOtherSideAcrossTheStartLine)
{
    // Circle of radius 100 about the origin; the drag starts on its right.
    const CPoint centre(0, 0);
    CDragTangentTask tangent(nullptr, CircleTangent(centre, 100, CPoint(100, 0), true), 4, nullptr);
    tangent.BeginDrag(CPoint(100, 0), 0);

    // Y grows downwards. From 300,-200 the two touching points are near 76,65 and -30,-95; the
    // task must take the first, on the right of the circle. For 300,200 it is the mirror image,
    // near 76,-65. Going back to above checks the flip both ways.
    const CPoint above(300, -200), below(300, 200);
    for (const CPoint& p : {above, below, above}) {
        tangent.TrackDrag(p, 0);
        const CPoint t = tangent.GetFirstPoint();
        EXPECT_EQ(tangent.GetSecondPoint(), p);
        // Points are whole numbers, so the touching point can lie slightly off the circle. A
        // cosine near 0 means the radius and the line meet at a right angle, again within
        // rounding.
        EXPECT_NEAR(std::hypot(t.x, t.y), 100.0, 1.5);
        EXPECT_NEAR(TangentCosine(centre, t, p), 0.0, 0.02);
        // The touching point stays on the start's side of the circle, on
        // the far side of the start line from the mouse.
        EXPECT_GT(t.x, 0);
        EXPECT_EQ(t.y > 0, p.y < 0);
        EXPECT_EQ(tangent.GetTangent().GetDirection(), p.y < 0);
    }
}

// The handle is a sum of edges: 1 is the top, 8 the left, 9 both, 6 the bottom right corner, 15
// all four and 0 none. A dragged edge goes to the mouse itself, so a press at 101,99 moved to
// 50,80 puts the corner at exactly 50,80. With 15 the rectangle moves by the mouse's step instead.
TEST_F(DragTaskTest, ResizingFollowsTheEdgesOfThePressAndStaysNormalised)
{
    const CRect start(100, 100, 200, 200);
    struct Case {
        const char* what;
        CPoint press;
        int handle;
        std::vector<CPoint> moves;
        CRect result;
    };
    const std::vector<Case> cases = {
        {"corner", {200, 200}, 6, {{250, 260}}, {100, 100, 250, 260}},
        {"top-left corner", {101, 99}, 9, {{50, 80}}, {50, 80, 200, 200}},
        {"left edge past the right", {100, 150}, 8, {{300, 150}}, {200, 100, 300, 200}},
        // Once swapped, the dragged edge goes on following the mouse.
        {"left edge past, then on", {100, 150}, 8, {{300, 150}, {320, 150}}, {200, 100, 320, 200}},
        {"top edge past the bottom", {150, 102}, 1, {{150, 260}}, {100, 200, 200, 260}},
        {"inside moves it", {150, 150}, 15, {{160, 170}}, {110, 120, 210, 220}},
        {"outside leaves it", {400, 400}, 0, {{500, 500}}, {100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        CResizeRectTask resize(nullptr, 4, nullptr, start);
        resize.BeginDrag(c.press, 0);
        EXPECT_EQ(resize.GetHandle(), c.handle) << c.what;
        // The press alone must change nothing, even where it was a unit or two away from the edge.
        EXPECT_EQ(resize.GetFeedbackRect(), start) << c.what;
        for (const CPoint& p : c.moves)
            resize.TrackDrag(p, 0);
        EXPECT_EQ(resize.GetFeedbackRect(), c.result) << c.what;
    }
}
