// The document's scenery commands driven as menu commands through the
// main window to the active layout, with the scenery tool current and the
// object of a right click as the context: what each enables, what it
// changes, and what Undo gives back.
#include <gtest/gtest.h>

#include <wx/event.h>

#include "doc/DocOps.h"
#include "doc/DocTestFixture.h"
#include "doc/SceneryCommandServices.h"
#include "doc/SceneryCommands.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObjList.h"
#include "scenery/ScnObjStyle.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "undo/ScnSelTasks.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/SceneryTool.h"

using namespace doctest;

namespace {

// Runs commands on a new layout with a scenery tool of its own as the current tool. Rect and Poly
// put objects in directly, without an undo step, Context plays the right click, and Run and Update
// go through the main window. The tracks pointer leads into the open document and is good only as
// long as that is.
class SceneryCommandsTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = New();
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->GetFirstView());
        // The tool that was current is kept for TearDown, because the fixture's own tool is a
        // member and disappears with it.
        previous = SetCurrentTool(&tool);
        tracks = &doc->GetLayout().GetTracks();
        // This setting and the copied style belong to the program and not to the document, so an
        // earlier test could have left them on. Closing a polygon would then join lines, and Paste
        // would have a style to offer.
        GetSettings().SetBool(SettingNo::ClosePolySpecial, false);
        SetScnStyleCopied(false);
    }
    void TearDown() override
    {
        // The same values Context gives for empty ground. The tool is taken out of use before the
        // base closes down, so nothing is left pointing at a member about to be destroyed.
        tool.hoverNumber = -1;
        tool.hoverKind = 0;
        SetCurrentTool(previous);
        GetSettings().SetBool(SettingNo::ClosePolySpecial, false);
        DocTest::TearDown();
    }

    ScnObjList& Scenery() { return tracks->GetScenery(); }
    // Gives null when the item is not a ScnObj. Index 0 is the bottom of the drawing order.
    ScnObj* At(int index) { return dynamic_cast<ScnObj*>(Scenery().GetAt(index)); }
    // NewScnObj answers with an index, which At turns into the object. The ellipse kind serves the
    // tests of commands that accept rectangles only.
    ScnObj* Rect(const CRect& r, int kind = SCN_RECT)
    {
        ScnObj* obj = At(tracks->NewScnObj(r, kind));
        tracks->MarkListsChanged();
        return obj;
    }
    // Built by hand, so the steps matter: the points go in before the bounds are worked out from
    // them, and the list is marked as changed after the line is added. The object is handed to the
    // scenery list; the pointer returned is for looking at, not for deleting.
    PolyObj* Poly(const std::vector<CPoint>& points, bool closed = false)
    {
        auto* poly = new PolyObj(tracks);
        poly->SetClosed(closed);
        poly->SetFromPoints(points);
        poly->RecalcBounds();
        Scenery().Add(poly);
        tracks->MarkListsChanged();
        return poly;
    }
    // The right click: the object under it and the point it was made at.
    void Context(const ScnObj* obj, const CPoint& at = CPoint(), int segment = 0)
    {
        // A null object stands for a click on empty ground: number -1 and kind 0.
        tool.hoverNumber = obj ? obj->id : -1;
        tool.hoverKind = obj ? static_cast<int>(KIND_SCENERY) : 0;
        doc->GetFirstView()->contextPoint = at;
        // Segments count from 1, and 0 means that the click hit none.
        doc->GetFirstView()->contextSegment = segment;
    }
    // As the menu item sends it: through the main window to the active layout.
    void Run(int id) { FrameCommand(id); }
    // Asks for the state by the same route as the menu, through the main window, so a command the
    // window fails to pass on to the layout shows up as disabled.
    CommandUi Update(int id) { return UpdateCommand(Frame(), UiIdForCommand(id)); }
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    // Open lines are PolyObj too and are counted along with closed polygons.
    int PolygonCount()
    {
        int n = 0;
        for (CObj* obj : Scenery().Items())
            n += dynamic_cast<PolyObj*>(obj) != nullptr;
        return n;
    }
    // The position is the index of the last step done and is -1 on an empty stack, so one more
    // gives the number of steps that can be undone.
    int TaskCount() const { return doc->GetTaskMgr().GetPosition() + 1; }

    CKZMDoc* doc = nullptr;
    Tracks* tracks = nullptr;
    SceneryTool tool;
    Tool* previous = nullptr;
};

