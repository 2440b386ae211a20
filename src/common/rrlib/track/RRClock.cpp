/*
 * Keeps a model clock that runs at a multiple of real time and stays on 1 January 2005, local
 * time. While it runs, GetTime works from a pair taken by Start, the real time and the clock time
 * at that moment; while it stands still, m_clockTime is the time. A change of time, rate or source
 * on a running clock therefore has to set m_clockTime and call Start again. The free functions
 * convert between clock times, hhmm numbers and text.
 */
#include "track/RRClock.h"

#include <cstdio>
#include <ctime>

#include "foundation/QXElement.h"
#include "Services.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMsPerDay = kSecondsPerDay * 1000;

// In C++ the result of % takes the sign of a, so -1 modulo 86400 is corrected from -1 to 86399. m
// must be above 0.
int64_t PositiveMod(int64_t a, int64_t m)
{
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

int64_t SteadyMilliseconds()
{
    return static_cast<int64_t>(GetTickCount64());
}

bool ReadsAsInt(const CString& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    return *p >= '0' && *p <= '9';
}

} // namespace

CTime ClockMidnight()
{
    CTime t;
    if (CTime::FromLocal(2005, 1, 1, 0, 0, 0, t))
        return t;
    return CTime(1104537600); // the same midnight in UTC
}

// Hours wrap but minutes do not: 2530 gives 01:30 and -100 gives 23:00, while 1275 gives midnight.
CTime HhmmToClockTime(int hhmm)
{
    int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    if (hours > 23)
        hours %= 24;
    else if (hours < 0)
        hours = (hours % 24 + 24) % 24;
    CTime t;
    if (minutes < 0 || minutes > 59 || !CTime::FromLocal(2005, 1, 1, hours, minutes, 0, t))
        return ClockMidnight();
    return t;
}

int ClockTimeToHhmm(const CTime& time)
{
    std::tm tm{};
    if (!time.GetLocalTm(tm))
        return -101; // hour -1 and minute -1
    return tm.tm_hour * 100 + tm.tm_min;
}

CString FormatClockTime(const CTime& time)
{
    std::tm tm{};
    if (!time.GetLocalTm(tm))
        return CString();
    char buf[128];
    const size_t n = std::strftime(buf, sizeof buf, "%H:%M", &tm);
    return n ? CString(buf) : CString();
}

// 12 AM becomes hour 0, 12 PM stays 12 and 8 PM becomes 20. On failure out is left as it was.
bool ParseClockTime(const CString& text, CTime& out, CString* error)
{
    int hours = 0, minutes = 0;
    char word[20] = "";
    const int n = std::sscanf(text.c_str(), "%d:%d %19s", &hours, &minutes, word);
    // "8 PM" has no minutes; its word must still count.
    if (n == 1)
        std::sscanf(text.c_str(), "%d %19s", &hours, word);
    const CString w(word);
    if (w.CompareNoCase("PM") == 0 && hours < 12)
        hours += 12;
    else if (w.CompareNoCase("AM") == 0 && hours == 12)
        hours = 0;
    CTime t;
    if (n >= 1 && hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59
        && CTime::FromLocal(2005, 1, 1, hours, minutes, 0, t)) {
        out = t;
        return true;
    }
    if (error) {
        error->Format("\"%s\" is not a time of day. Enter hours and minutes as hh:mm, "
                      "optionally followed by AM or PM.",
                      text.c_str());
    }
    return false;
}

// Minutes carry into the hours, and a negative b borrows from them: 950 and 20 give 1010, 1000 and
// -15 give 945.
int AddHhmm(int a, int b)
{
    int minutes = a % 100 + b % 100;
    int carry = 0;
    if (minutes > 59) {
        minutes -= 60;
        carry = 1;
    }
    int hours = a / 100 + b / 100 + carry;
    if (hours > 24)
        hours -= 24;
    if (minutes < 0) {
        --hours;
        minutes += 60;
    }
    if (hours < 0)
        hours += 24;
    return hours * 100 + minutes;
}

// --- RRClock

RRClock::RRClock() : RRClock(RealTimeSource()) {}

RRClock::RRClock(RealTimeSource source) : m_source(std::move(source))
{
    m_clockTime = GetDefaultTime();
    m_startTime = m_clockTime;
}

