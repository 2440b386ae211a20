// The view with running trains: the follow step rule, one table turning in
// the whole program (and a refused start that leaves none turning),
// grabbing and clicking cars, and the run tool's switch thrown on the press.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "doc/ViewTestFixture.h"
#include "foundation/ModelServices.h"
#include "script/RecorderAction.h"
#include "foundation/Settings.h"
#include "doc/KZMDocManager.h"
#include "track/Jxn.h"
#include "track/LayoutLinks.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/CarClipShapes.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

// Records what the model asks of the program: recorder notes and sounds.
struct ModelProbe : ModelServices {
    ModelProbe() { before = SetModelServices(this); }
    ~ModelProbe() override { SetModelServices(before); }
    bool IsRecordingScript() override { return true; }
    void RecordTrainAction(Train&, const RecorderAction& action) override
    {
        notes.push_back(action.type);
    }
    void PlayNamedSound(const CString& name) override { sounds.push_back(name); }
    ModelServices* before = nullptr;
    std::vector<int> notes;
    std::vector<CString> sounds;
};

// A tool of the base alone, its car-drag steps open to the test.
struct CarTool : Tool {
    CarTool() : Tool(ToolKind::Edit) { previous = SetCurrentTool(this); }
    ~CarTool() override { SetCurrentTool(previous); }
    void MoveTo(CKZMView& view, const CPoint& layout)
    {
        CPoint p = layout;
        view.LogicalToDevice(&p, 1);
        AttachView(&view);
        m_move = {wxPoint(p.x, p.y), layout};
        DragCarTo(m_move.pixel);
    }
    Tool* previous = nullptr;
};

class ViewTrainsTest : public ViewTest {
protected:
    void SetUp() override
    {
        view = OpenView();
        ASSERT_NE(view, nullptr);
        layout = view->GetLayout();
    }
    void TearDown() override { view->StopTableRotation(); }

    // A table of radius 300 at (2500, 1200) with its bridge across it and
    // one ray leaving it to the east.
    Turntable* AddTable()
    {
        Tracks& t = layout->GetTracks();
        const int s = AddJxn(t, 2200, 1200), e = AddJxn(t, 2800, 1200);
        const int bridge = AddTrack(t, s, e);
        auto* table =
            dynamic_cast<Turntable*>(t.GetCtrList().GetAt(t.NewTurntable(2500, 1200, 300, bridge)));
        const int rim = AddJxn(t, 2500, 1500), far = AddJxn(t, 2500, 2200);
        ray = AddTrack(t, rim, far);
        t.RebuildAllJxnLinks();
        table->ResolveLinks();
        return table;
    }
    CPoint Pixel(CPoint p) const
    {
        view->LogicalToDevice(&p, 1);
        return p;
    }
    static void Mouse(CKZMView& v, wxEventType type, const CPoint& at)
    {
        SendMouse(v, type, wxPoint(at.x, at.y));
    }

    CKZMView* view = nullptr;
    Layout* layout = nullptr;
    int ray = 0;
};

} // namespace

TEST(FollowStepTest, HalvesFarDistancesAndCreepsNearOnes)
{
    struct Case {
        int d, limit, step;
    } cases[] = {
        {0, 10, 0},     {5, 10, 1},      {-5, 10, -1},    {61, 100, 2},  {-61, 100, -2},
        {201, 300, 4},  {-201, 300, -4}, {60, 100, 1},    {200, 300, 2}, {11, 10, 5},
        {-301, 10, -150}, {3, 1, 1},     {2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " limit " << c.limit);
        EXPECT_EQ(CKZMView::FollowStep(c.d, c.limit), c.step);
    }
}

TEST_F(ViewTrainsTest, FollowsTheFrontCarOnlyInsideTheLayout)
{
    // A long track to the far corner; the view is at the top left.
    Tracks& t = layout->GetTracks();
    const int track = AddTrack(t, AddJxn(t, 100, 2000), AddJxn(t, 4000, 2000));
    Train* train = AddTrainOfCars(*layout, 7, {1}, track, 3000);
    view->autoFollow = true;
    view->fit = false;
    view->ScrollToPixels(wxPoint(0, 0));
    const wxPoint start = view->GetScrollPixels();
    // Out of sight: the view closes in by halves.
    ASSERT_TRUE(view->KeepTrainInView(*train, true, 0));
    const wxPoint first = view->GetScrollPixels() - start;
    EXPECT_GT(first.x, 100);
    EXPECT_GT(first.y, 100);

    // Following off, or fitted: nothing moves.
    view->autoFollow = false;
    EXPECT_FALSE(view->KeepTrainInView(*train, true, 0));
    view->autoFollow = true;

    // A car at the layout's right edge never scrolls the view.
    Car* car = train->GetCar(0);
    TrkPos pos;
    pos.TrkPosOnTrack(&t, track, 3900, false);
    car->SetPosition(pos, true);
    layout->SetWidth(car->rect.right);
    EXPECT_FALSE(view->KeepTrainInView(*train, true, 0));
}

