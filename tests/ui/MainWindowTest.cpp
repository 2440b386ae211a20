#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/log.h>
#include <wx/window.h>

#include <filesystem>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "common/GtkMessageCheck.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "common/ToolkitStart.h"
#include "foundation/Settings.h"
#include "trains/AarCodes.h"
#include "app/MainFrame.h"
#include "kit/ModalRun.h"
#include "ui/ReadableWatch.h"

namespace {

// Lets pending events run without entering the application's main loop.
void PumpMainWindow()
{
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
        wxTheApp->ProcessIdle(); // also deletes closed frames
        wxMilliSleep(5);
    }
}

// Points the data folder at a folder for one test.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(const std::string& folder)
        : m_old(GetSettings()[SettingNo::DataDirectory6].value)
    {
        // For this run only: start-up's load of the settings keeps it.
        GetSettings()[SettingNo::DataDirectory6].value = folder.c_str();
        GetSettings()[SettingNo::DataDirectory6].temporary = true;
    }
    ~ScopedDataFolder()
    {
        GetSettings()[SettingNo::DataDirectory6].value = m_old;
        GetSettings()[SettingNo::DataDirectory6].temporary = false;
    }

private:
    CString m_old;
};

std::string ShippedDataFolder()
{
    return (std::filesystem::path(VM_SOURCE_DIR) / "data").string();
}

} // namespace

TEST(MainWindow, DoesNotStartWithoutTheCodeTable)
{
    ScopedTempDir empty("no-data");
    ScopedDataFolder data(empty.Path().string());
    const CString server = GetSettings()[SettingNo::WebServerAddress].value;
    GetSettings()[SettingNo::WebServerAddress].value = "";
    GetSettings()[SettingNo::WebServerAddress].temporary = true;
    ScriptedMessageBoxes boxes;
    auto* app = GetKZMApp();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->CallOnInit());
    GetSettings()[SettingNo::WebServerAddress].value = server;
    GetSettings()[SettingNo::WebServerAddress].temporary = false;
    EXPECT_EQ(boxes.LastText(), CString("Car codes definition file not found: ") +
                                    (empty.Path() / "carcodes.csv").string().c_str());
    EXPECT_EQ(GetAarTypesManager(), nullptr);
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(GetMessageBoxService(), &boxes); // the failed start left nothing registered
}

TEST(MainWindow, OpensTitledAndClosesCleanly)
{
    ScopedDataFolder data(ShippedDataFolder());
    auto* app = GetKZMApp();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->CallOnInit());
    ASSERT_NE(GetAarTypesManager(), nullptr);
    EXPECT_EQ(GetAarTypesManager()->GetKind("XM"), 8);
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    PumpMainWindow();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Velmorantis");

    wxWindowID id = frame->GetId();
    frame->Close(true);
    PumpMainWindow();
    EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    app->OnExit();
    EXPECT_EQ(GetAarTypesManager(), nullptr);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    gtkcheck::FailTestsOnGtkMessages();
    ScopedTestHome home;        // start-up and shutdown read and write the settings
    ScriptedMessageBoxes boxes; // nothing may wait for a click
    ScriptedDialogs dialogs;    // nor may a dialog
    if (!StartToolkitForTests(argv[0], [] { return new CKZMApp; }))
        return 1;
    int rc = 0;
    {
        // Every window a test opens is checked for readability as it goes.
        uitest::ReadableWatch watch;
        rc = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return gtkcheck::ResultWithGtkMessages(rc);
}