// A group nested as deep as a layout file can hold takes no further group:
// the command says so and leaves the document as it was.
TEST_F(SceneryCommandsTest, GroupRefusedPastTheNestingAFileReadsBack)
{
    ScnObj* deep = Rect(CRect(0, 0, 100, 100));
    deep->Select();
    // GroupSelected accepts a single selected object, unlike the menu command, so each pass wraps
    // the last group in another. It returns null when the depth is used up, and that ends the
    // loop; the limit of 300 keeps it from running on if the refusal never comes.
    for (int levels = 0; GroupObj* g = Scenery().GroupSelected(); ++levels) {
        ASSERT_LT(levels, 300);
        deep = g;
    }
    // The refusal that ended the loop has shown a box of its own. It is cleared so that the text
    // read further down can come only from the menu command.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    boxes.Clear();
    // The command needs two selected objects, so a plain rectangle joins the deep group.
    Rect(CRect(200, 0, 300, 100))->Select();
    ASSERT_TRUE(deep->IsSelected());
    doc->Modify(false);
    const int tasks = TaskCount();
    // The command is still offered at this depth; the refusal comes when it is run.
    ASSERT_TRUE(Update(ID_SCN_GROUP).enabled);
    Run(ID_SCN_GROUP);
    EXPECT_EQ(boxes.LastText(), kGroupTooDeepMessage);
    EXPECT_EQ(Scenery().GetCount(), 2);
    // The same group object is still at the bottom, so the refusal did not take the selection
    // apart and rebuild it.
    EXPECT_EQ(At(0), deep);
    EXPECT_TRUE(At(0)->IsSelected() && At(1)->IsSelected());
    EXPECT_EQ(TaskCount(), tasks);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SceneryCommandsTest, GroupNeedsTwoSelectedAndUndoesWithUngroup)
{
    ScnObj* a = Rect(CRect(0, 0, 100, 100));
    ScnObj* b = Rect(CRect(200, 0, 300, 100));
    Context(a, CPoint(50, 50));
    a->Select();
    EXPECT_FALSE(Update(ID_SCN_GROUP).enabled);
    // Sent although it is disabled: the command has to check for itself and leave both objects
    // alone.
    Run(ID_SCN_GROUP);
    EXPECT_EQ(Scenery().GetCount(), 2);

    b->Select();
    EXPECT_TRUE(Update(ID_SCN_GROUP).enabled);
    EXPECT_FALSE(Update(ID_SCN_UNGROUP).enabled);
    Run(ID_SCN_GROUP);
    ASSERT_EQ(Scenery().GetCount(), 1);
    EXPECT_TRUE(At(0)->IsGroup());
    EXPECT_TRUE(doc->IsModified());

    // The group is selected: Ungroup is offered, and Undo brings the two back.
    EXPECT_TRUE(Update(ID_SCN_UNGROUP).enabled);
    // Undoing the grouping takes the count from 1 back to 2.
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(Scenery().GetCount(), 2);

    // Grouping belongs to the scenery tool alone.
    for (int i = 0; i < 2; ++i)
        At(i)->Select();
    // With another tool current the command is neither offered nor carried out, though two objects
    // are selected. Their selection survives the attempt, so the same command succeeds once the
    // scenery tool is back.
    SetCurrentTool(FindTool(ToolKind::Run));
    EXPECT_FALSE(Update(ID_SCN_GROUP).enabled);
    Run(ID_SCN_GROUP);
    SetCurrentTool(&tool);
    EXPECT_EQ(Scenery().GetCount(), 2);

    Run(ID_SCN_GROUP);
    ASSERT_EQ(Scenery().GetCount(), 1);
    Run(ID_SCN_UNGROUP);
    EXPECT_EQ(Scenery().GetCount(), 2);
    // The step undone here is the ungrouping, so the group returns and the count is 1, not 2.
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(Scenery().GetCount(), 1);
}

