// The scenery, rescale and extent drags on small layouts built in code,
// driven as their tools drive them, and their undo and redo; one test goes
// through a document to see the view follow an undone extent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "doc/MoveTasks.h"
#include "doc/SceneryDragTasks.h"
#include "doc/ViewTestFixture.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

namespace {

// Builds small layouts in code, runs scenery, rescale and extent drags on them from press to
// release, and checks geometry after the drag, after undo and often after redo. The fixture makes
// the objects and owns a layout and an undo stack that its cases share. Its Drag helper plays a
// path of points through a task and pushes the result; tests that must look at the task in
// mid-drag make the same calls by hand, in the same order. A second fixture at the end works
// through a document and view instead, to check that the view's size and zoom follow undo and
// redo.
class SceneryDragTasksTest : public ::testing::Test {
protected:
    Tracks& t() { return layout.GetTracks(); }

    // Leaves the new object selected, which the drag tests rely on. A caller that wants a single
    // selection must first deselect what earlier calls made.
    ScnObj* Rect(const CRect& r, double rotation = 0)
    {
        auto* obj = dynamic_cast<ScnObj*>(t().GetScenery().GetAt(t().NewScnObj(r, SCN_RECT)));
        obj->SetRotation(rotation);
        obj->ResolveLinks();
        obj->Select();
        return obj;
    }
    // Unlike Rect, this leaves the object unselected, so a test that works through the selection
    // has to select it itself.
    PolyObj* Poly(const std::vector<CPoint>& vertices)
    {
        auto* poly = new PolyObj(&t());
        poly->SetFromPoints(vertices);
        poly->RecalcBounds();
        poly->ResolveLinks();
        t().GetScenery().Add(poly);
        return poly;
    }
    // Earlier cases keep their objects (the stack still names them).
    void DeselectAll()
    {
        for (CObj* obj : t().GetScenery().Items())
            obj->Deselect();
    }
    static CPoint Handle(const ScnObj& obj, int code)
    {
        // The handle points come back as a list in ring order, so the handle code is first turned
        // into its place in that ring. Reading them from the object gives positions that already
        // include its rotation.
        std::vector<CPoint> pts;
        obj.GetHandlePoints(pts);
        return pts[static_cast<size_t>(HandleRingIndex(code))];
    }

    // Pressed at the first point, moved through the others, released at
    // the last; a drag that moved goes on the stack as its tool pushes it.
    bool Drag(CDragTask* task, const std::vector<CPoint>& path, int flags = 0)
    {
        // Takes ownership at once, so the task is freed on either early return. Once the release
        // succeeds, the undo task goes to the stack.
        std::unique_ptr<CDragTask> drag(task);
        drag->BeginDrag(path.front(), flags);
        // Only the points strictly between first and last are tracked. A path of two points
        // therefore goes straight from the press to MoveTo, and writing i + 1 < size avoids
        // subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < path.size(); ++i)
            drag->TrackDrag(path[i], flags);
        if (!drag->MoveTo(path.back(), flags))
            return false;
        std::unique_ptr<CTask> undo = ReleaseAsUndoTask(drag);
        if (!undo)
            return false;
        mgr.AddTask(std::move(undo));
        return true;
    }

    Layout layout;
    // Declared after the layout so that it is destroyed before it: the tasks on the stack were
    // given the layout and objects in it.
    CTaskMgr mgr;
};

// The tolerance applies to x and y separately, not to the distance between the points.
void ExpectNear(const CPoint& got, const CPoint& want, int tolerance, const char* what)
{
    EXPECT_LE(std::abs(got.x - want.x), tolerance) << what << " x " << got.x << " vs " << want.x;
    EXPECT_LE(std::abs(got.y - want.y), tolerance) << what << " y " << got.y << " vs " << want.y;
}

// Steps from p in a frame turned by the given degrees: along follows the turned x axis, across the
// turned y axis. With 30 degrees, 500 along and 300 across, the offset is (283, 510) after
// rounding, which is why callers compare with a small tolerance.
CPoint Along(const CPoint& p, double degrees, double along, double across)
{
    const double a = degrees * kPi / 180.0;
    return CPoint(RoundHalfAway(p.x + along * std::cos(a) - across * std::sin(a)),
                  RoundHalfAway(p.y + along * std::sin(a) + across * std::cos(a)));
}

} // namespace

