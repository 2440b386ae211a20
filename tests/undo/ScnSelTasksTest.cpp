// The edits of the selected scenery: delete, group and ungroup, flip, the
// painter and pasted styles, and the default style of new objects.
#include <gtest/gtest.h>

#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "undo/SceneryTasks.h"
#include "undo/ScnSelTasks.h"
#include "undo/ScnStyleFixture.h"

namespace {

// Runs the edits of selected scenery on a small layout and checks the object list, the selection
// and the styles after the edit, after Undo and after Redo. Apart from the properties record, a
// task does its edit in its constructor, so a test has to select its objects and set the painter
// or copied style before it makes the task. The default and painter styles live outside the
// layout; SetUp saves them and TearDown puts them back. Objects are often compared by pointer and
// not just by number, because other tasks may have recorded the object itself.
class ScnSelTasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedDefault = GetDefaultScnStyle(false);
        m_savedPainter = GetPainterStyle();
    }
    // gtest calls this even when a failed ASSERT has left the test body early, so changes to these
    // two styles do not reach the next test.
    void TearDown() override
    {
        SetDefaultScnStyle(m_savedDefault, false);
        GetPainterStyle() = m_savedPainter;
    }

    ScnObjList& Scenery() { return t.GetScenery(); }
    // A 100 × 100 rectangle object at (x, 0), its fill colour x.
    ScnObj* AddRect(int x, bool selected)
    {
        ScnObj* obj = ScnObj::ScnObjInRect(&t, CRect(x, 0, x + 100, 100), SCN_RECT);
        // The fill doubles as a label: the object at 200 gets fill colour 200, so a test can tell
        // whose fill was kept. Line colour and width are the same for every rectangle made here.
        obj->SetStyle(SolidStyle(static_cast<COLORREF>(x), RGB(0, 0, 1), 2));
        Scenery().Add(obj);
        if (selected)
            obj->Select();
        return obj;
    }
    std::vector<int> Numbers()
    {
        // The numbers come in list order, so comparing the vector checks the order of the objects
        // as well as which ones are there.
        std::vector<int> out;
        for (CObj* o : Scenery().Items())
            out.push_back(o->id);
        return out;
    }
    std::vector<int> SelectedNumbers()
    {
        std::vector<int> out;
        for (CObj* o : Scenery().Items())
            if (o->IsSelected())
                out.push_back(o->id);
        return out;
    }
    // Gives null both for an unknown number and for an object that is not a group, since
    // dynamic_cast of null is null.
    GroupObj* GroupOf(int number) { return dynamic_cast<GroupObj*>(t.FindScnObj(number)); }

    Layout layout;
    // Bound to the layout above, which must stay declared first: members are initialised in the
    // order of declaration.
    Tracks& t = layout.GetTracks();
    ScnObjStyle m_savedDefault, m_savedPainter;
};

} // namespace

// --- delete

TEST_F(ScnSelTasksTest, DeleteTakesTheSelectedOutAndUndoPutsThemBack)
{
    ScnObj* a = AddRect(0, true);
    ScnObj* b = AddRect(200, false);
    ScnObj* c = AddRect(400, true);
    CDelScenerySelTask task(&layout);
    EXPECT_EQ(task.GetName(), "Delete Scenery");
    EXPECT_EQ(Numbers(), (std::vector<int>{b->id}));
    // The removed object is still read for its number here, so the task has to keep it alive while
    // it is out of the list.
    EXPECT_EQ(t.FindScnObj(a->id), nullptr);
    EXPECT_EQ(t.FindScnObj(b->id), b);
    task.Undo();
    // Undo must bring back the same object at the same address; a copy with the same number would
    // fail.
    EXPECT_EQ(t.FindScnObj(a->id), a);
    EXPECT_EQ(t.FindScnObj(c->id), c);
    EXPECT_EQ(Scenery().GetCount(), 3);
    task.Redo();
    EXPECT_EQ(Numbers(), (std::vector<int>{b->id}));
}

