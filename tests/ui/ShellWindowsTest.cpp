// The shell's small windows on the display: the help viewer over the
// program's help book, the splash screen's closing rules and the About box
// with its rolling train.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <wx/evtloop.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "MessageBox.h"
#include "app/AboutDlg.h"
#include "app/HelpCommands.h"
#include "app/HelpTopics.h"
#include "app/RollingTrainCtl.h"
#include "app/SplashScreen.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "trains/CarMgrEx.h"
#include "ui/UiTestSupport.h"

namespace {

namespace fs = std::filesystem;
using uitest::Pump;
using uitest::PumpUntil;

// A setting changed for one test.
class ScopedSetting {
public:
    ScopedSetting(int n, const char* value) : m_n(n), m_old(GetSettings()[n].value)
    {
        GetSettings()[n].value = value;
    }
    ~ScopedSetting() { GetSettings()[m_n].value = m_old; }

private:
    int m_n;
    CString m_old;
};

// A splash screen whose start-document commands are recorded.
struct RecordedSplash {
    RecordedSplash()
    {
        splash = new CSplashScreen(nullptr);
        splash->sendCommand = [this](int id) { sent.push_back(id); };
        EXPECT_TRUE(splash->Create());
        splash->Show();
        Pump(5);
    }
    ~RecordedSplash() { splash->Destroy(); Pump(5); }
    CSplashScreen* splash;
    std::vector<int> sent;
};

} // namespace

TEST(HelpViewer, ShowsEachKindOfTopicPageFromTheBook)
{
    // The book as the sources hold it, as an installation folder would.
    ScopedSetting install(SettingNo::InstallDirectory6,
                          (fs::path(VM_SOURCE_DIR) / "src/win/src/res").string().c_str());
    ScriptedMessageBoxes boxes;
    struct Case {
        int topic;
        const char* title;
        const char* anchor;
    } cases[] = {
        {0, "General Preferences", ""},          // ".htm" appended
        {82, "Sound Preferences", ""},           // a ".htm" page in a folder
        {12, "Local Layout Chooser", ""},        // a ".html" page
        {39, "Cars Window", ""},                 // a name that ends in words
        {81, "Adding Cars and Trains", "Car_Swap"}, // an anchor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        ASSERT_TRUE(ShowHelpPage(c.topic));
        Pump(5);
        wxHtmlHelpController* viewer = GetHelpViewer();
        ASSERT_NE(viewer, nullptr);
        wxHtmlWindow* page = viewer->GetHelpWindow()->GetHtmlWindow();
        // Read as HTML: the title came from the page's head.
        EXPECT_EQ(page->GetOpenedPageTitle(), c.title);
        EXPECT_EQ(page->GetOpenedAnchor(), c.anchor);
    }
    EXPECT_TRUE(ShowHelpFilePage(kHelpContentsPage));
    EXPECT_EQ(GetHelpViewer()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(),
              "Velmorantis Help");
    EXPECT_TRUE(boxes.Shown().empty());
    CloseHelpViewer();
    Pump(5);
}

TEST(SplashScreen, InputOrTheTimerHideItAndOpenTheStartDocument)
{
    struct Case {
        const char* showLast;
        const char* showOpenDlg;
        bool opens;
        int input; // 0 key, 1 click on a text, 2 OK
        std::vector<int> sent;
    } cases[] = {
        {"1", "1", true, 0, {ID_FILE_MRU_FIRST, ID_OPEN_LAYOUT}},
        {"0", "1", true, 1, {ID_OPEN_LAYOUT}},
        {"1", "0", true, 2, {ID_FILE_MRU_FIRST}},
        {"0", "0", true, 0, {}},
        // Dismissed while start-up has not allowed it (or a file was named).
        {"1", "1", false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        ScopedSetting last(SettingNo::ShowLastLayout, c.showLast);
        ScopedSetting list(SettingNo::ShowOpenDlg, c.showOpenDlg);
        RecordedSplash s;
        EXPECT_TRUE(s.splash->IsShown());
        EXPECT_TRUE(s.splash->IsCloseTimerRunning());
        s.splash->openStartDocument = c.opens;
        if (c.input == 0) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = 'A';
            key.SetEventObject(s.splash);
            s.splash->GetEventHandler()->ProcessEvent(key);
        } else if (c.input == 1) {
            wxWindow* text = s.splash->FindWindow(1082);
            ASSERT_NE(text, nullptr);
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetEventObject(text);
            text->GetEventHandler()->ProcessEvent(click);
        } else {
            wxCommandEvent ok(wxEVT_BUTTON, 1);
            ok.SetEventObject(s.splash);
            s.splash->GetEventHandler()->ProcessEvent(ok);
        }
        Pump(3);
        EXPECT_FALSE(s.splash->IsShown());
        EXPECT_FALSE(s.splash->IsCloseTimerRunning());
        EXPECT_EQ(s.sent, c.sent);
        // Later status texts still reach the hidden window.
        s.splash->SetStatusText("Creating window");
        EXPECT_EQ(s.splash->GetStatusText(), "Creating window");
        EXPECT_EQ(s.splash->FindWindow(1084)->GetLabel(), "Creating window");
    }
}

