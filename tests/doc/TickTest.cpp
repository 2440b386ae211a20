// The heartbeat and the tick over the open layouts: pacing, the timer
// messages, train movement and repainting, events and their sounds, random
// switching, documents that close while the tick runs, and the closing
// commands that wait for the tick's end.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include <wx/evtloop.h>
#include <wx/menu.h>

#include "app/ChuffSoundList.h"
#include "app/CommandImages.h"
#include "app/MainFrame.h"
#include "common/FakeModelServices.h"
#include "common/WaitBound.h"
#include "doc/DocTestFixture.h"
#include "doc/TrainOfKinds.h"
#include "doc/DocWalk.h"
#include "doc/Heartbeat.h"
#include "kit/CommandIds.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "trains/SpeedController.h"
#include "trains/TrainHorn.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

namespace doctest {

namespace {

constexpr int kDiesel = 0;
constexpr int kBoxcar = 8;

void Tick()
{
    GetKZMApp()->OnTick();
}

// Records what the tick asks of the subsystems behind its seams.
struct TickRecorder : TickServices {
    TickRecorder() : previous(SetTickServices(this)) {}
    ~TickRecorder() override { SetTickServices(previous); }
    void StepScripts(CKZMDoc& doc, Train*) override
    {
        stepped.push_back(&doc);
        if (onScripts)
            onScripts(doc);
    }
    bool IsClockBarVisible() override { return true; }
    void UpdateClockBar(CKZMDoc& doc) override { ++clockUpdates[&doc]; }
    void UpdatePanel() override { calls.push_back("panel"); }
    void RefreshPanels() override { calls.push_back("refresh"); }
    void InvalidateTrainTree() override { calls.push_back("tree"); }
    void SetCurrentTrain(Train*) override { calls.push_back("current"); }
    void ClearCarXMark(CKZMDoc& doc) override { carXCleared = &doc; }

    TickServices* previous;
    std::function<void(CKZMDoc&)> onScripts;
    std::vector<CKZMDoc*> stepped;
    std::map<CKZMDoc*, int> clockUpdates;
    std::vector<std::string> calls;
    CKZMDoc* carXCleared = nullptr;
};

// A straight track from x 100 to 5100 in the layout; its number.
int AddMainLine(Layout& layout)
{
    layout.SetWidth(6000);
    layout.SetHeight(1200);
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 100, 600), AddJxn(t, 5100, 600));
    t.RebuildAllJxnLinks();
    return track;
}

void RunAt(Train& train, double mph)
{
    train.SetDesiredSpeed(MphToRRUPerSec(mph));
    train.ApplySpeed();
}

int FrontDistance(CKZMDoc& doc)
{
    Train* train = doc.GetLayout().GetTrains().GetTrainAt(0);
    return train ? train->GetCar(train->GetFrontCarIndex())->GetPos().GetDistFromStart() : -1;
}

// Runs the program's event loop, as its own loop would, until the
// condition holds or the time is up.
bool RunLoopUntil(const std::function<bool()>& done, int ms = uitest::kWaitMs)
{
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end && !done()) {
        while (loop.Pending())
            loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    return done();
}

// Records the places of the window that are painted.
class PaintRecorder : public wxEvtHandler {
public:
    explicit PaintRecorder(wxWindow& window) : m_window(window)
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            for (wxRegionIterator it(m_window.GetUpdateRegion()); it; ++it)
                painted.push_back(it.GetRect());
            e.Skip();
        });
        m_window.PushEventHandler(this);
    }
    ~PaintRecorder() override { m_window.RemoveEventHandler(this); }
    std::vector<wxRect> painted;

private:
    wxWindow& m_window;
};

} // namespace

// The heartbeat stands still: each test runs the tick itself, on a clock
// of its own.
class TickTest : public DocTest {
protected:
    CKZMDoc* NewWithTrain(double mph = 30)
    {
        CKZMDoc* doc = New();
        if (!doc)
            return nullptr;
        Layout& layout = doc->GetLayout();
        const int track = AddMainLine(layout);
        RunAt(*AddTrainOfKinds(layout, track, 1, {kDiesel, kBoxcar}, 600), mph);
        return doc;
    }
    // A switch: one junction with three tracks; its number.
    static int AddSwitch(Layout& layout)
    {
        Tracks& t = layout.GetTracks();
        const int hub = AddJxn(t, 1000, 500);
        AddTrack(t, AddJxn(t, 100, 500), hub);
        AddTrack(t, hub, AddJxn(t, 2000, 500));
        AddTrack(t, hub, AddJxn(t, 2000, 900));
        t.RebuildAllJxnLinks();
        return hub;
    }

