// The Loco View over the sample and over a long layout: the pane opens from
// its command and follows the selected train; the detail picture is made
// off the user-interface thread from a snapshot, one render at a time, into
// one kept surface, and is made again as the camera travels; the wheel and
// the controls dialog change the camera; the camera text is kept in its
// setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <cairo.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "app/FrameDockArt.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "common/ScopedSetting.h"
#include "common/WheelNotch.h"
#include "doc/Heartbeat.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "panels/CarBmapHandler.h"
#include "panels/ControlBarFixture.h"
#include "panels/LocoViewCtrl.h"
#include "panels/LocoViewPane.h"
#include "panels/TrainTreeBar.h"
#include "view/DisplayFlags.h"
#include "scenery/GeomUtil.h"
#include "scenery/PlaneHomography.h"
#include "track/DrawLocks.h"
#include "track/Jxn.h"
#include "track/LayoutUnits.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/JumpTrainSlot.h"
#include "trains/SpeedController.h"
#include "ui/PictureCompare.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/SliderDrag.h"

namespace locoviewtest {

using controlbarfixture::ControlBarTest;
using doctest::ViewTest;

uint32_t PixelAt(const SurfacePicture& p, int x, int y)
{
    cairo_surface_flush(p.Get());
    const unsigned char* row =
        cairo_image_surface_get_data(p.Get()) + y * cairo_image_surface_get_stride(p.Get());
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

class LocoViewTest : public ControlBarTest {
protected:
    void SetUp() override
    {
        ControlBarTest::SetUp();
        if (HasFatalFailure())
            return;
        frame = GetKZMApp()->MainFrame();
        ASSERT_NE(frame, nullptr);
        bar = dynamic_cast<LVBar*>(frame->GetPaneWindow(ID_PANE_LOCO_VIEW));
        ASSERT_NE(bar, nullptr);
        GetHeadingAnimator().Reset();
    }
    void TearDown() override
    {
        if (bar && frame && frame->IsPaneShown(bar))
            SendFrameCommand(ID_LOCO_VIEW);
        if (wxWindow* trains = frame ? frame->GetPaneWindow(ID_PANE_TRAINS) : nullptr)
            if (frame->IsPaneShown(trains))
                SendFrameCommand(ID_TRAIN_TREE);
        ControlBarTest::TearDown();
    }
    void SendFrameCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(command);
        uitest::Settle(100);
    }
    void OpenLocoView()
    {
        SendFrameCommand(ID_LOCO_VIEW);
        ASSERT_TRUE(frame->IsPaneShown(bar));
        ASSERT_EQ(bar->GetCtrl().GetDoc(), doc);
    }
    LVControlsDlg* ControlsDialog()
    {
        ModelessMgr* modeless = doc->GetFirstView()->GetModelessMgr();
        return dynamic_cast<LVControlsDlg*>(modeless->FindDialog(IDD_LOCO_VIEW_CONTROLS));
    }

    ScopedSetting camera{SettingNo::LVSettings, ""};
    ScopedSetting wheel{SettingNo::LVMouseWheel, "1"};
    ScopedSetting dataFolder{SettingNo::DataDirectory6, VM_SOURCE_DIR "/data"};
    CMainFrame* frame = nullptr;
    LVBar* bar = nullptr;
};

TEST_F(LocoViewTest, FollowsTheSelectedTrainOnlyWhileShown)
{
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    EXPECT_TRUE(ctrl.IsTimerRunning());
    EXPECT_TRUE(ctrl.GetLayoutImage().IsOk());
    // The sample is smaller than the detail square: one picture of all of it.
    EXPECT_TRUE(ctrl.HasDetailImage());
    const Layout& layout = doc->GetLayout();
    EXPECT_EQ(ctrl.GetRenderedRect(), CRect(0, 0, layout.GetWidth(), layout.GetHeight()));
    ctrl.Step();
    ASSERT_EQ(ctrl.GetSnapshot().cars.size(), train->GetCars().size());
    const LocoViewCar& first = ctrl.GetSnapshot().cars[0];
    EXPECT_EQ(ctrl.Camera().x, first.centre.x);
    EXPECT_EQ(ctrl.Camera().y, first.centre.y);
    EXPECT_EQ(ctrl.Camera().heading, first.heading);

    // Hidden, the pane lets the document go and its timer stops; a train
    // chosen meanwhile does not bring it back.
    SendFrameCommand(ID_LOCO_VIEW);
    EXPECT_FALSE(frame->IsPaneShown(bar));
    EXPECT_FALSE(ctrl.IsTimerRunning());
    EXPECT_EQ(ctrl.GetDoc(), nullptr);
    GetCtlPanelMgr().SetCurrentTrain(train);
    uitest::Settle(100); // a short while for a view that must not come back
    EXPECT_EQ(ctrl.GetDoc(), nullptr);
    EXPECT_FALSE(ctrl.IsTimerRunning());
}

// With nothing moving the view paints nothing more over several ticks and
// its timer waits with the resting heartbeat; the train given speed wakes
// both, and the view is drawn again as it follows the train.
TEST_F(LocoViewTest, RestsWhileNothingMovesAndDrawsAgainWhenTheTrainRuns)
{
    ScopedSetting period(SettingNo::MFTimerMsec, "5");
    ScopedSetting idle(SettingNo::IdleTimeSecs, "0");
    OpenLocoView();
    const bool wasRunning = frame->IsHeartbeatRunning();
    frame->StartHeartbeat();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    ASSERT_TRUE(uitest::SettleUntil([&] {
        return frame->IsHeartbeatResting() && ctrl.GetTimerInterval() == kHeartbeatRestMs;
    }));
    const int paints = ctrl.GetPaintCount();
    const int ticks = GetTickCounter();
    ASSERT_TRUE(uitest::SettleUntil([&] { return GetTickCounter() >= ticks + 3; }));
    EXPECT_EQ(ctrl.GetPaintCount(), paints);
    EXPECT_TRUE(ctrl.IsTimerRunning());

    const int x = ctrl.Camera().x, y = ctrl.Camera().y;
    train->SetDesiredSpeed(MphToRRUPerSec(30));
    train->ApplySpeed();
    EXPECT_FALSE(frame->IsHeartbeatResting());
    EXPECT_EQ(ctrl.GetTimerInterval(), CLocoViewCtrl::kStepMs);
    EXPECT_TRUE(uitest::SettleUntil([&] {
        return ctrl.GetPaintCount() > paints + 2 && (ctrl.Camera().x != x || ctrl.Camera().y != y);
    }));
    train->Stop(true);
    EXPECT_TRUE(uitest::SettleUntil([&] { return frame->IsHeartbeatResting(); }));
    if (!wasRunning)
        frame->StopHeartbeat();
}

// The frame is painted under the Loco View each time the view draws; such
// a paint draws none of the frame's docked parts, while one over the whole
// frame draws them.
TEST_F(LocoViewTest, ItsPaintsLeaveTheFramesDockedPartsAlone)
{
    OpenLocoView();
    auto* dock = dynamic_cast<CFrameDockManager*>(&frame->GetAuiManager());
    ASSERT_NE(dock, nullptr);
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    uitest::Settle(100);
    const wxRect inFrame(frame->ScreenToClient(ctrl.ClientToScreen(wxPoint(0, 0))), ctrl.GetClientSize());
    EXPECT_FALSE(dock->DrawsIn(inFrame));
    EXPECT_TRUE(dock->DrawsIn(wxRect(inFrame).Inflate(20)));

    const int framePaints = dock->GetFramePaints(), drawn = dock->GetPaintsDrawn();
    const int paints = ctrl.GetPaintCount();
    ctrl.Refresh();
    ASSERT_TRUE(uitest::SettleUntil([&] { return ctrl.GetPaintCount() > paints && dock->GetFramePaints() > framePaints; }));
    uitest::Settle(100);
    EXPECT_EQ(dock->GetPaintsDrawn(), drawn);
    const int framePaintsAfter = dock->GetFramePaints();

    frame->Refresh();
    EXPECT_TRUE(uitest::SettleUntil([&] {
        return dock->GetFramePaints() > framePaintsAfter && dock->GetPaintsDrawn() > drawn;
    }));
}

// A step draws the Loco View at once and only it: what else waits to be
// painted (here the layout view) is painted with the toolkit's next frame,
// not inside the step, and the screen shows the step's picture right away.
TEST_F(LocoViewTest, AStepDrawsOnlyItselfAtOnce)
{
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    wxWindow* canvas = doc->GetFirstView()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(ctrl));
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    uitest::Settle(100);
    const wxRect onScreen(ctrl.ClientToScreen(wxPoint(0, 0)), ctrl.GetClientSize());
    const wxImage before = GrabScreenRect(onScreen);
    struct PaintCounter : wxEventFilter {
        int FilterEvent(wxEvent& e) override
        {
            paints += e.GetEventType() == wxEVT_PAINT && e.GetEventObject() == canvas;
            return Event_Skip;
        }
        wxWindow* canvas = nullptr;
        int paints = 0;
    } counter;
    counter.canvas = canvas;
    wxEvtHandler::AddFilter(&counter);
    canvas->Refresh(false);
    const int drawn = ctrl.GetPaintCount();
    ctrl.Camera().zoom *= 1.5;
    ctrl.Step();
    const int paintedInStep = counter.paints;
    const wxImage after = GrabScreenRect(onScreen);
    const bool paintedLater = uitest::SettleUntil([&] { return counter.paints > 0; });
    wxEvtHandler::RemoveFilter(&counter);
    EXPECT_EQ(ctrl.GetPaintCount(), drawn + 1);
    EXPECT_EQ(paintedInStep, 0);
    EXPECT_TRUE(paintedLater);
    // The step's own picture, drawn again here, is what the screen showed.
    SurfacePicture frame(onScreen.width, onScreen.height);
    ctrl.RenderFrame(frame.Get(), CRect(0, 0, onScreen.width, onScreen.height));
    cairo_surface_flush(frame.Get());
    wxImage expected(onScreen.width, onScreen.height);
    for (int y = 0; y < onScreen.height; ++y)
        for (int x = 0; x < onScreen.width; ++x) {
            const uint32_t p = PixelAt(frame, x, y);
            expected.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    EXPECT_GT(uitest::DifferingPixels(before, after), 0);
    EXPECT_LE(uitest::DifferingPixels(expected, after), 0);
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*bar)), "");
}

