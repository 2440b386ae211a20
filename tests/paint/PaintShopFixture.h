// The Paint Shop's fixture: a layout open in a real child frame with one
// train of one car "PS 1" of a small collection whose side picture has a
// white background, a body of (200,10,10) and one pixel of (180,0,0), and
// the Paint Shop opened on it through the document's command.
#pragma once

#include <memory>

#include <wx/image.h>

#include "common/ScopedSetting.h"
#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "foundation/StringMatrix.h"
#include "paint/PaintShopDlg.h"
#include "panels/PSCarPanel.h"
#include "scenery/LargeCarImage.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace painttest {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBody = RGB(200, 10, 10);
inline constexpr COLORREF kDark = RGB(180, 0, 0);
inline constexpr int kPaintShopCommand = 33798;
// The dark pixel of the side picture.
inline constexpr int kDarkX = 10, kDarkY = 10;

inline COLORREF PixelOf(const wxImage& image, int x, int y)
{
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A button pressed as a click sends it.
inline void ClickButton(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_TRUE(button);
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

// A command of the panel's menus as the panel sends it.
inline void PanelCommand(CPaintShopDlg& shop, int command)
{
    wxCommandEvent e(wxEVT_MENU, command);
    e.SetEventObject(shop.GetPanel());
    shop.GetEventHandler()->ProcessEvent(e);
}

// The state the dialog gives a menu item of the panel.
inline wxUpdateUIEvent ItemState(CPaintShopDlg& shop, int command)
{
    wxUpdateUIEvent e(command);
    e.SetEventObject(shop.GetPanel());
    shop.GetEventHandler()->ProcessEvent(e);
    return e;
}

// The first car, from the index on in each train, with a picture of the
// view (top or side) and no paint job for it; null when there is none.
inline Car* FirstUnpaintedCar(Trains& trains, bool top, int firstIndex = 0)
{
    for (int t = 0; t < trains.GetCount(); ++t)
        for (int i = firstIndex; trains.GetTrainAt(t) && i < trains.GetTrainAt(t)->GetCarCount(); ++i) {
            Car* c = trains.GetTrainAt(t)->GetCar(i);
            std::unique_ptr<LargeCarImage> picture;
            if (top)
                picture = std::make_unique<LargeCarTopImage>(c);
            else
                picture = std::make_unique<LargeCarImage>(c);
            picture->Load(0);
            if (picture->image.IsOk() && !c->HasPaintJob(top))
                return c;
        }
    return nullptr;
}

class PaintShopTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        const auto folder = dir.Path() / "pscoll";
        std::filesystem::create_directories(folder);
        wxImage side(40, 20);
        side.SetRGB(wxRect(0, 0, 40, 20), 255, 255, 255);
        side.SetRGB(wxRect(2, 4, 36, 14), 200, 10, 10);
        side.SetRGB(kDarkX, kDarkY, 180, 0, 0);
        ASSERT_TRUE(side.SaveFile((folder / "car.png").string(), wxBITMAP_TYPE_PNG));
        wxImage top(10, 40);
        top.SetRGB(wxRect(0, 0, 10, 40), 255, 255, 255);
        top.SetRGB(wxRect(1, 1, 8, 38), 0, 120, 0);
        ASSERT_TRUE(top.SaveFile((folder / "car_t.png").string(), wxBITMAP_TYPE_PNG));
        doctest::WriteAll(dir.Path() / "pscoll.xml",
                          "<carcollection name=\"pscoll\" imagesize=\"2\">"
                          "<cartype name=\"Box\" aar=\"XM\" fside=\"car.png\" "
                          "ftop=\"car_t.png\" length=\"700\" width=\"175\"/>"
                          "</carcollection>");
        CStringMatrix messages;
        ASSERT_TRUE(m_coll.ReadFile((dir.Path() / "pscoll.xml").string().c_str(), &messages))
            << messages.GetRowCount() << " " << (messages.GetRowCount() ? messages.GetAt(0, 0).c_str() : "");
        doc = OpenActive("paint");
        ASSERT_TRUE(doc);
        // The panes take the new layout's trains once it is active; the
        // train below is added after that, as the user would add it.
        doctest::Pump();
        Trains& trains = doc->GetLayout().GetTrains();
        auto* train = new Train(&trains);
        Car car = Car::CarOfType(train, &m_coll, 0);
        car.SetLabel("PS 1");
        train->AddCar(car);
        trains.AddTrain(train);
        trains.SelectCar(&LayoutCar());
    }
    void TearDown() override
    {
        if (CPaintShopDlg* shop = FindPaintShop(doc))
            shop->Destroy();
        doctest::Pump();
        DocTest::TearDown();
    }

    Train& LayoutTrain() { return *doc->GetLayout().GetTrains().GetTrainAt(0); }
    Car& LayoutCar() { return *LayoutTrain().GetCar(0); }

    // The Paint Shop as the document's command opens it.
    CPaintShopDlg* OpenShop()
    {
        doctest::FrameCommand(kPaintShopCommand);
        CPaintShopDlg* shop = FindPaintShop(doc);
        if (shop && shop->GetPanel())
            shop->GetPanel()->SetSize(400, 200);
        doctest::Pump();
        return shop;
    }

    // The slider set to a position and released there.
    static void ReleaseSlider(CPaintShopDlg& shop, int pos)
    {
        if (auto* slider = shop.GetDlgItemAs<wxSlider>(IDC_PS_SLIDER))
            slider->SetValue(pos);
        shop.SliderReleased();
    }

    ScopedSetting range{SettingNo::PaintMatchRange, "3"};
    CarCollectionEx m_coll;
    CKZMDoc* doc = nullptr;
};

} // namespace painttest