TEST_F(ViewTrainsTest, OneTableTurnsAtATimeAndASecondRequestStopsIt)
{
    ModelProbe probe;
    Turntable* table = AddTable();
    // A selected train for the recorder.
    Train* train = AddTrainOfCars(*layout, 3, {1}, ray, 600);
    layout->GetTrains().SelectTrain(train);

    view->StartTableRotation(table->id, 0, nullptr, false);
    ASSERT_EQ(CKZMView::GetRotatingTable(), table);
    EXPECT_EQ(probe.notes, std::vector<int>({11}));

    // Another view's request stops the table turning, whichever view asks.
    CKZMView* other = OpenSample();
    ASSERT_NE(other, nullptr);
    other->StartTableRotation(1, 0, nullptr, false);
    EXPECT_EQ(CKZMView::GetRotatingTable(), nullptr);
    EXPECT_EQ(probe.notes, std::vector<int>({11, 13}));

    // Timer ticks turn it until it arrives, then it ends by itself once.
    view->StartTableRotation(table->id, 0, nullptr, false);
    ASSERT_EQ(CKZMView::GetRotatingTable(), table);
    for (int i = 0; i < 5000 && CKZMView::GetRotatingTable(); ++i)
        view->OnTableTimer();
    EXPECT_EQ(CKZMView::GetRotatingTable(), nullptr);
    EXPECT_EQ(probe.notes, std::vector<int>({11, 13, 11, 13}));
    view->StopTableRotation();
    EXPECT_EQ(probe.notes.size(), 4u);
}

TEST_F(ViewTrainsTest, ARefusedStartLeavesNoTableTurning)
{
    ModelProbe probe;
    Turntable* table = AddTable();
    // A long car across the bridge end at the ray fouls the bridge.
    Train* train = AddTrainOfCars(*layout, 3, {1}, ray, 40);
    train->GetCar(0)->SetLength(400);
    TrkPos pos;
    pos.TrkPosOnTrack(&layout->GetTracks(), ray, 40, false);
    train->GetCar(0)->SetPosition(pos, true);
    layout->GetTrains().SelectTrain(train);
    // Lined up with the ray first.
    CPoint rim(2500, 1500);
    table->TurnToJxn(layout->GetTracks().FindJxnAt(rim, 2));
    table->ResolveLinks();
    ASSERT_TRUE(layout->IsJxnOccupied(table->GetBridgeJxnNumber(1), 0) ||
                layout->IsJxnOccupied(table->GetBridgeJxnNumber(0), 0));

    Recorder status;
    view->StartTableRotation(table->id, 0, nullptr, false);
    EXPECT_EQ(CKZMView::GetRotatingTable(), nullptr);
    EXPECT_TRUE(status.StatusContains("Cannot move bridge -- track fouled"));
    // The stop that follows has no rotation to end: no note, no event.
    view->StopTableRotation();
    EXPECT_TRUE(probe.notes.empty());

    // Once the track is clear the next request starts the table.
    layout->GetTrains().RemoveTrain(train, true, false);
    view->StartTableRotation(table->id, 0, nullptr, false);
    EXPECT_EQ(CKZMView::GetRotatingTable(), table);
}

TEST_F(ViewTrainsTest, DraggingACarPushesItsTrainIntoAnotherAndCouples)
{
    ModelProbe probe;
    Tracks& t = layout->GetTracks();
    const int track = AddTrack(t, AddJxn(t, 100, 600), AddJxn(t, 2000, 600));
    Train* pushed = AddTrainOfCars(*layout, 1, {1}, track, 400);
    AddTrainOfCars(*layout, 2, {2}, track, 700);
    view->displayFlags |= VF_TRAINS;
    CarTool tool;
    const CPoint grab = pushed->GetCar(0)->rect.CenterPoint();
    ASSERT_TRUE(tool.OnLButtonDown(*view, wxPoint(Pixel(grab).x, Pixel(grab).y), 0) == false);
    EXPECT_TRUE(pushed->flags & kTrainDraggedFlag);
    for (int x = grab.x + 20; x <= grab.x + 400 && layout->GetTrains().GetCount() > 1; x += 20)
        tool.MoveTo(*view, CPoint(x, grab.y));
    EXPECT_EQ(layout->GetTrains().GetCount(), 1);
    EXPECT_EQ(layout->GetTrains().GetTrainAt(0)->GetCarCount(), 2);
    EXPECT_EQ(probe.sounds, std::vector<CString>({"IDR_COUPLE_WAVE"}));
    // The release gives up the capture and lets the car go.
    tool.OnLButtonUp(tool.GetMovePoint().pixel, 0);
    EXPECT_FALSE(layout->GetTrains().GetTrainAt(0)->flags & kTrainDraggedFlag);
}