TEST_F(LocoViewTest, WheelChangesHeightOrZoomWithinTheirRanges)
{
    OpenLocoView();
    LocoViewCamera& c = bar->GetCtrl().Camera();
    struct Case {
        const char* mode;
        double start;
        std::vector<int> notches; // > 0 away from the user
        double LocoViewCamera::*field;
        std::vector<double> after;
    };
    const Case cases[] = {
        {"1", 98, {-120, -120, 120}, &LocoViewCamera::vertical, {100, 100, 96}},
        {"1", 2, {120, 120}, &LocoViewCamera::vertical, {0, 0}},
        {"2", 6.5, {120, -120}, &LocoViewCamera::zoom, {7.8, 6.5}},
        {"2", 9.5, {120, 120}, &LocoViewCamera::zoom, {10, 10}},
        {"2", 1.1, {-120}, &LocoViewCamera::zoom, {1}},
        {"0", 6.5, {120}, &LocoViewCamera::zoom, {6.5}},
    };
    for (const Case& k : cases) {
        ScopedSetting mode(SettingNo::LVMouseWheel, k.mode);
        c.*k.field = k.start;
        for (size_t i = 0; i < k.notches.size(); ++i) {
            wxMouseEvent turn(wxEVT_MOUSEWHEEL);
            turn.m_wheelRotation = k.notches[i];
            turn.m_wheelDelta = 120;
            bar->GetCtrl().GetEventHandler()->ProcessEvent(turn);
            EXPECT_NEAR(c.*k.field, k.after[i], 1e-9) << "mode " << k.mode << " from " << k.start;
        }
    }
}

