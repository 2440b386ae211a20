// The scenery tool on a real view: shapes drawn with the grid snap and the
// Shift diagonal, what clicks select, the vertex handles of polygons,
// polylines extended and joined by drawn lines, the text prompt, the
// painter and its dropper, and the application's scenery commands.
//
// The view shows the layout at one pixel per layout unit; the tests speak
// in layout units.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/utils.h>

#include "MessageBox.h"

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/ModalRun.h"
#include "kit/ScreenPixel.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Tracks.h"
#include "undo/ScnSelTasks.h"
#include "undo/TaskMgr.h"
#include "view/DisplayFlags.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/ToolBox.h"

using namespace doctest;

namespace {

// Each test calls the scenery tool's mouse handlers directly, with layout points turned into
// device points, and then reads the result from the track lists, the undo stack and the document's
// modified flag. SetUp gives it an emptied layout and fixed settings, so object counts and
// coordinates start from known values. Add, Polygon and Line put objects straight into the lists
// without the tool, and the tests count on that leaving no undo step. The tool and the settings
// outlive a test, so TearDown sets both back.
class SceneryToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        GetSettings().SetInt(SettingNo::ClickSizePixels, 0);
        GetSettings()[SettingNo::PolyAutoSmooth].value = "0";
        GetSettings()[SettingNo::SceneryGridSize].value = "100";
        view = OpenView(2000, 1500);
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        tracks = &doc->GetLayout().GetTracks();
        // Count() and Newest() look at the whole scenery list, so nothing the opened layout
        // brought along may stay in it.
        tracks->DeleteAllObjects();
        // Off by default so that drawn corners keep their exact coordinates; a test that wants
        // snapping sets the flag itself.
        view->displayFlags &= ~VF_SCENERY_GRID;
        tool = static_cast<SceneryTool*>(FindTool(ToolKind::Scenery));
        ASSERT_NE(tool, nullptr);
        SwitchTool(*tool);
        // The handlers are called without real pointer movement over the canvas, so the tool is
        // told its view here.
        tool->SetView(view);
        tool->SetLayer(0);
        tool->SetShapeKind(SHAPE_RECT);
    }
    void TearDown() override
    {
        GetSettings().SetInt(SettingNo::ClickSizePixels, 10);
        GetSettings()[SettingNo::PolyAutoSmooth].value = "0";
        GetSettings()[SettingNo::SceneryGridSize].value = "100";
        // The scenery tool was given this test's view, so another tool takes over before the base
        // class tears down.
        SwitchTool(*FindTool(ToolKind::Run));
        ViewTest::TearDown();
    }

    wxPoint Px(const CPoint& p) { return view->GetMapping().ToDevice(p); }
    void Click(const CPoint& p, int keys = 0)
    {
        tool->OnLButtonDown(*view, Px(p), keys);
        wxMilliSleep(5); // a click is a release later than the press
        tool->OnLButtonUp(Px(p), keys);
    }
    // Sends a press, a move to the midpoint, a move to the end and a release. From (120, 130) to
    // (380, 460) the midpoint is (250, 295). The moves carry MK_LBUTTON in addition to the
    // caller's keys, as moves with the button held do.
    void Drag(const CPoint& from, const CPoint& to, int keys = 0)
    {
        tool->OnLButtonDown(*view, Px(from), keys);
        const CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
        tool->OnMouseMove(*view, Px(mid), keys | MK_LBUTTON);
        tool->OnMouseMove(*view, Px(to), keys | MK_LBUTTON);
        wxMilliSleep(5);
        tool->OnLButtonUp(Px(to), keys);
    }

    // NewScnObj returns the index of the new object, which GetAt turns into the pointer. The lists
    // are marked as changed by hand because the object did not come through the tool.
    ScnObj* Add(const CRect& r, int kind = SCN_RECT)
    {
        auto* obj = dynamic_cast<ScnObj*>(tracks->GetScenery().GetAt(tracks->NewScnObj(r, kind)));
        tracks->MarkListsChanged();
        return obj;
    }
    PolyObj* Polygon(const CRect& r)
    {
        auto* poly = dynamic_cast<PolyObj*>(tracks->GetScenery().GetAt(tracks->NewPolyFromRect(r)));
        tracks->MarkListsChanged();
        return poly;
    }
    PolyObj* Line(const CPoint& a, const CPoint& b)
    {
        auto* poly = dynamic_cast<PolyObj*>(tracks->GetScenery().GetAt(tracks->NewPolyObj(a, b)));
        tracks->MarkListsChanged();
        return poly;
    }
    int Count() const { return tracks->GetScenery().GetCount(); }
    // Takes the last entry of the list as the newest. On an empty list the index would be -1, so a
    // test makes sure of the count before it relies on the result.
    ScnObj* Newest() const
    {
        return dynamic_cast<ScnObj*>(tracks->GetScenery().GetAt(Count() - 1));
    }
    // Works on a copy, so the object's own rectangle keeps the orientation it was drawn with while
    // the test compares ordered sides.
    static CRect Norm(CRect r)
    {
        r.NormalizeRect();
        return r;
    }
    // A drawn line, started with nothing selected (a press on a selected
    // object would move it).
    void LineDrag(const CPoint& from, const CPoint& to, int keys = 0)
    {
        // Without this the polyline extended by one drag could still be selected at the next, and
        // a press on its end would drag it instead of drawing.
        tracks->DeselectAll();
        Drag(from, to, keys);
    }
    CTaskMgr& Undo() { return doc->GetTaskMgr(); }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    Tracks* tracks = nullptr;
    SceneryTool* tool = nullptr;
};