    TickRecorder rec;
    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard period{SettingNo::MFTimerMsec};
    SettingGuard accel{SettingNo::AccelFactor};
    SettingGuard otherSounds{SettingNo::OtherSounds};
    ScopedHandTick handTick;
};

TEST_F(TickTest, ThePeriodAndTheHundredMillisecondWorkFollowTheSetting)
{
    const struct {
        const char* value;
        int period;
        int limit;
    } cases[] = {{"5", 5, 20}, {"0", 10, 10}, {"150", 150, 1}, {"x", 10, 10}, {"-4", 10, 10}};
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->GetLayout().GetClock().Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GetSettings()[SettingNo::MFTimerMsec].value = c.value;
        EXPECT_EQ(GetHeartbeatPeriod(), c.period);
        EXPECT_EQ(GetTickPaceLimit(), c.limit);
        Frame().StartHeartbeat();
        EXPECT_EQ(Frame().GetHeartbeatInterval(), c.period);
        Frame().StopHeartbeat();
        EXPECT_FALSE(Frame().IsHeartbeatRunning());

        // The work runs on the pass that takes the count past the limit.
        doc->GetTickState().paceCounter = 0;
        std::vector<int> ranAt;
        for (int i = 1; i <= 2 * (c.limit + 1); ++i) {
            const int before = rec.clockUpdates[doc];
            Tick();
            if (rec.clockUpdates[doc] > before)
                ranAt.push_back(i);
        }
        EXPECT_EQ(ranAt, (std::vector<int>{c.limit + 1, 2 * (c.limit + 1)}));
    }
    // A stopped clock is not shown.
    doc->GetLayout().GetClock().Stop();
    rec.clockUpdates.clear();
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(rec.clockUpdates[doc], 0);
}

TEST_F(TickTest, TimerMessagesRunOneTickAtATimeAndNoneWhileSuspended)
{
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);

    // A heartbeat message dispatched inside the tick is dropped.
    int nested = -1;
    rec.onScripts = [&](CKZMDoc&) {
        EXPECT_TRUE(IsTickRunning());
        const int before = GetTickCounter();
        Frame().OnTimer(CMainFrame::kHeartbeatTimerId);
        nested = GetTickCounter() - before;
    };
    int start = GetTickCounter();
    Frame().OnTimer(CMainFrame::kHeartbeatTimerId);
    EXPECT_EQ(GetTickCounter(), start + 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(IsTickRunning());
    rec.onScripts = nullptr;

    // Suspended, nested suspensions included, nothing runs.
    start = GetTickCounter();
    {
        TickSuspender outer;
        {
            TickSuspender inner;
        }
        EXPECT_TRUE(IsTickSuspended());
        Frame().OnTimer(CMainFrame::kHeartbeatTimerId);
    }
    EXPECT_FALSE(IsTickSuspended());
    EXPECT_EQ(GetTickCounter(), start);

    // The model's horn timer is the frame's, and it runs out by itself.
    StartHornTimer(30);
    EXPECT_EQ(GetHornTimerId(), CMainFrame::kHornTimerId);
    EXPECT_EQ(Frame().GetHornTimer(), CMainFrame::kHornTimerId);
    EXPECT_TRUE(RunLoopUntil([] { return GetHornTimerId() == -1; }));
    EXPECT_EQ(Frame().GetHornTimer(), -1);
    start = GetTickCounter();

    // The horn's timer stops the horn once; the CarX timer clears the
    // active layout's mark. Neither runs a tick.
    FakeModelServices sounds;
    EXPECT_EQ(Frame().StartHornTimer(60000), CMainFrame::kHornTimerId);
    Frame().OnTimer(CMainFrame::kHornTimerId);
    EXPECT_EQ(sounds.stops, 1);
    EXPECT_EQ(Frame().GetHornTimer(), -1);
    CKZMDoc* active = GetKZMApp()->GetActiveDoc(true);
    if (active)
        active->SetCarMarker(true);
    Frame().StartCarXTimer(60000);
    Frame().OnTimer(CMainFrame::kCarXTimerId);
    EXPECT_EQ(rec.carXCleared, active);
    if (active) {
        EXPECT_FALSE(active->IsCarMarkerOn());
    }
    EXPECT_EQ(Frame().GetCarXTimer(), -1);
    EXPECT_EQ(GetTickCounter(), start);
}