TEST_F(LocoViewTest, ControlsDialogEditsTheCamera)
{
    OpenLocoView();
    LocoViewCamera& c = bar->GetCtrl().Camera();
    ResetLocoViewControls(c);
    SendFrameCommand(ID_LV_CONTROLS);
    LVControlsDlg* dlg = ControlsDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsShown());
    EXPECT_EQ(dlg->GetTitle(), "Loco View Controls");
    auto slider = [&](int id) { return dynamic_cast<wxSlider*>(dlg->FindWindow(id)); };
    auto label = [&](int id) {
        auto* t = dynamic_cast<wxStaticText*>(dlg->FindWindow(id));
        return t ? CString(t->GetLabel().utf8_string()) : CString("?");
    };
    ASSERT_NE(slider(1940), nullptr);
    EXPECT_EQ(slider(1940)->GetValue(), 61); // 6.5 on 1..10, truncated
    EXPECT_EQ(label(1942), "6.5");
    EXPECT_EQ(label(1943), "45 deg");
    EXPECT_EQ(label(1948), "50 %");
    EXPECT_EQ(label(1949), "400");

    struct Move {
        int id, position;
        const char* label;
        int labelId;
        double LocoViewCamera::*field;
        double value;
    };
    const Move moves[] = {
        {1952, 49, "ahead", 1954, &LocoViewCamera::sight, 0},
        {1952, 100, "R 180 deg", 1954, &LocoViewCamera::sight, -180},
        {1952, 0, "L 180 deg", 1954, &LocoViewCamera::sight, 180},
        {1952, 75, "R 90 deg", 1954, &LocoViewCamera::sight, -90},
        {1940, 100, "10.0", 1942, &LocoViewCamera::zoom, 10},
        {1941, 50, "45 deg", 1943, &LocoViewCamera::tilt, 44.5},
        {1947, 0, "1", 1949, &LocoViewCamera::depth, 1},
    };
    for (const Move& m : moves) {
        // As the toolkit reports a dragged thumb.
        slider(m.id)->SetValue(m.position);
        wxCommandEvent moved(wxEVT_SLIDER, m.id);
        moved.SetInt(m.position);
        moved.SetEventObject(slider(m.id));
        slider(m.id)->GetEventHandler()->ProcessEvent(moved);
        EXPECT_EQ(label(m.labelId), m.label) << m.id << " at " << m.position;
        EXPECT_NEAR(c.*m.field, m.value, 1e-9) << m.id << " at " << m.position;
    }
    EXPECT_EQ(slider(1952)->GetValue(), 75);

    // Reset to defaults: the setting holds the default text at once, and the
    // open dialog shows it.
    SendFrameCommand(ID_LV_RESET);
    EXPECT_EQ(GetSettings()[SettingNo::LVSettings].value, "6.5,45,400,50,6000,0");
    EXPECT_EQ(label(1954), "ahead");
    EXPECT_EQ(slider(1940)->GetValue(), 61);

    // Controls... while it shows closes it.
    SendFrameCommand(ID_LV_CONTROLS);
    EXPECT_EQ(ControlsDialog(), nullptr);
}

