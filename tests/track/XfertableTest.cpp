#include <gtest/gtest.h>

#include <memory>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "track/TrackFixtures.h"
#include "track/TrkPos.h"
#include "track/Xfertable.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A pit 6000 wide and 600 high at the origin (a thousandth of its width is
// 6 units); its bridge (240 wide) runs from the top edge to the bottom edge
// at x = 3000. Tracks leave the top edge upward and the bottom edge downward
// at x = 1200, 3000 and 4800.
class XfertableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettings()[SettingNo::MinRotationDegrees].value = "2";
        GetSettings()[SettingNo::RoadbedWidth].value = "240";
        GetSettings()[SettingNo::SnapParallelDist].value = "200";
        main = AddTrack(t, AddJxn(t, 3000, 0), AddJxn(t, 3000, 600));
        table = new Xfertable(CRect(0, 0, 6000, 600), &t, 0, main);
        t.GetCtrList().Add(table);
        const int xs[3] = {1200, 3000, 4800};
        for (int i = 0; i < 3; ++i) {
            top[i] = AddJxn(t, xs[i], 0);
            topTrack[i] = AddTrack(t, AddJxn(t, xs[i], -1000), top[i]);
            bottom[i] = AddJxn(t, xs[i], 600);
            AddTrack(t, bottom[i], AddJxn(t, xs[i], 1600));
        }
        t.RebuildAllJxnLinks();
        table->ConnectBridge();
    }

    int MoveUntilStopped(double step = 0.5)
    {
        for (int i = 1; i <= 2000; ++i)
            if (!table->RotateStep(step))
                return i;
        return -1;
    }

    bool Begin(int direction, const CPoint* target = nullptr, bool* fouled = nullptr)
    {
        bool f = false;
        const bool ok = table->BeginRotation(direction, false, target, 10, f, true);
        if (fouled)
            *fouled = f;
        return ok;
    }

    int Paired(int end) const { return table->GetBridgeJxn(end)->GetPairedJxn(); }

    SettingGuard minRot{SettingNo::MinRotationDegrees};
    SettingGuard roadbed{SettingNo::RoadbedWidth};
    SettingGuard parallel{SettingNo::SnapParallelDist};
    Layout layout;
    Tracks& t = layout.GetTracks();
    Xfertable* table = nullptr;
    int main = 0;
    int top[3] = {};
    int bottom[3] = {};
    int topTrack[3] = {};
};

} // namespace

TEST_F(XfertableTest, NewTableStandsInTheMiddleJoinedToTheTracksThere)
{
    EXPECT_EQ(table->GetType(), RRT_XFT);
    EXPECT_STREQ(table->GetRuntimeClass()->className, "Turntable");
    EXPECT_TRUE(table->IsXfertable());
    EXPECT_FALSE(table->IsTurntable());
    EXPECT_EQ(table->GetPosition(), 500);
    EXPECT_EQ(table->GetBridgeWidth(), 240);
    EXPECT_EQ(table->GetRadius(), 3000);
    EXPECT_EQ(table->GetBridgeJxn(0)->GetPoint(), CPoint(3000, 0));
    EXPECT_EQ(table->GetBridgeJxn(1)->GetPoint(), CPoint(3000, 600));
    EXPECT_EQ(Paired(0), top[1]);
    EXPECT_EQ(Paired(1), bottom[1]);
}