TEST_F(SceneryDragTasksTest, AnEdgeOfATurnedRectangleStretchesAlongItsAxisAndTheOtherEdgeStays)
{
    // The rect is kept in the object's unturned frame, so its width of 2000 is measured along the
    // 30 degree axis.
    ScnObj* obj = Rect(CRect(1000, 1000, 3000, 2000), 30);
    const CPoint right = Handle(*obj, HANDLE_RIGHT), left = Handle(*obj, HANDLE_LEFT);
    // Out along the axis by 500, and well off it: only the axial part counts.
    const CPoint to = Along(right, 30, 500, 300);
    ASSERT_TRUE(Drag(new CDragScnSelectionTask(nullptr, &layout, 4, nullptr, HANDLE_RIGHT, obj),
                     {right, Along(right, 30, 250, 150), to}));
    EXPECT_DOUBLE_EQ(obj->GetRotation(), 30);
    EXPECT_NEAR(obj->rect.Width(), 2500, 2);
    EXPECT_NEAR(obj->rect.Height(), 1000, 1);
    // The handles are compared rather than rect.left, because holding the far edge of a turned
    // rectangle shifts its centre. Here the width grows by 500, so the centre moves 250 along the
    // axis, about (217, 125), and the unturned rect moves with it.
    ExpectNear(Handle(*obj, HANDLE_LEFT), left, 2, "the opposite edge");
    ExpectNear(Handle(*obj, HANDLE_RIGHT), Along(right, 30, 500, 0), 2, "the dragged edge");

    EXPECT_EQ(mgr.GetUndoName(), "Move Scenery");
    mgr.Undo(&layout);
    EXPECT_EQ(obj->rect, CRect(1000, 1000, 3000, 2000));
}

TEST_F(SceneryDragTasksTest, ACornerKeepsTheProportionsWithTheLockOrShiftOnly)
{
    struct Case {
        bool locked;
        int flags;
        bool kept;
    };
    for (const Case& c :
         {Case{true, 0, true}, Case{false, MK_SHIFT, true}, Case{false, 0, false}}) {
        // Rect selects what it makes, and with several objects selected a drag from a handle moves
        // them instead of resizing one.
        DeselectAll();
        ScnObj* picture = Rect(CRect(0, 0, 2000, 1000));
        picture->GetStyle().fill.noDistort = c.locked;
        ASSERT_TRUE(Drag(
            new CDragScnSelectionTask(nullptr, &layout, 4, nullptr, HANDLE_BOTTOMRIGHT, picture),
            {CPoint(2000, 1000), CPoint(2500, 1000), CPoint(3000, 1100)}, c.flags));
        const CRect& r = picture->rect;
        // The width follows the mouse in all three cases. With proportions kept, 3000 wide means
        // about 1500 high although the mouse stopped at 1100; without them the height is 1100.
        EXPECT_NEAR(r.Width(), 3000, 2) << c.locked << c.flags;
        if (c.kept)
            EXPECT_NEAR(static_cast<double>(r.Width()) / r.Height(), 2.0, 0.005)
                << c.locked << c.flags;
        else
            EXPECT_EQ(r, CRect(0, 0, 3000, 1100)) << "the opposite corner stays";
    }
}

