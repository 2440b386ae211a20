// Stepping a compiled script: the statements each step runs, the time
// budget, waits and events, and the flow-control statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Services.h"
#include "common/ScopedSetting.h"
#include "foundation/CTime.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptEvaluator.h"
#include "script/TScript.h"
#include "ScriptFixtures.h"

namespace script_step_test {

using script_fixtures::RecordingExecutor;
using script_fixtures::RunToEnd;
using script_fixtures::TableEvaluator;

// The sources the whole run executes, joined with "|".
std::string RunScript(const char* text, TableEvaluator* values = nullptr)
{
    CScript script(text);
    EXPECT_TRUE(script.Compile()) << text;
    RecordingExecutor exec(values);
    RunToEnd(script, exec.Get());
    EXPECT_FALSE(script.IsRunning()) << text;
    return exec.Joined();
}

TEST(ScriptStep, CompileStartsBeforeTheFirstStatement)
{
    CScript script("FORWARD\r\nSTOP");
    EXPECT_EQ(&script.PeekCurrentStatement(), &ScrNoStatement);
    ASSERT_TRUE(script.Compile());
    EXPECT_EQ(script.current, -1);
    EXPECT_TRUE(script.IsRunning());
    EXPECT_EQ(&script.PeekCurrentStatement(), &ScrNoStatement);

    RecordingExecutor exec;
    EXPECT_FALSE(script.Step(exec.Get(), nullptr));
    EXPECT_EQ(exec.Joined(), "FORWARD|STOP");
    EXPECT_FALSE(script.IsRunning());
    EXPECT_EQ(&script.PeekCurrentStatement(), &ScrEndStatement);
    EXPECT_NE(&ScrNoStatement, &ScrEndStatement);

    // Suspend steps back one; Compile resumes there without recompiling.
    script.current = 5;
    script.statements.resize(8);
    EXPECT_EQ(script.Suspend(), 4);
    ASSERT_TRUE(script.Compile());
    EXPECT_EQ(script.current, 4);
    script.current = 0;
    EXPECT_EQ(script.Suspend(), 0);
}

TEST(ScriptStep, KindsTitlesAndEmptiness)
{
    CScript comments("* one\r\n* two");
    ASSERT_TRUE(comments.CompileText(false));
    EXPECT_TRUE(comments.IsEmpty());
    comments.flags = SCRF_MASTER;
    EXPECT_FALSE(comments.IsEmpty());
    EXPECT_EQ(comments.GetKind(), 4);
    EXPECT_TRUE(comments.CanRun());
    comments.flags = SCRF_COMMAND_BOX;
    EXPECT_FALSE(comments.CanRun());
    EXPECT_EQ(comments.GetTitle(5), "* one");
    EXPECT_EQ(CScript("single line").GetTitle(5), "single line");
    EXPECT_STREQ(GetWaitKindName(14), "");
    EXPECT_STREQ(GetWaitKindName(13), "keystroke");
    EXPECT_STREQ(GetScopeName(6), "?");
}

TEST(ScriptStep, FlowControl)
{
    struct Case {
        const char* text;
        const char* ran;
    };
    const Case cases[] = {
        // The second ELSEIF's body only.
        {"IF (0 = 1)\r\nECHO a\r\nELSEIF (0 = 1)\r\nECHO b\r\nELSEIF (1 = 1)\r\nECHO c\r\nELSE\r\nECHO d\r\nENDIF\r\nECHO e",
         "IF (0 = 1)|ECHO c|ELSE|ECHO e"},
        {"IF (1 = 1)\r\nECHO a\r\nELSE\r\nECHO b\r\nENDIF", "IF (1 = 1)|ECHO a|ELSE"},
        {"IF (0 = 1)\r\nECHO a\r\nELSE\r\nECHO b\r\nENDIF", "IF (0 = 1)|ECHO b|ENDIF"},
        // A nested block inside a false IF is skipped whole.
        {"IF (0 = 1)\r\nIF (1 = 1)\r\nECHO a\r\nENDIF\r\nECHO b\r\nENDIF\r\nECHO c", "IF (0 = 1)|ECHO c"},
        // Without ENDIF nothing moves: a false one-line IF still runs its statement.
        {"IF (0 = 1) ECHO a\r\nECHO b", "IF (0 = 1)|ECHO a|ECHO b"},
        // Labels are found ignoring case; a name that is only an argument is no label.
        {"GOTO Yard\r\nECHO skipped\r\nyard:\r\nECHO a", "GOTO Yard|ECHO a"},
        {"EXIT\r\nECHO never", "EXIT"},
        {"ECHO a\r\nRETURN\r\nECHO never", "ECHO a|RETURN"},
        // BREAK and others outside a loop do nothing.
        {"BREAK\r\nCONTINUE\r\nENDWHILE\r\nECHO a", "BREAK|CONTINUE|ENDWHILE|ECHO a"},
        {"* a\r\n* b\r\n* c\r\n* d\r\n* e\r\nECHO x", "* e|ECHO x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunScript(c.text), c.ran);
    }
}

// An editor showing the script hears of every statement before it runs,
// flow statements in a loop too, and of the end.
std::vector<std::string> g_highlighted;
void RecordHighlight(wxWindow*, const CScript&, const ScrStatement* statement)
{
    g_highlighted.push_back(statement ? statement->source.str() : std::string("(end)"));
}

TEST(ScriptStep, AnEditorFollowsEveryStatementOfALoop)
{
    const ScriptEditorNotifier before = GetScriptEditorNotifier();
    SetScriptEditorNotifier(RecordHighlight);
    g_highlighted.clear();
    CScript script("LET n = 0\r\nWHILE (n < 3)\r\nLET n = n + 1\r\nIF (n > 1)\r\nLET m = n\r\nENDIF\r\n"
                   "ENDWHILE\r\nECHO done");
    ASSERT_TRUE(script.Compile());
    int shown = 0; // stands in for the editor's window, which only the notifier sees
    script.SetEditorWindow(reinterpret_cast<wxWindow*>(&shown));
    GetScriptVariables().Clear();
    std::vector<std::string> ran;
    const ScrExecutor exec = [&ran](CScript& sc, ScrStatement& st) {
        ran.push_back(st.source.str());
        switch (st.entry.cmdId) {
        case SCR_CMD_LET:
            sc.ExecLet(st);
            break;
        case SCR_CMD_IF: case SCR_CMD_ELSE: case SCR_CMD_ELSEIF:
            sc.ExecIf(st);
            break;
        case SCR_CMD_WHILE: case SCR_CMD_ENDWHILE:
            sc.ExecLoop(st);
            break;
        default:
            break;
        }
    };
    RunToEnd(script, exec);
    std::vector<std::string> expected = ran;
    expected.push_back("(end)");
    EXPECT_EQ(g_highlighted, expected);
    // The first round skips the IF's body, the last WHILE goes past ENDWHILE.
    EXPECT_EQ(ran.size(), 19u);
    SetScriptEditorNotifier(before);
    GetScriptVariables().SetCurrentScript(nullptr);
    GetScriptVariables().Clear();
}

TEST(ScriptStep, GotoToANameThatIsNoLabelFails)
{
    CScript script("ECHO yard\r\nGOTO yard\r\nECHO a");
    ASSERT_TRUE(script.Compile());
    RecordingExecutor exec;
    RunToEnd(script, exec.Get());
    EXPECT_TRUE(exec.gotoFailed);
    EXPECT_EQ(exec.Joined(), "ECHO yard|GOTO yard|ECHO a");
}

TEST(ScriptStep, WhileLoops)
{
    struct Case {
        const char* text;
        const char* ran;
    };
    const Case cases[] = {
        {"SET n 1\r\nWHILE (n)\r\nECHO a\r\nSET n 0\r\nENDWHILE\r\nECHO b",
         "SET n 1|WHILE (n)|ECHO a|SET n 0|ENDWHILE|WHILE (n)|ECHO b"},
        // BREAK inside a nested IF leaves the loop.
        {"WHILE (1)\r\nECHO a\r\nIF (1)\r\nBREAK\r\nENDIF\r\nECHO never\r\nENDWHILE\r\nECHO b",
         "WHILE (1)|ECHO a|IF (1)|BREAK|ECHO b"},
        // CONTINUE goes back to the condition at once.
        {"SET n 1\r\nWHILE (n)\r\nSET n 0\r\nCONTINUE\r\nECHO never\r\nENDWHILE\r\nECHO b",
         "SET n 1|WHILE (n)|SET n 0|CONTINUE|WHILE (n)|ECHO b"},
        // Nested loops each find their own end.
        {"SET i 1\r\nWHILE (i)\r\nSET i 0\r\nSET j 1\r\nWHILE (j)\r\nSET j 0\r\nENDWHILE\r\nENDWHILE\r\nECHO b",
         "SET i 1|WHILE (i)|SET i 0|SET j 1|WHILE (j)|SET j 0|ENDWHILE|WHILE (j)|ENDWHILE|WHILE (i)|ECHO b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TableEvaluator values;
        EXPECT_EQ(RunScript(c.text, &values), c.ran);
    }
}

TEST(ScriptStep, ReturnInsideAnExpandedCallGoesOnAfterIt)
{
    CScript script("ECHO a\r\nRETURN\r\nECHO in call\r\nECHO after\r\nRETURN\r\nECHO never");
    ASSERT_TRUE(script.Compile());
    // As CALL expansion numbers them: statements 1 and 2 come from call 1.
    script.statements[1].callNumber = 1;
    script.statements[2].callNumber = 1;
    RecordingExecutor exec;
    RunToEnd(script, exec.Get());
    EXPECT_EQ(exec.Joined(), "ECHO a|RETURN|ECHO after|RETURN");
}

TEST(ScriptStep, DriveHandsItsBlockOnAndEndsTheStep)
{
    const char* text = "ECHO a\r\nDRIVE Local 5 \r\nFORWARD\r\nSTOP\r\nENDDRIVE\r\nECHO b\r\nECHO c";
    CScript script(text);
    ASSERT_TRUE(script.Compile());
    RecordingExecutor exec;
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    EXPECT_EQ(exec.Joined(), "ECHO a|DRIVE Local 5");
    EXPECT_EQ(exec.driveTrain, "Local 5");
    EXPECT_EQ(exec.driveText, "\nFORWARD\r\nSTOP\r\nENDDRIVE\r");
    EXPECT_EQ(script.current, 5);
    EXPECT_FALSE(script.Step(exec.Get(), nullptr));
    EXPECT_EQ(exec.Joined(), "ECHO a|DRIVE Local 5|ECHO b|ECHO c");

    // Fewer than two statements after DRIVE: nothing is handed on, and the step still ends.
    CScript shortScript("DRIVE x\r\nFORWARD");
    ASSERT_TRUE(shortScript.Compile());
    RecordingExecutor shortExec;
    EXPECT_TRUE(shortScript.Step(shortExec.Get(), nullptr));
    EXPECT_EQ(shortExec.Joined(), "DRIVE x");
    EXPECT_TRUE(shortExec.driveTrain.IsEmpty());
}

TEST(ScriptStep, WaitsHoldTheScriptUntilTheirEvent)
{
    CScript script("ON STOP\r\nECHO stopped\r\nAT 12 ECHO at\r\nON KEY\r\nECHO key");
    ASSERT_TRUE(script.Compile());
    RecordingExecutor exec;
    Train* train = reinterpret_cast<Train*>(0x10);

    // The first statement is a wait: the first step starts it and runs nothing.
    EXPECT_TRUE(script.Step(exec.Get(), train));
    EXPECT_TRUE(script.IsWaiting());
    EXPECT_TRUE(exec.ran.empty());
    EXPECT_TRUE(script.Step(exec.Get(), train));
    EXPECT_TRUE(exec.ran.empty());

    EXPECT_FALSE(script.OnEvent(7, 0));
    EXPECT_TRUE(script.OnEvent(6, 0));
    EXPECT_TRUE(script.Step(exec.Get(), train));
    EXPECT_EQ(exec.Joined(), "ECHO stopped");
    EXPECT_EQ(exec.targets.back(), train);
    EXPECT_EQ(script.PeekCurrentStatement().waitKind, 2);

    EXPECT_FALSE(script.OnEvent(2, 11));
    EXPECT_TRUE(script.OnEvent(2, 12));
    EXPECT_TRUE(script.Step(exec.Get(), train));
    EXPECT_EQ(exec.Joined(), "ECHO stopped|AT 12 ECHO at");
    // Any key ends ON KEY.
    EXPECT_TRUE(script.OnEvent(13, 81));
    EXPECT_FALSE(script.Step(exec.Get(), train));
    EXPECT_EQ(exec.Joined(), "ECHO stopped|AT 12 ECHO at|ECHO key");
}

TEST(ScriptStep, AnEarlyEventIsClearedWhenTheScriptMovesOn)
{
    CScript script("ON COUPLE\r\nON COUPLE\r\nECHO b");
    ASSERT_TRUE(script.Compile());
    RecordingExecutor exec;
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    // Two couplings before the next tick satisfy the first wait only.
    EXPECT_TRUE(script.OnEvent(7, 0));
    EXPECT_TRUE(script.OnEvent(7, 0));
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    EXPECT_EQ(script.current, 1);
    EXPECT_TRUE(script.IsWaiting());
    EXPECT_FALSE(script.IsSatisfied());
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    EXPECT_TRUE(exec.ran.empty());

    // An event offered while a statement that does not wait for it is
    // current satisfies nothing.
    CScript echo("ECHO a\r\nON COUPLE\r\nECHO b");
    ASSERT_TRUE(echo.Compile());
    echo.current = 0;
    EXPECT_FALSE(echo.OnEvent(7, 0));
    echo.current = -1;
    EXPECT_TRUE(echo.Step(exec.Get(), nullptr));
    EXPECT_TRUE(echo.IsWaiting());
    EXPECT_FALSE(echo.IsSatisfied());
    EXPECT_EQ(exec.Joined(), "ECHO a");
}

TEST(ScriptStep, TrackPositionWaits)
{
    CScript script("AFTER 7\r\nECHO passed");
    ASSERT_TRUE(script.Compile());
    RecordingExecutor exec;
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    EXPECT_FALSE(script.IsWaitingForTrackPos());
    // The movement marks an after-junction wait whose rear has still to pass.
    script.GetCurrentStatement().waitKind = SCR_WAIT_AFTER_JXN_TRIGGER;
    EXPECT_TRUE(script.IsWaitingForTrackPos());
    const ScrStatement& reached = script.OnTrackPosReached(0, 0, false, 0, 0, 0);
    EXPECT_EQ(reached.waitKind, SCR_WAIT_AFTER_JXN);
    EXPECT_TRUE(script.IsSatisfied());
    EXPECT_FALSE(script.Step(exec.Get(), nullptr));
    EXPECT_EQ(exec.Joined(), "ECHO passed");
}

TEST(ScriptStep, CommentsReachTheExecutorOnlyWhenShown)
{
    ScopedSetting shown(SettingNo::SchWndShowScriptComments, "1");
    EXPECT_EQ(RunScript("* a\r\n** hidden\r\n* c\r\nECHO x"), "* a|* c|ECHO x");
}

TEST(ScriptStep, ExpandMessageTextMakesLineBreaksAndSubstitutes)
{
    TableEvaluator values;
    values.values["n"] = 3;
    CScript script;
    EXPECT_EQ(script.ExpandMessageText("cars: @n@\\nnext"), "cars: 3\nnext");
}

// A clock that moves a tenth of a millisecond at every reading: a step's
// statements and its budget, whatever the machine's speed.
std::chrono::steady_clock::time_point TickingClock()
{
    static std::chrono::steady_clock::time_point now;
    now += std::chrono::microseconds(100);
    return now;
}

// A GOTO loop runs until the step's share of the tick is spent, then goes on
// in the next step from where it stopped.
TEST(ScriptStep, OneStepStopsAfterItsTimeBudget)
{
    using Clock = std::chrono::steady_clock;
    CScript::SetStepClock(TickingClock);
    CScript script("top:\r\nECHO a\r\nGOTO top");
    ASSERT_TRUE(script.Compile());
    int calls = 0;
    Clock::time_point lastCall;
    const ScrExecutor exec = [&](CScript& s, ScrStatement& st) {
        ++calls;
        lastCall = TickingClock();
        if (st.entry.cmdId == 10)
            s.GotoLabel(st.entry.description);
    };
    for (int step = 0; step < 3; ++step) {
        calls = 0;
        const Clock::time_point start = TickingClock();
        EXPECT_TRUE(script.Step(exec, nullptr));
        EXPECT_TRUE(script.IsRunning());
        // Many statements, and none started once the 2 ms are spent: the
        // clock is read after every command, a tick at each reading.
        EXPECT_GT(calls, 5);
        EXPECT_LT(lastCall - start, std::chrono::milliseconds(2) + std::chrono::microseconds(500));
    }
    CScript::SetStepClock(nullptr);

    // A statement longer than the budget still runs, one per step.
    CScript slow("ECHO a\r\nECHO b");
    ASSERT_TRUE(slow.Compile());
    int slowCalls = 0;
    const ScrExecutor slowExec = [&slowCalls](CScript&, ScrStatement&) {
        ++slowCalls;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    };
    EXPECT_TRUE(slow.Step(slowExec, nullptr));
    EXPECT_EQ(slowCalls, 1);
    EXPECT_FALSE(slow.Step(slowExec, nullptr));
    EXPECT_EQ(slowCalls, 2);
}

// The step budget and the timer waits run on the wall clock: a script that
// waits a second while the process sleeps still goes on after a second.
TEST(ScriptStep, TimerWaitsRunOnWallTime)
{
    ScopedSetting autopause(SettingNo::ScriptUseAutopause, "0");
    TScript script(nullptr, "FORWARD\r\nAFTER 0:0:1 STOP");
    ASSERT_TRUE(script.Compile());
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> ran;
    const ScrExecutor exec = [&ran](CScript&, ScrStatement& s) {
        ran.emplace_back(s.source.str(), std::chrono::steady_clock::now());
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (script.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        script.Step(exec, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the heartbeat
    }
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].first, "FORWARD");
    EXPECT_EQ(ran[1].first, "AFTER 0:0:1 STOP");
    const auto waited = ran[1].second - ran[0].second;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    // Ended, on a busy machine too, well before the loop gives up.
    EXPECT_LT(waited, std::chrono::seconds(4));

    ScrStatement wait;
    wait.waitSeconds = 2;
    wait.startTicks = 0xFFFFFC18u; // the tick count wraps during the wait
    EXPECT_FALSE(TScript::TimerWaitElapsed(wait, 999));
    EXPECT_TRUE(TScript::TimerWaitElapsed(wait, 1000));
}

// The layout clock ends an AT h:m:s wait once its hour, minute and second
// are each at least the wait's.
TEST(ScriptStep, ClockWaitsCompareTheTimeOfDay)
{
    CScript script;
    ScrStatement wait;
    CString text = "AT 10:30";
    CString errors;
    ASSERT_TRUE(script.ParseTrigger(text, wait, errors));
    struct Case {
        int h, m, s;
        bool reached;
    };
    const Case cases[] = {{10, 29, 59, false}, {10, 30, 0, true}, {10, 31, 5, true}, {9, 45, 0, false}};
    for (const Case& c : cases) {
        // The layout clock's date is not today's: only the time of day counts.
        const CTime now(2005, 1, 1, c.h, c.m, c.s);
        EXPECT_EQ(TScript::ClockWaitReached(wait, now), c.reached) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST(ScriptStep, FindStatementAtOffsetGivesTheFirstOfALine)
{
    CScript script("FORWARD\r\nIF (1) STOP\r\nREVERSE");
    ASSERT_TRUE(script.CompileText(false));
    ASSERT_EQ(script.statements.size(), 4u);
    EXPECT_EQ(script.FindStatementAtOffset(0), 0);
    EXPECT_EQ(script.FindStatementAtOffset(9), 1);
    EXPECT_EQ(script.FindStatementAtOffset(13), 1);
    EXPECT_EQ(script.FindStatementAtOffset(14), 2);
    EXPECT_EQ(script.FindStatementAtOffset(21), 3);
    EXPECT_EQ(script.FindStatementAtOffset(500), 3);
}

} // namespace script_step_test
