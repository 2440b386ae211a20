// The main frame as start-up makes it: menus, the eight tool bars, the
// docking panes, the saved arrangement, dropped files, and commands pressed
// through simulated input.
#include <optional>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "Profile.h"
#include "app/KZMAppServices.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"
#include "app/ToolbarImages.h"
#include "app/VLToolBar.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ToolbarButtons.h"
#include "panels/CarBar.h"
#include "ui/ScreenGrab.h"


namespace doctest {

namespace {

wxAuiPaneInfo& PaneOf(wxWindow* window)
{
    return Frame().GetAuiManager().GetPane(window);
}

} // namespace

class MainFrameTest : public ViewTest {
protected:
    void TearDown() override
    {
        // Every test leaves the bars as start-up made them.
        Frame().ApplyTbarAuto();
        ViewTest::TearDown();
    }
};

TEST_F(MainFrameTest, CarriesItsMenusToolBarsAndPanes)
{
    CMainFrame& frame = Frame();
    wxMenuBar* menus = frame.GetMenuBar();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(CommandForUiId(menus->GetId()), ID_MENU_BAR);
    const char* titles[] = {"File", "Edit", "Track", "Scenery", "Train", "View", "Tools", "Window", "Help"};
    ASSERT_EQ(menus->GetMenuCount(), std::size(titles));
    for (size_t i = 0; i < std::size(titles); ++i)
        EXPECT_EQ(menus->GetMenuLabelText(i), titles[i]);
    for (int id : std::initializer_list<int>{wxID_OPEN, wxID_SAVE, ID_OPEN_LAYOUT, ID_VIEW_ZOOM_IN,
                                             ID_TB_SCENERY, ID_WINDOW_NEW, wxID_ABOUT})
        EXPECT_NE(menus->FindItem(UiIdForCommand(id)), nullptr) << id;

    // The eight bars: ids, titles, kind, first button and its label, and
    // the two main ones side by side on the top row.
    struct Expect {
        int id;
        const char* title;
        bool sub;
        int firstCommand;
        const char* firstLabel;
    };
    const Expect bars[] = {
        {49393, "Main Tools", false, 251, "Open Layout"},
        {49401, "Build Tools", false, 172, "Run"},
        {49395, "Train Tools", true, 33721, "Shift Forward"},
        {49404, "Arrange Options", true, 33130, "Bring Forward"},
        {49397, "Ops Tools", true, 33626, "Zor Edeveru"},
        {49398, "Script Tools", true, 33019, "Rewind All"},
        {49403, "View Options", true, 217, "Background"},
        {49406, "Scenery Tools", true, 33124, "Foregr Layer"},
    };
    const wxSize imageSize = ScaledToolImageSize();
    for (const Expect& e : bars) {
        SCOPED_TRACE(e.title);
        CVLToolBar* bar = frame.GetToolBarById(e.id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(CommandForUiId(bar->GetId()), e.id);
        EXPECT_EQ(bar->GetLabel(), e.title);
        EXPECT_EQ(bar->IsSubToolBar(), e.sub);
        // Buttons a reset hides stay out of sight.
        size_t hidden = 0;
        for (const ToolButtonDef& b : FindToolBarDef(e.id)->buttons)
            hidden += b.command != 0 && bar->IsToolHidden(UiIdForCommand(b.command));
        EXPECT_EQ(bar->GetToolCount() + hidden, FindToolBarDef(e.id)->buttons.size());
        wxAuiToolBarItem* first = bar->FindToolByIndex(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(CommandForUiId(first->GetId()), e.firstCommand);
        EXPECT_EQ(first->GetLabel(), e.firstLabel);
        EXPECT_EQ(first->GetBitmapBundle().GetDefaultSize(), imageSize);
        const wxAuiPaneInfo& pane = PaneOf(bar);
        ASSERT_TRUE(pane.IsOk());
        EXPECT_EQ(pane.IsShown(), !e.sub);
        EXPECT_EQ(pane.IsFloating(), e.sub);
    }
    // Every button has its own image.
    for (const ToolBarDef& def : FrameToolBarDefs())
        for (const ToolButtonDef& b : def.buttons)
            if (b.command != 0) {
                EXPECT_NE(FindToolbarSvg(b.image), nullptr) << b.command;
            }
    for (int id = 49393; id <= 49406; ++id)
        EXPECT_EQ(frame.GetToolBarById(id) != nullptr, FindToolBarDef(id) != nullptr) << id;
    EXPECT_EQ(frame.GetToolBarById(49392), nullptr);
    EXPECT_EQ(frame.GetToolBarById(49407), nullptr);
    const wxAuiPaneInfo& mainPane = PaneOf(frame.GetToolBarById(ID_TB_MAIN));
    const wxAuiPaneInfo& buildPane = PaneOf(frame.GetToolBarById(ID_TB_BUILD));
    EXPECT_EQ(mainPane.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(buildPane.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(mainPane.dock_row, buildPane.dock_row);
    EXPECT_LT(frame.GetToolBarById(ID_TB_MAIN)->GetPosition().x,
              frame.GetToolBarById(ID_TB_BUILD)->GetPosition().x);

    // The panes: id, caption, where they stand, and only the control bar shown.
    struct PaneExpect {
        int id;
        const char* caption;
        int dock; // 0 for floating
    };
    const PaneExpect panes[] = {
        {1089, "Clock", 0},
        {1088, "Schedule", wxAUI_DOCK_BOTTOM},
        {1092, "Trains", wxAUI_DOCK_LEFT},
        {1091, "Switch", wxAUI_DOCK_RIGHT},
        {1134, "Map", 0},
        {1960, "Loco View", wxAUI_DOCK_RIGHT},
        // Created as "Car Inventory"; its caption is the collection it shows.
        {1520, nullptr, wxAUI_DOCK_BOTTOM},
        // Created as "Control Bar"; its caption then follows the train it
        // shows, empty with none.
        {1527, "", wxAUI_DOCK_TOP},
    };
    for (const PaneExpect& p : panes) {
        SCOPED_TRACE(p.id);
        wxWindow* window = frame.GetPaneWindow(p.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetId(), p.id);
        const wxAuiPaneInfo& info = PaneOf(window);
        ASSERT_TRUE(info.IsOk());
        const CCarBar* carBar = GetCarBarWindow();
        EXPECT_EQ(info.caption, p.caption ? wxString(p.caption)
                                          : wxString::FromUTF8(carBar->GetCollectionName().c_str()));
        EXPECT_EQ(info.IsFloating(), p.dock == 0);
        if (p.dock != 0) {
            EXPECT_EQ(info.dock_direction, p.dock);
        }
        EXPECT_EQ(info.IsShown(), p.id == ID_PANE_CONTROL_BAR);
    }
    EXPECT_EQ(frame.GetPaneWindow(1090), nullptr);
    // The command menu holds the bars' commands too.
    wxMenuItem* ops = frame.GetCommandMenu().FindItem(UiIdForCommand(33626));
    ASSERT_NE(ops, nullptr);
    EXPECT_TRUE(ops->GetItemLabelText().StartsWith("Zor Edeveru"));
    ASSERT_NE(frame.GetStatusBar(), nullptr);
}

TEST_F(MainFrameTest, PainterButtonIsTheSwatchButtonOfTheSceneryBar)
{
    CVLToolBar* scenery = Frame().GetToolBarById(ID_TB_SCENERY);
    ASSERT_NE(scenery, nullptr);
    EXPECT_TRUE(CColorSwatchButton::IsSwatchTool(*scenery, UiIdForCommand(ID_SCN_PAINTER)));
    EXPECT_FALSE(CColorSwatchButton::IsSwatchTool(*scenery, UiIdForCommand(ID_TOOL_GROUP_ARRANGE)));
    // The buttons ask the application which mouse tool is current.
    EXPECT_EQ(GetToolbarButtonServices().activeToolCommand(), GetActiveToolCommandId());
}

TEST_F(MainFrameTest, ToolbarScaleFollowsTheSizeSetting)
{
    struct Case {
        int size;
        const char* factors;
        double ratio;
        bool large;
    };
    const Case cases[] = {
        {1, "1.5,2.0", 1.5, true},
        {2, "1.5,2.0", 2.0, true},
        {0, "1.5,2.0", 1.0, false},
        {1, "", 1.5, true},
        {7, "", 2.0, true},
        {1, "1.25,3", 1.25, true},
        // Missing or unreadable factors keep the normal size.
        {2, "1.5", 1.0, true},
        {1, "big,2", 1.0, true},
    };
    for (const Case& c : cases) {
        const ToolbarScale s = ToolbarScaleFor(c.size, c.factors);
        EXPECT_DOUBLE_EQ(s.ratio, c.ratio) << c.size << " " << c.factors;
        EXPECT_EQ(s.large, c.large) << c.size << " " << c.factors;
    }
    {
        ScopedSetting size(SettingNo::TbarSize, "2");
        ApplyToolbarSize();
        EXPECT_EQ(ScaledToolImageSize(), wxSize(40, 40));
    }
    {
        ScopedSetting size(SettingNo::TbarSize, "not a number");
        ApplyToolbarSize();
        EXPECT_EQ(ScaledToolImageSize(), wxSize(20, 20));
    }
    ApplyToolbarSize();
    EXPECT_EQ(ScaledToolImageSize(), wxSize(30, 30)); // the default, 1.5 times
}

TEST_F(MainFrameTest, CommandsWithoutHandlersAreDisabled)
{
    CMainFrame& frame = Frame();
    auto enabled = [&frame](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    };
    EXPECT_FALSE(enabled(33567)); // Pause
    EXPECT_FALSE(enabled(115)); // "Add Car": its menu is not built
    EXPECT_FALSE(enabled(ID_VIEW_ZOOM_IN)); // no layout is open
    EXPECT_TRUE(enabled(ID_TB_BUILD));
    EXPECT_TRUE(enabled(wxID_OPEN));
    ASSERT_NE(OpenView(), nullptr);
    EXPECT_TRUE(enabled(ID_VIEW_ZOOM_IN));

    // The tool bars' own buttons follow the same rule.
    CVLToolBar* main = frame.GetToolBarById(ID_TB_MAIN);
    main->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(main->GetToolEnabled(UiIdForCommand(33567)));
}

namespace {
int fitAsserts = 0;
void CountFitAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++fitAsserts;
}
} // namespace

// The View menu, opened while the view fits the window, ticks Fit to Window
// (the toolkit refused to tick a plain item, and the menu stalled).
TEST_F(MainFrameTest, FitToWindowIsTickedWhileTheViewFitsTheWindow)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    view->FitToWindow();
    fitAsserts = 0;
    wxAssertHandler_t previous = wxSetAssertHandler(CountFitAssert);
    wxMenuItem* item = Frame().GetMenuBar()->FindItem(UiIdForCommand(ID_VIEW_FIT_WINDOW));
    ASSERT_NE(item, nullptr);
    wxMenu* menu = item->GetMenu();
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    Frame().ProcessWindowEvent(open);
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    menu->UpdateUI(&Frame());
    wxSetAssertHandler(previous);
    EXPECT_EQ(fitAsserts, 0);
    EXPECT_TRUE(item->IsChecked());
}

TEST_F(MainFrameTest, ArrangementRoundTripsThroughTheProfile)
{
    CMainFrame& frame = Frame();
    wxWindow* build = frame.GetToolBarById(ID_TB_BUILD);
    wxWindow* schedule = frame.GetPaneWindow(ID_PANE_SCHEDULE);
    PaneOf(build).Hide();
    PaneOf(schedule).Show();
    frame.GetAuiManager().Update();
    frame.SaveWorkspace();
    EXPECT_FALSE(
        GetProfileString(CMainFrame::kWorkspaceSection, CMainFrame::kPerspectiveKey).IsEmpty());

    PaneOf(build).Show();
    PaneOf(schedule).Hide();
    frame.GetAuiManager().Update();
    ASSERT_TRUE(frame.LoadWorkspace());
    EXPECT_FALSE(PaneOf(build).IsShown());
    EXPECT_TRUE(PaneOf(schedule).IsShown());
    EXPECT_EQ(PaneOf(schedule).dock_direction, wxAUI_DOCK_BOTTOM);

    // A damaged text changes nothing.
    WriteProfileString(CMainFrame::kWorkspaceSection, CMainFrame::kPerspectiveKey, "garbage|x=1");
    PaneOf(build).Show();
    frame.GetAuiManager().Update();
    EXPECT_FALSE(frame.LoadWorkspace());
    EXPECT_TRUE(PaneOf(build).IsShown());

    PaneOf(schedule).Hide();
    DeleteProfileEntry(CMainFrame::kWorkspaceSection, nullptr);
    EXPECT_FALSE(frame.LoadWorkspace());
}

TEST_F(MainFrameTest, SubToolBarsFloatHiddenAtTheirAnchors)
{
    CMainFrame& frame = Frame();
    frame.PlaceSubToolBars();
    const wxRect control = frame.GetPaneWindow(ID_PANE_CONTROL_BAR)->GetScreenRect();
    for (int id = ID_TB_FIRST; id <= ID_TB_LAST; ++id) {
        CVLToolBar* bar = frame.GetToolBarById(id);
        if (!bar)
            continue;
        const wxAuiPaneInfo& info = PaneOf(bar);
        EXPECT_EQ(info.IsFloating(), bar->IsSubToolBar()) << id;
        if (!bar->IsSubToolBar())
            continue;
        EXPECT_FALSE(info.IsShown()) << id;
        const int y = id == ID_TB_ARRANGE ? control.GetBottom() + 1 : control.GetTop();
        EXPECT_EQ(info.floating_pos, wxPoint(control.GetLeft(), y)) << id;
    }
    // Shown, a sub bar floats in a frame of its own, which goes back beside
    // the anchor when asked, clear of the control bar.
    auto* ops = static_cast<CVLSubToolBar*>(frame.GetToolBarById(ID_TB_OPS));
    PaneOf(ops).Show();
    frame.GetAuiManager().Update();
    wxWindow* floating = ops->GetParent();
    ASSERT_NE(floating, &frame);
    floating->Move(300, 300);
    ops->MoveToAnchor();
    EXPECT_EQ(floating->GetPosition(), frame.GetSubToolBarPlace(*ops, floating->GetSize()));
    EXPECT_EQ(floating->GetPosition().x, frame.GetSubToolBarAnchor(*ops).x);
    EXPECT_FALSE(floating->GetScreenRect().Intersects(control));
    // Shown sub bars hide again; the main bars stay docked.
    frame.RefreshToolBars();
    EXPECT_FALSE(PaneOf(frame.GetToolBarById(ID_TB_OPS)).IsShown());
    EXPECT_TRUE(PaneOf(frame.GetToolBarById(ID_TB_MAIN)).IsDocked());
}

TEST_F(MainFrameTest, DroppedLayoutFilesOpen)
{
    const fs::path p = dir.Path() / "Dropped.kzm";
    MakeLayoutFile(p, "Dropped");
    wxArrayString files;
    files.Add(wxString::FromUTF8(p.string()));
    EXPECT_TRUE(Frame().OpenDroppedFiles(files));
    Pump();
    ASSERT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments()[0]->GetLayout().GetName(), CString("Dropped"));
    // A file of no layout kind opens nothing.
    const fs::path text = dir.Path() / "notes.txt";
    WriteAll(text, "not a layout");
    wxArrayString other;
    other.Add(wxString::FromUTF8(text.string()));
    EXPECT_FALSE(Frame().OpenDroppedFiles(other));
    Pump();
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);
}

TEST_F(MainFrameTest, SimulatedClicksReachTheirHandlers)
{
    CMainFrame& frame = Frame();
    frame.Raise();
    Pump();

    // A tool-bar button: Auto-Follow, given a handler for the test (the
    // Refresh button is hidden on Main Tools).
    constexpr int kClicked = 140;
    int refreshed = 0;
    auto onRefresh = [&refreshed](wxCommandEvent&) { ++refreshed; };
    auto enable = [](wxUpdateUIEvent& e) { e.Enable(true); };
    frame.Bind(wxEVT_MENU, onRefresh, kClicked);
    frame.Bind(wxEVT_UPDATE_UI, enable, kClicked);
    // Unbound on every way out: the handlers refer to this test's locals.
    struct Unbinder {
        CMainFrame& frame;
        decltype(onRefresh)& menuHandler;
        decltype(enable)& updateHandler;
        ~Unbinder()
        {
            frame.Unbind(wxEVT_MENU, menuHandler, kClicked);
            frame.Unbind(wxEVT_UPDATE_UI, updateHandler, kClicked);
        }
    };
    std::optional<Unbinder> unbind{std::in_place, frame, onRefresh, enable};
    CVLToolBar* main = frame.GetToolBarById(ID_TB_MAIN);
    ASSERT_TRUE(uitest::PumpUntil([&] {
        main->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return main->GetToolEnabled(kClicked);
    }));
    const wxRect tool = main->GetToolRect(kClicked);
    ASSERT_FALSE(tool.IsEmpty());
    ASSERT_TRUE(ClickAt(*main, tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2)));
    EXPECT_TRUE(uitest::SettleUntil([&] { return refreshed == 1; }));
    unbind.reset();

    // A menu item: View, Zoom In, reaching the open layout's view.
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    const float zoom = view->GetZoomFactor();
    view->GetFrame()->Raise();
    view->GetFrame()->SetFocus();
    Pump();
    PressKeys({XK_Alt_L, XK_v});
    uitest::Settle(200);
    PressKeys({XK_i});
    EXPECT_TRUE(uitest::SettleUntil([&] { return view->GetZoomFactor() > zoom; }));
}

} // namespace doctest
