// Junction actions in the program: a click in run mode on a scenery object
// that has a click action runs the action's text as a one-off command
// script (a drag, another object or a disabled action runs nothing), and
// what a crossing's action asks of the program passes the trust gate; a
// train run by the program's tick fires its action once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "MessageBox.h"

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "script/JxnActionList.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/ScriptExecutor.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/tools/Tool.h"
#include "view/tools/ToolBox.h"

using namespace doctest;

namespace jxn_action_app_test {

class JxnActionApp : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = OpenView(2000, 1500);
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        Tracks& tracks = doc->GetLayout().GetTracks();
        shed = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj({1000, 800, 1200, 1000}, SCN_RECT)));
        ASSERT_NE(shed, nullptr);
        tracks.MarkListsChanged();
        tool = FindTool(ToolKind::Run);
        SwitchTool(*tool);
        tool->SetView(view);
        GetScriptVariables().Remove("clicked");
    }
    void TearDown() override
    {
        GetScriptVariables().Remove("clicked");
        ViewTest::TearDown();
    }

    wxPoint Px(const CPoint& p) { return view->GetMapping().ToDevice(p); }
    void Release(const CPoint& from, const CPoint& to)
    {
        tool->OnMouseMove(*view, Px(from), 0); // the pointer comes to the object first
        tool->OnLButtonDown(*view, Px(from), 0);
        if (from != to)
            tool->OnMouseMove(*view, Px(to), MK_LBUTTON);
        wxMilliSleep(5);
        tool->OnLButtonUp(Px(to), 0);
    }
    // What the tick does for the document's one-off scripts.
    CString StepAndRead()
    {
        doc->GetLayout().GetScripts().StepImmediateScripts(ExecuteStatement, nullptr);
        CString value;
        return GetScriptVariables().GetValue("clicked", value) ? value : CString("<none>");
    }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    ScnObj* shed = nullptr;
    Tool* tool = nullptr;
};

TEST_F(JxnActionApp, AClickOnTheObjectRunsItsActionOnce)
{
    JxnActionList& actions = doc->GetLayout().GetJxnActions();
    actions.Add(JxnAction(0, "LET clicked = yes", JAV_CLICK, shed->GetDisplayName(false), 0));
    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    const int before = scripts.GetCount();

    // Beside the object, or a drag across it: nothing runs.
    Release({400, 400}, {400, 400});
    Release({1100, 900}, {1600, 1300});
    EXPECT_EQ(scripts.GetCount(), before);

    Release({1100, 900}, {1100, 900});
    EXPECT_EQ(StepAndRead(), "yes");
    EXPECT_EQ(scripts.GetCount(), before); // the one-off script is gone once it ran

    GetScriptVariables().Remove("clicked");
    actions.GetAt(0)->flags |= JAF_DISABLED;
    Release({1100, 900}, {1100, 900});
    EXPECT_EQ(StepAndRead(), "<none>");
    EXPECT_EQ(scripts.GetCount(), before);
}

TEST_F(JxnActionApp, WhatAFiredActionAsksPassesTheTrustGate)
{
    std::vector<std::string> errors;
    const ScriptErrorCallback previousErrors =
        SetScriptErrorCallback([&errors](const CString& text) { errors.push_back(text.str()); });
    Layout& layout = doc->GetLayout();
    Tracks& tracks = layout.GetTracks();
    // The junction between the layout's two tracks.
    Jxn* middle = nullptr;
    for (int i = 0; i < tracks.GetJxnList().GetCount() && !middle; ++i)
        if (auto* j = dynamic_cast<Jxn*>(tracks.GetJxnList().GetAt(i)); j && j->GetLinkCount() == 2)
            middle = j;
    ASSERT_NE(middle, nullptr);
    const int from = middle->GetLinks()[0].track, to = middle->GetLinks()[1].track;

    auto* train = new Train(&layout.GetTrains());
    train->id = 3;
    layout.GetTrains().AddTrain(train);
    Car car;
    car.id = 40;
    car.SetLength(100);
    train->AddCar(car);
    layout.GetJxnActions().Add(JxnAction(middle->id, "LAUNCH true jxn", JAV_ANY_CAR, "", 0));

    boxes.Answer(IDNO);
    layout.OnJxnCrossed(middle, TRK_CROSS_CAR, train->GetCar(0), from, to);
    TScript* fired = layout.GetScripts().FindScriptOfTrain(train);
    ASSERT_NE(fired, nullptr);
    ASSERT_TRUE(fired->IsOneShot());
    GetAppStatementExecutor().StepScript(*fired, *train);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_GE(boxes.LastText().Find("true jxn"), 0);
    EXPECT_GE(boxes.LastText().Find(doc->GetDocumentPath()), 0);
    EXPECT_EQ(errors, std::vector<std::string>{"LAUNCH refused: true jxn"});
    SetScriptErrorCallback(previousErrors);
}

// The program's own tick: a running train crosses the junction, its action
// runs as the train's script on the next tick, sees the train, and is gone.
TEST_F(JxnActionApp, ATrainRunningThroughTheJunctionFiresItsActionOnce)
{
    ScopedHandTick handTick;
    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    CKZMDoc* running = New();
    ASSERT_NE(running, nullptr);
    Layout& layout = running->GetLayout();
    layout.SetWidth(6000);
    layout.SetHeight(1200);
    Tracks& t = layout.GetTracks();
    const int middle = AddJxn(t, 2000, 600);
    const int first = AddTrack(t, AddJxn(t, 100, 600), middle);
    AddTrack(t, middle, AddJxn(t, 5100, 600));
    t.RebuildAllJxnLinks();
    Train* train = AddTrainOfCars(layout, 1, {11, 12}, first, 1700);
    train->GetCar(0)->SetKind(0); // a diesel leads
    train->SetName("Freight 1");
    train->SetDesiredSpeed(MphToRRUPerSec(30));
    train->ApplySpeed();
    layout.GetJxnActions().Add(JxnAction(middle, "LET seen = $X_TRAIN", JAV_ANY_TRAIN, "", 1));
    TScriptMgr& scripts = layout.GetScripts();
    const int before = scripts.GetCount();

    auto seen = [] {
        CString value;
        return GetScriptVariables().GetValue("seen", value) ? value : CString("<none>");
    };
    GetScriptVariables().Remove("seen");
    size_t mostFirings = 0;
    for (int i = 0; i < 400 && seen() == "<none>"; ++i) {
        clock.Advance(10);
        GetKZMApp()->OnTick();
        mostFirings = std::max(mostFirings, layout.GetJxnActions().GetFirings().size());
    }
    EXPECT_EQ(seen(), "Freight 1");
    EXPECT_EQ(mostFirings, 1u);
    GetKZMApp()->OnTick();
    EXPECT_EQ(scripts.GetCount(), before);
    EXPECT_TRUE(layout.GetJxnActions().GetFirings().empty());
    EXPECT_EQ(scripts.FindScriptOfTrain(train), nullptr);
    train->Stop(true);
    GetScriptVariables().Remove("seen");
}

} // namespace jxn_action_app_test
