// The train panels as a reader meets them: the Control Bar's speed read-out
// keeps its whole text inside its frame in km/h, the names of the loads
// over closed cars stand whole above them in the car strip, the Trains
// pane's long car names are reached by a bar in sight, and the Control
// Panel opens on the screen below a main window at the screen's foot.
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>

#include "app/AppPaneServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/AppWindowServices.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "panels/ControlBarFixture.h"
#include "panels/CtlPanelDlg.h"
#include "panels/TrainBarCtrl.h"
#include "panels/TrainTreeBar.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace barreadabletest {

using namespace doctest;
using controlbarfixture::ControlBarTest;

// Drives the train panels inside the running application and judges them by what they draw: a
// screenshot is taken and its pixels are searched for text of a known colour. The control bar
// tests share the fixture's bar and train, change the train first and take the picture only once
// the window has settled in place. Tests that look for text also demand that some was found, so an
// empty picture cannot pass. The last two tests show the trains pane or move the main window, and
// local objects undo that on leaving. This helper tells the speed read-out's green letters from
// their background.
bool IsTextGreen(const wxImage& shot, int x, int y)
{
    return shot.GetGreen(x, y) > 150 && shot.GetRed(x, y) < 120 && shot.GetBlue(x, y) < 120;
}

TEST_F(ControlBarTest, TheKmhReadoutShowsItsWholeText)
{
    // Set before the bar is shown, and kept for the whole test, so that each speed below is read
    // in km/h.
    ScopedSetting metric(SettingNo::SpeedUnits, "1");
    Show(kBarOpts);
    auto* mph = Button<CTBMPHButton>("MPH");
    ASSERT_NE(mph, nullptr);
    // The three speeds are about 24, 66 and 161 km/h, so the text is tried with two and with three
    // digits before the point.
    for (int mphSpeed : {15, 41, 100}) {
        SCOPED_TRACE(testing::Message() << mphSpeed << " mph");
        train->Stop(true);
        train->SetSpeed(MphToRRUPerSec(mphSpeed));
        mph->Refresh(false);
        ASSERT_TRUE(uitest::WaitUntilPlaced(*mph));
        const CString text = mph->GetReadoutText();
        EXPECT_TRUE(text.Right(5) == " km/h") << text.c_str();
        wxClientDC dc(mph);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        // Measures the text in the default GUI font and adds the padding of both sides; the sum
        // may fill the button's client width but not pass it.
        EXPECT_LE(dc.GetTextExtent(wxString::FromUTF8(text.c_str())).x + 2 * CTBMPHButton::kReadoutPadding,
                  mph->GetClientSize().x)
            << text.c_str();

        // On the screen the green letters keep clear of the frame's sides.
        const wxImage shot = uitest::Shot(*mph);
        uitest::SaveScreenshot(shot, wxString::Format("control_bar_kmh_%d", mphSpeed));
        // The start values lie outside the picture, so the first green pixel replaces both. If
        // none is found, right stays at -1 and the assertion after the loop fails.
        int left = shot.GetWidth(), right = -1;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                if (IsTextGreen(shot, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "no text drawn";
        // Two pixel columns on each side must be free of green. In a picture 60 wide the letters
        // may cover columns 2 to 57.
        EXPECT_GE(left, 2) << text.c_str();
        EXPECT_LE(right, shot.GetWidth() - 3) << text.c_str();
    }
    train->SetSpeed(0);
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*bar)), "");
}

