// The guide's pictures of the content windows: the car chooser, the car
// collection editor and the Paint Shop.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/toplevel.h>

#include "app/MainFrame.h"
#include "content/ChooserPage.h"
#include "content/ChooserSheet.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "guide/GuideShot.h"
#include "kit/CommandIds.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace GuideContent {

constexpr int kPaintShopTool = 33798;

wxTopLevelWindow* OpenCarChooser()
{
    return guide::WindowOpenedBy([] { guide::ChooseMenu({"Train", "Add Car", "Car Chooser..."}); });
}

void Close(wxTopLevelWindow* window)
{
    if (window)
        window->Close();
    guide::Settle(300);
    guide::CloseAllButSample();
}

TEST(Guide, car_chooser)
{
    wxTopLevelWindow* chooser = OpenCarChooser();
    ASSERT_TRUE(chooser);
    guide::Settle(500);
    guide::SaveGuidePicture(*chooser, "car-chooser");
    Close(chooser);
}

TEST(Guide, collection_editor)
{
    auto* chooser = dynamic_cast<CChooserSheet*>(OpenCarChooser());
    ASSERT_TRUE(chooser);
    wxListCtrl* list = chooser->GetLocalPage().GetList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(
        guide::WaitFor([&] { return list->GetItemCount() > 1 && list->IsShownOnScreen(); }));
    guide::Settle(300);
    // A right click on the second car of the list, Properties... from its menu.
    wxRect item;
    ASSERT_TRUE(list->GetItemRect(1, item));
    const wxPoint at =
        list->ClientToScreen(item.GetPosition() + wxSize(item.width / 4, item.height / 2));
    guide::PopupAnswer answer("Properties...");
    guide::ShootModal([&] { guide::RightClickAt(at); }, "collection-editor");
    EXPECT_TRUE(answer.Offered()) << "the right click offers Properties...";
    Close(chooser);
}

TEST(Guide, paint_shop)
{
    CKZMView& view = *guide::SampleView();
    CKZMDoc& doc = *guide::SampleDoc();
    Trains& trains = doc.GetLayout().GetTrains();
    Car* selectedBefore = trains.GetSelectedCar();
    const int trainBefore = trains.GetSelectedIndex();
    // The sample's first engine, clicked in the view as a user selects it.
    Car* loco = trains.FindCarByLabel("VM 101", false);
    ASSERT_TRUE(loco) << "the sample has no VM 101";
    wxPoint middle;
    for (const CPoint& corner : loco->GetCorners())
        middle += wxPoint(corner.x / 4, corner.y / 4);
    for (int tries = 0; tries < 3 && trains.GetSelectedCar() != loco; ++tries)
        guide::ClickInView(view, middle);
    EXPECT_EQ(trains.GetSelectedCar(), loco);
    guide::MovePointerAway();
    wxTopLevelWindow* shop =
        guide::WindowOpenedBy([] { guide::ClickTool(ID_TB_MAIN, kPaintShopTool); });
    ASSERT_TRUE(shop);
    guide::Settle(500);
    guide::SaveGuidePicture(*shop, "paint-shop");
    Close(shop);
    // The selection the sample had, for the scenes after this one.
    trains.SelectCar(selectedBefore);
    if (!selectedBefore && trainBefore >= 0)
        trains.SelectTrainByIndex(trainBefore, true);
    OnSelectionChanged(doc);
    view.GetCanvas()->Refresh();
    guide::Settle(300);
}

} // namespace GuideContent
