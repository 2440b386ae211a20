// The application's commands, the main frame's private messages and the
// application's services for other parts, on the running program. The
// windows of parts not built yet are stood in for by small sheets made
// through the window services.
#include <gtest/gtest.h>

#include <cstring>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "app/AppCommandRules.h"
#include "app/AppWindowServices.h"
#include "app/DriveCopy.h"
#include "app/FrameMessages.h"
#include "app/KZMAppServices.h"
#include "app/StatBar.h"
#include "app/VLToolBar.h"
#include "doc/FrameTestSupport.h"
#include "doc/Heartbeat.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/DialogTemplates.h"
#include "kit/FontablePropSheet.h"
#include "kit/ModelessMgr.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "track/Tracks.h"
#include "trains/CarDescription.h"
#include "trains/CarMgrEx.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/Tool.h"

namespace doctest {

namespace {

// The numbers tie this text to CStandInSheet: panels 9301 to 9303 are the ids its three
// CPropertyPage members are built with, and 1365 is the list that GetList looks up. A number
// changed here has to change there too, or the page or list is not found.
const char* const kSheetPages = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="9301">
    <label>List</label>
    <size>160,80d</size>
    <object class="wxListCtrl" name="1365"><pos>7,7d</pos><size>140,60d</size><style>wxLC_REPORT</style></object>
  </object>
  <object class="wxPanel" name="9302"><label>Second</label><size>160,80d</size></object>
  <object class="wxPanel" name="9303"><label>Third</label><size>160,80d</size></object>
</resource>)";

// A stand-in for a sheet not built yet: three pages under the sheet's key.
class CStandInSheet : public CModelessPropertySheet {
public:
    // The order of the AddPage calls fixes the page numbers the tests use: 0 is the list page, 1
    // the second, 2 the third. The pages are members of the sheet, so they can only be added in
    // the body, once they have been constructed.
    CStandInSheet(const char* key, wxWindow* parent, int firstPage)
        : CModelessPropertySheet(key, parent, firstPage)
    {
        AddPage(&m_list);
        AddPage(&m_second);
        AddPage(&m_third);
    }
    // The same key is returned whichever key the constructor was given, so the operations sheet
    // and the script sheet share it.
    CString GetPositionKey() const override { return "StandIn_Sheet"; }
    // The list is filled only after the base class has created the sheet, because GetList searches
    // among real child windows. A failed base call is passed on before the list is touched. The
    // column comes first since a report-style list shows its rows through columns.
    bool Create(wxWindow* parent) override
    {
        if (!CModelessPropertySheet::Create(parent))
            return false;
        if (wxListCtrl* list = GetList(); list && listItems > 0) {
            list->InsertColumn(0, "Name");
            for (int i = 0; i < listItems; ++i)
                list->InsertItem(i, "script");
        }
        return true;
    }
    // Has to be set between construction and Create, which reads it once. At 0 the list gets
    // neither column nor rows.
    int listItems = 0;
    // Gives null when the page has no window of that id or it is not a list control, so callers
    // test the result first.
    wxListCtrl* GetList() const { return dynamic_cast<wxListCtrl*>(m_list.FindWindow(1365)); }
    // Filled by the handler that NewOpsCentralSheet binds. A sheet made by NewScriptCentralSheet
    // leaves it empty.
    std::vector<int> received; // layout-change kinds forwarded to it

private:
    CPropertyPage m_list{9301};
    CPropertyPage m_second{9302};
    CPropertyPage m_third{9303};
};

// Records what the commands ask of the windows of other parts.
struct StandInWindows : AppWindowServices {
    // Installing this object hands back the services that were in place, and the destructor puts
    // those back. The fixture holds one as a member, so each test starts with empty records and
    // its own counters.
    StandInWindows() : previous(SetAppWindowServices(this)) {}
    ~StandInWindows() override { SetAppWindowServices(previous); }