TEST_F(ControlBarTest, LoadNamesStandWholeAboveTheirCarsInTheStrip)
{
    // The strip needs width for whole cars, since a car showing less than 20 pixels is passed over
    // further down.
    MakeRoomForCars();
    CTrainBarCtrl* strip = bar->GetTrainStrip();
    ASSERT_NE(strip, nullptr);
    // Every boxcar loaded: each has its load's name written above it.
    std::vector<int> closed;
    for (int i = 0; i < train->GetCarCount(); ++i) {
        Car* car = train->GetCar(i);
        CartypeEx* type = car ? car->GetCartype() : nullptr;
        if (type && type->IsClosedLoadable() && car->IsLoadable()) {
            car->SetLoad(true, "Paper");
            closed.push_back(i);
        }
    }
    ASSERT_FALSE(closed.empty()) << "the local freight has no boxcar";
    GetCtlPanelMgr().SetCurrentTrain(train);
    // The loads were set on the cars directly, so pictures cached earlier could lack the names.
    // The cache is dropped before the refresh and the new layout.
    strip->ResetImageCache();
    GetCtlPanelMgr().Refresh();
    bar->LayoutBar();
    ASSERT_TRUE(uitest::WaitUntilPlaced(*strip));
    strip->ScrollToTrainEnd();
    const wxImage shot = uitest::Shot(*strip);
    uitest::SaveScreenshot(shot, "control_bar_load_names");
    // The offset from the window's corner to its client area. The strip's rectangles are in client
    // pixels while the shot is indexed from the window's corner, so with a border of 2 the client
    // point (0, 0) is pixel (2, 2) of the shot.
    const wxPoint client = strip->ClientToScreen(wxPoint(0, 0)) - strip->GetScreenPosition();
    const CRect draw = strip->GetDrawRect();
    ASSERT_TRUE(strip->GetDrawnStrip().IsOk());
    // The picture stands on the strip's bottom edge. With the bottom at 60 and a picture 50 high
    // its first row is 10; a picture 70 high would start at -10, and then the top of the drawing
    // area counts instead.
    const int pictureTop =
        std::max(static_cast<int>(draw.top), static_cast<int>(strip->GetStripRect().bottom) - strip->GetDrawnStrip().GetHeight());
    int checked = 0;
    for (int i : closed) {
        CRect span = strip->GetCarSpan(i);
        // Cut to the visible part. A car wholly outside gets a width of zero or less and is
        // skipped by the same test as one that shows only a sliver.
        span.left = std::max(span.left, draw.left);
        span.right = std::min(span.right, draw.right);
        if (span.Width() < 20)
            continue; // out of sight
        SCOPED_TRACE(testing::Message() << "car " << i);
        int top = -1, bottom = -1;
        for (int y = draw.top; y < draw.bottom; ++y)
            for (int x = span.left; x < span.right; ++x) {
                const int sx = x + client.x, sy = y + client.y;
                // Pixels outside the shot are passed over, because wxImage must not be asked for
                // them.
                if (sx < 0 || sy < 0 || sx >= shot.GetWidth() || sy >= shot.GetHeight())
                    continue;
                if (shot.GetBlue(sx, sy) > 170 && shot.GetRed(sx, sy) < 90 && shot.GetGreen(sx, sy) < 90) {
                    // Rows are scanned downwards, so the first hit fixes the top and each later
                    // hit moves the bottom.
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
        ASSERT_GE(top, 0) << "no load name drawn";
        // Letters that start on the drawn picture's first row were cut there.
        EXPECT_GT(top, pictureTop) << "the name is cut at the top of the strip's picture";
        // Both rows count: a name from row 12 to row 18 is 7 rows high and just passes.
        EXPECT_GE(bottom - top + 1, 7) << "only " << bottom - top + 1 << " rows of the name show";
        ++checked;
    }
    // Without this the test would pass when each boxcar was skipped as out of sight.
    EXPECT_GT(checked, 0) << "no boxcar in sight";
}

// A name longer than its car is shortened to stand over that car alone:
// on the line between two neighbouring boxcars no letter is drawn, and
// each car still shows its name.
TEST_F(ControlBarTest, LoadNamesOfNeighbouringCarsKeepApart)
{
    MakeRoomForCars();
    CTrainBarCtrl* strip = bar->GetTrainStrip();
    ASSERT_NE(strip, nullptr);
    // Indexed by car, so that the loop over pairs can ask whether both neighbours carry a name.
    std::vector<bool> named(static_cast<size_t>(train->GetCarCount()), false);
    for (int i = 0; i < train->GetCarCount(); ++i) {
        Car* car = train->GetCar(i);
        CartypeEx* type = car ? car->GetCartype() : nullptr;
        if (type && type->IsClosedLoadable() && car->IsLoadable()) {
            car->SetLoad(true, "General Merchandise");
            named[static_cast<size_t>(i)] = true;
        }
    }
    GetCtlPanelMgr().SetCurrentTrain(train);
    strip->ResetImageCache();
    GetCtlPanelMgr().Refresh();
    bar->LayoutBar();
    ASSERT_TRUE(uitest::WaitUntilPlaced(*strip));
    const CRect draw = strip->GetDrawRect();
    int checked = 0;
    for (int i = 0; i + 1 < train->GetCarCount(); ++i) {
        if (!named[static_cast<size_t>(i)] || !named[static_cast<size_t>(i + 1)])
            continue;
        SCOPED_TRACE(testing::Message() << "between cars " << i << " and " << i + 1);
        // Car i + 1 stands left of car i; the line between them in sight.
        strip->ScrollToCar(i + 1);
        // Taken anew for each pair, because scrolling moves the cars in the picture.
        const wxImage shot = uitest::Shot(*strip);
        const wxPoint client = strip->ClientToScreen(wxPoint(0, 0)) - strip->GetScreenPosition();
        // Counts the blue letter pixels from left up to but not including right, cut to the
        // drawing area and to the shot.
        const auto lettersIn = [&](int left, int right) {
            int letters = 0;
            for (int y = draw.top; y < draw.bottom; ++y)
                for (int x = std::max(left, static_cast<int>(draw.left));
                     x < std::min(right, static_cast<int>(draw.right)); ++x) {
                    const int sx = x + client.x, sy = y + client.y;
                    if (sx >= 0 && sy >= 0 && sx < shot.GetWidth() && sy < shot.GetHeight() &&
                        shot.GetBlue(sx, sy) > 170 && shot.GetRed(sx, sy) < 90 && shot.GetGreen(sx, sy) < 90)
                        ++letters;
                }
            return letters;
        };
        const CRect left = strip->GetCarSpan(i + 1);
        // Car i + 1 stands on the left, so its right edge is the border of the two cars.
        const int line = left.right;
        ASSERT_TRUE(line - 1 > draw.left && line + 1 < draw.right) << "the line at " << line << " is out of sight";
        if (checked == 0)
            uitest::SaveScreenshot(shot, "control_bar_neighbour_load_names");
        // Looks at two columns, the last of the left car and the first after it: for a line at 200
        // these are 199 and 200.
        EXPECT_EQ(lettersIn(line - 1, line + 1), 0) << "the names run into each other at x " << line;
        EXPECT_GT(lettersIn(left.left, left.right), 20) << "car " << i + 1 << " shows no name";
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the local freight has no two boxcars side by side";
}

TEST_F(ControlBarTest, TheTrainsPaneReachesLongCarNamesByABarInSight)
{
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    auto* pane = dynamic_cast<TrainTreeBar*>(frame.GetPaneWindow(ID_PANE_TRAINS));
    ASSERT_NE(pane, nullptr);
    FrameCommand(ID_TRAIN_TREE);
    // The command toggles the pane, so the destructor sends it again only while the pane is in
    // sight. Being a destructor, it also runs when an assertion ends the test early.
    struct HideAfter {
        ~HideAfter()
        {
            if (GetKZMApp()->MainFrame()->GetPaneWindow(ID_PANE_TRAINS)->IsShownOnScreen())
                FrameCommand(ID_TRAIN_TREE);
        }
    } hide;
    wxTreeCtrl& tree = *pane->GetTree();
    ASSERT_TRUE(uitest::WaitUntilPlaced(tree));
    // Waits until the tree has been filled; expanding it sooner would leave the car names out of
    // the measurement.
    ASSERT_TRUE(uitest::SettleUntil([&] { return tree.GetCount() > 3; }));
    tree.ExpandAll();
    uitest::Settle(300);
    int widest = 0;
    wxTreeItemIdValue cookie;
    // Walks the tree with a list of items still to visit instead of recursion. One cookie is
    // enough, since the children of one item are listed to the end before the next item is taken.
    std::vector<wxTreeItemId> todo{tree.GetRootItem()};
    while (!todo.empty()) {
        const wxTreeItemId id = todo.back();
        todo.pop_back();
        wxRect r;
        // Asks for the text's rectangle alone. An item without one is skipped.
        if (tree.GetBoundingRect(id, r, true))
            widest = std::max(widest, r.GetRight());
        for (wxTreeItemId c = tree.GetFirstChild(id, cookie); c.IsOk(); c = tree.GetNextChild(id, cookie))
            todo.push_back(c);
    }
    uitest::SaveScreenshot(uitest::Shot(*pane), "trains_pane");
    // The scroll bar means something only if a name really reaches past the pane's right edge, so
    // this is required first.
    ASSERT_GT(widest, tree.GetClientSize().x) << "the names fit the pane: nothing to reach";
    EXPECT_TRUE(HasRoomyHorizontalScrollBar(&tree)) << "the cut names have no bar in sight";
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*pane)), "");
}