// The order in the list is the drawing order, with the topmost object last. Moving the top one
// forward changes nothing. Moving the bottom one gives middle, bottom, top, and Send to Back
// restores bottom, middle, top.
TEST_F(SceneryCommandsTest, BringForwardOnTheTopmostKeepsTheOrder)
{
    ScnObj* bottom = Rect(CRect(0, 0, 100, 100));
    ScnObj* middle = Rect(CRect(50, 50, 150, 150));
    ScnObj* top = Rect(CRect(80, 80, 180, 180));
    top->Select();
    EXPECT_TRUE(Update(ID_SCN_BRING_FORWARD).enabled);
    Run(ID_SCN_BRING_FORWARD);
    EXPECT_EQ(At(0), bottom);
    EXPECT_EQ(At(1), middle);
    EXPECT_EQ(At(2), top);

    // The bottom one passes its neighbour; Send to Back takes it back.
    top->Deselect();
    bottom->Select();
    Run(ID_SCN_BRING_FORWARD);
    EXPECT_EQ(At(0), middle);
    EXPECT_EQ(At(1), bottom);
    Run(ID_SCN_SEND_TO_BACK);
    EXPECT_EQ(At(0), bottom);
    // Three commands have run and none has left an undo step: changes of order are not put on the
    // stack.
    EXPECT_EQ(TaskCount(), 0);

    // With this the last selected object is released, and the command is no longer offered.
    bottom->Deselect();
    EXPECT_FALSE(Update(ID_SCN_BRING_TO_FRONT).enabled);
}

TEST_F(SceneryCommandsTest, SaveToScnFileWithNothingSelectedWritesTheContextObject)
{
    ScnObj* clicked = Rect(CRect(0, 0, 100, 100));
    ScnObj* other = Rect(CRect(200, 0, 300, 100));
    Context(clicked, CPoint(50, 50));
    EXPECT_TRUE(Update(ID_SAVE_SCN_FILE).enabled);

    const CString one = (dir.Path() / "one.scn").string().c_str();
    // The return value is the number of objects written. Nothing is selected, so the object of the
    // right click is written alone and the result is 1.
    EXPECT_EQ(ExportSceneryToFile(*doc, one), 1);
    ScnObjList loaded;
    ASSERT_TRUE(loaded.LoadScnFile(&doc->GetLayout(), one));
    EXPECT_EQ(loaded.GetCount(), 1);
    // Emptied before the list is used again, so the count of 2 further down belongs to the second
    // file alone.
    loaded.DeleteAll();
    EXPECT_NE(boxes.LastText().Find("1 scenery object(s) exported => "), -1);
    EXPECT_EQ(ScnObjList::GetLastScnFile(), one);

    // A selection is written instead, whatever was clicked.
    clicked->Select();
    other->Select();
    const CString two = (dir.Path() / "two.scn").string().c_str();
    EXPECT_EQ(ExportSceneryToFile(*doc, two), 2);
    ASSERT_TRUE(loaded.LoadScnFile(&doc->GetLayout(), two));
    EXPECT_EQ(loaded.GetCount(), 2);
    loaded.DeleteAll();
    // The layout keeps its own numbers.
    EXPECT_EQ(tracks->FindScnObj(clicked->id), clicked);
    // The files were read back against the same layout, yet both numbers still lead to the
    // original objects and not to the loaded copies.
    EXPECT_EQ(tracks->FindScnObj(other->id), other);

    // A folder that is not there: nothing written, and it is said.
    const CString bad = (dir.Path() / "missing" / "x.scn").string().c_str();
    // A failed write reports 0 objects, the same result as having nothing to export, but here a
    // box tells the user.
    EXPECT_EQ(ExportSceneryToFile(*doc, bad), 0);
    EXPECT_NE(boxes.LastText().Find("could not be written"), -1);

    // With neither a clicked nor a selected object there is nothing to write: the command is
    // disabled, and a direct call returns 0.
    Context(nullptr);
    for (int i = 0; i < 2; ++i)
        At(i)->Deselect();
    EXPECT_FALSE(Update(ID_SAVE_SCN_FILE).enabled);
    EXPECT_EQ(ExportSceneryToFile(*doc, one), 0);
}

