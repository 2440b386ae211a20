// Car types dropped on the car pictures of the car list grid of the open
// layout: the row is marked while the view's swap rules accept the drag,
// a drop swaps the car's type after the view's question, and a
// right-button drag opens the view's swap popup for that car.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "ops/CarReportMgr.h"
#include "ops/CarlistGridCtrl.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/TrainFixtures.h"
#include "view/KZMViewDrop.h"

using namespace doctest;

namespace {

// Puts the grid in a frame of its own beside an open view whose layout has one train of two cars.
// Drops go to the grid, while the swap rules, the question and the popup belong to the view, so
// the tests check both.
class CarlistDropTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The catalog's boxcar is offered under "XM", and both cars are given that same code
        // below, so the dropped type and the cars agree on it.
        catalog.Offer(CARKIND_BOXCAR, "XM", 100);
        view = OpenView();
        ASSERT_NE(view, nullptr);
        Layout& layout = *view->GetLayout();
        train = AddTrainOfCars(layout, 7, {1, 2}, 1, 600);
        for (Car& car : train->GetCars())
            car.SetAarOverride("XM");
        // The cars went straight into the train, so the report manager is told before the grid is
        // filled from it.
        layout.GetCarReportMgr()->OnLayoutChanged(CRC_TRAINS_CHANGED, nullptr);
        GetSettings()[SettingNo::CarReplaceAllowed].value = "1";
        GetSettings()[SettingNo::CarReplaceMode].value = "0";
        // Answers the view's popup without showing it: the item count is kept for the test and
        // menuAnswer is returned as the choice, so a test sets menuAnswer before it drops.
        previousChooser = SetDropMenuChooser([this](wxWindow&, wxMenu& menu, const wxPoint&) {
            menuShown = menu.GetMenuItemCount();
            return menuAnswer;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "Cars", wxPoint(40, 40), wxSize(500, 200));
        grid = new CCarlistGridCtrlEx(frame);
        frame->Show();
        frame->SendSizeEvent();
        grid->RefreshAll();
        Pump();
    }
    void TearDown() override
    {
        // The grid goes with its frame while the view still exists. The chooser captures this
        // fixture and must be replaced before the fixture is gone.
        frame->Destroy();
        Pump();
        SetDropMenuChooser(previousChooser);
        ViewTest::TearDown();
    }
    // Column 1 holds the picture and column 0 the label; four pixels in from the corner keeps the
    // point clear of the cell border.
    wxPoint PictureOf(int row) const { return grid->CellToRect(row, 1).GetPosition() + wxPoint(4, 4); }
    wxPoint TextOf(int row) const { return grid->CellToRect(row, 0).GetPosition() + wxPoint(4, 4); }

    FakeCatalog catalog;
    // Built from the catalog, so it must stay declared after it.
    ScopedModelServices scope{catalog};
    CKZMView* view = nullptr;
    Train* train = nullptr;
    wxFrame* frame = nullptr;
    CCarlistGridCtrlEx* grid = nullptr;
    DropMenuChooser previousChooser;
    int menuAnswer = 0;
    int menuShown = 0;
    SettingGuard allowed{SettingNo::CarReplaceAllowed};
    SettingGuard mode{SettingNo::CarReplaceMode};
};

} // namespace

TEST_F(CarlistDropTest, ADroppedTypeSwapsTheCarOfTheMarkedRow)
{
    ASSERT_EQ(grid->GetNumberRows(), 2);
    ASSERT_EQ(grid->GetCarOfRow(0), train->GetCar(0));
    grid->OnDragEnter();
    // Over the label the same drag is refused and marks no row; only the picture cell takes it.
    EXPECT_FALSE(grid->OnDragOver(TextOf(0), "CB$Fake|Boxcar"));
    EXPECT_EQ(grid->GetPendingRow(), -1);
    ASSERT_TRUE(grid->OnDragOver(PictureOf(0), "CB$Fake|Boxcar"));
    EXPECT_EQ(grid->GetPendingRow(), 0);

    // The question is asked inside OnDrop, so its answer has to be queued first.
    boxes.Answer(IDYES);
    ASSERT_TRUE(grid->OnDrop(PictureOf(0), "CB$Fake|Boxcar"));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(train->GetCar(0)->GetLinkedTypeName(), "Boxcar");
    EXPECT_EQ(grid->GetPendingRow(), -1) << "the swap clears the mark";

    // With swaps switched off the view refuses the drag.
    GetSettings()[SettingNo::CarReplaceAllowed].value = "0";
    grid->OnDragEnter();
    EXPECT_FALSE(grid->OnDragOver(PictureOf(1), "CB$Fake|Boxcar"));
}

TEST_F(CarlistDropTest, ARightButtonDragOpensTheSwapPopupForTheRowsCar)
{
    grid->OnDragEnter();
    // "CBR$" in place of "CB$" marks the right-button drag.
    ASSERT_TRUE(grid->OnDragOver(PictureOf(1), "CBR$Fake|Boxcar"));
    menuAnswer = ID_REPLACE_CAR;
    boxes.Answer(IDYES);
    ASSERT_TRUE(grid->OnDrop(PictureOf(1), "CBR$Fake|Boxcar"));
    EXPECT_EQ(menuShown, 3);
    EXPECT_EQ(view->GetDropState().kind, DROP_SWAP);
    EXPECT_EQ(view->GetDropState().carNumber, train->GetCar(1)->GetId());
    EXPECT_EQ(train->GetCar(1)->GetLinkedTypeName(), "Boxcar");
    // The other row's car keeps its empty type name, so the swap reached only the car under the
    // pointer.
    EXPECT_EQ(train->GetCar(0)->GetLinkedTypeName(), "");
}
