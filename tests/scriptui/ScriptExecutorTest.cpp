// The statement executor: dispatch of the language statements, error and
// echo texts, SET through LET, and TIMESTAMP.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/ScriptExecutor.h"
#include "script/SysPropRef.h"

namespace script_executor_test {

// Runs script text through ExecuteStatement and checks what comes out of ScriptServices. The
// fixture swaps in a recording service, an error reporter and a property hook, all held in
// program-wide state, and puts that state back or clears it afterwards. Run compiles and steps a
// script, and Texts then picks the recorded lines of one output kind. The hook leaves its last
// accepted assignment in g_propAssigned, which is not cleared between tests. The timestamp and
// path tests call their functions directly, without the fixture.
CString g_propAssigned;
bool ExecTestPropHook(SysPropRef& ref, CString& value, int set)
{
    // Returns before g_propAssigned is written, so a refused value leaves the earlier one
    // standing.
    if (set && ref.GetArg0() == "9")
        return false; // a value the setter refuses
    if (set)
        g_propAssigned = ref.GetRefText() + "=" + value;
    // True for an accepted set, false for a read: the hook supplies no values.
    return set != 0;
}

class Recorder : public ScriptServices {
public:
    void ShowOutput(const CString& text, int kind) override { out.push_back({text.str(), kind}); }
    std::vector<std::pair<std::string, int>> out;
};

class ScriptExecutor : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetScriptServices(&rec);
        // The empty callback goes in before the reporter is installed, so previousErrors holds
        // what was there before this fixture.
        previousErrors = SetScriptErrorCallback(ScriptErrorCallback());
        InstallScriptErrorReporter();
        GetScriptVariables().Clear();
        GetScriptVariables().SetSysPropHook(ExecTestPropHook);
    }
    void TearDown() override
    {
        // rec dies with the fixture, so the program-wide pointer must leave it first.
        SetScriptServices(previous);
        SetScriptErrorCallback(previousErrors);
        GetScriptVariables().Clear();
        GetScriptVariables().SetSysPropHook(nullptr);
        // script is a member too; the variable table must not keep it as the current script.
        GetScriptVariables().SetCurrentScript(nullptr);
    }
    // Runs the script to its end (or `steps` steps) through the executor.
    void Run(const char* text, int steps = 1000)
    {
        script = CScript(text);
        // A failed ASSERT leaves only Run, not the test that called it.
        ASSERT_TRUE(script.Compile()) << text;
        // Ends on the step limit, on a false Step or on a script that waits, so an endless loop
        // cannot hang the test.
        for (int i = 0; i < steps && script.Step(ExecuteStatement, nullptr) && !script.IsWaiting(); ++i) {
        }
    }
    std::vector<std::string> Texts(int kind) const
    {
        std::vector<std::string> texts;
        for (const auto& [text, k] : rec.out)
            if (k == kind)
                texts.push_back(text);
        return texts;
    }

    ScopedSetting autopause{SettingNo::ScriptUseAutopause, "0"};
    Recorder rec;
    ScriptServices* previous = nullptr;
    ScriptErrorCallback previousErrors;
    CScript script;
};

TEST_F(ScriptExecutor, VariablesExpressionsAndEchoRunThroughTheExecutor)
{
    // Operators go left to right without precedence: 2+3 is 5, times 4 is 20, not 14. The failed
    // IF skips its body, so "never" is not echoed. m goes 7, 6, 5 and the loop stops at 5.
    Run("LET n = 2+3*4\r\nSET m 7\r\nIF (n == 3)\r\nECHO never\r\nENDIF\r\n"
        "WHILE (m > 5)\r\nLET m = m - 1\r\nENDWHILE\r\nECHO n=@n@ m=@m@\r\nECHO cost $5");
    EXPECT_EQ(Texts(SCR_OUT_SCRIPT), (std::vector<std::string>{"n=20 m=5", "cost $5"}));
    ASSERT_EQ(Texts(SCR_OUT_ERROR).size(), 1u);
    EXPECT_EQ(Texts(SCR_OUT_ERROR)[0], "SCRIPT ERROR at line 3: IF (n == 3)\r\nInvalid comparison operator: ==\r\n");
}