TEST(SplashScreen, ClosesByItselfAfterFourSeconds)
{
    ScopedSetting last(SettingNo::ShowLastLayout, "0");
    ScopedSetting list(SettingNo::ShowOpenDlg, "1");
    // Timers run only inside an event loop.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const wxLongLong start = wxGetLocalTimeMillis();
    RecordedSplash s;
    EXPECT_TRUE(PumpUntil([&] { return !s.splash->IsShown(); }));
    const wxLongLong waited = wxGetLocalTimeMillis() - start;
    EXPECT_GE(waited, 3900);
    EXPECT_EQ(s.sent, std::vector<int>{ID_OPEN_LAYOUT});
}

TEST(SplashScreen, ShowsItsTextsAndTheEditionMarkForUkOnly)
{
    for (const char* edition : {"", "US", "uk", "xUkx"}) {
        SCOPED_TRACE(edition);
        ScopedSetting foreign(SettingNo::ForeignVersion, edition);
        RecordedSplash s;
        EXPECT_EQ(s.splash->FindWindow(1082)->GetLabel(), "Velmorantis");
        EXPECT_EQ(s.splash->FindWindow(1101)->GetLabel(), "Version 9.0.0");
        EXPECT_EQ(s.splash->FindWindow(1084)->GetLabel(), "Initializing...");
        const bool uk = CString(edition).CompareNoCase("uk") == 0 || CString(edition) == "xUkx";
        EXPECT_EQ(s.splash->FindWindow(1422)->IsShown(), uk);
        EXPECT_EQ(s.splash->GetSize(), wxSize(372, 302));
    }
}

TEST(AboutBox, RollsTrainsOfTheCollectionsAndPutsBackTheCurrentOne)
{
    // The shipped collections, as start-up loads them.
    ScopedSetting data(SettingNo::DataDirectory6, (fs::path(VM_SOURCE_DIR) / "data").string().c_str());
    CarMgrEx cars;
    CarMgrEx* previous = GetCarMgr();
    SetCarMgr(&cars);
    LoadCollectionsFromDataFolder(cars);
    ActiveDefaultCollName = "Mine";
    RecentCollectionSet().clear();

    ScriptedDialogs dialogs;
    CString shownCollection, versionLine;
    int moved = 0, movedAtMost = 0;
    bool timerRan = false, railAfterDoubleClick = false;
    CRect restarted;
    dialogs.Answer([&](wxDialog& dialog) {
        auto& box = dynamic_cast<CAboutDlg&>(dialog);
        shownCollection = ActiveDefaultCollName;
        versionLine = CString(box.FindWindow(1233)->GetLabel().utf8_string());
        CRollingTrainCtl* train = box.GetRollingTrain();
        ASSERT_NE(train, nullptr);
        timerRan = train->IsTimerRunning();
        const int head = train->GetTrainRect().right;
        // One pixel each 24 ms at most: a loaded machine may run the
        // timer late, never early.
        const wxLongLong start = wxGetLocalTimeMillis();
        PumpUntil([&] { return train->GetTrainRect().right - head >= 12; });
        moved = train->GetTrainRect().right - head;
        movedAtMost = static_cast<int>((wxGetLocalTimeMillis() - start).GetValue() / 24) + 1;
        wxMouseEvent twice(wxEVT_LEFT_DCLICK);
        twice.SetEventObject(train);
        train->GetEventHandler()->ProcessEvent(twice);
        railAfterDoubleClick = train->IsRailShown();
        restarted = train->GetTrainRect();
        uitest::ClickButton(dialog, 1);
    });
    RunAboutBox(nullptr);

    EXPECT_EQ(shownCollection, "Standard");
    EXPECT_EQ(versionLine, "Version:  9.0.0 (9 Mar 2025)");
    EXPECT_EQ(versionLine, AboutVersionLine());
    EXPECT_TRUE(timerRan);
    EXPECT_GE(moved, 12);
    EXPECT_LE(moved, movedAtMost);
    // A new train of 32 pixels at the left edge, on the rail.
    EXPECT_TRUE(railAfterDoubleClick);
    EXPECT_EQ(restarted.left, 0);
    EXPECT_EQ(restarted.Width(), 32);
    // The only collection is shown every time: the set never keeps it.
    EXPECT_TRUE(RecentCollectionSet().empty());
    // Closing put back the collection that was current.
    EXPECT_EQ(ActiveDefaultCollName, "Mine");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(dialogs.Shown()[0].timedOut);
    SetCarMgr(previous);
}
