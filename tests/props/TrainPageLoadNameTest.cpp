// The property sheet's Train page over the shipped sample: the names of the
// loads over its boxcars stand whole above them in the page's car strip.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "PropsSheetFixture.h"
#include "panels/TrainBarCtrl.h"
#include "props/TrainPropsPage.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace trainpageloadnametest {

using propstest::PropsSheetTest;

// Judges from screen pixels whether the load names are drawn in full. It loads the closed cars of
// one train, selects that train before the sheet opens, and scans a screenshot of the strip for
// strongly blue pixels within those cars' spans. The highest and lowest such rows give the extent
// of the text.
TEST_F(PropsSheetTest, LoadNamesStandWholeAboveTheBoxcarsOfTheTrainPage)
{
    namespace fs = std::filesystem;
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* sample = DocTest::Open(p);
    ASSERT_TRUE(sample);
    Trains& trains = sample->GetLayout().GetTrains();
    Train* train = nullptr;
    for (int i = 0; i < trains.GetCount() && !train; ++i)
        if (trains.GetTrainAt(i)->GetDisplayName() == "Local Freight")
            train = trains.GetTrainAt(i);
    ASSERT_TRUE(train);
    std::vector<int> boxcars;
    for (int i = 0; i < train->GetCarCount(); ++i) {
        Car& car = *train->GetCar(i);
        // A car may have no car type, so the pointer is tested before it is used.
        if (car.GetCartype() && car.GetCartype()->IsClosedLoadable() && car.IsLoadable()) {
            car.SetLoad(true, "Paper");
            // Positions are kept because GetCarSpan asks for the car's index.
            boxcars.push_back(i);
        }
    }
    ASSERT_FALSE(boxcars.empty());
    trains.SelectTrain(train);
    CPropsSheet* sheet = OpenLayoutPropertiesSheet(*sample, 2);
    doctest::Pump();
    ASSERT_TRUE(sheet);
    CTrainBarCtrl* strip = sheet->GetTrainPage().GetStrip();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*strip));
    const wxImage shot = uitest::Shot(*strip);
    uitest::SaveScreenshot(shot, "train_page_load_names");
    // The shot covers the whole window with its border, while the strip's rectangles count from
    // the client area. With a border of 2 pixels, client point (10, 5) is found at (12, 7) in the
    // shot.
    const wxPoint client = strip->ClientToScreen(wxPoint(0, 0)) - strip->GetScreenPosition();
    const CRect draw = strip->GetDrawRect();
    ASSERT_TRUE(strip->GetDrawnStrip().IsOk());
    // The picture stands on the strip's bottom edge. With the bottom at 100 and a height of 80 it
    // starts at row 20, or at draw.top if that is lower down.
    const int pictureTop =
        std::max(static_cast<int>(draw.top), static_cast<int>(strip->GetStripRect().bottom) - strip->GetDrawnStrip().GetHeight());
    // Blue over the boxcars only: the diesel is blue too.
    int top = -1, bottom = -1;
    for (int i : boxcars) {
        const CRect span = strip->GetCarSpan(i);
        for (int y = draw.top; y < draw.bottom; ++y)
            for (int x = std::max(span.left, draw.left); x < std::min(span.right, draw.right); ++x) {
                const int sx = x + client.x, sy = y + client.y;
                // The bounds are tested first, since reading a wxImage pixel outside the picture
                // is an error.
                if (sx >= 0 && sy >= 0 && sx < shot.GetWidth() && sy < shot.GetHeight() &&
                    shot.GetBlue(sx, sy) > 170 && shot.GetRed(sx, sy) < 90 && shot.GetGreen(sx, sy) < 90) {
                    top = top < 0 ? y : std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
    }
    ASSERT_GE(top, 0) << "no load name drawn";
    // Letters that start on the drawn picture's first row were cut there.
    EXPECT_GT(top, pictureTop) << "the name is cut at the top of the strip's picture";
    // Both rows count, so rows 12 to 18 make 7.
    EXPECT_GE(bottom - top + 1, 7) << "only " << bottom - top + 1 << " rows of the names show";
    sheet->Destroy();
    doctest::Pump();
}

} // namespace trainpageloadnametest
