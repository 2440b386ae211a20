// The track, circle and turntable tools driven through a real view with
// mouse events: where a track starts and ends (junctions, guide circles,
// Control, Shift and the angle snap), the one-shot zoom drag, the smallest
// circle and turntable, one undo step per gesture, and switches thrown by
// the release.
//
// The view shows the layout at one pixel per layout unit; the tests speak
// in layout units:
//
//   a(100,100) ---1--- b(900,100)
//                               \--2--- c(1700,500)
#include <gtest/gtest.h>

#include <cmath>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/CircleTool.h"
#include "view/tools/DragTask.h"
#include "view/tools/Tool.h"
#include "view/tools/ToolBox.h"
#include "view/tools/SnapOptions.h"
#include "view/tools/TrackTool.h"

using namespace doctest;

namespace {

class DrawToolsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Only a release on the very press pixel is a click, so that short
        // test drags stay drags.
        GetSettings().SetInt(SettingNo::ClickSizePixels, 0);
        view = OpenView();
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        tracks = &doc->GetLayout().GetTracks();
        b = FindJxnNear({900, 100});
        Use(ToolKind::Track);
    }
    void TearDown() override
    {
        GetSettings().SetInt(SettingNo::ClickSizePixels, 10);
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
        GetSnapOptions().SetEnabled(SNAP_PARALLEL, true);
        SwitchTool(*FindTool(ToolKind::Run));
        ViewTest::TearDown();
    }

    Tool& Use(ToolKind kind)
    {
        Tool* tool = FindTool(kind);
        EXPECT_NE(tool, nullptr);
        SwitchTool(*tool);
        tool->SetView(view);
        return *tool;
    }
    TrackTool& Track() { return static_cast<TrackTool&>(*FindTool(ToolKind::Track)); }

    // Points are layout units, sent as the pixels the view maps them to.
    void Mouse(wxEventType type, CPoint at, int flags)
    {
        const wxPoint px = view->GetMapping().ToDevice(at);
        wxMouseEvent e(type);
        e.m_x = px.x;
        e.m_y = px.y;
        e.m_leftDown = type != wxEVT_LEFT_UP;
        e.SetShiftDown((flags & MK_SHIFT) != 0);
        e.SetControlDown((flags & MK_CONTROL) != 0);
        e.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(e);
    }
    void Press(CPoint at, int flags = 0) { Mouse(wxEVT_LEFT_DOWN, at, flags); }
    void Move(CPoint at, int flags = 0) { Mouse(wxEVT_MOTION, at, flags); }
    void Release(CPoint at, int flags = 0) { Mouse(wxEVT_LEFT_UP, at, flags); }
    void Drag(CPoint from, CPoint to, int flags = 0)
    {
        Press(from, flags);
        Move(to, flags);
        Release(to, flags);
    }

    int FindJxnNear(CPoint p) const { return tracks->FindJxnAt(p, 2); }
    int TrackCount() const { return tracks->GetTrackList().GetCount(); }
    // The track made by the last gesture: the last one in the list.
    const ::Track* NewestTrack() const
    {
        return dynamic_cast<::Track*>(tracks->GetTrackList().GetAt(TrackCount() - 1));
    }
    CTaskMgr& Undo() { return doc->GetTaskMgr(); }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    Tracks* tracks = nullptr;
    int b = -1;
};

TEST_F(DrawToolsTest, TheToolCommandsMakeTheToolsCurrent)
{
    const std::pair<int, ToolKind> commands[] = {
        {32777, ToolKind::Circle}, {32788, ToolKind::Turntable}, {32776, ToolKind::Track}};
    for (const auto& [id, kind] : commands) {
        ASSERT_TRUE(RunToolCommand(id)) << id;
        EXPECT_EQ(GetCurrentTool().GetKind(), kind) << id;
    }
    EXPECT_NE(dynamic_cast<TrackTool*>(&GetCurrentTool()), nullptr);
}

TEST_F(DrawToolsTest, APressOnAJunctionStartsTheTrackExactlyThere)
{
    for (const int flags : {0, static_cast<int>(MK_SHIFT)}) {
        const int before = TrackCount();
        Drag({902, 102}, {902, 700}, flags);
        ASSERT_EQ(TrackCount(), before + 1) << flags;
        const ::Track* t = NewestTrack();
        EXPECT_EQ(t->GetStartJxn(), b) << flags;
        EXPECT_EQ(t->GetEndPoint(0), CPoint(900, 100)) << flags;
    }
}

