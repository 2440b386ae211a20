// The program started as run.sh starts it, on a desktop with a window
// manager: the sample shown in its tab and laid out at the window's size,
// then a second layout opened in a tab beside it. Every warning GTK gives
// about these windows fails the test (the test main's check).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include <wx/display.h>
#include <wx/mdi.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "kit/CommandIds.h"
#include "panels/BarButtons.h"
#include "paint/PaintShopDlg.h"
#include "panels/PanelBar.h"
#include "props/PropsSheet.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "ui/AppStartupFixture.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

#include <gtk/gtk.h>
// Last: the X headers define names the toolkit's headers use.
#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace app_startup_layout_test {

namespace fs = std::filesystem;

constexpr int kTrainPropertiesCommand = 32833;

GdkAtom NamedAtom(const char* name)
{
    return gdk_atom_intern_static_string(name);
}

// A window manager's part in showing a window, on a display that has none:
// the display tells that a manager runs which answers requests for frame
// borders, and each request is answered as such a manager answers it.
// Under it the toolkit shows a top-level window only once it knows the
// window's borders, as on the user's desktop.
class FrameBorderAnswers {
public:
    FrameBorderAnswers() : m_root(gdk_get_default_root_window())
    {
        GdkWindowAttr attributes{};
        attributes.window_type = GDK_WINDOW_TOPLEVEL;
        attributes.wclass = GDK_INPUT_OUTPUT;
        attributes.width = 1;
        attributes.height = 1;
        m_check = gdk_window_new(m_root, &attributes, 0);
        const ::Window check = gdk_x11_window_get_xid(m_check);
        for (GdkWindow* w : {m_check, m_root})
            gdk_property_change(w, NamedAtom("_NET_SUPPORTING_WM_CHECK"), NamedAtom("WINDOW"), 32,
                                GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(&check), 1);
        const GdkAtom supported[] = {NamedAtom("_NET_REQUEST_FRAME_EXTENTS"), NamedAtom("_NET_FRAME_EXTENTS")};
        gdk_property_change(m_root, NamedAtom("_NET_SUPPORTED"), NamedAtom("ATOM"), 32, GDK_PROP_MODE_REPLACE,
                            reinterpret_cast<const guchar*>(supported), 2);
        // The requests go to the root window, to those that watch its
        // children; each names the window it asks for, not the root.
        m_rootEvents = gdk_window_get_events(m_root);
        gdk_window_set_events(m_root, GdkEventMask(m_rootEvents | GDK_SUBSTRUCTURE_MASK));
        gdk_window_add_filter(nullptr, &FrameBorderAnswers::Answer, this);
        gdk_display_sync(gdk_display_get_default());
    }
    ~FrameBorderAnswers()
    {
        gdk_window_remove_filter(nullptr, &FrameBorderAnswers::Answer, this);
        gdk_window_set_events(m_root, m_rootEvents);
        gdk_property_delete(m_root, NamedAtom("_NET_SUPPORTED"));
        gdk_property_delete(m_root, NamedAtom("_NET_SUPPORTING_WM_CHECK"));
        gdk_window_destroy(m_check);
        gdk_display_sync(gdk_display_get_default());
    }
    FrameBorderAnswers(const FrameBorderAnswers&) = delete;
    FrameBorderAnswers& operator=(const FrameBorderAnswers&) = delete;

    // The toolkit sees the manager (it looks again at most every 15 s).
    static bool Seen()
    {
        return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                                   NamedAtom("_NET_REQUEST_FRAME_EXTENTS"));
    }
    int Answered() const { return m_answered; }

