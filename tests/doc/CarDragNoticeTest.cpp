// A car of the shipped sample dragged with the real mouse: once it is let
// go, the status bar shows the operations counts again and an open Zor
// Edeveru hears of the drag.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "app/StatBar.h"
#include "doc/ViewTestFixture.h"
#include "kit/FrameMessageEvent.h"
#include "script/JxnActionList.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ScreenGrab.h"

using namespace doctest;

TEST_F(ViewTest, LettingGoOfADraggedCarTellsTheCountsAndZorEdeveru)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    Train* train = view->GetLayout()->GetTrains().GetSelectedTrain();
    ASSERT_NE(train, nullptr);
    CKZMApp& app = *GetKZMApp();
    app.OpsCentralLastPage = -1;
    FrameCommand(ID_OPS_CENTRAL);
    wxDialog* sheet = app.ShowOpsCentral();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return sheet->IsShownOnScreen(); }));
    std::vector<int> kinds;
    const auto heard = [&](CFrameMessageEvent& e) {
        if (e.GetMessage() == FrameMessage::LayoutChange)
            kinds.push_back(e.GetWParam());
        e.Skip();
    };
    sheet->Bind(VM_EVT_FRAME_MESSAGE, heard);
    // The sheet must not cover the car.
    sheet->Move(wxPoint(760, 0));
    theStatBar->ShowInformation(0, CString());

    // The middle car of the train, brought into the window.
    const Car& car = *train->GetCar(train->GetCarCount() / 2);
    view->autoFollow = false;
    view->SetZoom(0.5f);
    view->CenterOnLogicalPoint(car.GetCarOutline().centre);
    ZoomCanvas* canvas = view->GetCanvas();
    ASSERT_TRUE(uitest::SettleUntil([&] { return canvas->IsShownOnScreen(); }));
    const wxPoint at = canvas->ClientToScreen(view->GetMapping().ToDevice(car.GetCarOutline().centre));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    ASSERT_TRUE(uitest::SettleUntil([&] { return wxGetMousePosition() == at; }));
    sim.MouseDown();
    ASSERT_TRUE(uitest::SettleUntil([&] { return (train->flags & kTrainDraggedFlag) != 0; }));
    for (int dx = 4; dx <= 40; dx += 4)
        sim.MouseMove(at + wxPoint(dx, 0));
    sim.MouseUp();
    ASSERT_TRUE(uitest::SettleUntil([&] { return (train->flags & kTrainDraggedFlag) == 0; }));

    constexpr int kCarDraggedKind = 26;
    EXPECT_TRUE(uitest::SettleUntil([&] {
        return std::find(kinds.begin(), kinds.end(), kCarDraggedKind) != kinds.end();
    }));
    EXPECT_TRUE(uitest::SettleUntil([] { return theStatBar->GetInformation().Find("Spotted: ") == 0; }))
        << theStatBar->GetInformation().c_str();
    uitest::SaveScreenshot(uitest::Shot(*wxTheApp->GetTopWindow()), "car_drag_notice");
    sheet->Unbind(VM_EVT_FRAME_MESSAGE, heard);
    // Back on the screen before it goes, as the sheet keeps its place.
    sheet->Move(wxPoint(0, 0));
    uitest::Pump();
    sheet->Hide();
}