    // Notes the requested page before making the sheet. The handler captures the sheet as a plain
    // pointer, which holds because it is bound to that same sheet and goes when the sheet goes.
    // The sheet itself is not kept here; tests fetch it through ShowOpsCentral.
    CModelessPropertySheet* NewOpsCentralSheet(CKZMView& view, int firstPage) override
    {
        opsFirstPages.push_back(firstPage);
        auto* sheet = new CStandInSheet("Ops/", view.GetFrame(), firstPage);
        sheet->Bind(VM_EVT_FRAME_MESSAGE, [sheet](CFrameMessageEvent& e) {
            sheet->received.push_back(e.GetWParam());
        });
        return sheet;
    }
    // Counted apart from the page states below, so a test can tell a fresh start from a return to
    // a remembered state.
    void ResetOpsCentral(CPropertySheet&) override { ++resets; }
    void SetOpsCentralPageState(CPropertySheet&, int state) override { states.push_back(state); }
    // Only "SW" has a page, index 2, the last one CStandInSheet adds. The -1 for other codes means
    // no page, and the caller then leaves the current page alone.
    int OpsCentralPageForCode(CPropertySheet&, const CString& code) override
    {
        return code == "SW" ? 2 : -1;
    }
    // Five rows give valid items 0 to 4, so a test can remember one inside the list (3) and one
    // past its end (9). The count is set before the sheet is returned because Create uses it.
    CModelessPropertySheet* NewScriptCentralSheet(CKZMView& view, int firstPage) override
    {
        auto* sheet = new CStandInSheet("Script Central", view.GetFrame(), firstPage);
        sheet->listItems = 5;
        return sheet;
    }
    // Both counts are written even when the result is false, so a caller that used them without
    // looking at the result would show up in the status bar test.
    bool UpdateCarMonitor(CKZMDoc*, int& spotted, int& toSpot) override
    {
        spotted = monitorSpotted;
        toSpot = monitorToSpot;
        return hasMonitor;
    }
    void ShowOutput(const CString& text, int) override { output.push_back(text); }
    void ConfirmSaveScriptChanges(CPropertySheet&) override { ++scriptSaveOffers; }
    // The two panels differ in title, place and size, so a swap can be seen in their rectangles:
    // 160 by 80 at the left edge for the minimal one, 320 by 240 further right for the full one.
    // Each goes into the record in the order it was made.
    wxWindow* NewCtlPanel(bool minimal, wxWindow* parent) override
    {
        auto* panel = new wxFrame(parent, wxID_ANY, minimal ? "Minimal" : "Full",
                                  wxPoint(minimal ? 0 : 200, 200),
                                  minimal ? wxSize(160, 80) : wxSize(320, 240),
                                  wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
        panels.push_back(panel);
        return panel;
    }
    // Only the receiving panel is recorded; the last entry is the panel that holds the train now.
    void GiveCtlPanelTrain(wxWindow& to, wxWindow&) override { trainTo.push_back(&to); }
    wxWindow* NewWaybillWindow(wxWindow* parent) override
    {
        return new wxFrame(parent, wxID_ANY, "Waybill");
    }
    bool ShowHelpPage(int topic) override
    {
        help.push_back(topic);
        return true;
    }
    // Shares the record with ShowHelpPage, using -1 as its mark, so one vector shows in which
    // order help pages and the keyboard map were asked for.
    void ShowKeyboardMap() override { help.push_back(-1); }
    // Clearing and fetching write to one record so that their order can be checked, not just that
    // both happened.
    void ClearWebFavourites() override { cache.push_back("clear"); }
    void RefreshWebChooserList() override { cache.push_back("fetch"); }

    AppWindowServices* previous;
    std::vector<int> opsFirstPages;
    int resets = 0;
    std::vector<int> states;
    bool hasMonitor = false;
    int monitorSpotted = 0;
    int monitorToSpot = 0;
    std::vector<CString> output;
    int scriptSaveOffers = 0;
    std::vector<wxWindow*> panels;
    std::vector<wxWindow*> trainTo;
    std::vector<int> help;
    std::vector<CString> cache;
};

// Asks the frame about the bar's pane, so it gives the same answer for a docked and a floating
// bar.
bool Shown(int toolBarId)
{
    return Frame().IsPaneShown(Frame().GetToolBarById(toolBarId));
}

} // namespace

// GoogleTest calls TearDown before it destroys the fixture's members, so the recording window
// services are still installed while the base class closes what the test opened.
class AppCommandsTest : public ViewTest {
protected:
    // Runs once, before the first test of the suite, so the page templates are registered before
    // any CStandInSheet is created.
    static void SetUpTestSuite() { ASSERT_TRUE(DialogTemplates::AddXrc(kSheetPages, "tests")); }
    // The frame outlives each test, so bars and panes must be put back here. Settings scoped to
    // the test body have already ended by now, so ApplyTbarAuto works from the value that holds
    // outside the test. Panes are hidden before the base class cleans up.
    void TearDown() override
    {
        Frame().ApplyTbarAuto();
        for (int pane : {ID_PANE_CLOCK, ID_PANE_SWITCH, ID_PANE_MAP, ID_PANE_LOCO_VIEW})
            Frame().ShowPane(Frame().GetPaneWindow(pane), false);
        ViewTest::TearDown();
    }
    StandInWindows windows;
    Recorder recorder;
};

// These rules are plain functions of their arguments, so the test uses no fixture and opens no
// layout. For the mode commands, Op Mode leads to 0 and Crash Mode to 1; a command given while its
// own mode is already on switches to the other one. Mode 2 belongs to neither, so either command
// leaves it.
TEST(AppCommandRules, NumbersOfTheCommands)
{
    // Op Mode and Crash Mode toggles.
    EXPECT_EQ(NextOpMode(ID_CRASH_MODE, 2), 1);
    EXPECT_EQ(NextOpMode(ID_OP_MODE, 2), 0);
    EXPECT_EQ(NextOpMode(ID_OP_MODE, 0), 1);
    EXPECT_EQ(NextOpMode(ID_CRASH_MODE, 1), 0);
    // The Switch pane's zoom stays within 2..16; 0 (unreadable) only grows.
    struct Zoom {
        // The starting value, the direction and the expected result. Zooming in lowers the number
        // by one and zooming out raises it: from 8, in gives 7 and out gives 9.
        int from;
        bool in;
        int to;
    };
    for (const Zoom& z : {Zoom{2, true, 2}, Zoom{16, false, 16}, Zoom{0, true, 0},
                          Zoom{0, false, 1}, Zoom{8, true, 7}, Zoom{8, false, 9}})
        EXPECT_EQ(NextSwitchZoom(z.from, z.in), z.to) << z.from << " " << z.in;
    // Page 2 of the customisation help alternates with the keyboard map.
    EXPECT_EQ(CustomizeHelpTopic(2, 1), 20);
    // The second argument counts how often the page was asked for: odd counts give topic 20, even
    // ones the keyboard map, written as -1.
    EXPECT_EQ(CustomizeHelpTopic(2, 2), -1);
    EXPECT_EQ(CustomizeHelpTopic(2, 3), 20);
    // An even count makes no difference on another page: page 0 gives 18 plus the page number,
    // without alternating.
    EXPECT_EQ(CustomizeHelpTopic(0, 2), 18);
    // Location kinds.
    for (const auto& [kind, image] : {std::pair{0, 0}, {1, 480}, {2, 481}, {3, 483}, {4, 482},
                                      {5, 484}, {6, 485}, {7, 0}})
        EXPECT_EQ(GetLocationKindImageId(kind), image) << kind;
    // Scenery modes to their commands.
    EXPECT_EQ(SceneryCommandForShape(5), ID_SCN_LINE_POLY);
    EXPECT_EQ(SceneryCommandForShape(7), ID_SCN_EDIT);
    EXPECT_EQ(SceneryCommandForShape(8), ID_SCN_PAINTER);
    // The control-panel swap: the panel shown stands at the other's corner.
    EXPECT_EQ(CtlPanelSwapOffset(96), 13);
    EXPECT_EQ(CtlPanelSwapOffset(144), -31);
    // wxRect counts the last row as inside, so the bottom is 100 + 200 - 1 = 299. The swap lines
    // the panels up by their bottom edges, which is why the bottom is the number to follow below.
    const wxRect full(100, 100, 300, 200); // bottom 299
    const wxRect minimal(0, 0, 120, 60);
    // With false as the direction the offsets are added to the full panel's lower left corner:
    // left 100 + 31 = 131, bottom 299 + 13 = 312. The minimal panel keeps its own size, so its top
    // becomes 312 - 60 + 1 = 253.
    const wxRect toMin = SwappedCtlPanelRect(minimal, full, false, 13);
    EXPECT_EQ(toMin.GetLeft(), 131);
    EXPECT_EQ(toMin.GetBottom(), 312);
    EXPECT_EQ(toMin.GetSize(), minimal.GetSize());
    // With true the same offsets are taken off again: left 131 - 31 = 100, bottom 312 - 13 = 299,
    // and a height of 200 puts the top back at 100. A swap there and back must not let the panels
    // creep across the screen.
    const wxRect back = SwappedCtlPanelRect(full, toMin, true, 13);
    EXPECT_EQ(back, full); // swapping back puts the full panel where it was
}

// Both states of the flag are tried, because a command that sets it would pass with a changed
// layout and one that clears it would pass with an unchanged layout.
TEST_F(AppCommandsTest, ToolCommandsKeepTheModifiedFlagAndNameTheirCommand)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc* doc = view->GetKZMDoc();
    for (bool modified : {false, true}) {
        doc->Modify(modified);
        for (int id : {ID_SCN_RECTANGLE, ID_TOOL_STRAIGHT, ID_SCN_PAINTER, ID_SCN_BACKGROUND,
                       ID_TOOL_EDIT_TRACK, ID_TOOL_RUN}) {
            // Run stands last in the list, so every pass, and the loop as a whole, ends with the
            // Run tool current.
            FrameCommand(id);
            EXPECT_EQ(doc->IsModified(), modified) << id;
        }
    }
    FrameCommand(ID_SCN_PAINTER);
    EXPECT_TRUE(recorder.StatusContains("Press Shift for dropper"));
    EXPECT_EQ(GetActiveToolCommandId(), ID_SCN_PAINTER);
    // The cast holds only because the painter command has just made a SceneryTool current. The
    // command id is worked out from the tool's present shape kind, not remembered from the last
    // command, so changing the kind alone changes the answer.
    static_cast<SceneryTool&>(GetCurrentTool()).SetShapeKind(SHAPE_LINE);
    EXPECT_EQ(GetActiveToolCommandId(), ID_SCN_LINE_POLY);
    static_cast<SceneryTool&>(GetCurrentTool()).SetShapeKind(SHAPE_SELECT);
    EXPECT_EQ(GetActiveToolCommandId(), ID_SCN_EDIT);
    FrameCommand(ID_TOOL_CIRCLE);
    EXPECT_EQ(GetActiveToolCommandId(), ID_TOOL_CIRCLE);
    // A track tool shows the track lines for as long as it is current.
    EXPECT_TRUE(view->displayFlags & VF_TRACK_LINES);
    // Goes back to Run so that the test does not leave a track tool current behind it.
    FrameCommand(ID_TOOL_RUN);
    EXPECT_EQ(GetActiveToolCommandId(), ID_TOOL_RUN);
}