private:
    static GdkFilterReturn Answer(GdkXEvent* native, GdkEvent*, gpointer data)
    {
        const auto* event = static_cast<const XEvent*>(native);
        if (event->type != ClientMessage ||
            event->xclient.message_type != gdk_x11_get_xatom_by_name("_NET_REQUEST_FRAME_EXTENTS"))
            return GDK_FILTER_CONTINUE;
        GdkWindow* window =
            gdk_x11_window_lookup_for_display(gdk_display_get_default(), event->xclient.window);
        if (!window)
            return GDK_FILTER_CONTINUE;
        // Left, right, top (the title bar) and bottom.
        const long borders[] = {1, 1, 24, 1};
        gdk_property_change(window, NamedAtom("_NET_FRAME_EXTENTS"), NamedAtom("CARDINAL"), 32,
                            GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(borders), 4);
        ++static_cast<FrameBorderAnswers*>(data)->m_answered;
        return GDK_FILTER_REMOVE;
    }

    GdkWindow* m_root;
    GdkWindow* m_check = nullptr;
    GdkEventMask m_rootEvents{};
    int m_answered = 0;
};

// A desktop's window manager (Openbox, where it is installed) run on the
// test's display for the test's time, with a settings folder of its own.
// The toolkit lays a window out differently under a manager that handles
// the windows' mapping: the program's start-up warnings showed only there.
class RunningWindowManager {
public:
    explicit RunningWindowManager(const fs::path& home)
    {
        gchar* program = g_find_program_in_path("openbox");
        if (!program)
            return;
        const std::string config = (home / "openbox-rc.xml").string();
        const std::string xdg = "XDG_CONFIG_HOME=" + (home / "openbox-config").string();
        const std::string cache = "XDG_CACHE_HOME=" + (home / "openbox-cache").string();
        std::vector<std::string> args = {program, "--sm-disable", "--config-file", config};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {xdg, cache};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, program, nullptr, nullptr, argv.data(), envp.data()) != 0)
            m_pid = 0;
        g_free(program);
    }
    ~RunningWindowManager()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    RunningWindowManager(const RunningWindowManager&) = delete;
    RunningWindowManager& operator=(const RunningWindowManager&) = delete;

    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = 0;
};

class StartupOnADesktop : public AppStartup {
protected:
    void SetUp() override
    {
        AppStartup::SetUp();
        m_manager = std::make_unique<RunningWindowManager>(home.Dir());
        if (!m_manager->Started())
            m_answers = std::make_unique<FrameBorderAnswers>();
        // The toolkit looks for a manager at most every 15 s.
        ASSERT_TRUE(uitest::PumpUntil([] { return FrameBorderAnswers::Seen(); }));
    }
    void TearDown() override
    {
        AppStartup::TearDown();
        m_answers.reset();
        m_manager.reset();
    }
    // The document's window is in its tab and laid out at the tab's size,
    // its opening finished.
    static bool IsLaidOut(CKZMDoc& doc)
    {
        CKZMView* view = doc.GetFirstView();
        wxWindow* frame = view ? view->GetFrame() : nullptr;
        ZoomCanvas* canvas = view ? view->GetCanvas() : nullptr;
        return doc.IsStarted() && frame && canvas && canvas->IsShownOnScreen() &&
               canvas->GetSize() == frame->GetClientSize() && canvas->GetSize().x > 300 &&
               canvas->GetSize().y > 200;
    }
    // The main window is on the screen with the active layout laid out.
    static bool ActiveLayoutShown(CKZMApp& app)
    {
        CKZMDoc* doc = app.GetActiveDoc();
        return app.MainFrame() && app.MainFrame()->IsShownOnScreen() && doc && IsLaidOut(*doc);
    }
    // A click with the pointer in the middle of a control once it is placed.
    static void ClickWithThePointer(wxWindow& control)
    {
        ASSERT_TRUE(uitest::WaitUntilPlaced(control));
        const wxRect r = control.GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        uitest::Settle(50);
        sim.MouseClick();
    }
    // The layouts' tabs: GTK's own tab bar.
    static int TabCount(CMainFrame& frame)
    {
        GtkWidget* tabs = frame.GetClientWindow()->GetHandle();
        return GTK_IS_NOTEBOOK(tabs) ? gtk_notebook_get_n_pages(GTK_NOTEBOOK(tabs)) : -1;
    }

