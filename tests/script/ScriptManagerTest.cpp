// The scripts of a layout: ids, starting and stopping, one-off and DRIVE
// scripts and their purge, the default script's step, titles and the
// scripts section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScopedSetting.h"
#include "foundation/QXElement.h"
#include "script/TScriptMgr.h"
#include "trains/RunningFixtures.h"
#include "ScriptFixtures.h"

namespace script_manager_test {

using script_fixtures::ErrorCatcher;
using script_fixtures::RecordingExecutor;

// Drives the layout's script manager and checks which scripts it keeps, which of them run and
// which statements reach the executor. Add builds a script from text and flags, puts it in the
// manager's list and hands back the id that the start, stop, link and lookup calls take.
// Statements reach exec only through the calls that are given its executor, and exec keeps their
// sources in order. Both exec and errors gather over the whole test, so a later check also sees
// what earlier steps left there.
class ScriptManager : public TrainNetwork {
protected:
    ScopedSetting autopause{SettingNo::ScriptUseAutopause, "0"};
    TScriptMgr& mgr = layout.GetScripts();
    RecordingExecutor exec;
    ErrorCatcher errors;

    int Add(const char* text, uint32_t flags = 0)
    {
        TScript s(&mgr, text);
        s.flags = flags;
        return mgr.AddScript(s);
    }
};

TEST_F(ScriptManager, IdsGrowFromTheLargestAndSpecialScriptsHaveTheirTexts)
{
    EXPECT_EQ(Add("ECHO a"), 1);
    EXPECT_EQ(Add("ECHO b"), 2);
    EXPECT_EQ(Add("ECHO c"), 3);
    // With 2 gone the largest id is still 3, so the next script gets 4 and the gap stays open.
    EXPECT_EQ(mgr.RemoveScript(2), 2);
    EXPECT_EQ(Add("ECHO d"), 4);
    const int master = mgr.AddMasterScript();
    EXPECT_EQ(mgr.FindById(master)->GetKind(), 4);
    EXPECT_TRUE(mgr.HasMasterScript());
    EXPECT_EQ(mgr.FindById(mgr.AddCommandBox())->text, "* Interactive Command Box\r\n\r\n");
    EXPECT_EQ(mgr.FindById(mgr.AddNotesScript())->GetKind(), 7);

    // Never added to the list and linked to no train, so its number is set by hand and its titles
    // show "?" for train and engine.
    TScript lone(&mgr, "ECHO x");
    lone.number = 5;
    EXPECT_EQ(lone.GetTitle(3, &layout), "script 5 on train ? (engine ?)");
    EXPECT_EQ(lone.GetTitle(6, &layout), "train script 5 on engine ?");
    EXPECT_EQ(mgr.FindById(master)->GetTitle(3, &layout), "master script");
    EXPECT_EQ(mgr.BeginNewScript(nullptr), -1);
}

TEST_F(ScriptManager, StartAllLeavesTheMasterAndTheCommandBoxAlone)
{
    const int train = Add("ECHO t");
    const int master = Add("ECHO m", SCRF_MASTER | TSCRF_LAYOUT_MASTER);
    const int box = Add("ECHO b", SCRF_COMMAND_BOX);
    mgr.StartScripts(0);
    EXPECT_TRUE(mgr.FindById(train)->IsRunning());
    EXPECT_FALSE(mgr.FindById(master)->IsRunning());
    mgr.StartScripts(master);
    EXPECT_TRUE(mgr.FindById(master)->IsRunning());
    // 0 stops the master as well, although the same 0 did not start it.
    mgr.StopScripts(0);
    EXPECT_FALSE(mgr.AnyScriptRunning());
    mgr.StartScripts(-1);
    EXPECT_TRUE(mgr.FindById(master)->IsRunning());
    EXPECT_FALSE(mgr.FindById(box)->IsRunning());
    EXPECT_EQ(mgr.GetCount(), 3); // stopping removes nothing
}

TEST_F(ScriptManager, StopStopsTheTrainAndAStartInMidRunResumesIt)
{
    Train* train = MakeTrain({kDiesel}, At(aS1, 200));
    const int id = Add("ECHO a\r\nECHO b\r\nAFTER 0:1:0 ECHO c");
    mgr.LinkTrainScript(train, id, true);
    TScript* s = mgr.FindById(id);
    Run(*train, 100);
    // One step runs both ECHO statements and stops at the one-minute wait, which puts the script
    // in mid-run for the stop and restart below.
    s->Step(exec.Get(), train);
    ASSERT_TRUE(s->IsWaiting());
    mgr.StopScripts(id);
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    EXPECT_FALSE(s->IsRunning());
    mgr.StartScripts(id);
    // The start brings back the speed the train had before the stop set it to 0.
    EXPECT_EQ(train->GetDesiredSpeed(), 100);
}

TEST_F(ScriptManager, OneOffScriptsRunFromTheTickAndArePurgedAfterIt)
{
    mgr.AddMasterScript();
    const int baseline = mgr.GetCount();
    // A one-off statement that starts another one-off must not disturb the loop.
    ScrExecutor spawning = [&](CScript& script, ScrStatement& st) {
        exec.Get()(script, st);
        // The match is exact, so "ECHO spawned" does not spawn again and the chain ends after one
        // extra script.
        if (st.source == "ECHO spawn")
            mgr.RunImmediate("ECHO spawned");
    };
    for (int round = 0; round < 100; ++round) {
        const int id = mgr.RunImmediate(round == 0 ? "ECHO spawn" : "ECHO one");
        ASSERT_GT(id, 0);
        QXElement saved("scripts", CString());
        mgr.SerializeXml(saved, false);
        EXPECT_EQ(saved.m_children.size(), 1u); // the master only: never saved, even while running
        mgr.StepImmediateScripts(spawning, nullptr);
        EXPECT_EQ(mgr.FindById(id), nullptr);
    }
    mgr.StepImmediateScripts(spawning, nullptr);
    EXPECT_EQ(mgr.GetCount(), baseline);
    // One statement from each of the 100 rounds and the one spawned in round 0 make 101. The extra
    // pass above the count leaves room for a spawned script that its own round did not run.
    EXPECT_EQ(exec.ran.size(), 101u);
    // Reading the change mark clears it, so the second call answers false.
    EXPECT_TRUE(mgr.TakeChanged());
    EXPECT_FALSE(mgr.TakeChanged());
}

TEST_F(ScriptManager, RunImmediateNowFollowsItsScriptUntilItEnds)
{
    EXPECT_TRUE(mgr.RunImmediateNow("ECHO a\r\nECHO b", exec.Get()));
    EXPECT_EQ(exec.Joined(), "ECHO a|ECHO b");
    EXPECT_EQ(mgr.GetCount(), 0);

    // Removed by its own statement: the loop stops without touching it.
    ScrExecutor removing = [&](CScript& script, ScrStatement&) {
        mgr.RemoveScript(script.number);
    };
    EXPECT_TRUE(mgr.RunImmediateNow("ECHO gone\r\nECHO never", removing));
    EXPECT_EQ(mgr.GetCount(), 0);

    // Waiting for an event that nothing can send while it runs.
    EXPECT_FALSE(mgr.RunImmediateNow("ON KEY\r\nECHO later", exec.Get()));
    // False does not mean the script was dropped: it stays in the list with its wait still open.
    ASSERT_EQ(mgr.GetCount(), 1);
    EXPECT_TRUE(mgr.GetAt(0)->IsWaiting());

    // A loop that never ends is stopped at the cap and reported.
    EXPECT_FALSE(mgr.RunImmediateNow("WHILE (1 = 1)\r\nENDWHILE", exec.Get(), 50));
    // The single error belongs to the loop and its cap of 50; the waiting script before it was not
    // reported.
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("stopped after running 50 ms"), std::string::npos);
}