TEST_F(AppCommandsTest, ToolGroupsFollowTbarAuto)
{
    // The group travels as the message's text. Pumping afterwards lets work that the message left
    // in the queue finish before the bars are looked at.
    auto press = [](const char* group) {
        SendFrameMessage(FrameMessage::ShowToolGroup, 0, group);
        Pump();
    };
    {
        // The inner block ends this setting before the next block sets the opposite one, so the
        // two never overlap.
        ScopedSetting autoOn(SettingNo::TbarAuto, "1");
        // A group button on a bar: Ops tools on Main Tools.
        FrameCommand(ID_TOOL_GROUP_OPS);
        EXPECT_TRUE(Shown(ID_TB_OPS));
        press("Scripts");
        // With the automatic setting on, opening one group closes the other; the block with the
        // setting off shows the same two presses leaving both bars open.
        EXPECT_FALSE(Shown(ID_TB_OPS));
        EXPECT_TRUE(Shown(ID_TB_SCRIPT));
        EXPECT_EQ(Frame().GetVisibleSubToolBar(), Frame().GetToolBarById(ID_TB_SCRIPT));
        press("scripts"); // case ignored; toggles its own bar
        EXPECT_FALSE(Shown(ID_TB_SCRIPT));
        // Arrange sits on Scenery Tools, which stays open.
        press("Scn Tools");
        press("Arrange");
        EXPECT_TRUE(Shown(ID_TB_SCENERY));
        EXPECT_TRUE(Shown(ID_TB_ARRANGE));
        // The Run command closes the scenery and arrange bars.
        FrameCommand(ID_TOOL_RUN);
        EXPECT_EQ(Frame().GetVisibleSubToolBar(), nullptr);
    }
    {
        ScopedSetting autoOff(SettingNo::TbarAuto, "0");
        // A press toggles its bar, so this needs the Ops bar hidden at the start. The Run command
        // at the end of the block above sees to that.
        press("Ops");
        press("Scripts");
        EXPECT_TRUE(Shown(ID_TB_OPS));
        EXPECT_TRUE(Shown(ID_TB_SCRIPT));
        press(""); // the Run command's message changes nothing
        EXPECT_TRUE(Shown(ID_TB_OPS));
    }
    // The update of a group button checks it while its bar shows; 115 has no bar.
    EXPECT_TRUE(UpdateCommand(Frame(), ID_TOOL_GROUP_OPS).checked);
    // The whole event is kept here because GetSetChecked tells whether the handler set a check
    // state at all. An unchecked button and one whose check was never touched would look alike
    // from the checked value alone.
    const wxUpdateUIEvent addCar = UpdateEvent(Frame(), ID_TOOL_GROUP_ADD_CAR);
    EXPECT_FALSE(addCar.GetSetChecked());
}

TEST_F(AppCommandsTest, LayoutChangesRefreshForwardAndOpenZorEdeveru)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc* doc = view->GetKZMDoc();
    int refreshes = 0;
    // Skip passes the event on, so the frame's own handling still runs and the count only listens
    // in.
    auto count = [&refreshes](CFrameMessageEvent& e) {
        if (e.GetMessage() == FrameMessage::RefreshStatus)
            ++refreshes;
        e.Skip();
    };
    Frame().Bind(VM_EVT_FRAME_MESSAGE, count);

    // "-" while Zor Edeveru is closed leaves it closed.
    SendFrameMessage(FrameMessage::LayoutChange, kShowOpsCentral, "-");
    // ShowOpsCentral finds the existing sheet and makes none, so asking is a way to test that none
    // is open.
    EXPECT_EQ(GetKZMApp()->ShowOpsCentral(), nullptr);
    // A tab code opens it on that page; a code of no page on its current one.
    SendFrameMessage(FrameMessage::LayoutChange, kShowOpsCentral, "SW");
    // The code went through OpsCentralPageForCode, which answers 2 for "SW", and the sheet was
    // made and shown on that page in one go.
    auto* sheet = dynamic_cast<CStandInSheet*>(GetKZMApp()->ShowOpsCentral());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    // This code gets -1 from OpsCentralPageForCode, so page 2, chosen by the message before, has
    // to stay active.
    SendFrameMessage(FrameMessage::LayoutChange, kShowOpsCentral, "none");
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    // A refresh is posted, not sent, so one queued by mistake would go unnoticed if the count were
    // read before the queue is emptied.
    Pump();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(sheet->received.empty()); // kind 29 is not forwarded

    // Kind 12: one refresh posted, and the visible sheet told.
    SendFrameMessage(FrameMessage::LayoutChange, 12);
    Pump();
    EXPECT_EQ(refreshes, 1);
    // Comparing the whole vector also proves that the messages sent before this one left nothing
    // in it.
    EXPECT_EQ(sheet->received, std::vector<int>{12});
    // Kind 5 marks the layout changed; kind 1 neither refreshes nor marks.
    doc->Modify(false);
    // The flag was cleared just before, so it still being clear speaks for kind 1 alone, and its
    // change after the next message for kLayoutModified alone.
    SendFrameMessage(FrameMessage::LayoutChange, 1);
    EXPECT_FALSE(doc->IsModified());
    SendFrameMessage(FrameMessage::LayoutChange, kLayoutModified);
    EXPECT_TRUE(doc->IsModified());
    Pump();
    // The count has not moved since kind 12, which covers both messages sent after it.
    EXPECT_EQ(refreshes, 1);
    // "-" hides it.
    SendFrameMessage(FrameMessage::LayoutChange, kShowOpsCentral, "-");
    EXPECT_FALSE(sheet->IsShown());
    // The handler refers to a local counter while the frame lives on, so it must be taken off
    // before the test returns. wxWidgets matches a bound functor by its address, so the same
    // variable has to be passed as to Bind.
    Frame().Unbind(VM_EVT_FRAME_MESSAGE, count);
}

