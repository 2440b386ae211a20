// Trigger prefixes: the wait fields each form gives, the messages of bad
// ones, the shared number and key readers, and triggers that name variables.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <string>

#include "script/CScript.h"
#include "script/ScriptArgs.h"
#include "ScriptFixtures.h"

namespace script_triggers_test {

using script_fixtures::ErrorCatcher;
using script_fixtures::TableEvaluator;

// Checks how the text of a trigger becomes the wait fields of a ScrStatement. ParseTrigger takes
// the trigger off the front of its text, fills the statement and leaves the rest; on failure it
// returns false with a message. The number and key readers are then tried alone and under another
// locale. Last, a compiled script shows that variables in triggers are read when Step starts the
// statement.
TEST(ScriptTriggers, WaitFieldsOfEachForm)
{
    // The meaning of value depends on kind: a track for positions (11, 12), a junction for 2, 3
    // and 9, a key code for 13. Times leave it 0 and fill seconds.
    struct Case {
        const char* text;
        int kind;
        int value;
        int jxn;
        int dist;
        int reversed;
        int seconds;
        const char* word;
        const char* arg;
        const char* rest;
    };
    // Two time fields are hours and minutes, so 0:30 is 30 * 60 = 1800 seconds, while 0:0:30 is
    // 30. Prefix letters free the order of a position: (J5 T12 D40) gives the same fields as (12 5
    // 40). AT and AFTER give different kinds for the same argument.
    const Case cases[] = {
        {"AT (12 5 40R) STOP", 11, 12, 5, 40, 1, 0, "AT", "(12 5 40R)", "STOP"},
        {"AT (J5 T12 D40)", 11, 12, 5, 40, 0, 0, "AT", "(J5 T12 D40)", ""},
        {"after (3,7,50)", 12, 3, 7, 50, 0, 0, "after", "(3,7,50)", ""},
        {"AFTER 0:30", 8, 0, 0, 0, 0, 1800, "AFTER", "0:30", ""},
        {"AFTER 0:0:30 FORWARD", 8, 0, 0, 0, 0, 30, "AFTER", "0:0:30", "FORWARD"},
        {"AT 10:30", 1, 0, 0, 0, 0, 37800, "AT", "10:30", ""},
        {"AT J12 STOP", 2, 12, 0, 0, 0, 0, "AT", "J12", "STOP"},
        {"AT 12", 2, 12, 0, 0, 0, 0, "AT", "12", ""},
        {"AFTER 12", 3, 12, 0, 0, 0, 0, "AFTER", "12", ""},
        {"ON STOP REVERSE", 6, 0, 0, 0, 0, 0, "ON", "STOP", "REVERSE"},
        {"on couple", 7, 0, 0, 0, 0, 0, "on", "couple", ""},
        {"ON TABLESTOP", 10, 0, 0, 0, 0, 0, "ON", "TABLESTOP", ""},
        {"ON NOTECLOSE", 14, 0, 0, 0, 0, 0, "ON", "NOTECLOSE", ""},
        {"ON KEY", 13, 0, 0, 0, 0, 0, "ON", "KEY", ""},
        {"ON KEY a STOP", 13, 65, 0, 0, 0, 0, "ON", "KEY", "STOP"},
        {"ON KEY 7", 13, 55, 0, 0, 0, 0, "ON", "KEY", ""},
        {"ON KEY 27", 13, 27, 0, 0, 0, 0, "ON", "KEY", ""},
        {"ON KEY F2", 13, 113, 0, 0, 0, 0, "ON", "KEY", ""},
        {"ON THROW J3 STOP", 9, 3, 0, 0, 0, 0, "ON", "THROW", "STOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new statement for each row, so that no field keeps a value from the row before.
        CScript script;
        ScrStatement s;
        // A copy that can change, since ParseTrigger cuts off what it has read.
        CString text = c.text;
        CString errors;
        ASSERT_TRUE(script.ParseTrigger(text, s, errors)) << errors.str();
        EXPECT_TRUE(errors.IsEmpty());
        EXPECT_EQ(s.waitKind, c.kind);
        EXPECT_EQ(s.waitValue, c.value);
        EXPECT_EQ(s.posJxn, c.jxn);
        EXPECT_EQ(s.posDist, c.dist);
        EXPECT_EQ(s.posReversed, c.reversed);
        EXPECT_EQ(s.waitSeconds, c.seconds);
        // Word and argument keep the script's own spelling: "after" is not raised to capitals.
        EXPECT_EQ(s.waitWord, c.word);
        EXPECT_EQ(s.waitArg, c.arg);
        // Only the remaining words matter here, not the blanks left around them.
        text.Trim();
        EXPECT_EQ(text, c.rest);
    }
}

TEST(ScriptTriggers, ClockWaitsAreTodayAtTheTime)
{
    CScript script;
    ScrStatement s;
    CString text = "AT 10:30:15";
    CString errors;
    ASSERT_TRUE(script.ParseTrigger(text, s, errors));
    // clockTime is an absolute time, so it is turned back into local hours before the comparison.
    const std::time_t t = static_cast<std::time_t>(s.clockTime);
    std::tm local{};
    localtime_r(&t, &local);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(local.tm_min, 30);
    EXPECT_EQ(local.tm_sec, 15);
    EXPECT_EQ(local.tm_yday, today.tm_yday);
    // The same time also counts from midnight: 36000 + 1800 + 15 = 37815.
    EXPECT_EQ(s.waitSeconds, 10 * 3600 + 30 * 60 + 15);
}

TEST(ScriptTriggers, BadTriggersFailWithTheirMessage)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Whatever reads as no number, time or position is taken for a location name, hence the shared
    // message. Wrapped to 32 bits, 4294967296 would become 0 and 4294967301 would become 5, both
    // valid fields, so these rows catch a reader that wraps. An empty argument and an empty quoted
    // one have messages of their own, which repeat the trigger text.
    const Case cases[] = {
        {"AT 25:00", "location names are not supported in wait conditions"},
        {"AT 10:61", "location names are not supported in wait conditions"},
        // Fields past the integer range are bad times too, not wrapped ones.
        {"AFTER 2147483648:0", "location names are not supported in wait conditions"},
        {"AFTER 0:4294967296", "location names are not supported in wait conditions"},
        {"AT 10:30:4294967301", "location names are not supported in wait conditions"},
        {"AT 99999999999999999999:00", "location names are not supported in wait conditions"},
        {"AT (12 5)", "location names are not supported in wait conditions"},
        {"AT Yard", "location names are not supported in wait conditions"},
        {"AT ", "AT/AFTER must be followed by junction, location name, time, or track position: AT "},
        {"AT \"\"", "Invalid junction, location, time, or track pos following AT/AFTER: AT \"\""},
        {"ON THROW", "ON THROW must be followed by junction number"},
        {"ON THROW x", "ON THROW must be followed by junction number"},
        {"ON ", "ON must be followed by STOP, COUPLE, TABLESTOP, KEY, or THROW <n>: ON "},
        {"ON FOO", "Invalid argument following ON: ON FOO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CScript script;
        ScrStatement s;
        CString text = c.text;
        CString errors;
        EXPECT_FALSE(script.ParseTrigger(text, s, errors));
        EXPECT_EQ(errors, c.message);
    }
    // Through the compiler, the message is the compilation's one error.
    ErrorCatcher catcher;
    CScript script("FORWARD\r\nAT 25:00\r\nSTOP");
    // The valid lines around the bad trigger must add no errors of their own.
    EXPECT_FALSE(script.CompileText(false));
    EXPECT_EQ(catcher.errors, std::vector<std::string>{"location names are not supported in wait conditions"});
}

TEST(ScriptTriggers, NumberAndKeyReaders)
{
    // One leading letter is skipped and a fraction is cut off, so J12 and 12.7 both give 12. The
    // rest must be a number as a whole: "1 2" fails with -1.
    const std::pair<const char*, int> numbers[] = {
        {"12", 12}, {"J12", 12}, {"12.7", 12}, {"", -1}, {"J", -1}, {"yard", -1}, {"1 2", -1}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(ParseNumber(text), value) << text;
    char prefix = 0;
    EXPECT_EQ(ParseNumber("T7", &prefix), 7);
    EXPECT_EQ(prefix, 'T');

    // A single character gives its upper-case code, so "a" is 65 and "9" is 57. Two digits are the
    // code itself: "10" is 10. F keys count up from 112, so F12 is 112 + 11 = 123. Unknown names
    // and F0 give 0.
    const std::pair<const char*, int> keys[] = {
        {"", 0}, {"a", 65}, {"Z", 90}, {"0", 48}, {"9", 57}, {"10", 10}, {"27", 27},
        {"F1", 112}, {"f12", 123}, {"F0", 0}, {"Esc", 0}};
    for (const auto& [text, code] : keys)
        EXPECT_EQ(ParseKeyCode(text), code) << text;

    struct Pair {
        const char* text;
        bool ok;
        int first;
        int second;
    };
    // A second number that is absent reads as -1, and a failure sets both to -1.
    const Pair pairs[] = {{"5", true, 5, -1}, {"J5 1", true, 5, 1}, {"5,2", true, 5, 2}, {"", false, -1, -1},
                          {"x", false, -1, -1}};
    for (const Pair& p : pairs) {
        // Starting from 0, which no row expects, shows that both outputs are written even on
        // failure.
        int first = 0, second = 0;
        EXPECT_EQ(ParseOneOrTwoNumbers(p.text, first, second), p.ok) << p.text;
        EXPECT_EQ(first, p.first) << p.text;
        EXPECT_EQ(second, p.second) << p.text;
    }
}

// GTK sets LC_NUMERIC from the user's locale; a decimal comma there must not
// change how a script reads its numbers.
TEST(ScriptTriggers, NumbersReadTheSameInACommaLocale)
{
    // With nullptr setlocale only asks. The name is copied because a later setlocale call may
    // overwrite the returned text.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Systems spell the same locale in either way.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    CScript script;
    ScrStatement s;
    CString text = "AT 12.0 STOP";
    CString errors;
    const bool ok = script.ParseTrigger(text, s, errors);
    // Where the comma is the decimal sign, strtod would stop at the point and leave ".0" unread.
    const int key = ParseKeyCode("27.0");
    const int number = ParseNumber("J3.5");
    CScript compiled("AFTER 0:0:2\r\nAT (4 2 10.5)");
    const bool compiledOk = compiled.CompileText(false);
    // The locale belongs to the whole process, so it is put back before the checks: a failing
    // ASSERT leaves the test at once and would skip this.
    std::setlocale(LC_NUMERIC, before.c_str());

    EXPECT_TRUE(ok) << errors.str();
    EXPECT_EQ(s.waitKind, 2);
    EXPECT_EQ(s.waitValue, 12);
    EXPECT_EQ(key, 27);
    EXPECT_EQ(number, 3);
    // The statements are indexed below, so a failed compilation has to end the test here.
    ASSERT_TRUE(compiledOk);
    EXPECT_EQ(compiled.statements[0].waitSeconds, 2);
    EXPECT_EQ(compiled.statements[1].posDist, 10);
}

TEST(ScriptTriggers, VariableTriggersAreReadWhenTheyStart)
{
    TableEvaluator values;
    // ON THROW reads its junction as it compiles, and again when it starts.
    values.values["sw"] = 4;
    // "stop" has no value yet, while "sw" has one.
    CScript script("AT @stop@\r\nON THROW @sw@\r\nSTOP");
    ASSERT_TRUE(script.Compile());
    // Compiled before it runs: no kind yet, and no error.
    EXPECT_EQ(script.statements[0].waitKind, 0);
    // The reference is kept as text, so it can be resolved at the start.
    EXPECT_EQ(script.statements[0].waitArg, "@stop@");

    EXPECT_EQ(script.statements[1].waitValue, 4);
    values.values["stop"] = 12;
    script_fixtures::RecordingExecutor exec;
    // Starting the statement resolves @stop@ to 12, which makes it a wait for junction 12, kind 2.
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    ASSERT_TRUE(script.IsWaiting());
    EXPECT_EQ(script.PeekCurrentStatement().waitKind, 2);
    EXPECT_EQ(script.PeekCurrentStatement().waitValue, 12);

    // Each start reads the variable again.
    EXPECT_TRUE(script.OnEvent(2, 12));
    // Changed after compiling but before ON THROW starts, so 7 has to replace the 4 read earlier.
    values.values["sw"] = 7;
    EXPECT_TRUE(script.Step(exec.Get(), nullptr));
    EXPECT_EQ(script.current, 1);
    EXPECT_EQ(script.PeekCurrentStatement().waitKind, 9);
    EXPECT_EQ(script.PeekCurrentStatement().waitValue, 7);
    // Junction 4 is the value from compile time. Its event is refused and the wait stays, so the
    // next event can still meet it.
    EXPECT_FALSE(script.OnEvent(9, 4));
    EXPECT_TRUE(script.OnEvent(9, 7));
}

} // namespace script_triggers_test
