// The statements the application carries out for scripts, over real
// layouts: START, SOUND, LAUNCH behind the trust gate, and a script's Save
// As of the layout whose script runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTestFixture.h"
#include "app/AppScriptServices.h"
#include "script/ScriptErrors.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace app_script_statements_test {

using namespace doctest;

// Runs script statements by calling the application's script services directly, with no script
// being stepped, over layouts opened in the test. Each test checks a statement three ways: the
// value it returns, what it changed in the trains, documents or files, and the error texts it
// reported. SetUp puts a collecting error callback in place and TearDown puts the former one back,
// so the two must stay paired.
class AppScriptStatements : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The callback captures this fixture, so it must not stay installed once the test object
        // is gone.
        m_previousErrors = SetScriptErrorCallback([this](const CString& text) { errors.push_back(text.str()); });
    }
    void TearDown() override
    {
        // SteppedDoc belongs to the application, not the fixture. Clearing it here also covers a
        // test that ended early at a failed ASSERT, since TearDown still runs then.
        GetKZMApp()->SteppedDoc = nullptr;
        SetScriptErrorCallback(m_previousErrors);
        ViewTest::TearDown();
    }
    static CAppScriptServices& Services() { return AppScriptServices(); }

    // Texts in the order reported. Tests compare the whole list, so an unexpected extra error
    // fails them too.
    std::vector<std::string> errors;

private:
    ScriptErrorCallback m_previousErrors;
};

TEST_F(AppScriptStatements, StartSetsASpeedOrStartsTheTrainsScript)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    Trains& trains = view->GetKZMDoc()->GetLayout().GetTrains();
    Train* switcher = trains.FindTrain("2"); // the yard switcher, no script
    Train* freight = trains.FindTrain("VM 101");
    ASSERT_TRUE(switcher && freight);

    EXPECT_TRUE(Services().ExecStart("2 12.5", nullptr));
    // The speed is given in mph but kept in RRU per second: 12.5 becomes 252.87, about 20.23 for
    // each mph.
    EXPECT_NEAR(switcher->GetDesiredSpeed(), 252.87, 0.01);
    // With neither a speed nor a script to start, the train gets 5 mph.
    EXPECT_TRUE(Services().ExecStart("2", nullptr));
    EXPECT_DOUBLE_EQ(switcher->GetDesiredSpeed(), MphToRRUPerSec(5));
    // A word that is no number is not an error: the call succeeds and the speed reads 5 mph.
    EXPECT_TRUE(Services().ExecStart("2 fast", nullptr));
    EXPECT_DOUBLE_EQ(switcher->GetDesiredSpeed(), MphToRRUPerSec(5));
    EXPECT_TRUE(errors.empty());

    // The freight has a script of its own: START starts it.
    ASSERT_TRUE(freight->HasScript());
    EXPECT_FALSE(freight->GetScript()->IsRunning());
    // The second argument is the calling train. "1" finds the same freight as "VM 101", and the
    // caller is another train, so the start is allowed.
    EXPECT_TRUE(Services().ExecStart("1", switcher));
    EXPECT_TRUE(freight->GetScript()->IsRunning());

    // Here the caller is train 2 itself, so the statement fails even though a speed is given.
    EXPECT_FALSE(Services().ExecStart("2 10", switcher));
    EXPECT_FALSE(Services().ExecStart("nosuch", nullptr));
    EXPECT_FALSE(Services().ExecStart("  ", nullptr));
    EXPECT_EQ(errors, (std::vector<std::string>{"START command attempting to start calling train 2",
                                                "Train not found: nosuch", "START requires train name"}));
    freight->GetScript()->Suspend();
}