TEST_F(AppCommandsTest, AScriptShowsAndHidesZorEdeveruOnceTheStatementIsDone)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    AdvOpsMgr& ops = *view->GetKZMDoc()->GetLayout().GetAdvOpsMgr();
    CString name = "SW";
    // The statement's reply comes back at once, while the sheet is opened later from the message
    // queue. That lets the running script finish its statement before any window appears.
    EXPECT_EQ(ops.RunGridCommand("SHOW", name, "", "SHOW, SW"), "Showing Zor Edeveru Grid 'SW'");
    name = "changed"; // the notice carries a copy of its own
    EXPECT_EQ(GetKZMApp()->ShowOpsCentral(), nullptr); // posted, not sent
    Pump();
    // Only after the queue has run does the sheet exist. It opens on page 2, which shows that the
    // notice still said "SW" after the variable had been changed.
    auto* sheet = dynamic_cast<CStandInSheet*>(GetKZMApp()->ShowOpsCentral());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    // Hiding names no grid, and it goes through the queue as well, so the sheet is checked only
    // after pumping.
    EXPECT_EQ(ops.RunGridCommand("HIDE", "", "", "HIDE"), "Hiding Zor Edeveru");
    Pump();
    EXPECT_FALSE(sheet->IsShown());
}

TEST_F(AppCommandsTest, TheCarReportsNoticesAndOpsLinesReachTheMainWindow)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc* doc = view->GetKZMDoc();
    std::vector<std::pair<FrameMessage, int>> seen;
    CString text;
    // Keeps kind and number of each message in order of arrival, and the text of the operations
    // output alone. Skip leaves the frame's own handlers running, which is needed because the
    // later messages follow from how the frame handles the first.
    auto record = [&](CFrameMessageEvent& e) {
        seen.emplace_back(e.GetMessage(), e.GetWParam());
        if (e.GetMessage() == FrameMessage::OpsOutput)
            text = e.GetText();
        e.Skip();
    };
    Frame().Bind(VM_EVT_FRAME_MESSAGE, record);
    // Adding a car is reported as layout change 12, the same kind that brings a status refresh in
    // the layout change test.
    doc->GetLayout().GetCarReportMgr()->OnLayoutChanged(CRC_CAR_ADDED, nullptr);
    // The text is formatted like printf before it is sent, so the window receives "Switchlist 7"
    // and no number of its own.
    OpsPrint("Switchlist %d", 7);
    Frame().Unbind(VM_EVT_FRAME_MESSAGE, record);
    using Seen = std::vector<std::pair<FrameMessage, int>>;
    // Command 188 comes last: the layout's data changed rebuilds the map.
    EXPECT_EQ(seen, (Seen{{FrameMessage::LayoutChange, 12}, {FrameMessage::RefreshStatus, 12},
                          {FrameMessage::MapRefresh, 2}, {FrameMessage::OpsOutput, 0}}));
    EXPECT_EQ(text, "Switchlist 7");
}

TEST_F(AppCommandsTest, RefreshStatusShowsTheOperationsCounts)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Layout& layout = view->GetKZMDoc()->GetLayout();
    // Blanks the field first, so that a count left by something earlier cannot be taken for the
    // result of this refresh.
    theStatBar->ShowInformation(0, CString());
    SendFrameMessage(FrameMessage::RefreshStatus, 0);
    EXPECT_EQ(theStatBar->GetInformation().Find("Spotted"), -1); // no operations data
    // One new row in the train sequence is enough to give the layout operations data. The
    // assertion after it makes sure of that, since without such data the refresh shows no counts.
    layout.GetAdvOpsMgr()->GetTrainSeqMgr().AddNewRow();
    ASSERT_TRUE(layout.HasAdvOps());
    windows.hasMonitor = true;
    windows.monitorSpotted = 3;
    windows.monitorToSpot = 5;
    SendFrameMessage(FrameMessage::RefreshStatus, 0);
    EXPECT_EQ(theStatBar->GetInformation(), CString("Spotted: 3   To Spot: 5"));
    // Without the car monitor the layout's own cars are counted.
    windows.hasMonitor = false;
    // The fields still hold 3 and 5 and are still written to the caller, so 0 and 0 prove that the
    // false result made the program count for itself.
    SendFrameMessage(FrameMessage::RefreshStatus, 0);
    EXPECT_EQ(theStatBar->GetInformation(), CString("Spotted: 0   To Spot: 0"));
}

TEST_F(AppCommandsTest, ZorEdeveruReopensOnTheRememberedPage)
{
    CKZMApp& app = *GetKZMApp();
    FrameCommand(ID_OPS_CENTRAL); // no layout: nothing
    EXPECT_TRUE(windows.opsFirstPages.empty());
    ASSERT_NE(OpenView(), nullptr);
    // With -1 for both page and state nothing is remembered: the sheet is asked for on page 0 and
    // reset once.
    app.OpsCentralLastPage = -1;
    app.OpsCentralLastPageState = -1;
    FrameCommand(ID_OPS_CENTRAL);
    wxDialog* sheet = app.ShowOpsCentral();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(windows.opsFirstPages, std::vector<int>{0});
    EXPECT_EQ(windows.resets, 1);
    EXPECT_TRUE(CommandEnabled(Frame(), ID_OPS_CENTRAL));
    EXPECT_TRUE(UpdateCommand(Frame(), ID_OPS_CENTRAL).checked);
    // The same command hides it.
    FrameCommand(ID_OPS_CENTRAL);
    EXPECT_FALSE(sheet->IsShown());
    EXPECT_FALSE(UpdateCommand(Frame(), ID_OPS_CENTRAL).checked);
    // Closed on page 2 with state 4, it opens there again.
    sheet->Destroy();
    Pump();
    // Set only once the old sheet has gone, so nothing done on closing it can overwrite the
    // remembered page and state.
    app.OpsCentralLastPage = 2;
    app.OpsCentralLastPageState = 4;
    FrameCommand(ID_OPS_CENTRAL);
    EXPECT_EQ(windows.opsFirstPages.back(), 2);
    EXPECT_EQ(windows.states, std::vector<int>{4});
    // Still the one reset from the first opening: a remembered state is handed over in place of a
    // reset, not in addition to it.
    EXPECT_EQ(windows.resets, 1);
    // The application object lives on after the test, so the remembered page is cleared for
    // whichever test opens the sheet next.
    app.OpsCentralLastPage = -1;
}