TEST_F(SceneryToolTest, RectanglesSnapToTheGridOrKeepTheShiftDiagonal)
{
    view->displayFlags |= VF_SCENERY_GRID;
    Drag({120, 130}, {380, 460});
    ASSERT_EQ(Count(), 1);
    // With the grid of 100 from SetUp each coordinate goes to its nearest multiple: 120 and 130 to
    // 100, 380 to 400 and 460 to 500.
    EXPECT_EQ(Norm(Newest()->rect), CRect(100, 100, 400, 500));
    EXPECT_EQ(Newest()->GetLayer(), 0);
    EXPECT_EQ(Undo().GetCount(), 1);
    EXPECT_TRUE(doc->IsModified());

    // A grid of no size snaps nothing.
    for (const char* size : {"0", "-20", "0.4"}) {
        // Zero, a negative size and 0.4, which rounds to 0, must all behave as no grid even though
        // the grid flag is still set.
        GetSettings()[SettingNo::SceneryGridSize].value = size;
        Drag({520, 130}, {690, 260});
        ASSERT_EQ(Count(), 2) << size;
        EXPECT_EQ(Norm(Newest()->rect), CRect(520, 130, 690, 260)) << size;
        // Takes the rectangle away again, so that each pass starts with one object and expects
        // two.
        Undo().Undo(&doc->GetLayout());
    }

    // Without the grid, Shift keeps the corner on the diagonal of the press.
    view->displayFlags &= ~VF_SCENERY_GRID;
    // The drag is 180 wide and 80 high, so equal sides can only come from the Shift rule. The test
    // does not fix which of the two lengths wins.
    Drag({520, 100}, {700, 180}, MK_SHIFT);
    ASSERT_EQ(Count(), 2);
    const CRect r = Norm(Newest()->rect);
    EXPECT_EQ(r.Width(), r.Height());
    EXPECT_EQ(r.TopLeft(), CPoint(520, 100));

    // On the background layer.
    tool->SetLayer(1);
    tool->SetShapeKind(SHAPE_ELLIPSE);
    Drag({200, 300}, {260, 360});
    // The snapped rectangle, the Shift square and this ellipse; the three from the loop were
    // undone.
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Newest()->GetKind(), SCN_ELLIPSE);
    EXPECT_EQ(Newest()->GetLayer(), 1);
}

