// The line compiler: the statements a text becomes, their offsets, the
// splitting of lines, comments, labels, triggers, automatic pauses and the
// one error message of a failed compilation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBox.h"
#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScriptLines.h"
#include "script/TScript.h"
#include "ScriptFixtures.h"

namespace script_compiler_test {

using script_fixtures::ErrorCatcher;

// "source@offset" of each statement, joined with "|".
std::string Shape(const CScript& script)
{
    // Gives the compiled script as one string, so that a test can compare the texts, the order and
    // the offsets at once. Two statements look like "IF (c)@0|STOP@6"; no statements give an empty
    // string.
    std::string out;
    for (const ScrStatement& s : script.statements)
        out += (out.empty() ? "" : "|") + s.source.str() + "@" + std::to_string(s.textOffset);
    return out;
}

TEST(ScriptCompiler, LinesSplitAtBreaksAndSemicolonsOutsideQuotesAndParentheses)
{
    struct Case {
        const char* text;
        const char* lines; // "line@offset|..."
    };
    // After a line break the offset is that of the last break character, and leading blanks are
    // not counted: in "FORWARD\r\nSTOP" the CR is at 7 and the LF at 8, so STOP has 8. After a
    // semicolon it is the first character that is not blank, so b in "ECHO a ;  b" has 10. A
    // statement after a condition has the position just behind the closing parenthesis, 6 in "IF
    // (c) STOP".
    const Case cases[] = {
        {"FORWARD\r\nSTOP", "FORWARD@0|STOP@8"},
        {"FORWARD\nSTOP\rREVERSE", "FORWARD@0|STOP@7|REVERSE@12"},
        {"ECHO a;b", "ECHO a@0|b@7"},
        {"ECHO a ;  b", "ECHO a@0|b@10"},
        {"ECHO \"a;b\"", "ECHO \"a;b\"@0"},
        {"ECHO (a;b)", "ECHO (a;b)@0"},
        {"  // a;b", "// a;b@0"},
        {"IF (c) STOP", "IF (c)@0|STOP@6"},
        {"WHILE (x<3) ECHO x", "WHILE (x<3)@0|ECHO x@11"},
        {"STOP\r\n\r\n  FORWARD  ", "STOP@0|@5|FORWARD@7"},
        {"ECHO \"say \"\"hi\"\"\"", "ECHO \"say \"hi\"\"@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CString> lines;
        std::vector<int32_t> offsets;
        SplitScriptLines(c.text, lines, offsets);
        // The two lists run in parallel, and the loop below reads both with one index. An empty
        // line keeps its place in them; it is dropped only later, when statements are made.
        ASSERT_EQ(lines.size(), offsets.size());
        std::string got;
        for (size_t i = 0; i < lines.size(); ++i)
            got += (i ? "|" : "") + lines[i].str() + "@" + std::to_string(offsets[i]);
        EXPECT_EQ(got, c.lines);
    }
}

TEST(ScriptCompiler, StatementsOfEachLineKind)
{
    // Five lines make six statements, because "AT 12 STOP" becomes a wait and a command.
    CScript script("* note\r\nyard:\r\nFORWARD\r\nAT 12 STOP\r\nSpeed 10");
    ASSERT_TRUE(script.CompileText(false));
    ASSERT_EQ(script.statements.size(), 6u);

    const ScrStatement& comment = script.statements[0];
    EXPECT_EQ(comment.entry.kind, 3);
    EXPECT_EQ(comment.entry.description, "* note");

    const ScrStatement& label = script.statements[1];
    EXPECT_EQ(label.entry.kind, 4);
    EXPECT_TRUE(label.isLabel);
    EXPECT_EQ(label.entry.description, "yard");
    // Line indices count from 0, so the second line has 1, whereas the line numbers in fault
    // messages count from 1.
    EXPECT_EQ(label.lineIndex, 1);

    const ScrStatement& forward = script.statements[2];
    EXPECT_EQ(forward.entry.kind, 2);
    EXPECT_EQ(forward.entry.cmdId, 1);
    EXPECT_EQ(forward.entry.syntax, "Forward");
    EXPECT_FALSE(forward.startsWait);

    // The first half of the trigger line holds only the wait: the kind, and the junction number 12
    // as its value. Its source is still the whole line.
    const ScrStatement& wait = script.statements[3];
    EXPECT_TRUE(wait.startsWait);
    EXPECT_EQ(wait.waitKind, 2);
    EXPECT_EQ(wait.waitValue, 12);
    EXPECT_EQ(wait.entry.syntax, "jxn");
    EXPECT_EQ(wait.source, "AT 12 STOP");

    // The command of the trigger line follows as a statement of its own, without a wait. It shares
    // the line index and offset of the wait, so both point to the same place in the text.
    const ScrStatement& stop = script.statements[4];
    EXPECT_FALSE(stop.startsWait);
    EXPECT_EQ(stop.waitKind, 0);
    EXPECT_EQ(stop.waitValue, 0);
    EXPECT_EQ(stop.entry.cmdId, 4);
    EXPECT_EQ(stop.textOffset, wait.textOffset);
    EXPECT_EQ(stop.lineIndex, 3);

    EXPECT_EQ(script.statements[5].entry.description, "10");
    // The offset is that of the LF which ends the line before, so the 35 takes in all the earlier
    // lines and their breaks.
    EXPECT_EQ(script.statements[5].textOffset, 35);
    EXPECT_EQ(script.statements[5].callNumber, 0);
}

TEST(ScriptCompiler, ConditionsAndTheirStatements)
{
    struct Case {
        const char* text;
        const char* shape;
        int firstCode;
        const char* condition;
    };
    // A keyword may be followed directly by its parenthesis. The condition is kept with its
    // parentheses in the description, and a command behind it on the same line becomes a second
    // statement.
    const Case cases[] = {
        {"IF(x>1)", "IF(x>1)@0", 16, "(x>1)"},
        {"if(x>1)", "if(x>1)@0", 16, "(x>1)"},
        {"WHILE(x<3)", "WHILE(x<3)@0", 31, "(x<3)"},
        {"IF (c) STOP", "IF (c)@0|STOP@6", 16, "(c)"},
        {"IF(c) STOP", "IF(c)@0|STOP@5", 16, "(c)"},
        {"Elseif (x = 1)", "Elseif (x = 1)@0", 19, "(x = 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CScript script(c.text);
        ASSERT_TRUE(script.CompileText(false));
        EXPECT_EQ(Shape(script), c.shape);
        EXPECT_EQ(script.statements[0].entry.cmdId, c.firstCode);
        EXPECT_EQ(script.statements[0].entry.description, c.condition);
    }
}

TEST(ScriptCompiler, FailuresStopAtTheFirstBadLineAndReportOnceWithItsLine)
{
    struct Case {
        const char* text;
        const char* message;
        int line;
        size_t kept;
    };
    const Case cases[] = {
        {"FORWARD\r\nSPEEDY 10\r\nSTOP", "Unrecognized command: SPEEDY 10", 2, 1},
        {"ECHO a;b", "Unrecognized command: b", 1, 1},
        {"STOP\r\nnext yard:", "Unrecognized command: next yard:", 2, 1},
        {"FORWARD\r\n\r\n/* open\r\nSTOP", "Unterminated comment starting at line 3: /* open", 3, 1},
        {"ON FOO", "Invalid argument following ON: ON FOO", 1, 0},
        {"Trane 3", "Unrecognized command: Trane 3", 1, 0},
        {"CALL nowhere", "Unrecognized command: CALL nowhere", 1, 0},
        {"\nSTOP\n\rBOGUS", "Unrecognized command: BOGUS", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new catcher for each case, so that the comparison below also proves that a failure is
        // reported just once.
        ErrorCatcher catcher;
        CScript script(c.text);
        EXPECT_FALSE(script.CompileText(true));
        // The reported text joins line and message, while lastFault keeps them apart for code that
        // needs the number.
        const std::string reported = "Line " + std::to_string(c.line) + ": " + c.message;
        EXPECT_EQ(catcher.errors, std::vector<std::string>{reported});
        EXPECT_EQ(script.statements.size(), c.kept);
        EXPECT_EQ(script.lastFault.line, c.line);
        EXPECT_EQ(script.lastFault.message, c.message);
    }
}

// Compiling stops at the first bad line; the list of faults goes on to the
// end, and leaves the compiled script as it was.
TEST(ScriptCompiler, EveryBadLineIsListedWithItsLine)
{
    ErrorCatcher catcher;
    CScript script("FORWARD\r\nFORWRD\r\nSPEED 20\r\n\r\nBOGUS 3; STOP\r\nSTOP");
    // The argument false holds back only the message box: the catcher still receives this error,
    // as the count further down shows.
    EXPECT_FALSE(script.CompileText(false));
    ASSERT_EQ(script.statements.size(), 1u);
    const std::vector<CScript::CompileFault> faults = script.ListCompileFaults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_EQ(faults[0].message, "Unrecognized command: FORWRD");
    EXPECT_EQ(faults[1].line, 5);
    EXPECT_EQ(faults[1].message, "Unrecognized command: BOGUS 3");
    // Listing the faults must leave the statements of the failed compilation in place and must not
    // report anything: the one error caught is still that of CompileText.
    EXPECT_EQ(script.statements.size(), 1u);
    EXPECT_EQ(catcher.errors.size(), 1u);

    // A negative speed and one written as @v@ are no faults, although the latter is not a plain
    // number.
    CScript good("FORWARD\r\nSPEED -1\r\nSPEED @v@\r\nTHROW 3 1\r\nSTOP");
    EXPECT_TRUE(good.CompileText(false));
    EXPECT_TRUE(good.ListCompileFaults().empty());
    // A line of 0 means that there is no fault, which works because real line numbers start at 1.
    EXPECT_EQ(good.lastFault.line, 0);

    // Lines that compile but cannot do what they say are listed too; they
    // do not stop the script from compiling.
    CScript odd("SPEED abc\r\nTHROW x\r\nSTOP");
    EXPECT_TRUE(odd.CompileText(false));
    const std::vector<CScript::CompileFault> listed = odd.ListCompileFaults();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].line, 1);
    EXPECT_EQ(listed[0].message, "SPEED needs a number: abc");
    // This flag separates a mere warning from a fault that ends the compilation; code that shows
    // the list must not take each entry for a failure.
    EXPECT_FALSE(listed[0].stopsCompiling);
    EXPECT_EQ(listed[1].line, 2);
    EXPECT_EQ(listed[1].message, "THROW requires one or two numeric arguments");
}

// A script that failed to start must fail again at the next start, not run
// the lines before its bad one; so must one whose text failed when applied.
TEST(ScriptCompiler, AScriptThatDoesNotCompileNeverStarts)
{
    ErrorCatcher catcher;
    CScript script("FORWARD\r\nSPEEDY 10");
    EXPECT_FALSE(script.Compile());
    // The first failure leaves the FORWARD statement behind, so the presence of statements must
    // not be taken as proof that the script has compiled.
    EXPECT_FALSE(script.Compile());
    EXPECT_FALSE(script.IsRunning());
    EXPECT_FALSE(script.CanRun());
    // One error for each attempt shows that the second Compile really went through the text again.
    EXPECT_EQ(catcher.errors.size(), 2u);

    CScript applied("FORWARD\r\nSPEEDY 10");
    EXPECT_FALSE(applied.CompileText(false));
    // The same state reached through CompileText: one statement is left from before the bad line,
    // and Compile must refuse to start from it.
    EXPECT_EQ(applied.statements.size(), 1u);
    EXPECT_FALSE(applied.Compile());
    EXPECT_FALSE(applied.IsRunning());
}

TEST(ScriptCompiler, WithoutAHookTheErrorGoesToAMessageBoxWhenAsked)
{
    // No ErrorCatcher is set up in this test, so the error has to go to a box, and this object
    // records the boxes shown.
    ScriptedMessageBoxes boxes;
    CScript quiet("SPEEDY 10");
    EXPECT_FALSE(quiet.CompileText(false));
    EXPECT_TRUE(boxes.Shown().empty());

    CScript loud("SPEEDY 10");
    EXPECT_FALSE(loud.CompileText(true));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Line 1: Unrecognized command: SPEEDY 10");
}

TEST(ScriptCompiler, CommentsBlankLinesAndBlockComments)
{
    struct Case {
        const char* text;
        const char* shape;
    };
    const Case cases[] = {
        {"/* gone */\r\nSTOP", "STOP@11"},
        {"/* one\r\ntwo\r\nthree */\r\nSTOP", "STOP@22"},
        {"# a\r\n// b\r\n* c", "# a@0|// b@4|* c@10"},
        {"\r\n  \r\n\t\r\n", ""},
        {"AT 12 nowhere", "AT 12 nowhere@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ErrorCatcher catcher;
        CScript script(c.text);
        // Blank text still compiles, to no statements at all; an entirely empty text is refused,
        // as a later test shows.
        EXPECT_TRUE(script.CompileText(false));
        EXPECT_EQ(Shape(script), c.shape);
        EXPECT_TRUE(catcher.errors.empty());
    }
}

TEST(ScriptCompiler, AutomaticPausesAroundMovements)
{
    // With this setting on, a movement gets its pauses without any AUTOPAUSE line in the script.
    ScopedSetting autopause(SettingNo::ScriptUseAutopause, "1");
    TScript script(nullptr, "FORWARD\r\nAFTER 0:0:1 STOP");
    ASSERT_TRUE(script.CompileText(false));
    ASSERT_EQ(script.statements.size(), 7u);
    struct Expect {
        const char* source;
        int kind;
        int code;
        int waitKind;
        int waitSeconds;
        bool inserted;
    };
    // FORWARD grows to four statements: a Stop and a pause of 2 seconds before it, and a Respeed
    // after it. The AFTER line makes a wait of 1 second and the STOP, and just one pause is added
    // behind that. Inserted statements are marked, so they can be told from the written ones.
    const Expect expected[] = {
        {"Stop ", 2, 4, 0, 0, true},
        {"Pause ", 8, 0, 8, 2, true},
        {"FORWARD", 2, 1, 0, 0, false},
        {"Respeed -1", 2, 3, 0, 0, true},
        {"AFTER 0:0:1 STOP", 0, 0, 8, 1, false},
        {"AFTER 0:0:1 STOP", 2, 4, 0, 1, false},
        {"Pause ", 8, 0, 8, 2, true},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ScrStatement& s = script.statements[i];
        EXPECT_EQ(s.source, expected[i].source);
        EXPECT_EQ(s.entry.kind, expected[i].kind);
        EXPECT_EQ(s.entry.cmdId, expected[i].code);
        EXPECT_EQ(s.waitKind, expected[i].waitKind);
        // The seconds have a meaning only for a wait of kind 8, so the values of the other rows
        // are not compared.
        if (expected[i].waitKind == 8) {
            EXPECT_EQ(s.waitSeconds, expected[i].waitSeconds);
        }
        EXPECT_EQ(s.inserted != 0, expected[i].inserted);
        EXPECT_EQ(s.startsWait != 0, expected[i].waitKind == 8);
    }
    // The inserted Respeed is the Speed command, code 3, with the argument -1.
    EXPECT_EQ(script.statements[3].entry.description, "-1");
    // An inserted statement has no text of its own in the script, so it takes the offset of the
    // line it was added for.
    EXPECT_EQ(script.statements[6].textOffset, script.statements[5].textOffset);
}

TEST(ScriptCompiler, AutopauseLinesSetThePauseForLaterMovements)
{
    CScript script("FORWARD\r\nAUTOPAUSE 3\r\nREVERSE\r\nUNCOUPLE 1\r\nAUTOPAUSE\r\nSTOP");
    ASSERT_TRUE(script.CompileText(false));
    std::string codes;
    for (const ScrStatement& s : script.statements)
        codes += std::to_string(s.entry.cmdId) + (s.waitKind == 8 ? "p" + std::to_string(s.waitSeconds) : "") + " ";
    // Each number is a command code, and "0p3" is a pause of 3 seconds. The first FORWARD, 1,
    // stands alone. After AUTOPAUSE 3, code 7, REVERSE becomes "4 0p3 2 3" and UNCOUPLE "5 0p3".
    // The AUTOPAUSE without a number ends this, so the last STOP is a bare 4.
    EXPECT_EQ(codes, "1 7 4 0p3 2 3 5 0p3 7 4 ");
}

TEST(ScriptCompiler, NotesAreNeverCompiledAndEmptyTextsNever)
{
    CScript notes("whatever this is");
    // With this flag the text is not read as commands: the compilation succeeds and leaves no
    // statements, whatever the text says.
    notes.flags = SCRF_NOTES;
    EXPECT_TRUE(notes.CompileText(false));
    EXPECT_TRUE(notes.statements.empty());

    // Unlike notes, an empty script counts as a failure, both for compiling and for starting.
    CScript empty;
    EXPECT_FALSE(empty.CompileText(false));
    EXPECT_FALSE(empty.Compile());

    // A given text replaces the script's own.
    CScript script("STOP");
    ASSERT_TRUE(script.CompileText("FORWARD\r\nREVERSE", false));
    EXPECT_EQ(script.text, "FORWARD\r\nREVERSE");
    EXPECT_EQ(script.statements.size(), 2u);
}

TEST(ScriptCompiler, ProcBlocksCompileToNothing)
{
    CScript script("PROC park\r\nSTOP\r\nENDPROC\r\nFORWARD");
    ASSERT_TRUE(script.CompileText(false));
    // The block is taken out, yet offsets still refer to the full text: FORWARD has 25, the
    // position of the LF that ends the ENDPROC line.
    EXPECT_EQ(Shape(script), "FORWARD@25");
    // The flag must be down again after ENDPROC, or the lines that follow would still count as
    // part of the block.
    EXPECT_FALSE(script.inProc);
}

} // namespace script_compiler_test
