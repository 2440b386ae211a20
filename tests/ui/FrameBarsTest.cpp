// The main frame's bars as the user shapes them, on the real frame: the
// buttons a tool-bar reset makes, full screen with its options and stored
// bar places, the quick-access menu and the caption strip, the looks, the
// record button and the popups with a "Load" submenu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "MessageBox.h"
#include "Profile.h"
#include "app/CaptionBar.h"
#include "app/FramePopups.h"
#include "app/FullScreenOptions.h"
#include "app/KZMApp.h"
#include "app/KZMAppServices.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "common/TestHome.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ToolbarButtons.h"
#include "trains/LoadManager.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetRender.h"

namespace fs = std::filesystem;
using uitest::Pump;
using uitest::PumpUntil;

namespace {

class FrameBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("VELMORANTIS_DATA"))
            m_oldData = old;
        ::setenv("VELMORANTIS_DATA", (fs::path(VM_SOURCE_DIR) / "data").c_str(), 1);
        FreeSettings();
        WriteProfileInt("Settings", "ShowSplashScreen", 0);
        WriteProfileInt("Settings", "ShowLastLayout", 0);
        WriteProfileInt("Settings", "ShowOpenDlg", 0);
        ASSERT_TRUE(GetKZMApp()->CallOnInit());
        m_running = true;
        frame = GetKZMApp()->MainFrame();
        ASSERT_NE(frame, nullptr);
        Pump();
    }
    void TearDown() override
    {
        SetPopupTracker(nullptr);
        if (m_running) {
            for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
                doc->Modify(false);
            if (CMainFrame* f = GetKZMApp()->MainFrame())
                f->Close(true);
            Pump();
            GetKZMApp()->OnExit();
        }
        ::setenv("VELMORANTIS_DATA", m_oldData.c_str(), 1);
    }
    CVLToolBar& Bar(int id) { return *frame->GetToolBarById(id); }
    static wxAuiToolBarItem* Tool(CVLToolBar& bar, int command)
    {
        return bar.FindTool(UiIdForCommand(command));
    }
    wxAuiPaneInfo& Pane(wxWindow* window) { return frame->GetAuiManager().GetPane(window); }
    std::vector<int> CaptionCommands()
    {
        std::vector<int> commands;
        for (const auto& b : frame->GetCaptionBar()->GetQatButtons())
            commands.push_back(b.command);
        return commands;
    }
    CKZMDoc* OpenSample()
    {
        const fs::path sample = fs::path(VM_SOURCE_DIR) / "data" / "Layouts" / "Sample.kzm";
        wxDocument* doc = GetKZMApp()->DocManager()->CreateDocument(
            wxString::FromUTF8(sample.string()), wxDOC_SILENT);
        Pump();
        return dynamic_cast<CKZMDoc*>(doc);
    }

    ScopedTestHome home;
    ScriptedMessageBoxes boxes;
    CMainFrame* frame = nullptr;
    std::string m_oldData;
    bool m_running = false;
};

// The menu the next popup would show, kept; nothing is chosen unless asked.
struct PopupCatcher {
    explicit PopupCatcher(int choose = wxID_NONE)
    {
        SetPopupTracker([this, choose](wxMenu& menu, wxWindow&, const wxPoint&) {
            items = Describe(menu);
            return choose;
        });
    }
    ~PopupCatcher() { SetPopupTracker(nullptr); }
    // "text" per item, "-" for a separator, "text {" before a submenu's own
    // items, which end with "}".
    static std::vector<std::string> Describe(wxMenu& menu)
    {
        std::vector<std::string> out;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator()) {
                out.push_back("-");
                continue;
            }
            const std::string text = item->GetItemLabelText().utf8_string();
            if (wxMenu* sub = item->GetSubMenu()) {
                out.push_back(text + " {");
                for (std::string& s : Describe(*sub))
                    out.push_back(s);
                out.push_back("}");
            } else {
                out.push_back(text);
            }
        }
        return out;
    }
    std::vector<std::string> items;
};

