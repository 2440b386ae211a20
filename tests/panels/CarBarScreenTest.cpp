// The car inventory bar as the user opens it over the sample: its pane at
// the bottom of the main window with the collection's cars on its
// background colour, its settings sheet and Generate Trains, each saved as
// a screenshot for a person to look at.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "panels/CarBar.h"
#include "panels/TBarPropsSheet.h"
#include "panels/TrainBarCtrl.h"
#include "trains/Train.h"
#include "ui/ScreenGrab.h"

namespace carbarscreentest {

using namespace doctest;

class CarBarScreenTest : public ViewTest {
protected:
    ScopedSetting options{SettingNo::CarBarOptions, ""};
    ScopedSetting generate{SettingNo::GenerateTrainOptions, ""};
};

TEST_F(CarBarScreenTest, TheBarShowsItsCollectionAndOpensItsDialogs)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    CCarBar* bar = GetCarBarWindow();
    ASSERT_NE(bar, nullptr);
    bar->LoadBarOptions();
    if (Frame().IsPaneShown(bar))
        FrameCommand(ID_CAR_BAR);
    FrameCommand(ID_CAR_BAR);
    ASSERT_TRUE(uitest::SettleUntil([&] { return Frame().IsPaneShown(bar); }));
    bar->ShowCollection(bar->GetCollectionName(), false);
    ASSERT_TRUE(uitest::SettleUntil([&] { return bar->GetTrain()->GetCarCount() > 0; }));

    const wxImage shot = uitest::Shot(*bar->GetStrip());
    uitest::SaveScreenshot(uitest::Shot(*wxTheApp->GetTopWindow()), "car-bar");
    ASSERT_TRUE(shot.IsOk());
    // The strip's background (RGB 200, 229, 245) around cars of other colours.
    int background = 0, other = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const bool bg = std::abs(shot.GetRed(x, y) - 200) < 8 && std::abs(shot.GetGreen(x, y) - 229) < 8 &&
                            std::abs(shot.GetBlue(x, y) - 245) < 8;
            (bg ? background : other)++;
        }
    EXPECT_GT(background, shot.GetWidth() * 4);
    EXPECT_GT(other, shot.GetWidth() * 4);

    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& sheet) {
        uitest::Settle(200);
        uitest::SaveScreenshot(uitest::Shot(sheet), "car-bar-settings");
        uitest::ClickButton(sheet, IDCANCEL);
    });
    bar->OnMenuCommand(carbarcmd::Settings);
    dialogs.Answer([](wxDialog& dialog) {
        uitest::Settle(200);
        uitest::SaveScreenshot(uitest::Shot(dialog), "generate-trains");
        uitest::ClickButton(dialog, IDCANCEL);
    });
    FrameCommand(32936);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    FrameCommand(ID_CAR_BAR);
}

} // namespace carbarscreentest
