// The application's view of its open layouts: which one is active, and the
// commands that stop, start and rewind them together.
#include "DocTestFixture.h"

#include <map>

#include "app/AppObjects.h"
#include "app/RunControl.h"
#include "ops/AdvOpsMgr.h"
#include "script/TScriptMgr.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainPlacement.h"
#include "trains/Trains.h"

namespace doctest {

namespace {

// What the rewind reaches of parts built elsewhere, recorded.
struct FakeRunControl : RunControlServices {
    FakeRunControl() : previous(SetRunControlServices(this)) {}
    ~FakeRunControl() override { SetRunControlServices(previous); }
    void StopScripts(TScriptMgr& scripts) override { stopped.push_back(&scripts); }
    void RefreshPanels() override { ++panelRefreshes; }
    TrainPlacement* GetRewindPlacement(Layout& layout) override
    {
        auto it = placements.find(&layout);
        return it == placements.end() ? nullptr : &it->second;
    }
    bool HasExchangedCars(const Layout& layout) override { return exchanged.count(&layout) > 0; }
    void PushRewindTask(CKZMDoc& doc) override { rewound.push_back(&doc); }
    void PushLinkedRewindTask(CKZMDoc& active, const std::vector<Layout*>& linked) override
    {
        linkedRewinds.push_back({&active, linked});
    }

    RunControlServices* previous;
    std::vector<TScriptMgr*> stopped;
    int panelRefreshes = 0;
    std::map<const Layout*, TrainPlacement> placements;
    std::set<const Layout*> exchanged;
    std::vector<CKZMDoc*> rewound;
    std::vector<std::pair<CKZMDoc*, std::vector<Layout*>>> linkedRewinds;
};

Train* AddTrainWithLabels(Trains& trains, std::initializer_list<const char*> labels)
{
    auto* train = new Train(&trains);
    for (const char* label : labels) {
        Car& car = train->AddCar(Car::CarOfKind(train, 8));
        car.SetLabel(label);
    }
    trains.AddTrain(train);
    return train;
}

void SendToFrame(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    GetKZMApp()->MainFrame()->ProcessWindowEvent(event);
}

} // namespace

// Every command the frame is sent or posted is counted before anyone
// answers it (the document answers some, e.g. Refresh).
class RunControlTest : public DocTest, public wxEventFilter {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        wxEvtHandler::AddFilter(this);
    }
    void TearDown() override
    {
        wxEvtHandler::RemoveFilter(this);
        DocTest::TearDown();
    }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU)
            commands.push_back(event.GetId());
        return Event_Skip;
    }
    int CountOf(int id) const { return static_cast<int>(std::count(commands.begin(), commands.end(), id)); }

    std::vector<int> commands;
    FakeRunControl services;
};

TEST(ActiveDocRule, MinimisedAndBackgroundWindows)
{
    const bool child = true;
    struct Case {
        ActiveDocQuery query;
        ActiveDocSource expected;
    } cases[] = {
        {{false, true, child, false, false}, ActiveDocSource::ActiveChild},
        {{false, true, child, true, false}, ActiveDocSource::None},
        {{false, true, child, true, true}, ActiveDocSource::ActiveChild},
        {{false, true, false, false, true}, ActiveDocSource::None},
        {{false, false, false, false, true}, ActiveDocSource::None},
        {{true, false, false, false, false}, ActiveDocSource::FirstDoc},
        {{true, true, child, true, false}, ActiveDocSource::FirstDoc},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickActiveDocSource(c.query), c.expected);
}

TEST_F(RunControlTest, ActiveDocIsTheActiveWindowsOrTheFirstWhileOpeningInTheBackground)
{
    CKZMApp& app = *GetKZMApp();
    EXPECT_EQ(app.GetActiveDoc(), nullptr);
    CKZMDoc* a = New();
    CKZMDoc* b = New();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(app.GetActiveDoc(), b);
    EXPECT_EQ(app.GetActiveDoc(true), b);
    EXPECT_EQ(app.GetFirstDoc(), a);
    app.SetBackgroundOpen(true);
    EXPECT_EQ(app.GetActiveDoc(), a);
    app.SetBackgroundOpen(false);
    EXPECT_EQ(&GetActiveScriptMgr(), &b->GetLayout().GetScripts());
}

TEST_F(RunControlTest, StopAllStopsEveryOpenLayout)
{
    CKZMApp& app = *GetKZMApp();
    EXPECT_FALSE(app.CanStopAll());
    SendToFrame(ID_STOP_ALL); // nothing open: the panels and the recorder only
    Pump();
    EXPECT_EQ(services.panelRefreshes, 1);
    EXPECT_EQ(CountOf(ID_RECORDER_CHANGED), 1);

    CKZMDoc* a = New();
    CKZMDoc* b = New();
    ASSERT_TRUE(a && b);
    Train* ta = AddTrainWithLabels(a->GetLayout().GetTrains(), {"A1"});
    Train* tb = AddTrainWithLabels(b->GetLayout().GetTrains(), {"B1"});
    tb->SetDesiredSpeed(30);
    EXPECT_TRUE(app.CanStopAll()); // the second layout alone decides
    ta->SetDesiredSpeed(-20);

    SendToFrame(ID_STOP_ALL);
    Pump();
    EXPECT_EQ(ta->GetDesiredSpeed(), 0);
    EXPECT_EQ(tb->GetDesiredSpeed(), 0);
    EXPECT_EQ(services.stopped, (std::vector<TScriptMgr*>{&a->GetLayout().GetScripts(),
                                                          &b->GetLayout().GetScripts()}));
    EXPECT_EQ(CountOf(ID_RECORDER_CHANGED), 2);
    EXPECT_FALSE(app.CanStopAll());

    // Start All is for the active layout's scripts, of which there are none.
    EXPECT_FALSE(app.CanStartAll());
    EXPECT_TRUE(app.CanRewindAll());
}