void RRClock::SetRealTimeSource(RealTimeSource source)
{
    // A running clock keeps its time across the change of source.
    const bool running = m_running;
    // Stop takes its reading from the old source and Start from the new one, as their zero points
    // need not agree.
    if (running)
        Stop();
    m_source = std::move(source);
    if (running)
        Start();
}

int64_t RRClock::Now() const
{
    return m_source ? m_source() : SteadyMilliseconds();
}

// At rate 4, 90000 ms after a start at 23:58 make 360 model seconds, so the clock shows 00:04. A
// rate of -1 becomes 86399999, which modulo one day runs the clock backwards.
CTime RRClock::GetTime()
{
    if (!m_running)
        return m_clockTime;
    // (elapsed x rate) modulo one day, reduced before multiplying so that no
    // rate or running time can overflow; the clock stays on its one day.
    const int64_t elapsed = PositiveMod(Now() - m_realStart, kMsPerDay);
    const int64_t rate = PositiveMod(m_multiplier, kMsPerDay);
    const int64_t modelSeconds = PositiveMod(elapsed * rate, kMsPerDay) / 1000;
    const CTime midnight = ClockMidnight();
    const int64_t offset =
        PositiveMod(m_startTime.GetTime() - midnight.GetTime() + modelSeconds, kSecondsPerDay);
    m_clockTime = CTime(midnight.GetTime() + offset);
    return m_clockTime;
}

CString RRClock::GetTimeText()
{
    return FormatClockTime(GetTime());
}

CTime RRClock::GetDefaultTime()
{
    return HhmmToClockTime(GetSettings().GetInt(SettingNo::ClockResetTime));
}

void RRClock::SaveDefaultTime(const CTime& time)
{
    GetSettings().SetInt(SettingNo::ClockResetTime, ClockTimeToHhmm(time));
}

void RRClock::Reset()
{
    m_clockTime = GetDefaultTime();
    // Without a new start the next GetTime would go on from the old m_startTime and undo the
    // reset.
    if (m_running)
        Start();
}

void RRClock::SetHhmm(int hhmm)
{
    m_clockTime = HhmmToClockTime(hhmm);
    if (m_running)
        Start();
}

void RRClock::Start()
{
    m_realStart = Now();
    m_startTime = m_clockTime;
    m_running = true;
    m_started = true;
}

void RRClock::Stop()
{
    // Has to come before m_running falls, since GetTime on a stopped clock just returns
    // m_clockTime.
    if (m_running)
        GetTime();
    m_running = false;
}

void RRClock::SetMultiplier(int multiplier)
{
    if (m_running) {
        // Settles the time passed so far at the old rate; otherwise the new one would reach back
        // to the last start and the clock would jump.
        GetTime();
        m_multiplier = multiplier;
        Start();
    } else {
        m_multiplier = multiplier;
    }
}

// 15:30 is 55800 seconds: minutes = 930 - 60 * 15 = 30 and hours = (15 * 60 + 30) / 60 = 15.5,
// counted through 24 hours, not 12.
void RRClock::GetHandPositions(int& minutes, double& hours)
{
    const int64_t t = GetTime().GetTime() - ClockMidnight().GetTime();
    minutes = static_cast<int>(t / 60 - 60 * (t / 3600));
    hours = static_cast<double>((t / 3600 - 24 * (t / kSecondsPerDay)) * 60 + minutes) / 60.0;
}

void RRClock::ExchangeXml(QXElement& elem, bool load)
{
    if (!load) {
        elem.m_text = CString();
        elem.AddAttr("smult", IntToStr(m_multiplier));
        // Style 0 and a stopped clock are stored by leaving the attribute out.
        if (m_style != 0)
            elem.AddAttr("style", IntToStr(m_style));
        if (m_running)
            elem.AddAttr("running", "1");
        return;
    }
    // Whatever ran before keeps its time; the file does not hold one.
    if (m_running)
        GetTime();
    const CString mult = elem.GetAttr("smult");
    m_multiplier = ReadsAsInt(mult) ? StrToInt(mult) : kDefaultMultiplier;
    m_style = StrToInt(elem.GetAttr("style"));
    m_running = false;
    // A clock stored as running runs on from now, not from a start time
    // taken in another session.
    if (elem.GetAttr("running") == "1")
        Start();
}
