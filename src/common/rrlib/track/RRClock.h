// The layout's fast clock: a time of day that runs a whole number of times
// faster than real time while it runs. Clock times are calendar times of the
// local time zone on 1 January 2005; only their time of day matters. A time
// given as hhmm is hours * 100 + minutes.
#pragma once

#include <cstdint>
#include <functional>

#include "CString.h"
#include "foundation/CTime.h"

class QXElement;

class RRClock {
public:
    // Milliseconds of steady real time; tests hand in their own.
    using RealTimeSource = std::function<int64_t()>;

    // Rate 6, stopped, at the reset time of the settings.
    RRClock();
    explicit RRClock(RealTimeSource source);
    virtual ~RRClock() = default;

    void SetRealTimeSource(RealTimeSource source);

    // The current clock time; while running it is computed and kept.
    CTime GetTime();
    CString GetTimeText();
    // Setting ClockResetTime as a clock time.
    static CTime GetDefaultTime();
    static void SaveDefaultTime(const CTime& time);

    // Back to the reset time; a running clock runs on from there.
    void Reset();
    void SetHhmm(int hhmm);
    void Start();
    // Freezes the clock at its current time.
    void Stop();
    bool IsRunning() const { return m_running; }
    // Started at least once since it was made (stopping does not undo it).
    bool HasBeenStarted() const { return m_started; }

    int GetMultiplier() const { return m_multiplier; }
    // A running clock keeps its time and runs on at the new rate.
    void SetMultiplier(int multiplier);
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }

    // For an analog face: the minute of the hour and the hour of the day
    // with its fraction.
    void GetHandPositions(int& minutes, double& hours);

    // Rate, style and running state; the time of day is not stored.
    void ExchangeXml(QXElement& elem, bool load);

    static constexpr int kDefaultMultiplier = 6;

private:
    int64_t Now() const;

    int32_t m_multiplier = kDefaultMultiplier;
    CTime m_clockTime;
    CTime m_startTime;   // clock time at the last start
    int64_t m_realStart = 0; // real time (ms) at the last start
    int32_t m_style = 0;
    bool m_running = false;
    bool m_started = false;
    RealTimeSource m_source;
};

// Local midnight of 1 January 2005, the day every clock time lies on.
CTime ClockMidnight();
// Hours beyond 23 or below 0 are brought into the day; minutes outside
// 0..59 give midnight.
CTime HhmmToClockTime(int hhmm);
// Each part is -1 when the time has no local form.
int ClockTimeToHhmm(const CTime& time);
// "%H:%M"; empty when the time has no local form.
CString FormatClockTime(const CTime& time);
// Reads "h:mm", optionally followed by AM or PM. False, with a message for
// the user in *error when asked, for a text that is not a time of day.
bool ParseClockTime(const CString& text, CTime& out, CString* error = nullptr);
// Sum of two hhmm values; 2400 stays 2400.
int AddHhmm(int a, int b);
