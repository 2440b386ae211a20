// The shipped sample layout's cars find their types in the shipped data
// folder, as the program registers it at start-up: the default collection
// the settings name is not shipped, so the layout settles on "Standard".
#include <gtest/gtest.h>

#include "common/ImageHandlers.h"
#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringMatrix.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/TrainFixtures.h"
#include "trains/Trains.h"

TEST(SampleCarTypes, EveryCarOfTheSampleLayoutLinksToTheShippedCollection)
{
    EnsureImageHandlers();
    ScopedTestHome home;
    SettingGuard data(SettingNo::DataDirectory6);
    SettingGuard defaultColl(SettingNo::DefaultCarColl);
    GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
    GetSettings()[SettingNo::DefaultCarColl].value =
        GetSettings()[SettingNo::DefaultCarColl].defaultValue;
    ASSERT_EQ(GetSettings()[SettingNo::DefaultCarColl].value, "Default Steam");
    CarMgrEx mgr;
    ScopedCarMgr scope(&mgr);
    ASSERT_GE(LoadCollectionsFromDataFolder(mgr), 1);

    const char* path = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";
    Layout layout;
    ReadLayoutText(layout, ReadTextFile(path, true, true), path);
    TextTable problems;
    ResolveLayoutDefaultCollection(ActiveDefaultCollName, layout, &problems, false);
    EXPECT_EQ(ActiveDefaultCollName, "Standard");
    EXPECT_EQ(layout.GetDefCars(), "Standard");
    EXPECT_TRUE(layout.GetTrains().ResolveCarTypes(&problems));
    EXPECT_EQ(problems.GetRowCount(), 0) << problems.FormatRows("\n").c_str();

    int cars = 0;
    for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
        for (const Car& car : layout.GetTrains().GetTrainAt(i)->GetCars()) {
            ++cars;
            EXPECT_TRUE(car.IsLinked()) << car.GetLabelOrDefault().c_str();
            EXPECT_EQ(car.GetCollectionName(), "Standard");
            EXPECT_EQ(car.GetCartype()->name, car.GetCarTypeName());
            EXPECT_TRUE(car.GetSavedTypeRef().IsEmpty());
        }
    EXPECT_EQ(cars, 12);
    // The engines are engines by their type's AAR code.
    EXPECT_TRUE(layout.GetTrains().GetTrainAt(0)->GetCars()[0].IsDieselOrElectric());
}