TEST_F(ScnSelTasksTest, DeleteWithNothingSelectedRecordsNothing)
{
    AddRect(0, false);
    CDelScenerySelTask task(&layout);
    // Nothing was recorded, so the Undo and Redo below have nothing to replay and the count stays
    // at 1.
    EXPECT_TRUE(task.GetUndoer().GetEntries().empty());
    EXPECT_EQ(Scenery().GetCount(), 1);
    task.Undo();
    task.Redo();
    EXPECT_EQ(Scenery().GetCount(), 1);
}

// --- group and ungroup

TEST_F(ScnSelTasksTest, GroupUndoRedoFindTheObjectsAgainByNumber)
{
    ScnObj* a = AddRect(0, true);
    AddRect(200, false);
    ScnObj* c = AddRect(400, true);
    const int na = a->id, nc = c->id;

    CGroupTaskEx group(&layout);
    EXPECT_EQ(group.GetName(), "Group Scenery");
    GroupObj* g = GroupOf(group.GetGroupNumber());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetMembers().GetCount(), 2);
    // Three objects, less the two grouped, plus the new group: 3 - 2 + 1 = 2.
    EXPECT_EQ(Scenery().GetCount(), 2);
    // The selection passes from the members to the group that now holds them.
    EXPECT_EQ(SelectedNumbers(), (std::vector<int>{g->id}));

    group.Undo();
    EXPECT_EQ(Scenery().GetCount(), 3);
    EXPECT_EQ(t.FindScnObj(na), a);
    EXPECT_EQ(t.FindScnObj(nc), c);
    EXPECT_EQ(SelectedNumbers().size(), 2u);
    EXPECT_TRUE(a->IsSelected() && c->IsSelected());
    // A member left with a parent after undo would still count as part of a group that is gone.
    EXPECT_EQ(a->GetParent(), nullptr);

    group.Redo();
    g = GroupOf(group.GetGroupNumber());
    ASSERT_NE(g, nullptr);
    // The members keep their order from the list, a before c, although an unselected object stood
    // between them.
    EXPECT_EQ(g->GetMembers().IndexOf(a), 0);
    EXPECT_EQ(g->GetMembers().IndexOf(c), 1);
    EXPECT_EQ(Scenery().GetCount(), 2);
}

TEST_F(ScnSelTasksTest, UngroupUndoRedoRemakeTheSameGroup)
{
    ScnObj* a = AddRect(0, true);
    ScnObj* b = AddRect(200, true);
    // The new group is left selected, so the ungroup task below finds it without a further Select.
    GroupObj* g = Scenery().GroupSelected();
    ASSERT_NE(g, nullptr);
    const int number = g->id;
    const CRect groupRect = g->rect;
    // Added after the grouping and left unselected, to show that neither replay disturbs an
    // unrelated object.
    ScnObj* other = AddRect(400, false);

    CUngroupTaskEx ungroup(&layout);
    EXPECT_EQ(ungroup.GetName(), "Ungroup Scenery");
    EXPECT_EQ(Scenery().GetCount(), 3);
    EXPECT_EQ(t.FindScnObj(number), nullptr);
    ASSERT_EQ(ungroup.GetEntries().size(), 1u);
    EXPECT_EQ(ungroup.GetEntries()[0].members, (std::vector<int>{a->id, b->id}));
    // The freed members take over the selection from the group, in member order.
    EXPECT_EQ(SelectedNumbers(), (std::vector<int>{a->id, b->id}));

    ungroup.Undo();
    EXPECT_EQ(ungroup.GetEntries()[0].group, number);
    // The group must be the recorded object itself, with its old number, members and rectangle.
    EXPECT_EQ(GroupOf(number), g);
    EXPECT_EQ(g->GetMembers().GetCount(), 2);
    EXPECT_EQ(g->rect, groupRect);
    EXPECT_EQ(a->GetParent(), g);

    ungroup.Redo();
    EXPECT_EQ(t.FindScnObj(number), nullptr);
    EXPECT_EQ(t.FindScnObj(a->id), a);
    EXPECT_EQ(t.FindScnObj(b->id), b);
    EXPECT_EQ(t.FindScnObj(other->id), other);
    EXPECT_EQ(Scenery().GetCount(), 3);
}

