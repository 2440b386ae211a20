// Expanded calls and "$" properties carried out by the program's statement
// executor: a subroutine's loop and RETURN, and the messages the output
// shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/ScriptExecutor.h"
#include "script/SubroutineManager.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"

namespace script_calls_run_test {

// Keeps each output text with its kind, in the order shown, so that Errors can pick out the error
// lines afterwards.
class OutputRecorder : public ScriptServices {
public:
    void ShowOutput(const CString& text, int kind) override { out.push_back({text.str(), kind}); }
    std::vector<std::pair<std::string, int>> out;
};

class OneLayout : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return &layout; }
    Layout layout;
};

// Runs scripts without a window: the fixture puts its own output recorder and layout in place of
// the global services and restores the earlier ones afterwards.
class ScriptCallsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetScriptServices(&rec);
        previousProps = SetSysPropServices(&props);
        // An empty callback is set first just to get hold of the earlier one for TearDown; the
        // reporter is installed after that, so its messages arrive at rec.
        previousErrors = SetScriptErrorCallback(ScriptErrorCallback());
        InstallScriptErrorReporter();
        GetSysPropManager().BuildTable();
        GetScriptVariables().Clear();
        GetScriptVariables().SetSysPropHook(SysPropAccess);
        // The folder has to exist before the manager loads from it and before WriteBump writes
        // into it.
        std::filesystem::create_directories(data.Path() / "Subroutines");
        theSubroutineManager.LoadFolder(CString());
    }
    void TearDown() override
    {
        SetScriptServices(previous);
        SetSysPropServices(previousProps);
        SetScriptErrorCallback(previousErrors);
        GetScriptVariables().Clear();
        GetScriptVariables().SetSysPropHook(nullptr);
        GetScriptVariables().SetCurrentScript(nullptr);
        theSubroutineManager.LoadFolder(CString());
    }
    // Compiles the text and steps it until it ends or waits. The limit of 1000 steps keeps a
    // script that loops for ever from hanging the test.
    void Run(const char* text)
    {
        script = CScript(text);
        ASSERT_TRUE(script.Compile()) << text;
        for (int i = 0; i < 1000 && script.Step(ExecuteStatement, nullptr) && !script.IsWaiting(); ++i) {
        }
    }
    std::string Var(const char* name)
    {
        CString v;
        return GetScriptVariables().GetValue(name, v) ? v.str() : std::string("<none>");
    }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (const auto& [text, kind] : rec.out)
            if (kind == SCR_OUT_ERROR)
                texts.push_back(text);
        return texts;
    }
    void WriteBump(const char* text)
    {
        ASSERT_TRUE(WriteTextFile((data.Path() / "Subroutines" / "bump.txt").c_str(), text, true));
    }

    // Declared before dataFolder, which takes its path; members are destroyed in reverse, so the
    // setting is restored before the folder goes.
    ScopedTempDir data{"callsrun"};
    ScopedSetting dataFolder{SettingNo::DataDirectory6, data.Path().c_str()};
    ScopedSetting autopause{SettingNo::ScriptUseAutopause, "0"};
    OutputRecorder rec;
    OneLayout props;
    ScriptServices* previous = nullptr;
    SysPropServices* previousProps = nullptr;
    ScriptErrorCallback previousErrors;
    CScript script;
};

// The first call adds 2 until n reaches 5, giving 2, 4, 6; the second, made without CALL, adds 10
// until 20, giving 16, 26. A RETURN that failed to leave the subroutine would show as 999.
TEST_F(ScriptCallsRun, ASubroutineLoopsToItsOwnLabelAndReturns)
{
    WriteBump("top:\r\nLET n = n + %1\r\nIF (n < %2)\r\nGOTO top\r\nENDIF\r\nRETURN\r\nLET n = 999\r\n");
    Run("LET n = 0\r\nCALL bump 2 5\r\nbump 10 20\r\nLET after = yes");
    EXPECT_EQ(Var("n"), "26");
    EXPECT_EQ(Var("after"), "yes");
    // The message is evaluated only when the check fails, so Errors()[0] is not read on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors()[0];

    // The file changed: the next compile reads it again and says so.
    WriteBump("LET n = %1\r\n");
    const std::filesystem::path file = data.Path() / "Subroutines" / "bump.txt";
    // The time is moved two seconds on, so the change shows even if both writes fall within one
    // tick of the file clock.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    Run("CALL bump 7");
    EXPECT_EQ(Var("n"), "7");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Reloading subroutine bump"});
}

TEST_F(ScriptCallsRun, ARefusedPropertyAssignmentFailsTheSet)
{
    Run("SET $TIME 5\r\nLET s = $SUBSTR(2,3,abcdef)");
    const std::vector<std::string> errors = Errors();
    // The refused assignment is reported twice, by the property and by the SET that failed. The
    // script still goes on to its next line, which sets s.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "SCRIPT ERROR at line 1: SET $TIME 5\r\nProperty cannot be set: \r\n");
    EXPECT_NE(errors[1].find("Error executing SET via LET: $TIME=5"), std::string::npos) << errors[1];
    // The start counts from zero: from position 2 of abcdef, three characters are cde.
    EXPECT_EQ(Var("s"), "cde");
}

} // namespace script_calls_run_test