TEST_F(SceneryToolTest, MovedObjectsLandOnTheGridAndControlMovesACopy)
{
    tool->SetShapeKind(SHAPE_SELECT);
    ScnObj* a = Add({110, 120, 210, 220});
    Click({150, 150});
    ASSERT_TRUE(a->IsSelected());

    // The top-left object, not the press point, lands on the grid.
    view->displayFlags |= VF_SCENERY_GRID;
    // The drag is 290 by 250 and would carry the corner from (110, 120) to (400, 370). Since 370
    // is off the grid, the check on y fails if the move is not snapped.
    Drag({150, 150}, {440, 370});
    EXPECT_EQ(Norm(a->rect).TopLeft().x % 100, 0) << Norm(a->rect).left;
    EXPECT_EQ(Norm(a->rect).TopLeft().y % 100, 0) << Norm(a->rect).top;
    ASSERT_EQ(Undo().GetCount(), 1);
    Undo().Undo(&doc->GetLayout());
    EXPECT_EQ(Norm(a->rect), CRect(110, 120, 210, 220));
    view->displayFlags &= ~VF_SCENERY_GRID;

    // Control: a copy moves, the original stays where it was.
    a->Select();
    // The move just undone could still be redone; it is dropped so that the count taken next has
    // no leftover step in it.
    Undo().DropRedoTail();
    const int before = Undo().GetCount();
    Drag({150, 150}, {550, 150}, MK_CONTROL);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Norm(a->rect), CRect(110, 120, 210, 220));
    // The copy starts on the original's left side, 110, and is dragged 400 to the right.
    EXPECT_EQ(Norm(Newest()->rect).left, 510);
    EXPECT_EQ(Undo().GetCount(), before + 2) << "the copy and its move";
    // A Control-click leaves no copy behind.
    tracks->DeselectAll();
    // Only the original is selected now, so the press at (150, 150) meets a selected object, as it
    // did before the Control drag.
    a->Select();
    Click({150, 150}, MK_CONTROL);
    EXPECT_EQ(Count(), 2);

    // The move goes back first, onto the original; then the copy goes.
    EXPECT_EQ(Undo().GetUndoName(), "Move Scenery");
    Undo().Undo(&doc->GetLayout());
    // The copy is still the last object; with its move undone it lies exactly over the original,
    // and the next undo removes it.
    EXPECT_EQ(Norm(Newest()->rect), CRect(110, 120, 210, 220));
    EXPECT_EQ(Undo().GetUndoName(), "Paste Track/Scenery");
    Undo().Undo(&doc->GetLayout());
    EXPECT_EQ(Count(), 1);
}

TEST(SceneryGridSnap, RoundsTheSizeAndLeavesPointsWithoutAGrid)
{
    // A half goes up: 149 falls to 100 while 150 rises to 200.
    EXPECT_EQ(SnapPointToGrid({149, 150}, 100), CPoint(100, 200));
    EXPECT_EQ(SnapPointToGrid({149, 150}, 0), CPoint(149, 150));
    EXPECT_EQ(SnapPointToGrid({149, 150}, -5), CPoint(149, 150));
    SettingEntry& size = GetSettings()[SettingNo::SceneryGridSize];
    const CString kept = size.value;
    // The text is read as a decimal number and rounded, so 49.5 gives 50 and 49.4 gives 49.
    // Negative values, text that is no number and a value too large for an int all give 0, which
    // means no grid.
    const std::pair<const char*, int> cases[] = {
        {"100", 100}, {"49.5", 50}, {"49.4", 49}, {"0.4", 0}, {"-3", 0}, {"x", 0}, {"1e30", 0}};
    for (const auto& [text, grid] : cases) {
        size.value = text;
        EXPECT_EQ(GetSceneryGridSize(), grid) << text;
    }
    // The loop uses EXPECT, which does not leave the test on a failure, so this line is reached
    // and later tests get the old size.
    size.value = kept;
}