TEST_F(XfertableTest, MovesToEachTrackAndStopsUnjoinedAtThePitEnd)
{
    struct Case {
        int direction;
        int position; // after stopping
        int track;    // index of the tracks joined, -1 for none
    } cases[] = {
        {1, 200, 0},  // toward the near side
        {0, 500, 1},
        {0, 800, 2},
        {0, 980, -1}, // the far end: the width less half the bridge
        {1, 800, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(Begin(c.direction));
        EXPECT_EQ(Paired(0), 0);
        ASSERT_GT(MoveUntilStopped(), 0);
        EXPECT_EQ(table->GetPosition(), c.position);
        const int x = 6 * c.position;
        EXPECT_EQ(table->GetBridgeJxn(0)->GetPoint(), CPoint(x, 0));
        EXPECT_EQ(table->GetBridgeJxn(1)->GetPoint(), CPoint(x, 600));
        EXPECT_EQ(Paired(0), c.track < 0 ? 0 : top[c.track]);
        EXPECT_EQ(Paired(1), c.track < 0 ? 0 : bottom[c.track]);
        if (c.track >= 0) {
            EXPECT_EQ(t.FindJxn(top[c.track])->GetPairedJxn(), table->GetBridgeJxnNumber(0));
        } else { // reaching the end turns the table round
            EXPECT_EQ(table->GetDirection(), 1 - c.direction);
        }
    }

    // A position on the bridge runs off its start end onto the track joined there.
    TrkPos pos;
    pos.TrkPosOnTrack(&t, main, 300, true);
    ASSERT_TRUE(pos.CrossJxn(TRK_CROSS_PLAIN, nullptr));
    EXPECT_EQ(pos.GetTrackNumber(), topTrack[2]);
}

TEST_F(XfertableTest, TargetPassesOtherTracksAndAMissedTargetStopsAtTheEnd)
{
    ASSERT_TRUE(Begin(0));
    ASSERT_GT(MoveUntilStopped(), 0);
    ASSERT_EQ(table->GetPosition(), 800);

    // The target lies toward the near side, whatever direction is asked.
    const CPoint far = t.FindJxn(top[0])->GetPoint();
    ASSERT_TRUE(Begin(0, &far));
    EXPECT_EQ(table->GetDirection(), 1);
    EXPECT_EQ(table->GetTarget(), top[0]);
    ASSERT_GT(MoveUntilStopped(), 0);
    EXPECT_EQ(table->GetPosition(), 200);
    EXPECT_EQ(Paired(0), top[0]);

    // A target behind the bridge is never met: the near end stops it unjoined.
    ASSERT_TRUE(Begin(1));
    table->SetTarget(top[2]);
    ASSERT_GT(MoveUntilStopped(), 0);
    EXPECT_EQ(table->GetPosition(), 20);
    EXPECT_EQ(Paired(0), 0);
    EXPECT_EQ(table->GetTarget(), top[2]);
}

TEST_F(XfertableTest, EveryStepMovesTheBridgeInItsOwnDirection)
{
    // 1000/360 thousandths per degree, rounded; a step that rounds to nothing
    // still moves one thousandth, forward or back as the bridge is going.
    struct Case {
        int direction;
        double step;
        int delta;
    } cases[] = {
        {0, 0.5, 1}, {0, -0.1, 1}, {1, 0.1, -1}, {1, -0.1, -1}, {1, 0.5, -1}, {0, 1.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.step);
        table->SetPosition(500);
        ASSERT_TRUE(Begin(c.direction));
        EXPECT_TRUE(table->RotateStep(c.step));
        EXPECT_EQ(table->GetPosition(), 500 + c.delta);
        EXPECT_EQ(table->GetDirection(), c.direction);
    }
}

TEST_F(XfertableTest, AnyCarOverABridgeEndFoulsTheTable)
{
    auto* train = new Train(&layout.GetTrains());
    Car car;
    car.id = 1;
    car.SetLength(400);
    train->AddCar(car);
    layout.GetTrains().AddTrain(train);
    // On a turntable this car would fit: it overhangs the edge by 40 of its 400.
    TrkPos pos;
    pos.TrkPosOnTrack(&t, topTrack[1], 1000 - 160, false);
    ASSERT_EQ(train->GetCar(0)->SetPosition(pos, true), 0);

    bool fouled = false;
    EXPECT_FALSE(Begin(0, nullptr, &fouled));
    EXPECT_TRUE(fouled);
    EXPECT_EQ(Paired(0), top[1]);
}

TEST_F(XfertableTest, ExtraBridgeTracksFollowTheMainOne)
{
    table->SetBridgeTrackCount(2);
    const std::vector<int32_t> extra = table->GetExtraTracks();
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_TRUE(table->IsBridgeTrack(extra[1]));
    EXPECT_EQ(table->GetTableTracks(), (std::set<int>{main, extra[0], extra[1]}));

    ASSERT_TRUE(Begin(1));
    EXPECT_TRUE(table->RotateStep(0.5));
    ASSERT_EQ(table->GetPosition(), 499);
    for (int k = 0; k < 2; ++k) {
        const Track* tr = t.FindTrack(extra[k]);
        EXPECT_EQ(tr->GetJxnAtEnd(0)->GetPoint(), CPoint(2994 + 200 * (k + 1), 0));
        EXPECT_EQ(tr->GetJxnAtEnd(1)->GetPoint(), CPoint(2994 + 200 * (k + 1), 600));
    }

    table->SetBridgeTrackCount(2);
    EXPECT_EQ(table->GetExtraTracks(), extra);

    const int gone = t.FindTrack(extra[0])->GetStartJxn();
    table->SetBridgeTrackCount(0);
    EXPECT_TRUE(table->GetExtraTracks().empty());
    EXPECT_EQ(t.FindTrack(extra[0]), nullptr);
    EXPECT_EQ(t.FindJxn(gone), nullptr);
}

TEST_F(XfertableTest, HitTestsOfPitEdgesAndBridge)
{
    struct Case {
        CPoint pt;
        bool table, edge, onA, bridge;
    } cases[] = {
        {{1500, 300}, true, false, false, false},  // inside the pit
        {{3000, 300}, false, false, false, true},  // on the bridge track: the track gets it
        {{1500, -100}, false, true, true, false},  // above edge A within half the bridge
        {{1500, 700}, false, true, false, false},  // below edge B
        {{-4, 300}, true, false, false, false},    // just outside the left end
        {{1500, -200}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(table->HitTestTable(c.pt, 5), c.table);
        EXPECT_EQ(table->HitTestBridgeTracks(c.pt, 5), c.bridge);
        bool onA = !c.onA;
        EXPECT_EQ(table->HitTestEdges(c.pt, 5, onA), c.edge);
        if (c.edge) {
            EXPECT_EQ(onA, c.onA);
        }
    }

    // New track meets an edge square to it, kept off the edge's ends.
    CPoint foot;
    table->NearestEdgePoint(foot, CPoint(2000, -800), 5, true);
    EXPECT_EQ(foot, CPoint(2000, 0));
    table->NearestEdgePoint(foot, CPoint(6100, 1400), 5, false);
    EXPECT_EQ(foot, CPoint(5880, 600));

    CPoint near(3004, 596);
    EXPECT_TRUE(table->SnapToBridgeEnd(near, 10));
    EXPECT_EQ(near, CPoint(3000, 600));
}

TEST_F(XfertableTest, XmlRoundTripKeepsThePitAndItsBridge)
{
    table->SetBridgeTrackCount(2);
    table->SetRailCount(3);
    table->SetBridgeWidth(300);
    table->SetRectAndAngle(table->rect, 12.5);
    table->SetPosition(300);

    std::unique_ptr<QXElement> elem(t.WriteXml("tracks"));
    const QXElement* xft = elem->FindChild("ctrs")->FindChild("xft");
    ASSERT_NE(xft, nullptr);
    EXPECT_EQ(xft->GetAttr("rotang"), "12.5");
    EXPECT_EQ(xft->GetAttr("nbridgeextra"),
              IntToStr(table->GetExtraTracks()[0]) + "," + IntToStr(table->GetExtraTracks()[1]));

    Layout other;
    Tracks& u = other.GetTracks();
    u.ReadXml(*elem);
    u.RebuildAllJxnLinks();
    u.ResolveAllLinks();
    auto* read = dynamic_cast<Xfertable*>(u.FindCtr(table->id));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->rect, CRect(0, 0, 6000, 600));
    EXPECT_DOUBLE_EQ(read->GetRotation(), 12.5);
    EXPECT_EQ(read->GetPosition(), 300);
    EXPECT_EQ(read->GetRailCount(), 3);
    EXPECT_EQ(read->GetBridgeWidth(), 300);
    EXPECT_EQ(read->GetSceneryNumber(), 0);
    EXPECT_EQ(read->GetBridgeTrackNumber(), main);
    ASSERT_EQ(read->GetExtraTracks(), table->GetExtraTracks());

    // After loading, every bridge track stands on the turned edges again.
    CPoint a, b;
    table->GetBridgeEndPoints(a, b);
    EXPECT_EQ(read->GetBridgeJxn(0)->GetPoint(), a);
    EXPECT_EQ(read->GetBridgeJxn(1)->GetPoint(), b);
    std::vector<CPoint> onA, onB;
    table->GetBridgeTrackPoints(2, onA, onB);
    for (int k = 0; k < 2; ++k) {
        const Track* tr = u.FindTrack(read->GetExtraTracks()[k]);
        EXPECT_EQ(tr->GetJxnAtEnd(0)->GetPoint(), onA[k]);
        EXPECT_EQ(tr->GetJxnAtEnd(1)->GetPoint(), onB[k]);
    }

    // Height before width.
    const CString last = read->GetDescription().Mid(read->GetDescription().ReverseFind('\n') + 1);
    EXPECT_EQ(last, other.FormatLength(600, true) + " x " + other.FormatLength(6000, true));
}