TEST_F(ViewTrainsTest, AClickOnACouplingUncouplesAndOnACarSelects)
{
    Tracks& t = layout->GetTracks();
    const int track = AddTrack(t, AddJxn(t, 100, 600), AddJxn(t, 2000, 600));
    Train* train = AddTrainOfCars(*layout, 1, {1, 2}, track, 600);
    view->displayFlags |= VF_TRAINS;
    CarTool tool;
    const Car* front = train->GetCar(0);
    const CPoint onCar = front->GetCarOutline().centre;
    CKZMDoc* doc = view->GetKZMDoc();
    doc->SetCarMarker(false);
    layout->GetTrains().SetTrainsChanged(false);
    Mouse(*view, wxEVT_LEFT_DOWN, Pixel(onCar));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    Mouse(*view, wxEVT_LEFT_UP, Pixel(onCar));
    EXPECT_EQ(layout->GetTrains().GetSelectedTrain(), train);
    EXPECT_EQ(train->GetSelectedCarIndex(), 0);
    EXPECT_EQ(layout->GetTrains().GetCount(), 1);
    // The document heard of the new selection: its car mark is on.
    EXPECT_TRUE(doc->IsCarMarkerOn());
    EXPECT_TRUE(layout->GetTrains().AreTrainsChanged());

    // Between the two cars: the train is cut there.
    const CPoint coupling((front->GetCarOutline().centre.x + train->GetCar(1)->GetCarOutline().centre.x) / 2,
                          600);
    Mouse(*view, wxEVT_LEFT_DOWN, Pixel(coupling));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    layout->GetTrains().SetTrainsChanged(false);
    Mouse(*view, wxEVT_LEFT_UP, Pixel(coupling));
    EXPECT_EQ(layout->GetTrains().GetCount(), 2);
    EXPECT_TRUE(layout->GetTrains().AreTrainsChanged());
}

TEST_F(ViewTrainsTest, RunToolThrowsOnThePressAndNotOnTheRelease)
{
    Tracks& t = layout->GetTracks();
    // A third track at (900, 100) makes the joint a switch.
    CPoint joint(900, 100);
    const int b = t.FindJxnAt(joint, 2);
    AddTrack(t, b, AddJxn(t, 1700, 100));
    t.RebuildAllJxnLinks();
    Jxn* sw = t.FindJxn(b);
    ASSERT_GT(sw->GetRouteCount(), 1);
    Tool& run = GetCurrentTool();
    ASSERT_TRUE(run.IsRunTool());
    const int before = sw->GetCurrentRoute();
    const CPoint at = Pixel(CPoint(900, 100));
    Mouse(*view, wxEVT_LEFT_DOWN, at);
    const int thrown = sw->GetCurrentRoute();
    EXPECT_NE(thrown, before);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    Mouse(*view, wxEVT_LEFT_UP, at);
    EXPECT_EQ(sw->GetCurrentRoute(), thrown);

    // A switch under a car is not thrown.
    CPoint onTrack(500, 100);
    const int track = t.FindTrackAt(onTrack, 2);
    Train* train = AddTrainOfCars(*layout, 5, {1}, track, 780);
    ASSERT_TRUE(layout->IsJxnOccupied(b, 0));
    EXPECT_TRUE(view->ThrowJunction(b, false, -1, true));
    EXPECT_EQ(sw->GetCurrentRoute(), thrown);
    layout->GetTrains().RemoveTrain(train, true, false);
}

// A run-tool click on bare ground with something selected only clears the
// selection, the selected car with it, and the document hears of it.
TEST_F(ViewTrainsTest, RunToolClickWithASelectionClearsItAndTheCar)
{
    Tracks& t = layout->GetTracks();
    CPoint onTrack(500, 100);
    const int track = t.FindTrackAt(onTrack, 2);
    ASSERT_GT(track, 0);
    Train* train = AddTrainOfCars(*layout, 5, {1}, track, 300);
    layout->GetTrains().SelectCar(train->GetCar(0));
    t.FindTrack(track)->flags |= RRF_SELECTED;
    ASSERT_TRUE(GetCurrentTool().IsRunTool());
    CKZMDoc* doc = view->GetKZMDoc();
    doc->SetCarMarker(false);
    const CPoint bare = Pixel(CPoint(1300, 900));
    Mouse(*view, wxEVT_LEFT_DOWN, bare);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    Mouse(*view, wxEVT_LEFT_UP, bare);
    EXPECT_FALSE(t.FindTrack(track)->flags & RRF_SELECTED);
    EXPECT_EQ(train->GetSelectedCarIndex(), -1);
    EXPECT_TRUE(doc->IsCarMarkerOn());
    layout->GetTrains().RemoveTrain(train, true, false);
}