TEST_F(SceneryToolTest, ClickSelectsAloneShiftTogglesAndEmptySpaceClears)
{
    tool->SetShapeKind(SHAPE_SELECT);
    ScnObj* a = Add({100, 100, 200, 200});
    ScnObj* b = Add({400, 100, 500, 200});
    ScnObj* back = Add({100, 300, 200, 400});
    back->SetLayer(1);

    Click({150, 150});
    EXPECT_TRUE(a->IsSelected());
    Click({450, 150});
    EXPECT_FALSE(a->IsSelected()) << "a plain click replaces the selection";
    EXPECT_TRUE(b->IsSelected());
    Click({150, 150}, MK_SHIFT);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    Click({450, 150}, MK_SHIFT);
    EXPECT_FALSE(b->IsSelected()) << "Shift toggles";
    EXPECT_TRUE(a->IsSelected());
    // The point lies inside the background object. As that is not hit, the click counts as one on
    // empty space and clears the selection of the first object too.
    Click({150, 350});
    EXPECT_FALSE(back->IsSelected()) << "the other layer's objects are not hit";
    EXPECT_FALSE(a->IsSelected());
    // Selects an object again, so that the next click has something to clear.
    Click({150, 150});
    Click({700, 450});
    EXPECT_FALSE(a->IsSelected()) << "a click on empty space clears";
    EXPECT_EQ(Undo().GetCount(), 0) << "selecting is no edit";

    // The rubber band takes what lies wholly inside it, on the layer.
    Drag({50, 50}, {550, 450});
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(back->IsSelected());
    EXPECT_EQ(Count(), 3) << "a band in selection mode draws nothing";
}

