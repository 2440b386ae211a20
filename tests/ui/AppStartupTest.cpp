// The application's start-up and shutdown as the settings and the command
// line decide them: each test starts the real application object over a
// profile of its own and shuts it down again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/cmdline.h>
#include <wx/dialog.h>

// GTK's own: which window a dialog is kept above.
#include <gtk/gtk.h>

#include "MessageBox.h"
#include "Profile.h"
#include "app/AppObjects.h"
#include "app/AppStartupServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/StartupRules.h"
#include "app/VLToolBar.h"
#include "common/FileBytes.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "kit/WinUtils.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "ui/AppStartupFixture.h"
#include "ui/UiTestSupport.h"

namespace {

namespace fs = std::filesystem;
using uitest::Pump;

// The steps of other parts, recorded in order, with what a setting held
// when each ran.
struct RecordedSteps : AppStartupServices {
    RecordedSteps() : previous(SetAppStartupServices(this)) {}
    ~RecordedSteps() override { SetAppStartupServices(previous); }
    void Note(const char* step) { steps.push_back(step); }
    void StartHeartbeat(CMainFrame&) override { Note("heartbeat"); }
    void SaveFavourites() override { Note("favourites"); }
    void CloseNoteWindows() override { Note("notes"); }
    void CloseInternetSession() override { Note("internet"); }
    void DeleteSceneryDownloadTemp() override
    {
        Note("scenery temp");
        // What a late step reads of the settings.
        scrollFactorAtEnd = GetSettings()[SettingNo::ScrollDistFactorx10].value;
    }

    AppStartupServices* previous;
    std::vector<std::string> steps;
    CString scrollFactorAtEnd;
};

} // namespace

