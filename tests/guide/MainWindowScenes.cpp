// The guide's pictures of the main window and of the windows its File and
// Help menus open.
#include <gtest/gtest.h>

#include <wx/dialog.h>

#include "app/MainFrame.h"
#include "guide/GuideShot.h"

namespace {

TEST(Guide, main_window)
{
    guide::SaveGuidePicture(guide::MainWindow(), "main-window");
}

TEST(Guide, preferences)
{
    guide::ShootModal([] { guide::ChooseMenu({"File", "Preferences..."}); }, "preferences");
}

} // namespace