TEST_F(SceneryToolTest, ClickingASelectedPolygonTogglesItsVerticesOneAtATime)
{
    tool->SetShapeKind(SHAPE_POLYGON);
    PolyObj* p = Polygon({100, 100, 300, 300});
    PolyObj* q = Polygon({400, 100, 600, 300});
    ASSERT_TRUE(p && q);

    Click({200, 200});
    EXPECT_TRUE(p->IsSelected());
    EXPECT_FALSE(p->IsEditPoints()) << "the first click selects";
    Click({200, 200});
    EXPECT_TRUE(p->IsEditPoints()) << "a click on the selected polygon shows its vertices";
    // The first polygon still shows its vertices here, so this click must select the other one
    // without passing that state on to it.
    Click({500, 200});
    EXPECT_TRUE(q->IsSelected());
    EXPECT_FALSE(q->IsEditPoints());
    Click({500, 200});
    EXPECT_TRUE(q->IsEditPoints());
    EXPECT_FALSE(p->IsEditPoints()) << "only one polygon shows its vertices";
    Click({500, 200});
    EXPECT_FALSE(q->IsEditPoints()) << "and a further click hides them";
    EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(SceneryToolTest, LinesFromPolylineEndsExtendOrJoinAndShiftInvertsAutoSmooth)
{
    tool->SetShapeKind(SHAPE_LINE);
    PolyObj* a = Line({100, 100}, {300, 100});
    ASSERT_NE(a, nullptr);

    // Without Shift and PolyAutoSmooth "0": a plain extension.
    LineDrag({300, 100}, {300, 300});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(a->GetVertexPoints().size(), 3u);
    EXPECT_TRUE(a->GetSmooth().empty());
    // Shift smooths the joint.
    LineDrag({300, 300}, {500, 300}, MK_SHIFT);
    EXPECT_EQ(a->GetVertexPoints().size(), 4u);
    EXPECT_FALSE(a->GetSmooth().empty());
    // Back to three points, so that the same segment can be drawn again under the other setting.
    Undo().Undo(&doc->GetLayout());
    EXPECT_EQ(a->GetVertexPoints().size(), 3u);

    // With PolyAutoSmooth "1" it is the other way round.
    GetSettings()[SettingNo::PolyAutoSmooth].value = "1";
    LineDrag({300, 300}, {500, 300}, MK_SHIFT);
    EXPECT_TRUE(a->GetSmooth().empty()) << "Shift switches the smoothing off";
    Undo().Undo(&doc->GetLayout());
    // This one is not undone: the polyline now has four points and ends at (500, 300), where the
    // joining line below begins.
    LineDrag({300, 300}, {500, 300});
    EXPECT_FALSE(a->GetSmooth().empty());
    GetSettings()[SettingNo::PolyAutoSmooth].value = "0";

    // A line between the ends of two polylines joins them.
    PolyObj* b = Line({700, 300}, {700, 450});
    // Taken before the join, 4 + 2 = 6. Both ends of the joining line fall on existing vertices,
    // so the sum must not grow. The second pointer is not used after the join, since its object
    // leaves the list.
    const size_t before = a->GetVertexPoints().size() + b->GetVertexPoints().size();
    LineDrag({500, 300}, {700, 300});
    ASSERT_EQ(Count(), 1) << "the second polyline went into the first";
    EXPECT_EQ(a->GetVertexPoints().size(), before);

    // Away from any end a line starts a new polyline on the layer.
    LineDrag({100, 400}, {200, 450});
    ASSERT_EQ(Count(), 2);
    EXPECT_TRUE(Newest()->IsPoly());
}

TEST_F(SceneryToolTest, TheTextPromptNamesTheTextAndCancellingMakesNothing)
{
    tool->SetShapeKind(SHAPE_TEXT);
    {
        ScriptedDialogs script;
        script.AnswerWith(IDCANCEL);
        Drag({100, 100}, {400, 200});
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].title, "Scenery Object Text");
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Undo().GetCount(), 0);
    EXPECT_FALSE(doc->IsModified());

    ScriptedDialogs script;
    script.Answer([](wxDialog& d) {
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_INPUT_EDIT));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetValue(), "text");
        edit->SetValue("Depot");
        wxWindow* ok = d.FindWindow(IDOK);
        ASSERT_NE(ok, nullptr);
        // The OK button gets a real button event, so the dialog closes through its own handling
        // and passes on the edited text.
        wxCommandEvent click(wxEVT_BUTTON, IDOK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
    });
    Drag({100, 100}, {400, 200});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Newest()->GetKind(), SCN_TEXT);
    EXPECT_EQ(Newest()->GetText(), "Depot");
}

