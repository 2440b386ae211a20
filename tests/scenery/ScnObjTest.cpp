// Scenery objects and groups: numbering, rotation and the shape derived from
// it, bounds, handles and hit tests, flips, quarter turns, group resizing and
// the transfer table that follows its object.
#include <gtest/gtest.h>

#include <memory>

#include "common/TestHome.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"
#include "undo/RRTaskUndoer.h"

namespace {

std::unique_ptr<ScnObj> Obj(const CRect& r, int kind = SCN_RECT, int lineWidth = 0)
{
    auto s = std::make_unique<ScnObj>(nullptr, r, kind);
    s->GetStyle().lineWidth = lineWidth;
    s->ResolveLinks();
    return s;
}

// A group of the given members (taken over), its rectangle their extent.
std::unique_ptr<GroupObj> Group(std::vector<std::unique_ptr<ScnObj>> members)
{
    auto g = std::make_unique<GroupObj>(nullptr);
    for (auto& m : members)
        g->GetMembers().Append(m.release());
    g->GetMembers().SetParentOfAll(g.get());
    g->RecalcBounds();
    g->ResolveLinks();
    return g;
}

ScnObj* Member(GroupObj& g, int i)
{
    return dynamic_cast<ScnObj*>(g.GetMembers().GetAt(i));
}

} // namespace

TEST(ScnObj, NewObjectsTakeTheSmallestFreeNumber)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    for (int i = 0; i < 4; ++i)
        t.NewScnObj(CRect(0, 0, 10, 10), SCN_RECT);
    t.DeleteScnObj(3);
    EXPECT_EQ(ScnObj(&t).id, 3);
    EXPECT_EQ(ScnObj(nullptr).id, 0);
}

TEST(ScnObj, RotationAndFlipKeepTheirStoredForms)
{
    auto s = Obj(CRect(0, 0, 100, 50));
    s->SetRotation(370);
    EXPECT_EQ(s->GetRotation(), 10);
    s->SetRotation(725);
    EXPECT_EQ(s->GetRotation(), 365);

    s->SetRotation(30);
    s->Flip(true);
    EXPECT_EQ(s->GetRotation(), -30);
    EXPECT_EQ(s->GetStyle().fill.flip, 1);
    s->Flip(false);
    EXPECT_EQ(s->GetStyle().fill.flip, 3);
    s->Flip(true);
    EXPECT_EQ(s->GetStyle().fill.flip, 2);
    s->GetStyle().fill.flip = 7; // out of range: taken as none
    s->Flip(false);
    EXPECT_EQ(s->GetStyle().fill.flip, 2);
}

TEST(ScnObj, CornersTurnAboutTheCentreAndBoundsAddLineAndSelection)
{
    auto s = Obj(CRect(0, 0, 100, 40), SCN_RECT, 10);
    const std::array<CPoint, 4> flat = {CPoint(100, 40), CPoint(0, 40), CPoint(0, 0),
                                        CPoint(100, 0)};
    EXPECT_EQ(s->GetCorners(), flat);
    CRect b;
    s->GetBounds(b);
    EXPECT_EQ(b, CRect(-5, -5, 105, 45));
    s->Select();
    s->GetBounds(b);
    EXPECT_EQ(b, CRect(-55, -55, 155, 95));
    s->GetStyle().lineWidth = 120;
    s->GetBounds(b);
    EXPECT_EQ(b, CRect(-60, -60, 160, 100));

    s->Deselect();
    s->GetStyle().lineWidth = 0;
    s->SetRotation(90);
    s->ResolveLinks();
    // A quarter turn about (50, 20): the long side now runs up and down.
    EXPECT_EQ(s->GetCorners()[0], CPoint(30, 70));
    EXPECT_EQ(s->GetExtent(), CRect(30, -30, 70, 70));
    RotationList chain;
    s->GetRotationChain(chain);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].centre, CPoint(50, 20));
}

