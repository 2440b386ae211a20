// "Train Menu Settings": what the stored options open with and what OK stores.
#include <gtest/gtest.h>

#include <wx/radiobut.h>

#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "panels/TrainMenuDlg.h"

namespace trainmenudlgtest {

TEST(TrainMenuDlg, OpensOnTheStoredChoiceAndStoresItsBits)
{
    struct Case {
        const char* stored;
        int radio;      // the radio button that is on
        const char* ok; // stored after OK
    } cases[] = {{"20", 1221, "16"}, {"abc", 1219, "0"}, {"4", 1220, "4"}, {"11", 1219, "11"}};
    for (const Case& c : cases) {
        ScopedSetting opts(SettingNo::TrainMenuOpts, c.stored);
        CTrainMenuDlg dialog(nullptr);
        ASSERT_TRUE(dialog.Create(CTrainMenuDlg::IDD, nullptr)) << c.stored;
        dialog.OnInitDialog();
        auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(c.radio));
        ASSERT_NE(radio, nullptr) << c.stored;
        EXPECT_TRUE(radio->GetValue()) << c.stored;
        dialog.OnOK();
        EXPECT_EQ(GetSettings()[SettingNo::TrainMenuOpts].value, c.ok) << c.stored;
        dialog.Destroy();
    }
}

} // namespace trainmenudlgtest