TEST_F(DrawToolsTest, AGuideCircleStartsATangentDragAndATurntableDoesNot)
{
    const int circle = tracks->GetCtrList().GetAt(tracks->NewCtr(2500, 1200, 300))->id;
    tracks->AddTurntable(3500, 1200, 200, nullptr);
    tracks->MarkListsChanged();

    Press({2500, 901}); // on top of the circle
    EXPECT_NE(dynamic_cast<CDragTangentTask*>(Track().GetDragTask()), nullptr);
    EXPECT_EQ(Track().GetTangentCircle(), circle);
    Move({2000, 400});
    Release({2000, 400});
    // The track leaves the circle along its tangent.
    const ::Track* t = NewestTrack();
    const CPoint start = t->GetEndPoint(0);
    EXPECT_NEAR(PointDistance(start, {2500, 1200}), 300, 1.5);
    const double dot = (start.x - 2500.0) * (2000.0 - start.x) + (start.y - 1200.0) * (400.0 - start.y);
    EXPECT_NEAR(dot / (300.0 * PointDistance(start, {2000, 400})), 0.0, 0.01);
    EXPECT_EQ(Undo().GetUndoName(), CString("New Track"));

    Press({3500, 1001}); // on top of the turntable's circle
    EXPECT_EQ(dynamic_cast<CDragTangentTask*>(Track().GetDragTask()), nullptr);
    EXPECT_NE(dynamic_cast<CDragLineTask*>(Track().GetDragTask()), nullptr);
    EXPECT_EQ(Track().GetTangentCircle(), -1);
    Release({3500, 1001});
}

TEST_F(DrawToolsTest, APressOnATrackNearAJointKeepsTheParallelSpacing)
{
    // From (700,100) on track 1, toward joint b: the start moves along track
    // 1 to where a line parallel to track 2 runs 200 units from it.
    Press({700, 100});
    const CPoint start = Track().GetPressPoint().layout;
    EXPECT_EQ(start, CPoint(453, 100));
    const double cross = ((start.x - 900.0) * 400.0 - (start.y - 100.0) * 800.0) /
                         PointDistance({900, 100}, {1700, 500});
    EXPECT_NEAR(std::abs(cross), 200.0, 1.0);
    Release({700, 100});

    Press({700, 100}, MK_SHIFT); // no snapping
    EXPECT_EQ(Track().GetPressPoint().layout, CPoint(700, 100));
    Release({700, 100}, MK_SHIFT);
}

TEST_F(DrawToolsTest, ADragWithinTheHitToleranceMakesNothing)
{
    Drag({2000, 2000}, {2003, 2003});
    EXPECT_EQ(TrackCount(), 2);
    EXPECT_EQ(Undo().GetCount(), 0);
    Drag({2000, 2000}, {2005, 2000});
    EXPECT_EQ(TrackCount(), 3);
}

TEST_F(DrawToolsTest, ControlDrawsExactlyHorizontalOrVertical)
{
    struct Case {
        CPoint to;
        CPoint end;
    } const cases[] = {{{2600, 1530}, {2600, 1500}}, {{2030, 2100}, {2000, 2100}}};
    for (const Case& c : cases) {
        Press({2000, 1500}, MK_CONTROL);
        Move(c.to, MK_CONTROL);
        EXPECT_EQ(Track().GetStatusText().Left(9), CString("length = "));
        Release(c.to, MK_CONTROL);
        EXPECT_EQ(NewestTrack()->GetEndPoint(0), CPoint(2000, 1500));
        EXPECT_EQ(NewestTrack()->GetEndPoint(1), c.end);
    }
}