TEST_F(LocoViewTest, ContextMenuShowsTheSettings)
{
    ScopedSetting flip(SettingNo::LVFlipOnReverse, "1");
    ScopedSetting follow(SettingNo::LVFollowSelected, "0");
    ScopedSetting zoom(SettingNo::LVMouseWheel, "2");
    std::unique_ptr<wxMenu> menu(LVBar::MakePopupMenu());
    auto item = [](int command) { return LVBar::PopupItemId(command); };
    EXPECT_TRUE(menu->IsChecked(item(ID_LV_FLIP)));
    EXPECT_FALSE(menu->IsChecked(item(ID_LV_FOLLOW)));
    EXPECT_TRUE(menu->IsChecked(item(ID_LV_WHEEL_ZOOM)));
    EXPECT_FALSE(menu->IsChecked(item(ID_LV_WHEEL_SCROLL)));
    for (int id : {ID_LV_CONTROLS, ID_LV_FLIP, ID_LV_FOLLOW, ID_LV_WHEEL_SCROLL, ID_LV_WHEEL_ZOOM,
                   ID_LV_RESET, ID_LV_RELOAD}) {
        EXPECT_NE(menu->FindItem(item(id)), nullptr) << id;
        EXPECT_EQ(LVBar::CommandOfPopupItem(item(id)), id);
    }
}

// A long layout of its own, the surface on a frame of the test's, driven
// step by step.
class LocoViewRenderTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = OpenView(40000, 6000);
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        host = new wxFrame(nullptr, wxID_ANY, "Loco View test", wxDefaultPosition, wxSize(400, 300));
        ctrl = new CLocoViewCtrl(host, ID_LOCO_VIEW_CTRL);
        ctrl->SetSize(400, 300);
    }
    void TearDown() override
    {
        if (host)
            host->Destroy();
        doctest::Pump();
        ViewTest::TearDown();
    }
    // Takes a finished render.
    void Finish()
    {
        ctrl->GetRenderer().Join();
        ctrl->UpdateOverlay();
    }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    wxFrame* host = nullptr;
    CLocoViewCtrl* ctrl = nullptr;
};

TEST_F(LocoViewRenderTest, TravelRendersTheDetailAgainNearItsEdge)
{
    ctrl->AttachDoc(doc);
    ctrl->StopTimer();
    ASSERT_TRUE(ctrl->HasDetailImage());
    EXPECT_EQ(ctrl->GetDetailImage().Width(), 3000);
    EXPECT_EQ(ctrl->GetDetailImage().Height(), 1500);
    const int madeFirst = ctrl->GetRenderer().SurfacesMade();
    LocoViewCamera& c = ctrl->Camera();
    c.y = 3000;
    for (int x = 6000; x <= 26000; x += 100) {
        c.x = x;
        ctrl->UpdateOverlay();
        Finish();
        // The camera's edge square never leaves the picture in hand.
        const CRect near(x - 1800, 1200, x + 1800, 4800);
        EXPECT_TRUE(::RectInsideRect(near, ctrl->GetRenderedRect())) << x;
    }
    // About 2 to 3 renders per 10,000 units of travel, no more surfaces
    // than the two that take turns.
    EXPECT_GE(ctrl->GetRendersStarted(), 4);
    EXPECT_LE(ctrl->GetRendersStarted(), 6);
    EXPECT_LE(ctrl->GetRenderer().SurfacesMade(), madeFirst + 1);
}