TEST_F(TickTest, EveryOpenLayoutsTrainsMoveAndOnlyTheirPlacesAreRepainted)
{
    CKZMDoc* a = NewWithTrain();
    CKZMDoc* b = NewWithTrain();
    ASSERT_TRUE(a && b);
    const int startA = FrontDistance(*a);
    const int startB = FrontDistance(*b);
    for (int i = 0; i < 20; ++i) {
        clock.Advance(5);
        Tick();
    }
    EXPECT_GT(FrontDistance(*a), startA);
    EXPECT_GT(FrontDistance(*b), startB);
    EXPECT_TRUE(a->IsModified());
    EXPECT_TRUE(b->IsModified());

    // One more tick repaints the places the train left and reached, not
    // the window.
    CKZMView* view = b->GetFirstView();
    ASSERT_NE(view, nullptr);
    PaintRecorder recorder(*view->GetCanvas());
    std::vector<wxRect>& painted = recorder.painted;
    // Settled: a while without any painting. The quiet spell is short, as
    // nothing is meant to paint at all; it is tried again while paints come.
    for (int i = 0; i < 20; ++i) {
        painted.clear();
        RunLoopUntil([] { return false; }, 100);
        if (painted.empty())
            break;
    }
    ASSERT_TRUE(painted.empty());
    clock.Advance(5);
    Tick();
    RunLoopUntil([&] { return !painted.empty(); });
    ASSERT_FALSE(painted.empty());
    const wxSize client = view->GetCanvas()->GetClientSize();
    wxRect box = painted[0];
    for (const wxRect& r : painted)
        box.Union(r);
    EXPECT_LT(static_cast<double>(box.width) * box.height,
              0.25 * client.GetWidth() * client.GetHeight());
    const Train* train = b->GetLayout().GetTrains().GetTrainAt(0);
    const wxRect cars = view->GetMapping().ToDevice(train->GetCarsBounds());
    EXPECT_TRUE(box.Contains(cars.GetTopLeft()) && box.Contains(cars.GetBottomRight()));
}