TEST_F(DrawToolsTest, TheEndSnapsToAnAngleAgainstTheTrackUnlessShiftIsHeld)
{
    GetSnapOptions().SetEnabled(SNAP_PARALLEL, false);
    // From a point of track 1, 12.95 degrees off the track: frog 4's angle
    // (14.04) is within 5 degrees.
    Press({500, 100});
    Move({1500, 330});
    EXPECT_EQ(Track().GetSnapCursorIndex(), 4);
    auto* line = dynamic_cast<CDragLineTask*>(Track().GetDragTask());
    ASSERT_NE(line, nullptr);
    const CPoint end = line->GetSecondPoint();
    EXPECT_NEAR(std::atan2(end.y - 100.0, end.x - 500.0) * 180 / kPi,
                std::atan2(1.0, 4.0) * 180 / kPi, 0.1);
    Release({1500, 330});
    // The track ends there (the press split track 1, so it is found by its end).
    EXPECT_GE(FindJxnNear(end), 0);
    EXPECT_EQ(FindJxnNear({1500, 330}), -1);

    Press({500, 100}, MK_SHIFT);
    Move({1500, 330}, MK_SHIFT);
    EXPECT_EQ(Track().GetSnapCursorIndex(), -1); // the arrow
    Release({1500, 330}, MK_SHIFT);
    EXPECT_GE(FindJxnNear({1500, 330}), 0);
}

TEST_F(DrawToolsTest, AnEndOnAnOpenEndJoinsItWhereTheAngleSnapWouldMissIt)
{
    GetSnapOptions().SetEnabled(SNAP_PARALLEL, false);
    // A spur whose open end lies 12.95 degrees off track 1 as seen from
    // (500,100): frog 4's angle would put the end 19 units beside it.
    Drag({1500, 700}, {1500, 330}, MK_SHIFT);
    const int open = FindJxnNear({1500, 330});
    ASSERT_GE(open, 0);
    ASSERT_EQ(tracks->FindJxn(open)->GetLinkCount(), 1);
    const int junctions = tracks->GetJxnList().GetCount();

    Press({500, 100});
    Move({1501, 331});
    auto* line = dynamic_cast<CDragLineTask*>(Track().GetDragTask());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSecondPoint(), CPoint(1500, 330));
    EXPECT_EQ(Track().GetSnapCursorIndex(), -1);
    Release({1501, 331});
    // The spur's end joins the new track; the only new junction is where
    // the press split track 1.
    EXPECT_EQ(tracks->FindJxn(open)->GetLinkCount(), 2);
    EXPECT_EQ(tracks->GetJxnList().GetCount(), junctions + 1);
}

TEST_F(DrawToolsTest, AnEndNearAnotherCircleTakesItsTangentPointAndNoAngle)
{
    tracks->NewCtr(2500, 1200, 300);
    tracks->MarkListsChanged();
    const CPoint from(2000, 2000);
    const CPoint tangent = CircleTangent({2500, 1200}, 300, from, true).GetTangentPoint();
    const CPoint near(tangent.x + 2, tangent.y - 1);
    Press(from);
    Move(near);
    EXPECT_EQ(Track().GetSnapCursorIndex(), -1);
    auto* line = dynamic_cast<CDragLineTask*>(Track().GetDragTask());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSecondPoint(), tangent);
    Release(near);
    EXPECT_EQ(NewestTrack()->GetEndPoint(1), tangent);
}

TEST_F(DrawToolsTest, ZoomOnDragZoomsToTheRectangleOnce)
{
    GetSettings().SetBool(SettingNo::ZoomOnDrag, true);
    const float before = view->GetZoomFactor();
    Press({1000, 1000});
    EXPECT_TRUE(Track().IsZoomRect());
    Move({1200, 1100});
    Release({1200, 1100});
    EXPECT_FALSE(GetSettings().GetBool(SettingNo::ZoomOnDrag));
    EXPECT_GT(view->GetZoomFactor(), before * 2);
    // The rectangle fills the window in one direction.
    const CRect visible = view->GetVisibleRect();
    EXPECT_TRUE(visible.left <= 1000 && visible.top <= 1000 && visible.right >= 1200 &&
                visible.bottom >= 1100);
    EXPECT_TRUE(std::abs(visible.Width() - 200) <= 3 || std::abs(visible.Height() - 100) <= 3);
    EXPECT_EQ(TrackCount(), 2);
    EXPECT_EQ(Undo().GetCount(), 0);
    EXPECT_FALSE(Track().IsZoomRect());

    // A rectangle larger than the window does not zoom out.
    GetSettings().SetBool(SettingNo::ZoomOnDrag, true);
    const float zoomed = view->GetZoomFactor();
    Drag({100, 100}, {3000, 2000});
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), zoomed);
}

