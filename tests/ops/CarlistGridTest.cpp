// The car list grid over the current layout's cars: its rows and columns,
// the pictures drawn from the cell picture cache (made once per look of a
// car, not per paint), their placement, and the red frame of a drop target.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "GridTestSupport.h"
#include "foundation/Settings.h"
#include "ops/CarReportMgr.h"
#include "ops/CarlistGridCtrl.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ScreenGrab.h"

namespace carlist_grid_test {

using namespace gridtest;

namespace {

class CarlistFixture : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // The program sets up its picture readers at start-up; the tests start no program.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        savedData = GetSettings()[SettingNo::DataDirectory6].value;
        GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
        ASSERT_TRUE(standard.ReadFile(VM_SOURCE_DIR "/data/Cartypes/Defaults/Standard.xml", nullptr));
        auto* train = new Train(&layout.GetTrains());
        layout.GetTrains().AddTrain(train);
        int number = 1;
        for (const char* type : {"Diesel", "Boxcar", "Hopper", "Caboose"}) {
            Car car;
            car.id = number++;
            car.SetCollectionAndType(&standard, standard.FindCartypeIndex(type));
            train->AddCar(car);
        }
        layout.GetCarReportMgr()->OnLayoutChanged(CRC_TRAINS_CHANGED, nullptr);
        GetCarCellPictures().Clear();
    }
    void TearDown() override
    {
        delete cars;
        cars = nullptr;
        GetCarCellPictures().Clear();
        GetSettings()[SettingNo::DataDirectory6].value = savedData;
        GridFixture::TearDown();
    }
    CCarlistGridCtrlEx& MakeCarlist()
    {
        delete cars;
        cars = new CCarlistGridCtrlEx(frame);
        frame->SendSizeEvent();
        cars->RefreshAll();
        uitest::Pump(3);
        return *cars;
    }
    // The car report's picture follows the car label.
    static constexpr int kImageColumn = 1;
    // The image cell of the row drawn alone into a white picture of its size.
    wxImage DrawImageCell(int row)
    {
        const wxRect r = cars->CellToRect(row, kImageColumn);
        wxBitmap bitmap(r.width, r.height, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawCarImageCell(*cars->GetItem(row, kImageColumn), static_cast<int>(cars->GetItems().GetRowData(row)), dc,
                         0, 0, r.width, r.height);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    static int NonWhite(const wxImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += image.GetRed(x, y) < 250 || image.GetGreen(x, y) < 250 || image.GetBlue(x, y) < 250;
        return n;
    }

    CString savedData;
    CarCollectionEx standard;
    Layout layout;
    CCarlistGridCtrlEx* cars = nullptr;
};

} // namespace

TEST_F(CarlistFixture, WithoutALayoutTheGridIsEmptyAndHasNoColumns)
{
    services.layout = nullptr;
    CCarlistGridCtrlEx& g = MakeCarlist();
    EXPECT_EQ(g.GetNumberCols(), 0);
    EXPECT_EQ(g.GetNumberRows(), 0);
}

TEST_F(CarlistFixture, ListsEveryCarReadOnlyWithoutAnIdColumn)
{
    services.layout = &layout;
    CCarlistGridCtrlEx& g = MakeCarlist();
    ASSERT_EQ(g.GetNumberRows(), 4);
    EXPECT_EQ(g.GetColumns()[0].name, "Car");
    EXPECT_EQ(g.GetColumns()[1].name, "Image");
    EXPECT_EQ(g.GetColumns()[2].name, "Type");
    EXPECT_EQ(g.GetItem(1, 2)->GetText(), "Boxcar");
    EXPECT_TRUE(g.HasCarColumn());
    EXPECT_EQ(g.GetRowSize(0), 36);
    EXPECT_EQ(g.GetCarOfRow(3), &layout.GetTrains().GetTrainAt(0)->GetCars()[3]);
    // Enter on the last row adds no car.
    g.SetGridCursor(3, 2);
    g.EndInplaceEdit(GRID_END_ENTER);
    EXPECT_EQ(g.GetNumberRows(), 4);
    EXPECT_EQ(layout.GetCarReportMgr()->GetCount(), 4);
    // The column layout is kept under state index 2.
    g.SetColumnAutoSize(false);
    g.SetColSize(3, 77);
    wxGridSizeEvent sized(g.GetId(), wxEVT_GRID_COL_SIZE, &g, 3);
    g.GetEventHandler()->ProcessEvent(sized);
    CCarlistGridCtrlEx& again = MakeCarlist();
    EXPECT_EQ(again.GetColSize(3), 77);
    EXPECT_FALSE(again.IsColumnAutoSize());
}

TEST(CarImageTarget, AnEighthOfTheImageCentredInTheCell)
{
    const CRect r = CarImageTargetRect(CRect(10, 20, 110, 56), CSize(400, 120));
    EXPECT_EQ(r.Width(), 50);
    EXPECT_EQ(r.Height(), 15);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 38));
}

TEST_F(CarlistFixture, PicturesAreMadeOncePerLookOfACar)
{
    services.layout = &layout;
    CCarlistGridCtrlEx& g = MakeCarlist();
    g.SetColSize(0, 160);
    const int before = GetCarCellPictures().GetMadeCount();
    const wxImage first = DrawImageCell(1);
    EXPECT_GT(NonWhite(first), 50) << "the boxcar's picture";
    for (int i = 0; i < 5; ++i)
        DrawImageCell(1);
    EXPECT_EQ(GetCarCellPictures().GetMadeCount(), before + 1);
    // Painting the window draws every car; each is made once, whatever the paints.
    uitest::Shot(g);
    uitest::Shot(g);
    EXPECT_EQ(GetCarCellPictures().GetMadeCount(), before + 4);
    // A car that now looks otherwise is made again once its row is refilled
    // (as its change is reported); until then paints read nothing of it.
    Car& boxcar = layout.GetTrains().GetTrainAt(0)->GetCars()[1];
    boxcar.SetPaintJob("R:10,G:200,B:10", false);
    DrawImageCell(1);
    EXPECT_EQ(GetCarCellPictures().GetMadeCount(), before + 4);
    EXPECT_TRUE(g.RefreshObjectRow(&boxcar, 0));
    DrawImageCell(1);
    EXPECT_EQ(GetCarCellPictures().GetMadeCount(), before + 5);
}

TEST_F(CarlistFixture, AGoneCarDrawsNothingAndTheDropTargetIsFramedInRed)
{
    services.layout = &layout;
    CCarlistGridCtrlEx& g = MakeCarlist();
    static_cast<CarReport&>(layout.GetCarReportMgr()->GetAt(2)).carNumber = 0;
    g.FillRow(2, layout.GetCarReportMgr()->GetAt(2));
    g.SetPendingRow(2);
    EXPECT_EQ(NonWhite(DrawImageCell(2)), 0);
    g.SetPendingRow(1);
    const wxImage framed = DrawImageCell(1);
    EXPECT_EQ(framed.GetRed(1, 1), 255);
    EXPECT_EQ(framed.GetGreen(1, 1), 0);
    EXPECT_EQ(framed.GetGreen(0, 0), 255) << "outside the frame";
    EXPECT_EQ(framed.GetGreen(framed.GetWidth() / 2, framed.GetHeight() - 2), 0);
    g.FlushPendingRow();
    EXPECT_EQ(DrawImageCell(1).GetGreen(1, 1), 255);
}

} // namespace carlist_grid_test
