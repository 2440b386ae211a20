/*
 * Lays tracks whose ends come close to a circle, a turntable or a transfer table and checks where
 * the fitting moves those ends. Each fixture builds one such object, then a test calls
 * AddTrackBetweenPoints with a tolerance and compares the end points, the junctions and often the
 * state after undo. Loops over several cases undo each track before the next, so every case starts
 * from the same network. The last test covers flags set on a transfer table together with its
 * bridge and junctions.
 */
#include <gtest/gtest.h>

#include "track/TrackFixtures.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "undo/RRTaskUndoer.h"

namespace {

// A drawing circle of radius 1000 about (5000, 5000) and an open straight
// end at its bottom, (5000, 6000), whose track leads away to the left or to
// the right. A new track drawn from the left to near the top of the circle
// meets it.
class CircleFitTest : public ::testing::Test {
protected:
    void Build(int openTrackFarX)
    {
        circle = t.GetCtrList().GetAt(t.NewCtr(5000, 5000, 1000))->id;
        open = AddJxn(t, 5000, 6000);
        AddTrack(t, AddJxn(t, openTrackFarX, 6000), open);
        t.RebuildAllJxnLinks();
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    // As a member it saves the setting before the test body changes it and puts it back when the
    // fixture is destroyed.
    SettingGuard guard{SettingNo::AutoDeleteCircles};
    int circle = 0, open = 0;
};

TEST_F(CircleFitTest, EndMovesToTheTangentAndACurveJoinsTheOpenEnd)
{
    GetSettings()[SettingNo::AutoDeleteCircles].value = "1";
    Build(2000);
    // Fetched before the track is laid, since the circle can't be found by number afterwards. Undo
    // must bring back this same object, which the pointer comparison at the end checks.
    Ctr* c = t.FindCtr(circle);
    CRRTaskUndoer undo(&layout);
    const int n = t.AddTrackBetweenPoints(CPoint(2000, 4000), CPoint(5030, 4010), 50, &undo);

    Jxn* b = t.FindTrack(n)->GetJxnAtEnd(1);
    // (5030, 4010) is about 10 from the circle, inside 50. The line from (2000, 4000) that touches
    // the circle at its top runs along y = 4000, so the end moves to (5000, 4000).
    EXPECT_EQ(b->GetPoint(), CPoint(5000, 4000));
    ASSERT_EQ(t.GetTrackList().GetCount(), 3);
    auto* curve = dynamic_cast<Curve*>(t.GetTrackList().GetAt(2));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetStartJxn(), b->id);
    EXPECT_EQ(curve->GetEndJxn(), open);
    // The new track arrives heading right, so the curve goes round the right side of the circle
    // and reaches the bottom heading left, the way the open track leads on.
    EXPECT_FALSE(curve->IsCcw());
    EXPECT_EQ(curve->GetArc().ctr, CPoint(5000, 5000));
    EXPECT_EQ(curve->GetArc().RoundedRadius(), 1000);
    EXPECT_EQ(b->GetLinkCount(), 2);
    EXPECT_EQ(t.FindJxn(open)->GetLinkCount(), 2);
    EXPECT_EQ(t.FindCtr(circle), nullptr);

    const auto& e = undo.GetEntries();
    // The curve comes after the track's own entries, and the removal of the circle comes last. The
    // size must hold before the loop and the fixed indexes below are used.
    ASSERT_EQ(e.size(), 5u);
    const int ops[] = {UNDO_ADDED, UNDO_ADDED, UNDO_ADDED, UNDO_ADDED, UNDO_REMOVED};
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i].op, ops[i]) << i;
    EXPECT_EQ(e[3].object, curve);
    EXPECT_EQ(e[4].object, c);

    undo.Undo();
    EXPECT_EQ(t.GetTrackList().GetCount(), 1);
    EXPECT_EQ(t.FindCtr(circle), c);
    EXPECT_EQ(t.FindJxn(open)->GetLinkCount(), 1);
}

TEST_F(CircleFitTest, CircleStaysFlaggedWhenNotAutoDeleted)
{
    GetSettings()[SettingNo::AutoDeleteCircles].value = "0";
    Build(2000);
    CRRTaskUndoer undo(&layout);
    t.AddTrackBetweenPoints(CPoint(2000, 4000), CPoint(5030, 4010), 50, &undo);
    EXPECT_EQ(t.GetTrackList().GetCount(), 3);
    ASSERT_NE(t.FindCtr(circle), nullptr);
    // The circle has served its curve and is marked instead of removed.
    EXPECT_TRUE(t.FindCtr(circle)->flags & RRF_DEFUNCT);
}