TEST_F(SceneryDragTasksTest, AGroupResizesItsMembersInProportion)
{
    auto* group = new GroupObj(&t());
    for (const CRect& r : {CRect(0, 0, 1000, 1000), CRect(2000, 0, 3000, 1000)}) {
        ScnObj* m = Rect(r);
        // Rect has selected the object and put it in the scenery list. Both are taken back before
        // it joins the group, so that the group alone is selected and the member is not listed
        // twice.
        m->Deselect();
        t().GetScenery().Remove(m);
        group->GetMembers().Add(m);
    }
    group->RecomputeRect();
    t().GetScenery().Add(group);
    group->Select();
    ASSERT_EQ(group->rect, CRect(0, 0, 3000, 1000));
    // Several steps: each is taken from the press, so nothing drifts.
    ASSERT_TRUE(Drag(new CDragScnSelectionTask(nullptr, &layout, 4, nullptr, HANDLE_RIGHT, group),
                     {CPoint(3000, 500), CPoint(3700, 500), CPoint(4900, 500), CPoint(6000, 500)}));
    EXPECT_EQ(group->rect, CRect(0, 0, 6000, 1000));
    auto* first = dynamic_cast<ScnObj*>(group->GetMembers().GetAt(0));
    auto* second = dynamic_cast<ScnObj*>(group->GetMembers().GetAt(1));
    // The group doubles in width about its left edge, so the x values double: 0 to 1000 becomes 0
    // to 2000, and 2000 to 3000 becomes 4000 to 6000. The gap between the members grows too, from
    // 1000 to 2000.
    EXPECT_EQ(first->rect, CRect(0, 0, 2000, 1000));
    EXPECT_EQ(second->rect, CRect(4000, 0, 6000, 1000));
    mgr.Undo(&layout);
    EXPECT_EQ(first->rect, CRect(0, 0, 1000, 1000));
    EXPECT_EQ(second->rect, CRect(2000, 0, 3000, 1000));
}

TEST_F(SceneryDragTasksTest, HalfATurnOfTheRotateHandleTurnsByHalfATurnAndUndoes)
{
    ScnObj* obj = Rect(CRect(1000, 1000, 3000, 2000), 10);
    const CPoint centre = obj->rect.CenterPoint();
    // Taken while the object stands at 10 degrees. The same press serves the second drag because
    // the undo in between brings the object back to that angle.
    const CPoint press = Handle(*obj, HANDLE_ROTATE);
    std::vector<CPoint> path;
    // Five points on a circle about the centre, 45 degrees apart. The first drag stops at path[2],
    // a sweep of 90, and the second runs on to 180.
    for (int step = 0; step <= 4; ++step)
        path.push_back(RotatePoint(press, 45.0 * step, centre));
    ASSERT_TRUE(Drag(new CDragScnSelectionTask(nullptr, &layout, 4, nullptr, HANDLE_ROTATE, obj),
                     {press, path[1], path[2]}));
    EXPECT_NEAR(obj->GetRotation(), 100, 0.5) << "no jump at the press: the mouse swept 90";
    mgr.Undo(&layout);
    ASSERT_TRUE(
        Drag(new CDragScnSelectionTask(nullptr, &layout, 4, nullptr, HANDLE_ROTATE, obj), path));
    // The angle is the starting 10 plus the sweep of 180, and is expected as 190, not wrapped to
    // -170.
    EXPECT_NEAR(obj->GetRotation(), 190, 0.5);
    EXPECT_EQ(obj->rect, CRect(1000, 1000, 3000, 2000)) << "turning does not resize";
    mgr.Undo(&layout);
    EXPECT_DOUBLE_EQ(obj->GetRotation(), 10);
    mgr.Redo(&layout);
    EXPECT_NEAR(obj->GetRotation(), 190, 0.5);
}

TEST_F(SceneryDragTasksTest, SeveralSelectedObjectsMoveTogetherEvenFromAHandle)
{
    ScnObj* a = Rect(CRect(1000, 1000, 2000, 2000));
    ScnObj* b = Rect(CRect(500, 3000, 900, 3400));
    auto* task = new CDragScnSelectionTask(nullptr, &layout, 4, nullptr, HANDLE_RIGHT, a);
    task->BeginDrag(CPoint(2000, 1500), 0);
    // The offset is the press less the top left of the left-most object: (2000, 1500) less (500,
    // 3000). That object is b, although the drag started on a handle of a.
    EXPECT_EQ(task->GetGridOffset(), CPoint(1500, -1500)) << "from the left-most object";
    std::unique_ptr<CDragTask> own(task);
    task->TrackDrag(CPoint(2300, 1700), 0);
    // Ends at the point already tracked. The shift is measured from the press, so it stays (300,
    // 200) and is not added twice.
    ASSERT_TRUE(task->MoveTo(CPoint(2300, 1700), 0));
    EXPECT_FALSE(a->HasFlags(DRAGF_DRAGGED));
    mgr.AddTask(ReleaseAsUndoTask(own));
    EXPECT_EQ(a->rect, CRect(1300, 1200, 2300, 2200));
    EXPECT_EQ(b->rect, CRect(800, 3200, 1200, 3600));
    mgr.Undo(&layout);
    EXPECT_EQ(a->rect, CRect(1000, 1000, 2000, 2000));
    EXPECT_EQ(b->rect, CRect(500, 3000, 900, 3400));
}