TEST_F(ScriptExecutor, ErrorsNameTheLineAndTheStatement)
{
    Run("THROW x");
    EXPECT_EQ(Texts(SCR_OUT_ERROR),
              std::vector<std::string>{"SCRIPT ERROR at line 1: THROW x\r\nTHROW requires one or two numeric arguments\r\n"});
    // Without a script there is no line or statement to name; the "$info:" prefix also drops the
    // heading and the closing line break.
    EXPECT_EQ(FormatScriptError(nullptr, "lost"), "SCRIPT ERROR: lost\r\n");
    EXPECT_EQ(FormatScriptError(nullptr, "$info:plain"), "plain");
}

TEST_F(ScriptExecutor, SetBecomesLetAndAFailedLetIsReported)
{
    // After a closing bracket the blank stays behind the "="; after a plain name the "=" takes its
    // place. Text that already has "=" is unchanged.
    EXPECT_EQ(SetToLetText("$FN(1) 5"), "$FN(1)= 5");
    EXPECT_EQ(SetToLetText("speed 5"), "speed=5");
    EXPECT_EQ(SetToLetText("speed=5"), "speed=5");
    EXPECT_EQ(SetToLetText(""), "");
    Run("SET $FN(1) 5\r\nSET\r\nSET WebServerAddress http://elsewhere");
    EXPECT_EQ(g_propAssigned, "$FN(1)=5");
    const std::vector<std::string> errors = Texts(SCR_OUT_ERROR);
    // The first SET succeeds, so the other two account for all three reports. The SET wording for
    // the failed LET comes last.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Incomplete SET command: "), std::string::npos);
    EXPECT_NE(errors[2].find("Error executing SET via LET: WebServerAddress=http://elsewhere"), std::string::npos);
}

TEST_F(ScriptExecutor, APropertySetTheSetterRefusesIsReported)
{
    // Argument 9 makes ExecTestPropHook return false, which yields exactly one report.
    Run("SET $FN(9) 5");
    const std::vector<std::string> errors = Texts(SCR_OUT_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error executing SET via LET: $FN(9)= 5"), std::string::npos);
}

TEST_F(ScriptExecutor, AnEmptyLoopIsEchoedOnceWhileItRepeats)
{
    ScopedSetting echo(SettingNo::SchWndShowScriptCmds, "1");
    // WHILE stands on the seventh line but is echoed as 006: the echo counts lines from 0, while
    // error texts count from 1.
    script = CScript("* loop\r\n\r\n\r\n\r\n\r\n\r\nWHILE (1 = 1)\r\nENDWHILE");
    ASSERT_TRUE(script.Compile());
    // The condition stays true, so only the count of 100 ends this.
    for (int tick = 0; tick < 100; ++tick)
        script.Step(ExecuteStatement, nullptr);
    EXPECT_EQ(Texts(SCR_OUT_ECHO), (std::vector<std::string>{"(006) WHILE (1 = 1)", "(007) ENDWHILE"}));
}

TEST(ScriptTimestampTest, ElapsedSinceTheLastCallAndTotalSinceTheReset)
{
    ScriptTimestamp stamp;
    EXPECT_EQ(stamp.Next("", 10000, "d"), "d  elapsed=0 ms  total=0.00 sec");
    EXPECT_EQ(stamp.Next("", 10500, "d"), "d  elapsed=500 ms  total=0.50 sec");
    // Elapsed runs from the previous call (11000 - 10500 = 500 ms), total from the first (11000 -
    // 10000 = 1.00 sec). "reset" starts both again.
    EXPECT_EQ(stamp.Next("", 11000, "d"), "d  elapsed=500 ms  total=1.00 sec");
    EXPECT_EQ(stamp.Next("reset", 12000, "d"), "d  elapsed=0 ms  total=0.00 sec");
}

} // namespace script_executor_test