// A task recorded on a group keeps a pointer to it: the group undone and
// done again by grouping and ungrouping must be that same object.
TEST_F(ScnSelTasksTest, TasksThatRecordedAGroupReplayAfterGroupAndUngroupReplays)
{
    ScnObj* a = AddRect(0, true);
    AddRect(200, true);
    CGroupTaskEx group(&layout);
    GetPainterStyle() = SolidStyle(RGB(9, 9, 9), RGB(8, 8, 8), 1);
    // The click at (5000, 5000) lies over no object, so the paint comes from the selection: the
    // group just made, and through it the member a.
    CRecolorSelScnObjsTask paint(&layout, 6, -1, CPoint(5000, 5000), 0);
    EXPECT_EQ(a->GetStyle().fill.color, RGB(9, 9, 9));
    CUngroupTaskEx ungroup(&layout);

    // The tasks are undone in the reverse order of their making, then redone forwards, as an undo
    // stack would play them.
    ungroup.Undo();
    paint.Undo();
    // AddRect gave the object at x = 0 the fill colour 0.
    EXPECT_EQ(a->GetStyle().fill.color, 0u);
    group.Undo();
    group.Redo();
    paint.Redo();
    EXPECT_EQ(a->GetStyle().fill.color, RGB(9, 9, 9));
    EXPECT_EQ(a->GetParent(), GroupOf(group.GetGroupNumber()));
    ungroup.Redo();
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(Scenery().GetCount(), 2);
}

TEST_F(ScnSelTasksTest, UngroupLeavesSelectedNonGroupsAlone)
{
    ScnObj* lone = AddRect(0, true);
    CUngroupTaskEx ungroup(&layout);
    ungroup.Undo();
    EXPECT_EQ(Scenery().GetCount(), 1);
    EXPECT_EQ(t.FindScnObj(lone->id), lone);
    ungroup.Redo();
    EXPECT_EQ(t.FindScnObj(lone->id), lone);
}

// --- flip and the properties record

TEST_F(ScnSelTasksTest, FlipMirrorsTheAngleOfTheSelectedAndUndoRestoresIt)
{
    ScnObj* a = AddRect(0, true);
    a->SetRotation(30);
    ScnObj* b = AddRect(200, false);
    b->SetRotation(30);
    CFlipScnObjTask task(&layout, true);
    EXPECT_EQ(task.GetName(), "Flip Scenery");
    // Just the fact of a change is checked here; the exact value matters for the undo, which must
    // give 30 back.
    EXPECT_NE(a->GetRotation(), 30);
    EXPECT_DOUBLE_EQ(b->GetRotation(), 30);
    task.Undo();
    EXPECT_DOUBLE_EQ(a->GetRotation(), 30);
}

TEST_F(ScnSelTasksTest, EditRecordKeepsTheStateBeforeTheSheetChangesIt)
{
    ScnObj* a = AddRect(0, true);
    CEditScnObjsTask task(&layout);
    EXPECT_EQ(task.GetName(), "Modify Scenery");
    // The task is not told of this change. Undo has to take up the new text before it puts the old
    // one back, or the Redo below could not return it.
    a->SetText("changed by the sheet");
    task.Undo();
    EXPECT_EQ(a->GetText(), "");
    task.Redo();
    EXPECT_EQ(a->GetText(), "changed by the sheet");
}

// --- recolouring