TEST_F(LocoViewRenderTest, OneRenderAtATimeFromASnapshot)
{
    Layout& layout = doc->GetLayout();
    const COLORREF before = layout.GetFillColor();
    const COLORREF kept = layout.GetFillColorValue();
    ctrl->AttachDoc(doc);
    ctrl->StopTimer();
    ctrl->Camera().x = 20000;
    ctrl->Camera().y = 3000;
    {
        // The worker waits for the render lock while the test holds it.
        std::lock_guard<std::recursive_mutex> hold(LocoViewDrawLock);
        ctrl->StartOverlayRender();
        EXPECT_EQ(ctrl->GetRenderer().GetState(), OverlayRenderer::kRendering);
        const int started = ctrl->GetRendersStarted();
        ctrl->StartOverlayRender();
        ctrl->UpdateOverlay();
        EXPECT_EQ(ctrl->GetRendersStarted(), started) << "a second render started";
        // An edit made while the worker runs does not reach its picture.
        layout.SetFillColorValue(RGB(255, 0, 0));
    }
    Finish();
    EXPECT_EQ(ctrl->GetRenderer().GetState(), OverlayRenderer::kIdle);
    ASSERT_TRUE(ctrl->HasDetailImage());
    const uint32_t pixel = PixelAt(ctrl->GetDetailImage(), 10, 10);
    EXPECT_EQ(pixel, (uint32_t(GetRValue(before)) << 16) | (GetGValue(before) << 8) | GetBValue(before));
    layout.SetFillColorValue(kept);
    // Detaching waits for the worker; the idle picture shows.
    ctrl->StartOverlayRender();
    ctrl->AttachDoc(nullptr);
    EXPECT_NE(ctrl->GetRenderer().GetState(), OverlayRenderer::kRendering);
    EXPECT_EQ(ctrl->GetLayoutImage().Width(), 1050);
}

TEST_F(LocoViewRenderTest, WholeLayoutPictureIsHalvedToAtMost6000)
{
    struct Case {
        int w, h, pw, ph;
    };
    for (const Case k : {Case{20000, 9000, 5000, 2250}, Case{6000, 3000, 6000, 3000}}) {
        Layout& layout = doc->GetLayout();
        layout.SetWidth(k.w);
        layout.SetHeight(k.h);
        doc->DeleteBackgroundBitmap();
        ctrl->AttachDoc(nullptr);
        ctrl->AttachDoc(doc);
        EXPECT_EQ(ctrl->GetLayoutImage().Width(), k.pw);
        EXPECT_EQ(ctrl->GetLayoutImage().Height(), k.ph);
    }
}

TEST_F(LocoViewRenderTest, CameraTextIsKeptInItsSetting)
{
    // The test's own surface writes its camera back as it goes.
    host->Destroy();
    host = nullptr;
    doctest::Pump();
    ScopedSetting text(SettingNo::LVSettings, "8,30");
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    auto* made = new CLocoViewCtrl(other, ID_LOCO_VIEW_CTRL);
    EXPECT_EQ(made->Camera().zoom, 8);
    EXPECT_EQ(made->Camera().tilt, 30);
    other->Destroy();
    doctest::Pump();
    EXPECT_EQ(GetSettings()[SettingNo::LVSettings].value, "8,30,400,50,6000,0");
}

} // namespace locoviewtest