TEST_F(AppScriptStatements, SoundNamesAFileOrOneOfTheDataFoldersSounds)
{
    const CString classic = GetAppDataFolder() + "/Sounds/Classic/bell.wav";
    EXPECT_TRUE(Services().ExecSound(classic));
    EXPECT_TRUE(Services().ExecSound("LOOP " + classic));
    EXPECT_TRUE(Services().ExecSound("STOPPED.WAV")); // begins with STOP: stops the sound
    // A bare name is looked up under the data folder's Sounds with .wav added, as the path in the
    // error below shows.
    EXPECT_FALSE(Services().ExecSound("Classic/nosuch"));
    EXPECT_FALSE(Services().ExecSound(""));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          ("Sound file not found: " + GetAppDataFolder() + "/Sounds/Classic/nosuch.wav").str(),
                          "SOUND requires filename"}));
}

TEST_F(AppScriptStatements, LaunchRunsOnlyWhatTheUserAllowedForThatLayout)
{
    CKZMDoc* a = OpenActive("LaunchA");
    ASSERT_NE(a, nullptr);
    boxes.Answer(IDNO);
    Services().ExecLaunch("true refused");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The box shows the exact command and the layout it comes from.
    EXPECT_GE(boxes.LastText().Find("true refused"), 0);
    EXPECT_GE(boxes.LastText().Find(a->GetDocumentPath()), 0);
    EXPECT_EQ(errors, std::vector<std::string>{"LAUNCH refused: true refused"});

    boxes.Answer(IDYES);
    Services().ExecLaunch("true allowed");
    Services().ExecLaunch("true allowed"); // allowed once: not asked again
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(errors.size(), 1u);

    // Another layout asks for itself.
    CKZMDoc* b = OpenActive("LaunchB");
    ASSERT_NE(b, nullptr);
    boxes.Answer(IDNO);
    // The same command text was allowed for LaunchA, yet it asks again: permission goes by layout
    // as well as by command.
    Services().ExecLaunch("true allowed");
    EXPECT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(errors.back(), "LAUNCH refused: true allowed");
}

TEST_F(AppScriptStatements, SaveAsSavesTheSteppedLayoutInsideItsFolderOrAsAllowed)
{
    CKZMDoc* b = OpenActive("SaveB");
    CKZMDoc* a = OpenActive("SaveA");
    ASSERT_TRUE(a && b);
    // Marks the active layout as changed, so that saving it by mistake would show in the
    // IsModified check below.
    a->Modify(true);
    GetKZMApp()->SteppedDoc = b; // B's script runs while A is the active layout

    EXPECT_TRUE(Services().ExecFileCommand(kScriptCmdFileSaveAs, "Copy.kzm"));
    EXPECT_TRUE(fs::exists(dir.Path() / "Copy.kzm"));
    EXPECT_EQ(b->GetDocumentPath(), CString((dir.Path() / "Copy.kzm").string()));
    EXPECT_TRUE(a->IsModified());
    EXPECT_EQ(a->GetDocumentPath(), CString((dir.Path() / "SaveA.kzm").string()));

    // Outside the layout's folder only as the user says; a name that is no
    // layout file never.
    const fs::path outside = dir.Path().parent_path() / (dir.Path().filename().string() + "-out.kzm");
    boxes.Answer(IDNO);
    // The path is a sibling that begins with the folder's own name, such as x-out.kzm beside x, so
    // comparing leading text alone would take it for inside. A refusal still returns true; the
    // outcome shows only in the errors and on disk.
    EXPECT_TRUE(Services().ExecFileCommand(kScriptCmdFileSaveAs, CString(outside.string())));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(Services().ExecFileCommand(kScriptCmdFileSaveAs, "Copy.txt"));
    EXPECT_TRUE(Services().ExecFileCommand(kScriptCmdFileSaveAs, " "));
    EXPECT_FALSE(fs::exists(dir.Path() / "Copy.txt"));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Save As refused: " + outside.string());
    EXPECT_EQ(errors[1], "Save As writes layout files (.kzm) only: Copy.txt");
    EXPECT_EQ(errors[2], "Save As requires a file name");
    EXPECT_EQ(b->GetDocumentPath(), CString((dir.Path() / "Copy.kzm").string()));
}

} // namespace app_script_statements_test