// A train pushed by the mouse across a layout link goes over to the
// partner layout, as a running one does: the partner is opened and holds it.
TEST_F(ViewTest, ATrainDraggedAcrossALinkIsHandedToThePartnerLayout)
{
    const fs::path first = dir.Path() / "first.kzm";
    const fs::path second = dir.Path() / "second.kzm";
    MakeLayoutFile(first, "First", "", true);
    MakeLayoutFile(second, "Second", "", true);
    CKZMDoc* doc = Open(second);
    ASSERT_NE(doc, nullptr);
    CKZMView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    view->displayFlags |= VF_TRAINS;
    Layout& layout = doc->GetLayout();
    Track* linked = nullptr;
    for (CObj* obj : layout.GetTracks().GetTrackList().Items())
        if (auto* t = dynamic_cast<Track*>(obj); t && t->HasLink())
            linked = t;
    ASSERT_NE(linked, nullptr);
    Train* train = layout.GetTrains().GetTrainAt(layout.GetTrains().CreateTrain(true, true));
    ASSERT_NE(train, nullptr);
    TrkPos pos;
    pos.TrkPosOnTrack(&layout.GetTracks(), linked->id, 200, false);
    train->GetCars()[0].SetPosition(pos, true);
    train->ArrangeCars(false);

    CarTool tool;
    CPoint grab = train->GetCar(0)->rect.CenterPoint();
    view->LogicalToDevice(&grab, 1);
    tool.OnLButtonDown(*view, wxPoint(grab.x, grab.y), 0);
    // Along the track, past its far end where the link is.
    const CPoint from = train->GetCar(0)->rect.CenterPoint();
    const CPoint to = linked->GetEndPoint(1);
    const auto partner = [&] { return FindDocByPath(CString(first.string().c_str())); };
    for (int i = 1; i <= 60 && !partner(); ++i) {
        const double f = i / 40.0;
        tool.MoveTo(*view, CPoint(from.x + static_cast<int>((to.x - from.x) * f),
                                  from.y + static_cast<int>((to.y - from.y) * f)));
        Pump();
    }
    tool.OnLButtonUp(tool.GetMovePoint().pixel, 0);
    CKZMDoc* other = partner();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetLayout().GetTrains().GetCount(), 1);
    GetLayoutLinks().Clear();
}

// A paint draws only the cars whose drawing can reach its area: those in
// sight it does not reach keep the hiding shapes they recorded when last
// drawn, those it draws record theirs afresh, and a car out of sight has
// none left.
TEST_F(ViewTrainsTest, APaintKeepsTheHidingShapesOfTheCarsItDoesNotReach)
{
    CKZMView* sample = OpenSample();
    ASSERT_NE(sample, nullptr);
    Trains& trains = sample->GetLayout()->GetTrains();
    sample->ZoomToFit();
    wxBitmap bitmap(64, 64);
    wxMemoryDC dc(bitmap);
    // The cars read from the file are placed when first drawn.
    sample->DrawOverlayLayer(dc, nullptr);
    const CRect visible = sample->GetVisibleRect();
    // Two cars in sight, of two trains, beyond the reach of each other's drawing.
    const int reach = 2 * sample->CarDrawingMargin();
    const Car* a = nullptr;
    const Car* b = nullptr;
    for (int i = 0; i < trains.GetCount() && !b; ++i)
        for (const Car& car : trains.GetTrainAt(i)->GetCars()) {
            CRect meet;
            if (!meet.IntersectRect(car.rect, visible))
                continue;
            CRect near = car.rect;
            near.InflateRect(reach, reach);
            if (!a)
                a = &car;
            else if (car.GetTrain() != a->GetTrain() && !meet.IntersectRect(near, a->rect))
                b = &car;
        }
    ASSERT_TRUE(a && b) << "two trains in sight";
    constexpr int32_t kNoCar = 987654;
    ClipDataList& clips = GetCarClipShapes();
    clips.ClearClipShapes();
    const CPoint corner[] = {{0, 0}, {10, 0}, {10, 10}};
    for (int32_t key : {a->id, b->id, kNoCar})
        clips.AddPolygon(corner, 3, key);
    CRect around = b->rect;
    sample->DrawOverlayLayer(dc, &around);
    EXPECT_TRUE(clips.HasKey(a->id)) << "not reached: kept";
    EXPECT_FALSE(clips.HasKey(b->id)) << "drawn afresh, under nothing";
    EXPECT_FALSE(clips.HasKey(kNoCar)) << "not in sight: gone";
    // The whole view painted: every car afresh.
    sample->DrawOverlayLayer(dc, nullptr);
    EXPECT_FALSE(clips.HasKey(a->id));
}