namespace locoviewtest {

// The Trains pane opened by its command; a click of the real pointer on the
// car's line makes it current.
void ClickCarInTrainsPane(const Car& car)
{
    CMainFrame* frame = GetKZMApp()->MainFrame();
    auto* pane = dynamic_cast<TrainTreeBar*>(frame->GetPaneWindow(ID_PANE_TRAINS));
    ASSERT_NE(pane, nullptr);
    if (!frame->IsPaneShown(pane)) {
        wxCommandEvent command(wxEVT_MENU, ID_TRAIN_TREE);
        frame->GetEventHandler()->ProcessEvent(command);
    }
    ASSERT_TRUE(uitest::SettleUntil([&] { return frame->IsPaneShown(pane) && pane->IsShownOnScreen(); }));
    // The first showing rebuilds the tree: its items are looked up after.
    uitest::Settle(100);
    TrainTreeCtrl* tree = pane->GetTree();
    ASSERT_TRUE(tree->FindItemFor(car.GetTrain(), &car).IsOk());
    tree->EnsureVisible(tree->FindItemFor(car.GetTrain(), &car));
    uitest::Settle(100);
    const wxTreeItemId item = tree->FindItemFor(car.GetTrain(), &car);
    wxRect r;
    ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
    frame->Raise();
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(*tree));
    sim.MouseMove(tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    uitest::Settle(150);
    sim.MouseClick();
    EXPECT_TRUE(uitest::SettleUntil([&] { return tree->GetSelectedCar() == &car; }));
    uitest::Settle(100);
}

// As a user drives it: with the sample's freight running, the view and
// the Trains pane opened by their commands, a car of the freight clicked in the tree,
// made current and followed, the wheel turned over the view and the zoom
// slider dragged, both with the pointer; the picture is compared with the
// one kept.
TEST_F(LocoViewTest, ScreenAfterWheelAndZoomSlider)
{
    ScopedSetting follow(SettingNo::LVFollowSelected, "1");
    // The freight runs on the program's own tick, timed by a clock of the
    // test's, so that it stands in the same place at every run when the
    // picture is taken.
    ManualTrainClock trainClock;
    ScopedTrainClock clockScope{trainClock};
    auto runTicks = [&trainClock](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            trainClock.Advance(100);
            GetKZMApp()->OnTick();
        }
    };
    ASSERT_GE(train->GetCarCount(), 3);
    const CPoint start = train->GetCar(2)->GetCarOutline().centre;
    SendFrameCommand(panelcmd::Go);
    runTicks(20);
    ASSERT_GT(train->GetSpeed(), 0.0) << "the freight runs";

    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    ctrl.StopTimer();
    runTicks(5);
    ASSERT_NE(doc->GetLayout().GetTrains().GetSelectedCar(), train->GetCar(2));
    ClickCarInTrainsPane(*train->GetCar(2));
    EXPECT_EQ(doc->GetLayout().GetTrains().GetSelectedCar(), train->GetCar(2));
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), train);
    ctrl.StopTimer();
    runTicks(5);
    ctrl.Step();
    ASSERT_FALSE(ctrl.GetSnapshot().cars.empty());
    EXPECT_TRUE(train->GetCar(2)->GetCarOutline().centre != start) << "the freight has moved";
    EXPECT_EQ(ctrl.Camera().x, ctrl.GetSnapshot().cars[2].centre.x) << "the selected car is followed";

    // The wheel turned three notches down with the pointer over the view;
    // the toolkit may drop the first event of the test device, so a notch
    // that changed nothing is turned again.
    {
        wxUIActionSimulator pointer;
        ASSERT_TRUE(uitest::WaitUntilPlaced(ctrl));
        pointer.MouseMove(ctrl.GetScreenRect().GetPosition() +
                          wxPoint(ctrl.GetClientSize().x / 2, ctrl.GetClientSize().y / 2));
        uitest::Settle(150);
    }
    for (int notch = 1; notch <= 3; ++notch) {
        const double wanted = 50 + 4 * notch;
        bool turned = false;
        for (int attempt = 0; attempt < 3 && !turned; ++attempt) {
            uitest::WheelNotch(false);
            turned = uitest::SettleUntil([&] { return ctrl.Camera().vertical >= wanted; });
        }
    }
    EXPECT_EQ(ctrl.Camera().vertical, 62);
    runTicks(5);

    SendFrameCommand(ID_LV_CONTROLS);
    LVControlsDlg* dlg = ControlsDialog();
    ASSERT_NE(dlg, nullptr);
    auto* zoom = dynamic_cast<wxSlider*>(dlg->FindWindow(1940));
    ASSERT_NE(zoom, nullptr);
    dlg->Raise();
    uitest::Settle(100);
    wxUIActionSimulator sim;
    EXPECT_TRUE(uitest::DragSliderTo(sim, *zoom, 40));
    EXPECT_NEAR(ctrl.Camera().zoom, 4.6, 1e-9); // position 40 on 1..10
    SendFrameCommand(ID_LV_CONTROLS);
    // The turn from the start-up heading ends before the picture is taken.
    ctrl.Step();
    SurfacePicture scratch(ctrl.GetClientSize().x, ctrl.GetClientSize().y);
    for (int i = 0; i < 20 && GetHeadingAnimator().IsActive(); ++i)
        ctrl.RenderFrame(scratch.Get(), CRect(0, 0, scratch.Width(), scratch.Height()));
    EXPECT_FALSE(GetHeadingAnimator().IsActive());
    uitest::ComparePictureWithFixture(uitest::Shot(ctrl), "pane_loco_view");
}

} // namespace locoviewtest

