// The Paint Shop on the shipped sample as a user drives it: a car selected,
// the Paint Shop opened from the document's command, the slider released
// at 13, a new target colour picked in the colour chooser, Apply; the car's
// picture on the layout takes the colour, and the document's Undo takes it
// away again.
#include <gtest/gtest.h>

#include <wx/slider.h>

#include "doc/RunCommands.h"
#include "foundation/Settings.h"
#include "kit/JColorDlg.h"
#include "kit/ModalRun.h"
#include "paint/PaintShopFixture.h"
#include "scenery/LargeCarImage.h"

using namespace painttest;

namespace paint_shop_sample_test {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// How many pixels of the car's layout picture are near the colour.
int PixelsNear(const Car& car, COLORREF c)
{
    LargeCarImage picture(&car);
    picture.Load(0);
    const wxImage& img = picture.image;
    int n = 0;
    for (int y = 0; img.IsOk() && y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (ColorsSimilar(PixelOf(img, x, y), c, 40))
                ++n;
    return n;
}

class PaintShopSampleTest : public doctest::DocTest {};

TEST_F(PaintShopSampleTest, RepaintACarOfTheSampleAndUndoIt)
{
    const std::filesystem::path sample = std::string(GetAppDataFolder().c_str()) + "/Layouts/Sample.kzm";
    ASSERT_TRUE(std::filesystem::exists(sample)) << sample;
    CKZMDoc* doc = Open(sample);
    ASSERT_TRUE(doc);
    doc->GetFirstView()->Activate(true);
    // The first car with a side picture and no paint job yet.
    Trains& trains = doc->GetLayout().GetTrains();
    Car* car = FirstUnpaintedCar(trains, false);
    ASSERT_TRUE(car);
    trains.SelectCar(car);
    OnSelectionChanged(*doc);
    doctest::FrameCommand(kPaintShopCommand);
    CPaintShopDlg* shop = FindPaintShop(doc);
    ASSERT_TRUE(shop && shop->IsShown());
    EXPECT_EQ(shop->GetWorkingCar().id, car->id);
    const int blueBefore = PixelsNear(*car, kBlue);

    auto* slider = shop->GetDlgItemAs<wxSlider>(IDC_PS_SLIDER);
    ASSERT_TRUE(slider);
    slider->SetValue(13);
    wxScrollEvent released(wxEVT_SCROLL_CHANGED, IDC_PS_SLIDER, 13);
    released.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(released);
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_SLIDER_TEXT), CString("Slider: 13"));

    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) {
        auto& chooser = dynamic_cast<CJColorDlg&>(d);
        chooser.SetCurrentColor(kBlue);
        ClickButton(chooser, IDOK);
    });
    ClickButton(*shop, IDC_PS_TARGET);
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("0.0.255"));
    ClickButton(*shop, IDC_PS_APPLY);
    doctest::Pump();
    EXPECT_NE(car->GetPaintJob(false).Find(",0.0.255,44,g"), -1) << car->GetPaintJob(false).c_str();
    const int blueAfter = PixelsNear(*car, kBlue);
    EXPECT_GT(blueAfter, blueBefore + 100);

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_FALSE(car->HasPaintJob(false));
    EXPECT_EQ(PixelsNear(*car, kBlue), blueBefore);
    shop->Destroy();
    doctest::Pump();
}

} // namespace paint_shop_sample_test
