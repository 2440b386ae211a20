// The script stopwatch: running from program load, restarted by "Reset".
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/Stopwatch.h"
#include "foundation/StringHelpers.h"

TEST(Stopwatch, RunsFromLoadAndRestartsOnReset)
{
    // Before any reset it counts from the program's load.
    const int sinceLoad = StrToInt(ReadScriptStopwatch(""));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(StrToInt(ReadScriptStopwatch("ELAPSED")), sinceLoad + 30);
    EXPECT_EQ(ReadScriptStopwatch("reset"), "1");
    EXPECT_LT(StrToInt(ReadScriptStopwatch("")), 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(ScriptStopwatch.Elapsed(), 30u);
}