// Start All compiles the active layout's scripts: one that compiles runs,
// one that does not tells its one error and stays stopped.
TEST_F(RunControlTest, StartAllStartsTheScriptsThatCompile)
{
    CKZMDoc* doc = New();
    ASSERT_TRUE(doc);
    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    const int good = scripts.AddScript(TScript(&scripts, "FORWARD\r\nAT 12 STOP"));
    const int bad = scripts.AddScript(TScript(&scripts, "FORWARD\r\nSPEEDY 10"));
    EXPECT_TRUE(GetKZMApp()->CanStartAll());

    SendToFrame(ID_START_ALL);
    Pump();
    EXPECT_TRUE(scripts.FindById(good)->IsRunning());
    EXPECT_EQ(scripts.FindById(good)->current, -1);
    EXPECT_FALSE(scripts.FindById(bad)->IsRunning());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Line 2: Unrecognized command: SPEEDY 10");
    EXPECT_EQ(CountOf(ID_RECORDER_CHANGED), 1);
}

TEST_F(RunControlTest, RewindAllKeepsLinkedLayoutsConsistent)
{
    CKZMDoc* partner = New();
    CKZMDoc* doc = New(); // the active one
    ASSERT_TRUE(doc && partner);
    Trains& trains = doc->GetLayout().GetTrains();
    // The rewind point has A1 and A2 in one train; since then X9 arrived
    // over a link and A2 was coupled to it.
    AddTrainWithLabels(trains, {"A1", "A2"});
    services.placements[&doc->GetLayout()].Capture(trains);
    trains.Clear();
    AddTrainWithLabels(trains, {"A1"});
    AddTrainWithLabels(trains, {"a2", "X9"}); // labels match ignoring case

    StrSet extra, missing;
    {
        Trains saved(&doc->GetLayout());
        services.placements[&doc->GetLayout()].ApplyTo(saved);
        CollectExtraAndMissingCars(doc->GetLayout(), extra, missing, saved);
    }
    EXPECT_EQ(extra, StrSet{"X9"});
    EXPECT_TRUE(missing.empty());

    // The partner exchanged cars: Cancel ends, Yes rewinds both as one task.
    services.exchanged.insert(&partner->GetLayout());
    boxes.Answer(IDCANCEL);
    SendToFrame(ID_REWIND_ALL);
    EXPECT_TRUE(services.rewound.empty());
    EXPECT_TRUE(services.linkedRewinds.empty());
    boxes.Answer(IDYES);
    SendToFrame(ID_REWIND_ALL);
    ASSERT_EQ(services.linkedRewinds.size(), 1u);
    EXPECT_EQ(services.linkedRewinds[0].first, doc);
    EXPECT_EQ(services.linkedRewinds[0].second, (std::vector<Layout*>{&partner->GetLayout()}));
    EXPECT_TRUE(services.rewound.empty());
    EXPECT_EQ(CountOf(ID_REFRESH_ALL), 1);

    // No rewinds this layout alone, leaving the arrived car to the rewind.
    boxes.Answer(IDNO);
    SendToFrame(ID_REWIND_ALL);
    EXPECT_EQ(services.rewound, std::vector<CKZMDoc*>{doc});
    EXPECT_EQ(boxes.Shown().size(), 3u);

    // With the partner closed the arrived car stays, in a train of its own
    // that the rewind point now keeps; nothing is asked.
    services.exchanged.clear();
    doc->GetLayout().GetScripts().GetRewindPoint().SetTrainsInPlace(false);
    SendToFrame(ID_REWIND_ALL);
    EXPECT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(services.rewound.size(), 2u);
    EXPECT_TRUE(doc->GetLayout().GetScripts().GetRewindPoint().IsInPlace());
    Trains saved(&doc->GetLayout());
    ASSERT_TRUE(services.placements[&doc->GetLayout()].ApplyTo(saved));
    EXPECT_EQ(CollectTrainCarLabels(saved), (StrSet{"A1", "A2", "X9"}));
    ASSERT_EQ(saved.GetCount(), 2);
    EXPECT_EQ(saved.GetTrainAt(1)->GetCarCount(), 1);
    EXPECT_EQ(saved.GetTrainAt(1)->GetCars()[0].GetLabel(false), CString("X9"));

    // Once the cars agree nothing is asked and the rewind runs at once.
    trains.Clear();
    services.placements[&doc->GetLayout()].ApplyTo(trains);
    services.exchanged.insert(&partner->GetLayout());
    SendToFrame(ID_REWIND_ALL);
    EXPECT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(services.rewound.size(), 3u);
}

TEST_F(RunControlTest, RewindAllOnAnOperationsLayoutNeedsAYes)
{
    SendToFrame(ID_REWIND_ALL); // no layout: nothing at all
    EXPECT_TRUE(boxes.Shown().empty());

    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    AddTrainWithLabels(layout.GetTrains(), {"A1"});
    services.placements[&layout].Capture(layout.GetTrains());
    layout.GetAdvOpsMgr()->GetTrainSeqMgr().AddNewRow();
    ASSERT_TRUE(layout.HasAdvOps());

    boxes.Answer(IDNO);
    SendToFrame(ID_REWIND_ALL);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(services.rewound.empty());
    EXPECT_EQ(CountOf(ID_REFRESH), 0);

    boxes.Answer(IDYES);
    SendToFrame(ID_REWIND_ALL);
    EXPECT_EQ(services.rewound, std::vector<CKZMDoc*>{doc});
    EXPECT_EQ(CountOf(ID_ACTIVE_ENGINE), 1);
    EXPECT_EQ(CountOf(ID_REFRESH), 1);
}

} // namespace doctest