// The items of the submenu titled so in a description, its own submenus by
// their titles.
std::vector<std::string> SubmenuOf(const std::vector<std::string>& items, const std::string& title)
{
    std::vector<std::string> out;
    auto it = std::find(items.begin(), items.end(), title + " {");
    if (it == items.end())
        return out;
    int depth = 0;
    for (++it; it != items.end(); ++it) {
        const std::string& s = *it;
        if (s == "}") {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        const bool sub = s.size() > 2 && s.compare(s.size() - 2, 2, " {") == 0;
        if (depth == 0)
            out.push_back(sub ? s.substr(0, s.size() - 2) : s);
        if (sub)
            ++depth;
    }
    return out;
}

} // namespace

TEST_F(FrameBars, ResetsMakeDropDownSwatchAndHiddenButtons)
{
    CVLToolBar& main = Bar(ID_TB_MAIN);
    const std::pair<int, const char*> groups[] = {{110, "View"}, {117, "Scripts"}, {118, "Ops"}, {119, "Train"}};
    for (const auto& [command, label] : groups) {
        SCOPED_TRACE(label);
        wxAuiToolBarItem* tool = Tool(main, command);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetLabel(), label);
        EXPECT_TRUE(tool->HasDropDown());
        EXPECT_TRUE(main.IsSubToolbarButton(tool->GetId()));
    }
    EXPECT_EQ(main.GetMenuButtonPosition(UiIdForCommand(119)), POPUP_MENU_TRAIN);
    for (int command : {174, 223, 33170, 33455}) {
        EXPECT_EQ(Tool(main, command), nullptr) << command;
        EXPECT_TRUE(main.IsToolHidden(UiIdForCommand(command))) << command;
    }

    CVLToolBar& build = Bar(ID_TB_BUILD);
    ASSERT_NE(Tool(build, 123), nullptr);
    EXPECT_EQ(Tool(build, 123)->GetLabel(), "Scn Tools");
    EXPECT_TRUE(build.IsSubToolbarButton(UiIdForCommand(123)));

    CVLToolBar& scenery = Bar(ID_TB_SCENERY);
    EXPECT_TRUE(scenery.IsToolHidden(UiIdForCommand(33121)));
    EXPECT_TRUE(scenery.IsSubToolbarButton(UiIdForCommand(113)));
    EXPECT_EQ(Tool(scenery, 113)->GetLabel(), "Arrange");
    EXPECT_TRUE(CColorSwatchButton::IsSwatchTool(scenery, UiIdForCommand(33135)));
    EXPECT_EQ(Tool(scenery, 33135)->GetLabel(), "");

    CVLToolBar& train = Bar(ID_TB_TRAIN);
    ASSERT_NE(Tool(train, 115), nullptr);
    EXPECT_EQ(Tool(train, 115)->GetLabel(), "Add Car");
    EXPECT_TRUE(train.IsMenuButton(UiIdForCommand(115)));
    EXPECT_FALSE(train.IsSubToolbarButton(UiIdForCommand(115)));
    for (int command : {32827, 32773, 32828, 32774, 32831})
        EXPECT_TRUE(train.IsToolHidden(UiIdForCommand(command))) << command;

    // The plain drop-down shows the Add Car menu and sends nothing itself.
    PopupCatcher popup;
    EXPECT_TRUE(train.ShowButtonMenu(UiIdForCommand(115)));
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items.back(), "By Name...");

    // A group button's click opens its sub tool bar once, not twice.
    ASSERT_FALSE(frame->IsPaneShown(&Bar(ID_TB_VIEW)));
    wxCommandEvent click(wxEVT_TOOL, UiIdForCommand(110));
    click.SetEventObject(&main);
    main.ProcessWindowEvent(click);
    Pump();
    EXPECT_TRUE(frame->IsPaneShown(&Bar(ID_TB_VIEW)));

    // Resets of other bars change nothing.
    const size_t count = Bar(ID_TB_OPS).GetToolCount();
    EXPECT_EQ(frame->OnResetToolBar(949), 0);
    EXPECT_EQ(frame->OnResetToolBar(12345), 0);
    EXPECT_EQ(Bar(ID_TB_OPS).GetToolCount(), count);
}

