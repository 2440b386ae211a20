/*
 * Measures elapsed time as the difference of two tick counts, and lets scripts restart or read one
 * shared stopwatch through a text argument.
 */
#include "foundation/Stopwatch.h"

#include "Services.h"
#include "foundation/AppStrings.h"
#include "foundation/StringHelpers.h"

CTimer ScriptStopwatch;

CTimer::CTimer() : m_start(GetTickCount64()) {}

void CTimer::Restart()
{
    m_start = GetTickCount64();
}

uint32_t CTimer::Elapsed() const
{
    // Keeps the low 32 bits, so the reading starts again from zero after about 49.7 days.
    return static_cast<uint32_t>(GetTickCount64() - m_start);
}

CString ReadScriptStopwatch(const CString& argument)
{
    if (argument.CompareNoCase("Reset") == 0) {
        ScriptStopwatch.Restart();
        return "1";
    }
    if (!argument.IsEmpty() && !StrStartsWith(argument, "ELAPSED", true))
        return AppStrings::SysPropErrorValue;
    return UIntToString(ScriptStopwatch.Elapsed());
}
