// The shipped sample driven as a user drives it: the local freight runs
// past the yard switch, backs through it into Yard 1 with the switch thrown
// by the space key, leaves its last two cars there (Ctrl+U), is picked
// again with the mouse and pulls away.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "common/WaitBound.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/JxnRouteCheck.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

using namespace doctest;

namespace {

enum : int {
    ID_GO = 32772,
    ID_STOP = 32773,
    ID_REVERSE = 32774,
    ID_PIN_RIGHT = 33536,
    ID_PIN_REAR = 33539,
};

// The sample's tracks and junctions on the way into the yard.
constexpr int kMainEast = 2;   // beyond the yard switch
constexpr int kYard1 = 17;     // first yard track, empty
constexpr int kYardSwitch = 2; // main line, yard lead and the track beyond
constexpr int kYardLead = 16;

class DriveSampleTest : public ViewTest {
protected:
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    // Runs the program's tick in quarter seconds until done, at most the
    // seconds given on the program's clock; whether it got there.
    template <class Done>
    bool RunUntil(Done done, int seconds = uitest::kWaitMs / 1000)
    {
        for (int i = 0; i < seconds * 4 && !done(); ++i) {
            clock.Advance(250);
            GetKZMApp()->OnTick();
            if (i % 40 == 0)
                Pump();
        }
        return done();
    }
    // Keys go to the layout window, as when the user has clicked into it.
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        ZoomCanvas* canvas = m_view->GetCanvas();
        canvas->SetFocus();
        uitest::SettleUntil([&] { return wxWindow::FindFocus() == canvas; });
        wxUIActionSimulator().Char(key, modifiers);
    }
    // A click with the mouse on the middle of the car, brought into the
    // window first; whether the car's train became the selected one.
    bool ClickOn(const Car& car)
    {
        m_view->autoFollow = false;
        m_view->SetZoom(0.5f);
        const CPoint at = car.GetCarOutline().centre;
        m_view->CenterOnLogicalPoint(at);
        uitest::Settle(100);
        ZoomCanvas* canvas = m_view->GetCanvas();
        if (!uitest::WaitUntilPlaced(*canvas))
            return false;
        wxUIActionSimulator sim;
        sim.MouseMove(canvas->ClientToScreen(m_view->GetMapping().ToDevice(at)));
        // Centred, the next car lies where the last click was: without the
        // wait the toolkit would take the two clicks for a double click.
        uitest::Settle(700);
        sim.MouseClick();
        Trains& trains = m_view->GetLayout()->GetTrains();
        const bool picked =
            uitest::SettleUntil([&] { return trains.GetSelectedTrain() == car.GetTrain(); });
        m_view->autoFollow = true;
        return picked;
    }

    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard accel{SettingNo::AccelFactor};
    ScopedHandTick handTick;
    CKZMView* m_view = nullptr;
};

const Car& Last(const Train& t, int fromEnd = 0)
{
    return *t.GetCar(t.GetCarCount() - 1 - fromEnd);
}

} // namespace