TEST_F(SceneryDragTasksTest, AVertexDragMovesThatVertexAndUndoesEvenOnAnUnselectedPolyline)
{
    PolyObj* poly = Poly({CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)});
    const std::vector<CPoint> before = poly->GetVertexPoints();
    // The code -3 names the vertex at index 1, here (1000, 0). The polyline is passed in directly
    // and was never selected.
    ASSERT_TRUE(Drag(new CDragPolyPtTask(nullptr, &layout, 4, nullptr, -3, poly),
                     {CPoint(1000, 0), CPoint(1200, 200), CPoint(1500, 500)}));
    EXPECT_EQ(mgr.GetUndoName(), "Move Vertex");
    const std::vector<CPoint> moved{CPoint(0, 0), CPoint(1500, 500), CPoint(1000, 1000)};
    EXPECT_EQ(poly->GetVertexPoints(), moved);
    // The bounds must be worked out again from the moved vertices: the right side goes out to 1500
    // while the bottom stays at 1000, set by the last vertex.
    EXPECT_EQ(poly->rect, CRect(0, 0, 1500, 1000));
    mgr.Undo(&layout);
    EXPECT_EQ(poly->GetVertexPoints(), before);
    EXPECT_EQ(poly->rect, CRect(0, 0, 1000, 1000));
    mgr.Redo(&layout);
    EXPECT_EQ(poly->GetVertexPoints(), moved);
}

TEST_F(SceneryDragTasksTest, TheArrowKeysMoveTheEdgesOfTheHandleOrAVertex)
{
    struct Case {
        int handle, dx, dy;
        CRect after;
    };
    // Only the edges that belong to the handle move: the right edge alone, then left and top
    // together. The body handle shifts all four, so the size stays the same.
    for (const Case& c : {Case{HANDLE_RIGHT, 10, 0, CRect(0, 0, 1010, 1000)},
                          Case{HANDLE_TOPLEFT, -10, -20, CRect(-10, -20, 1000, 1000)},
                          Case{HANDLE_BODY, 5, 5, CRect(5, 5, 1005, 1005)}}) {
        DeselectAll();
        ScnObj* obj = Rect(CRect(0, 0, 1000, 1000));
        // The task is given no object and finds its target through the selection, hence the
        // DeselectAll above. Adding it to the stack is also what carries it out, whereas a dragged
        // task has already moved its objects by then.
        mgr.AddTask(std::make_unique<CNudgeScnObjResizeTask>(&layout, c.dx, c.dy, c.handle));
        EXPECT_EQ(obj->rect, c.after) << c.handle;
        EXPECT_EQ(mgr.GetUndoName(), "Resize");
        mgr.Undo(&layout);
        EXPECT_EQ(obj->rect, CRect(0, 0, 1000, 1000)) << c.handle;
    }
    DeselectAll();
    PolyObj* poly = Poly({CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)});
    poly->Select();
    mgr.AddTask(std::make_unique<CNudgeScnObjResizeTask>(&layout, 10, 20, -3));
    EXPECT_EQ(poly->GetVertexPoints()[1], CPoint(1010, 20));
    mgr.Undo(&layout);
    EXPECT_EQ(poly->GetVertexPoints()[1], CPoint(1000, 0));
}

