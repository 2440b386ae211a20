// The scenery list's own operations: drawing order, grouping and
// ungrouping, layers, numbering across groups and the look-ups.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageBox.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "track/Tracks.h"

namespace {

class ScnObjListTest : public ::testing::Test {
protected:
    // Named objects on the layout's list, each 100 wide, placed along x.
    ScnObj* Add(const char* name, int x, int layer = 0)
    {
        ScnObj* s = At(t.NewScnObj(CRect(x, 0, x + 100, 100), SCN_RECT));
        s->SetText(name);
        s->SetLayer(layer);
        return s;
    }
    ScnObj* At(int index) { return dynamic_cast<ScnObj*>(list.GetAt(index)); }
    // The names in list order; a group shows as its members in brackets.
    static std::string Order(ScnObjList& l)
    {
        std::string out;
        for (CObj* obj : l.Items()) {
            if (auto* g = dynamic_cast<GroupObj*>(obj))
                out += "[" + Order(g->GetMembers()) + "]";
            else
                out += dynamic_cast<ScnObj*>(obj)->GetText().c_str();
        }
        return out;
    }
    void Select(const std::string& names)
    {
        list.SetFlagsAll(RRF_SELECTED, false);
        for (CObj* obj : list.Items())
            if (auto* s = dynamic_cast<ScnObj*>(obj);
                s && names.find(s->GetText().c_str()) != std::string::npos)
                s->Select();
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    ScnObjList& list = t.GetScenery();
};

TEST_F(ScnObjListTest, DrawingOrderCommandsKeepEachRunsOrderAndTheIdMap)
{
    struct Case {
        void (*command)(ScnObjList&);
        const char* selected;
        const char* expected;
    } const cases[] = {
        {[](ScnObjList& l) { l.BringToFront(); }, "BD", "ACBD"},
        {[](ScnObjList& l) { l.SendToBack(); }, "BD", "BDAC"},
        {[](ScnObjList& l) { l.BringToFront(); }, "", "ABCD"},
        // All four overlap: each step passes the nearest neighbour only.
        {[](ScnObjList& l) { l.BringForward(); }, "A", "BACD"},
        {[](ScnObjList& l) { l.SendBackward(); }, "C", "ACBD"},
        // Visited from the last: B passes C, then A passes C too.
        {[](ScnObjList& l) { l.BringForward(); }, "AB", "CABD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " " + c.expected);
        list.DeleteAll();
        list.RebuildIndex();
        for (const char* n : {"A", "B", "C", "D"})
            Add(n, 0);
        Select(c.selected);
        c.command(list);
        EXPECT_EQ(Order(list), c.expected);
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list.LookupIndex(list.GetAt(i)->id), i);
    }
}

TEST_F(ScnObjListTest, OneStepPassesOnlyAnOverlappingNeighbourOnTheSameLayer)
{
    Add("A", 0);
    Add("B", 500);   // apart from A
    Add("C", 50, 2); // over A, another layer
    Add("D", 50);    // over A
    Select("A");
    list.BringForward();
    EXPECT_EQ(Order(list), "BCDA");
    list.SendBackward();
    EXPECT_EQ(Order(list), "BCAD");

    // Nothing overlaps B on its layer: it stays.
    Select("B");
    list.BringForward();
    EXPECT_EQ(Order(list), "BCAD");
    list.SendBackward();
    EXPECT_EQ(Order(list), "BCAD");
}

// Grouping stops where a layout file would no longer read back: the deepest
// group it makes is saved and read again; one more is refused with a message
// and changes nothing.
TEST_F(ScnObjListTest, GroupingStopsAtTheNestingALayoutFileReadsBack)
{
    ScriptedMessageBoxes boxes;
    Add("A", 0)->Select();
    int levels = 0;
    while (list.GroupSelected()) {
        ++levels;
        ASSERT_LE(levels, 300);
    }
    // "layout", "tracks", "scenery", a group and its member list per level, "A".
    EXPECT_EQ(levels, (kMaxXmlDepth - 4) / 2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), kGroupTooDeepMessage);
    ASSERT_EQ(list.GetCount(), 1);
    auto* top = dynamic_cast<GroupObj*>(At(0));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsSelected());
    EXPECT_EQ(GetSceneryXmlHeight(*top), 2 * levels + 1);
    // Nor does a group made before take the selection (as undo and redo do).
    GroupObj spare(&t);
    EXPECT_FALSE(list.GroupSelectedInto(&spare));
    EXPECT_EQ(spare.GetMembers().GetCount(), 0);
    EXPECT_EQ(boxes.Shown().size(), 1u);