// With the special setting off, closing sets the closed flag on the clicked line and leaves one
// undo step. A line already closed is not offered the command.
TEST_F(SceneryCommandsTest, ClosePolygonPlainAndJoiningLines)
{
    PolyObj* line = Poly({{0, 0}, {500, 0}, {500, 500}});
    Context(line, CPoint(250, 0));
    EXPECT_TRUE(Update(ID_CLOSE_POLYGON).enabled);
    Run(ID_CLOSE_POLYGON);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_FALSE(Update(ID_CLOSE_POLYGON).enabled);
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_FALSE(line->IsClosed());

    // A rectangle is no polygon.
    Context(Rect(CRect(0, 0, 10, 10)));
    EXPECT_FALSE(Update(ID_CLOSE_POLYGON).enabled);
}

TEST_F(SceneryCommandsTest, ClosePolygonSpecialJoinsLinesWhoseEndsMeet)
{
    GetSettings().SetBool(SettingNo::ClosePolySpecial, true);
    // A second line starting 100 (then 101) beyond the first one's end,
    // and a third line meeting the first one's start.
    struct Case {
        // Distance from the end of the first line to the start of the second. 100 still counts as
        // meeting and 101 does not.
        int gap;
        int expectedCount;
    } cases[] = {{100, 1}, {101, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // Clears away the lines of the previous case, which would otherwise be counted and could
        // be joined as well.
        Scenery().DeleteAll();
        PolyObj* first = Poly({{0, 0}, {1000, 0}});
        Poly({{1000 + c.gap, 0}, {2000, 0}});
        Poly({{-500, 300}, {0, 0}});
        for (int i = 0; i < Scenery().GetCount(); ++i)
            At(i)->GetStyle().SetNewPolylineStyle();
        first->Select();
        Context(first);
        EXPECT_TRUE(Update(ID_CLOSE_POLYGON).enabled);
        Run(ID_CLOSE_POLYGON);
        ASSERT_EQ(Scenery().GetCount(), c.expectedCount);
        // The joined line is the last in the list: index 0 when all three lines merge, index 1
        // when the second line is left over.
        auto* joined = dynamic_cast<PolyObj*>(At(c.expectedCount - 1));
        ASSERT_TRUE(joined);
        // With a gap of 100 the line runs through (-500,300), (0,0), (1000,0) and (2000,0), which
        // makes three segments; the gap closes without a piece of its own. With 101 only the first
        // and third lines join, giving two.
        EXPECT_EQ(joined->GetSegmentCount(), c.gap == 100 ? 3 : 2);
    }
}

TEST_F(SceneryCommandsTest, JoinedLinesLeaveNoUndoStepBehindThatNamesThem)
{
    GetSettings().SetBool(SettingNo::ClosePolySpecial, true);
    PolyObj* first = Poly({{0, 0}, {1000, 0}});
    PolyObj* second = Poly({{1000, 0}, {2000, 0}});
    first->GetStyle().SetNewPolylineStyle();
    second->GetStyle().SetNewPolylineStyle();
    // An edit of the second line is on the stack.
    second->Select();
    Context(second);
    // Flipped twice, so the line is back where it was and its end still meets the first line at
    // (1000,0), while two steps that refer to it are on the stack.
    Run(ID_FLIP_HORIZONTAL);
    Run(ID_FLIP_HORIZONTAL);
    ASSERT_EQ(TaskCount(), 2);
    second->Deselect();
    first->Select();
    Context(first);
    Run(ID_CLOSE_POLYGON);
    ASSERT_EQ(Scenery().GetCount(), 1);
    // The join empties the stack and adds no step of its own. An older step kept there could reach
    // for a line that is no longer in the layout.
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_FALSE(doc->UndoTask());
}

TEST_F(SceneryCommandsTest, DeleteSegmentSplitsTheLine)
{
    PolyObj* line = Poly({{0, 0}, {500, 0}, {500, 500}, {0, 500}});
    Context(line, CPoint(500, 250), 0);
    EXPECT_FALSE(Update(ID_DELETE_POLY_SEGMENT).enabled);
    // Segment 2 runs from (500,0) to (500,500). Taking it out leaves the first segment in the
    // original object and puts the third into a new one, so one line of three segments becomes two
    // lines of one.
    Context(line, CPoint(500, 250), 2);
    EXPECT_TRUE(Update(ID_DELETE_POLY_SEGMENT).enabled);
    Run(ID_DELETE_POLY_SEGMENT);
    ASSERT_EQ(Scenery().GetCount(), 2);
    EXPECT_EQ(line->GetSegmentCount(), 1);
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(Scenery().GetCount(), 1);
}

TEST_F(SceneryCommandsTest, ConvertToPolygonTakesRectanglesOnly)
{
    Context(Rect(CRect(0, 0, 100, 100), SCN_ELLIPSE));
    EXPECT_FALSE(Update(ID_CONVERT_TO_POLYGON).enabled);
    // Run in spite of being disabled, to show that an ellipse is left alone and no undo step is
    // made.
    Run(ID_CONVERT_TO_POLYGON);
    EXPECT_EQ(TaskCount(), 0);

    ScnObj* rect = Rect(CRect(200, 0, 300, 100));
    Context(rect);
    EXPECT_TRUE(Update(ID_CONVERT_TO_POLYGON).enabled);
    Run(ID_CONVERT_TO_POLYGON);
    // The ellipse and the new polygon: the rectangle has been replaced, not joined by a copy.
    ASSERT_EQ(Scenery().GetCount(), 2);
    EXPECT_EQ(Scenery().IndexOf(rect), -1);
    EXPECT_EQ(PolygonCount(), 1);
    ASSERT_TRUE(doc->UndoTask());
    // Undo puts the very same object back, not a new one like it, so pointers to it find it in the
    // list again.
    EXPECT_NE(Scenery().IndexOf(rect), -1);
    EXPECT_EQ(PolygonCount(), 0);
}

TEST_F(SceneryCommandsTest, SmoothThisVertexTogglesAndShowsItsMark)
{
    PolyObj* line = Poly({{0, 0}, {500, 0}, {500, 500}});
    // Vertices count from 0, so the corner at (500,0) is vertex 1. It is the one inner vertex of
    // this line, and the ends cannot be smoothed.
    Context(line, CPoint(500, 0));
    CommandUi ui = Update(ID_SMOOTH_VERTEX);
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(ui.checked);
    Run(ID_SMOOTH_VERTEX);
    EXPECT_TRUE(IsVertexSmoothed(*line, 1));
    EXPECT_TRUE(Update(ID_SMOOTH_VERTEX).checked);
    EXPECT_TRUE(doc->IsModified());
    Run(ID_SMOOTH_VERTEX);
    EXPECT_FALSE(IsVertexSmoothed(*line, 1));
    EXPECT_FALSE(Update(ID_SMOOTH_VERTEX).checked);

    // The end of an open line and empty ground offer nothing.
    Context(line, CPoint(0, 0));
    ui = Update(ID_SMOOTH_VERTEX);
    EXPECT_FALSE(ui.enabled);
    EXPECT_FALSE(ui.checked);
    Context(nullptr, CPoint(3000, 3000));
    EXPECT_FALSE(Update(ID_SMOOTH_VERTEX).enabled);
    EXPECT_FALSE(Update(ID_SMOOTH_ALL).enabled);

    // A point halfway along the first segment, away from any vertex: smoothing the whole line
    // needs the line under the click but not a corner.
    Context(line, CPoint(250, 0));
    Run(ID_SMOOTH_ALL);
    EXPECT_TRUE(IsVertexSmoothed(*line, 1));
    Run(ID_UNSMOOTH_ALL);
    EXPECT_TRUE(line->GetSmooth().empty());
}

// Use As Default is offered only while a selected object's style is not
// the default yet; its undo gives the old default back.
TEST_F(SceneryCommandsTest, UseAsDefaultIsOfferedUntilTheSelectionIsTheDefault)
{
    // A reference to the shared default, with a copy beside it. The default does not belong to the
    // document, so the copy is written back at the end for the tests that follow.
    ScnObjStyle& defaults = GetDefaultScnStyle(false);
    const ScnObjStyle kept = defaults;
    ScnObj* obj = Rect(CRect(0, 0, 100, 100));
    // Starts out equal to the default, so the solid fill set next is what makes the two differ and
    // the command available.
    obj->GetStyle() = defaults;
    obj->GetStyle().fill.kind = PAINT_SOLID;
    obj->GetStyle().fill.color = RGB(1, 2, 3);
    Context(obj, CPoint(50, 50));
    EXPECT_FALSE(Update(ID_SCN_STYLE_AS_DEFAULT).enabled) << "nothing selected";
    obj->Select();
    ASSERT_TRUE(Update(ID_SCN_STYLE_AS_DEFAULT).enabled);
    Run(ID_SCN_STYLE_AS_DEFAULT);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Use As Default Scenery Style");
    EXPECT_EQ(GetDefaultScnStyle(false).fill.color, RGB(1, 2, 3));
    // The object's style and the default are now equal, so there is nothing left to take over,
    // even though the object is still selected.
    EXPECT_FALSE(Update(ID_SCN_STYLE_AS_DEFAULT).enabled);
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(GetDefaultScnStyle(false).fill.color, kept.fill.color);
    defaults = kept;
}

// A rectangle becomes a transfer table carrying it; undo takes the table away.
TEST_F(SceneryCommandsTest, ConvertToTransferTableTakesRectanglesOnly)
{
    // Counted beforehand, so the test compares against what the new layout holds and does not
    // assume that it has no tables.
    const int tables = tracks->GetCtrList().GetCount();
    Context(Rect(CRect(0, 0, 400, 200), SCN_ELLIPSE));
    EXPECT_FALSE(Update(ID_CONVERT_TO_XFERTABLE).enabled);
    ScnObj* rect = Rect(CRect(500, 0, 900, 200));
    Context(rect);
    ASSERT_TRUE(Update(ID_CONVERT_TO_XFERTABLE).enabled);
    Run(ID_CONVERT_TO_XFERTABLE);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Convert to Transfer Table");
    EXPECT_EQ(tracks->GetCtrList().GetCount(), tables + 1);
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(tracks->GetCtrList().GetCount(), tables);
}

TEST_F(SceneryCommandsTest, CopiedStylePastesOntoTheClickedObject)
{
    ScnObj* source = Rect(CRect(0, 0, 100, 100));
    ScnObj* target = Rect(CRect(300, 0, 400, 100));
    source->GetStyle().fill.kind = PAINT_SOLID;
    source->GetStyle().fill.color = RGB(10, 200, 30);
    source->GetStyle().line.color = RGB(200, 10, 10);
    // A copy by value, since the paste overwrites the style in the object itself.
    const ScnObjStyle before = target->GetStyle();
    EXPECT_FALSE(Update(ID_PASTE_SCN_STYLE).enabled);

    Context(source, CPoint(50, 50));
    // Copying needs the clicked object alone; nothing is selected in this test.
    EXPECT_TRUE(Update(ID_COPY_SCN_STYLE).enabled);
    Run(ID_COPY_SCN_STYLE);
    EXPECT_TRUE(IsScnStyleCopied());
    EXPECT_EQ(GetCopiedScnStyle().fill.color, RGB(10, 200, 30));

    Context(target, CPoint(350, 50));
    EXPECT_TRUE(Update(ID_PASTE_SCN_STYLE).enabled);
    Run(ID_PASTE_SCN_STYLE);
    EXPECT_EQ(target->GetStyle().fill.color, RGB(10, 200, 30));
    // Copying changes nothing in the document and makes no step; the paste makes the one counted
    // here.
    EXPECT_EQ(TaskCount(), 1);
    ASSERT_TRUE(doc->UndoTask());
    // Looked up again by its number, so the colour is read from the object the layout holds after
    // the undo.
    auto* restored = tracks->FindScnObj(target->id);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetStyle().fill.color, before.fill.color);

    // Nothing under the point: neither copy nor paste.
    Context(nullptr, CPoint(3000, 3000));
    // A style is still copied at this point, so Paste is disabled for want of an object to receive
    // it.
    EXPECT_FALSE(Update(ID_COPY_SCN_STYLE).enabled);
    EXPECT_FALSE(Update(ID_PASTE_SCN_STYLE).enabled);
}

