// Junction actions firing on a crossing train: the one-shot script it gets,
// what the script sees, how the train goes back to its own script, and the
// saved form of the action.
#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "script/JxnActionList.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrkPos.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ScriptFixtures.h"
#include "track/TrackFixtures.h"

namespace jxn_action_firing_test {

// Hands LET and EXIT to the script as the program's executor does.
void LetOnlyExecutor(CScript& script, ScrStatement& s)
{
    if (s.entry.kind == 2 && s.entry.cmdId == SCR_CMD_LET)
        script.ExecLet(s.entry.description);
    if (s.entry.kind == 2 && s.entry.cmdId == SCR_CMD_EXIT)
        script.JumpToEnd();
}

class OneLayout : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return layout; }
    TScriptMgr* GetActiveScriptMgr() override { return &layout->GetScripts(); }
    Layout* layout = nullptr;
};

// Junction 7 joins track 12 (from the west) and track 30 (to the east);
// "Freight 1" of three cars runs its own script.
class JxnFiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tracks& t = layout.GetTracks();
        const int west = t.GetJxnList().GetAt(t.NewJxn(-1000, 0, 0))->id;
        CObj* middle = t.GetJxnList().GetAt(t.NewJxn(0, 0, 0));
        middle->id = 7;
        const int east = t.GetJxnList().GetAt(t.NewJxn(1000, 0, 0))->id;
        t.RebuildIndexes();
        auto* w = static_cast<Track*>(t.GetTrackList().GetAt(t.NewTrack(west, 7, false)));
        auto* e = static_cast<Track*>(t.GetTrackList().GetAt(t.NewTrack(7, east, false)));
        w->id = 12;
        e->id = 30;
        t.RebuildIndexes();
        w->ResolveLinks();
        e->ResolveLinks();
        t.RebuildAllJxnLinks();

        train = AddTrainOfCars(layout, 4, {1, 2, 3}, 12, 500);
        train->SetName("Freight 1");
        own = Scripts().AddScript(TScript(&Scripts(), "LET own = 1\r\nAFTER 0:30\r\nLET own = 2"));
        Scripts().LinkTrainScript(train, own, true);

        services.layout = &layout;
        previousServices = SetSysPropServices(&services);
        GetScriptVariables().Clear();
        GetScriptVariables().SetSysPropHook(SysPropAccess);
        GetSysPropManager().BuildTable();
        GetSettings().SetInt(SettingNo::JunctionActions, 255);
    }
    void TearDown() override
    {
        GetSettings()[SettingNo::JunctionActions].value = savedSetting;
        GetScriptVariables().Clear();
        GetScriptVariables().SetCurrentScript(nullptr);
        GetScriptVariables().SetSysPropHook(nullptr);
        SetSysPropServices(previousServices);
    }

    TScriptMgr& Scripts() { return layout.GetScripts(); }
    JxnActionList& Actions() { return layout.GetJxnActions(); }
    Car* Front() { return train->GetCar(train->GetFrontCarIndex()); }

    // The car crosses junction 7 from one track onto the other.
    void Cross(Car* car, int fromTrack)
    {
        TrkPos p;
        const bool fromWest = fromTrack == 12;
        p.TrkPosOnTrack(&layout.GetTracks(), fromTrack, fromWest ? 950 : 50, !fromWest);
        p.Move(100, TRK_CROSS_CAR, nullptr, car);
    }
    // One tick's script work: the train's script, then the one-off scripts
    // and the purge of ended ones.
    void Tick()
    {
        if (TScript* s = Scripts().FindScriptOfTrain(train); s && s->IsRunning())
            Scripts().StepScript(*s, LetOnlyExecutor, train);
        Scripts().StepImmediateScripts(LetOnlyExecutor, nullptr);
    }
    CString Var(const char* name)
    {
        CString value;
        return GetScriptVariables().GetValue(name, value) ? value : CString("<none>");
    }

    Layout layout;
    OneLayout services;
    SysPropServices* previousServices = nullptr;
    Train* train = nullptr;
    int own = 0;
    CString savedSetting = GetSettings()[SettingNo::JunctionActions].value;
};

