// The Paint Shop on the shipped sample, driven through the window system as
// a user drives it: a car of the freight selected, the Paint Shop opened by
// the document's command, its top view chosen, the slider dragged to 13,
// the target colour set through its button, Apply pressed; the car on the
// layout, as the screen shows it, turns blue, and the document's Undo
// brings its colours back.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/uiaction.h>

#include "doc/RunCommands.h"
#include "doc/ViewTestFixture.h"
#include "kit/JColorDlg.h"
#include "kit/ModalRun.h"
#include "paint/PaintShopFixture.h"
#include "scenery/LargeCarImage.h"
#include "ui/ScreenGrab.h"
#include "ui/SliderDrag.h"
#include "view/KZMView.h"

using namespace painttest;

namespace paint_shop_screen_test {

constexpr COLORREF kScreenBlue = RGB(0, 0, 255);

// How many pixels of the picture's rectangle are plainly blue.
int BluePixelsIn(const wxImage& shot, const wxRect& r)
{
    int n = 0;
    const wxRect inside = r.Intersect(wxRect(shot.GetSize()));
    for (int y = inside.y; y < inside.GetBottom(); ++y)
        for (int x = inside.x; x < inside.GetRight(); ++x)
            if (shot.GetBlue(x, y) > 180 && shot.GetRed(x, y) < 70 && shot.GetGreen(x, y) < 70)
                ++n;
    return n;
}

class PaintShopScreenTest : public doctest::ViewTest {
protected:
    void MoveTo(const wxPoint& screen)
    {
        sim.MouseMove(screen);
        uitest::Settle(150);
    }
    void ClickOn(wxWindow& w)
    {
        EXPECT_TRUE(uitest::WaitUntilPlaced(w)) << "the window never settled on the screen";
        MoveTo(w.GetScreenRect().GetPosition() + wxPoint(w.GetSize().x / 2, w.GetSize().y / 2));
        sim.MouseClick();
        uitest::Settle(150);
    }
    // The car's rectangle on the canvas, in client pixels.
    static wxRect CarOnCanvas(CKZMView& view, const Car& car)
    {
        const ViewMapping mapping = view.GetMapping();
        wxRect r;
        bool first = true;
        for (const CPoint& c : car.GetCorners()) {
            const wxPoint p = mapping.ToDevice(c);
            r = first ? wxRect(p, wxSize(1, 1)) : r.Union(wxRect(p, wxSize(1, 1)));
            first = false;
        }
        return r;
    }

    wxUIActionSimulator sim;
};

TEST_F(PaintShopScreenTest, TheRepaintedCarShowsOnTheLayoutAndUndoTakesItBack)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_TRUE(view);
    CKZMDoc* doc = view->GetKZMDoc();
    // A car behind the freight's engine with a top picture and no top paint job.
    Trains& trains = doc->GetLayout().GetTrains();
    Car* car = FirstUnpaintedCar(trains, true, 1);
    ASSERT_TRUE(car);
    trains.SelectTrain(car->GetTrain());
    trains.SelectCar(car);
    OnSelectionChanged(*doc);
    // Close enough that the car takes many pixels.
    view->autoFollow = false;
    view->SetZoom(0.3f);
    const std::array<CPoint, 4> corners = car->GetCorners();
    view->CenterOnLogicalPoint(CPoint((corners[0].x + corners[3].x) / 2, (corners[0].y + corners[3].y) / 2));
    uitest::Settle(200);
    ZoomCanvas* canvas = view->GetCanvas();
    const wxRect onCanvas = CarOnCanvas(*view, *car);
    ASSERT_GT(onCanvas.width * onCanvas.height, 400) << "the car is too small to see";
    const int blueBefore = BluePixelsIn(uitest::Shot(*canvas), onCanvas);

    doctest::FrameCommand(kPaintShopCommand);
    CPaintShopDlg* shop = FindPaintShop(doc);
    ASSERT_TRUE(shop && shop->IsShown());
    // Beside the layout's window, not over the car.
    shop->Move(wxPoint(std::max(0, 1280 - shop->GetSize().x), 0));
    uitest::Settle(200);
    ASSERT_FALSE(shop->GetScreenRect().Intersects(wxRect(canvas->ClientToScreen(onCanvas.GetPosition()), onCanvas.GetSize())));
    shop->Raise();
    uitest::Settle(100);

    wxWindow* top = shop->FindWindow(IDC_PS_TOP);
    ASSERT_TRUE(top);
    ClickOn(*top);
    ASSERT_TRUE(uitest::SettleUntil([&] { return shop->view == 0; }));

    auto* slider = shop->GetDlgItemAs<wxSlider>(IDC_PS_SLIDER);
    ASSERT_TRUE(slider);
    EXPECT_TRUE(uitest::DragSliderTo(sim, *slider, 13));
    ASSERT_TRUE(uitest::SettleUntil([&] { return shop->GetDlgItemText(IDC_PS_SLIDER_TEXT) == "Slider: 13"; }))
        << shop->GetDlgItemText(IDC_PS_SLIDER_TEXT).c_str();

    // The target button opens the colour chooser; blue is taken there.
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) {
        auto& chooser = dynamic_cast<CJColorDlg&>(d);
        chooser.SetCurrentColor(kScreenBlue);
        ClickButton(chooser, IDOK);
    });
    wxWindow* target = shop->FindWindow(IDC_PS_TARGET);
    ASSERT_TRUE(target);
    ClickOn(*target);
    ASSERT_TRUE(uitest::SettleUntil([&] { return shop->GetDlgItemText(IDC_PS_TARGET_TEXT) == "0.0.255"; }));

    wxWindow* apply = shop->FindWindow(IDC_PS_APPLY);
    ASSERT_TRUE(apply);
    ClickOn(*apply);
    ASSERT_TRUE(uitest::SettleUntil([&] { return car->HasPaintJob(true); }));
    EXPECT_NE(car->GetPaintJob(true).Find(",0.0.255,44,g"), -1) << car->GetPaintJob(true).c_str();

    uitest::Settle(200);
    const int blueAfter = BluePixelsIn(uitest::Shot(*canvas), onCanvas);
    EXPECT_GT(blueAfter, blueBefore + onCanvas.width * onCanvas.height / 10)
        << blueBefore << " " << blueAfter << " of " << onCanvas.width * onCanvas.height;

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_FALSE(car->HasPaintJob(true));
    uitest::Settle(200);
    const int blueUndone = BluePixelsIn(uitest::Shot(*canvas), onCanvas);
    EXPECT_LE(std::abs(blueUndone - blueBefore), onCanvas.width * onCanvas.height / 100)
        << blueBefore << " " << blueUndone;
    shop->Destroy();
    uitest::Settle(100);
}

} // namespace paint_shop_screen_test