    Layout again;
    ReadLayoutText(again, WriteLayoutText(layout, ""), "");
    const std::vector<ScnObj*> flat = again.GetTracks().GetScenery().GetFlatList();
    ASSERT_EQ(flat.size(), static_cast<size_t>(levels + 1));
    EXPECT_EQ(flat.back()->GetText(), "A");
}

// Elements an object keeps from its file go below it when it is written, and
// so count in how deep it goes.
TEST(GroupWalks, KeptElementsCountInTheWrittenHeight)
{
    QXElement e;
    ASSERT_TRUE(e.ParseString(R"(<group t="19" id="1" rect="0,0,10,10"><later/><group>
        <scn t="16" id="2" rect="0,0,10,10"><a><b><c/></b></a></scn>
        <scn t="16" id="3" rect="0,0,10,10"/></group></group>)"));
    GroupObj g(nullptr);
    g.ExchangeXml(e, true);
    ASSERT_EQ(g.GetMembers().GetCount(), 2);
    EXPECT_EQ(GetSceneryXmlHeight(*dynamic_cast<ScnObj*>(g.GetMembers().GetAt(0))), 4);
    EXPECT_EQ(GetSceneryXmlHeight(*dynamic_cast<ScnObj*>(g.GetMembers().GetAt(1))), 1);
    EXPECT_EQ(GetSceneryXmlHeight(g), 6);
    EXPECT_EQ(GetSceneryXmlHeight(GroupObj(nullptr)), 2); // the member list is written when empty
}

TEST_F(ScnObjListTest, GroupingAndUngroupingMoveObjectsBetweenTheLists)
{
    Add("A", 0);
    Add("B", 200, 3);
    Add("C", 400);
    Add("D", 600);
    Select("BD");
    GroupObj* g = list.GroupSelected();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Order(list), "AC[BD]");
    EXPECT_TRUE(g->IsSelected());
    EXPECT_EQ(g->GetLayer(), 3);
    // The members' bounds: rectangles grown by half their line width.
    EXPECT_EQ(g->rect, CRect(195, -5, 705, 105));
    for (CObj* m : g->GetMembers().Items()) {
        EXPECT_FALSE(m->IsSelected());
        EXPECT_EQ(dynamic_cast<ScnObj*>(m)->GetParent(), g);
    }
    EXPECT_EQ(list.LookupIndex(g->id), 2);
    EXPECT_EQ(list.FindById(g->GetMembers().GetAt(0)->id), nullptr);

    list.SetFlagsAll(RRF_SELECTED, false);
    EXPECT_EQ(list.GroupSelected(), nullptr);
    EXPECT_EQ(Order(list), "AC[BD]");

    // Ungrouping: the members come last, selected, at top level.
    Select("A");
    g->Select();
    list.Ungroup();
    EXPECT_EQ(Order(list), "ACBD");
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(At(i)->GetParent(), nullptr);
        EXPECT_EQ(list.LookupIndex(At(i)->id), i);
        EXPECT_EQ(At(i)->IsSelected(), i != 1) << i;
    }
}

TEST_F(ScnObjListTest, UngroupingATurnedGroupLeavesMembersWhereTheyWereDrawn)
{
    // Without lines, bounds and rectangles are alike.
    for (ScnObj* s : {Add("A", 0), Add("B", 200), Add("C", 400)})
        s->GetStyle().lineWidth = 0;
    Select("BC");
    GroupObj* inner = list.GroupSelected(); // (200,0)-(500,100)
    ASSERT_NE(inner, nullptr);
    inner->GetStyle().lineWidth = 0;
    Select("A");
    inner->Select();
    GroupObj* outer = list.GroupSelected(); // (0,0)-(500,100), centre (250, 50)
    ASSERT_NE(outer, nullptr);
    dynamic_cast<ScnObj*>(outer->GetMembers().GetAt(0))->SetRotation(30);
    outer->SetRotation(90);

    list.Ungroup();
    ASSERT_EQ(Order(list), "A[BC]");
    // A's centre (50, 50) turns by 90 degrees about (250, 50).
    EXPECT_EQ(At(0)->rect.CenterPoint(), CPoint(250, -150));
    EXPECT_EQ(At(0)->rect.Width(), 100);
    EXPECT_DOUBLE_EQ(At(0)->GetRotation(), 120);
    auto* stays = dynamic_cast<GroupObj*>(At(1));
    ASSERT_NE(stays, nullptr);
    EXPECT_EQ(stays->GetMembers().GetCount(), 2);
    EXPECT_EQ(stays->rect.CenterPoint(), CPoint(250, 150));
    EXPECT_DOUBLE_EQ(stays->GetRotation(), 90);
}