TEST_F(FrameBars, FullScreenShowsTheOptionBarsAtTheirStoredPlaces)
{
    Settings& s = GetSettings();
    ASSERT_EQ(GetFullScreenOptions(), 23);
    ASSERT_EQ(s[SettingNo::FullScreenCBarRect].value, CString("0,191,37,903,136"));
    wxWindow* controlBar = frame->GetControlBar();
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);

    frame->OnFullScreen();
    Pump();
    EXPECT_TRUE(frame->IsFullScreen());
    // The status-bar switch brought the status bar back.
    EXPECT_TRUE(status->IsShown());
    EXPECT_TRUE(frame->GetMenuBar()->IsShown());
    // The train control bar floats with its frame at the stored rectangle.
    ASSERT_TRUE(Pane(controlBar).IsShown());
    ASSERT_TRUE(Pane(controlBar).IsFloating());
    wxWindow* floating = Pane(controlBar).frame;
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return floating->GetScreenRect() == wxRect(191, 37, 712, 99); }))
        << floating->GetScreenRect().x << "," << floating->GetScreenRect().y << " "
        << floating->GetScreenRect().width << "x" << floating->GetScreenRect().height;
    // The close box shows; the Train Tools bar, without its bit, does not.
    ASSERT_NE(frame->GetFullScreenBar(), nullptr);
    EXPECT_TRUE(frame->IsPaneShown(frame->GetFullScreenBar()));
    EXPECT_FALSE(frame->IsPaneShown(&Bar(ID_TB_TRAIN)));
    EXPECT_FALSE(frame->IsPaneShown(frame->GetCaptionBar()));

    // Options apply at once in full screen: the Train Tools bar shows.
    frame->OnFullScreenOption(ID_FS_SHOW_TRAIN_TOOLBAR);
    EXPECT_EQ(GetFullScreenOptions(), 31);
    EXPECT_TRUE(frame->IsPaneShown(&Bar(ID_TB_TRAIN)));
    frame->OnFullScreenOption(ID_FS_SHOW_STATUS_BAR);
    EXPECT_FALSE(status->IsShown());

    // The user closes the close box and moves the control bar, then leaves.
    const CString boxBefore = s[SettingNo::FullScreenCBoxRect].value;
    Pane(frame->GetFullScreenBar()).Hide();
    frame->GetAuiManager().Update();
    floating->SetSize(wxRect(300, 40, 700, 100));
    ASSERT_TRUE(PumpUntil([&] { return floating->GetScreenRect().x == 300; }));
    frame->OnFullScreen();
    Pump();
    EXPECT_FALSE(frame->IsFullScreen());
    // Bits 1 and 16 stay as the user left them; the close box's bit goes.
    EXPECT_EQ(GetFullScreenOptions(), 1 | 2 | 8);
    EXPECT_EQ(s[SettingNo::FullScreenCBoxRect].value, boxBefore);
    EXPECT_EQ(s[SettingNo::FullScreenCBarRect].value, CString("0,300,40,1000,140"));
    EXPECT_TRUE(ParseBarPlacement(s[SettingNo::FullScreenTBarRect].value).alignment == 0);
    // The arrangement from before full screen is back.
    EXPECT_TRUE(frame->IsPaneShown(frame->GetCaptionBar()));
    EXPECT_TRUE(Pane(controlBar).IsDocked());
    EXPECT_FALSE(frame->IsPaneShown(&Bar(ID_TB_TRAIN)));
    EXPECT_FALSE(frame->IsPaneShown(frame->GetFullScreenBar()));

    // Closing in full screen stores the arrangement from outside it.
    frame->OnFullScreen();
    ASSERT_TRUE(frame->IsFullScreen());
    frame->PrepareClose();
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(frame->IsPaneShown(&Bar(ID_TB_MAIN)));

    // A docked placement docks at the top.
    s[SettingNo::FullScreenCBarRect].value = "8192,0,0,1200,40";
    frame->RestoreBarPlacement(controlBar, SettingNo::FullScreenCBarRect);
    EXPECT_TRUE(Pane(controlBar).IsDocked());
    EXPECT_EQ(Pane(controlBar).dock_direction, wxAUI_DOCK_TOP);
    frame->SaveBarPlacement(controlBar, SettingNo::FullScreenCBarRect);
    EXPECT_EQ(ParseBarPlacement(s[SettingNo::FullScreenCBarRect].value).alignment, 0x2000);
    // A floating placement without a rectangle lands at (100, 100)-(500, 200).
    s[SettingNo::FullScreenCBarRect].value = "0";
    frame->RestoreBarPlacement(controlBar, SettingNo::FullScreenCBarRect);
    ASSERT_TRUE(Pane(controlBar).IsFloating());
    EXPECT_TRUE(PumpUntil([&] {
        return Pane(controlBar).frame && Pane(controlBar).frame->GetScreenRect() == wxRect(100, 100, 400, 100);
    }));
    frame->SaveBarPlacement(nullptr, SettingNo::FullScreenCBarRect);
    EXPECT_EQ(s[SettingNo::FullScreenCBarRect].value, CString("0,0,0,0,0"));
}