TEST_F(ScnSelTasksTest, PainterRecoloursTheClickedObjectUnlessSeveralAreSelected)
{
    // Both vectors hold one flag per object, in the order the loop creates them.
    struct Case {
        std::vector<bool> selected;
        std::vector<bool> recoloured;
    };
    const Case cases[] = {
        {{false, false, false}, {false, true, false}},
        {{true, false, false}, {false, true, false}}, // one selected: the clicked one
        {{true, true, true}, {true, true, true}},
        {{true, false, true}, {true, false, true}}, // two selected, a third clicked
    };
    GetPainterStyle() = SolidStyle(RGB(9, 8, 7), RGB(6, 5, 4), 3);
    for (const Case& c : cases) {
        // A new layout for each case, so that no objects or selection carry over from the case
        // before.
        Layout fresh;
        ScnObjList& list = fresh.GetTracks().GetScenery();
        std::vector<ScnObj*> objs;
        for (int i = 0; i < 3; ++i) {
            ScnObj* o =
                ScnObj::ScnObjInRect(&fresh.GetTracks(), CRect(i * 200, 0, i * 200 + 100, 100), 1);
            o->SetStyle(SolidStyle(RGB(1, 1, 1), RGB(2, 2, 2), 1));
            list.Add(o);
            if (c.selected[i])
                o->Select();
            objs.push_back(o);
        }
        // The point (250, 50) falls in object 1, which spans 200 to 300, so the clicked object is
        // the same in every case.
        CRecolorSelScnObjsTask task(&fresh, 6, -1, CPoint(250, 50), 0);
        EXPECT_EQ(task.GetName(), "Color Scenery");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(objs[i]->GetStyle().fill.color == RGB(9, 8, 7), c.recoloured[i])
                << "case " << (&c - cases) << " object " << i;
        // Object 0 spans 0 to 100, so once it is recoloured its middle must lie in the area to
        // repaint.
        if (c.recoloured[0]) {
            EXPECT_TRUE(task.GetAffectedRect().PtInRect(CPoint(50, 50)));
        }
        task.Undo();
        for (ScnObj* o : objs)
            EXPECT_EQ(o->GetStyle().fill.color, RGB(1, 1, 1));
    }
}

TEST_F(ScnSelTasksTest, PainterWithoutFillKeepsEachObjectsFill)
{
    ScnObj* a = AddRect(0, true);
    ScnObj* b = AddRect(200, true);
    ScnObjStyle painter = SolidStyle(RGB(9, 9, 9), RGB(200, 0, 0), 6);
    // Only the kind is switched off. The colour RGB(9, 9, 9) stays in the painter and would show
    // up if the task copied it regardless.
    painter.fill.kind = PAINT_NONE;
    GetPainterStyle() = painter;
    CRecolorSelScnObjsTask task(&layout, 6, -1, CPoint(50, 50), 0);
    for (ScnObj* o : {a, b}) {
        EXPECT_EQ(o->GetStyle().line.color, RGB(200, 0, 0));
        EXPECT_EQ(o->GetStyle().lineWidth, 6);
        EXPECT_TRUE(o->GetStyle().fill.Is(PaintKind::Solid));
    }
    // The fills are still those from AddRect: 0 for the object at 0 and 200 for the one at 200.
    EXPECT_EQ(a->GetStyle().fill.color, 0u);
    EXPECT_EQ(b->GetStyle().fill.color, 200u);
}

TEST_F(ScnSelTasksTest, PainterWithNeitherPartOnOnlySwitchesTheFillOn)
{
    ScnObj* a = AddRect(0, false);
    // The object is not selected; the click at (50, 50) picks it. With its fill off, the test can
    // see the fill being switched on.
    a->GetStyle().fill.kind = PAINT_NONE;
    ScnObjStyle painter = SolidStyle(RGB(3, 3, 3), RGB(200, 0, 0), 6);
    painter.fill.kind = PAINT_NONE;
    painter.line.kind = PAINT_NONE;
    GetPainterStyle() = painter;
    CRecolorSelScnObjsTask task(&layout, 6, -1, CPoint(50, 50), 0);
    EXPECT_TRUE(a->GetStyle().fill.Is(PaintKind::Solid));
    // The fill colour comes from the painter although the painter's own fill is off, while line
    // colour and width keep the values from AddRect.
    EXPECT_EQ(a->GetStyle().fill.color, RGB(3, 3, 3));
    EXPECT_EQ(a->GetStyle().line.color, RGB(0, 0, 1));
    EXPECT_EQ(a->GetStyle().lineWidth, 2);
}

