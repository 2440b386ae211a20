#include <gtest/gtest.h>

#include <memory>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "track/TrackFixtures.h"
#include "track/Ctr.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A table of radius 500 at (5000, 5000) whose bridge lies on the diagonal,
// its end junction at 45 degrees (down and right on the screen), and four
// rays of 1000 units leaving the circle at south, west, north and east. The
// east ray is laid inward, so its end junction is the one on the circle.
class TurntableTest : public ::testing::Test {
protected:
    enum { S, W, N, E };

    void SetUp() override
    {
        GetSettings()[SettingNo::MinRotationDegrees].value = "2";
        GetSettings()[SettingNo::TableOverhangDiv].value = "8";
        const int s = AddJxn(t, 4646, 4646), e = AddJxn(t, 5354, 5354);
        bridge = AddTrack(t, s, e);
        table = dynamic_cast<Turntable*>(t.GetCtrList().GetAt(t.NewTurntable(5000, 5000, 500, bridge)));
        const CPoint rim[4] = {{5000, 5500}, {4500, 5000}, {5000, 4500}, {5500, 5000}};
        for (int i = 0; i < 4; ++i) {
            const CPoint out(5000 + (rim[i].x - 5000) * 3, 5000 + (rim[i].y - 5000) * 3);
            ray[i] = AddJxn(t, rim[i].x, rim[i].y);
            const int far = AddJxn(t, out.x, out.y);
            rayTrack[i] = i == E ? AddTrack(t, far, ray[i]) : AddTrack(t, ray[i], far);
        }
        t.RebuildAllJxnLinks();
        table->ResolveLinks();
    }

    // Steps until the table stops: the number of steps, or -1.
    int TurnUntilStopped(double step = 0.5)
    {
        for (int i = 1; i <= 2000; ++i)
            if (!table->RotateStep(step))
                return i;
        return -1;
    }

    bool Begin(int direction, const CPoint* target = nullptr, bool* fouled = nullptr,
               bool setDirection = true)
    {
        bool f = false;
        table->ClearRays();
        const bool ok = table->BeginRotation(direction, false, target, 10, f, setDirection);
        if (fouled)
            *fouled = f;
        return ok;
    }

    int Paired(int end) const { return table->GetBridgeJxn(end)->GetPairedJxn(); }

    SettingGuard minRot{SettingNo::MinRotationDegrees};
    SettingGuard overhang{SettingNo::TableOverhangDiv};
    Layout layout;
    Tracks& t = layout.GetTracks();
    Turntable* table = nullptr;
    int bridge = 0;
    int ray[4] = {};
    int rayTrack[4] = {};
};

} // namespace

TEST_F(TurntableTest, CollectsStraightRaysWithTheEndOnTheCircle)
{
    // A curve that ends on the circle is not a ray.
    const int c0 = AddJxn(t, 5354, 4646), c1 = AddJxn(t, 6000, 4000);
    t.NewCurve(c0, c1, CPoint(6000, 4646), 646, false, false);
    const std::vector<TableRay>& rays = table->GetRays();
    ASSERT_EQ(rays.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rays[i].track, rayTrack[i]);
        EXPECT_EQ(rays[i].end, i == E ? 1 : 0);
    }
}

TEST_F(TurntableTest, TurnsToEachRayInTurnAndJoinsBothBridgeEnds)
{
    // Turning with increasing angle the bridge's end junction meets the rays
    // at S, W, N, E, its start junction the opposite ones.
    const int atEnd[4] = {S, W, N, E};
    const int atStart[4] = {N, E, S, W};
    // Both ends meet a ray at once; the hint names the earlier ray of the list.
    const int hint[4] = {S, W, S, W};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(table->FindNextStop(0, nullptr, 10), ray[hint[k]]);
        ASSERT_TRUE(Begin(0));
        EXPECT_EQ(Paired(0), 0);
        EXPECT_EQ(Paired(1), 0);
        const int steps = TurnUntilStopped();
        ASSERT_GT(steps, 0);
        // Leaving the ray it stood at takes more than the minimum rotation.
        EXPECT_GT(steps, 4);

        const Jxn* endJxn = t.FindJxn(ray[atEnd[k]]);
        const Jxn* startJxn = t.FindJxn(ray[atStart[k]]);
        EXPECT_EQ(Paired(1), endJxn->id);
        EXPECT_EQ(Paired(0), startJxn->id);
        EXPECT_EQ(endJxn->GetPairedJxn(), table->GetBridgeJxnNumber(1));
        EXPECT_EQ(startJxn->GetPairedJxn(), table->GetBridgeJxnNumber(0));
        // The bridge is pulled exactly onto the rays it stopped at.
        EXPECT_EQ(table->GetBridgeJxn(1)->GetPoint(), endJxn->GetPoint());
        EXPECT_EQ(table->GetBridgeJxn(0)->GetPoint(), startJxn->GetPoint());

        int a = 0, b = 0;
        EXPECT_EQ(table->GetAlignedTracks(a, b), 2);
        EXPECT_EQ(a, rayTrack[atStart[k]]);
        EXPECT_EQ(b, rayTrack[atEnd[k]]);
    }
    EXPECT_EQ(table->GetConnectedJxn(), ray[W]);
}