TEST_F(FrameBars, QuickAccessMenuRebuildsTheCaptionStrip)
{
    // The default list: Copy, Undo, Redo, Save and Refresh in list order.
    EXPECT_EQ(CaptionCommands(), (std::vector<int>{57634, 57643, 57644, 57603, 174}));
    CCustomCaptionBar* before = frame->GetCaptionBar();

    std::unique_ptr<wxMenu> menu = frame->MakeQatMenu();
    const std::vector<std::string> items = PopupCatcher::Describe(*menu);
    ASSERT_GE(items.size(), 10u);
    EXPECT_EQ(items[0], "Cut");
    EXPECT_EQ(items[8], "-");
    EXPECT_EQ(items[9], "More {");
    EXPECT_TRUE(menu->FindItem(1721)->IsChecked());
    EXPECT_FALSE(menu->FindItem(1720)->IsChecked());
    const std::vector<std::string> more = SubmenuOf(items, "More");
    EXPECT_EQ(more, (std::vector<std::string>{"File", "Edit", "View", "Tools", "Train", "Window",
                                              "Help", "-", "Track", "Scenery", "Scripts", "Ops"}));
    // The candidates start after the list's ids.
    QatList& candidates = frame->GetMoreCommandsList();
    ASSERT_GT(candidates.GetCount(), 50);
    EXPECT_EQ(candidates.Items()[0].id, 1728);
    auto candidateFor = [&](int command) {
        for (const QATItem& c : candidates.Items())
            if (c.command == command)
                return c.id;
        return 0;
    };
    const int undo = candidateFor(57643);
    const int rewind = candidateFor(33019);
    ASSERT_NE(undo, 0);
    ASSERT_NE(rewind, 0);

    // Undo is already in the list: nothing changes, not even the strip.
    frame->OnQatCommand(undo);
    EXPECT_EQ(frame->GetQatList().GetCount(), 8);
    EXPECT_EQ(frame->GetCaptionBar(), before);
    // Rewind All joins, with a button at the end of the strip.
    frame->OnQatCommand(rewind);
    ASSERT_EQ(frame->GetQatList().GetCount(), 9);
    EXPECT_EQ(frame->GetQatList().Items()[8].label, CString("Rewind All"));
    EXPECT_EQ(CaptionCommands(), (std::vector<int>{57634, 57643, 57644, 57603, 174, 33019}));
    // Flipping Copy takes its button away; it stays in the list.
    frame->OnQatCommand(1721);
    EXPECT_EQ(CaptionCommands(), (std::vector<int>{57643, 57644, 57603, 174, 33019}));
    // Choosing an added item removes it.
    PopupCatcher choose(1728);
    frame->ShowQatMenu();
    EXPECT_EQ(frame->GetQatList().GetCount(), 8);
    EXPECT_EQ(CaptionCommands(), (std::vector<int>{57643, 57644, 57603, 174}));
    frame->PrepareClose();
    EXPECT_EQ(GetSettings()[SettingNo::QatListDefs].value, CString("00011101"));

    // An added command with an image of its own gets its button (Zoom In
    // has no bar button); a shown item whose command has no image gets none.
    frame->GetQatList().Add(1728, "Zoom In", true, 32780);
    frame->GetQatList().Add(1729, "Name", true, 33388);
    frame->RebuildCaptionBar(true);
    EXPECT_EQ(CaptionCommands(), (std::vector<int>{57643, 57644, 57603, 174, 32780}));

    // A button's click sends its command as its menu item would.
    int refreshed = 0;
    auto onRefresh = [&refreshed](wxCommandEvent&) { ++refreshed; };
    frame->Bind(wxEVT_MENU, onRefresh, ID_REFRESH);
    const auto& buttons = frame->GetCaptionBar()->GetQatButtons();
    ASSERT_EQ(buttons.size(), 5u);
    ASSERT_EQ(buttons[3].command, ID_REFRESH);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(buttons[3].rect.GetPosition() + wxPoint(3, 3));
    frame->GetCaptionBar()->ProcessWindowEvent(press);
    frame->Unbind(wxEVT_MENU, onRefresh, ID_REFRESH);
    EXPECT_EQ(refreshed, 1);

    // One tab per open layout; a right click left of the tabs is the menu's.
    ASSERT_NE(OpenSample(), nullptr);
    CCustomCaptionBar& caption = *frame->GetCaptionBar();
    caption.UpdateTabs();
    ASSERT_EQ(caption.GetTabs().size(), 1u);
    EXPECT_TRUE(caption.GetTabs()[0].title.Contains("Sample"));
    const wxRect area = caption.GetElementArea();
    EXPECT_TRUE(caption.IsQatMenuClick(wxPoint(area.GetLeft() - 1, 5)));
    EXPECT_FALSE(caption.IsQatMenuClick(wxPoint(area.GetLeft(), 5)));
    EXPECT_EQ(caption.TabAt(caption.GetTabs()[0].rect.GetPosition()), &caption.GetTabs()[0]);
}