TEST_F(AppCommandsTest, ScriptCentralSelectsTheRememberedItem)
{
    CKZMApp& app = *GetKZMApp();
    ASSERT_NE(OpenView(), nullptr);
    // No remembered page means page 0, which is also the page that carries the list.
    app.ScriptCentralLastPage = -1;
    app.ScriptCentralLastItem = 3;
    FrameCommand(ID_SCRIPT_CENTRAL);
    auto* sheet = dynamic_cast<CStandInSheet*>(app.ShowScriptCentral());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    ASSERT_NE(sheet->GetList(), nullptr);
    // Starting from -1 makes GetNextItem search from the first row, so the result is the first
    // selected row, expected to be the remembered 3.
    EXPECT_EQ(sheet->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 3);
    // Closing the frame offers the edited script for saving.
    Frame().PrepareClose();
    EXPECT_EQ(windows.scriptSaveOffers, 1);
    // An item past the list's end selects nothing.
    sheet->Destroy();
    Pump();
    // The five rows end at index 4, so 9 has no row to select. The sheet must still open normally,
    // with an empty selection.
    app.ScriptCentralLastItem = 9;
    FrameCommand(ID_SCRIPT_CENTRAL);
    sheet = dynamic_cast<CStandInSheet*>(app.ShowScriptCentral());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetList()->GetSelectedItemCount(), 0);
    app.ScriptCentralLastItem = -1;
}

TEST_F(AppCommandsTest, PanesToggleAndTheClockHintShowsOnce)
{
    CKZMApp& app = *GetKZMApp();
    // The mark lives in the application object and may have been set by an earlier test; cleared,
    // it makes the next showing of the clock count as the first.
    app.ClockHintShown = false;
    FrameCommand(ID_CLOCK_WINDOW);
    EXPECT_TRUE(Frame().IsPaneShown(Frame().GetPaneWindow(ID_PANE_CLOCK)));
    EXPECT_TRUE(theStatBar->GetInformation() == "Clock starts on first train move");
    // With the field blank, the two commands below hide the clock and show it again. If that
    // second showing gave the hint too, the field would be filled.
    theStatBar->ShowInformation(0, CString());
    FrameCommand(ID_CLOCK_WINDOW);
    FrameCommand(ID_CLOCK_WINDOW);
    EXPECT_TRUE(theStatBar->GetInformation().IsEmpty());

    // Hiding the Switch window clears the layout's next-switch mark.
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Tracks& tracks = view->GetKZMDoc()->GetLayout().GetTracks();
    FrameCommand(ID_SWITCH_WINDOW);
    EXPECT_TRUE(UpdateCommand(Frame(), ID_SWITCH_WINDOW).checked);
    // Any mark other than -1 will do here, so that the -1 read after hiding the pane can only come
    // from the command.
    tracks.SetNextSwitchMark(1);
    FrameCommand(ID_SWITCH_WINDOW);
    EXPECT_FALSE(UpdateCommand(Frame(), ID_SWITCH_WINDOW).checked);
    EXPECT_EQ(tracks.GetNextSwitchMark(), -1);
    // Map View shows its check mark; Loco View toggles its pane.
    FrameCommand(ID_MAP_VIEW);
    EXPECT_TRUE(UpdateCommand(Frame(), ID_MAP_VIEW).checked);
    FrameCommand(ID_LOCO_VIEW);
    EXPECT_TRUE(Frame().IsPaneShown(Frame().GetPaneWindow(ID_PANE_LOCO_VIEW)));
}

TEST_F(AppCommandsTest, SettingsCommandsAndTheirRules)
{
    Settings& s = GetSettings();
    // From mode 2, Crash Mode goes to 1 and Op Mode then goes from 1 to 0, so both commands are
    // seen to make a change. The scoped settings keep these changes from reaching other tests.
    ScopedSetting op(SettingNo::OpMode, "2");
    ScopedSetting yard(SettingNo::AllowYardMode, "1");
    ScopedSetting tips(SettingNo::ShowToolTips, "1");
    FrameCommand(ID_CRASH_MODE);
    EXPECT_EQ(s.GetInt(SettingNo::OpMode), 1);
    // The update is asked of the application object, not the frame, since it is the application
    // that answers for the mode commands.
    EXPECT_TRUE(UpdateCommand(*GetKZMApp(), ID_CRASH_MODE).checked);
    FrameCommand(ID_OP_MODE);
    EXPECT_EQ(s.GetInt(SettingNo::OpMode), 0);
    EXPECT_TRUE(UpdateCommand(*GetKZMApp(), ID_OP_MODE).checked);
    // Without a layout the application answers Yard Mode and Tooltips.
    FrameCommand(ID_YARD_MODE);
    EXPECT_EQ(s[SettingNo::AllowYardMode].value, CString("0"));
    FrameCommand(ID_SHOW_TOOLTIPS);
    EXPECT_EQ(s[SettingNo::ShowToolTips].value, CString("0"));
    EXPECT_FALSE(UpdateCommand(Frame(), ID_SHOW_TOOLTIPS).checked);
    FrameCommand(ID_SHOW_TOOLTIPS);
    EXPECT_EQ(s[SettingNo::ShowToolTips].value, CString("1"));

    // Save Preferences: off right after saving, on once a text changes.
    FrameCommand(ID_SAVE_PREFERENCES);
    EXPECT_FALSE(CommandEnabled(Frame(), ID_SAVE_PREFERENCES));
    // Serves two checks: it makes the settings differ from what was just saved, which enables the
    // command, and it gives the zoom step below its starting value. Zooming in lowers 11 to 10.
    ScopedSetting changed(SettingNo::JxnWndZoomFact, "11");
    EXPECT_TRUE(CommandEnabled(Frame(), ID_SAVE_PREFERENCES));
    // Switch zoom from the Switch pane's menu.
    FrameCommand(ID_SWITCH_ZOOM_IN);
    EXPECT_EQ(s.GetInt(SettingNo::JxnWndZoomFact), 10);

    // Save All needs a layout; windows not built yet say so.
    EXPECT_FALSE(CommandEnabled(Frame(), ID_SAVE_ALL));
    {
        // The stand-in windows make no sheet: the command then shows nothing.
        ScriptedDialogs sheet;
        FrameCommand(ID_PREFERENCES);
        EXPECT_TRUE(sheet.Shown().empty());
    }
    ASSERT_NE(OpenView(), nullptr);
    EXPECT_TRUE(CommandEnabled(Frame(), ID_SAVE_ALL));
    EXPECT_FALSE(CommandEnabled(Frame(), ID_WAYBILL)); // no operations data
}