TEST(ScnObj, HitTestFollowsTheShape)
{
    struct Case {
        const char* what;
        CRect rect;
        int kind;
        double angle;
        int slop;
        CPoint pt;
        bool hit;
        int code;
    };
    const Case cases[] = {
        // Too small for handles: inside the grown bounds is a move.
        {"small, at its corner", {0, 0, 20, 20}, SCN_RECT, 0, 6, {-6, -6}, true, 15},
        {"small, outside", {0, 0, 20, 20}, SCN_RECT, 0, 6, {-7, 10}, false, 0},
        {"corner handle", {0, 0, 200, 100}, SCN_RECT, 0, 4, {3, 2}, true, HANDLE_TOPLEFT},
        {"edge handle", {0, 0, 200, 100}, SCN_RECT, 0, 4, {100, 103}, true, HANDLE_BOTTOM},
        {"inside", {0, 0, 200, 100}, SCN_RECT, 0, 4, {60, 60}, true, 15},
        {"ellipse, within", {0, 0, 100, 40}, SCN_ELLIPSE, 0, 0, {84, 20}, true, 15},
        {"ellipse, beyond", {0, 0, 100, 40}, SCN_ELLIPSE, 0, 0, {86, 20}, false, 0},
        // Turned by 45 degrees: the corner of the bounding box is off the shape.
        {"turned, box corner", {0, 0, 200, 200}, SCN_RECT, 45, 2, {-30, -30}, false, 0},
        {"turned, middle", {0, 0, 200, 200}, SCN_RECT, 45, 2, {100, 100}, true, 15},
    };
    for (const Case& c : cases) {
        auto s = Obj(c.rect, c.kind);
        s->SetRotation(c.angle);
        s->ResolveLinks();
        int code = 0;
        EXPECT_EQ(s->HitTestScenery(c.pt, c.slop, code, -1), c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(code, c.code) << c.what;
        }
    }

    auto s = Obj(CRect(0, 0, 200, 100));
    s->SetLayer(2);
    int code = 0;
    EXPECT_FALSE(s->HitTestScenery({60, 60}, 4, code, 1));
    EXPECT_TRUE(s->HitTestScenery({60, 60}, 4, code, 2));
    // The container's search reports handles only for the tool's object.
    EXPECT_TRUE(s->HitTestForTool({3, 2}, 4, code, nullptr));
    EXPECT_EQ(code, 15);
    EXPECT_TRUE(s->HitTestForTool({3, 2}, 4, code, s.get()));
    EXPECT_EQ(code, HANDLE_TOPLEFT);
}

TEST(ScnObj, HandlesTurnWithTheObject)
{
    struct Case {
        int code;
        double degrees;
        int expected;
    } const cases[] = {
        {6, 90, 10}, {1, 180, 2}, {15, 200, 15}, {-3, 100, 15}, {8, 44, 8},
        {8, 315, 8}, {4, 270, 1}, {4, -90, 1}, // a flipped object's negative angle is a turn the
                                               // other way
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandleForAngle(c.code, c.degrees), c.expected) << c.code << " " << c.degrees;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(HandleRingIndex(HandleCodeForIndex(i)), i);
    EXPECT_EQ(HandleCodeForIndex(8), -1);
}

TEST(ScnObj, QuarterTurnsMoveTheCentreAndTurnTheAngle)
{
    auto s = Obj(CRect(100, 0, 200, 40));
    s->SetRotation(10);
    s->TurnQuarter(CPoint(0, 0), false);
    EXPECT_EQ(s->rect.CenterPoint(), CPoint(-20, 150));
    EXPECT_EQ(s->GetRotation(), 100);
    for (int i = 0; i < 3; ++i)
        s->TurnQuarter(CPoint(0, 0), false);
    EXPECT_EQ(s->rect, CRect(100, 0, 200, 40));
    EXPECT_EQ(s->GetRotation(), 10);
    s->TurnQuarter(CPoint(0, 0), true);
    EXPECT_EQ(s->GetRotation(), 280);
}

TEST(ScnObj, ShapeNamesAndDisplayNames)
{
    auto s = Obj(CRect(0, 0, 10, 10));
    s->id = 7;
    EXPECT_EQ(s->GetDisplayName(true), "Rectangle ID:7");
    s->SetFillPicture("C:\\pics\\Barn.png");
    EXPECT_EQ(s->GetDisplayName(true), "Barn ID:7");
    for (int kind : {0, 8, 42}) {
        s->SetKind(kind);
        EXPECT_EQ(s->GetShapeName(), "?");
    }
    s->SetKind(SCN_SELECTION);
    EXPECT_EQ(s->GetShapeName(), "Selection");
    s->SetKind(SCN_NOTE);
    EXPECT_TRUE(s->IsNote());

    GroupObj g(nullptr);
    EXPECT_EQ(g.GetKind(), SCN_RECT);
    EXPECT_EQ(g.GetDisplayName(false), "Group");
    EXPECT_TRUE(g.GetStyle().HasNoPaint());
}

