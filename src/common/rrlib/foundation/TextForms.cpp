/*
 * Writes dates, lengths, colours, real numbers and small groups of integers as fixed text and
 * reads them back. Dates are written through FormatLocal and read through ParseTimestamp, which
 * falls back on MissingDate. Code that handles decimals with printf or scanf calls holds a
 * CLocaleScope around the call, so that the decimal sign does not follow the user's locale. The
 * integer readers start from zeros, so numbers that cannot be read stay 0.
 */
#include "foundation/TextForms.h"

#include <locale>
#include <sstream>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <stdexcept>

#include "foundation/CLocaleScope.h"
#include "foundation/StringHelpers.h"

namespace {

// Takes effect where long is wider than int: 3000000000 becomes 2147483647 instead of wrapping to
// a negative number.
int SaturatedInt(long v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

CString FormatLocal(const CTime& time, const char* format)
{
    std::tm tm{};
    if (!time.GetLocalTm(tm))
        throw std::invalid_argument("Invalid argument: the time has no local form");
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    // strftime gives 0 when the result does not fit, and the buffer contents are then unspecified,
    // so they are not used.
    return n == 0 ? CString() : CString(buffer, static_cast<int>(n));
}

} // namespace

CString FormatDate(const CTime& time)
{
    return FormatLocal(time, "%m/%d/%Y");
}

CString FormatTimestamp(const CTime& time)
{
    return FormatLocal(time, "%m/%d/%Y %H:%M:%S");
}

CString FormatTimeOfDay(const CTime& time)
{
    return FormatLocal(time, "%H:%M:%S");
}

// The date is fixed in local time, so its value in seconds depends on the time zone. Compare with
// this function's result, not with a stored number.
CTime MissingDate()
{
    CTime t;
    CTime::FromLocal(1970, 2, 2, 0, 0, 0, t);
    return t;
}

CTime ParseTimestamp(const CString& text)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    int n = 0;
    const bool empty = text.IsEmpty();
    if (!empty && text.CompareNoCase("?") != 0) {
        n = std::sscanf(text, "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute, &second);
    }
    // The order of these steps matters: 49 becomes 2049, while 50 passes the first test and
    // becomes 1950, which the third then moves to 1970.
    if (year < 50)
        year += 2000;
    if (year < 1900)
        year += 1900;
    // Only the date is replaced; a time of day that was read is kept, so "1/5/60 10:00:00" gives 2
    // February 1970 10:00.
    if (empty || year < 1970) {
        year = 1970;
        month = 2;
        day = 2;
    }
    // Three numbers are enough, since the time parts start at 0. The day is not checked against
    // the month here.
    const bool valid = n >= 3 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                       hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
                       second >= 0 && second <= 59;
    CTime t;
    if (valid && CTime::FromLocal(year, month, day, hour, minute, second, t))
        return t;
    return MissingDate();
}

CTime ParseDate(const CString& text)
{
    // An empty text becomes " 0:0:0", from which only one number is read, so it still ends as
    // MissingDate.
    return ParseTimestamp(text + " 0:0:0");
}

// 36 hours give 1, and a date in the future gives 0 or a negative count. An unreadable text counts
// from MissingDate.
int64_t DaysSince(const CString& text)
{
    const int64_t seconds = CTime::GetCurrentTime().GetTime() - ParseDate(text).GetTime();
    return seconds / 86400;
}

bool IsEpochTime(const CTime& time)
{
    std::tm tm{};
    if (!time.GetLocalTm(tm))
        return false;
    // std::tm counts years from 1900 and months from 0, so 69 and 11 mean December 1969.
    return tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31;
}

// Positive when b is the later time. A 0 does not prove the times equal, because an unset time
// gives it too.
int CompareTimes(const CTime& a, const CTime& b)
{
    if (IsEpochTime(a) || IsEpochTime(b))
        return 0;
    // Clamped rather than wrapped, so that a huge gap keeps its sign.
    const int64_t diff = b.GetTime() - a.GetTime();
    if (diff > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (diff < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(diff);
}

int MonthNumber(const CString& text)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i) {
        if (StrStartsWith(text, names[i], true))
            return i + 1;
    }
    return 0;
}

CString FormatOneDecimal(double value)
{
    CString s;
    {
        CLocaleScope c;
        s.Format("%.1f", value);
    }
    // With one decimal written, ".0" can only stand at the end: 11.96 is rounded to "12.0" and
    // becomes "12".
    s.Replace(".0", "");
    return s;
}

CString FormatFeetInches(double inches, int feetThreshold)
{
    // Lengths beyond the int range (or not numbers at all) stay in inches.
    int feet = 0;
    // Converting a double beyond the int range is undefined, so the size is checked first. 42.5
    // gives 42 / 12 = 3 feet and a rest of 6.5, written as 3' 6.5".
    if (std::isfinite(inches) && std::fabs(inches) < 2.0e9)
        feet = static_cast<int>(std::trunc(inches)) / 12;
    else
        feet = std::numeric_limits<int>::min();
    if (feet < feetThreshold)
        return FormatOneDecimal(inches) + "\"";
    const double rest = inches - 12.0 * feet;
    CString s;
    s.Format("%d' ", feet);
    return s + FormatOneDecimal(rest) + "\"";
}

bool TryParseFeetInches(const CString& text, double& inches)
{
    double a = 0.0, b = 0.0;
    int n = 0;
    {
        CLocaleScope c;
        n = std::sscanf(text, "%lf' %lf", &a, &b);
    }
    if (n == 2)
        inches = a * 12.0 + b;
    else if (n == 1)
        inches = text.Find('\'', 1) > 0 ? a * 12.0 : a;
    else
        return false;
    return true;
}

double ParseFeetInches(const CString& text)
{
    double inches = 0.0;
    TryParseFeetInches(text, inches);
    return inches;
}

bool IsRealNumber(const CString& text)
{
    double v = 0.0;
    int end = 0;
    int n = 0;
    {
        CLocaleScope c;
        // %n stores how many characters were read but does not add to the returned count, so
        // success is still 1. For "12.5x" end is 4, and the "x" found there makes the result
        // false.
        n = std::sscanf(text, "%lf%n", &v, &end);
    }
    if (n != 1)
        return false;
    for (int i = end; i < text.GetLength(); ++i) {
        if (!std::isspace(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

CString ColorToString(COLORREF color, bool comma)
{
    CString s;
    if (comma)
        s.Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
    else
        s.Format("%d.%d.%d", GetRValue(color), GetGValue(color), GetBValue(color));
    return s;
}

// Reading stops at a wrong separator: "1.2.3" read with comma on gives red 1 and zeros. The mask
// wraps rather than clamps, so 300 becomes 44.
COLORREF StringToColor(const CString& text, bool comma)
{
    int r = 0, g = 0, b = 0;
    if (!text.IsEmpty())
        std::sscanf(text, comma ? "%d,%d,%d" : "%d.%d.%d", &r, &g, &b);
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

CString FormatIntQuad(int a, int b, int c, int d, bool comma)
{
    std::string s;
    const char sep = comma ? ',' : '.';
    AppendDecimal(s, a);
    for (const int v : {b, c, d}) {
        s += sep;
        AppendDecimal(s, v);
    }
    return CString(std::move(s));
}

void ParseIntQuad(const CString& text, int& a, int& b, int& c, int& d, bool comma)
{
    // Read as long so that SaturatedInt can still see values beyond int. "1,,3" gives 1, 0, 0, 0,
    // since reading stops at the gap.
    long v[4] = {0, 0, 0, 0};
    if (!text.IsEmpty())
        std::sscanf(text, comma ? "%ld,%ld,%ld,%ld" : "%ld.%ld.%ld.%ld", &v[0], &v[1], &v[2],
                    &v[3]);
    a = SaturatedInt(v[0]);
    b = SaturatedInt(v[1]);
    c = SaturatedInt(v[2]);
    d = SaturatedInt(v[3]);
}

CString FormatPoint(int x, int y)
{
    std::string s;
    AppendDecimal(s, x);
    s += ',';
    AppendDecimal(s, y);
    return CString(std::move(s));
}

CString FormatIntPair(int a, int b)
{
    return FormatPoint(a, b);
}

void ParsePoint(const CString& text, int& x, int& y)
{
    long v[2] = {0, 0};
    std::sscanf(text, "%ld,%ld", &v[0], &v[1]);
    x = SaturatedInt(v[0]);
    y = SaturatedInt(v[1]);
}

void ParseIntPair(const CString& text, int& a, int& b)
{
    ParsePoint(text, a, b);
}

double StrToDouble(const CString& text)
{
    std::istringstream in(text.str());
    // A new stream takes the global C++ locale, which could expect another decimal sign.
    in.imbue(std::locale::classic());
    double v = 0;
    // Extraction also fails for a number too large for a double, so "1e999" gives 0.
    if (!(in >> v))
        return 0;
    return v;
}
