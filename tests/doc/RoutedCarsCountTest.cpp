// The main window's car count and the car monitor move routed cars on
// before they count them: a routed car standing at its destination is sent
// to the next stop of its route.
#include "DocTestFixture.h"

#include "app/AppWindowServices.h"
#include "ops/AdvOpsMgr.h"
#include "ops/AOHelper.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace doctest {

namespace routed_cars_count_test {

class RoutedCarsCountTest : public DocTest {};

TEST_F(RoutedCarsCountTest, CountingMovesARoutedCarOnOnce)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    ASSERT_TRUE(layout.HasAdvOps());
    Car* routed = nullptr;
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount() && !routed; ++i)
        for (Car& car : trains.GetTrainAt(i)->GetCars())
            if (!TrackLabelOfCar(car).IsEmpty()) {
                routed = &car;
                break;
            }
    ASSERT_NE(routed, nullptr);
    const CString here = TrackLabelOfCar(*routed);
    routed->SetDest(here);
    routed->SetNote("Far," + here);
    AOHelper& engine = layout.GetAdvOpsMgr()->GetEngine();
    engine.cRouted = CommaListToStrSet(routed->GetLabel(true));

    int spotted = 0;
    int toSpot = 0;
    GetAppWindowServices().UpdateCarMonitor(doc, spotted, toSpot);
    EXPECT_EQ(routed->GetDest(), "Far");
    EXPECT_EQ(routed->GetNote(), here + ",Far");
    // Not at its new destination: the next count leaves it.
    GetAppWindowServices().AdvanceRoutedCars(*doc);
    EXPECT_EQ(routed->GetDest(), "Far");
    EXPECT_EQ(routed->GetNote(), here + ",Far");
}

} // namespace routed_cars_count_test

} // namespace doctest
