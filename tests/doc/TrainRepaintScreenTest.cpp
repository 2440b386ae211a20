// The layout view while the sample's trains run: after many ticks, each
// followed by the paints the toolkit gives, the window shows pixel for pixel
// what a repaint of all of it shows, so that no car leaves a trail and no
// place is drawn otherwise than a whole paint draws it. Fitted and zoomed
// in, while trains move, cross switches, reverse and uncouple.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "doc/KZMDoc.h"
#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "kit/ScreenPixel.h"
#include "foundation/Settings.h"
#include "track/TrackFixtures.h"
#include "track/LayoutUnits.h"
#include "trains/Car.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"
#include "view/ZoomView.h"

namespace doctest {

namespace {

class TrainRepaintTest : public ViewTest {
protected:
    // Ticks of 250 ms, long enough that a car leaves the bounds it had, the
    // window painting after every third as the toolkit's frames come; the
    // tracks the selected train's front car was on.
    void Run(CKZMView& view, int ticks)
    {
        Layout& layout = view.GetKZMDoc()->GetLayout();
        for (int i = 0; i < ticks; ++i) {
            clock.Advance(250);
            GetKZMApp()->OnTick();
            if (Train* train = layout.GetTrains().GetSelectedTrain())
                if (const Car* front = train->GetCar(train->GetFrontCarIndex()))
                    frontTracks.insert(front->GetTrackNumber());
            if (i % 3 == 2)
                view.GetCanvas()->Update();
        }
        view.GetCanvas()->Update();
    }

    // What the window shows now against what a repaint of the whole
    // client area shows.
    void ExpectSameAsWholeRepaint(CKZMView& view, const std::string& what)
    {
        ZoomCanvas& canvas = *view.GetCanvas();
        uitest::Settle(50);
        const wxImage shown = GrabScreenRect(canvas.GetScreenRect());
        canvas.Refresh();
        canvas.Update();
        uitest::Settle(50);
        const wxImage whole = GrabScreenRect(canvas.GetScreenRect());
        ASSERT_TRUE(shown.IsOk() && whole.IsOk()) << what;
        const int differing = uitest::DifferingPixels(shown, whole);
        EXPECT_EQ(differing, 0) << what;
        if (differing != 0) {
            uitest::SaveScreenshot(shown, "train_repaint_" + what + "_shown");
            uitest::SaveScreenshot(whole, "train_repaint_" + what + "_whole");
        }
    }

    // Every train with an engine on its way at 30 mph.
    static int StartTrains(Layout& layout)
    {
        int started = 0;
        Trains& trains = layout.GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i) {
            Train* train = trains.GetTrainAt(i);
            if (!train || !train->HasEngine())
                continue;
            train->SetDesiredSpeed(MphToRRUPerSec(30));
            train->ApplySpeed();
            ++started;
        }
        return started;
    }

    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    ScopedHandTick handTick;
    std::set<int> frontTracks;
};

} // namespace

TEST_F(TrainRepaintTest, RunningTrainsLeaveTheViewAsAWholeRepaintDrawsIt)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    if (!doc.IsStarted())
        doc.DeferredStart();
    ZoomCanvas& canvas = *view->GetCanvas();
    ASSERT_TRUE(uitest::WaitUntilPlaced(canvas));
    {
        const std::vector<std::string> faults = uitest::ReadabilityFaults(*wxTheApp->GetTopWindow());
        EXPECT_THAT(faults, testing::IsEmpty()) << uitest::JoinFaults(faults);
    }
    // The pointer off the view: no hover mark follows the cars.
    wxUIActionSimulator sim;
    sim.MouseMove(wxTheApp->GetTopWindow()->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
    uitest::Settle(100);

    Layout& layout = doc.GetLayout();
    ASSERT_GE(StartTrains(layout), 2);
    Train* selected = layout.GetTrains().GetSelectedTrain();
    ASSERT_NE(selected, nullptr);
    const int selectedId = selected->id;

    // Fitted: the trains get going and leave their first tracks.
    Run(*view, 60);
    EXPECT_GT(frontTracks.size(), 1u) << "the train crossed no junction";
    ExpectSameAsWholeRepaint(*view, "fitted");

    // The selected train turns back.
    FrameCommand(panelcmd::Reverse);
    Run(*view, 30);
    ExpectSameAsWholeRepaint(*view, "reversed");

    // Its rear cars are cut off and stay while the rest runs on.
    selected = layout.GetTrains().FindTrain(selectedId);
    ASSERT_NE(selected, nullptr);
    const int trainsBefore = layout.GetTrains().GetCount();
    doc.SetUncouplePin(selected->GetCarCount() / 2);
    FrameCommand(panelcmd::Uncouple);
    EXPECT_EQ(layout.GetTrains().GetCount(), trainsBefore + 1);
    Run(*view, 30);
    ExpectSameAsWholeRepaint(*view, "uncoupled");

    // Zoomed in four times about the selected train's front car.
    selected = layout.GetTrains().FindTrain(selectedId);
    ASSERT_NE(selected, nullptr);
    const Car* front = selected->GetCar(selected->GetFrontCarIndex());
    ASSERT_NE(front, nullptr);
    const CPoint at = front->rect.CenterPoint();
    const double unitsPerPixel = view->PixelsToLayout(1);
    view->SetZoomAtPoint(&at, 4.0f);
    canvas.Refresh();
    canvas.Update();
    uitest::Settle(100);
    ASSERT_LT(view->PixelsToLayout(1), unitsPerPixel / 3);
    frontTracks.clear();
    Run(*view, 60);
    ExpectSameAsWholeRepaint(*view, "zoomed");
}

// Damage at two far corners of the window, as two trains apart give it: each
// is composed from the tiles under it, not the box around both, which on a
// view scrolled across four tiles holds all four.
TEST_F(TrainRepaintTest, DistantDamageComposesOnlyTheTilesUnderIt)
{
    SettingGuard margin(SettingNo::TileEdgeMargin);
    GetSettings()[SettingNo::TileEdgeMargin].value = "0";
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    ZoomCanvas& canvas = *view->GetCanvas();
    ASSERT_TRUE(uitest::WaitUntilPlaced(canvas));
    view->SetZoomAtPoint(nullptr, 4.0f);
    canvas.Refresh();
    canvas.Update();
    uitest::Settle(100);
    // Half a tile across and down: the window shows the corners of four.
    const wxSize client = canvas.GetClientSize();
    view->ScrollToPixels(view->GetScrollPixels() + wxPoint(client.x / 2, client.y / 2));
    canvas.Refresh();
    canvas.Update();
    uitest::Settle(100);
    CPlateSys* plates = view->GetPlateSys();
    ASSERT_NE(plates, nullptr);
    const CRect visible = view->GetVisibleRect();
    const TileGeometry& tiles = plates->GetGeometry();
    ASSERT_NE(tiles.ColumnOf(visible.left), tiles.ColumnOf(visible.right - 1));
    ASSERT_NE(tiles.RowOf(visible.top), tiles.RowOf(visible.bottom - 1));

    const int before = plates->stats.tilesBlitted;
    canvas.RefreshRect(wxRect(4, 4, 10, 10));
    canvas.RefreshRect(wxRect(client.x - 14, client.y - 14, 10, 10));
    canvas.Update();
    EXPECT_EQ(plates->stats.tilesBlitted - before, 2);
    ExpectSameAsWholeRepaint(*view, "corners");
}

} // namespace doctest
