// The "Layout Properties" sheet as a user opens it over the shipped sample
// from a car: a right click on the car offers "Car Properties...", which
// opens the sheet on that car's page.
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "kit/WxText.h"
#include "props/PropsSheet.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"
#include "view/KZMViewDrop.h"

using namespace doctest;

namespace propssheetopeningtest {

class PropsSheetOpeningTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_rememberedPage = CPropsSheet::GetRememberedPage();
        CPropsSheet::SetRememberedPage(0);
    }
    void TearDown() override
    {
        if (CPropsSheet* sheet = doc ? FindLayoutPropertiesSheet(doc) : nullptr)
            sheet->Destroy();
        Pump();
        ViewTest::TearDown();
        CPropsSheet::SetRememberedPage(m_rememberedPage);
    }
    // The sheet of the layout once it is on the screen and stands still.
    CPropsSheet* WaitForSheet()
    {
        CPropsSheet* sheet = nullptr;
        if (!uitest::SettleUntil([&] {
                sheet = FindLayoutPropertiesSheet(doc);
                return sheet && sheet->IsShownOnScreen();
            }))
            return nullptr;
        return uitest::WaitUntilPlaced(*sheet) ? sheet : nullptr;
    }
    // The page shown: GTK gives a tab's page its place in the sheet, not in
    // the tab bar, which the check would take for a page outside its tabs.
    static void ExpectReadable(CPropsSheet& sheet)
    {
        wxWindow& window = *sheet.GetActivePage();
        const auto faults = uitest::ReadabilityFaults(window);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    }

    CKZMDoc* doc = nullptr;

private:
    int m_rememberedPage = 0;
};

TEST_F(PropsSheetOpeningTest, ARightClickOnACarOffersCarPropertiesOnTheCarPage)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    doc = view->GetKZMDoc();
    Train& train = *doc->GetLayout().GetTrains().GetTrainAt(0);
    ASSERT_GE(train.GetCarCount(), 3);
    Car& car = *train.GetCar(2);
    CRect bounds;
    car.GetBounds(bounds);
    const wxPoint pixel = view->GetMapping().ToDevice(bounds.CenterPoint());

    // The menu answered by its item's text, as a person picks it.
    bool offered = false;
    const DropMenuChooser previous = SetDropMenuChooser([&](wxWindow&, wxMenu& menu, const wxPoint&) {
        for (wxMenuItem* item : menu.GetMenuItems())
            if (item->GetItemLabelText() == "Car Properties...") {
                offered = item->IsEnabled();
                return CommandForUiId(item->GetId());
            }
        return 0;
    });
    ZoomCanvas* canvas = view->GetCanvas();
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    wxUIActionSimulator sim;
    sim.MouseMove(canvas->ClientToScreen(pixel));
    uitest::Settle(100);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    const bool opened = uitest::SettleUntil([&] { return FindLayoutPropertiesSheet(doc) != nullptr; });
    SetDropMenuChooser(previous);
    ASSERT_TRUE(offered);
    ASSERT_TRUE(opened);
    CPropsSheet* sheet = WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    auto* label = dynamic_cast<wxTextCtrl*>(sheet->GetActivePage()->FindWindow(1104));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(FromWx(label->GetValue()), car.GetLabel(true));
    ExpectReadable(*sheet);
}

} // namespace propssheetopeningtest
