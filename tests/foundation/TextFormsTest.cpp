/*
 * Checks how dates, lengths, numbers, colours and integer groups are written as text and read
 * back. Date results depend on the process time zone, so the tests that rely on one set it through
 * a scoped object that restores the old zone. Unreadable dates become one fixed fallback date,
 * while unreadable numbers become 0. Numbers must look the same whatever locale the user has.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "foundation/TextForms.h"

namespace {

// Sets the process time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // tzset call makes the C library take up the new zone.
    explicit ScopedTimeZone(const char* tz)
    {
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // A variable that was not set before is removed again, not left behind with an empty value.
    ~ScopedTimeZone()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells a TZ that was unset from one that was set but empty.
    bool m_had = false;
    std::string m_old;
};

struct LocalFields {
    int year, month, day, hour, minute, second;
};

// Breaks a time into local calendar fields. The C structure counts years from 1900 and months from
// 0, so 121 and 6 become 2021 and 7.
LocalFields Fields(const CTime& t)
{
    std::tm tm{};
    EXPECT_TRUE(t.GetLocalTm(tm));
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace

TEST(TextFormsTest, ParseTimestampTable)
{
    // A zone with daylight saving, so the system's DST decision is exercised.
    ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    // The fallback is midnight on 2 February 1970. The two-digit year 49 reads as 2049 and 99 as
    // 1999, while 50 already gives the fallback, as 1960 does. A date that is too early but comes
    // with a valid time keeps that time, whereas hour 24 discards the whole text.
    struct Case {
        const char* text;
        LocalFields want;
    } cases[] = {
        {"7/4/21 14:05:09", {2021, 7, 4, 14, 5, 9}},
        {"7/4/99", {1999, 7, 4, 0, 0, 0}},
        {"07/04/2021 23:59:59", {2021, 7, 4, 23, 59, 59}},
        {"1/15/49 1:2:3", {2049, 1, 15, 1, 2, 3}},
        {"1/15/50", {1970, 2, 2, 0, 0, 0}},
        {"7/4/1960", {1970, 2, 2, 0, 0, 0}},
        {"7/4/1960 10:11:12", {1970, 2, 2, 10, 11, 12}},
        {"13/1/2020", {1970, 2, 2, 0, 0, 0}},
        {"12/25/2020 24:00:00", {1970, 2, 2, 0, 0, 0}},
        {"12/25", {1970, 2, 2, 0, 0, 0}},
        {"?", {1970, 2, 2, 0, 0, 0}},
        {"", {1970, 2, 2, 0, 0, 0}},
        {"rubbish", {1970, 2, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Names the input text in the message of whichever of the six checks fails.
        SCOPED_TRACE(c.text);
        const LocalFields got = Fields(ParseTimestamp(c.text));
        EXPECT_EQ(got.year, c.want.year);
        EXPECT_EQ(got.month, c.want.month);
        EXPECT_EQ(got.day, c.want.day);
        EXPECT_EQ(got.hour, c.want.hour);
        EXPECT_EQ(got.minute, c.want.minute);
        EXPECT_EQ(got.second, c.want.second);
    }
    // Compared while the test's zone is still set, because local midnight is a different instant
    // in another zone.
    EXPECT_EQ(ParseTimestamp("?"), MissingDate());
}

TEST(TextFormsTest, FormatAndParseRoundTrip)
{
    ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    // A July date falls in summer time, so formatting and parsing must apply the same shifted
    // offset for the round trip to hold.
    const CTime t(2021, 7, 4, 14, 5, 9);
    EXPECT_EQ(FormatDate(t), "07/04/2021");
    EXPECT_EQ(FormatTimestamp(t), "07/04/2021 14:05:09");
    EXPECT_EQ(FormatTimeOfDay(t), "14:05:09");
    EXPECT_EQ(ParseTimestamp(FormatTimestamp(t)), t);

    const CTime midnight = ParseDate("12/25/2020");
    EXPECT_EQ(FormatTimestamp(midnight), "12/25/2020 00:00:00");
    EXPECT_EQ(ParseDate(""), MissingDate());
}

TEST(TextFormsTest, TimeWithoutLocalFormThrows)
{
    // So many seconds lead to a year that does not fit the C calendar structure. Formatting
    // throws, but IsEpochTime must simply answer false.
    const CTime far(INT64_C(0x7fffffffffffff00));
    EXPECT_THROW(FormatDate(far), std::invalid_argument);
    EXPECT_FALSE(IsEpochTime(far));
}

TEST(TextFormsTest, DaysSinceCountsWholeDays)
{
    ScopedTimeZone utc("UTC0");  // no daylight-saving day of 23 hours
    const int64_t now = CTime::GetCurrentTime().GetTime();
    // FormatDate drops the time of day, so the text stands for midnight. Yesterday's midnight is
    // between 24 and 48 hours ago, which counts as 1 day.
    EXPECT_EQ(DaysSince(FormatDate(CTime(now - 86400))), 1);
    EXPECT_EQ(DaysSince(FormatDate(CTime(now))), 0);
    EXPECT_EQ(DaysSince(FormatDate(CTime(now - 10 * 86400))), 10);
}

TEST(TextFormsTest, EpochTimeDependsOnZone)
{
    const CTime zero(0);
    const CTime later(100000);
    {
        ScopedTimeZone west("EST5");
        // Five hours west of UTC, time 0 is still 19:00 on 31 December 1969 and counts as an epoch
        // time. CompareTimes then answers 0 whichever side it is on, however far apart the two
        // are.
        EXPECT_TRUE(IsEpochTime(zero));
        EXPECT_TRUE(IsEpochTime(CTime(-3600)));
        EXPECT_EQ(CompareTimes(zero, later), 0);
        EXPECT_EQ(CompareTimes(later, zero), 0);
    }
    {
        ScopedTimeZone east("CET-1");
        // One hour east the same instant is 01:00 on 1 January 1970, an ordinary time, so the
        // result is the second time minus the first in seconds.
        EXPECT_FALSE(IsEpochTime(zero));
        EXPECT_EQ(CompareTimes(zero, later), 100000);
        EXPECT_EQ(CompareTimes(later, zero), -100000);
    }
}

TEST(TextFormsTest, CompareTimesKeepsSignOfHugeGaps)
{
    ScopedTimeZone utc("UTC0");
    const CTime a(CTime(2000, 1, 1, 0, 0, 0));
    // The gap is 3,153,600,000 seconds, more than a 32-bit int can hold (2,147,483,647). Plain
    // truncation would turn it negative and reverse the order.
    const CTime b(a.GetTime() + INT64_C(100) * 365 * 86400);
    EXPECT_GT(CompareTimes(a, b), 0);
    EXPECT_LT(CompareTimes(b, a), 0);
}

TEST(TextFormsTest, MonthNumber)
{
    // The first three letters decide, in any case, and what follows them is ignored. Fewer letters
    // or a leading blank give 0.
    EXPECT_EQ(MonthNumber("January"), 1);
    EXPECT_EQ(MonthNumber("FEB"), 2);
    EXPECT_EQ(MonthNumber("sept."), 9);
    EXPECT_EQ(MonthNumber("Dec 25"), 12);
    EXPECT_EQ(MonthNumber("ja"), 0);
    EXPECT_EQ(MonthNumber(""), 0);
    EXPECT_EQ(MonthNumber(" jan"), 0);
}

TEST(TextFormsTest, FormatOneDecimalAndFeetInches)
{
    // The value is rounded to one decimal and a final ".0" is dropped, so 3.04 and 2.96 both give
    // "3". The exact tie -7.25 goes to the even digit, -7.2, and negative zero keeps its sign.
    struct {
        double value;
        const char* want;
    } decimals[] = {
        {12.0, "12"}, {12.5, "12.5"}, {-0.0, "-0"}, {3.04, "3"}, {2.96, "3"}, {-7.25, "-7.2"}, {100.0, "100"},
    };
    for (const auto& c : decimals)
        EXPECT_EQ(FormatOneDecimal(c.value), c.want) << c.value;

    // The second argument is the number of feet from which the length is split: 35.9 inches stays
    // whole, 36.0 becomes 3' 0", and 121.5 is 10 * 12 + 1.5. Negative lengths stay in inches.
    struct {
        double inches;
        const char* want;
    } lengths[] = {
        {30.5, "30.5\""}, {42.0, "3' 6\""}, {35.9, "35.9\""}, {36.0, "3' 0\""},
        {-40.0, "-40\""}, {0.0, "0\""}, {121.5, "10' 1.5\""},
    };
    for (const auto& c : lengths)
        EXPECT_EQ(FormatFeetInches(c.inches, 3), c.want) << c.inches;
    EXPECT_EQ(FormatFeetInches(42.0), "3' 6\"");
}

TEST(TextFormsTest, ParseFeetInchesTable)
{
    // The number before the apostrophe counts twelvefold: "3' 6.5" is 36 + 6.5 = 42.5. Without an
    // apostrophe the number is inches, and with nothing before it the result is 0.
    struct {
        const char* text;
        double want;
    } cases[] = {
        {"5' 6", 66}, {"5'6", 66}, {"5'", 60}, {"66", 66}, {"5' 6\"", 66}, {"30.5\"", 30.5},
        {"3' 6.5", 42.5}, {"abc", 0}, {"", 0}, {"'5", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseFeetInches(c.text), c.want) << c.text;
}

TEST(TextFormsTest, NumbersIgnoreUserLocale)
{
    // A locale with a decimal comma, when the system has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because later setlocale calls may overwrite the string it points to.
    const std::string saved = old ? old : "C";
    // If the locale is not installed, setlocale changes nothing and returns null. The checks still
    // run, but in the old locale.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FormatOneDecimal(12.5), "12.5");
    EXPECT_DOUBLE_EQ(ParseFeetInches("2' 6.5"), 30.5);
    EXPECT_TRUE(IsRealNumber("1.5"));
    // Restored before the skip, which returns from the test at once and would leave the locale
    // changed for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no de_DE locale to switch to";
}

TEST(TextFormsTest, IsRealNumber)
{
    EXPECT_TRUE(IsRealNumber("1.5"));
    // Blanks around the number are accepted; anything else after it is not, even a second number.
    EXPECT_TRUE(IsRealNumber("  -2e3  "));
    EXPECT_TRUE(IsRealNumber("7"));
    EXPECT_FALSE(IsRealNumber("1.5x"));
    EXPECT_FALSE(IsRealNumber("1.5 2"));
    EXPECT_FALSE(IsRealNumber(""));
    EXPECT_FALSE(IsRealNumber("abc"));
}

TEST(TextFormsTest, Colours)
{
    EXPECT_EQ(ColorToString(RGB(255, 128, 0), false), "255.128.0");
    EXPECT_EQ(ColorToString(RGB(1, 2, 3), true), "1,2,3");

    // Each part keeps only its low eight bits, so 300 becomes 300 - 256 = 44. Missing parts are 0,
    // and with the wrong separator only the first number is read.
    struct {
        const char* text;
        bool comma;
        COLORREF want;
    } cases[] = {
        {"255.128.0", false, RGB(255, 128, 0)},
        {"300.0.0", false, RGB(44, 0, 0)},
        {"", false, RGB(0, 0, 0)},
        {"10,20,30", true, RGB(10, 20, 30)},
        {"10,20,30", false, RGB(10, 0, 0)},
        {"10.20", false, RGB(10, 20, 0)},
        {"x", true, RGB(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToColor(c.text, c.comma), c.want) << c.text;
    EXPECT_EQ(GetBValue(StringToColor("255.128.0", false)), 0);
    EXPECT_EQ(GetRValue(StringToColor("255.128.0", false)), 255);
}

TEST(TextFormsTest, PairsAndQuads)
{
    EXPECT_EQ(FormatIntQuad(1, -2, 3, 4, false), "1.-2.3.4");
    EXPECT_EQ(FormatIntQuad(1, -2, 3, 4, true), "1,-2,3,4");
    // Starting at 9 shows that parts missing from the text are set to 0 and not left alone.
    int a = 9, b = 9, c = 9, d = 9;
    ParseIntQuad("5,6", a, b, c, d, true);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
    ParseIntQuad("", a, b, c, d, false);
    EXPECT_EQ(a + b + c + d, 0);
    ParseIntQuad("-1.2.3.4", a, b, c, d, false);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(d, 4);

    EXPECT_EQ(FormatPoint(-3, 7), "-3,7");
    EXPECT_EQ(FormatIntPair(0, 12), "0,12");
    int x = 9, y = 9;
    ParsePoint("-3,7", x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 7);
    ParseIntPair("42", x, y);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 0);
}

TEST(TextFormsTest, LocalTimeOneSecondBeforeEpochIsValid)
{
    // mktime answers -1 for this second as well as for failure.
    ScopedTimeZone utc("UTC0");
    // The start value 5 proves that the -1 was really stored; success is told by the return value
    // and not by the time.
    CTime t(5);
    ASSERT_TRUE(CTime::FromLocal(1969, 12, 31, 23, 59, 59, t));
    EXPECT_EQ(t.GetTime(), -1);
    EXPECT_TRUE(IsEpochTime(t));
    EXPECT_EQ(FormatTimestamp(t), "12/31/1969 23:59:59");
}
