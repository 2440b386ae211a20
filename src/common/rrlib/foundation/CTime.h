// A point in time as the framework keeps it: signed seconds since
// 1 January 1970 00:00 UTC, shown and read in local time.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

class CTime {
public:
    constexpr CTime() = default;
    constexpr CTime(int64_t seconds) : m_time(seconds) {}
    // A local date and time (month 1-12); dst < 0 lets the system decide
    // daylight saving. Throws std::invalid_argument when the system cannot
    // represent it.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    // The same without throwing: false (and out untouched) when the local
    // date and time cannot be represented.
    static bool FromLocal(int year, int month, int day, int hour, int minute, int second,
                          CTime& out, int dst = -1);
    static CTime GetCurrentTime();

    constexpr int64_t GetTime() const { return m_time; }
    // The local broken-down time; false when there is none.
    bool GetLocalTm(std::tm& out) const;

    // Local fields; these throw std::invalid_argument when the time has no
    // local form.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    constexpr auto operator<=>(const CTime&) const = default;
    constexpr bool operator==(const CTime&) const = default;

private:
    std::tm LocalOrThrow() const;

    int64_t m_time = 0;
};