TEST_F(CircleFitTest, OpenEndFromTheSameSideGetsNoCurve)
{
    GetSettings()[SettingNo::AutoDeleteCircles].value = "1";
    // The open track now leads right from the bottom, but a curve round the right side arrives
    // there heading left and would have to reverse. The end is still moved to the tangent point,
    // and the circle stays unmarked.
    Build(8000);
    CRRTaskUndoer undo(&layout);
    const int n = t.AddTrackBetweenPoints(CPoint(2000, 4000), CPoint(5030, 4010), 50, &undo);
    EXPECT_EQ(t.FindTrack(n)->GetEndPoint(1), CPoint(5000, 4000));
    EXPECT_EQ(t.GetTrackList().GetCount(), 2);
    ASSERT_NE(t.FindCtr(circle), nullptr);
    EXPECT_FALSE(t.FindCtr(circle)->flags & RRF_DEFUNCT);
}

TEST_F(CircleFitTest, OnlyTheEndNearerTheCircleLineIsFitted)
{
    circle = t.GetCtrList().GetAt(t.NewCtr(5000, 5000, 1000))->id;
    Layout& l = layout;
    CRRTaskUndoer undo(&l);
    // Both ends lie within 50 of the circle; the start lies nearer its line.
    const int n = t.AddTrackBetweenPoints(CPoint(5000, 4005), CPoint(5000, 6040), 50, &undo);
    EXPECT_EQ(t.FindTrack(n)->GetEndPoint(1), CPoint(5000, 6040));
    EXPECT_NE(t.FindTrack(n)->GetEndPoint(0), CPoint(5000, 4005));
}

// A turntable of radius 500 about (5000, 5000) with its bridge on the diagonal.
class TurntableFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRRTaskUndoer undo(&layout);
        table = dynamic_cast<Turntable*>(t.GetCtrList().GetAt(t.AddTurntable(5000, 5000, 500, &undo)));
        table->ResolveLinks();
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    Turntable* table = nullptr;
};

TEST_F(TurntableFitTest, EndOnTheRimMovesInLineWithTheFarEnd)
{
    struct Case {
        CPoint from, to, rim;
    } cases[] = {
        {{5000, 3000}, {5010, 4505}, {5000, 4500}}, // far end outside: the near rim point
        {{5000, 4800}, {5004, 4510}, {5000, 5500}}, // far end inside: the rim beyond the centre
        {{7000, 5000}, {5490, 5010}, {5500, 5000}},
    };
    for (const Case& c : cases) {
        CRRTaskUndoer undo(&layout);
        const int n = t.AddTrackBetweenPoints(c.from, c.to, 20, &undo);
        EXPECT_EQ(t.FindTrack(n)->GetEndPoint(1), c.rim) << c.to.x << "," << c.to.y;
        EXPECT_EQ(t.FindTrack(n)->GetEndPoint(0), c.from);
        undo.Undo();
    }
}

TEST_F(TurntableFitTest, TrackFromABridgeEndGetsAJunctionOfItsOwn)
{
    Jxn* end = table->GetBridgeJxn(1);
    const CPoint at = end->GetPoint();
    CRRTaskUndoer undo(&layout);
    const int n = t.AddTrackBetweenPoints(at, CPoint(7000, 7000), 20, &undo);
    Track* fresh = t.FindTrack(n);
    // Sharing the bridge's junction would tie the bridge to the outside track and give it two
    // links. Instead two junctions lie on the same point, one link each, and the bridge's one
    // names the other as its pair.
    ASSERT_NE(fresh->GetStartJxn(), end->id);
    Jxn* own = fresh->GetJxnAtEnd(0);
    EXPECT_EQ(own->GetPoint(), at);
    EXPECT_EQ(own->GetLinkCount(), 1);
    EXPECT_EQ(end->GetLinkCount(), 1);
    EXPECT_EQ(end->GetPairedJxn(), own->id);
    // The junction the fitting made is on the record, so undo takes it away.
    EXPECT_TRUE(undo.IsRecorded(own));
    const int jxns = t.GetJxnList().GetCount();
    undo.Undo();
    // Two junctions go: the one paired with the bridge end and the one at (7000, 7000).
    EXPECT_EQ(t.GetJxnList().GetCount(), jxns - 2);
}