namespace script_executor_test {

TEST(ScriptSaveAs, NamesResolveBesideTheLayoutAndOnlyLayoutFilesAreWritten)
{
    struct Case {
        const char* layout;
        const char* text;
        const char* path;  // empty: refused
        bool outside;
    };
    // Outside is a flag, not a refusal: "../B.kzm" still resolves, to /home/u/B.kzm. Quotes and
    // surrounding blanks are dropped, the extension matches in either case, and a bare ".kzm" is
    // refused for want of a name.
    const Case cases[] = {
        {"/home/u/Layouts/A.kzm", "B.kzm", "/home/u/Layouts/B.kzm", false},
        {"/home/u/Layouts/A.kzm", " \"Copy of A.KZM\" ", "/home/u/Layouts/Copy of A.KZM", false},
        {"/home/u/Layouts/A.kzm", "sub/B.kzm", "/home/u/Layouts/sub/B.kzm", false},
        {"/home/u/Layouts/A.kzm", "../B.kzm", "/home/u/B.kzm", true},
        {"/home/u/Layouts/A.kzm", "/home/u/Layouts/C.kzm", "/home/u/Layouts/C.kzm", false},
        {"/home/u/Layouts/A.kzm", "/tmp/C.kzm", "/tmp/C.kzm", true},
        {"", "/tmp/C.kzm", "/tmp/C.kzm", true},
        {"", "C.kzm", "", false},            // relative without a layout file
        {"/home/u/Layouts/A.kzm", "", "", false},
        {"/home/u/Layouts/A.kzm", "  ", "", false},
        {"/home/u/Layouts/A.kzm", "notes.txt", "", false},
        {"/home/u/Layouts/A.kzm", "B", "", false},
        {"/home/u/Layouts/A.kzm", ".kzm", "", false},
        {"/home/u/Layouts/A.kzm", "/home/u/.bashrc", "", false},
    };
    for (const Case& c : cases) {
        const ScriptSaveTarget target = ResolveScriptSaveAs(c.layout, c.text);
        EXPECT_EQ(target.path, c.path) << c.text;
        // Exactly one of path and error is filled.
        EXPECT_EQ(target.error.IsEmpty(), *c.path != '\0') << c.text;
        if (*c.path)
            EXPECT_EQ(target.outsideFolder, c.outside) << c.text;
    }
    EXPECT_EQ(ResolveScriptSaveAs("/l/A.kzm", "").error, "Save As requires a file name");
    // Opening goes by the same resolution, any file kind.
    EXPECT_EQ(ResolveScriptPath("/l/A.kzm", "'Other.kzm'"), "/l/Other.kzm");
    // "x/.." cancels out, and .txt is accepted because only saving checks the extension.
    EXPECT_EQ(ResolveScriptPath("/l/A.kzm", "./x/../B.txt"), "/l/B.txt");
    EXPECT_EQ(ResolveScriptPath("", "B.kzm"), "");
    EXPECT_EQ(ResolveScriptPath("/l/A.kzm", " "), "");
}

TEST(ScriptSaveAs, ALinkedSubfolderThatLeadsElsewhereIsOutside)
{
    const ScopedTempDir layouts("saveas-layouts");
    const ScopedTempDir elsewhere("saveas-elsewhere");
    std::filesystem::create_directory_symlink(elsewhere.Path(), layouts.Path() / "link");
    std::filesystem::create_directory(layouts.Path() / "sub");
    const CString layout((layouts.Path() / "A.kzm").string());
    // By its text the path lies inside the layout's folder; only following the link shows that it
    // leaves. B.kzm need not exist for that.
    EXPECT_TRUE(ResolveScriptSaveAs(layout, "link/B.kzm").outsideFolder);
    EXPECT_FALSE(ResolveScriptSaveAs(layout, "sub/B.kzm").outsideFolder);
}

} // namespace script_executor_test
