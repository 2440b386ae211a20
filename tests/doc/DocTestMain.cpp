// Starts the application once, with its document manager and main frame, so
// that documents open in real child frames; every box and dialog is answered.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "common/GtkMessageCheck.h"
#include "common/TestHome.h"
#include "common/ToolkitStart.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "ui/ReadableWatch.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The program saves its settings at exit: each run keeps them to itself.
    gtkcheck::FailTestsOnGtkMessages();
    ScopedTestHome home;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    if (!StartToolkitForTests(argv[0], [] { return new CKZMApp; }))
        return 1;
    // The program does not start without the shipped code table; the value
    // is for this run only, so start-up's load of the settings keeps it. The
    // tests work on a copy of the shipped data: a layout a test opens from
    // the layout list and leaves changed, or a thumbnail made beside it,
    // never reaches the source tree.
    const std::filesystem::path data = home.Dir() / "data";
    std::filesystem::copy(VM_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
    GetSettings()[SettingNo::DataDirectory6].value = data.string();
    GetSettings()[SettingNo::DataDirectory6].temporary = true;
    // No splash screen over the windows the tests look at.
    GetSettings()[SettingNo::ShowSplashScreen].value = "0";
    GetSettings()[SettingNo::ShowSplashScreen].temporary = true;
    // Nor the layout list a start offers: every test process starts the
    // program, and the tests that want the list at start ask for it.
    GetSettings()[SettingNo::ShowOpenDlg].value = "0";
    GetSettings()[SettingNo::ShowOpenDlg].temporary = true;
    if (!wxTheApp->CallOnInit())
        return 1;
    int rc = 0;
    {
        // Every window a test opens is checked for readability as it goes.
        uitest::ReadableWatch watch;
        rc = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return gtkcheck::ResultWithGtkMessages(rc);
}