// A transfer table over (10000, 10000) - (12000, 11000), its bridge across
// the middle from the top edge to the bottom one.
class XfertableFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRRTaskUndoer undo(&layout);
        table = dynamic_cast<Xfertable*>(
            t.GetCtrList().GetAt(t.AddTransferTable(CRect(10000, 10000, 12000, 11000), 0, &undo)));
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    Xfertable* table = nullptr;
};

TEST_F(XfertableFitTest, EndOnABridgeEndTakesItsOwnJunction)
{
    Jxn* bridgeEnd = table->GetBridgeJxn(0);
    // The middle of the pit is x = (10000 + 12000) / 2 = 11000, on the top edge. The track's end
    // at (11005, 10003) is about 6 away, inside 20.
    ASSERT_EQ(bridgeEnd->GetPoint(), CPoint(11000, 10000));
    CRRTaskUndoer undo(&layout);
    const int n = t.AddTrackBetweenPoints(CPoint(11000, 8000), CPoint(11005, 10003), 20, &undo);
    Track* fresh = t.FindTrack(n);
    EXPECT_NE(fresh->GetEndJxn(), bridgeEnd->id);
    EXPECT_EQ(fresh->GetEndPoint(1), CPoint(11000, 10000));
    EXPECT_EQ(bridgeEnd->GetLinkCount(), 1);
}

TEST_F(XfertableFitTest, EndNearALongEdgeMeetsItSquare)
{
    struct Case {
        CPoint from, to, fitted;
    } cases[] = {
        {{10400, 8000}, {10500, 10010}, {10400, 10000}}, // top edge
        {{11600, 13000}, {11500, 10990}, {11600, 11000}}, // bottom edge
    };
    for (const Case& c : cases) {
        CRRTaskUndoer undo(&layout);
        const int n = t.AddTrackBetweenPoints(c.from, c.to, 20, &undo);
        EXPECT_EQ(t.FindTrack(n)->GetEndPoint(1), c.fitted);
        EXPECT_EQ(t.FindTrack(n)->GetEndPoint(0), c.from);
        undo.Undo();
    }
}

TEST_F(XfertableFitTest, AnExistingJunctionMovedOntoAnEdgeGoesBackOnUndo)
{
    const int open = AddJxn(t, 10500, 10010);
    Jxn* j = t.FindJxn(open);
    CRRTaskUndoer undo(&layout);
    // The track ends on the open junction, so the fitting moves that junction itself. The move
    // must be recorded, or undo would remove the track and leave the junction on the edge.
    t.AddTrackBetweenPoints(CPoint(10400, 8000), CPoint(10500, 10010), 20, &undo);
    EXPECT_EQ(j->GetPoint(), CPoint(10400, 10000));
    undo.Undo();
    EXPECT_EQ(j->GetPoint(), CPoint(10500, 10010));
    undo.Redo();
    EXPECT_EQ(j->GetPoint(), CPoint(10400, 10000));
}

TEST_F(XfertableFitTest, TablePartFlagsReachBridgeAndItsJunctions)
{
    CRect r;
    Track* bridge = table->GetTableTrack();
    // Passing any one part reaches the whole table: here the bridge is given and the table is
    // marked too, below the table is given and the bridge is cleared. The rectangle grows to cover
    // the pit, and null may be passed when it isn't wanted.
    t.SetTablePartFlags(bridge, RRF_HILITE, &r, true);
    EXPECT_TRUE(table->flags & RRF_HILITE);
    EXPECT_TRUE(bridge->GetJxnAtEnd(0)->flags & RRF_HILITE);
    EXPECT_TRUE(bridge->GetJxnAtEnd(1)->flags & RRF_HILITE);
    EXPECT_LE(r.left, 10000);
    EXPECT_GE(r.bottom, 11000);
    t.SetTablePartFlags(table, RRF_HILITE, nullptr, false);
    EXPECT_FALSE(bridge->flags & RRF_HILITE);
    EXPECT_FALSE(bridge->GetJxnAtEnd(1)->flags & RRF_HILITE);
}

} // namespace
