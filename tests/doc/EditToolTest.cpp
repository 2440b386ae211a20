// The edit tool on a real view: what a click selects or throws, which
// presses move the selection (or a copy of it) as one undo step, the
// rubber band and its zoom, and a track end dropped on a circle's centre.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/tools/EditTool.h"

using namespace doctest;

namespace {

class EditToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
        GetSettings().SetBool(SettingNo::SelectByLocation, false);
        GetSettings().SetBool(SettingNo::AutoTrackCheck, false);
        view = OpenView(4000, 3000);
        ASSERT_TRUE(view);
        previous = SetCurrentTool(&tool);
        tracks = &view->GetLayout()->GetTracks();
        tracks->DeleteAllObjects();
    }
    void TearDown() override
    {
        SetCurrentTool(previous);
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
        ViewTest::TearDown();
    }

    int Jxn(int x, int y) { return tracks->GetJxnList().GetAt(tracks->NewJxn(x, y, 0))->id; }
    ::Track* TrackAt(int index) { return dynamic_cast<::Track*>(tracks->GetTrackList().GetAt(index)); }
    ::Track* Straight(int a, int b)
    {
        ::Track* t = TrackAt(tracks->NewTrack(a, b, false));
        Network();
        return t;
    }
    void Network()
    {
        tracks->RebuildIndexes();
        tracks->RebuildAllJxnLinks();
        tracks->ResolveAllLinks();
        tracks->MarkShapesChanged();
    }
    CPoint At(int jxn) { return tracks->FindJxn(jxn)->GetPoint(); }
    wxPoint Px(const CPoint& p) { return view->GetMapping().ToDevice(p); }

    void Click(const CPoint& p, int keys = 0)
    {
        tool.OnLButtonDown(*view, Px(p), keys);
        wxMilliSleep(5); // a click is a release later than the press
        tool.OnLButtonUp(Px(p), keys);
    }
    void Drag(const CPoint& from, const CPoint& to, int keys = 0)
    {
        tool.OnLButtonDown(*view, Px(from), keys);
        const CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
        tool.OnMouseMove(*view, Px(mid), keys | MK_LBUTTON);
        tool.OnMouseMove(*view, Px(to), keys | MK_LBUTTON);
        wxMilliSleep(5);
        tool.OnLButtonUp(Px(to), keys);
    }
    CTaskMgr& Undo() { return view->GetKZMDoc()->GetTaskMgr(); }
    int Tracks() const { return tracks->GetTrackList().GetCount(); }

    EditTool tool;
    Tool* previous = nullptr;
    CKZMView* view = nullptr;
    ::Tracks* tracks = nullptr;
};

TEST_F(EditToolTest, ClickSelectsAloneShiftTogglesAndEmptySpaceClearsAll)
{
    ::Track* left = Straight(Jxn(200, 200), Jxn(800, 200));
    ::Track* right = Straight(Jxn(200, 600), Jxn(800, 600));
    auto* train = new Train(&view->GetLayout()->GetTrains());
    view->GetLayout()->GetTrains().AddTrain(train);
    Car car;
    car.id = 7;
    Car& placed = train->AddCar(car);

    Click({500, 200});
    EXPECT_TRUE(left->IsSelected());
    EXPECT_FALSE(right->IsSelected());
    Click({500, 600});
    EXPECT_FALSE(left->IsSelected()) << "a plain click replaces the selection";
    EXPECT_TRUE(right->IsSelected());
    Click({500, 200}, MK_SHIFT);
    EXPECT_TRUE(left->IsSelected());
    EXPECT_TRUE(right->IsSelected());
    Click({500, 600}, MK_SHIFT);
    EXPECT_FALSE(right->IsSelected()) << "Shift toggles";
    EXPECT_TRUE(left->IsSelected());

    view->GetLayout()->GetTrains().SelectCar(&placed);
    Click({2000, 2000});
    EXPECT_FALSE(left->IsSelected());
    EXPECT_EQ(view->GetLayout()->GetTrains().GetSelectedCar(), nullptr);
    EXPECT_EQ(Undo().GetCount(), 0) << "selecting is no edit";
}