namespace locoviewtest {

// The view's frame over the sample, looking aside so that every picture
// lies turned on the screen, is the same to the byte whichever of the
// warp's paths draws it.
TEST_F(LocoViewTest, FrameIsTheSameOnEveryWarpPath)
{
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    ctrl.StopTimer();
    ctrl.Camera().sight = 37;
    ctrl.Step();
    ASSERT_FALSE(ctrl.GetSnapshot().cars.empty());
    ASSERT_TRUE(ctrl.HasDetailImage());
    const wxSize size = ctrl.GetClientSize();
    ASSERT_GT(size.x, 10);
    SurfacePicture frames[2] = {SurfacePicture(size.x, size.y), SurfacePicture(size.x, size.y)};
    const CRect client(0, 0, size.x, size.y);
    // The turn toward the new heading ends before the pictures are taken.
    for (int i = 0; i < 40 && GetHeadingAnimator().IsActive(); ++i)
        ctrl.RenderFrame(frames[0].Get(), client);
    ASSERT_FALSE(GetHeadingAnimator().IsActive());
    const WarpPath paths[2] = {WarpPath::Widest, WarpPath::Plain};
    for (int i = 0; i < 2; ++i) {
        SetWarpPath(paths[i]);
        ctrl.RenderFrame(frames[i].Get(), client);
    }
    SetWarpPath(WarpPath::Widest);
    const COLORREF c = CLocoViewCtrl::kClearColor;
    const uint32_t clearPixel = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    int differ = 0, clear = 0;
    for (int y = 0; y < size.y; ++y) {
        const uint32_t* rows[2];
        for (int i = 0; i < 2; ++i) {
            cairo_surface_flush(frames[i].Get());
            rows[i] = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(frames[i].Get()) +
                                                        y * cairo_image_surface_get_stride(frames[i].Get()));
        }
        for (int x = 0; x < size.x; ++x) {
            differ += rows[0][x] != rows[1][x];
            clear += (rows[1][x] & 0xFFFFFF) == clearPixel;
        }
    }
    EXPECT_EQ(differ, 0) << (HasWideWarpPath() ? "wide and plain paths" : "no wide path here");
    EXPECT_LT(clear, size.x * size.y / 2) << "the layout fills the view";
    ctrl.Camera().sight = 0;
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*bar)), "");
}

} // namespace locoviewtest

namespace locoviewtest {

namespace fs = std::filesystem;

// A train crossing a layout link is handed over in memory: a file of the
// old hand-over's name, planted in the shared temporary folder and in the
// cache, is neither read nor written.
TEST_F(LocoViewTest, JumpTrainHandOverStaysInMemory)
{
    ClearJumpTrain();
    const fs::path planted[] = {fs::temp_directory_path() / "VL_CartopPngs" / "jumptrain.xml",
                                fs::path(CarBmapHandler::GetCacheFolderPath().c_str()) / "jumptrain.xml"};
    const std::string stranger = "<SelTrain><Train name=\"Stranger\"/></SelTrain>";
    for (const fs::path& p : planted) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << stranger;
    }
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    ctrl.StopTimer();
    const int trains = doc->GetLayout().GetTrains().GetCount();
    train->flags |= TRNF_LINK_TRAIN;
    ctrl.Step();
    train->flags &= ~TRNF_LINK_TRAIN;
    EXPECT_TRUE(ctrl.GetSnapshot().link);
    EXPECT_TRUE(HasJumpTrain());
    EXPECT_EQ(doc->GetLayout().GetTrains().GetCount(), trains);
    for (const fs::path& p : planted) {
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, stranger) << p;
        fs::remove(p);
    }
    ClearJumpTrain();
}

} // namespace locoviewtest

namespace locoviewtest {

// The view's document closes while the pane shows: the next drawing lets it
// go and shows the idle picture, reading nothing of the closed layout.
TEST_F(LocoViewTest, ClosingTheDocumentLetsTheViewGo)
{
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    ctrl.StopTimer();
    doc->Modify(false);
    Manager().CloseDocuments(true);
    doctest::Pump();
    ctrl.Refresh();
    ctrl.Update();
    uitest::Settle(100);
    EXPECT_EQ(ctrl.GetDoc(), nullptr);
    EXPECT_EQ(ctrl.GetLayoutImage().Width(), 1050);
    doc = nullptr;
}

} // namespace locoviewtest

namespace locoviewtest {

// The layout view's change notices and the Reload command reach a shown view.
TEST_F(LocoViewTest, ChangeNoticesAndReloadRenderAgain)
{
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    ctrl.StopTimer();
    const int started = ctrl.GetRendersStarted();
    bar->NotifyChange(7, 0); // a junction thrown: in the background
    EXPECT_EQ(ctrl.GetRendersStarted(), started + 1);
    ctrl.GetRenderer().Join();
    bar->NotifyChange(-1, 0); // a turning table: at once
    EXPECT_EQ(ctrl.GetRenderer().GetState(), OverlayRenderer::kIdle);
    EXPECT_TRUE(ctrl.HasDetailImage());
    EXPECT_EQ(ctrl.GetRendersStarted(), started + 1);

    SendFrameCommand(ID_LV_RELOAD);
    EXPECT_EQ(ctrl.GetDoc(), doc);
    EXPECT_TRUE(doc->HasBackgroundBitmap()) << "made again for the view";
    EXPECT_TRUE(ctrl.IsTimerRunning());

    // Hidden, it takes no notice.
    SendFrameCommand(ID_LOCO_VIEW);
    const int hidden = ctrl.GetRendersStarted();
    bar->NotifyChange(7, 0);
    EXPECT_EQ(ctrl.GetRendersStarted(), hidden);
}

} // namespace locoviewtest

