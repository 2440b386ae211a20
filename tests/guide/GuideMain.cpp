// Starts the program as run.sh starts it, on a copy of the shipped data and
// its sample layout, then runs the scenes (GuideShot.h) that make the
// guide's pictures. scripts/make-guide-pictures.sh runs it on a display of
// its own; every box and dialog the program shows is answered, so nothing
// waits for a person.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "common/GtkMessageCheck.h"
#include "common/ToolkitStart.h"
#include "foundation/Settings.h"
#include "guide/GuideShot.h"
#include "kit/ModalRun.h"
#include "ui/AppStartupFixture.h"
#include "view/KZMView.h"

namespace {

// The main window's size in the pictures: wide enough for every tool bar
// and the whole sample.
constexpr int kMainWidth = 1440;
constexpr int kMainHeight = 920;

// A failed check of the toolkit fails the scene instead of opening a box
// over the window being pictured.
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    const std::string text =
        (file + ":" + wxString::Format("%d", line) + " " + func + ": " + cond + " " + msg)
            .utf8_string();
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << text;
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void KeepForThisRun(int setting, const char* value)
{
    GetSettings()[setting].value = value;
    GetSettings()[setting].temporary = true;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const char* data = std::getenv("VM_GUIDE_DATA");
    if (!data || !std::filesystem::is_directory(std::filesystem::path(data) / "Layouts")) {
        std::fprintf(stderr, "VM_GUIDE_DATA must name a copy of the shipped data folder\n");
        return 2;
    }
    // The script shows each picture's line as it is made.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    gtkcheck::FailTestsOnGtkMessages();
    wxSetAssertHandler(ReportAssert);
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    // A scene ends its dialog itself; the bound only ends one that hangs.
    dialogs.SetTimeout(uitest::kWaitMs);
    if (!StartToolkitForTests(argv[0], [] { return new CKZMApp; }))
        return 1;
    const std::string sample = (std::filesystem::path(data) / "Layouts" / "Sample.kzm").string();
    auto args = std::make_unique<ScopedAppArgs>(
        std::vector<std::string>{"velmorantis", "--data", data, sample});
    // Nothing stands over the sample: no splash screen, no layout list, no
    // offer of a newer version. Once started, the settings are a fresh
    // profile's again, as the Preferences show them.
    const int atStart[] = {SettingNo::ShowSplashScreen, SettingNo::ShowOpenDlg,
                           SettingNo::CheckForUpdates};
    std::vector<SettingEntry> before;
    for (int setting : atStart) {
        before.push_back(GetSettings()[setting]);
        KeepForThisRun(setting, "0");
    }
    if (!wxTheApp->CallOnInit())
        return 1;
    for (size_t i = 0; i < before.size(); ++i)
        GetSettings()[atStart[i]] = before[i];
    int rc = 1;
    CMainFrame& frame = guide::MainWindow();
    frame.SetSize(wxRect(40, 30, kMainWidth, kMainHeight));
    if (guide::WaitFor([] { return guide::SampleView() != nullptr; }) &&
        guide::WaitUntilShown(frame)) {
        guide::Settle(1000);
        rc = RUN_ALL_TESTS();
    } else {
        std::fprintf(stderr, "the sample did not open\n");
    }
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        doc->Modify(false);
    frame.Close(true);
    guide::Settle(200);
    args.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return gtkcheck::ResultWithGtkMessages(rc);
}
