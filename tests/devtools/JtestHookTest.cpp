// The JTEST hook of the ECHO statement: which statements reach it, what it
// is handed, and that every ECHO still echoes.
#include <gtest/gtest.h>

#include "devtools/JtestHook.h"
#include "doc/DocTestFixture.h"
#include "script/CScript.h"
#include "script/ScriptExecutor.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Tracks.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"

namespace doctest {
namespace jtesthooktest {

// Scripts are compiled and stepped while two recorders listen: this one for echoed text, the probe
// for what the hook receives. The fixture installs both before a test and puts the earlier ones
// back afterwards, since they are set globally. A test builds a script, runs it with RunToEnd and
// then compares the two records, which shows whether a statement reached the hook, the echo or
// both.
struct EchoRecorder : ScriptServices {
    void ShowOutput(const CString& text, int kind) override
    {
        if (kind == SCR_OUT_SCRIPT)
            echoes.push_back(text.str());
    }
    std::vector<std::string> echoes;
};

// The texts are copied out of the context, so they can be compared after the statement is done.
struct Reached {
    std::string argument;
    CKZMDoc* doc;
    std::string name;
    bool testTrain;
};

class JtestHookTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        previousServices = SetScriptServices(&echo);
        previousProbe = SetJtestProbe([this](const JtestContext& c) {
            reached.push_back({c.statement.GetArgument().str(), c.doc, c.trainName.str(), c.isTestTrain});
        });
    }
    // The probe captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override
    {
        SetJtestProbe(previousProbe);
        SetScriptServices(previousServices);
        DocTest::TearDown();
    }
    // The limit of 100 steps keeps a script that never ends from hanging the test. It also stops
    // at a wait, because nothing here would end one.
    static void RunToEnd(CScript& script)
    {
        ASSERT_TRUE(script.Compile());
        for (int i = 0; i < 100 && script.Step(ExecuteStatement, nullptr) && !script.IsWaiting(); ++i) {
        }
    }

    EchoRecorder echo;
    ScriptServices* previousServices = nullptr;
    JtestProbe previousProbe;
    std::vector<Reached> reached;
};

TEST_F(JtestHookTest, AnEchoBeginningWithJtestInATrainScriptReachesTheHookAndStillEchoes)
{
    CKZMDoc* doc = OpenActive("jtest");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    const int track = layout.GetTracks().GetTrackList().GetAt(0)->id;
    Train* train = AddTrainOfCars(layout, 1, {41}, track, 400);
    train->SetName("Test Train");
    TScriptMgr& scripts = layout.GetScripts();
    // The three lines cover the word as written, in small letters, and with a letter in front; the
    // last must echo without reaching the hook.
    const int id = scripts.AddScript(TScript(&scripts, "ECHO JTEST one\r\nECHO jtest two\r\nECHO xJTEST three"));
    // The link to the train is what makes this a train script; the master script test has none.
    scripts.GetLinks().AppendLink(train, id);
    TScript* script = scripts.FindById(id);
    ASSERT_NE(script, nullptr);
    // Clears the flag after the setup, so that a modified document at the end can only come from
    // running the script.
    doc->Modify(false);

    RunToEnd(*script);
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[0].argument, "JTEST one");
    EXPECT_EQ(reached[1].argument, "jtest two");
    EXPECT_EQ(reached[0].doc, doc);
    EXPECT_EQ(reached[0].name, "Test Train");
    EXPECT_TRUE(reached[0].testTrain);
    EXPECT_EQ(echo.echoes, (std::vector<std::string>{"JTEST one", "jtest two", "xJTEST three"}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(train->GetName(), CString("Test Train"));
}

TEST_F(JtestHookTest, AMasterScriptOnlyEchoes)
{
    CScript master("ECHO JTEST");
    RunToEnd(master);
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(echo.echoes, (std::vector<std::string>{"JTEST"}));
}

} // namespace jtesthooktest
} // namespace doctest
