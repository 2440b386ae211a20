#include <gtest/gtest.h>

#include "trains/RunningFixtures.h"

namespace {

class CarOutlineTest : public TrainNetwork {
protected:
    SettingGuard sample{SettingNo::CarDirectionSample};
};

} // namespace

TEST(CarOutline, ShapeAlongTheDirection)
{
    const struct {
        int dx, dy;
        bool reversed;
        CPoint c0, c1, c2, c3;
    } cases[] = {
        // Along +x, 100 long, 40 wide: the front end at x = 50.
        {1000, 0, false, {50, 20}, {50, -20}, {-50, -20}, {-50, 20}},
        {1000, 0, true, {-50, -20}, {-50, 20}, {50, 20}, {50, -20}},
        // Along +y the front end lies at y = 50.
        {0, 7, false, {-20, 50}, {20, 50}, {20, -50}, {-20, -50}},
        // No direction: every corner on the centre.
        {0, 0, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        CarOutline o;
        o.SetShape(c.dx, c.dy, 100, 40, c.reversed);
        EXPECT_EQ(o.corner[0], c.c0) << c.dx << "," << c.dy << " " << c.reversed;
        EXPECT_EQ(o.corner[1], c.c1);
        EXPECT_EQ(o.corner[2], c.c2);
        EXPECT_EQ(o.corner[3], c.c3);
    }
}

TEST(CarOutline, BoundsCarryTheMarginAndHeadingFollowsTheFront)
{
    CarOutline o;
    o.SetShape(0, 0, 100, 40, false);
    o.SetCentre({500, 600});
    EXPECT_EQ(o.bounds, CRect(500 - 85, 600 - 85, 500 + 85, 600 + 85));

    o.SetShape(1000, 0, 100, 40, false);
    o.SetCentre({500, 600});
    EXPECT_EQ(o.bounds, CRect(450 - 85, 580 - 85, 550 + 85, 620 + 85));
    const std::array<CPoint, 4> corners = o.GetCorners();
    EXPECT_EQ(corners[2], CPoint(450, 620)); // corner 3, on corner 0's side
    EXPECT_EQ(corners[3], CPoint(450, 580));

    const struct {
        int dx, dy;
        double heading;
    } headings[] = {{1000, 0, 270}, {0, 1000, 180}, {-1000, 0, 90}, {0, -1000, 0}};
    for (const auto& h : headings) {
        o.SetShape(h.dx, h.dy, 100, 40, false);
        EXPECT_NEAR(o.GetHeading(), h.heading, 0.5) << h.dx << "," << h.dy;
    }
}

TEST_F(CarOutlineTest, PlacedAlongTheTrackWithTheSampleSettingKeptInRange)
{
    // The spur runs along +x from (0,4000) to (3000,4000).
    const struct {
        int stored;
        int kept;
    } settings[] = {{20, 8}, {1, 3}, {7, 7}};
    for (const auto& s : settings) {
        GetSettings().SetInt(SettingNo::CarDirectionSample, s.stored);
        Train* train = MakeTrain({kBoxcar}, At(spur, 1500));
        EXPECT_EQ(GetSettings().GetInt(SettingNo::CarDirectionSample), s.kept) << s.stored;
        const Car& car = train->GetCars()[0];
        EXPECT_GT(car.GetCarOutline().dir.x, 0);
        EXPECT_EQ(car.GetCarOutline().dir.y, 0);
        EXPECT_EQ(car.GetCarOutline().centre, CPoint(1500, 4000));
        EXPECT_EQ(car.rect, CRect(1450 - 85, 3980 - 85, 1550 + 85, 4020 + 85));
        layout.GetTrains().Clear();
    }
    // Heading toward the start the direction still points to the track's
    // end; the outline is turned instead.
    Train* train = MakeTrain({kBoxcar}, At(spur, 1500, true));
    const Car& car = train->GetCars()[0];
    EXPECT_GT(car.GetCarOutline().dir.x, 0);
    EXPECT_TRUE(car.IsFlipped());
    EXPECT_EQ(car.GetEndMidpoint(), CPoint(1450, 4000));
}

TEST_F(CarOutlineTest, NearADeadEndTheCentreStaysOnThePosition)
{
    GetSettings().SetInt(SettingNo::CarDirectionSample, 8);
    Car car;
    car.SetLength(100);
    car.SetWidth(40);
    // 20 from the start: the sample 50 behind falls short.
    ASSERT_EQ(car.SetPosition(At(spur, 20), true), 0);
    EXPECT_EQ(car.GetCarOutline().centre, CPoint(20, 4000));
    EXPECT_EQ(car.SetPosition(At(9999, 20), true), -1);
    EXPECT_EQ(car.GetCarOutline().centre, CPoint(20, 4000));
}

TEST_F(CarOutlineTest, HitTestAndEndBoxes)
{
    Train* train = MakeTrain({kBoxcar}, At(spur, 1500));
    Car& car = train->GetCars()[0];
    const struct {
        CPoint pt;
        bool exact;
        int minSize;
        bool hit;
    } cases[] = {
        {{1500, 4000}, true, 0, true},
        {{1540, 4015}, true, 0, true},
        {{1500, 4050}, true, 0, false}, // in the margin, off the car
        {{1500, 4050}, false, 0, true},
        {{1500, 4200}, true, 600, true}, // widened bounds test the box only
        {{1500, 4200}, true, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(car.HitTestPoint(c.pt, c.exact, c.minSize), c.hit)
            << c.pt.x << "," << c.pt.y << " " << c.minSize;
    car.flags |= CARF_CROSSING_LINK;
    EXPECT_FALSE(car.HitTestPoint({1500, 4000}, true, 0));
    car.flags &= ~CARF_CROSSING_LINK;

    CRect lead, other;
    car.GetEndRects(lead, other, 10);
    EXPECT_EQ(lead, CRect(1540, 3980, 1560, 4020));
    EXPECT_EQ(other, CRect(1440, 3980, 1460, 4020));
    EXPECT_EQ(car.GetLeadEndRect(), lead);
    EXPECT_EQ(car.GetEdgeMidpoint(1), CPoint(1550, 4000));
    EXPECT_EQ(car.GetEdgeMidpoint(2), CPoint(1450, 4000));
    const std::array<CPoint, 4> grown = car.GetGrownCorners(5);
    EXPECT_EQ(grown[0], CPoint(1555, 4025));
}

TEST_F(CarOutlineTest, ACrashedCarIsOutlinedWhereItLies)
{
    Train* train = MakeTrain({kDiesel}, At(spur, 1500));
    Car& car = train->GetCars()[0];
    car.CrashScatter(0);
    ASSERT_TRUE(car.IsCrashed());
    // No speed: on its track point, along the track.
    EXPECT_EQ(car.GetCarOutline().centre, CPoint(1500, 4000));
    EXPECT_EQ(car.GetCarOutline().dir, CPoint(1000, 0));
    EXPECT_EQ(car.rect, CRect(1450 - 85, 3980 - 85, 1550 + 85, 4020 + 85));
}

namespace {

// A line with a bend, open at both ends:
//
//   N(0,10000) --- 1000 ---> O(1000,10000)
//                              \  quarter circle about (1000,10500)
//                               P(1500,10500) --- slanted ---> Q(2300,11100)
class BentLineTest : public CarOutlineTest {
protected:
    BentLineTest()
    {
        const int n = Jxn(0, 10000), o = Jxn(1000, 10000), p = Jxn(1500, 10500);
        const int q = Jxn(2300, 11100);
        first = Trk(n, o);
        bend = t.GetTrackList().GetAt(t.NewCurve(o, p, {1000, 10500}, 500, false, false))->id;
        t.FindTrack(bend)->ResolveLinks();
        slanted = Trk(p, q);
        t.RebuildAllJxnLinks();
        lineEnd = q;
    }

    // The outline from its definition: samples walked along the track a
    // fraction of the car's length either way, the centre their midpoint
    // when both were reached, else the car's own track point.
    static CarOutline Walked(const Car& car)
    {
        const int sample =
            car.GetLength() * GetSettings().GetInt(SettingNo::CarDirectionSample) / 16;
        TrkPos ahead = car.GetPos();
        ahead.SetHeadingToStart(false);
        TrkPos behind = car.GetPos();
        behind.SetHeadingToStart(true);
        const bool aheadReached = ahead.Move(sample, TRK_CROSS_PLAIN) == sample;
        const bool behindReached = behind.Move(sample, TRK_CROSS_PLAIN) == sample;
        const CPoint a = ahead.GetPoint(), b = behind.GetPoint();
        CarOutline o;
        o.SetShape(a.x - b.x, a.y - b.y, car.GetLength(), car.GetWidth(), car.IsFlipped());
        o.SetCentre(aheadReached && behindReached ? CPoint((a.x + b.x) / 2, (a.y + b.y) / 2)
                                                  : car.GetPos().GetPoint());
        return o;
    }

    static void ExpectWalked(const Car& car, const char* when)
    {
        const CarOutline want = Walked(car);
        const CarOutline& got = car.GetCarOutline();
        SCOPED_TRACE(testing::Message()
                     << when << ": car " << car.id << " at " << car.GetPositionText().c_str());
        ASSERT_EQ(got.dir, want.dir);
        ASSERT_EQ(got.centre, want.centre);
        ASSERT_EQ(got.corner, want.corner);
        ASSERT_EQ(got.bounds, want.bounds);
        ASSERT_EQ(car.rect, want.bounds);
    }
    static void ExpectWalked(const Train& train, const char* when)
    {
        for (const Car& car : train.GetCars())
            ExpectWalked(car, when);
    }

    int first = 0, bend = 0, slanted = 0, lineEnd = 0;
};

} // namespace

TEST_F(BentLineTest, EveryStepPlacesTheOutlineAsTheWalkedSamplesDo)
{
    GetSettings().SetInt(SettingNo::CarDirectionSample, 4);
    // Over both ends of the bend and back from the dead end at Q, with the
    // sample changed on the way: the next tick takes the new value.
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(first, 500));
    Run(*train, 1400); // 7 units a tick
    ExpectWalked(*train, "placed");
    bool bounced = false;
    for (int tick = 0; tick < 700; ++tick) {
        if (tick == 150)
            GetSettings().SetInt(SettingNo::CarDirectionSample, 8);
        Tick();
        bounced = bounced || train->IsReversed();
        ExpectWalked(*train, bounced ? "after the bounce" : "on the way out");
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(train->GetCars()[0].GetTrackNumber(), first);
}

TEST_F(BentLineTest, AMovedJunctionMovesTheOutlinesOfCarsPlacedAfterIt)
{
    GetSettings().SetInt(SettingNo::CarDirectionSample, 6);
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(slanted, 600));
    Run(*train, 1000);
    Tick();
    ExpectWalked(*train, "running");
    // The end point swings as a turning table would swing it: the next
    // tick places every car on the piece where it now lies.
    t.FindJxn(lineEnd)->SetPoint({1500, 11500});
    Tick();
    ExpectWalked(*train, "the tick after the junction moved");
    EXPECT_EQ(train->GetCars()[2].GetCarOutline().dir.x, 0);
    t.FindJxn(lineEnd)->SetPoint({2300, 11100});
    Car& car = train->GetCars()[1];
    car.SetPosition(car.GetPos(), false);
    ExpectWalked(car, "placed again after it moved back");
}