TEST(GroupObj, MembersTurnWithTheGroupAndKeepTheirOwnShape)
{
    std::vector<std::unique_ptr<ScnObj>> members;
    members.push_back(Obj(CRect(0, 0, 100, 100)));
    members.push_back(Obj(CRect(300, 0, 400, 100)));
    auto g = Group(std::move(members));
    ScnObj* right = Member(*g, 1);
    EXPECT_EQ(right->GetParent(), g.get());
    EXPECT_EQ(g->rect, CRect(0, 0, 400, 100));

    g->Rotate(90);
    g->ResolveLinks();
    // The group's centre is (200, 50): the right member's centre (350, 50)
    // goes to (200, 200).
    EXPECT_EQ(right->rect, CRect(300, 0, 400, 100));
    EXPECT_EQ(right->GetRotation(), 0);
    EXPECT_TRUE(right->IsObjectRotated());
    EXPECT_EQ(right->GetTotalRotation(), 90);
    EXPECT_EQ(right->GetExtent(), CRect(150, 150, 250, 250));
    RotationList chain;
    right->GetRotationChain(chain);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1].centre, CPoint(200, 50));

    // A point given in the turned picture is taken back into the group's frame.
    right->MoveCentreTo(CPoint(200, 300));
    EXPECT_EQ(right->rect.CenterPoint(), CPoint(450, 50));

    EXPECT_FALSE(right->IsOnTop());
    g->SetOnTop(true);
    EXPECT_TRUE(right->GetOwnOnTop());
    g->SetOnTop(false);
    g->ScnObj::SetOnTop(true);
    EXPECT_TRUE(right->IsOnTop());

    int code = 0;
    EXPECT_EQ(g->HitTestMembers(CPoint(200, 300), 2, code), right);
    EXPECT_EQ(g->HitTestMembers(CPoint(200, 50), 2, code), nullptr);
}

TEST(GroupObj, ResizingMapsTheMembers)
{
    std::vector<std::unique_ptr<ScnObj>> members;
    members.push_back(Obj(CRect(0, 0, 100, 100)));
    members.push_back(Obj(CRect(200, 0, 400, 100)));
    members.back()->SetRotation(90);
    members.back()->ResolveLinks();
    auto g = Group(std::move(members));
    const std::unique_ptr<GroupObj> snapshot(dynamic_cast<GroupObj*>(g->Clone()));

    g->rect = CRect(0, 0, 400, 100);
    g->SetRect(CRect(0, 0, 800, 100));
    EXPECT_EQ(Member(*g, 0)->rect, CRect(0, 0, 200, 100));
    // The turned member: its long side stands upright and keeps its length,
    // its short side lies along the stretch and doubles; the centre
    // (300, 50) goes to (600, 50).
    const CRect turned = Member(*g, 1)->rect;
    EXPECT_EQ(turned.CenterPoint(), CPoint(600, 50));
    EXPECT_NEAR(turned.Width(), 200, 1); // the turned corners are rounded
    EXPECT_EQ(turned.Height(), 200);
    g->SetRect(CRect()); // ignored
    EXPECT_EQ(g->rect, CRect(0, 0, 800, 100));

    // Dragging in steps from the snapshot ends where one step would.
    GroupObj& drag = *snapshot;
    std::unique_ptr<GroupObj> moving(dynamic_cast<GroupObj*>(drag.Clone()));
    for (int w = 401; w <= 733; w += 37)
        moving->ScaleFromSnapshot(drag, CRect(0, 0, w, 100 + w / 3));
    std::unique_ptr<GroupObj> once(dynamic_cast<GroupObj*>(drag.Clone()));
    once->ScaleFromSnapshot(drag, moving->rect);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Member(*moving, i)->rect, Member(*once, i)->rect) << i;
}

TEST(ScnObj, NewAngleRemakesBoundsKeptFromTheOldOne)
{
    auto s = Obj(CRect(300, 0, 400, 60));
    CRect before;
    s->GetBounds(before);
    s->SetRotation(20);
    CRect after;
    s->GetBounds(after);
    // 50·cos 20° + 30·sin 20° = 57.2 either side of the centre.
    EXPECT_EQ(after.left, 293);
    EXPECT_EQ(after.right, 407);
    EXPECT_NE(after, before);
}