TEST(StartupRules, PacksVersionsAndDecidesTheStartDocument)
{
    EXPECT_EQ(PackVersion("4.2.2.21"), 42221);
    EXPECT_EQ(PackVersion("4.2"), 42000);
    EXPECT_EQ(PackVersion(""), 0);
    EXPECT_EQ(PackVersion("9.0.0"), 90000);
    EXPECT_TRUE(HasRestartSwitch({"a.kzm", "/restart"}));
    EXPECT_FALSE(HasRestartSwitch({"restart.kzm"}));

    struct Case {
        bool splash, restart, showLast, showOpenDlg, fileNamed;
        bool recent, list, splashLater;
    } cases[] = {
        {false, false, false, false, false, false, false, false},
        {false, false, true, false, false, true, false, false},
        {false, false, false, true, false, false, true, false},
        {false, false, true, true, false, true, true, false},
        // Restarting reopens the last layout whatever the settings, and
        // never offers the list.
        {false, true, false, true, false, true, false, false},
        // A named file is opened first; the last layout still follows.
        {false, false, true, false, true, true, false, false},
        // With the splash shown it decides as it closes, only without a file.
        {true, true, true, true, false, false, false, true},
        {true, false, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        const StartDocumentPlan plan =
            PlanStartDocument(c.splash, c.restart, c.showLast, c.showOpenDlg, c.fileNamed);
        EXPECT_EQ(plan.openFirstRecent, c.recent) << &c - cases;
        EXPECT_EQ(plan.openLayoutList, c.list) << &c - cases;
        EXPECT_EQ(plan.leftToSplash, c.splashLater) << &c - cases;
    }
    const StartDocumentPlan splash = PlanSplashStartDocument(true, true);
    EXPECT_TRUE(splash.openFirstRecent && splash.openLayoutList);
}

TEST(StartupRules, RestartIsASwitchNotALayout)
{
    CKZMApp& app = *GetKZMApp();
    wxCmdLineParser parser;
    app.OnInitCmdLine(parser);
    parser.SetCmdLine(wxString("/ReStart /tmp/a b.kzm"));
    ASSERT_EQ(parser.Parse(false), 0);
    ASSERT_TRUE(app.OnCmdLineParsed(parser));
    EXPECT_TRUE(app.IsRestart());
    EXPECT_EQ(app.StartDocument(), CString("/tmp/a"));

    wxCmdLineParser plain;
    app.OnInitCmdLine(plain);
    plain.SetCmdLine(wxString("--data=/tmp/d"));
    ASSERT_EQ(plain.Parse(false), 0);
    ASSERT_TRUE(app.OnCmdLineParsed(plain));
    EXPECT_FALSE(app.IsRestart());
    EXPECT_EQ(app.DataFolder(), CString("/tmp/d"));
}

TEST_F(AppStartup, InstalledVersionTouchMapAndRandomSwitch)
{
    struct Case {
        const char* installed;
        const char* touchMapAfter;
    } cases[] = {{"4.2.2.20", "0"}, {"", "0"}, {"4.2.2.21", "1"}, {"9.0.0", "1"}};
    for (const Case& c : cases) {
        Store("InstalledVer", c.installed);
        StoreInt("DisableTouchMap", 1);
        StoreInt("Random Switch", 1);
        ASSERT_TRUE(Start()) << c.installed;
        const Settings& s = GetSettings();
        EXPECT_EQ(s[SettingNo::DisableTouchMap].value, CString(c.touchMapAfter)) << c.installed;
        EXPECT_EQ(s[SettingNo::RandomSwitch].value, CString("0"));
        EXPECT_EQ(s[SettingNo::InstalledVer].value, CString("9.0.0"));
        // The snapshot is the catalogue as it was loaded.
        EXPECT_EQ(GetKZMApp()->GetSavedSettings()[SettingNo::InstalledVer].value,
                  CString(c.installed));
        Stop();
        EXPECT_EQ(Stored("InstalledVer"), CString("9.0.0"));
        EXPECT_EQ(Stored("Random Switch"), CString("0"));
    }
}

TEST_F(AppStartup, ShutdownSavesTheSettingsAndFreesThemLast)
{
    RecordedSteps steps;
    Store("CarLabelFont", "-24,700,0,0,Arial Black");
    StoreInt("ScrollDistFactorx10", 37);
    ASSERT_TRUE(Start());
    EXPECT_EQ(steps.steps, std::vector<std::string>{"heartbeat"});
    Settings& s = GetSettings();
    EXPECT_EQ(s[SettingNo::ScrollDistFactorx10].value, CString("37"));
    EXPECT_EQ(s[SettingNo::CarLabelFont].value, CString("-12,700,0,0,Arial")); // upgraded
    EXPECT_EQ(theWorkingScnStyle, GetDefaultScnStyle(false));

    s[SettingNo::Tooltips].value = "0";
    ScnObjStyle style = GetDefaultScnStyle(false);
    style.font = "-30,400,0,255,Courier New";
    SetDefaultScnStyle(style, false);
    Stop();

    EXPECT_EQ(steps.steps, (std::vector<std::string>{"heartbeat", "favourites", "notes",
                                                     "internet", "scenery temp"}));
    // The last step still saw the loaded catalogue, not a rebuilt one.
    EXPECT_EQ(steps.scrollFactorAtEnd, CString("37"));
    EXPECT_EQ(Stored("Tooltips"), CString("0"));
    EXPECT_EQ(Stored("CarLabelFont"), CString("-12,700,0,0,Arial"));
    // The styles went into their settings before those were saved.
    EXPECT_GE(Stored("DefScnStyleXml").Find("Courier New"), 0);
    // And the catalogue is gone: the next use builds the defaults.
    EXPECT_EQ(GetSettings()[SettingNo::ScrollDistFactorx10].value,
              GetSettings()[SettingNo::ScrollDistFactorx10].defaultValue);
}

TEST_F(AppStartup, ReopensTheLastLayoutWithoutTheSplash)
{
    ScopedTempDir dir("start");
    const fs::path first = dir.Path() / "first.kzm";
    const fs::path second = dir.Path() / "second.kzm";
    for (const fs::path& p : {first, second}) {
        Layout layout;
        layout.SetName(p.stem().string().c_str());
        ASSERT_TRUE(SaveLayoutFile(layout, p.string().c_str()));
    }
    WriteProfileString("Recent File List", "File1", second.string().c_str());
    WriteProfileString("Recent File List", "File2", first.string().c_str());
    StoreInt("ShowSplashScreen", 0);
    StoreInt("ShowLastLayout", 1);
    StoreInt("ShowOpenDlg", 0);
    ASSERT_TRUE(Start());
    std::vector<CKZMDoc*> open = CKZMDoc::GetOpenDocuments();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(fs::path(open[0]->GetFilename().utf8_string()), second);
    wxFileHistory* history = GetKZMApp()->DocManager()->GetFileHistory();
    EXPECT_EQ(history->GetMaxFiles(), kRecentFileCount);
    ASSERT_EQ(history->GetCount(), 2u);
    Stop();
    EXPECT_EQ(fs::path(GetProfileString("Recent File List", "File1").c_str()), second);
    EXPECT_EQ(fs::path(GetProfileString("Recent File List", "File2").c_str()), first);

    // The list is not offered and nothing opens with both settings off.
    StoreInt("ShowLastLayout", 0);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(AppStartup, MissingCarsAlertOfALayoutNamedOnTheCommandLineOpensOverTheMainWindow)
{
    // The sample with one car of a type that no collection has.
    ScopedTempDir dir("start");
    const fs::path layout = dir.Path() / "Missing.kzm";
    std::string text = FileBytesOf(fs::path(VM_SOURCE_DIR) / "data" / "Layouts" / "Sample.kzm");
    const std::string boxcar = "cartype=\"Boxcar\"";
    const size_t at = text.find(boxcar);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, boxcar.size(), "cartype=\"Flying Boxcar\"");
    std::ofstream(layout, std::ios::binary) << text;
    ScopedAppArgs args({"velmorantis", layout.string()});
    StoreInt("ShowSplashScreen", 0);
    StoreInt("ShowLastLayout", 0);
    StoreInt("ShowOpenDlg", 0);

    // The window manager keeps a dialog above its parent only when the
    // parent was on the screen first.
    ScriptedDialogs dialogs;
    bool mainOnScreen = false;
    bool overMain = false;
    const auto check = [&](wxDialog& alert) {
        CMainFrame* frame = GetKZMApp()->MainFrame();
        ASSERT_NE(frame, nullptr);
        mainOnScreen = IsOnScreen(*frame);
        overMain = wxGetTopLevelParent(alert.GetParent()) == frame &&
                   gtk_window_get_transient_for(GTK_WINDOW(alert.GetHandle())) == GTK_WINDOW(frame->GetHandle());
        EXPECT_TRUE(uitest::ClickButton(alert, IDOK));
    };
    dialogs.Answer(check);
    ASSERT_TRUE(Start());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].id, 395); // "Missing Cars or Scenery"
    EXPECT_TRUE(mainOnScreen);
    EXPECT_TRUE(overMain);
    // OK goes on with standard cars.
    ASSERT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);

    // Without a window manager the main window is on the screen at once.
    // With one, the toolkit holds the first show back until the manager
    // answers, and the layout starts opening before that: the same here,
    // the answer coming a moment later.
    CKZMDoc::GetOpenDocuments()[0]->Modify(false);
    CKZMDoc::GetOpenDocuments()[0]->DeleteAllViews();
    Pump();
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    GtkWidget* widget = frame.GetHandle();
    gtk_widget_hide(widget);
    Pump();
    ASSERT_TRUE(frame.IsShown());
    ASSERT_FALSE(IsOnScreen(frame));
    g_timeout_add(
        300,
        [](gpointer w) -> gboolean {
            gtk_widget_show(GTK_WIDGET(w));
            return G_SOURCE_REMOVE;
        },
        widget);
    mainOnScreen = overMain = false;
    dialogs.Answer(check);
    ASSERT_NE(GetKZMApp()->DocManager()->CreateDocument(wxString::FromUTF8(layout.string()), wxDOC_SILENT),
              nullptr);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_TRUE(mainOnScreen);
    EXPECT_TRUE(overMain);
}