TEST_F(SceneryCommandsTest, LoadBitmapRefusesAScenery)
{
    // The scenery picker answers with a scenery file.
    struct Picker : SceneryCommandServices {
        // Takes the place of the current services as long as the local object lives, and the
        // destructor hands them back.
        Picker() : previous(SetSceneryCommandServices(this)) {}
        ~Picker() override { SetSceneryCommandServices(previous); }
        // The extension is in capitals, so the refusal must not depend on the case of the letters.
        CString PickSceneryFile(const CString&) override { return "/somewhere/Trees.SCN"; }
        SceneryCommandServices* previous;
    } picker;
    ScnObj* rect = Rect(CRect(0, 0, 100, 100));
    rect->Select();
    Context(rect, CPoint(50, 50));
    EXPECT_TRUE(Update(ID_SCN_LOAD_BITMAP).enabled);
    Run(ID_SCN_LOAD_BITMAP);
    EXPECT_EQ(boxes.LastText(), kScnNotForLoadBitmap);
    // The file is turned down before anything is touched: no undo step and no bitmap fill.
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_FALSE(rect->HasBitmapFill());

    // An open polyline takes no picture.
    Context(Poly({{0, 0}, {500, 0}}));
    EXPECT_FALSE(Update(ID_SCN_LOAD_BITMAP).enabled);
}