// The group kept by an ungroup can take its members again: the same object
// and number, without a turn of its own, the members staying where drawn.
TEST_F(ScnObjListTest, AKeptGroupTakesItsMembersBackUnturned)
{
    for (ScnObj* s : {Add("A", 0), Add("B", 200)})
        s->GetStyle().lineWidth = 0;
    Select("AB");
    GroupObj* g = list.GroupSelected();
    ASSERT_NE(g, nullptr);
    const int number = g->id;
    g->SetRotation(90);

    const std::vector<GroupObj*> kept = list.UngroupKeeping();
    ASSERT_EQ(kept, (std::vector<GroupObj*>{g}));
    EXPECT_EQ(list.IndexOf(g), -1);
    EXPECT_EQ(g->GetMembers().GetCount(), 0);
    const CPoint aCentre = At(0)->rect.CenterPoint();

    EXPECT_FALSE(list.GroupSelectedInto(nullptr));
    ASSERT_TRUE(list.GroupSelectedInto(g));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<GroupObj*>(t.FindScnObj(number)), g);
    EXPECT_DOUBLE_EQ(g->GetRotation(), 0);
    EXPECT_EQ(g->GetMembers().GetCount(), 2);
    EXPECT_EQ(dynamic_cast<ScnObj*>(g->GetMembers().GetAt(0))->rect.CenterPoint(), aCentre);
    EXPECT_TRUE(g->IsSelected());

    list.SelectLayer(-1, false);
    EXPECT_FALSE(list.GroupSelectedInto(g)); // nothing selected
}

TEST_F(ScnObjListTest, NumbersAndLookupsReachIntoGroups)
{
    auto* g = new GroupObj(nullptr);
    g->id = 1;
    for (int n : {2, 3, 4}) {
        auto* m = new ScnObj(nullptr);
        m->id = n;
        m->SetRect(CRect(n * 10, 0, n * 10 + 5, 5));
        m->SetKind(SCN_RECT);
        g->GetMembers().Add(m);
    }
    ScnObjList own;
    own.Add(g);
    own.RebuildIndex();
    EXPECT_EQ(own.NextFreeId(), 5);
    EXPECT_EQ(own.NextFreeId(), 6);

    const std::vector<ScnObj*> flat = own.GetFlatList();
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[0], g);
    EXPECT_EQ(flat[3]->id, 4);
    EXPECT_EQ(own.FindByDisplayName("rectangle id:3"), flat[2]);
    EXPECT_EQ(own.FindByDisplayName("rectangle id:9"), nullptr);
    own.DeleteAll();
}

TEST_F(ScnObjListTest, LayersSelectionAndCollecting)
{
    Add("A", 0);
    Add("B", 200, 2);
    Add("C", 400, 2);
    EXPECT_TRUE(list.AnyLayered());
    list.SelectLayer(2, true);
    EXPECT_EQ(list.CountWithFlags(RRF_SELECTED), 2);
    list.SelectLayer(-1, false);
    EXPECT_EQ(list.CountWithFlags(RRF_SELECTED), 0);
    list.SelectLayer(-1, true);
    EXPECT_EQ(list.CountWithFlags(RRF_SELECTED), 3);

    // The target lets go of what it held and takes the selected objects,
    // which stay in this list.
    ScnObj held(nullptr);
    ScnObjList picked;
    picked.Add(&held);
    Select("AC");
    EXPECT_TRUE(list.CollectSelected(picked));
    EXPECT_EQ(Order(picked), "AC");
    EXPECT_EQ(picked.FindById(At(2)->id), At(2));
    EXPECT_EQ(picked.FindById(held.id), nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    ScnObjList::SetLayerOfAll(picked, 5);
    EXPECT_EQ(At(2)->GetLayer(), 5);
    list.SetFlagsAll(RRF_SELECTED, false);
    EXPECT_FALSE(list.CollectSelected(picked));
    EXPECT_TRUE(picked.IsEmpty());
    for (int i = 0; i < 3; ++i)
        At(i)->SetLayer(0);
    EXPECT_FALSE(list.AnyLayered());
}

TEST_F(ScnObjListTest, OnTopObjectsInARectangleLeaveOutGroupsAndHidden)
{
    ScnObj* a = Add("A", 0);
    ScnObj* b = Add("B", 200);
    Add("C", 400);
    ScnObj* d = Add("D", 600);
    a->SetOnTop(true);
    b->SetOnTop(true);
    b->flags |= SCNF_HIDDEN;
    d->SetOnTop(true);
    Select("C");
    GroupObj* g = list.GroupSelected();
    g->SetOnTop(true); // its member is on top through it
    const std::vector<ScnObj*> found = list.CollectOnTopInRect(CRect(0, 0, 550, 50));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1]->GetText(), "C");
}