TEST_F(ScriptManager, DriveBlocksTakeTheTrainAndGiveItBack)
{
    Train* train = MakeTrain({kDiesel}, At(aS1, 200));
    train->SetName("Local");
    const int own = Add("ECHO own");
    mgr.LinkTrainScript(train, own, false);

    // An empty name and a name that no train has both make StartDriveBlock answer false, each with
    // its own message, and the list below checks their order too.
    mgr.SetDrivePending("ECHO d", "");
    EXPECT_FALSE(mgr.StartDriveBlock(nullptr));
    mgr.SetDrivePending("ECHO d", "Nobody");
    EXPECT_FALSE(mgr.StartDriveBlock(nullptr));
    EXPECT_EQ(errors.errors, (std::vector<std::string>{"Train must be specified for DRIVE",
                                                      "Train not found for DRIVE: Nobody"}));
    mgr.SetDrivePending("ECHO d1\r\nECHO d2", "Local");
    ASSERT_TRUE(mgr.StartDriveBlock(nullptr));
    TScript* drive = mgr.FindScriptOfTrain(train);
    ASSERT_NE(drive, nullptr);
    EXPECT_NE(drive->number, own);
    EXPECT_TRUE(drive->IsRunning());
    drive->Step(exec.Get(), train);
    EXPECT_EQ(exec.Joined(), "ECHO d1|ECHO d2");
    // The train has its own script back right after the block's last statement, before the pass
    // that purges the block. The drive pointer must not be used after that pass.
    EXPECT_EQ(mgr.FindScriptOfTrain(train)->number, own);
    mgr.StepImmediateScripts(exec.Get(), nullptr);
    EXPECT_EQ(mgr.GetCount(), 1); // the ended block is purged
}