TEST_F(JxnFiring, AnyTrainActionRunsOnceForTheCrossingTrainThenItsOwnScriptRunsAgain)
{
    Actions().Add(JxnAction(7, "LET seen = $X_TRAIN", JAV_ANY_TRAIN, "", 1));
    Tick(); // the train's own script now waits
    const int scriptsBefore = Scripts().GetCount();

    for (int i = 0; i < train->GetCarCount(); ++i)
        Cross(train->GetCar(i), 12);
    ASSERT_EQ(Actions().GetFirings().size(), 1u);
    TScript* fired = Scripts().FindScriptOfTrain(train);
    ASSERT_NE(fired, nullptr);
    EXPECT_NE(fired->number, own);
    EXPECT_TRUE(fired->IsOneShot());
    EXPECT_EQ(Scripts().GetCount(), scriptsBefore + 1);

    Tick();
    EXPECT_EQ(Var("seen"), "Freight 1");
    EXPECT_TRUE(Actions().GetFirings().empty());
    EXPECT_EQ(Scripts().GetCount(), scriptsBefore);
    TScript* back = Scripts().FindScriptOfTrain(train);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->number, own);
    EXPECT_TRUE(back->IsRunning());

    // The own script goes on waiting where it was.
    Tick();
    EXPECT_EQ(Var("own"), "1");
    EXPECT_TRUE(back->IsWaiting());
    EXPECT_EQ(back->current, 1);
}

TEST_F(JxnFiring, TheOtherWayOrWithFiringSwitchedOffNothingFires)
{
    Actions().Add(JxnAction(7, "LET seen = $X_TRAIN", JAV_ANY_TRAIN, "", 1));
    const int scriptsBefore = Scripts().GetCount();
    Cross(Front(), 30);
    GetSettings().SetInt(SettingNo::JunctionActions, 251);
    Cross(Front(), 12);
    Tick();
    EXPECT_TRUE(Actions().GetFirings().empty());
    EXPECT_EQ(Scripts().GetCount(), scriptsBefore);
    EXPECT_EQ(Var("seen"), "<none>");
    EXPECT_EQ(Scripts().FindScriptOfTrain(train)->number, own);
}

TEST_F(JxnFiring, EndedFiringsLeaveTheScriptListAsItWas)
{
    // Scripts that run to their end, leave early, or never compile.
    const char* texts[] = {"LET n = 1", "LET n = 1\r\nEXIT\r\nLET n = 2", "LET n = 1\r\nFROB 3", "FROB"};
    Tick();
    std::vector<int> ids;
    for (int i = 0; i < Scripts().GetCount(); ++i)
        ids.push_back(Scripts().GetAt(i)->number);

    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Actions().Clear();
        Actions().Add(JxnAction(7, text, JAV_ANY_TRAIN, "", 0));
        script_fixtures::ErrorCatcher errors;
        const bool compiles = !StrContains(text, "FROB", false);
        for (int i = 0; i < 10000; ++i) {
            Cross(Front(), i % 2 ? 30 : 12);
            Tick();
        }
        std::vector<int> after;
        for (int i = 0; i < Scripts().GetCount(); ++i)
            after.push_back(Scripts().GetAt(i)->number);
        EXPECT_EQ(after, ids);
        EXPECT_TRUE(Actions().GetFirings().empty());
        const auto& links = Scripts().GetLinks().GetLinks();
        ASSERT_EQ(links.size(), 1u);
        EXPECT_LE(links[0].stack.size(), 1u);
        EXPECT_EQ(Scripts().FindScriptOfTrain(train)->number, own);
        // Nothing of a script that does not compile runs.
        EXPECT_EQ(Var("n"), compiles ? "1" : "<none>");
        EXPECT_EQ(errors.errors.empty(), compiles);
        GetScriptVariables().Remove("n");
    }
}

TEST_F(JxnFiring, TheLayoutSavesTheActionsElement)
{
    Actions().Add(JxnAction(7, "LET seen = $X_TRAIN", JAV_ANY_TRAIN, "", 1));
    QXElement root;
    layout.WriteXml(root, "");
    const QXElement* actions = root.FindChild("actions");
    ASSERT_NE(actions, nullptr);
    // The file form writes names in lower case and a line break after each child.
    CString written = actions->ToXmlString();
    written.Remove('\r');
    written.Remove('\n');
    EXPECT_EQ(written.CompareNoCase("<actions><action id=\"1\" jxn=\"7\" vehType=\"0\" vehID=\"\" "
                                    "vehDir=\"1\"><![CDATA[LET seen = $X_TRAIN]]></action></actions>"),
              0)
        << written;
    const QXElement& action = *actions->m_children.at(0);
    EXPECT_EQ(action.GetAttr("vehType"), "0");
    EXPECT_EQ(action.GetAttr("vehDir"), "1");

    // Read back with the layout; an action of a junction that is gone is not.
    QXElement parsed;
    ASSERT_TRUE(parsed.ParseString(root.ToXmlString()));
    Layout copy;
    copy.ReadXml(parsed, "");
    ASSERT_EQ(copy.GetJxnActions().GetCount(), 1);
    EXPECT_EQ(copy.GetJxnActions().GetActions()[0].text, "LET seen = $X_TRAIN");
    EXPECT_EQ(copy.GetJxnActions().GetActions()[0].vehDir, 1);
}

} // namespace jxn_action_firing_test