    std::unique_ptr<RunningWindowManager> m_manager;
    std::unique_ptr<FrameBorderAnswers> m_answers;
};

TEST_F(StartupOnADesktop, TheSampleIsShownInItsTabAtTheWindowsSize)
{
    StartLikeRunScript(true);
    CKZMApp& app = *GetKZMApp();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(uitest::SettleUntil([&] {
        CKZMDoc* doc = app.GetActiveDoc();
        return frame.IsShownOnScreen() && doc && IsLaidOut(*doc);
    }));
    if (m_answers) // the main frame waited for its borders, as under a manager
        EXPECT_GT(m_answers->Answered(), 0);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);
    EXPECT_EQ(TabCount(frame), 1);
    EXPECT_GT(frame.GetClientWindow()->GetSize().y, frame.GetClientSize().y / 3);
    uitest::SaveScreenshot(uitest::Shot(frame), "startup_sample_on_a_desktop");
}

TEST_F(StartupOnADesktop, ASecondLayoutOpensInATabBesideTheSample)
{
    StartLikeRunScript(false);
    CKZMApp& app = *GetKZMApp();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(uitest::SettleUntil([&] {
        CKZMDoc* doc = app.GetActiveDoc();
        return frame.IsShownOnScreen() && doc && IsLaidOut(*doc);
    }));
    CKZMDoc* sample = app.GetActiveDoc();
    const fs::path second = RunData() / "Layouts" / "Second.kzm";
    fs::copy_file(RunData() / "Layouts" / "Sample.kzm", second);

    app.DocManager()->CreateDocument(wxString::FromUTF8(second.string()), wxDOC_SILENT);
    ASSERT_TRUE(uitest::SettleUntil([&] {
        CKZMDoc* doc = app.GetActiveDoc();
        return doc && doc != sample && IsLaidOut(*doc);
    }));
    EXPECT_EQ(fs::path(app.GetActiveDoc()->GetFilename().utf8_string()), second);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 2u);
    EXPECT_EQ(TabCount(frame), 2);
    uitest::SaveScreenshot(uitest::Shot(frame), "startup_second_layout_tab");
}

// The main window comes back where the user left it, at its size; a place
// that no screen shows any more (another monitor, another resolution) is
// brought onto the screen.
TEST_F(StartupOnADesktop, TheMainWindowComesBackWhereItWasLeftAndOnTheScreen)
{
    StartLikeRunScript(false);
    CKZMApp& app = *GetKZMApp();
    auto shown = [&] {
        CKZMDoc* doc = app.GetActiveDoc();
        return app.MainFrame() && app.MainFrame()->IsShownOnScreen() && doc && IsLaidOut(*doc);
    };
    ASSERT_TRUE(uitest::SettleUntil(shown));
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(screen.Contains(app.MainFrame()->GetRect()));

    // Where the window manager puts it when the user drags and sizes it.
    const wxRect left(screen.x + 40, screen.y + 30, 900, 640);
    app.MainFrame()->SetSize(left);
    ASSERT_TRUE(uitest::SettleUntil([&] { return app.MainFrame()->GetRect() == left; }));
    Stop();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(uitest::SettleUntil(shown));
    EXPECT_TRUE(uitest::SettleUntil([&] { return app.MainFrame()->GetRect() == left; }))
        << app.MainFrame()->GetRect().x << "," << app.MainFrame()->GetRect().y << " "
        << app.MainFrame()->GetRect().width << "x" << app.MainFrame()->GetRect().height;

    Stop();
    WriteProfileString("WindowPos", "Main_Frame", "2000,3000,2900,4200,0");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(uitest::SettleUntil(shown));
    EXPECT_TRUE(screen.Contains(app.MainFrame()->GetRect()));
    EXPECT_EQ(app.MainFrame()->GetSize(), wxSize(1200, 900));
    const auto faults = uitest::ReadabilityFaults(*app.MainFrame()->GetActiveChild());
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
}

