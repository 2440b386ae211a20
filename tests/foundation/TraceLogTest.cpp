/*
 * Writes trace logs into a temporary home, closes them and reads them back line by line, with and
 * without the time prefix. It also covers the text made for a rectangle and the waiting for a key,
 * which runs against a fake message pump. The log is shared by the free trace functions, so a test
 * opens it, writes and closes it before looking at the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/TraceLog.h"
#include "common/TestHome.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(TraceLog, UntimedLogHoldsTheTextsAlone)
{
    ScopedTestHome home;
    const auto file = home.Dir() / "trace.txt";
    // Nothing is kept for later: this text must not appear once the log opens, nor the one written
    // after TraceClose, so five lines remain.
    TraceLine("before opening");
    TraceOpen(file.c_str(), false);
    ASSERT_TRUE(TraceIsOpen());
    TraceLine("one");
    TraceF("%s %d", "two", 2);
    TraceStdString("three");
    TraceRule();
    TraceF("%s", std::string(5000, 'x').c_str());
    TraceClose();
    TraceLine("after closing");
    EXPECT_FALSE(TraceIsOpen());

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two 2");
    EXPECT_EQ(lines[2], "three");
    // TraceRule writes a line of 53 dashes.
    EXPECT_EQ(lines[3], std::string(53, '-'));
    EXPECT_EQ(lines[4], std::string(4095, 'x')); // cut to the buffer
}

TEST(TraceLog, TimedLogPrefixesTimeAndElapsed)
{
    ScopedTestHome home;
    const auto file = home.Dir() / "timed.txt";
    TraceOpen(file.c_str(), true);
    TraceLine("Loading");
    TraceLine("Done");
    TraceTime();
    TraceClose();

    const auto lines = Lines(file);
    // Two texts were traced and one time line, yet four lines are expected, because opening a
    // timed log writes "Start" first. The untimed log has no such line.
    ASSERT_EQ(lines.size(), 4u);
    // The hour runs from 01 to 12. Up to five blanks pad the elapsed milliseconds, so a single
    // digit still fills six places.
    const std::regex timed(R"((0[1-9]|1[0-2]):[0-5]\d:[0-6]\d \[ {0,5}(\d+) ms\] (.*))");
    const char* texts[] = {"Start", "Loading", "Done"};
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, timed)) << lines[i];
        EXPECT_EQ(m[3].str(), texts[i]);
        // Eight characters of time, two for " [" and six for the count put " ms] " at index 16.
        EXPECT_EQ(lines[i].find(" ms] "), 16u); // the count is six wide
        EXPECT_LT(std::stoi(m[2].str()), 1000);
    }
    // The time line itself carries the prefix too.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(\d\d:\d\d:\d\d \[ +\d+ ms\] \d\d:\d\d:\d\d)")))
        << lines[3];
}

TEST(TraceLog, UnopenableFileLeavesTheLogClosed)
{
    ScopedTestHome home;
    // The folder "missing" is never created, so the file cannot be opened. Writing to and closing
    // the unopened log must then do no harm.
    TraceOpen((home.Dir() / "missing" / "t.txt").c_str(), true);
    EXPECT_FALSE(TraceIsOpen());
    TraceLine("dropped");
    TraceClose();
}

TEST(TraceLog, RectText)
{
    EXPECT_EQ(RectText(CRect(10, 20, 110, 70), "Clip"), "Clip:  \tLT(10,20) RB(110,70)\t\t[100 x 50]");
    // Width and height are plain differences, so a reversed rectangle shows negative sizes: 1 - 5
    // = -4 and 2 - 5 = -3. An empty or null label leaves out the label part.
    EXPECT_EQ(RectText(CRect(5, 5, 1, 2), ""), "LT(5,5) RB(1,2)\t\t[-4 x -3]");
    EXPECT_EQ(RectText(CRect(0, 0, 0, 0), nullptr), "LT(0,0) RB(0,0)\t\t[0 x 0]");
}

TEST(TraceLog, WaitForKeyAnswersFalseForEscape)
{
    // Hands out the queued keys in order. The queue must hold one key for every wait, since
    // front() on an empty vector is undefined.
    struct FakePump : TraceMessagePump {
        std::vector<int> keys;
        int dispatched = 0;
        int WaitForKeyDown() override
        {
            const int k = keys.front();
            keys.erase(keys.begin());
            return k;
        }
        void DispatchPending(unsigned, unsigned) override { ++dispatched; }
        void PrepareViewDC(wxView*) override {}
    } pump;

    EXPECT_FALSE(WaitForKeyNotEscape()); // no user interface: never waits
    SetTraceMessagePump(&pump);
    // 27 is Escape, the middle answer; Enter (13) and 'A' both mean go on.
    pump.keys = {13, 27, 'A'};
    EXPECT_TRUE(WaitForKeyNotEscape());
    EXPECT_FALSE(WaitForKeyNotEscape());
    EXPECT_TRUE(WaitForKeyNotEscape());
    EXPECT_EQ(DispatchPendingMessages(0, 0xFFFF), 0);
    EXPECT_EQ(pump.dispatched, 1);
    // The pump is a local object, so it is unregistered before it goes out of scope.
    SetTraceMessagePump(nullptr);
    EXPECT_EQ(DispatchPendingMessages(0, 0xFFFF), 0);
}