TEST_F(SceneryDragTasksTest, TheRescaleKeepsTheNetworksProportionsAndUndoes)
{
    // Ids are kept rather than list positions, since the junctions are looked up again by id after
    // each drag and undo.
    const int a = t().GetJxnList().GetAt(t().NewJxn(0, 0, 0))->id;
    const int b = t().GetJxnList().GetAt(t().NewJxn(2000, 1000, 0))->id;
    t().NewTrack(a, b, false);
    t().RebuildAllJxnLinks();
    struct Case {
        int handle;
        CPoint to;
        CRect rect;
        CPoint atB;
    };
    // The height decides the scale in these cases. Dragging the bottom right to (2500, 2000)
    // doubles the height, so the width becomes 4000, not 2500. The top left at y 500 halves it
    // about the bottom right corner, and the right edge alone changes nothing.
    for (const Case& c :
         {Case{HANDLE_BOTTOMRIGHT, CPoint(2500, 2000), CRect(0, 0, 4000, 2000), CPoint(4000, 2000)},
          Case{HANDLE_TOPLEFT, CPoint(0, 500), CRect(1000, 500, 2000, 1000), CPoint(2000, 1000)},
          Case{HANDLE_RIGHT, CPoint(3000, 1000), CRect(0, 0, 2000, 1000), CPoint(2000, 1000)}}) {
        auto* task = new CDragResizeTask(nullptr, &layout, 4, nullptr, c.handle);
        // The task is told the starting box here, before the press; the drag then scales from it.
        task->SetRect(CRect(0, 0, 2000, 1000));
        const CPoint press = c.handle == HANDLE_TOPLEFT ? CPoint(0, 0) : CPoint(2000, 1000);
        ASSERT_TRUE(Drag(task, {press, c.to}));
        // Reading the task after Drag relies on the release handing this same object to the stack,
        // which keeps it alive.
        EXPECT_EQ(task->GetRect(), c.rect) << c.handle;
        EXPECT_EQ(t().FindJxn(b)->GetPoint(), c.atB) << c.handle;
        EXPECT_EQ(mgr.GetUndoName(), "Rescale/Move Track");
        mgr.Undo(&layout);
        EXPECT_EQ(t().FindJxn(a)->GetPoint(), CPoint(0, 0));
        EXPECT_EQ(t().FindJxn(b)->GetPoint(), CPoint(2000, 1000));
    }
}

TEST_F(SceneryDragTasksTest, TheExtentStopsAt800AndUndoesAfterTheToolMovedItToTheOrigin)
{
    layout.SetWidth(5000);
    layout.SetHeight(4000);
    const int j = t().GetJxnList().GetAt(t().NewJxn(4500, 3500, 0))->id;
    auto* right = new CDragRedimTask(nullptr, &layout, 4, nullptr, HANDLE_RIGHT);
    std::unique_ptr<CDragTask> own(right);
    right->BeginDrag(CPoint(5000, 2000), 0);
    right->TrackDrag(CPoint(900, 2000), 0);
    EXPECT_EQ(right->GetRect(), CRect(0, 0, 900, 4000));
    // A width of 500 is refused outright: the rect stays at the last accepted 900 and is not
    // clamped to 800.
    right->TrackDrag(CPoint(500, 2000), 0);
    EXPECT_EQ(right->GetRect(), CRect(0, 0, 900, 4000)) << "800 is the least";
    right->TrackDrag(CPoint(-3000, 2000), 0);
    EXPECT_EQ(right->GetRect(), CRect(0, 0, 900, 4000)) << "no edge passes the other";
    // Dropped without a release, so nothing reaches the stack and the layout still measures 5000
    // by 4000 for the next drag.
    own.reset();

    auto* corner = new CDragRedimTask(nullptr, &layout, 4, nullptr, HANDLE_TOPLEFT);
    own.reset(corner);
    corner->BeginDrag(CPoint(0, 0), 0);
    // This would leave 500 by 500, so the starting rect stands. The next point leaves 800 by 1000,
    // which shows that exactly 800 is accepted.
    corner->TrackDrag(CPoint(4500, 3500), 0);
    EXPECT_EQ(corner->GetRect(), CRect(0, 0, 5000, 4000));
    corner->TrackDrag(CPoint(4200, 3000), 0);
    EXPECT_EQ(corner->GetRect(), CRect(4200, 3000, 5000, 4000));
    // As the resize tool does: the extent follows the drag, and after the
    // release it is moved back to the origin with everything on it.
    layout.SetExtent(corner->GetRect(), CPoint(0, 0));
    ASSERT_TRUE(corner->MoveTo(CPoint(4200, 3000), 0));
    mgr.AddTask(ReleaseAsUndoTask(own));
    // Runs after the task is on the stack, so undo has to reverse this shift as well as the size.
    // The junction goes from (4500, 3500) to (300, 500) here.
    layout.SetExtent(CRect(0, 0, 800, 1000), CPoint(-4200, -3000));
    ASSERT_EQ(t().FindJxn(j)->GetPoint(), CPoint(300, 500));

    EXPECT_EQ(mgr.GetUndoName(), "Resize Layout");
    mgr.Undo(&layout);
    EXPECT_EQ(CSize(layout.GetWidth(), layout.GetHeight()), CSize(5000, 4000));
    EXPECT_EQ(t().FindJxn(j)->GetPoint(), CPoint(4500, 3500));
    mgr.Redo(&layout);
    EXPECT_EQ(CSize(layout.GetWidth(), layout.GetHeight()), CSize(800, 1000));
    EXPECT_EQ(t().FindJxn(j)->GetPoint(), CPoint(300, 500)) << "where the release left it";
}