TEST_F(ScnObjListTest, AllOpenPolylinesCountsGroupsByTheirMembers)
{
    auto open = [&] { return dynamic_cast<ScnObj*>(list.GetAt(t.NewPolyObj({0, 0}, {50, 50}))); };
    ScnObj* p1 = open();
    ScnObj* p2 = open();
    auto* closed = dynamic_cast<PolyObj*>(list.GetAt(t.NewPolyFromRect(CRect(0, 0, 50, 50))));
    EXPECT_FALSE(list.AllOpenPolylines(false, nullptr));
    EXPECT_TRUE(list.AllOpenPolylines(false, p1));
    EXPECT_FALSE(list.AllOpenPolylines(false, closed));
    EXPECT_FALSE(list.AllOpenPolylines(true, nullptr)); // none selected
    p1->Select();
    p2->Select();
    EXPECT_TRUE(list.AllOpenPolylines(true, nullptr));
    GroupObj* g = list.GroupSelected();
    EXPECT_TRUE(list.AllOpenPolylines(true, nullptr));
    EXPECT_TRUE(list.AllOpenPolylines(false, g));
    closed->Select();
    EXPECT_FALSE(list.AllOpenPolylines(true, nullptr));
}

} // namespace

namespace {

// Runs fn on a thread with a small stack, where a walk that recurses once
// per level of a few thousand nested groups runs out of room.
void OnSmallStack(const std::function<void()>& fn)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&fn)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Grouping a group again and again nests without limit: the walks over
// groups must not follow the nesting down the stack.
TEST(GroupWalks, DeepNestingIsCopiedMovedWrittenAndDeletedWithoutRecursion)
{
    constexpr int kDepth = 5000;
    auto top = std::make_unique<GroupObj>(nullptr);
    GroupObj* inner = top.get();
    for (int i = 1; i < kDepth; ++i) {
        auto* g = new GroupObj(nullptr);
        g->id = i + 1;
        inner->GetMembers().Add(g);
        inner = g;
    }
    auto* leaf = new ScnObj(nullptr);
    leaf->id = kDepth + 1;
    leaf->SetRect(CRect(0, 0, 10, 10));
    inner->GetMembers().Add(leaf);
    Layout layout;

    OnSmallStack([&] {
        top->SetTracks(&layout.GetTracks());
        top->MoveBy(5, 7);
        top->ShiftId(10);
        EXPECT_EQ(leaf->rect, CRect(5, 7, 15, 17));
        EXPECT_EQ(leaf->GetTracks(), &layout.GetTracks());
        EXPECT_EQ(leaf->id, kDepth + 11);
        EXPECT_EQ(inner->GetMembers().LookupIndex(leaf->id), 0);

        std::unique_ptr<CObj> copy(top->Clone());
        std::vector<ScnObj*> flat;
        dynamic_cast<GroupObj*>(copy.get())->GetMembers().CollectFlat(flat);
        ASSERT_EQ(flat.size(), static_cast<size_t>(kDepth));
        EXPECT_NE(flat.back(), leaf);
        EXPECT_EQ(flat.back()->rect, leaf->rect);
        EXPECT_EQ(flat.back()->GetParent(), flat[kDepth - 2]);

        QXElement elem("group", "");
        top->ExchangeXml(elem, false);
        const QXElement* e = &elem;
        int depth = 0;
        while (const QXElement* list = e->FindChild("group")) {
            ASSERT_EQ(list->m_children.size(), 1u);
            e = list->m_children[0];
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
        EXPECT_EQ(e->GetName(), "scn");
        EXPECT_EQ(e->GetAttr("id"), IntToStr(kDepth + 11));
        top.reset();
    });
}

} // namespace