TEST_F(AppCommandsTest, CloseAllAsksToSaveEachChangedLayoutFirst)
{
    // The order of opening matters further down, where the answers are handed out in the order the
    // layouts are asked about.
    CKZMDoc* first = OpenActive("First");
    CKZMDoc* second = OpenActive("Second");
    ASSERT_TRUE(first && second);
    const fs::path firstPath = dir.Path() / "First.kzm";
    // The file as it was before any change, to be compared with what is on disk after the answer
    // Yes.
    const std::string before = ReadAll(firstPath);
    first->GetLayout().SetName("First renamed");
    first->Modify(true);
    second->Modify(true);

    // Cancel closes nothing and loses nothing.
    boxes.Answer(IDCANCEL);
    FrameCommand(ID_CLOSE_ALL);
    // One Cancel stops the whole command, so both layouts are still open, not only the one that
    // was asked about.
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 2u);
    EXPECT_TRUE(first->IsModified());

    // Each changed layout is asked about, with the heartbeat held.
    struct TickWatch : IMessageBoxService {
        // This member is initialised before the constructor body runs, so it holds the fixture's
        // service and not this object; the destructor can then put the right one back.
        IMessageBoxService* previous = GetMessageBoxService();
        std::vector<bool> suspended;
        // First gets Yes and Second gets No.
        std::vector<int> answers{IDYES, IDNO};
        TickWatch() { SetMessageBoxService(this); }
        ~TickWatch() override { SetMessageBoxService(previous); }
        MessageBoxAnswer Show(const MessageBoxRequest&) override
        {
            // Notes the heartbeat's state at the moment the question is up, the only time it can
            // be observed from here.
            suspended.push_back(IsTickSuspended());
            // Once the list has run out, further questions get No, so an unexpected one cannot
            // save anything. It would still show up as an extra entry in the vector compared
            // below.
            const int button = answers.empty() ? IDNO : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return {button, false};
        }
    } watch;
    FrameCommand(ID_CLOSE_ALL);
    // Two entries mean exactly two questions, one for each changed layout.
    EXPECT_EQ(watch.suspended, (std::vector<bool>{true, true}));
    EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
    EXPECT_NE(ReadAll(firstPath), before); // Yes saved it
    EXPECT_NE(ReadAll(firstPath).find("First renamed"), std::string::npos);
    // The hold must end with the command, otherwise the heartbeat would stay stopped for the rest
    // of the run.
    EXPECT_FALSE(IsTickSuspended());
}

