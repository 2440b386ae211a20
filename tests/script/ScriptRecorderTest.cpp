// The script recorder: the exact lines it writes, the position prefix, and
// speed changes that are written only once they have held.
#include <gtest/gtest.h>

#include <memory>

#include "script/CScript.h"
#include "script/ScriptRecorder.h"

namespace script_recorder_test {

// Feeds hand-made actions to a recorder and compares the script text that results. WriteAction
// writes its line at once, while Queue holds a speed until FlushStale finds that it has stood for
// 250 ms. The clock is the fixture's own counter, so time passes only where a test adds to it.
class ScriptRecorderTest : public ::testing::Test {
protected:
    ScriptRecorderTest()
    {
        recorder.SetClock([this] { return now; });
        recorder.SetTarget(&script);
        recorder.Start();
    }
    static RecorderAction At(int type, int value = 0, int track = 7, int jxn = 3, int percent = 42,
                             bool reversed = false)
    {
        RecorderAction a;
        a.type = type;
        a.value = static_cast<uint32_t>(value);
        a.trackNumber = track;
        a.jxnNumber = jxn;
        a.distPercent = percent;
        a.reversed = reversed;
        return a;
    }
    // The script's text with its line breaks shown as "|".
    CString Lines() const
    {
        CString t = script.text;
        t.Replace("\r\n", "|");
        return t;
    }

    uint32_t now = 1000;
    CScript script;
    // Declared last and so destroyed first, since it is given the address of script and a clock
    // that reads now.
    CScriptRecorder recorder;
};

TEST_F(ScriptRecorderTest, EachActionHasItsLineAndThePrefixFollowsTheLastAction)
{
    struct Case {
        RecorderAction action;
        double second;
        const char* line;
    };
    // The order of the rows matters, as each prefix depends on the row before. The prefix gives
    // track, junction and percent, with "r" when reversed; seconds are cut, not rounded, so 1.9
    // gives 1 and 17.6 gives 17.
    const Case cases[] = {
        {At(REC_FORWARD), 0, "forward"}, // the first action ever: no prefix
        {At(REC_REVERSE), 0, "at (7 3 42) reverse"},
        {At(REC_UNCOUPLE, 2, 9, 4, 10, true), 0, "at (9 4 10 r) uncouple 2"},
        {At(REC_THROW, 12), 1.9, "at (7 3 42) throw 12 1"},
        {At(REC_ROTATE, 5), 17.6, "at (7 3 42) rotate 5 17"},
        {At(REC_STOP), 0, "at (7 3 42) stop\r\non stop"},
        {At(REC_SPEED, 30), 0, "speed 30"}, // after a stop: no prefix
        {At(REC_COUPLE), 0, "on couple"},
        {At(REC_FORWARD), 0, "forward"},
        {At(REC_TABLE_STOP, 5), 0, "on tablestop"},
        {At(99), 0, ""},
    };
    for (Case c : cases) {
        c.action.realValue = c.second;
        // Formatted before it is written, because writing makes this action the last one, which
        // decides the prefix.
        EXPECT_EQ(recorder.FormatAction(c.action), c.line) << c.line;
        recorder.WriteAction(c.action);
    }
}

TEST_F(ScriptRecorderTest, ABurstOfSpeedsWritesTheLastOnceItHeld)
{
    recorder.WriteAction(At(REC_FORWARD));
    for (int speed : {10, 20, 30}) {
        // The percent equals the speed, so "(7 3 30)" below shows that the position comes from the
        // last queued action too.
        recorder.Queue(At(REC_SPEED, speed, 7, 3, speed));
        now += 40;
        recorder.FlushStale();
    }
    // The speeds are queued at 1000, 1040 and 1080 and the loop leaves the clock at 1120. Adding
    // 209 gives 1329, which is 249 ms after the last one, though 329 after the first.
    now += 249 - 40;
    recorder.FlushStale();
    EXPECT_EQ(Lines(), "|forward");
    now += 1;
    recorder.FlushStale();
    EXPECT_EQ(Lines(), "|forward|at (7 3 30) speed 30");
    EXPECT_FALSE(recorder.HasPending());
}

TEST_F(ScriptRecorderTest, TheSettleTimeRunsAcrossTheClockWrap)
{
    recorder.WriteAction(At(REC_FORWARD));
    now = 0xFFFFFF00u;
    recorder.Queue(At(REC_SPEED, 15));
    // The counter goes from 0xFFFFFF00 to 44. Unsigned subtraction still gives 300, whereas
    // comparing 44 with a stored end time would keep the speed waiting.
    now += 300; // past the wrap
    recorder.FlushStale();
    EXPECT_EQ(Lines(), "|forward|at (7 3 42) speed 15");
}

TEST_F(ScriptRecorderTest, AStopDropsAPendingSpeedAndStoppingEndsTheRecording)
{
    recorder.WriteAction(At(REC_FORWARD));
    recorder.Queue(At(REC_SPEED, 20));
    recorder.WriteAction(At(REC_STOP));
    // Twice the settle time, so a speed still held would be written here.
    now += 500;
    recorder.FlushStale();
    EXPECT_EQ(Lines(), "|forward|at (7 3 42) stop|on stop");

    recorder.Queue(At(REC_SPEED, 25));
    recorder.StopRecording();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(recorder.HasPending());
    EXPECT_FALSE(script.statements.empty()); // compiled from its text
}

TEST_F(ScriptRecorderTest, AVisibleEditorTakesTheLineAndAGoneScriptNoneAtAll)
{
    CString inserted;
    // Answering true tells the recorder that the editor took the line, so the script's text stays
    // empty.
    recorder.SetEditorHooks([&](CScript&, const CString& t) { inserted += t; return true; },
                            nullptr);
    recorder.WriteAction(At(REC_FORWARD));
    // The editor gets the break after the line; in the script's own text it comes before.
    EXPECT_EQ(inserted, "forward\r\n");
    EXPECT_TRUE(script.text.IsEmpty());
}

TEST(ScriptRecorderTarget, AScriptGoneWhileRecordingReceivesNothing)
{
    // The shared recorder, not one made for the test. Destroying the script must clear its target,
    // as nothing here calls SetTarget again.
    CScriptRecorder& recorder = GetScriptRecorder();
    {
        auto gone = std::make_unique<CScript>();
        recorder.SetTarget(gone.get());
    }
    EXPECT_EQ(recorder.GetTarget(), nullptr);
}

} // namespace script_recorder_test