TEST_F(ControlBarTest, TheControlPanelOpensOnTheScreenBelowAMainWindowAtItsFoot)
{
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    const wxRect before = frame.GetRect();
    // Puts the main window back to its old rectangle even when an assertion returns early.
    struct PutBack {
        wxRect rect;
        ~PutBack() { GetKZMApp()->MainFrame()->SetSize(rect); }
    } putBack{before};
    const wxRect area = wxDisplay(0u).GetClientArea();
    // GetBottom is the last row inside the area, hence the + 1. In an area of rows 0 to 767 the
    // window starts at 268 and ends on 767.
    frame.SetSize(area.x, area.GetBottom() + 1 - 500, 800, 500);
    // The window manager may place the frame a little differently, so a foot within 40 pixels of
    // the area's is accepted.
    ASSERT_TRUE(uitest::SettleUntil([&] { return frame.GetScreenRect().GetBottom() >= area.GetBottom() - 40; }));
    ScopedSetting x(SettingNo::CtlPanelX, "0");
    ScopedSetting y(SettingNo::CtlPanelY, "0");
    auto* panel = dynamic_cast<CtlPanel2Dlg*>(GetAppWindowServices().NewCtlPanel(false, &frame));
    ASSERT_NE(panel, nullptr);
    panel->Show();
    panel->SetTrain(train);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*panel));
    uitest::SaveScreenshot(uitest::Shot(*panel), "control_panel_placed");
    EXPECT_TRUE(area.Contains(panel->GetScreenRect()))
        << panel->GetScreenRect().x << "," << panel->GetScreenRect().y << " in " << area.width << "x"
        << area.height;
    EXPECT_EQ(panel->GetScreenRect().GetRight(), frame.GetScreenRect().GetRight()) << "still at the right edge";
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*panel)), "");
    // wxWidgets deletes a top-level window later, from the event loop; pumping lets that happen
    // before the fixture is taken down.
    panel->Destroy();
    Pump();
}

} // namespace barreadabletest