TEST_F(AppCommandsTest, MessagesCarryCopiesAndOutsideOnesAreRefused)
{
    // A posted text is the sender's as it was when posted.
    char text[32];
    // The buffer is filled, posted and then overwritten before the queue runs. Had the message
    // kept only the pointer, the output would read "overwritten".
    std::strcpy(text, "Yard A switched");
    PostFrameMessage(FrameMessage::OpsOutput, 0, text);
    std::strcpy(text, "overwritten");
    Pump();
    ASSERT_EQ(windows.output.size(), 1u);
    EXPECT_EQ(windows.output[0], CString("Yard A switched"));

    // The layout picker's message from outside is not taken at all.
    ScriptedDialogs dialogs;
    CFrameMessageEvent outside(static_cast<FrameMessage>(0x81EB), 2, "C:\\layouts");
    // Naming the frame as the source makes the event look like one of the frame's own, so it is
    // turned down for its number and not for where it came from.
    outside.SetEventObject(&Frame());
    // False means that no handler took the event. The pump after it gives a dialog opened from the
    // queue the chance to appear before both recorders are checked.
    EXPECT_FALSE(Frame().ProcessWindowEvent(outside));
    Pump();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(AppCommandsTest, MenuBarMenusAreFilteredBeforeTheyAreFirstShown)
{
    // An item dropped only when its menu opens leaves an empty row on screen.
    if (IsPortableDrivePresent())
        GTEST_SKIP() << "a portable drive is plugged in";
    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int tools = bar->FindMenu("Tools");
    // FindMenu gives a negative number when there is no such menu, which must not reach the
    // conversion to size_t below.
    ASSERT_NE(tools, wxNOT_FOUND);
    // The test has not opened the menu, so the item can only be absent if it was removed when the
    // menu bar was set up.
    EXPECT_EQ(bar->GetMenu(static_cast<size_t>(tools))->FindItem(UiIdForCommand(ID_VL_DRIVE)), nullptr);
}

TEST_F(AppCommandsTest, PopupMenusAreFilteredTrackedAndClosed)
{
    // What a popup never offers, and what it offers only at times.
    auto make = [] {
        // A new menu for each case, because the filter removes items from the menu it is given.
        // The submenu passed to AppendSubMenu belongs to the menu afterwards and is deleted with
        // it.
        auto menu = std::make_unique<wxMenu>();
        menu->Append(UiIdForCommand(ID_MPH_BOX), "MPH Box");
        menu->Append(UiIdForCommand(ID_TRAIN_WINDOW), "Train Window");
        menu->Append(UiIdForCommand(ID_VL_DRIVE), "VL Drive...");
        menu->Append(500, "Debug");
        menu->Append(UiIdForCommand(ID_SCRIPT_CENTRAL), "Script Central...");
        menu->AppendSubMenu(new wxMenu, "Select");
        menu->Append(UiIdForCommand(ID_REFRESH), "Refresh");
        return menu;
    };
    // Reads the labels without mnemonics and shortcut text, in menu order, so a comparison covers
    // both what is left and its order.
    auto labels = [](wxMenu& menu) {
        std::vector<wxString> out;
        for (wxMenuItem* item : menu.GetMenuItems())
            out.push_back(item->GetItemLabelText());
        return out;
    };
    ScopedSetting noDrive(SettingNo::VDOverridePath, "");
    {
        // 255 has all eight low bits set, among them 0x20, which keeps the Script Central item. Of
        // the seven items made, only that one and Refresh are left.
        ScopedSetting actions(SettingNo::JunctionActions, "255");
        auto menu = make();
        CMainFrame::FilterPopupMenu(*menu);
        EXPECT_EQ(labels(*menu), (std::vector<wxString>{"Script Central...", "Refresh"}));
    }
    {
        // 223 is 255 - 32, so only the 0x20 bit differs from the case above and Script Central
        // goes. Select now stays because the scenery edit command has been given first.
        ScopedSetting actions(SettingNo::JunctionActions, "223"); // 0x20 clear
        FrameCommand(ID_SCN_EDIT);
        auto menu = make();
        CMainFrame::FilterPopupMenu(*menu);
        EXPECT_EQ(labels(*menu), (std::vector<wxString>{"Select", "Refresh"}));
        FrameCommand(ID_TOOL_RUN);
    }

    // The chosen item reaches the owner as its command.
    int refreshed = 0;
    wxWindow* owner = Frame().GetPaneWindow(ID_PANE_CONTROL_BAR);
    // The menu item carries the id from UiIdForCommand, but the owner listens for the plain
    // command id. The handler therefore runs only if the choice is translated back on its way to
    // the owner.
    owner->Bind(wxEVT_MENU, [&refreshed](wxCommandEvent&) { ++refreshed; }, ID_REFRESH);
    // Replaces the real on-screen menu with a function that returns a choice at once, so no user
    // is needed. The tracker it replaces is kept and put back before the real popup is opened
    // below.
    PopupTracker previous = SetPopupTracker(
        [](wxMenu&, wxWindow&, const wxPoint&) { return UiIdForCommand(ID_REFRESH); });
    wxMenu menu;
    menu.Append(UiIdForCommand(ID_REFRESH), "Refresh");
    Frame().ShowPopup(menu, owner->GetScreenPosition(), owner);
    EXPECT_EQ(refreshed, 1);
    SetPopupTracker(previous);

    // A real popup that another part closes sends nothing.
    Frame().Raise();
    Pump();
    // A real popup holds the calling code until it closes, so the timer that closes it has to be
    // running beforehand.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { CloseActivePopupMenu(); });
    closer.StartOnce(400);
    TrackPopupAndSend(menu, owner->GetScreenPosition().x + 10, owner->GetScreenPosition().y + 10,
                      owner);
    // Still the one refresh from the replaced tracker: a menu that closes without a choice must
    // not send its item's command.
    EXPECT_EQ(refreshed, 1);
}

TEST_F(AppCommandsTest, ContentFolderOffersTheDrivesContent)
{
    const fs::path drive = dir.Path() / "drive";
    const fs::path data = dir.Path() / "data";
    fs::create_directories(drive / "Layouts");
    fs::create_directories(drive / "Decals" / "graffiti");
    WriteAll(drive / "Decals" / "graffiti" / "tag.png", "png");
    // The data folder has Decals but not the graffiti folder inside it, so the drive has something
    // to add.
    fs::create_directories(data / "Decals");
    ScopedSetting dataFolder(SettingNo::DataDirectory6, data.string().c_str());

    {
        // A path that was never created, which makes the drive count as absent.
        ScopedSetting noDrive(SettingNo::VDOverridePath, (dir.Path() / "none").string().c_str());
        EXPECT_FALSE(HasPortableDrive());
        EXPECT_FALSE(EnsureContentFolder("Decals"));
        EXPECT_TRUE(boxes.Shown().empty()); // never asks without the drive
    }
    ScopedSetting withDrive(SettingNo::VDOverridePath, drive.string().c_str());
    EXPECT_TRUE(HasPortableDrive());
    // The drive has no Scenery folder, so there is nothing to offer and no question is asked, even
    // though the drive is present.
    EXPECT_FALSE(EnsureContentFolder("Scenery"));
    EXPECT_TRUE(boxes.Shown().empty());
    boxes.Answer(IDNO);
    // The folder is written in lower case here and the question still comes, so the name is
    // matched without regard to case. No leaves the data folder as it was, which is why the next
    // call can ask again.
    EXPECT_FALSE(EnsureContentFolder("decals"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString("This chooser has additional content on the VL Drive.\n"
                                        "Would you like to install it now? [recommended]"));
    boxes.Answer(IDYES);
    // True means that content was installed by this call. The false returned by the repeated call
    // below is no failure; it says there was nothing left to install.
    EXPECT_TRUE(EnsureContentFolder("Decals"));
    EXPECT_TRUE(fs::exists(data / "Decals" / "graffiti" / "tag.png"));
    // Installed once, it asks no more.
    EXPECT_FALSE(EnsureContentFolder("Decals"));
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(AppCommandsTest, ServicesFindDocumentsAndTheProgram)
{
    CKZMApp& app = *GetKZMApp();
    CKZMDoc* first = OpenActive("One");
    ASSERT_NE(first, nullptr);
    // With a single layout open there is no other, and the answer is null and not the document
    // passed in.
    EXPECT_EQ(app.FindOtherOpenDoc(first), nullptr);
    CKZMDoc* second = OpenActive("Two");
    EXPECT_EQ(app.FindOtherOpenDoc(first), second);
    EXPECT_EQ(app.FindOtherOpenDoc(second), first);
    EXPECT_TRUE(fs::exists(GetProgramFileName().str()));
}

TEST_F(AppCommandsTest, ControlPanelPairIsMadeOnceAndSwapsAtTheCorner)
{
    CKZMApp& app = *GetKZMApp();
    // The rest depends on the pair not existing yet, so panels left over from an earlier test stop
    // the test here.
    ASSERT_EQ(app.GetFullCtlPanel(), nullptr);
    // The first press only makes the pair: the full panel shows.
    FrameCommand(ID_CONTROL_PANEL);
    // Both panels are made by the first command, although only the full one is shown, so a later
    // swap has its partner ready.
    ASSERT_EQ(windows.panels.size(), 2u);
    wxWindow* full = app.GetFullCtlPanel();
    wxWindow* minimal = app.GetMinCtlPanel();
    ASSERT_TRUE(full && minimal);
    EXPECT_TRUE(full->IsShown());
    EXPECT_FALSE(minimal->IsShown());
    EXPECT_EQ(app.GetCtlPanel(), full);
    FrameCommand(ID_CONTROL_PANEL);
    EXPECT_FALSE(full->IsShown());
    FrameCommand(ID_CONTROL_PANEL);
    EXPECT_TRUE(full->IsShown());
    EXPECT_EQ(windows.panels.size(), 2u);

    // The swap shows the other panel at the corner and hands it the train.
    uitest::PumpUntil([&] { return full->GetScreenRect().width == 320; });
    app.ToggleMinimalCtlPanel();
    EXPECT_TRUE(minimal->IsShown());
    EXPECT_FALSE(full->IsShown());
    EXPECT_EQ(app.GetCtlPanel(), minimal);
    // The train goes to the panel being shown, once per swap.
    EXPECT_EQ(windows.trainTo, std::vector<wxWindow*>{minimal});
    app.ToggleMinimalCtlPanel();
    EXPECT_TRUE(full->IsShown());
    EXPECT_EQ(windows.trainTo.back(), full);
    // While a layout opens in the background the command does nothing.
    app.SetBackgroundOpen(true);
    FrameCommand(ID_CONTROL_PANEL);
    EXPECT_TRUE(full->IsShown());
    // The flag belongs to the application and would block the command in later tests if it stayed
    // set.
    app.SetBackgroundOpen(false);
    // Gone with their windows: the next test starts without panels.
    for (wxWindow* panel : windows.panels)
        panel->Destroy();
    // The windows are really deleted here, and the application's pointers to them then read null.
    Pump();
    EXPECT_EQ(app.GetFullCtlPanel(), nullptr);
}

TEST_F(AppCommandsTest, WaybillWindowShowsHidesAndGoes)
{
    CKZMApp& app = *GetKZMApp();
    FrameCommand(ID_WAYBILL);
    wxWindow* waybill = app.WaybillWindow;
    ASSERT_NE(waybill, nullptr);
    EXPECT_TRUE(waybill->IsShown());
    EXPECT_TRUE(UpdateCommand(*GetKZMApp(), ID_WAYBILL).checked);
    // Hidden directly, not through the command, so the window still exists. The next command has
    // to show it, not create another or take it away.
    waybill->Hide();
    FrameCommand(ID_WAYBILL);
    EXPECT_TRUE(waybill->IsShown());
    // Given while the window is up, the command removes it altogether, unlike the operations
    // sheet, which is only hidden.
    FrameCommand(ID_WAYBILL);
    EXPECT_EQ(app.WaybillWindow, nullptr);
}

TEST_F(AppCommandsTest, FrameCommandsOfHelpCacheAndWindows)
{
    CMainFrame& frame = Frame();
    // Page 2 of the customisation help alternates, counted over the run.
    const int before = frame.GetCustomizeHelpCount();
    for (int i = 0; i < 3; ++i)
        frame.OnCustomizeHelp(2);
    frame.OnCustomizeHelp(4);
    const std::vector<int> expected = before % 2 == 0 ? std::vector<int>{20, -1, 20, 22}
                                                      : std::vector<int>{-1, 20, -1, 22};
    EXPECT_EQ(windows.help, expected);

    // Clearing the cache with no chooser open clears and fetches.
    FrameCommand(ID_CLEAR_CACHE);
    EXPECT_EQ(windows.cache, (std::vector<CString>{"clear", "fetch"}));

    // A car kind's button tip is its default car type's caption.
    CString tip;
    int index = 0;
    // The caption can only be compared when a default car type exists, so without one this check
    // is passed over.
    if (const CartypeEx* diesel = FindDefaultCartype(CString(), 0, index)) {
        ASSERT_TRUE(CMainFrame::GetButtonTipText(502, tip));
        EXPECT_EQ(tip, FormatCartypeCaption(*diesel));
    }
    // An id that is no car button gets false, and the text should then not be used.
    EXPECT_FALSE(CMainFrame::GetButtonTipText(600, tip));

    // New Window: a second window on the layout, fitted, with the first's options.
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // Flipping one option makes the first view differ from what it opened with, so equal flags in
    // the second view mean that they were copied.
    view->displayFlags ^= VF_GRID;
    FrameCommand(ID_WINDOW_NEW);
    CKZMDoc* doc = view->GetKZMDoc();
    ASSERT_EQ(doc->GetViewsVector().size(), 2u);
    auto* second = dynamic_cast<CKZMView*>(doc->GetViewsVector()[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->displayFlags, view->displayFlags);
    EXPECT_TRUE(second->fit);
    // Fitted: the whole layout shows across the window's width or height.
    const CRect shows = second->GetVisibleRect();
    const Layout& shown = doc->GetLayout();
    EXPECT_TRUE((shows.left <= 0 && shows.right >= shown.GetWidth()) ||
                (shows.top <= 0 && shows.bottom >= shown.GetHeight()))
        << shows.left << "," << shows.top << " " << shows.Width() << "x" << shows.Height();
    EXPECT_TRUE(second->noDeferredStart);
    EXPECT_FALSE(view->allowBackgroundRendering);

    // Refresh All reaches the first view of every layout, and its document.
    int refreshes = 0;
    // The layout has two views by now, so a count of one shows that the command went to one view
    // and not to both. Skip lets the document's own handling go on.
    doc->Bind(wxEVT_MENU, [&refreshes](wxCommandEvent& e) { ++refreshes; e.Skip(); }, ID_REFRESH);
    FrameCommand(ID_REFRESH_ALL);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(AppCommandsTest, FloatingSubToolBarFollowsTheFrame)
{
    ScopedSetting autoOn(SettingNo::TbarAuto, "1");
    CMainFrame& frame = Frame();
    SendFrameMessage(FrameMessage::ShowToolGroup, 0, "Ops");
    Pump();
    auto* ops = static_cast<CVLSubToolBar*>(frame.GetToolBarById(ID_TB_OPS));
    wxWindow* floating = ops->GetParent();
    // A parent other than the main frame shows that the bar is floating in a window of its own,
    // which the position checks below need.
    ASSERT_NE(floating, &frame);
    EXPECT_EQ(floating->GetPosition(), frame.GetSubToolBarPlace(*ops, floating->GetSize()));
    // Moves the bar away from its place first, so that its return can only be the answer to the
    // frame being moved.
    floating->Move(500, 500);
    const wxPoint at = frame.GetPosition();
    // One pixel is enough to raise a move event. The bar follows when that event is handled, hence
    // the waiting loop and not a direct comparison.
    frame.Move(at + wxPoint(0, 1));
    EXPECT_TRUE(uitest::PumpUntil(
        [&] { return floating->GetPosition() == frame.GetSubToolBarPlace(*ops, floating->GetSize()); }));
    frame.Move(at);
    Pump();
}

TEST_F(AppCommandsTest, ClosingSavesTheQuickAccessListAndHidesSubBars)
{
    ScopedSetting autoOn(SettingNo::TbarAuto, "1");
    ScopedSetting qat(SettingNo::QatListDefs, "");
    // A sub bar must be open at this point, or the check after PrepareClose that none is visible
    // would prove nothing.
    SendFrameMessage(FrameMessage::ShowToolGroup, 0, "Train");
    ASSERT_TRUE(Shown(ID_TB_TRAIN));
    Frame().PrepareClose();
    EXPECT_FALSE(GetSettings()[SettingNo::QatListDefs].value.IsEmpty());
    // The stored text must be the list's own text form, not merely something that is not empty.
    EXPECT_EQ(GetSettings()[SettingNo::QatListDefs].value, Frame().GetQatList().ToText());
    EXPECT_EQ(Frame().GetVisibleSubToolBar(), nullptr);
}

TEST_F(AppCommandsTest, SaveAllSavesEveryChangedLayout)
{
    CKZMDoc* first = OpenActive("SaveOne");
    CKZMDoc* second = OpenActive("SaveTwo");
    ASSERT_TRUE(first && second);
    first->GetLayout().SetName("One changed");
    second->GetLayout().SetName("Two changed");
    first->Modify(true);
    second->Modify(true);
    FrameCommand(ID_SAVE_ALL);
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    // The flags alone would also be clear if nothing had been written, so the new names are looked
    // for in the files themselves.
    EXPECT_NE(ReadAll(dir.Path() / "SaveOne.kzm").find("One changed"), std::string::npos);
    EXPECT_NE(ReadAll(dir.Path() / "SaveTwo.kzm").find("Two changed"), std::string::npos);
}

} // namespace doctest