TEST_F(SceneryDragTasksTest, TheCurvePreviewBendsTowardTheNeighbourOfTheExtendedEnd)
{
    PolyObj* poly = Poly({CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 500), CPoint(3000, 500)});
    struct Case {
        CPoint press, control;
    };
    // The second press is 4 and 3 units off the end at (3000, 500) and must still pick that end,
    // giving its neighbour (2000, 500) as the control point.
    for (const Case& c :
         {Case{CPoint(0, 0), CPoint(1000, 0)}, Case{CPoint(3004, 497), CPoint(2000, 500)}}) {
        CDragBezLineTask task(nullptr, 10, nullptr, poly);
        task.BeginDrag(c.press, 0);
        EXPECT_EQ(task.GetControlPoint(), c.control);
        // Pulls the mouse to where the control point lies outside the box spanned by press and
        // mouse, so the feedback rect has to be widened to hold it.
        task.TrackDrag(c.press + CSize(-400, 900), 0);
        const CRect r = task.GetFeedbackRect();
        // The comparison includes the right and bottom edges, which CRect::PtInRect would leave
        // out; a control point may lie exactly on the border.
        EXPECT_TRUE(r.left <= c.control.x && c.control.x <= r.right && r.top <= c.control.y &&
                    c.control.y <= r.bottom)
            << "the preview's joint is repainted";
    }
}

namespace doctest {

class SceneryDragDocTest : public ViewTest {};

TEST_F(SceneryDragDocTest, UndoingAnExtentSetsTheViewUpForTheOldExtentAtItsZoom)
{
    CKZMView* view = OpenView(4000, 3000);
    ASSERT_TRUE(view);
    CKZMDoc* doc = view->GetKZMDoc();
    Layout* layout = view->GetLayout();
    const float zoom = view->GetZoomFactor();
    std::unique_ptr<CDragTask> drag =
        std::make_unique<CDragRedimTask>(view, layout, 4, nullptr, HANDLE_RIGHT);
    drag->BeginDrag(CPoint(4000, 1500), 0);
    drag->TrackDrag(CPoint(6000, 1500), 0);
    // The layout takes the new extent before the release, the same order as in the corner drag
    // above.
    layout->SetExtent(drag->GetFeedbackRect(), CPoint(0, 0));
    ASSERT_TRUE(drag->MoveTo(CPoint(6000, 1500), 0));
    doc->PushTask(ReleaseAsUndoTask(drag));
    // Sets the view up for the new extent by hand after the push. No such call follows the undo or
    // redo below, so there the view has to follow by itself.
    view->OnInitialUpdate();
    ASSERT_EQ(view->GetTotalLogSize(), CSize(6000, 3000));

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(layout->GetWidth(), 4000);
    EXPECT_EQ(view->GetTotalLogSize(), CSize(4000, 3000));
    // The zoom is compared with the value read before the drag, so setting the view up again must
    // not fall back to another zoom.
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), zoom);
    ASSERT_TRUE(doc->RedoTask());
    EXPECT_EQ(view->GetTotalLogSize(), CSize(6000, 3000));
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), zoom);
}

} // namespace doctest