TEST_F(TickTest, TheViewKeepsAMovingSelectedTrainInSight)
{
    SettingGuard follow(SettingNo::FollowSelectedCar);
    CKZMDoc* doc = NewWithTrain();
    ASSERT_NE(doc, nullptr);
    CKZMView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    view->SetZoom(1.0f);
    Pump();
    Train* train = doc->GetLayout().GetTrains().GetTrainAt(0);
    doc->GetLayout().GetTrains().SelectTrain(train);
    const struct {
        const char* name;
        bool autoFollow;
        const char* selectedCar;
        bool follows;
    } cases[] = {
        {"front car", true, "0", true},
        {"selected car", true, "1", true},
        {"following off", false, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetSettings()[SettingNo::FollowSelectedCar].value = c.selectedCar;
        view->autoFollow = c.autoFollow;
        doc->GetLayout().GetTrains().SelectCar(&train->GetCars().back());
        view->ScrollToPixels(wxPoint(100000, 0)); // the far end, away from the train
        const CPoint away = view->GetClientCentre();
        clock.Advance(5);
        Tick();
        const Car& followed = c.selectedCar[0] == '1' ? train->GetCars().back()
                                                      : *train->GetCar(train->GetFrontCarIndex());
        const CPoint centre = view->GetClientCentre();
        if (c.follows) {
            // Far off, the view closes in on the car by halves.
            const int x = followed.rect.CenterPoint().x;
            EXPECT_LT(std::abs(centre.x - x), std::abs(away.x - x));
        } else {
            EXPECT_EQ(centre.x, away.x);
        }
    }
    view->autoFollow = true;
}

TEST_F(TickTest, AStepsEventsBringTheirSoundsAndPanelUpdates)
{
    SettingGuard opMode(SettingNo::OpMode);
    SettingGuard couplingSpeed(SettingNo::CouplingSpeed);
    GetSettings().SetInt(SettingNo::CouplingSpeed, 15);
    const struct {
        const char* name;
        int opMode;
        double mph;
        const char* otherSounds;
        std::vector<CString> sounds;
        std::vector<std::string> calls;
    } cases[] = {
        {"coupling", 0, 10, "1", {"IDR_COUPLE_WAVE"}, {"tree", "current"}},
        {"coupling without other sounds", 0, 10, "0", {}, {"tree", "current"}},
        {"crash, whatever other sounds say", 1, 40, "0", {"IDR_CRASH_WAVE"}, {"refresh"}},
        {"bounce", 0, 40, "1", {}, {"panel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetSettings().SetInt(SettingNo::OpMode, c.opMode);
        GetSettings()[SettingNo::OtherSounds].value = c.otherSounds;
        CKZMDoc* doc = New();
        ASSERT_NE(doc, nullptr);
        Layout& layout = doc->GetLayout();
        const int track = AddMainLine(layout);
        Train* mover = AddTrainOfKinds(layout, track, 1, {kDiesel}, 500);
        AddTrainOfKinds(layout, track, 2, {kBoxcar, kBoxcar}, 770);
        layout.GetTrains().SelectTrain(mover);
        RunAt(*mover, c.mph);
        FakeModelServices sounds;
        rec.calls.clear();
        for (int i = 0; i < 400 && rec.calls.empty(); ++i) {
            clock.Advance(5);
            Tick();
        }
        EXPECT_EQ(sounds.namedSounds, c.sounds);
        EXPECT_EQ(rec.calls, c.calls);
        doc->Modify(false);
        Manager().CloseDocument(doc, true);
        Pump();
    }
}

TEST_F(TickTest, TheChuffFollowsTheActiveLayoutsSelectedTrain)
{
    SettingGuard loco(SettingNo::LocoSounds);
    CKZMDoc* doc = NewWithTrain(30);
    ASSERT_NE(doc, nullptr);
    Train* train = doc->GetLayout().GetTrains().GetTrainAt(0);
    clock.Advance(5);
    Tick();
    CKZMApp& app = *GetKZMApp();
    ChuffSoundList& chuff = theChuffSoundList;
    chuff.Load();
    const CString kind = train->GetLocoKind(true);
    const int speed = static_cast<int>(std::lround(UseMetricSpeedUnits() ? 30 * 1.609344 : 30));
    const int entry = chuff.FindEntry(kind, speed);
    ASSERT_GE(entry, 0) << kind.c_str();

    // The loop of the train's kind and speed plays.
    GetSettings()[SettingNo::LocoSounds].value = "1";
    app.UpdateChuffSound(train);
    EXPECT_EQ(chuff.GetCurrent(), entry);

    // Sounds off, no train, or a train long at rest: the chuff stops.
    const struct {
        const char* name;
        const char* locoSounds;
        bool withTrain;
        bool stopped;
    } stops[] = {
        {"loco sounds off", "0", true, false},
        {"no selected train", "1", false, false},
        {"set speed 0, not just stopped", "1", true, true},
    };
    for (const auto& c : stops) {
        SCOPED_TRACE(c.name);
        GetSettings()[SettingNo::LocoSounds].value = "1";
        train->SetDesiredSpeed(MphToRRUPerSec(30));
        app.UpdateChuffSound(train);
        ASSERT_TRUE(chuff.IsPlaying());
        GetSettings()[SettingNo::LocoSounds].value = c.locoSounds;
        train->SetDesiredSpeed(c.stopped ? 0 : MphToRRUPerSec(30));
        app.UpdateChuffSound(c.withTrain ? train : nullptr);
        EXPECT_FALSE(chuff.IsPlaying());
    }
}

TEST_F(TickTest, EachLayoutThrowsItsOwnRandomSwitchesAlsoAfterAnotherClosed)
{
    SettingGuard random(SettingNo::RandomSwitch);
    SettingGuard secs(SettingNo::SecsBetweenSwitches);
    GetSettings()[SettingNo::RandomSwitch].value = "1";
    GetSettings().SetInt(SettingNo::SecsBetweenSwitches, 1);
    GetSettings()[SettingNo::OtherSounds].value = "1";
    FakeModelServices sounds;
    CKZMDoc* a = New();
    CKZMDoc* b = New();
    ASSERT_TRUE(a && b);
    AddSwitch(a->GetLayout());
    const int hub = AddSwitch(b->GetLayout());
    const int route = b->GetLayout().GetTracks().FindJxn(hub)->GetCurrentRoute();

    // Not due yet: nothing thrown, nothing heard.
    Tick();
    EXPECT_TRUE(sounds.namedSounds.empty());
    ASSERT_NE(a->GetTickState().randomSwitcher, nullptr);
    a->Modify(false);
    Manager().CloseDocument(a, true);
    Pump();

    clock.Advance(2500);
    Tick();
    EXPECT_NE(b->GetLayout().GetTracks().FindJxn(hub)->GetCurrentRoute(), route);
    EXPECT_EQ(sounds.namedSounds, std::vector<CString>{"IDR_SWITCH_WAVE"});
}

TEST_F(TickTest, ADocumentClosedDuringTheTickIsSkippedAndACloseCommandWaits)
{
    CKZMDoc* a = New();
    CKZMDoc* b = New();
    CKZMDoc* c = New();
    ASSERT_TRUE(a && b && c);
    c->GetFirstView()->Activate(true);
    ASSERT_EQ(Manager().GetCurrentDocument(), c);
    for (CKZMDoc* d : {a, b, c})
        d->Modify(false);
    const wxWeakRef<CKZMDoc> closing(c);
    bool openAfterCommand = false;
    rec.onScripts = [&](CKZMDoc& doc) {
        if (&doc != a)
            return;
        Manager().CloseDocument(b, true);
        wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
        Manager().ProcessEvent(close);
        openAfterCommand = closing.get() != nullptr;
    };
    Tick();
    rec.onScripts = nullptr;
    EXPECT_TRUE(openAfterCommand);
    EXPECT_EQ(rec.stepped, (std::vector<CKZMDoc*>{a, c}));
    EXPECT_NE(closing.get(), nullptr);
    Pump();
    EXPECT_EQ(closing.get(), nullptr);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments(), std::vector<CKZMDoc*>{a});

    // A layout that closes itself while it is stepped is left alone after.
    SettingGuard random(SettingNo::RandomSwitch);
    GetSettings()[SettingNo::RandomSwitch].value = "1";
    rec.onScripts = [&](CKZMDoc& doc) { Manager().CloseDocument(&doc, true); };
    rec.stepped.clear();
    Tick();
    rec.onScripts = nullptr;
    EXPECT_EQ(rec.stepped, std::vector<CKZMDoc*>{a});
    EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
    EXPECT_EQ(GetKZMApp()->GetSteppedDoc(), nullptr);
    Pump();
}

// The commands that close layouts, sent through the main window as their
// menu items send them from inside the tick (a script's statement does):
// every layout is stepped and stays open while the tick runs, and the
// command does its work once the tick has returned.
TEST_F(TickTest, ClosingCommandsIssuedInsideTheTickWaitForItsEnd)
{
    struct Case {
        const char* name;
        int uiId;
        bool activeReopened; // the active layout is open again afterwards
        size_t openAfter;    // layouts open afterwards
    };
    const Case cases[] = {
        {"Close All", UiIdForCommand(32972), false, 0},
        {"Revert to Saved", UiIdForCommand(33547), true, 3},
        {"the toolkit's Close", UiIdForStockCommand(57602), false, 2},
        {"the toolkit's Close All", wxID_CLOSE_ALL, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<CKZMDoc*> docs;
        for (const char* name : {"one", "two", "three"}) {
            const fs::path p = dir.Path() / (std::string(name) + ".kzm");
            MakeLayoutFile(p, name);
            docs.push_back(Open(p));
            ASSERT_NE(docs.back(), nullptr) << c.name;
        }
        CKZMDoc* active = docs.back();
        active->GetFirstView()->Activate(true);
        ASSERT_EQ(GetKZMApp()->GetActiveDoc(), active) << c.name;
        const CString activePath = active->GetDocumentPath();
        std::vector<wxWeakRef<CKZMDoc>> alive(docs.begin(), docs.end());
        for (CKZMDoc* d : docs)
            d->Modify(false);

        size_t openDuring = 0;
        rec.stepped.clear();
        rec.onScripts = [&](CKZMDoc& doc) {
            if (&doc != docs.front())
                return;
            wxCommandEvent command(wxEVT_MENU, c.uiId);
            command.SetEventObject(&Frame());
            Frame().ProcessWindowEvent(command);
            openDuring = CKZMDoc::GetOpenDocuments().size();
        };
        Tick();
        rec.onScripts = nullptr;
        EXPECT_EQ(openDuring, 3u) << c.name;
        EXPECT_EQ(rec.stepped, docs) << c.name;
        for (const wxWeakRef<CKZMDoc>& d : alive)
            EXPECT_NE(d.get(), nullptr) << c.name;

        Pump();
        const std::vector<CKZMDoc*> open = CKZMDoc::GetOpenDocuments();
        EXPECT_EQ(open.size(), c.openAfter) << c.name;
        EXPECT_EQ(alive.back().get(), nullptr) << c.name;
        const bool reopened = std::any_of(open.begin(), open.end(), [&](CKZMDoc* d) {
            return d->GetDocumentPath() == activePath;
        });
        EXPECT_EQ(reopened, c.activeReopened) << c.name;
        for (CKZMDoc* d : open)
            d->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }
}

// Exit from inside the tick closes the main window only after it: the
// save prompt of a changed layout comes then (and, cancelled, keeps the
// window and the layout).
TEST_F(TickTest, ExitIssuedInsideTheTickAsksOnlyAfterIt)
{
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    boxes.Answer(IDCANCEL);
    size_t askedDuring = 99;
    rec.onScripts = [&](CKZMDoc&) {
        wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
        exit.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(exit);
        askedDuring = boxes.Shown().size();
    };
    Tick();
    rec.onScripts = nullptr;
    EXPECT_EQ(askedDuring, 0u);
    Pump();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments(), std::vector<CKZMDoc*>{doc});
    ASSERT_NE(GetKZMApp()->MainFrame(), nullptr);
    EXPECT_FALSE(GetKZMApp()->MainFrame()->IsBeingDeleted());
}

TEST_F(TickTest, EveryOpenLayoutWritesItsBackupsOnItsOwnPace)
{
    SettingGuard on(SettingNo::AutoSaveOn);
    SettingGuard interval(SettingNo::AutoSaveTime);
    GetSettings()[SettingNo::AutoSaveOn].value = "1";
    GetSettings()[SettingNo::AutoSaveTime].value = "1";
    uint64_t now = 1000000;
    std::vector<CKZMDoc*> docs;
    std::vector<fs::path> backups;
    // Three layouts: a counter shared by all of them would reach its limit
    // on the same layout's pass every time.
    for (const char* name : {"one", "two", "three"}) {
        const fs::path p = dir.Path() / (std::string(name) + ".kzm");
        MakeLayoutFile(p, name);
        CKZMDoc* doc = Open(p);
        ASSERT_NE(doc, nullptr);
        doc->GetBackups().SetClock([&now] { return now; });
        doc->ResetSaveTimer();
        doc->Modify(true);
        doc->GetTickState().paceCounter = 0;
        backups.emplace_back(doc->GetBackupPath().c_str());
        fs::remove(backups.back());
        docs.push_back(doc);
    }
    now += 60000;
    for (int i = 0; i < 20; ++i)
        Tick();
    for (const fs::path& p : backups)
        EXPECT_FALSE(fs::exists(p)) << p;
    Tick();
    for (const fs::path& p : backups)
        EXPECT_TRUE(fs::exists(p)) << p;
    for (CKZMDoc* doc : docs)
        doc->GetBackups().SetClock(nullptr);
    for (const fs::path& p : backups)
        fs::remove(p);
}

namespace {

// The real heartbeat at 5 ms, trains at their speed at once; both settings
// come back at the end.
struct FastHeartbeat {
    SettingGuard period{SettingNo::MFTimerMsec};
    SettingGuard accel{SettingNo::AccelFactor};
    FastHeartbeat()
    {
        GetSettings()[SettingNo::MFTimerMsec].value = "5";
        GetSettings().SetInt(SettingNo::AccelFactor, 0);
    }
};

// A diesel and a boxcar on a main line of their own.
Train& AddTwoCarTrain(Layout& layout)
{
    return *AddTrainOfKinds(layout, AddMainLine(layout), 1, {kDiesel, kBoxcar}, 600);
}

} // namespace

// The real heartbeat on the program's own clocks.
TEST_F(DocTest, TheHeartbeatMovesTheTrainsOfEveryOpenLayout)
{
    FastHeartbeat beat;
    std::vector<CKZMDoc*> docs;
    for (int i = 0; i < 2; ++i) {
        CKZMDoc* doc = New();
        ASSERT_NE(doc, nullptr);
        Layout& layout = doc->GetLayout();
        RunAt(AddTwoCarTrain(layout), 30);
        docs.push_back(doc);
    }
    const int startA = FrontDistance(*docs[0]);
    const int startB = FrontDistance(*docs[1]);
    const int ticks = GetTickCounter();
    CMainFrame& frame = Frame();
    frame.StartHeartbeat();
    ASSERT_TRUE(frame.IsHeartbeatRunning());
    RunLoopUntil([&] {
        return GetTickCounter() > ticks + 20 && FrontDistance(*docs[0]) > startA + 100 &&
               FrontDistance(*docs[1]) > startB + 100;
    });
    EXPECT_GT(GetTickCounter(), ticks + 20);
    // 30 scale mph for about a second: several hundred layout units.
    EXPECT_GT(FrontDistance(*docs[0]), startA + 100);
    EXPECT_GT(FrontDistance(*docs[1]), startB + 100);
}

// The heartbeat's events, two hundred a second, go to the tick alone, not
// through the main frame's handlers; the layout window's frame drawn under
// each paint of the view sends none of its drawing to the documents.
TEST_F(DocTest, TheHeartbeatAndTheFramesDrawingTakeNoWayThroughTheFramesCommands)
{
    FastHeartbeat beat;
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    RunAt(AddTwoCarTrain(doc->GetLayout()), 30);
    CMainFrame& frame = Frame();
    wxWindow* child = doc->GetFirstView() ? doc->GetFirstView()->GetFrame() : nullptr;
    ASSERT_NE(child, nullptr);

    // Counts the events that reach a handler's own table, and passes them on.
    const std::vector<wxEventType> drawing{wxEVT_PAINT, wxEVT_NC_PAINT, wxEVT_ERASE_BACKGROUND};
    struct Counter {
        Counter(wxEvtHandler& h, std::vector<wxEventType> k) : handler(h), kinds(std::move(k))
        {
            for (wxEventType kind : kinds)
                handler.Bind(wxEventTypeTag<wxEvent>(kind), &Counter::Count, this);
        }
        ~Counter()
        {
            for (wxEventType kind : kinds)
                handler.Unbind(wxEventTypeTag<wxEvent>(kind), &Counter::Count, this);
        }
        void Count(wxEvent& e)
        {
            ++count;
            e.Skip();
        }
        wxEvtHandler& handler;
        std::vector<wxEventType> kinds;
        int count = 0;
    };
    int timers = 0;
    int childDrawn = 0;
    int documentDrawn = 0;
    const int ticks = GetTickCounter();
    {
        Counter frameTimers(frame, {wxEVT_TIMER});
        Counter childDrawing(*child, drawing);
        Counter documentDrawing(Manager(), drawing);
        frame.StartHeartbeat();
        EXPECT_TRUE(RunLoopUntil([&] {
            // The whole window drawn again now and then, as when it is uncovered.
            if (childDrawing.count == 0)
                child->Refresh();
            return GetTickCounter() > ticks + 50 && childDrawing.count > 0;
        }));
        frame.StopHeartbeat();
        timers = frameTimers.count;
        childDrawn = childDrawing.count;
        documentDrawn = documentDrawing.count;
    }
    RunAt(*doc->GetLayout().GetTrains().GetTrainAt(0), 0);

    EXPECT_GT(GetTickCounter(), ticks + 50);
    EXPECT_EQ(timers, 0);
    EXPECT_GT(childDrawn, 0);
    EXPECT_EQ(documentDrawn, 0);
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*child);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
}

// With nothing to move the heartbeat waits at its resting period; a train
// given speed, a script started and the user's key each wake it at once,
// and it rests again once they are done.
TEST_F(DocTest, TheHeartbeatRestsWhileNothingMovesAndWakesWhenSomethingStarts)
{
    FastHeartbeat beat;
    SettingGuard idle(SettingNo::IdleTimeSecs);
    GetSettings().SetInt(SettingNo::IdleTimeSecs, 0);
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Train& train = AddTwoCarTrain(layout);
    CMainFrame& frame = Frame();
    frame.StartHeartbeat();
    auto rests = [&frame] { return RunLoopUntil([&frame] { return frame.IsHeartbeatResting(); }); };
    auto awake = [&frame] {
        return !frame.IsHeartbeatResting() && frame.IsHeartbeatRunning() && frame.GetHeartbeatInterval() == 5;
    };
    ASSERT_TRUE(rests());
    EXPECT_TRUE(frame.IsHeartbeatRunning());
    EXPECT_EQ(frame.GetHeartbeatInterval(), kHeartbeatRestMs);

    // A train given speed: awake before it has moved, and while it moves.
    const int start = FrontDistance(*doc);
    RunAt(train, 30);
    EXPECT_TRUE(awake());
    EXPECT_TRUE(RunLoopUntil([&] { return FrontDistance(*doc) > start + 100; }));
    EXPECT_TRUE(awake());
    RunAt(train, 0);
    ASSERT_TRUE(rests());

    // A script started; it ends on the next tick.
    layout.GetScripts().RunImmediate("* one line");
    EXPECT_TRUE(awake());
    ASSERT_TRUE(rests());

    // A key pressed anywhere in the program.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(awake());
    ASSERT_TRUE(rests());

    // Stopped and started again, it starts awake.
    frame.StopHeartbeat();
    EXPECT_FALSE(frame.IsHeartbeatResting());
    frame.StartHeartbeat();
    EXPECT_TRUE(awake());
}

// While only the heartbeat runs (a train moving, nobody at the keys) the
// idle passes ask the menus and tool bars for their states at a slow pace,
// not after every tick; a menu opened shows the state of that moment.
TEST_F(DocTest, OnlyTheHeartbeatRunningAsksTheMenusAtASlowPace)
{
    FastHeartbeat beat;
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Train& train = AddTwoCarTrain(layout);
    CMainFrame& frame = Frame();
    // "Stop All" has something to do only while a train runs.
    const int stopAll = UiIdForCommand(ID_STOP_ALL);
    wxMenu* menu = nullptr;
    wxMenuItem* item = frame.GetMenuBar() ? frame.GetMenuBar()->FindItem(stopAll, &menu) : nullptr;
    ASSERT_TRUE(item && menu);

    // Counts the idle passes that reach the frame and ask it for its states.
    struct IdleCounter : wxEvtHandler {
        explicit IdleCounter(wxWindow& w)
        {
            Bind(wxEVT_IDLE, [this, &w](wxIdleEvent& e) {
                asking += wxUpdateUIEvent::CanUpdate(&w);
                e.Skip();
            });
        }
        int asking = 0;
    } counter(frame);
    frame.PushEventHandler(&counter);
    frame.StartHeartbeat();
    RunAt(train, 30);
    int start = FrontDistance(*doc);
    EXPECT_TRUE(uitest::SettleUntil([&] { return FrontDistance(*doc) > start + 100; }));
    counter.asking = 0;
    start = FrontDistance(*doc);
    const wxLongLong from = wxGetLocalTimeMillis();
    EXPECT_TRUE(uitest::SettleUntil([&] { return FrontDistance(*doc) > start + 400; }));
    const long elapsed = (wxGetLocalTimeMillis() - from).ToLong();
    // Four times a second; after every tick it would be a hundred times.
    EXPECT_LE(counter.asking, elapsed / 250 + 3) << counter.asking << " times in " << elapsed << " ms";

    // The train stops: the menu opened at once shows nothing left to stop.
    RunAt(train, 0);
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    open.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(open);
    EXPECT_FALSE(item->IsEnabled());
    frame.PopEventHandler();
}

// Nor does each tick bring an idle pass of its own: the toolkit's wake after
// every heartbeat comes through at that slow pace only. The program's own
// loop runs here, as it runs the idle passes.
TEST_F(DocTest, TheHeartbeatsTicksBringNoIdlePassEach)
{
    FastHeartbeat beat;
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Train& train = AddTwoCarTrain(layout);
    CMainFrame& frame = Frame();
    frame.StartHeartbeat();
    RunAt(train, 30);
    const int start = FrontDistance(*doc);
    ASSERT_TRUE(RunLoopUntil([&] { return FrontDistance(*doc) > start + 100; }));

    wxGUIEventLoop loop;
    // Counts the idle passes and ends the loop after two hundred ticks.
    struct Watch : wxEventFilter {
        int FilterEvent(wxEvent& e) override
        {
            if (e.GetEventType() == wxEVT_IDLE && e.GetEventObject() == wxTheApp)
                ++passes;
            if (e.GetEventType() == wxEVT_TIMER && GetTickCounter() >= until && loop->IsRunning())
                loop->Exit();
            return Event_Skip;
        }
        wxGUIEventLoop* loop = nullptr;
        int until = 0;
        int passes = 0;
    } watch;
    watch.loop = &loop;
    const int ticks = GetTickCounter();
    watch.until = ticks + 200;
    wxTimer bound;
    bound.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    bound.StartOnce(uitest::kWaitMs);
    wxEvtHandler::AddFilter(&watch);
    const wxLongLong from = wxGetLocalTimeMillis();
    loop.Run();
    const long elapsed = (wxGetLocalTimeMillis() - from).ToLong();
    wxEvtHandler::RemoveFilter(&watch);
    bound.Stop();
    RunAt(train, 0);
    ASSERT_GE(GetTickCounter(), ticks + 200);
    // Four times a second, and a few for what else came; after every tick
    // it would be two hundred.
    EXPECT_LE(watch.passes, elapsed / 250 + 10)
        << watch.passes << " idle passes in " << elapsed << " ms, " << GetTickCounter() - ticks
        << " ticks";
}

} // namespace doctest
