// The edit tool on a real view: what a click selects or throws, which
// presses move the selection (or a copy of it) as one undo step, the
// rubber band and its zoom, a track end dropped on a circle's centre, and
// the drag of the track grid's lines.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "doc/MoveTasks.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/DisplayFlags.h"
#include "view/tools/EditTool.h"

using namespace doctest;

namespace {

// Fixture that calls the tool's mouse handlers directly instead of sending window events, so a
// test decides each press, move and release. Points are given in layout units and turned to pixels
// by Px just before each call. Junctions are named by id and tracks by list index or pointer. The
// helpers rely on SetUp having opened the view and emptied the track lists.
class EditToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // With ZoomOnDrag on, a rubber band zooms instead of selecting, so it starts off and the
        // one test about the zoom turns it on itself.
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
        GetSettings().SetBool(SettingNo::SelectByLocation, false);
        GetSettings().SetBool(SettingNo::AutoTrackCheck, false);
        view = OpenView(4000, 3000);
        ASSERT_TRUE(view);
        // The tool replaced here is kept, because the fixture's own tool is a member and must not
        // stay current once the fixture is gone.
        previous = SetCurrentTool(&tool);
        tracks = &view->GetLayout()->GetTracks();
        // Tests count from an empty layout: after one Straight the count is 1, and a copy made
        // from it sits at index 1.
        tracks->DeleteAllObjects();
    }
    void TearDown() override
    {
        // Put back first, while the fixture's tool still exists and before the base class closes
        // down.
        SetCurrentTool(previous);
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
        ViewTest::TearDown();
    }

    // NewJxn gives a list index; the id is taken from the object at that index, since At, FindJxn
    // and NewTrack work with ids.
    int Jxn(int x, int y) { return tracks->GetJxnList().GetAt(tracks->NewJxn(x, y, 0))->id; }
    ::Track* TrackAt(int index)
    {
        return dynamic_cast<::Track*>(tracks->GetTrackList().GetAt(index));
    }
    ::Track* Straight(int a, int b)
    {
        ::Track* t = TrackAt(tracks->NewTrack(a, b, false));
        Network();
        return t;
    }
    // Must run after tracks are added by hand and before the tool acts on them. Straight calls it
    // itself; a test that adds a curve or a turntable calls it again, as those come after the last
    // rebuild.
    void Network()
    {
        tracks->RebuildIndexes();
        tracks->RebuildAllJxnLinks();
        tracks->ResolveAllLinks();
        tracks->MarkShapesChanged();
    }
    // Looks the junction up anew at each call, so a test holds no pointer across an undo or redo.
    // The junction must exist, as the result is used unchecked.
    CPoint At(int jxn) { return tracks->FindJxn(jxn)->GetPoint(); }
    // Uses the mapping of the moment, so the same layout point still hits the same object after a
    // zoom has changed the pixels.
    wxPoint Px(const CPoint& p) { return view->GetMapping().ToDevice(p); }

    // Press and release fall on the same pixel with no move between them, which is what separates
    // this from Drag.
    void Click(const CPoint& p, int keys = 0)
    {
        tool.OnLButtonDown(*view, Px(p), keys);
        wxMilliSleep(5); // a click is a release later than the press
        tool.OnLButtonUp(Px(p), keys);
    }
    // Moves in two steps, so the tool has to add up partial moves without losing or doubling one:
    // from (500, 200) to (500, 700) it passes (500, 450) first. The moves carry MK_LBUTTON as a
    // held button does; keys adds Shift or Control to every call.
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

    // The clicks land halfway along each track, well away from its ends, because a click on a
    // junction can throw it instead.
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

    // The car selected is the one AddCar returned, not the local it was made from. It shows that a
    // click in empty space clears the train side as well as the tracks.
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
    // No click comes first, so the press finds the track unselected. The same drag after a click
    // does move it, as the next test shows.
    Drag({500, 200}, {500, 700});
    EXPECT_EQ(At(a), CPoint(200, 200));
    EXPECT_EQ(At(b), CPoint(800, 200));
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(EditToolTest, DraggingTheSelectionIsOneMoveWithUndoAndRedo)
{
    const int a = Jxn(200, 200), b = Jxn(800, 200);
    Straight(a, b);
    // Selects the track, so that the drag after it carries both junctions by the whole (0, 500),
    // from y 200 to y 700.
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
    // The drag is 4 units wide, but the click square is measured in pixels and depends on the
    // zoom. Without this check a larger zoom could turn the jiggle into a real move and fail the
    // test for the wrong reason.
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

    // The release has to remove the copied track, its two junctions and the undo step together,
    // hence the three checks.
    Click({500, 200}, MK_CONTROL);
    EXPECT_EQ(Tracks(), 1) << "a Control-click takes its copy back";
    EXPECT_EQ(tracks->GetJxnList().GetCount(), 2);
    EXPECT_EQ(Undo().GetCount(), 0);

    // Selects the original again, so the Control-drag starts from a known selection whatever the
    // Control-click left.
    Click({500, 200});
    Drag({500, 200}, {500, 700}, MK_CONTROL);
    EXPECT_EQ(At(a), CPoint(200, 200)) << "the original stays";
    EXPECT_EQ(At(b), CPoint(800, 200));
    ASSERT_EQ(Tracks(), 2);
    ::Track* copy = TrackAt(1);
    // The copy's own ends are 500 lower while the original's stay at y 200, so the copy shares no
    // junction with it.
    EXPECT_EQ(tracks->FindJxn(copy->GetStartJxn())->GetPoint(), CPoint(200, 700));
    EXPECT_EQ(tracks->FindJxn(copy->GetEndJxn())->GetPoint(), CPoint(800, 700));

    // The copy and its move are two steps, with the move on top. The first undo leaves the copy in
    // place and bares the paste; the second removes the copy. Redo needs the same two calls.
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

TEST_F(EditToolTest, EscapeTakesBackAMoveInProgressAndALongControlPressLeavesNoCopy)
{
    const int a = Jxn(200, 200), b = Jxn(800, 200);
    Straight(a, b);
    Click({500, 200});
    // Pressed and moved by hand, because Drag would end with a release and so complete the move.
    tool.OnLButtonDown(*view, Px({500, 200}), 0);
    tool.OnMouseMove(*view, Px({500, 500}), MK_LBUTTON);
    // The layout already changes during the drag, so cancelling has to put the junctions back
    // itself; no undo step exists yet to do it.
    ASSERT_EQ(At(a), CPoint(200, 500));
    tool.ClearDragState(); // Escape
    EXPECT_FALSE(tool.IsDragging());
    EXPECT_EQ(At(a), CPoint(200, 200));
    EXPECT_EQ(At(b), CPoint(800, 200));
    EXPECT_EQ(Undo().GetCount(), 0);
    EXPECT_TRUE(tracks->GetObjectsBounds(0x1 | 0x4 | 0x40 | 0x8000).IsRectEmpty())
        << "no drag marks stay behind";

    // Held past the click time without moving: neither a click nor a move.
    tool.OnLButtonDown(*view, Px({500, 200}), MK_CONTROL);
    wxMilliSleep(1050);
    tool.OnLButtonUp(Px({500, 200}), MK_CONTROL);
    // The press had Control held on a selected track, so a copy left by this release would make
    // the count 2.
    EXPECT_EQ(Tracks(), 1);
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(EditToolTest, ClickOnAJunctionThrowsItOnce)
{
    // A switch: one track in, two out.
    const int s = Jxn(1000, 1000);
    // All three tracks share the junction s, which gives it a choice of routes.
    Straight(Jxn(400, 1000), s);
    Straight(s, Jxn(1600, 1000));
    Straight(s, Jxn(1600, 1400));
    ::Jxn* sw = tracks->FindJxn(s);
    // With a single route the formula below would give the old route again, (0 + 1) % 1 = 0, and
    // the test would pass without a throw.
    ASSERT_GE(sw->GetRouteCount(), 2);
    const int before = sw->GetCurrentRoute();
    Click({1000, 1000});
    // The route moves on by one and wraps: with two routes, 0 becomes 1 and 1 becomes 0. If press
    // and release both threw it, two routes would end where they began.
    EXPECT_EQ(sw->GetCurrentRoute(), (before + 1) % sw->GetRouteCount());
    EXPECT_EQ(At(s), CPoint(1000, 1000));
}

TEST_F(EditToolTest, JunctionsOfCurvesAndTurntablesStayPut)
{
    // Both ends lie 400 from the centre (1000, 1000), one above it and one to its right, so they
    // fit the radius of the quarter curve made next.
    const int a = Jxn(1000, 600), b = Jxn(1400, 1000);
    tracks->NewCurve(a, b, CPoint(1000, 1000), 400, false, false);
    Network();
    Drag({1000, 600}, {1000, 300});
    EXPECT_EQ(At(a), CPoint(1000, 600));
    EXPECT_FALSE(tracks->FindJxn(a)->IsSelected());

    const int bridgeA = Jxn(2600, 1000), bridgeB = Jxn(3000, 1000);
    ::Track* bridge = Straight(bridgeA, bridgeB);
    // The centre is the bridge's middle and the radius half its length, so both bridge ends, at x
    // 2600 and 3000, lie on the rim.
    tracks->NewTurntable(2800, 1000, 200, bridge->id);
    Network();
    int table = -1;
    // Makes sure the junction really counts as part of a turntable; otherwise the drag below would
    // test an ordinary track end.
    ASSERT_TRUE(tracks->FindJxn(bridgeA)->IsAtTurntable(table));
    Drag({2600, 1000}, {2600, 1500});
    EXPECT_EQ(At(bridgeA), CPoint(2600, 1000));
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(EditToolTest, RubberBandSelectsOrZoomsOnce)
{
    ::Track* t = Straight(Jxn(200, 200), Jxn(800, 200));
    // Starts in empty space and encloses the whole track, which runs from x 200 to 800 at y 200.
    Drag({100, 100}, {900, 300});
    EXPECT_TRUE(t->IsSelected());

    // Clears the selection, so that the check after the zoom can tell that the band did not select
    // as well.
    Click({2000, 2000});
    GetSettings().SetBool(SettingNo::ZoomOnDrag, true);
    const float zoom = view->GetZoom();
    Drag({100, 100}, {900, 300});
    EXPECT_GT(view->GetZoom(), zoom);
    EXPECT_FALSE(GetSettings().GetBool(SettingNo::ZoomOnDrag)) << "the zoom is a one-off";
    EXPECT_FALSE(t->IsSelected());

    // The first zoom switched the setting off, so it has to be turned on again to show that Shift
    // overrides it and leaves it on.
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
    // Starts at the circle's top, 1000 - 400 = 600, and runs level, so it touches the circle there
    // without crossing it.
    Straight(Jxn(1000, 600), Jxn(1800, 600));
    const int far = Jxn(600, 1800);
    const int end = Jxn(300, 300);
    Straight(far, end);
    ASSERT_EQ(Tracks(), 2);

    // Aims at the centre, yet the end lands on the rim. The far end is at x 600, which is also the
    // circle's leftmost x (1000 - 400), so a vertical line from it touches the circle at (600,
    // 1000). The new curve then covers the quarter from there to the top.
    Drag(At(end), {1000, 1000});
    ASSERT_EQ(Tracks(), 3) << "a curve along the circle joins the two";
    EXPECT_EQ(At(end), CPoint(600, 1000)) << "the end sits where the straight meets the circle";
    // Moving the end and adding the curve must share one step, so that a single undo gives back
    // both the old end and the track count of 2.
    ASSERT_EQ(Undo().GetCount(), 1);
    EXPECT_EQ(Undo().GetUndoName(), "Move");

    Undo().Undo(view->GetLayout());
    EXPECT_EQ(Tracks(), 2);
    EXPECT_EQ(At(end), CPoint(300, 300));
    Undo().Redo(view->GetLayout());
    EXPECT_EQ(Tracks(), 3);
}

// The grid at (200, 300) with the scale's own spacing, so that applying the
// layout size keeps it as it is until a drag changes the spacing.
class EditToolGridTest : public EditToolTest {
protected:
    void SetUp() override
    {
        EditToolTest::SetUp();
        GetSettings().SetBool(SettingNo::LockGridDrag, false);
        layout = view->GetLayout();
        spacing = DefaultGridSpacing(layout->GetScale()).cx;
        layout->SetGridState({200, 300, spacing, spacing, 4000, 3000});
        // Read back from the layout rather than kept from the values passed in; the undo test
        // compares against it.
        before = layout->GetGridState();
        ASSERT_LT(200 + 2 * spacing + 400, 4000);
        // Grid lines can be grabbed only while shown; with the flag off a press on one starts a
        // rubber band.
        view->displayFlags |= VF_GRID;
        // HitTestGrid takes no view, unlike OnLButtonDown, so the tool is given one before a test
        // calls it without a press.
        tool.AttachView(view);
    }
    void TearDown() override
    {
        GetSettings().SetBool(SettingNo::LockGridDrag, false);
        EditToolTest::TearDown();
    }
    // Press and move without the release: the grid as the drag leaves it.
    void PressAndMove(const CPoint& from, const CPoint& to, int keys)
    {
        tool.OnLButtonDown(*view, Px(from), keys);
        tool.OnMouseMove(*view, Px(to), keys | MK_LBUTTON);
    }
    // After PressAndMove this completes the drag; straight after a press at the same point it
    // makes a click.
    void Release(const CPoint& at, int keys)
    {
        wxMilliSleep(5);
        tool.OnLButtonUp(Px(at), keys);
    }
    // A point on the x-th vertical line, between two horizontal ones.
    CPoint OnVertical(int x) const { return {200 + x * spacing, 300 + spacing / 2}; }

    Layout* layout = nullptr;
    int spacing = 0;
    GridState before;
};

TEST_F(EditToolGridTest, HitTestGridTellsLinesFromCrossings)
{
    const int tol = 4;
    struct Case {
        CPoint at;
        int bits;
    };
    // Bit 1 stands for a vertical line, bit 2 for a horizontal one, and 3 for a crossing. A point
    // 3 units off still hits with a tolerance of 4, also on the outer side of the origin line (200
    // - 3), while one exactly 4 off misses: the distance must be less than the tolerance.
    for (const Case& c :
         {Case{{200 + spacing, 300 + spacing / 2}, 1},
          Case{{200 + spacing / 2, 300 + 2 * spacing + 3}, 2}, Case{{200 - 3, 300 + spacing}, 3},
          Case{{200 + spacing / 2, 300 + spacing / 2}, 0}, Case{{200 + tol, 300 + spacing / 2}, 0}})
        EXPECT_EQ(tool.HitTestGrid(c.at, tol), c.bits) << c.at.x << "," << c.at.y;
}

TEST_F(EditToolGridTest, LockedOrHiddenGridLinesStartARubberBand)
{
    struct Case {
        bool locked;
        bool shown;
        bool grid;
    };
    // The last field is the expected outcome: a grid drag for the unlocked, visible grid, a rubber
    // band for the other two.
    for (const Case& c :
         {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        GetSettings().SetBool(SettingNo::LockGridDrag, c.locked);
        if (c.shown)
            view->displayFlags |= VF_GRID;
        else
            view->displayFlags &= ~VF_GRID;
        tool.OnLButtonDown(*view, Px(OnVertical(1)), 0);
        EXPECT_EQ(tool.IsGridDrag(), c.grid) << c.locked << c.shown;
        EXPECT_EQ(tool.IsRubberBand(), !c.grid) << c.locked << c.shown;
        EXPECT_EQ(layout->IsGridHandleShown(), c.grid);
        // Releases where it pressed, so each case ends as a click and the next one starts with no
        // drag under way and the grid unmoved.
        Release(OnVertical(1), 0);
        EXPECT_FALSE(layout->IsGridHandleShown());
    }
    EXPECT_EQ(Undo().GetCount(), 0) << "a click moves no grid";
    EXPECT_EQ(layout->GetGridOrigin(), CPoint(200, 300));
}

TEST_F(EditToolGridTest, ShiftMovesTheGridAndAPlainDragStretchesIt)
{
    // A vertical line is held, so of the (150, 40) only the 150 counts: the origin goes from x 200
    // to 350 and y stays 300.
    PressAndMove(OnVertical(1), OnVertical(1) + CPoint(150, 40), MK_SHIFT);
    EXPECT_EQ(layout->GetGridOrigin(), CPoint(350, 300)) << "only the held axis moves";
    EXPECT_EQ(layout->GetGridSpacing(), CSize(spacing, spacing));
    Release(OnVertical(1) + CPoint(150, 40), MK_SHIFT);
    EXPECT_EQ(Undo().GetUndoName(), "Adjust Grid");
    // Each part undoes its own drag, because OnVertical and the expected values assume the origin
    // (200, 300) and the first spacing.
    Undo().Undo(layout);

    // The second line from the origin, pulled 400 further: the origin line
    // stays and each cell takes half of the way.
    PressAndMove(OnVertical(2), OnVertical(2) + CPoint(400, 0), 0);
    // Checked before the release, since letting go of a stretched grid rescales the layout and
    // brings the spacing back to the scale's own.
    EXPECT_EQ(layout->GetGridOrigin(), CPoint(200, 300));
    EXPECT_EQ(layout->GetGridSpacing(), CSize(spacing + 200, spacing));
    // Second line at x 250 would mean (250 - 200) / 2 = 25 per cell; the spacing stops at
    // kMinSpacing instead.
    tool.OnMouseMove(*view, Px(CPoint(250, 300 + spacing / 2)), MK_LBUTTON);
    EXPECT_EQ(layout->GetGridSpacing().cx, CDragGridTask::kMinSpacing);
    Release(CPoint(250, 300 + spacing / 2), 0);
    Undo().Undo(layout);

    // A crossing stretches both axes alike.
    const CPoint cross(200 + 2 * spacing, 300 + spacing);
    // The pull is level, 400 over two columns, or 200 a cell. The rows grow by the same 200
    // although the pointer never moved in y.
    PressAndMove(cross, cross + CPoint(400, 0), 0);
    EXPECT_EQ(layout->GetGridSpacing(), CSize(spacing + 200, spacing + 200));
    Release(cross + CPoint(400, 0), 0);
    Undo().Undo(layout);

    // The origin line has nothing to stretch against.
    const int steps = Undo().GetCount();
    PressAndMove(OnVertical(0), OnVertical(0) + CPoint(300, 0), 0);
    EXPECT_EQ(layout->GetGridOrigin(), CPoint(200, 300));
    EXPECT_EQ(layout->GetGridSpacing(), CSize(spacing, spacing));
    Release(OnVertical(0) + CPoint(300, 0), 0);
    // Compared with a count taken just before the drag, not with zero, since this test has already
    // made and undone other steps.
    EXPECT_EQ(Undo().GetCount(), steps) << "an unchanged grid is no undo step";
}

TEST_F(EditToolGridTest, AStretchIsOneAdjustGridStepThatUndoesGridAndSize)
{
    // The junctions stand on the first and second grid lines from the origin, so their distance
    // from it should follow the grid's scaling.
    const int a = Jxn(200 + spacing, 1000), b = Jxn(200 + 2 * spacing, 1000);
    Straight(a, b);
    LayoutDimensions dims;
    layout->GetDimensions(dims);
    dims.bgOriginX = 100;
    dims.bgOriginY = 200;
    dims.bgWidth = 2000;
    dims.bgHeight = 1500;
    layout->SetDimensions(dims);
    // Clears the modified flag after the setup, so that finding it set below is owed to the drag.
    view->GetKZMDoc()->Modify(false);
    PressAndMove(OnVertical(2), OnVertical(2) + CPoint(400, 0), 0);
    Release(OnVertical(2) + CPoint(400, 0), 0);
    ASSERT_EQ(Undo().GetCount(), 1);
    EXPECT_EQ(Undo().GetUndoName(), "Adjust Grid");
    EXPECT_TRUE(view->GetKZMDoc()->IsModified());
    EXPECT_FALSE(layout->IsGridHandleShown());
    // The dragged spacing becomes the scale's own: everything shrinks.
    const GridState after = layout->GetGridState();
    // The drag left spacing + 200 and the release turns that back into spacing, so the layout is
    // scaled by a factor below one. The checks that follow ask only for smaller values, not exact
    // ones.
    EXPECT_EQ(after.spacingX, spacing);
    EXPECT_LT(after.width, 4000);
    EXPECT_LT(after.height, 3000);
    // Kept so that the redo can be held to the very same point.
    const CPoint movedB = At(b);
    EXPECT_LT(movedB.x, 200 + 2 * spacing);
    LayoutDimensions scaled;
    layout->GetDimensions(scaled);
    EXPECT_LT(scaled.bgWidth, 2000) << "the picture shrinks with the rest";

    ASSERT_TRUE(view->GetKZMDoc()->UndoTask());
    const GridState undone = layout->GetGridState();
    // One undo has to restore the grid, the layout size, the junctions and the background picture
    // together; each is compared with its value before the drag.
    EXPECT_EQ(CPoint(undone.originX, undone.originY), CPoint(before.originX, before.originY));
    EXPECT_EQ(CSize(undone.spacingX, undone.spacingY), CSize(before.spacingX, before.spacingY));
    EXPECT_EQ(CSize(undone.width, undone.height), CSize(4000, 3000));
    EXPECT_EQ(At(a), CPoint(200 + spacing, 1000));
    EXPECT_EQ(At(b), CPoint(200 + 2 * spacing, 1000));
    LayoutDimensions back;
    layout->GetDimensions(back);
    EXPECT_EQ(CRect(back.bgOriginX, back.bgOriginY, back.bgWidth, back.bgHeight),
              CRect(100, 200, 2000, 1500));

    ASSERT_TRUE(view->GetKZMDoc()->RedoTask());
    const GridState redone = layout->GetGridState();
    // Redo must land on the values of the first run. Scaling an already scaled layout, or rounding
    // differently, would show up here.
    EXPECT_EQ(CSize(redone.width, redone.height), CSize(after.width, after.height));
    EXPECT_EQ(CPoint(redone.originX, redone.originY), CPoint(after.originX, after.originY));
    EXPECT_EQ(redone.spacingX, spacing);
    EXPECT_EQ(At(b), movedB);
    layout->GetDimensions(back);
    EXPECT_EQ(back.bgWidth, scaled.bgWidth);
}

} // namespace
