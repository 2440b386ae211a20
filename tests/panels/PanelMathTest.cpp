// The arithmetic of the speed dial, the slider and the read-out.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "panels/PanelMath.h"
#include "track/LayoutUnits.h"

namespace panelmathtest {

// The slider works in RRU per second but its cases are written in miles per hour, so inputs are
// converted here and results come back through RRUPerSecToMph.
double Mph(double v)
{
    return MphToRRUPerSec(v);
}

TEST(SpeedDial, AnglesAndPositions)
{
    // An angle is the position plus 100, wrapped at 360.
    EXPECT_EQ(DialPositionToAngle(0, false), 100);
    // The maximum: 100 + 280 comes round to 20.
    EXPECT_EQ(DialPositionToAngle(280, false), 20);
    EXPECT_EQ(DialAngleToPosition(20, false), 280);
    for (int a : {90, 95, 100})
        EXPECT_EQ(DialAngleToPosition(a, false), 0) << a;
    EXPECT_EQ(DialAngleToPosition(101, true), 349);
    EXPECT_EQ(DialRange(true), 360);
    // An angle inside the dead arc, 40 to 100, goes to the nearer end: 60 is 20 from 40 but 40
    // from 100. One outside it stays.
    EXPECT_EQ(SnapDialAngle(60), 40);
    EXPECT_EQ(SnapDialAngle(80), 100);
    EXPECT_EQ(SnapDialAngle(70), 100); // a tie goes to the zero
    EXPECT_EQ(SnapDialAngle(120), 120);
}

TEST(SpeedDial, DragsStopAtTheEnds)
{
    // Clockwise from 30: a move across 40 is ignored, one landing on it taken.
    EXPECT_FALSE(MoveDial(30, 20, false, false, false).taken);
    const DialMove onStop = MoveDial(30, 10, false, false, false);
    EXPECT_TRUE(onStop.taken);
    EXPECT_EQ(onStop.angle, 40);
    // Counter-clockwise across the zero without yard mode.
    EXPECT_FALSE(MoveDial(110, -15, false, false, false).taken);
}

TEST(SpeedDial, YardModeCrossesIntoReverseOnce)
{
    // From 95 the move ends at 85, which would be refused without yard mode. The result asks for a
    // Reverse command and for a switch of the dial's half.
    const DialMove in = MoveDial(95, -10, true, false, false);
    EXPECT_TRUE(in.taken);
    EXPECT_TRUE(in.sendReverse);
    EXPECT_TRUE(in.toggleHalf);
    EXPECT_EQ(in.angle, 85);
    // Back out: Reverse again only while the train still runs reversed.
    EXPECT_TRUE(MoveDial(85, 10, true, true, true).sendReverse);
    EXPECT_FALSE(MoveDial(85, 10, true, true, false).sendReverse);
    // In the reverse half 100 reads as 101.
    EXPECT_EQ(MoveDial(110, -10, true, true, true).angle, 101);
}

TEST(SpeedDial, ClickRotationNeverCrossesTheDeadArc)
{
    // From 110 to 350 the angle can simply rise. From 30 to 120 rising would pass through 40 to
    // 100, so the dial turns the long way, down through 0.
    EXPECT_TRUE(DialRotatesClockwise(110, 350));
    EXPECT_FALSE(DialRotatesClockwise(350, 110));
    EXPECT_FALSE(DialRotatesClockwise(30, 120));
    EXPECT_EQ(DialRotationStep(176, true), 178);
    EXPECT_EQ(DialRotationStep(10, false), 9);
    EXPECT_EQ(DialRotationStep(4, false), 2);
}

TEST(SpeedSlider, Steps)
{
    EXPECT_EQ(ComputeSpeedSteps(100).click, 5);
    EXPECT_EQ(ComputeSpeedSteps(100).repeat, 3);
    EXPECT_EQ(ComputeSpeedSteps(50).click, 3);
    EXPECT_EQ(ComputeSpeedSteps(50).repeat, 1);
    struct Case {
        double from;
        bool reversed, slower, yard;
        double to;
        bool reverse;
    } cases[] = {
        {12, false, false, false, 15, false}, {13, false, false, false, 15, false},
        {15, false, true, false, 10, false},  {3, false, true, false, 0, false},
        {12, true, true, false, 10, false},   {12, true, false, false, 15, false},
        {0, false, true, false, 0, false},    {3, false, true, true, 0, false},
        {0, false, true, true, 5, true},
    };
    // Plus and minus go to the neighbouring multiple of the click step, 5 at a maximum of 100: 12
    // becomes 15 or 10, running reversed or not. In yard mode minus takes 3 to 0 first; only from
    // 0 does it give 5 with reverse set.
    for (const Case& c : cases) {
        const SliderStep s = StepSliderSpeed(Mph(c.from), c.reversed, c.slower, false, c.yard, 100);
        EXPECT_NEAR(RRUPerSecToMph(s.speed), c.to, 1e-6) << c.from << (c.slower ? " minus" : " plus");
        EXPECT_EQ(s.reverse, c.reverse) << c.from;
    }
}

TEST(SpeedSlider, HoldingMinusStopsTheRepeatAtZero)
{
    double speed = Mph(20);
    // The first step is a click, 20 to 15. Those in the loop pass true for a held button and move
    // by 3, except that 6 is followed by 0, not 3, and that step sets stopRepeat.
    SliderStep s = StepSliderSpeed(speed, false, true, false, false, 100);
    std::vector<int> seen{static_cast<int>(RRUPerSecToMph(s.speed) + 0.5)};
    // The bound of ten entries turns a repeat that never stops into a failed comparison instead of
    // a hang.
    while (!s.stopRepeat && seen.size() < 10) {
        s = StepSliderSpeed(s.speed, false, true, true, false, 100);
        seen.push_back(static_cast<int>(RRUPerSecToMph(s.speed) + 0.5));
    }
    EXPECT_EQ(seen, (std::vector<int>{15, 12, 9, 6, 0}));
    EXPECT_TRUE(s.stopRepeat);
}

TEST(SpeedSlider, PositionsAlongTheTrack)
{
    EXPECT_EQ(SliderXToSpeed(5, 0, false, 100), 0);
    EXPECT_DOUBLE_EQ(SliderXToSpeed(400, 400, false, 100), 100);
    // In yard mode zero lies in the middle, x 200 of 400, and full speed in reverse is x 0.
    EXPECT_DOUBLE_EQ(SliderXToSpeed(200, 400, true, 100), 0);
    EXPECT_EQ(SliderSpeedToX(100, false, 400, false, 100), 400);
    EXPECT_EQ(SliderSpeedToX(0, false, 400, true, 100), 200);
    EXPECT_EQ(SliderSpeedToX(100, true, 400, true, 100), 0);
}

TEST(SpeedReadout, DigitsAndEntry)
{
    using A = std::array<int, 3>;
    EXPECT_EQ(SpeedDigits(7), (A{0, 0, 7}));
    EXPECT_EQ(SpeedDigits(120), (A{1, 2, 0}));
    // Past three digits the read-out holds at 999, never a digit above 9.
    EXPECT_EQ(SpeedDigits(1234), (A{9, 9, 9}));
    EXPECT_EQ(SpeedDigits(-3), (A{0, 0, 0}));
    EXPECT_NEAR(RRUPerSecToMph(SpeedEntryToTarget("250", false, 100)), 100, 1e-9);
    EXPECT_EQ(SpeedEntryToTarget("-5", false, 100), 0);
    EXPECT_EQ(SpeedEntryToTarget("abc", false, 100), 0);
    EXPECT_NEAR(RRUPerSecToMph(SpeedEntryToTarget("30", false, 100)), 30, 1e-9);
    // Shown in km/h: the number typed is km/h.
    EXPECT_NEAR(RRUPerSecToKmh(SpeedEntryToTarget("80", true, 100)), 80, 1e-9);
    // The limit stays in miles per hour for a km/h entry: 500 km/h is about 311 mph and is cut to
    // 100.
    EXPECT_NEAR(RRUPerSecToMph(SpeedEntryToTarget("500", true, 100)), 100, 1e-9);
}

} // namespace panelmathtest