TEST_F(FrameBars, LooksColourTheArtTheBarsAndTheStrip)
{
    for (int style : {5, 17, 0}) {
        SCOPED_TRACE(style);
        FrameStyleInfo info;
        info.style = style;
        frame->ApplyVisualStyle(info);
        const FrameLook expected = ComputeFrameLook(info, VisualManagerKind::Carbon);
        EXPECT_EQ(frame->GetFrameLook().palette, expected.palette);
        const COLORREF bg = expected.palette.background;
        wxAuiDockArt* art = frame->GetAuiManager().GetArtProvider();
        EXPECT_EQ(art->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR),
                  wxColour(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
        EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_GRADIENT_TYPE),
                  expected.gradientCaptions ? wxAUI_GRADIENT_VERTICAL : wxAUI_GRADIENT_NONE);
        EXPECT_EQ(frame->GetCaptionBar()->GetLook().palette, expected.palette);
    }
    // The strip is drawn in the look's caption colour (no gradient for
    // Traditional), its title in the caption text colour.
    CCustomCaptionBar& strip = *frame->GetCaptionBar();
    const wxImage shot = uitest::RenderWindow(strip);
    ASSERT_TRUE(shot.IsOk());
    const COLORREF caption = frame->GetFrameLook().palette.caption;
    const int x = strip.GetElementArea().GetLeft() + 20;
    ASSERT_LT(x, shot.GetWidth()) << strip.GetScreenRect().x << " " << strip.GetScreenRect().width;
    EXPECT_NEAR(shot.GetRed(x, 2), GetRValue(caption), 8);
    EXPECT_NEAR(shot.GetGreen(x, 2), GetGValue(caption), 8);
    EXPECT_NEAR(shot.GetBlue(x, 2), GetBValue(caption), 8);
}