TEST_F(EditToolTest, DragFromAnUnselectedTrackMovesNothing)
{
    const int a = Jxn(200, 200), b = Jxn(800, 200);
    Straight(a, b);
    Drag({500, 200}, {500, 700});
    EXPECT_EQ(At(a), CPoint(200, 200));
    EXPECT_EQ(At(b), CPoint(800, 200));
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(EditToolTest, DraggingTheSelectionIsOneMoveWithUndoAndRedo)
{
    const int a = Jxn(200, 200), b = Jxn(800, 200);
    Straight(a, b);
    Click({500, 200});
    Drag({500, 200}, {500, 700});
    EXPECT_EQ(At(a), CPoint(200, 700));
    EXPECT_EQ(At(b), CPoint(800, 700));
    ASSERT_EQ(Undo().GetCount(), 1);
    EXPECT_EQ(Undo().GetUndoName(), "Move");
    EXPECT_TRUE(view->GetKZMDoc()->IsModified());

    Undo().Undo(view->GetLayout());
    EXPECT_EQ(At(a), CPoint(200, 200));
    EXPECT_EQ(At(b), CPoint(800, 200));
    Undo().Redo(view->GetLayout());
    EXPECT_EQ(At(a), CPoint(200, 700));
}

TEST_F(EditToolTest, AJiggleInsideTheClickSquareLeavesTheSelectionWhereItWas)
{
    const int a = Jxn(200, 200), b = Jxn(800, 200);
    Straight(a, b);
    Click({500, 200});
    ASSERT_LT(Px({504, 203}).x - Px({500, 200}).x, 10) << "the move stays a click";
    Drag({500, 200}, {504, 203});
    EXPECT_EQ(At(a), CPoint(200, 200));
    EXPECT_EQ(At(b), CPoint(800, 200));
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(EditToolTest, ControlDragMovesACopyAndControlClickLeavesNone)
{
    const int a = Jxn(200, 200), b = Jxn(800, 200);
    Straight(a, b);
    Click({500, 200});

    Click({500, 200}, MK_CONTROL);
    EXPECT_EQ(Tracks(), 1) << "a Control-click takes its copy back";
    EXPECT_EQ(tracks->GetJxnList().GetCount(), 2);
    EXPECT_EQ(Undo().GetCount(), 0);

    Click({500, 200});
    Drag({500, 200}, {500, 700}, MK_CONTROL);
    EXPECT_EQ(At(a), CPoint(200, 200)) << "the original stays";
    EXPECT_EQ(At(b), CPoint(800, 200));
    ASSERT_EQ(Tracks(), 2);
    ::Track* copy = TrackAt(1);
    EXPECT_EQ(tracks->FindJxn(copy->GetStartJxn())->GetPoint(), CPoint(200, 700));
    EXPECT_EQ(tracks->FindJxn(copy->GetEndJxn())->GetPoint(), CPoint(800, 700));

    ASSERT_EQ(Undo().GetCount(), 2);
    EXPECT_EQ(Undo().GetUndoName(), "Move");
    Undo().Undo(view->GetLayout());
    EXPECT_EQ(Undo().GetUndoName(), "Paste Track/Scenery");
    Undo().Undo(view->GetLayout());
    EXPECT_EQ(Tracks(), 1);
    EXPECT_EQ(At(a), CPoint(200, 200));
    Undo().Redo(view->GetLayout());
    Undo().Redo(view->GetLayout());
    EXPECT_EQ(Tracks(), 2);
}

TEST_F(EditToolTest, ClickOnAJunctionThrowsItOnce)
{
    // A switch: one track in, two out.
    const int s = Jxn(1000, 1000);
    Straight(Jxn(400, 1000), s);
    Straight(s, Jxn(1600, 1000));
    Straight(s, Jxn(1600, 1400));
    ::Jxn* sw = tracks->FindJxn(s);
    ASSERT_GE(sw->GetRouteCount(), 2);
    const int before = sw->GetCurrentRoute();
    Click({1000, 1000});
    EXPECT_EQ(sw->GetCurrentRoute(), (before + 1) % sw->GetRouteCount());
    EXPECT_EQ(At(s), CPoint(1000, 1000));
}

TEST_F(EditToolTest, JunctionsOfCurvesAndTurntablesStayPut)
{
    const int a = Jxn(1000, 600), b = Jxn(1400, 1000);
    tracks->NewCurve(a, b, CPoint(1000, 1000), 400, false, false);
    Network();
    Drag({1000, 600}, {1000, 300});
    EXPECT_EQ(At(a), CPoint(1000, 600));
    EXPECT_FALSE(tracks->FindJxn(a)->IsSelected());

    const int bridgeA = Jxn(2600, 1000), bridgeB = Jxn(3000, 1000);
    ::Track* bridge = Straight(bridgeA, bridgeB);
    tracks->NewTurntable(2800, 1000, 200, bridge->id);
    Network();
    int table = -1;
    ASSERT_TRUE(tracks->FindJxn(bridgeA)->IsAtTurntable(table));
    Drag({2600, 1000}, {2600, 1500});
    EXPECT_EQ(At(bridgeA), CPoint(2600, 1000));
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(EditToolTest, RubberBandSelectsOrZoomsOnce)
{
    ::Track* t = Straight(Jxn(200, 200), Jxn(800, 200));
    Drag({100, 100}, {900, 300});
    EXPECT_TRUE(t->IsSelected());

    Click({2000, 2000});
    GetSettings().SetBool(SettingNo::ZoomOnDrag, true);
    const float zoom = view->GetZoom();
    Drag({100, 100}, {900, 300});
    EXPECT_GT(view->GetZoom(), zoom);
    EXPECT_FALSE(GetSettings().GetBool(SettingNo::ZoomOnDrag)) << "the zoom is a one-off";
    EXPECT_FALSE(t->IsSelected());

    GetSettings().SetBool(SettingNo::ZoomOnDrag, true);
    const float zoomed = view->GetZoom();
    Drag({100, 100}, {900, 300}, MK_SHIFT);
    EXPECT_EQ(view->GetZoom(), zoomed) << "with Shift the band selects";
    EXPECT_TRUE(t->IsSelected());
    EXPECT_TRUE(GetSettings().GetBool(SettingNo::ZoomOnDrag));
}

TEST_F(EditToolTest, FreeEndDroppedOnACircleCentreJoinsAlongTheCircleInOneUndoStep)
{
    // A guide circle about (1000, 1000), radius 400; a straight leaving its
    // top to the right, and a track from below whose free end lies away.
    Ctr* circle = dynamic_cast<Ctr*>(tracks->GetCtrList().GetAt(tracks->NewCtr(1000, 1000, 400)));
    circle->type = RRT_CIR;
    Straight(Jxn(1000, 600), Jxn(1800, 600));
    const int far = Jxn(600, 1800);
    const int end = Jxn(300, 300);
    Straight(far, end);
    ASSERT_EQ(Tracks(), 2);

    Drag(At(end), {1000, 1000});
    ASSERT_EQ(Tracks(), 3) << "a curve along the circle joins the two";
    EXPECT_EQ(At(end), CPoint(600, 1000)) << "the end sits where the straight meets the circle";
    ASSERT_EQ(Undo().GetCount(), 1);
    EXPECT_EQ(Undo().GetUndoName(), "Move");

    Undo().Undo(view->GetLayout());
    EXPECT_EQ(Tracks(), 2);
    EXPECT_EQ(At(end), CPoint(300, 300));
    Undo().Redo(view->GetLayout());
    EXPECT_EQ(Tracks(), 3);
}

} // namespace