TEST_F(ScnSelTasksTest, PastedStyleReachesTheMembersOfAGroupAndNotTheGroup)
{
    AddRect(0, true);
    AddRect(200, true);
    GroupObj* g = Scenery().GroupSelected();
    ASSERT_NE(g, nullptr);
    const ScnObjStyle groupStyle = g->GetStyle();
    GetCopiedScnStyle() = SolidStyle(RGB(7, 7, 7), RGB(8, 8, 8), 4);
    // Two more selected so that the whole selection is painted.
    g->Select();
    AddRect(400, true);
    CPasteScnStylesTask task(&layout, 6, -1, CPoint(1000, 1000));
    EXPECT_EQ(task.GetName(), "Paste Scenery Style");
    EXPECT_EQ(g->GetStyle(), groupStyle);
    for (CObj* m : g->GetMembers().Items())
        EXPECT_EQ(dynamic_cast<ScnObj*>(m)->GetStyle(), SolidStyle(RGB(7, 7, 7), RGB(8, 8, 8), 4));
    task.Undo();
    // The members started with fills 0 and 200, so neither may still show the pasted colour.
    for (CObj* m : g->GetMembers().Items())
        EXPECT_NE(dynamic_cast<ScnObj*>(m)->GetStyle().fill.color, RGB(7, 7, 7));
}

TEST_F(ScnSelTasksTest, ObjectAtPointGoesIntoGroupsAndHonoursTheLayer)
{
    ScnObj* a = AddRect(0, true);
    AddRect(200, true);
    Scenery().GroupSelected();
    ScnObj* back = AddRect(400, false);
    back->SetLayer(1);
    // The answer is the member under the point, not the group that contains it.
    EXPECT_EQ(GetSceneryObjectAt(layout, CPoint(50, 50), 6, -1), a);
    EXPECT_EQ(GetSceneryObjectAt(layout, CPoint(450, 50), 6, 1), back);
    // The same point gives the object in its own layer 1 and nothing in layer 0.
    EXPECT_EQ(GetSceneryObjectAt(layout, CPoint(450, 50), 6, 0), nullptr);
    EXPECT_EQ(GetSceneryObjectAt(layout, CPoint(5000, 50), 6, -1), nullptr);
}

// --- the default style

TEST_F(ScnSelTasksTest, UseAsDefaultGivesNewObjectsThatStyleUntilUndone)
{
    const ScnObjStyle before = SolidStyle(RGB(1, 0, 0), RGB(0, 1, 0), 1);
    // A known default is set first, so that the undo further down has a definite style to return
    // to.
    SetDefaultScnStyle(before, false);
    ScnObj* model = AddRect(0, false);
    model->SetStyle(SolidStyle(RGB(50, 60, 70), RGB(80, 90, 100), 12));

    // The model is not selected; its style is taken because the click at (50, 50) falls inside it.
    CSetDefaultScnStylesTask task(&layout, 6, -1, CPoint(50, 50));
    EXPECT_EQ(task.GetName(), "Use As Default Scenery Style");
    CNewScnObjTask made(&layout, CRect(1000, 1000, 1200, 1200), SCN_RECT, 0, CString(), CString());
    EXPECT_EQ(made.GetObject()->GetStyle().fill, model->GetStyle().fill);
    EXPECT_EQ(made.GetObject()->GetStyle().line, model->GetStyle().line);
    EXPECT_EQ(made.GetObject()->GetStyle().lineWidth, 12);

    made.GetObject()->Select();
    EXPECT_TRUE(ScnSelectionMatchesDefault(layout, true));
    EXPECT_TRUE(ScnSelectionMatchesDefault(layout, false));
    model->Select();
    // The model is now 3 wide against the default's 12, while the other selected object still
    // matches. With this mixed selection the two flags give different answers.
    model->GetStyle().lineWidth = 3;
    EXPECT_TRUE(ScnSelectionMatchesDefault(layout, true));
    EXPECT_FALSE(ScnSelectionMatchesDefault(layout, false));

    task.Undo();
    EXPECT_EQ(GetDefaultScnStyle(false), before);
    CNewScnObjTask later(&layout, CRect(2000, 0, 2200, 200), SCN_RECT, 0, CString(), CString());
    EXPECT_EQ(later.GetObject()->GetStyle().fill.color, RGB(1, 0, 0));
    EXPECT_EQ(made.GetObject()->GetStyle().fill.color, RGB(50, 60, 70)); // made ones keep theirs
    task.Redo();
    EXPECT_EQ(GetDefaultScnStyle(false).fill.color, RGB(50, 60, 70));
}