TEST_F(FrameBars, RecordButtonFollowsTheRecorder)
{
    struct Recorder : TrainOpsServices {
        Recorder() : previous(SetTrainOpsServices(this)) {}
        ~Recorder() override { SetTrainOpsServices(previous); }
        bool IsRecording() override { return recording; }
        TrainOpsServices* previous;
        bool recording = false;
    } recorder;
    CVLToolBar& scripts = Bar(ID_TB_SCRIPT);
    auto recordLabel = [&] { return scripts.FindToolByIndex(7)->GetLabel(); };
    frame->UpdateRecordButton();
    EXPECT_EQ(recordLabel(), "Record");
    const int narrow = scripts.GetBestSize().x;
    recorder.recording = true;
    wxCommandEvent changed(wxEVT_MENU, ID_RECORDER_CHANGED);
    frame->ProcessWindowEvent(changed);
    EXPECT_EQ(recordLabel(), "Recording .. Click to stop");
    EXPECT_GT(scripts.GetBestSize().x, narrow); // the whole text shows
    recorder.recording = false;
    frame->UpdateRecordButton();
    EXPECT_EQ(recordLabel(), "Record");
}

TEST_F(FrameBars, PopupsFillOrDropTheirLoadSubmenu)
{
    // Without a layout: "Local" stays empty, no recent loads, no waybill.
    {
        PopupCatcher popup;
        frame->ShowPopupAt(POPUP_MENU_CAR, wxPoint(10, 10));
        EXPECT_EQ(std::count(popup.items.begin(), popup.items.end(), "Show Waybill"), 0);
        const std::vector<std::string> load = SubmenuOf(popup.items, "Load");
        ASSERT_GE(load.size(), 5u);
        EXPECT_EQ(load[2], "Local");
        EXPECT_EQ(load[3], "New...");
        EXPECT_EQ(load[4], "-");
        EXPECT_EQ(load[5], "Load Chooser...");
        EXPECT_EQ(SubmenuOf(popup.items, "Local"), std::vector<std::string>());
    }
    // The train tree's popups take no load entries.
    {
        PopupCatcher popup;
        frame->ShowPopup(POPUP_MENU_CAR, nullptr, true);
        EXPECT_EQ(SubmenuOf(popup.items, "Load"), std::vector<std::string>());
        EXPECT_EQ(std::count(popup.items.begin(), popup.items.end(), "Load {"), 0);
    }
    // Recent loads come first, numbered from 33801; local loads from 33900.
    ASSERT_NE(GetLoadManager(), nullptr);
    GetLoadManager()->Recent().Add("Coal");
    GetLoadManager()->Recent().Add("Gravel");
    wxMenu menu;
    auto* load = new wxMenu;
    load->Append(1, "Empty");
    load->Append(2, "Load Chooser...");
    menu.Append(3, "Copy Car");
    menu.AppendSubMenu(load, "Load");
    BuildLoadMenu(menu, 1, nullptr);
    const std::vector<std::string> items = PopupCatcher::Describe(*load);
    const std::vector<std::string> recent = SubmenuOf(PopupCatcher::Describe(menu), "Recent");
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(items[0], "Empty");
    EXPECT_EQ(items[1], "Recent {");
    wxMenuItem* first = load->FindItemByPosition(1)->GetSubMenu()->FindItemByPosition(0);
    EXPECT_EQ(CommandForUiId(first->GetId()), 33801);
    EXPECT_EQ(items.back(), "Load Chooser...");
    EXPECT_EQ(items[items.size() - 2], "-");
    EXPECT_EQ(items[items.size() - 3], "New...");
    EXPECT_EQ(CommandForUiId(load->FindItem(load->FindItem("New..."))->GetId()), 33800);
    // A menu item at a position without a submenu is left alone.
    BuildLoadMenu(menu, 0, nullptr);
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
}