// The property sheet opens again where the user left it, under a window
// manager that places new windows itself.
TEST_F(StartupOnADesktop, ThePropertySheetOpensAgainWhereItWasLeft)
{
    StartLikeRunScript(false);
    CKZMApp& app = *GetKZMApp();
    ASSERT_TRUE(uitest::SettleUntil([&] { return ActiveLayoutShown(app); }));
    CKZMDoc& doc = *app.GetActiveDoc();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    auto open = [&]() -> CPropsSheet* {
        // Train > Properties..., as its menu item sends it.
        wxCommandEvent command(wxEVT_MENU, UiIdForCommand(kTrainPropertiesCommand));
        app.MainFrame()->ProcessWindowEvent(command);
        CPropsSheet* sheet = nullptr;
        if (!uitest::SettleUntil([&] {
                sheet = FindLayoutPropertiesSheet(&doc);
                return sheet && sheet->IsShownOnScreen();
            }))
            return nullptr;
        return uitest::WaitUntilPlaced(*sheet) ? sheet : nullptr;
    };
    auto clickCancel = [&](CPropsSheet& sheet) {
        wxWindow* cancel = sheet.FindWindow(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        ClickWithThePointer(*cancel);
        ASSERT_TRUE(uitest::SettleUntil([&] { return !FindLayoutPropertiesSheet(&doc); }));
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CPropsSheet* sheet = open();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), 2);
        // Dragged aside, as the window manager moves it.
        const wxPoint left(screen.GetRight() - sheet->GetSize().x - 20 - 40 * round, screen.y + 40 + 30 * round);
        sheet->Move(left);
        ASSERT_TRUE(uitest::SettleUntil([&] { return sheet->GetPosition() == left; }));
        clickCancel(*sheet);
        sheet = open();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(uitest::SettleUntil([&] { return sheet->GetPosition() == left; }))
            << sheet->GetPosition().x << "," << sheet->GetPosition().y;
        EXPECT_TRUE(screen.Contains(sheet->GetRect()));
        // The page shown (GTK places a tab's page in the sheet, not in the
        // tab bar, which the check would take for a page outside its tabs).
        const auto faults = uitest::ReadabilityFaults(*sheet->GetActivePage());
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
        clickCancel(*sheet);
    }
}

// A window hidden and shown again, as the Paint Shop is, comes back at the
// size it was left at: the desktop's frame round it is not added to it each
// time.
TEST_F(StartupOnADesktop, ThePaintShopOpensAgainAtTheSizeItWasLeft)
{
    StartLikeRunScript(false);
    CKZMApp& app = *GetKZMApp();
    ASSERT_TRUE(uitest::SettleUntil([&] { return ActiveLayoutShown(app); }));
    CKZMDoc& doc = *app.GetActiveDoc();
    Trains& trains = doc.GetLayout().GetTrains();
    ASSERT_GT(trains.GetCount(), 0);
    trains.SelectCar(trains.GetTrainAt(0)->GetCar(0));
    auto open = [&]() -> CPaintShopDlg* {
        wxCommandEvent command(wxEVT_MENU, UiIdForCommand(33798));
        app.MainFrame()->ProcessWindowEvent(command);
        CPaintShopDlg* shop = nullptr;
        if (!uitest::SettleUntil([&] {
                shop = FindPaintShop(&doc);
                return shop && shop->IsShownOnScreen();
            }))
            return nullptr;
        return uitest::WaitUntilPlaced(*shop) ? shop : nullptr;
    };
    CPaintShopDlg* shop = open();
    ASSERT_NE(shop, nullptr);
    const wxSize first = shop->GetClientSize();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        wxWindow* cancel = shop->FindWindow(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        ClickWithThePointer(*cancel);
        ASSERT_TRUE(uitest::SettleUntil([&] { return !shop->IsShown(); }));
        ASSERT_EQ(open(), shop);
        EXPECT_TRUE(uitest::SettleUntil([&] { return shop->GetClientSize() == first; }))
            << shop->GetClientSize().x << "x" << shop->GetClientSize().y << " after " << first.x << "x"
            << first.y;
    }
    const auto faults = uitest::ReadabilityFaults(*shop);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
}