TEST_F(SceneryToolTest, ThePainterRecoloursAndItsDropperPicksStyleOrScreenColour)
{
    tool->SetShapeKind(SHAPE_RECOLOR);
    // The dropper reads the screen: everything lies in the window.
    const CPoint o = view->GetVisibleRect().TopLeft();
    auto at = [&o](int x, int y) { return CPoint(o.x + x, o.y + y); };
    ScnObj* a = Add({at(100, 100), at(300, 300)});
    ScnObj* b = Add({at(400, 100), at(600, 300)});
    ScnObjStyle blue = ScnObjStyle::NewObjectStyle();
    // A COLORREF holds blue in its high byte and red in its low one, so 0xFF0000 is blue and
    // 0x0000FF, used for the painter below, is red.
    blue.fill.color = 0xFF0000;
    blue.lineWidth = 3;
    b->SetStyle(blue);
    // A reference to the style the painter works with, not a copy. The old value is kept and
    // written back on both ways out of the test.
    ScnObjStyle& painter = GetPainterStyle();
    const ScnObjStyle kept = painter;
    painter = ScnObjStyle::NewObjectStyle();
    painter.fill.color = 0x0000FF;

    Click(at(200, 200));
    EXPECT_EQ(a->GetStyle().fill.color, 0x0000FFu);
    EXPECT_EQ(Undo().GetCount(), 1);
    Drag(at(200, 200), at(250, 250));
    EXPECT_EQ(Undo().GetCount(), 1) << "a drag of the painter does nothing";

    if (!ScreenPixelsReadable()) {
        // GTEST_SKIP returns from the test at once, so the style has to be restored first.
        painter = kept;
        GTEST_SKIP() << "the screen cannot be read here";
    }
    // The dropper over an object takes its style.
    view->GetFrame()->Raise();
    Pump();
    auto pointAt = [&](const CPoint& p) {
        const wxPoint px = Px(p);
        view->GetCanvas()->WarpPointer(px.x, px.y);
        Pump();
    };
    pointAt(at(500, 200));
    // Entering key mode makes the dropper pick from what lies under the pointer, which is why the
    // pointer is moved first.
    tool->SetKeyMode(true);
    EXPECT_TRUE(tool->IsKeyHeld());
    tool->SetKeyMode(false);
    EXPECT_EQ(painter, blue);

    // Over empty space: a plain style of the screen's colour there.
    pointAt(at(700, 400));
    // The colour is read from the screen itself, so the canvas is repainted before the pixel is
    // taken.
    view->GetCanvas()->Refresh();
    view->GetCanvas()->Update();
    Pump();
    const COLORREF screen = GetPixelAtCursor(CPoint(0, 0));
    tool->SetKeyMode(true);
    tool->SetKeyMode(false);
    // The painter still holds the blue style with its line width of 3. Comparing whole styles
    // shows that the dropper replaced everything, not just the fill colour.
    ScnObjStyle expected = ScnObjStyle::NewObjectStyle();
    expected.fill.color = screen;
    EXPECT_EQ(painter, expected);
    painter = kept;
}

TEST_F(SceneryToolTest, TheSceneryCommandsChooseShapeAndLayerThroughTheMainFrame)
{
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    auto command = [&frame](int id) {
        wxCommandEvent event(wxEVT_MENU, UiIdForCommand(id));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        Pump();
    };
    // Asks the frame as a menu or tool bar update would. GetSetChecked is true only if a handler
    // set the check mark, so a command that nobody answers counts as unchecked.
    auto checked = [&frame](int id) {
        wxUpdateUIEvent event(UiIdForCommand(id));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    };
    // Starts from another tool, a clean document and a hidden background layer, so that each
    // change checked below must come from the commands.
    SwitchTool(*FindTool(ToolKind::Run));
    doc->Modify(false);
    view->SetSceneryLayersShown(true, false);

    command(33116);
    EXPECT_EQ(&GetCurrentTool(), tool);
    EXPECT_EQ(tool->GetShapeKind(), SHAPE_RECT);
    EXPECT_TRUE(checked(33116));
    EXPECT_FALSE(checked(33121));
    EXPECT_FALSE(doc->IsModified()) << "choosing a tool changes no layout";

    command(33121);
    EXPECT_EQ(tool->GetShapeKind(), SHAPE_SELECT);
    EXPECT_TRUE(checked(33121));
    EXPECT_FALSE(checked(33116));

    ScnObj* obj = Add({100, 100, 200, 200});
    obj->Select();
    // Choosing the background layer has to do four things at once: set the tool's layer, keep the
    // tool, drop the selection and show the layer hidden above.
    command(33125);
    EXPECT_EQ(tool->GetLayer(), 1);
    EXPECT_EQ(&GetCurrentTool(), tool);
    EXPECT_FALSE(obj->IsSelected()) << "the tool starts afresh on the layer";
    EXPECT_TRUE(view->IsSceneryLayerShown(false)) << "the background is shown";
    EXPECT_TRUE(view->IsSceneryLayerShown(true));
    EXPECT_TRUE(checked(33125));
    EXPECT_FALSE(checked(33124));
    command(33124);
    EXPECT_EQ(tool->GetLayer(), 0);
    EXPECT_TRUE(checked(33124));
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
