// The module presets of the New Layout dialog.
#include <gtest/gtest.h>

#include <string>

#include "track/LayoutUnits.h"
#include "track/ModulePresets.h"

TEST(ModulePresets, NTrakRowsAndTheirChoice)
{
    const char* names[] = {"NTrak 2'", "NTrak 4'", "NTrak 6'", "NTrak 8'"};
    // The names array has four entries, so a larger count must stop the test before the loop reads
    // past its end.
    ASSERT_EQ(NTrakModuleSizeCount, 4);
    for (int i = 0; i < NTrakModuleSizeCount; ++i) {
        EXPECT_EQ(std::string(NTrakModuleSizes[i].name), names[i]);
        EXPECT_EQ(NTrakModuleSizes[i].width, 4414 * (i + 1));
        EXPECT_EQ(NTrakModuleSizes[i].depth, 4414);
        EXPECT_EQ(NTrakModuleSizes[i].scaleIndex, 1);
    }
    // The choice is a row index from 0: row 2 is 4414 * 3 = 13242 wide. A negative index gives the
    // first row.
    const ModulePresetChoice six = ChooseModulePreset(2);
    EXPECT_EQ(six.width, 13242);
    EXPECT_EQ(six.depth, 4414);
    EXPECT_EQ(six.scaleListPos, ListPosFromScaleIndex(1));
    EXPECT_EQ(ChooseModulePreset(-3).width, 4414);
}