// A new user's first start: the Control Bar shows every button whole and
// the speed slider with its track, not only its end caps. Where the user
// drags the splitter, the bar is at the next start.
TEST_F(StartupOnADesktop, TheControlBarStartsWholeAndKeepsTheSplitterTheUserDragged)
{
    StartLikeRunScript(false);
    CKZMApp& app = *GetKZMApp();
    auto shown = [&] {
        CKZMDoc* doc = app.GetActiveDoc();
        return app.MainFrame() && app.MainFrame()->IsShownOnScreen() && doc && IsLaidOut(*doc);
    };
    ASSERT_TRUE(uitest::SettleUntil(shown));
    CPanelBar* bar = GetPanelBarWindow();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*bar->GetStrip()));
    CTBPanelCtl& strip = *bar->GetStrip();
    auto* slider = dynamic_cast<CTBSliderButtonEx*>(strip.FindButtonNamed("Slider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(uitest::SettleUntil([&] { return slider->IsShownOnScreen() && slider->IsWide(); }))
        << "the slider is " << slider->GetSize().x << " wide in a strip of " << strip.GetSize().x;
    EXPECT_EQ(strip.GetButtonCount(), 7);
    for (int i = 0; i < strip.GetButtonCount(); ++i) {
        CTBButton* button = strip.GetButton(i);
        SCOPED_TRACE(button->GetButtonName().c_str());
        EXPECT_TRUE(button->IsShownOnScreen());
        EXPECT_TRUE(wxRect(strip.GetClientSize()).Contains(button->GetRect()));
    }
    EXPECT_EQ(GetSettings().GetInt(SettingNo::ControlBarWidth),
              strip.ComputeLayout(wxRect(bar->GetClientSize())).preferredWidth);
    auto faults = uitest::ReadabilityFaults(*bar);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    uitest::SaveScreenshot(uitest::Shot(*app.MainFrame()), "startup_control_bar_whole");

    // The splitter dragged 60 pixels to the right with the mouse.
    const int from = bar->GetSplitterX();
    const int to = from + 60;
    const wxPoint grip = bar->ClientToScreen(wxPoint(from, bar->GetClientSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(grip);
    uitest::Settle(50);
    sim.MouseDown();
    for (int step = 1; step <= 6; ++step) {
        sim.MouseMove(grip + wxPoint(10 * step, 0));
        uitest::Settle(50);
    }
    sim.MouseUp();
    EXPECT_TRUE(uitest::SettleUntil([&] { return !wxWindow::GetCapture(); }));
    ASSERT_TRUE(uitest::SettleUntil([&] { return bar->GetSplitterX() == to; })) << bar->GetSplitterX();
    ASSERT_TRUE(uitest::SettleUntil([&] { return strip.GetSize().x == to - 4; }));

    Stop();
    EXPECT_EQ(std::atoi(Stored("ControlBarWidth")), to);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(uitest::SettleUntil(shown));
    bar = GetPanelBarWindow();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*bar->GetStrip()));
    EXPECT_EQ(bar->GetSplitterX(), to);
    EXPECT_TRUE(uitest::SettleUntil([&] { return bar->GetStrip()->GetSize().x == to - 4; }))
        << bar->GetStrip()->GetSize().x;
    faults = uitest::ReadabilityFaults(*bar);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    uitest::SaveScreenshot(uitest::Shot(*app.MainFrame()), "startup_control_bar_dragged");
}

} // namespace app_startup_layout_test
