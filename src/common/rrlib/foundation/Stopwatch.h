// Stopwatches of the program: a start time taken when made or restarted and
// the milliseconds since. They run on the tick count, which is wall time
// (the C library's clock() is processor time here).
#pragma once

#include <cstdint>

#include "CString.h"

class CTimer {
public:
    CTimer();
    void Restart();
    // Milliseconds since it was made or last restarted.
    uint32_t Elapsed() const;

private:
    uint64_t m_start;
};

// The script stopwatch: made when the program is loaded.
extern CTimer ScriptStopwatch;

// The script stopwatch function: "Reset" (case ignored) restarts it and gives
// "1"; "ELAPSED..." or nothing gives the elapsed milliseconds as a decimal;
// anything else "$_ERROR".
CString ReadScriptStopwatch(const CString& argument);
