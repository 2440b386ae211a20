/*
 * Turns local calendar fields into seconds since the epoch and back, by way of mktime and
 * localtime_r. The throwing constructor and the field getters are thin layers over the two
 * functions that report failure by their return value. Only the seconds are stored, so each getter
 * converts them afresh.
 */
#include "foundation/CTime.h"

#include <stdexcept>

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    if (!FromLocal(year, month, day, hour, minute, second, *this, dst))
        throw std::invalid_argument("Invalid argument: the date cannot be represented");
}

bool CTime::FromLocal(int year, int month, int day, int hour, int minute, int second,
                      CTime& out, int dst)
{
    std::tm tm{};
    // A tm counts years from 1900 and months from 0: March 2024 goes in as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    // mktime answers -1 both for failure and for one real second; it only
    // fills in the weekday when it succeeds.
    tm.tm_wday = -1;
    // mktime carries fields that are out of range into the next ones, so 31 April comes out as 1
    // May and is no failure.
    const time_t t = std::mktime(&tm);
    if (t == static_cast<time_t>(-1) && tm.tm_wday == -1)
        return false;
    out = CTime(static_cast<int64_t>(t));
    return true;
}

CTime CTime::GetCurrentTime()
{
    return CTime(static_cast<int64_t>(std::time(nullptr)));
}

bool CTime::GetLocalTm(std::tm& out) const
{
    // Where time_t is narrower than 64 bits the cast can lose the value; comparing it back catches
    // that.
    const time_t t = static_cast<time_t>(m_time);
    if (static_cast<int64_t>(t) != m_time)
        return false;
    return localtime_r(&t, &out) != nullptr;
}

std::tm CTime::LocalOrThrow() const
{
    std::tm tm{};
    if (!GetLocalTm(tm))
        throw std::invalid_argument("Invalid argument: the time has no local form");
    return tm;
}

int CTime::GetYear() const { return LocalOrThrow().tm_year + 1900; }
int CTime::GetMonth() const { return LocalOrThrow().tm_mon + 1; }
int CTime::GetDay() const { return LocalOrThrow().tm_mday; }
int CTime::GetHour() const { return LocalOrThrow().tm_hour; }
int CTime::GetMinute() const { return LocalOrThrow().tm_min; }
int CTime::GetSecond() const { return LocalOrThrow().tm_sec; }