namespace locoviewtest {

// The background picture lies under the detail only while the view shows it.
TEST_F(LocoViewRenderTest, BackgroundPictureOnlyWithItsFlag)
{
    wxImage red(10, 10);
    red.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    OverlayRequest request;
    request.layout = &doc->GetLayout();
    request.background = &red;
    request.rect = CRect(1000, 1000, 1400, 1200);
    request.scale = 4.0;
    int w = 0, h = 0;
    OverlayPixelSize(request, w, h);
    ASSERT_EQ(w, 100);
    ASSERT_EQ(h, 50);
    const COLORREF fill = doc->GetLayout().GetFillColor();
    const uint32_t fillPixel = (uint32_t(GetRValue(fill)) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (const bool shown : {true, false}) {
        request.flags = shown ? VF_BACKGROUND : 0;
        SurfacePicture target(w, h);
        cairo_surface_t* recording = RecordLayoutSquare(request);
        ASSERT_NE(recording, nullptr);
        PlayRecording(target.Get(), recording);
        cairo_surface_destroy(recording);
        // Most of the square shows what lies under the layout's drawing.
        int under = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                under += PixelAt(target, x, y) == (shown ? 0xFF0000u : fillPixel);
        EXPECT_GT(under, w * h / 2) << shown;
    }
}

} // namespace locoviewtest

namespace locoviewtest {

// The detail shows which way each switch lies: the route marks of a
// junction are drawn, open links in green and the others in red, and
// throwing the junction moves the green marks.
TEST_F(LocoViewTest, DetailShowsTheRouteMarksOfJunctions)
{
    ScopedSetting open(SettingNo::ShowOpenTracks, "1");
    ScopedSetting closed(SettingNo::ShowClosedTracks, "1");
    ScopedSetting openColour(SettingNo::OpenJxnColor, "65280");
    ScopedSetting closedColour(SettingNo::ClosedJxnColor, "255");
    Jxn* jxn = nullptr;
    for (CObj* obj : doc->GetLayout().GetTracks().GetJxnList().Items())
        if (auto* j = dynamic_cast<Jxn*>(obj);
            !jxn && j && j->GetLinkCount() >= 3 && j->GetRouteCount() >= 2 && !j->IsConcealed())
            jxn = j;
    ASSERT_NE(jxn, nullptr);
    OverlayRequest request;
    request.layout = &doc->GetLayout();
    request.flags = doc->GetViewFlags();
    const CPoint at = jxn->GetPoint();
    request.rect = CRect(at.x - 400, at.y - 400, at.x + 400, at.y + 400);
    // The pixels of the open and the closed colour.
    const auto marks = [&] {
        SurfacePicture target(200, 200);
        cairo_surface_t* recording = RecordLayoutSquare(request);
        PlayRecording(target.Get(), recording);
        cairo_surface_destroy(recording);
        std::pair<std::vector<int>, std::vector<int>> found;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) {
                const uint32_t p = PixelAt(target, x, y);
                if (p == 0x00FF00)
                    found.first.push_back(y * target.Width() + x);
                else if (p == 0xFF0000)
                    found.second.push_back(y * target.Width() + x);
            }
        return found;
    };
    const int route = jxn->GetCurrentRoute();
    const auto before = marks();
    EXPECT_FALSE(before.first.empty());
    EXPECT_FALSE(before.second.empty());
    jxn->SetCurrentRoute(route == 0 ? 1 : 0);
    const auto thrown = marks();
    jxn->SetCurrentRoute(route);
    EXPECT_FALSE(thrown.first.empty());
    EXPECT_NE(thrown.first, before.first);
}

// The whole-layout picture under the detail carries the route marks too,
// even where the view's word leaves them out of exported pictures.
TEST_F(LocoViewTest, WholeLayoutPictureShowsTheRouteMarks)
{
    ScopedSetting open(SettingNo::ShowOpenTracks, "1");
    ScopedSetting openColour(SettingNo::OpenJxnColor, "65280");
    const uint32_t flags = doc->GetViewFlags();
    doc->SetViewFlags(flags | VF_NO_EXPORT_MARKS);
    doc->DeleteBackgroundBitmap();
    const wxImage* whole = doc->CreateBackgroundBitmap();
    ASSERT_NE(whole, nullptr);
    int green = 0;
    for (int y = 0; y < whole->GetHeight(); ++y)
        for (int x = 0; x < whole->GetWidth(); ++x)
            if (whole->GetRed(x, y) == 0 && whole->GetGreen(x, y) == 255 && whole->GetBlue(x, y) == 0)
                ++green;
    doc->SetViewFlags(flags);
    doc->DeleteBackgroundBitmap();
    EXPECT_GT(green, 0);
}

} // namespace locoviewtest