TEST_F(TurntableTest, TargetPointTurnsTheShortWayAndPassesOtherRays)
{
    // East is 45 degrees back from the end junction: asked to turn the other
    // way, the table still takes the short way.
    const CPoint east = t.FindJxn(ray[E])->GetPoint();
    ASSERT_TRUE(Begin(0, &east));
    EXPECT_EQ(table->GetTarget(), ray[E]);
    EXPECT_EQ(table->GetDirection(), 1);
    const int shortWay = TurnUntilStopped();
    EXPECT_GT(shortWay, 0);
    EXPECT_LT(shortWay, 100);
    EXPECT_EQ(Paired(1), ray[E]);
    EXPECT_EQ(table->GetTarget(), -1);

    // The end junction stands at E; without choosing the direction the start
    // junction must come round to E, passing the rays at S and N on the way.
    ASSERT_TRUE(Begin(0, &east, nullptr, false));
    const int halfTurn = TurnUntilStopped();
    EXPECT_GT(halfTurn, 300);
    EXPECT_EQ(Paired(0), ray[E]);
    EXPECT_EQ(Paired(1), ray[W]);
}

TEST_F(TurntableTest, CarAcrossThePitEdgeFoulsUnlessItFitsTheOverhang)
{
    ASSERT_TRUE(Begin(0));
    ASSERT_GT(TurnUntilStopped(), 0);
    ASSERT_EQ(Paired(1), ray[S]);

    auto* train = new Train(&layout.GetTrains());
    Car car;
    car.id = 1;
    car.SetLength(400);
    train->AddCar(car);
    layout.GetTrains().AddTrain(train);

    // 400 long: it fits when its centre is more than 150 from the bridge end.
    struct Case {
        int distFromRim;
        bool fouled;
    } cases[] = {{140, true}, {160, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distFromRim);
        TrkPos pos;
        pos.TrkPosOnTrack(&t, rayTrack[S], c.distFromRim, false);
        ASSERT_EQ(train->GetCar(0)->SetPosition(pos, true), 0);
        ASSERT_TRUE(layout.IsJxnOccupied(table->GetBridgeJxnNumber(1), 0));

        bool fouled = !c.fouled;
        EXPECT_EQ(Begin(0, nullptr, &fouled), !c.fouled);
        EXPECT_EQ(fouled, c.fouled);
        // A refused rotation leaves the bridge joined to the ray.
        EXPECT_EQ(Paired(1), c.fouled ? ray[S] : 0);
    }
}

TEST_F(TurntableTest, BridgeStartsWithoutBridgeTrackOrJunctionsAreRefused)
{
    Turntable bare(CPoint(0, 0), &t, 300, 0);
    bool fouled = true;
    EXPECT_FALSE(bare.BeginRotation(0, false, nullptr, 10, fouled, false));
    EXPECT_FALSE(bare.RotateStep(0.5));
    EXPECT_FALSE(bare.IsBridgeHidden());
    EXPECT_EQ(bare.GetAlignmentText(), "");
    EXPECT_EQ(bare.FindNextStop(0, nullptr, 10), -1);
}

TEST_F(TurntableTest, XmlRoundTripKeepsCentresAndTables)
{
    const int circle = t.GetCtrList().GetAt(t.NewCtr(800, 900, 350))->id;
    table->SetScnObjName("Roundhouse pit");
    table->tag = "Main table";

    std::unique_ptr<QXElement> elem(t.WriteXml("tracks"));
    Layout other;
    Tracks& u = other.GetTracks();
    u.ReadXml(*elem);
    u.RebuildAllJxnLinks();

    const Ctr* c = u.FindCtr(circle);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsTurntable());
    EXPECT_EQ(c->GetPoint(), CPoint(800, 900));
    EXPECT_EQ(c->GetRadius(), 350);
    EXPECT_EQ(c->rect, CRect(450, 550, 1150, 1250));

    auto* read = dynamic_cast<Turntable*>(u.FindCtr(table->id));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), RRT_TTB);
    EXPECT_EQ(read->GetBridgeTrackNumber(), bridge);
    EXPECT_EQ(read->GetScnObjName(), "Roundhouse pit");
    EXPECT_EQ(read->GetRadius(), 500);
    EXPECT_EQ(read->GetPoint(), CPoint(5000, 5000));
    EXPECT_EQ(read->tag, "Main table");

    // Old files name the bridge's junctions: "n0" its end, "s0" its start.
    QXElement* ttb = elem->FindChild("ctrs")->FindChild("ttb");
    ASSERT_NE(ttb, nullptr);
    ttb->AddAttr("n0", IntToStr(table->GetBridgeJxnNumber(0)));
    ttb->AddAttr("s0", IntToStr(table->GetBridgeJxnNumber(1)));
    Layout third;
    third.GetTracks().ReadXml(*elem);
    const Track* b = third.GetTracks().FindTrack(bridge);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetEndJxn(), table->GetBridgeJxnNumber(0));
    EXPECT_EQ(b->GetStartJxn(), table->GetBridgeJxnNumber(1));
}

TEST_F(TurntableTest, DetachedTracksGetJunctionsOfTheirOwnPairedWithTheBridge)
{
    // An imported spur that shares the bridge's end junction.
    const int endJxn = table->GetBridgeJxnNumber(1);
    const int spur = AddTrack(t, endJxn, AddJxn(t, 6000, 6000));
    t.RebuildJxnLinks(endJxn);
    ASSERT_EQ(t.FindJxn(endJxn)->GetLinkCount(), 2);

    table->DetachTracksAtBridge();
    const Track* s = t.FindTrack(spur);
    const int own = s->GetStartJxn();
    EXPECT_NE(own, endJxn);
    EXPECT_EQ(t.FindJxn(own)->GetPoint(), t.FindJxn(endJxn)->GetPoint());
    EXPECT_EQ(t.FindJxn(endJxn)->GetLinkCount(), 1);
    EXPECT_EQ(t.FindJxn(own)->GetLinkCount(), 1);
    EXPECT_EQ(t.FindJxn(own)->GetPairedJxn(), endJxn);
    EXPECT_EQ(t.FindJxn(endJxn)->GetPairedJxn(), own);
}
