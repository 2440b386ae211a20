/*
 * Checks the conversions between hhmm numbers, texts and times of day, and then a model clock that
 * runs at a multiple of real time. The clock gets its real time from a function that returns a
 * counter in milliseconds, so a test lets time pass by adding to that counter and never waits.
 * Expected times follow from the start time plus elapsed time times the multiplier, wrapped to one
 * day. The last tests pass the clock through XML, which carries rate, style and running state but
 * no time of day.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "track/TrackFixtures.h"
#include "track/RRClock.h"

namespace {

constexpr int64_t kMinute = 60 * 1000;
// kMinute is already 64 bits wide, so this product and the long spans built from it, such as 3650
// days, are computed in 64 bits.
constexpr int64_t kDay = 24 * 60 * kMinute;

// A clock whose real time is moved by the test; it starts far from zero so
// that nothing depends on a start at 0.
class FastClockTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration: the counter and the guard exist
    // before the clock, whose function reads the counter through this on each call.
    FastClockTest() : m_guard(SettingNo::ClockResetTime), clock([this] { return now; }) {}

    int64_t now = 1'000'000'000;
    SettingGuard m_guard;
    RRClock clock;
};

CString Hhmm(int hhmm)
{
    return FormatClockTime(HhmmToClockTime(hhmm));
}

} // namespace

TEST(ClockTimes, HhmmToClockTime)
{
    // Hours wrap by whole days, also below zero: 4830 is 48:30 and gives 00:30, and -2500 is 25
    // hours back and gives 23:00. Minutes do not carry: 1260 and -130 have minutes outside 0 to 59
    // and give midnight.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},     {800, "08:00"},  {2359, "23:59"}, {2400, "00:00"},
        {2500, "01:00"},  {4830, "00:30"}, {1260, "00:00"}, {-130, "00:00"},
        {-100, "23:00"},  {-2500, "23:00"},
    };
    for (const auto& [hhmm, text] : cases) {
        EXPECT_EQ(Hhmm(hhmm), text) << hhmm;
        EXPECT_EQ(HhmmToClockTime(hhmm).GetYear(), 2005) << hhmm;
        EXPECT_EQ(HhmmToClockTime(hhmm).GetDay(), 1) << hhmm;
    }
    EXPECT_EQ(ClockTimeToHhmm(HhmmToClockTime(1745)), 1745);
    EXPECT_EQ(HhmmToClockTime(0), ClockMidnight());
}

TEST(ClockTimes, ParseClockTime)
{
    // A number alone is an hour, 12 AM is hour 0, and PM leaves an hour that is already past 12 as
    // it is.
    const std::pair<const char*, const char*> good[] = {
        {"12:30 AM", "00:30"}, {"1:05 pm", "13:05"}, {"12:15 PM", "12:15"},
        {"23:59", "23:59"},    {"0:00", "00:00"},    {"7", "07:00"},
        {"8 PM", "20:00"},     {" 9:05", "09:05"},   {"13:00 PM", "13:00"},
    };
    for (const auto& [text, expected] : good) {
        CTime t;
        ASSERT_TRUE(ParseClockTime(text, t)) << text;
        EXPECT_EQ(FormatClockTime(t), expected) << text;
        EXPECT_EQ(t.GetYear(), 2005) << text;
    }
    for (const char* text : {"24:00", "12:60", "-1:00", "abc", "", ":30"}) {
        // The 42 is a marker: a failed parse must leave the caller's time untouched.
        CTime t(42);
        CString error;
        EXPECT_FALSE(ParseClockTime(text, t, &error)) << text;
        EXPECT_EQ(t, CTime(42)) << text;
        EXPECT_NE(error.Find("is not a time of day"), -1) << text;
    }
}

TEST(ClockTimes, AddHhmm)
{
    // The sum is taken in minutes and wrapped to a day: 23:30 plus 1:30 is 25:00 and gives 100,
    // and 0:30 less 45 minutes gives 2345. A sum of exactly 24 hours stays 2400, which still reads
    // as midnight when converted.
    const int cases[][3] = {
        {2330, 130, 100}, {2330, 30, 2400}, {800, 45, 845},   {845, 30, 915},
        {1200, 1300, 100}, {0, 0, 0},       {30, -45, 2345}, {-30, 0, 2330},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddHhmm(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
    EXPECT_EQ(Hhmm(AddHhmm(2330, 30)), "00:00");
}

TEST(ClockTimes, NoLocalFormIsAnEmptyTextNotAnException)
{
    const CTime bad(INT64_MAX);
    EXPECT_NO_THROW(EXPECT_EQ(FormatClockTime(bad), ""));
    // -101 is what -1 for the hour and -1 for the minute make: -1 * 100 - 1.
    EXPECT_EQ(ClockTimeToHhmm(bad), -101);
}

TEST_F(FastClockTest, StartsAtTheResetTime)
{
    EXPECT_EQ(clock.GetTimeText(), "05:00");
    EXPECT_EQ(clock.GetMultiplier(), 6);
    EXPECT_EQ(clock.GetStyle(), 0);
    EXPECT_FALSE(clock.IsRunning());

    GetSettings().SetInt(SettingNo::ClockResetTime, 730);
    EXPECT_EQ(RRClock().GetTimeText(), "07:30");
    clock.Reset();
    EXPECT_EQ(clock.GetTimeText(), "07:30");

    RRClock::SaveDefaultTime(HhmmToClockTime(1815));
    EXPECT_EQ(GetSettings()[SettingNo::ClockResetTime].value, "1815");
    // A text that is no number counts as 0, hence midnight.
    GetSettings()[SettingNo::ClockResetTime].value = "soon";
    EXPECT_EQ(FormatClockTime(RRClock::GetDefaultTime()), "00:00");
}

TEST_F(FastClockTest, RunsAtItsMultiplier)
{
    clock.SetHhmm(800);
    clock.Start();
    EXPECT_EQ(clock.GetTimeText(), "08:00");
    // At the default rate of 6, ten real minutes are one model hour.
    now += 10 * kMinute;
    EXPECT_EQ(clock.GetTimeText(), "09:00");
    int minutes = 0;
    double hours = 0;
    now += 2 * kMinute + 500; // 72 model minutes and 3 seconds
    clock.GetHandPositions(minutes, hours);
    EXPECT_EQ(minutes, 12);
    // The hour hand moves with the minutes, 9 + 12 / 60 = 9.2, while the 3 seconds are left out.
    EXPECT_DOUBLE_EQ(hours, 9.2);

    // A stopped clock stands still, and the stop takes the current time
    // even when nobody read the clock just before.
    now += 5 * kMinute;
    // Five real minutes add 30 model minutes to 09:12, and the hour after the stop adds nothing.
    clock.Stop();
    now += 60 * kMinute;
    EXPECT_EQ(clock.GetTimeText(), "09:42");

    // A running clock that is set runs on from the new time.
    clock.Start();
    clock.SetHhmm(1200);
    now += kMinute;
    EXPECT_EQ(clock.GetTimeText(), "12:06");
    clock.Reset();
    now += kMinute;
    EXPECT_EQ(clock.GetTimeText(), "05:06");
}

TEST_F(FastClockTest, ChangingTheRateKeepsTheTime)
{
    clock.SetHhmm(1000);
    clock.Start();
    now += 10 * kMinute;
    // The ten minutes before the change must be counted at the old rate, giving 11:00. Counting
    // them at 60 would add ten hours and show 20:00.
    clock.SetMultiplier(60);
    EXPECT_EQ(clock.GetTimeText(), "11:00");
    now += kMinute;
    EXPECT_EQ(clock.GetTimeText(), "12:00");
}

TEST_F(FastClockTest, WrapsAtMidnightAndStaysOnItsDay)
{
    clock.SetHhmm(2300);
    clock.Start();
    now += 20 * kMinute; // two model hours
    EXPECT_EQ(clock.GetTimeText(), "01:00");
    const CTime t = clock.GetTime();
    // Compares the whole time value and not just its text, so a clock that had moved on to the
    // next day would fail.
    EXPECT_EQ(t, HhmmToClockTime(100));
    EXPECT_EQ(t.GetDay(), 1);

    // A whole real day brings the clock back to where it started.
    clock.SetHhmm(800);
    now += kDay;
    EXPECT_EQ(clock.GetTimeText(), "08:00");
}

TEST_F(FastClockTest, LargeRatesAndLongRunsDoNotOverflow)
{
    // In the third case the elapsed milliseconds times the rate come to about 6.3e20, beyond 64
    // bits, so the plain product cannot be used. Rate 0 stands still, and -6 runs backwards, an
    // hour in ten minutes.
    const struct {
        int multiplier;
        int64_t elapsed;
        const char* expected;
    } cases[] = {
        // 86399 s x 100000 is beyond 32 bits: -100000 s modulo a day is 20:13:20
        {100000, 86399 * 1000, "20:13"},
        {60, 400 * kDay + kMinute, "01:00"},
        {2'000'000'000, 3650 * kDay, "00:00"},
        {1, 3 * kDay + 90 * kMinute, "01:30"},
        {0, 3 * kMinute, "00:00"},
        {-6, 10 * kMinute, "23:00"},
    };
    for (const auto& c : cases) {
        RRClock fast([this] { return now; });
        fast.SetMultiplier(c.multiplier);
        fast.SetHhmm(0);
        fast.Start();
        // The counter is never set back between cases. Each clock starts at its current value, so
        // only the case's own span counts.
        now += c.elapsed;
        EXPECT_EQ(fast.GetTimeText(), c.expected) << c.multiplier;
        EXPECT_EQ(fast.GetTime().GetDay(), 1) << c.multiplier;
    }
}

TEST_F(FastClockTest, WritesOnlyWhatIsSet)
{
    // Starts with a text so that the check below shows that writing clears it.
    QXElement stopped("clock", "x");
    clock.ExchangeXml(stopped, false);
    EXPECT_EQ(stopped.GetText(), "");
    ASSERT_EQ(stopped.m_attrs.size(), 1u);
    EXPECT_EQ(stopped.GetAttr("smult"), "6");

    clock.SetStyle(2);
    clock.SetMultiplier(12);
    clock.Start();
    QXElement running("clock", "");
    clock.ExchangeXml(running, false);
    // Style and running state appear only now that they differ from 0 and stopped; the rate was
    // written in both cases.
    ASSERT_EQ(running.m_attrs.size(), 3u);
    EXPECT_EQ(running.GetAttr("smult"), "12");
    EXPECT_EQ(running.GetAttr("style"), "2");
    EXPECT_EQ(running.GetAttr("running"), "1");
}

TEST_F(FastClockTest, RoundTripRunsOnFromTheTimeRead)
{
    clock.SetMultiplier(12);
    clock.SetStyle(3);
    clock.SetHhmm(1400);
    clock.Start();
    QXElement out("clock", "");
    clock.ExchangeXml(out, false);

    QXElement in;
    ASSERT_TRUE(in.ParseString(out.ToXmlString()));
    RRClock loaded([this] { return now; });
    // Set to a time other than the 14:00 of the written clock, so that a time taken from the XML
    // would show.
    loaded.SetHhmm(1000);
    loaded.ExchangeXml(in, true);
    EXPECT_TRUE(loaded.IsRunning());
    EXPECT_EQ(loaded.GetMultiplier(), 12);
    EXPECT_EQ(loaded.GetStyle(), 3);
    // The time of day is not stored: the loaded clock runs on from its own.
    EXPECT_EQ(loaded.GetTimeText(), "10:00");
    now += 5 * kMinute;
    EXPECT_EQ(loaded.GetTimeText(), "11:00");

    // Read again while running, it keeps its time.
    loaded.ExchangeXml(in, true);
    EXPECT_EQ(loaded.GetTimeText(), "11:00");
    QXElement stop;
    // Without the running attribute, reading stops the clock. The five minutes run until then
    // still count: 5 * 12 brings 11:00 to 12:00.
    ASSERT_TRUE(stop.ParseString("<clock smult=\"12\"/>"));
    now += 5 * kMinute;
    loaded.ExchangeXml(stop, true);
    EXPECT_FALSE(loaded.IsRunning());
    EXPECT_EQ(loaded.GetTimeText(), "12:00");
}

TEST_F(FastClockTest, ReadingTheRate)
{
    const std::pair<const char*, int> cases[] = {
        {"<clock running=\"1\"/>", 6},       // missing: the default rate
        {"<clock smult=\"\"/>", 6},
        {"<clock smult=\"fast\"/>", 6},
        {"<CLOCK SMULT=\"4\" STYLE=\"1\"/>", 4}, // read ignoring case
        {"<clock smult=\"0\"/>", 0},         // a stated 0 stands still
    };
    for (const auto& [xml, rate] : cases) {
        QXElement e;
        ASSERT_TRUE(e.ParseString(xml)) << xml;
        RRClock c([this] { return now; });
        c.ExchangeXml(e, true);
        EXPECT_EQ(c.GetMultiplier(), rate) << xml;
    }
    QXElement e;
    ASSERT_TRUE(e.ParseString("<clock running=\"1\"/>"));
    RRClock c([this] { return now; });
    c.ExchangeXml(e, true);
    now += 10 * kMinute;
    // The missing rate is really in use: 10 * 6 minutes on from the 05:00 start.
    EXPECT_EQ(c.GetTimeText(), "06:00");
    // Only "1" means running.
    ASSERT_TRUE(e.ParseString("<clock smult=\"6\" running=\"yes\"/>"));
    c.ExchangeXml(e, true);
    EXPECT_FALSE(c.IsRunning());
}