TEST(GroupObj, FlipMirrorsMembersAboutTheCentre)
{
    std::vector<std::unique_ptr<ScnObj>> members;
    members.push_back(Obj(CRect(0, 0, 100, 100)));
    members.push_back(Obj(CRect(300, 0, 400, 60)));
    members.back()->SetRotation(20);
    auto g = Group(std::move(members));
    // With the turned member the members' bounds reach from 0 to 407 across
    // and from -15 to 100 down: the group's centre is (203, 42).
    g->Flip(true);
    EXPECT_EQ(Member(*g, 0)->rect, CRect(306, 0, 406, 100));
    EXPECT_EQ(Member(*g, 1)->rect, CRect(6, 0, 106, 60));
    EXPECT_EQ(Member(*g, 1)->GetRotation(), -20);
    EXPECT_EQ(Member(*g, 1)->GetStyle().fill.flip, 1);
    g->Flip(false);
    EXPECT_EQ(Member(*g, 1)->rect, CRect(6, 24, 106, 84));
}

TEST(GroupObj, CopiesOwnTheirMembers)
{
    std::vector<std::unique_ptr<ScnObj>> inner;
    inner.push_back(Obj(CRect(0, 0, 10, 10)));
    std::vector<std::unique_ptr<ScnObj>> members;
    members.push_back(Group(std::move(inner)));
    members.push_back(Obj(CRect(20, 0, 30, 10)));
    auto g = Group(std::move(members));
    const std::unique_ptr<GroupObj> copy(dynamic_cast<GroupObj*>(g->Clone()));
    ASSERT_EQ(copy->GetMembers().GetCount(), 2);
    auto* nested = dynamic_cast<GroupObj*>(Member(*copy, 0));
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(nested, Member(*g, 0));
    EXPECT_EQ(nested->GetParent(), copy.get());
    EXPECT_EQ(Member(*nested, 0)->GetParent(), nested);

    Member(*copy, 1)->Select();
    Member(*nested, 0)->AddFlags(RRF_MARK);
    nested->AddFlags(RRF_MARK);
    copy->UnmarkMembers();
    EXPECT_FALSE(nested->HasFlags(RRF_MARK));
    EXPECT_FALSE(Member(*nested, 0)->HasFlags(RRF_MARK));

    // Moving the group moves every member, nested ones too.
    copy->MoveBy(5, 7);
    EXPECT_EQ(Member(*nested, 0)->rect, CRect(5, 7, 15, 17));
    EXPECT_EQ(Member(*g, 0)->rect, CRect(0, 0, 10, 10));
}

TEST(ScnObj, AttachedTransferTableFollowsItsObject)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    auto* scn = dynamic_cast<ScnObj*>(
        t.GetScenery().GetAt(t.NewScnObj(CRect(1000, 1000, 1200, 1600), SCN_RECT)));
    CRRTaskUndoer undo(&layout);
    Xfertable* table = scn->ConvertToXfertable(&undo);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(scn->GetAttachedTable(), table);
    scn->MoveBy(500, 0);
    EXPECT_EQ(table->rect, CRect(1500, 1000, 1700, 1600));
    scn->SetRotation(30);
    scn->ResolveLinks();
    EXPECT_EQ(table->GetRotation(), 30);

    GroupObj g(&t);
    g.GetMembers().Append(scn->Clone());
    EXPECT_EQ(g.GetAttachedTable(), table);

    // An object that names the table without the table naming it back (as
    // one read from a scenery file may) leaves the table where it is.
    auto* stranger =
        dynamic_cast<ScnObj*>(t.GetScenery().GetAt(t.NewScnObj(CRect(0, 0, 50, 50), SCN_RECT)));
    stranger->SetTableNumber(table->id);
    stranger->ResolveLinks();
    EXPECT_EQ(table->rect, CRect(1500, 1000, 1700, 1600));

    // Linking makes the pair mutual.
    stranger->LinkTable(table);
    EXPECT_EQ(table->GetSceneryNumber(), stranger->id);
    EXPECT_EQ(table->rect, CRect(0, 0, 50, 50));
}