TEST_F(AppStartup, AnErrorThrownByACommandIsReportedAndTheProgramGoesOn)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = GetKZMApp()->MainFrame();
    ASSERT_NE(frame, nullptr);
    const std::vector<CKZMDoc*> docs = CKZMDoc::GetOpenDocuments();
    std::vector<bool> modified;
    for (CKZMDoc* doc : docs)
        modified.push_back(doc->IsModified());

    const int broken = wxID_HIGHEST + 4001, working = wxID_HIGHEST + 4002;
    int worked = 0;
    frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { throw std::runtime_error("broken handler"); },
                broken);
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++worked; }, working);
    boxes.Clear();
    // Both through the event queue, as the loop runs them.
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, broken));
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, working));
    uitest::Pump();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_GE(boxes.LastText().Find("broken handler"), 0) << boxes.LastText();
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments(), docs);
    for (size_t i = 0; i < docs.size(); ++i)
        EXPECT_EQ(docs[i]->IsModified(), modified[i]);

    // An error that reaches the loop outside a handler is reported too, and
    // the loop is told to go on.
    boxes.Clear();
    try {
        throw std::runtime_error("outside a handler");
    } catch (...) {
        EXPECT_TRUE(GetKZMApp()->OnExceptionInMainLoop());
    }
    EXPECT_GE(boxes.LastText().Find("outside a handler"), 0) << boxes.LastText();
}

// With "TbarAuto" on, start-up hides the sub tool bars that the stored
// arrangement shows and docks the main bars on the top row again; off, the
// arrangement stays as stored.
TEST_F(AppStartup, TbarAutoTidiesTheStoredToolBarsAtStart)
{
    StoreInt("ShowSplashScreen", 0);
    Store("TbarAuto", "0");
    ASSERT_TRUE(Start());
    {
        CMainFrame& frame = *GetKZMApp()->MainFrame();
        wxAuiManager& aui = frame.GetAuiManager();
        aui.GetPane(frame.GetToolBarById(ID_TB_TRAIN)).Show();
        aui.GetPane(frame.GetToolBarById(ID_TB_MAIN)).Float();
        aui.Update();
    }
    Stop(); // stores the arrangement as it is

    for (const bool tidy : {false, true}) {
        Store("TbarAuto", tidy ? "1" : "0");
        ASSERT_TRUE(Start()) << tidy;
        CMainFrame& frame = *GetKZMApp()->MainFrame();
        wxAuiManager& aui = frame.GetAuiManager();
        const wxAuiPaneInfo& train = aui.GetPane(frame.GetToolBarById(ID_TB_TRAIN));
        const wxAuiPaneInfo& main = aui.GetPane(frame.GetToolBarById(ID_TB_MAIN));
        ASSERT_TRUE(train.IsOk() && main.IsOk());
        EXPECT_EQ(train.IsShown(), !tidy) << tidy;
        EXPECT_EQ(main.IsFloating(), !tidy) << tidy;
        if (tidy) {
            EXPECT_EQ(main.dock_direction, wxAUI_DOCK_TOP);
            EXPECT_EQ(main.dock_row, 0);
            EXPECT_EQ(main.dock_pos, 0);
        }
        Stop();
    }
}