TEST_F(DrawToolsTest, CirclesNeedARadiusAboveTheToleranceAndTurntablesAboveOne)
{
    const int ctrs = tracks->GetCtrList().GetCount();
    Use(ToolKind::Circle);
    Drag({2000, 1500}, {2004, 1500}); // radius 4: the tolerance
    EXPECT_EQ(tracks->GetCtrList().GetCount(), ctrs);
    Press({2000, 1500});
    Move({2005, 1500});
    EXPECT_EQ(GetCurrentTool().GetStatusText().Left(9), CString("radius = "));
    Release({2005, 1500});
    ASSERT_EQ(tracks->GetCtrList().GetCount(), ctrs + 1);
    EXPECT_EQ(tracks->FindCtr(tracks->FindCtrAt({2005, 1500}, 1))->GetRadius(), 5);

    Use(ToolKind::Turntable);
    Drag({3000, 1500}, {3002, 1500});
    ASSERT_EQ(tracks->GetCtrList().GetCount(), ctrs + 2);
    const auto* table = dynamic_cast<Ctr*>(tracks->GetCtrList().GetAt(ctrs + 1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetType(), RRT_TTB);
    EXPECT_EQ(table->GetRadius(), 2);
    // One table per choice of the tool.
    EXPECT_EQ(GetCurrentTool().GetKind(), ToolKind::Track);
}

TEST_F(DrawToolsTest, EachGestureIsOneUndoStep)
{
    struct Case {
        ToolKind tool;
        const char* name;
        CPoint from, to;
    } const cases[] = {
        {ToolKind::Track, "New Track", {2000, 1500}, {2400, 1500}},
        {ToolKind::Circle, "New Circle", {2000, 1800}, {2100, 1800}},
        {ToolKind::Turntable, "New Turntable", {3000, 1800}, {3100, 1800}},
    };
    for (const Case& c : cases) {
        const int objects = TrackCount() + tracks->GetCtrList().GetCount();
        const int steps = Undo().GetCount();
        Use(c.tool);
        Drag(c.from, c.to);
        EXPECT_EQ(Undo().GetCount(), steps + 1) << c.name;
        EXPECT_EQ(Undo().GetUndoName(), CString(c.name));
        EXPECT_TRUE(doc->IsModified());
        const int made = TrackCount() + tracks->GetCtrList().GetCount();
        EXPECT_GT(made, objects) << c.name;
        ASSERT_TRUE(doc->UndoTask());
        EXPECT_EQ(TrackCount() + tracks->GetCtrList().GetCount(), objects) << c.name;
        ASSERT_TRUE(doc->RedoTask());
        EXPECT_EQ(TrackCount() + tracks->GetCtrList().GetCount(), made) << c.name;
    }
}

TEST_F(DrawToolsTest, ReleaseThrowsASwitchOnceAndAJointNever)
{
    // Joint b: two tracks.
    Press({901, 101});
    Release({901, 101});
    EXPECT_FALSE(Track().JxnThrownOnRelease());

    // A third track makes b a switch.
    const int d = tracks->GetJxnList().GetAt(tracks->NewJxn(900, 600, 0))->id;
    tracks->NewTrack(b, d, false);
    tracks->RebuildAllJxnLinks();
    tracks->ResolveAllLinks();
    tracks->MarkListsChanged();
    const Jxn* jxn = tracks->FindJxn(b);
    ASSERT_EQ(jxn->GetLinkCount(), 3);
    ASSERT_GE(jxn->GetRouteCount(), 2);
    const int route = jxn->GetCurrentRoute();
    const int tracksBefore = TrackCount();
    Press({901, 101});
    Release({901, 101});
    EXPECT_TRUE(Track().JxnThrownOnRelease());
    EXPECT_NE(jxn->GetCurrentRoute(), route); // thrown twice would be back
    EXPECT_EQ(TrackCount(), tracksBefore);
}

// A drag whose capture went before its release is over: the next press
// starts a track of its own, not the end of the lost one.
TEST_F(DrawToolsTest, APressAfterALostCaptureStartsAfresh)
{
    Press({2000, 2000});
    Move({2400, 2000});
    Track().CancelDrag(); // what the view does when the capture is lost
    Drag({3000, 2500}, {3000, 2900});
    ASSERT_EQ(TrackCount(), 3);
    EXPECT_EQ(NewestTrack()->GetEndPoint(0), CPoint(3000, 2500));
    EXPECT_EQ(NewestTrack()->GetEndPoint(1), CPoint(3000, 2900));
}

} // namespace