TEST_F(DriveSampleTest, LocalFreightLeavesItsLastTwoCarsInTheYard)
{
    m_view = OpenSample();
    ASSERT_NE(m_view, nullptr);
    Layout& layout = m_view->GetKZMDoc()->GetLayout();
    Trains& trains = layout.GetTrains();
    Train* freight = trains.GetSelectedTrain();
    ASSERT_NE(freight, nullptr);
    ASSERT_EQ(freight->GetCarCount(), 8);
    const int trainsBefore = trains.GetCount();
    const int lastIds[] = {Last(*freight, 1).id, Last(*freight).id};
    const int engineId = freight->GetCar(0)->id;
    Jxn* yardSwitch = layout.GetTracks().FindJxn(kYardSwitch);
    ASSERT_NE(yardSwitch, nullptr);
    const auto routesToYard = [&] { return JxnRoutesToTrack(*yardSwitch, kYardLead); };
    ASSERT_FALSE(routesToYard());

    // Go: out along the main line until the caboose is past the switch.
    FrameCommand(ID_GO);
    EXPECT_DOUBLE_EQ(freight->GetDesiredSpeed(), 40.0);
    ASSERT_TRUE(RunUntil([&] {
        const Car& c = Last(*freight);
        return c.GetTrackNumber() == kMainEast && c.GetPos().GetDistFromStart() > 300;
    }, 200));
    FrameCommand(ID_STOP);
    ASSERT_TRUE(RunUntil([&] { return freight->GetSpeed() == 0; }));

    // Reverse; the space key throws the switch now ahead of the train.
    FrameCommand(ID_REVERSE);
    Key(WXK_SPACE);
    ASSERT_TRUE(uitest::SettleUntil(routesToYard));

    // Back into Yard 1 until the last two cars stand well inside it.
    FrameCommand(ID_GO);
    ASSERT_TRUE(RunUntil([&] {
        const Car& c = Last(*freight, 1);
        return c.GetTrackNumber() == kYard1 && c.GetPos().GetDistFromStart() > 700;
    }, 200));
    FrameCommand(ID_STOP);
    ASSERT_TRUE(RunUntil([&] { return freight->GetSpeed() == 0; }));
    ASSERT_EQ(Last(*freight).GetTrackNumber(), kYard1);

    // The pin between the last two cars and the rest, then Ctrl+U.
    FrameCommand(ID_PIN_REAR);
    FrameCommand(ID_PIN_RIGHT);
    Key('U', wxMOD_CONTROL);
    ASSERT_TRUE(uitest::SettleUntil([&] { return trains.GetCount() == trainsBefore + 1; }));
    // Which part keeps the train's identity is the model's business: the
    // engine's train and the two-car cut are found by their cars.
    const auto trainOf = [&](int carId) -> Train* {
        for (int i = 0; i < trains.GetCount(); ++i)
            if (Train* t = trains.GetTrainAt(i); t->FindCarIndexById(carId) >= 0)
                return t;
        return nullptr;
    };
    freight = trainOf(engineId);
    Train* cut = trainOf(lastIds[0]);
    ASSERT_TRUE(freight && cut && freight != cut);
    EXPECT_EQ(freight->GetCarCount(), 6);
    ASSERT_EQ(cut->GetCarCount(), 2);
    EXPECT_EQ(trainOf(lastIds[1]), cut);
    // The user picks the cut, then the engine again, with the mouse.
    ASSERT_TRUE(ClickOn(*cut->GetCar(0)));
    ASSERT_TRUE(ClickOn(*freight->GetCar(0)));
    EXPECT_EQ(freight->GetSelectedCarIndex(), 0);
    EXPECT_EQ(trains.GetCount(), trainsBefore + 1); // a click on a car cuts nothing

    // Forward again: the freight leaves, the cut stays where it was put.
    const int cutAt = cut->GetCar(0)->GetPos().GetDistFromStart();
    if (freight->IsReversed())
        FrameCommand(ID_REVERSE);
    FrameCommand(ID_GO);
    const auto outOfYard1 = [&] {
        for (int i = 0; i < freight->GetCarCount(); ++i)
            if (freight->GetCar(i)->GetTrackNumber() == kYard1)
                return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(outOfYard1));
    EXPECT_GT(freight->GetSpeed(), 0);
    for (int i = 0; i < freight->GetCarCount(); ++i)
        EXPECT_NE(freight->GetCar(i)->GetTrackNumber(), kYard1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(cut->GetCar(i)->GetTrackNumber(), kYard1);
    EXPECT_EQ(cut->GetCar(0)->GetPos().GetDistFromStart(), cutAt);
    FrameCommand(ID_STOP);

    // The window shows the two cars standing on the yard track.
    m_view->autoFollow = false;
    m_view->SetZoom(0.25f);
    m_view->CenterOnLogicalPoint(cut->GetCar(0)->rect.CenterPoint());
    const wxImage shot = uitest::Shot(*m_view->GetCanvas());
    ASSERT_TRUE(shot.IsOk());
    uitest::SaveScreenshot(shot, "drive_sample_cut_in_yard");
    for (int i = 0; i < 2; ++i) {
        // Most of the pixels a third of the way out from the car's middle
        // show its colour (a caboose's cupola stands in the middle). The
        // yard track runs across the window.
        const Car& car = *cut->GetCar(i);
        const wxPoint at = m_view->GetMapping().ToDevice(car.rect.CenterPoint());
        const int third = static_cast<int>(car.GetLength() / 3 * m_view->GetZoom());
        const COLORREF fill = car.GetFill();
        int near = 0, seen = 0;
        for (int dx : {-third - 3, -third, -third + 3, third - 3, third, third + 3})
            for (int dy = -2; dy <= 2; dy += 2) {
                const int x = at.x + dx, y = at.y + dy;
                if (x < 0 || y < 0 || x >= shot.GetWidth() || y >= shot.GetHeight())
                    continue;
                ++seen;
                const int d = std::abs(shot.GetRed(x, y) - GetRValue(fill)) +
                              std::abs(shot.GetGreen(x, y) - GetGValue(fill)) +
                              std::abs(shot.GetBlue(x, y) - GetBValue(fill));
                near += d < 90;
            }
        EXPECT_GT(near, seen / 2) << "car " << car.id << " at " << at.x << "," << at.y;
    }
}