TEST_F(SceneryCommandsTest, AutoSmoothTogglesItsSetting)
{
    // The setting is held as text. Two runs take it from "0" to "1" and back to the value written
    // here.
    GetSettings()[SettingNo::PolyAutoSmooth].value = "0";
    Run(ID_AUTO_SMOOTH);
    EXPECT_EQ(GetSettings()[SettingNo::PolyAutoSmooth].value, "1");
    EXPECT_TRUE(Update(ID_AUTO_SMOOTH).checked);
    Run(ID_AUTO_SMOOTH);
    EXPECT_EQ(GetSettings()[SettingNo::PolyAutoSmooth].value, "0");
}

// Stands in for the chooser, the properties sheet and the video window.
struct FakeSceneryWindows : SceneryCommandServices {
    // Besides recording calls, the fake keeps the state that the commands ask about: opening the
    // chooser or playing a video changes the next answer. That lets one command open and then
    // close the chooser, and lets Stop become available after Play.
    FakeSceneryWindows() : previous(SetSceneryCommandServices(this)) {}
    ~FakeSceneryWindows() override { SetSceneryCommandServices(previous); }
    bool IsSceneryChooserShown() override { return chooserShown; }
    void CloseSceneryChooser() override { chooserShown = false; }
    void OpenSceneryChooser(const CString& start) override
    {
        chooserShown = true;
        chooserStart = start;
    }
    void ShowSceneryProperties(CKZMView&, CKZMDoc&) override { ++propertiesShown; }
    // Keeps the area in view pixels and the path for comparison, and counts as playing until
    // StopVideo is called.
    void PlayVideo(CKZMView&, const CRect& pixels, const CString& path) override
    {
        videoRect = pixels;
        videoPath = path;
        playing = true;
    }
    bool IsVideoPlaying() override { return playing; }
    void StopVideo() override { playing = false; }