TEST_F(ScriptManager, TheDefaultScriptIsLookedUpAgainOnlyAfterTheListChanges)
{
    const int other = Add("ECHO o");
    mgr.StartScripts(other);
    // The running script is no master, so this step finds no default script. If that miss were
    // kept after the master is added, the second step would run nothing.
    mgr.StepCurrentScript(exec.Get());
    EXPECT_TRUE(exec.ran.empty());
    const int master = Add("ECHO m\r\nECHO n", SCRF_MASTER);
    mgr.StartScripts(master);
    mgr.StepCurrentScript(exec.Get());
    EXPECT_EQ(exec.Joined(), "ECHO m|ECHO n");
}

TEST_F(ScriptManager, ScriptsSectionReadsLineCodesAndSkipsOtherChildren)
{
    QXElement in;
    ASSERT_TRUE(in.ParseString("<scripts><Script id=\"3\">a/Nb</Script><script>a\nb</script>"
                               "<script script=\"a&#10;b\"/><other id=\"9\">x</other></scripts>"));
    // Four children give three scripts: the element name counts in either case, and the child
    // named "other" is passed over.
    EXPECT_EQ(mgr.SerializeXml(in, true), 3);
    EXPECT_EQ(mgr.GetAt(0)->number, 3);
    EXPECT_EQ(mgr.GetAt(0)->text, "a\nb");
    // A plain line break in element text becomes \r\n, while the /N code and the break in the
    // attribute each give a bare \n.
    EXPECT_EQ(mgr.GetAt(1)->text, "a\r\nb");
    // This element has no id, so it gets one more than the 3 read before it.
    EXPECT_EQ(mgr.GetAt(1)->number, 4);
    EXPECT_EQ(mgr.GetAt(2)->text, "a\nb");

    QXElement out("scripts", CString());
    // 12 lies far beyond this two-line text and is still saved as it stands.
    mgr.GetAt(1)->current = 12;
    mgr.GetAt(1)->SetEngine(17);
    // Saved as left, top, right, bottom, not as a width and height, which would be 600 and 480.
    mgr.GetAt(1)->editorRect = CRect(100, 80, 700, 560);
    mgr.SerializeXml(out, false);
    const CString xml = out.ToXmlString();
    EXPECT_NE(xml.Find("id=\"4\" cmdix=\"12\" engine=\"17\" wndrect=\"100,80,700,560\""), -1) << xml.c_str();
    EXPECT_NE(xml.Find("<![CDATA[a\r\nb]]>"), -1);
}

} // namespace script_manager_test