    bool chooserShown = false;
    CString chooserStart;
    int propertiesShown = 0;
    CRect videoRect;
    CString videoPath;
    bool playing = false;
    SceneryCommandServices* previous;
};

TEST_F(SceneryCommandsTest, WindowsOfOtherPartsAreReachedThroughTheServices)
{
    FakeSceneryWindows windows;
    ScnObj* clicked = Rect(CRect(0, 0, 100, 100));
    ScnObj* other = Rect(CRect(200, 0, 300, 100));
    clicked->SetFillBitmap("/pictures/grass.png");
    // The object that is not clicked is selected first, so Properties has to move the selection
    // and not merely add to it.
    other->Select();
    Context(clicked, CPoint(50, 50));

    // Properties: the clicked object alone becomes the selection.
    Run(ID_SCN_PROPERTIES);
    EXPECT_EQ(windows.propertiesShown, 1);
    EXPECT_TRUE(clicked->IsSelected());
    EXPECT_FALSE(other->IsSelected());

    // The chooser opens at the clicked object's picture and closes again.
    Run(ID_SCN_CHOOSER);
    EXPECT_TRUE(windows.chooserShown);
    EXPECT_EQ(windows.chooserStart, "/pictures/grass.png");
    EXPECT_TRUE(Update(ID_SCN_CHOOSER).checked);
    Run(ID_SCN_CHOOSER);
    EXPECT_FALSE(windows.chooserShown);

    // Video: only for a video fill, over the object less its frame.
    EXPECT_FALSE(Update(ID_PLAY_VIDEO).enabled);
    EXPECT_FALSE(Update(ID_STOP_VIDEO).enabled);
    const CString film = (dir.Path() / "train01.wmv").string().c_str();
    // The content is no real film. The file has to exist for its path to be found, and the name's
    // extension goes with the video fill expected below.
    WriteAll(film.str(), "film");
    clicked->SetFillPicture(film);
    ASSERT_TRUE(clicked->HasVideoFill());
    EXPECT_TRUE(Update(ID_PLAY_VIDEO).enabled);
    Run(ID_PLAY_VIDEO);
    EXPECT_EQ(windows.videoPath, FindExistingPath(film));
    CRect bounds;
    clicked->GetBounds(bounds);
    // The frame takes 4 units at the left and right and 3 at the top and bottom, so bounds of 0,
    // 0, 100, 100 would shrink to 4, 3, 96, 97. The view's mapping then turns the result into
    // pixels, and the upper left corner is compared.
    bounds.DeflateRect(4, 3, 4, 3);
    const wxRect expected = doc->GetFirstView()->GetMapping().ToDevice(bounds);
    EXPECT_EQ(windows.videoRect.left, expected.GetLeft());
    EXPECT_EQ(windows.videoRect.top, expected.GetTop());
    EXPECT_TRUE(Update(ID_STOP_VIDEO).enabled);
    Run(ID_STOP_VIDEO);
    EXPECT_FALSE(windows.playing);
}

} // namespace

namespace {

// The desktop's player alone, as the program has it without a video window.
struct DesktopPlayer : SceneryCommandServices {
    // Overrides the one call for the desktop's player and leaves the others to the interface's own
    // answers, so no video window takes the film.
    DesktopPlayer() : previous(SetSceneryCommandServices(this)) {}
    ~DesktopPlayer() override { SetSceneryCommandServices(previous); }
    bool OpenVideoInPlayer(const CString& path) override
    {
        // Keeps the paths in the order of the calls, and the true that follows reports the film as
        // opened.
        opened.push_back(path);
        return true;
    }
    std::vector<CString> opened;
    SceneryCommandServices* previous;
};

// Both video commands hand the desktop's player the film's full path, a
// shipped film's name found under the Scenery folder; a film that is not
// there opens nothing.
TEST_F(SceneryCommandsTest, VideosOpenInTheDesktopsPlayerByTheirFullPath)
{
    DesktopPlayer player;
    SettingGuard data{SettingNo::DataDirectory6};
    // Points the data folder at the temporary directory, so the bare name train07.wmv is searched
    // for in the Scenery folder made here.
    GetSettings()[SettingNo::DataDirectory6].value = dir.Path().string().c_str();
    fs::create_directories(dir.Path() / "Scenery");
    const CString film = (dir.Path() / "Scenery" / "train07.wmv").string().c_str();
    WriteAll(film.str(), "film");
    ScnObj* screen = Rect(CRect(0, 0, 100, 100));
    screen->SetFillPicture("train07.wmv");
    Context(screen, CPoint(50, 50));
    ASSERT_TRUE(Update(ID_PLAY_VIDEO_EXTERNAL).enabled);

    Run(ID_PLAY_VIDEO_EXTERNAL);
    Run(ID_PLAY_VIDEO);
    ASSERT_EQ(player.opened.size(), 2u);
    EXPECT_EQ(player.opened[0], FindExistingPath(film));
    EXPECT_EQ(player.opened[1], player.opened[0]);
    // The film runs in a separate player, so there is no playing video for Stop to act on.
    EXPECT_FALSE(Update(ID_STOP_VIDEO).enabled);

    // No such file exists under the Scenery folder. Both commands are run again, and the list
    // stays at the two earlier entries.
    screen->SetFillPicture("missing.wmv");
    Run(ID_PLAY_VIDEO_EXTERNAL);
    Run(ID_PLAY_VIDEO);
    EXPECT_EQ(player.opened.size(), 2u);
}

} // namespace
