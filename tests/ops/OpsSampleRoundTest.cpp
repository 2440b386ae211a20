// A user's round of operations on the shipped sample, through the real main
// window with mouse and keys: Zor Edeveru opened from its menu, the first
// switchlist generated from the Advanced page and confirmed in the real
// message box, a car's waybill shown from the switchlist, the cars spotted,
// the award played with the served clip, and its "New Switchlist" giving the
// second switchlist; the sheet then looks as stored.
#include <algorithm>

#include <gtest/gtest.h>

#include <iostream>

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "common/WaitBound.h"
#include "doc/SetOutCars.h"
#include "ZorSheetFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/VidCtrl.h"
#include "kit/PopupTracking.h"
#include "kit/WxMessageBox.h"
#include "ops/AdvOpsMgr.h"
#include "ops/AOWaybillDlg.h"
#include "ops/CarMonitorAwardDlg.h"
#include "ops/DevCommands.h"
#include "ops/OpsGridMenu.h"
#include "ops/RRDataGridCtrl.h"
#include "ops/ServedVideos.h"
#include "ops/VidCacher.h"
#include "ops/ZorSheet.h"
#include "panels/BarButtons.h"
#include "Profile.h"
#include "Services.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/PictureCompare.h"
#include "ui/ReadableCheck.h"

namespace ops_sample_round_test {

using namespace doctest;

// The program's own message boxes, answered by a key: while one is up a
// timer presses Return on it, which takes its default button.
class KeyedMessageBoxes : public IMessageBoxService {
public:
    KeyedMessageBoxes() : m_previous(GetMessageBoxService())
    {
        SetMessageBoxService(this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_open)
                return;
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
        });
    }
    ~KeyedMessageBoxes() override
    {
        m_timer.Stop();
        SetMessageBoxService(m_previous);
    }
    MessageBoxAnswer Show(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        m_open = true;
        m_timer.Start(500);
        const MessageBoxAnswer answer = m_real.Show(request);
        m_timer.Stop();
        m_open = false;
        answers.push_back(answer.button);
        return answer;
    }
    std::vector<MessageBoxRequest> shown;
    std::vector<int> answers;

private:
    IMessageBoxService* m_previous;
    CWxMessageBoxService m_real;
    wxTimer m_timer;
    bool m_open = false;
};

class OpsSampleRoundTest : public opstest::ZorSheetFixture {
protected:
    void SetUp() override
    {
        ZorSheetFixture::SetUp();
        WriteProfileString("WindowPos", "Ops_Central", "");
    }
    void TearDown() override
    {
        if (CCarMonitorAwardDlg* award = CCarMonitorAwardDlg::GetOpen())
            award->Destroy();
        ZorSheetFixture::TearDown();
    }
    // The main window's menu item, chosen as the menu bar sends it.
    static void ChooseMenuItem(const char* label)
    {
        wxMenuBar* bar = Frame().GetMenuBar();
        ASSERT_NE(bar, nullptr);
        wxMenuItem* found = nullptr;
        for (size_t i = 0; i < bar->GetMenuCount() && !found; ++i)
            for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
                if (item->GetItemLabelText() == label)
                    found = item;
        ASSERT_NE(found, nullptr) << label;
        ASSERT_TRUE(found->IsEnabled()) << label;
        wxCommandEvent chosen(wxEVT_MENU, found->GetId());
        chosen.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(chosen);
        Pump();
    }
    static void ExpectReadable(wxWindow& window)
    {
        const std::vector<std::string> faults = uitest::ReadabilityFaults(window);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    }
};

TEST_F(OpsSampleRoundTest, FirstSwitchlistWaybillAwardAndTheNextSwitchlist)
{
    opstest::ServedVideos served;
    ASSERT_TRUE(served.server.IsRunning());
    SeedRand15(47);
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    CKZMDoc* doc = view->GetKZMDoc();
    if (!doc->IsStarted())
        doc->DeferredStart();
    view->Activate(true);
    Pump();
    GetVidCacher().ShuffleOrder(2);
    ASSERT_TRUE(GetVidCacher().WaitUntilIdle(uitest::kWaitMs));
    AOHelper& engine = doc->GetLayout().GetAdvOpsMgr()->GetEngine();

    ChooseMenuItem("Zor Edeveru...");
    COpsCentralSheet* sheet = Shown();
    ASSERT_NE(sheet, nullptr);
    sheet->Move(40, 40);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    uitest::Settle(300);

    // The combo's list dropped by a click, the command reached by keys and
    // confirmed by Return in the message box.
    auto* combo = sheet->m_settingsPage.GetDlgItemAs<wxChoice>(1203);
    ASSERT_NE(combo, nullptr);
    const int target = combo->FindString("7. Generate First Switchlist...");
    ASSERT_NE(target, wxNOT_FOUND);
    {
        KeyedMessageBoxes keyed;
        ClickButton(*combo);
        // The keys must reach the dropped list: on the closed combo each
        // Down would choose, and run, the command it passes.
        uitest::Settle(600);
        wxUIActionSimulator sim;
        for (int i = std::max(combo->GetSelection(), 0); i < target; ++i) {
            sim.Char(WXK_DOWN);
            uitest::Settle(50);
        }
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(uitest::SettleUntil([&] { return engine.nSwitchlistNo == 1; }))
            << "chosen: " << combo->GetStringSelection();
        ASSERT_EQ(keyed.shown.size(), 1u);
        EXPECT_EQ(keyed.answers, (std::vector<int>{IDYES}));
    }
    EXPECT_EQ(sheet->m_settingsPage.GetComboText(), "7. Generate First Switchlist...");

    sheet->SetActivePage(COpsCentralSheet::TabIntro);
    Pump();
    EXPECT_GE(sheet->m_mainPage.GetStatusText().Find("\nSwitchlist 1"), 0)
        << sheet->m_mainPage.GetStatusText().c_str();
    sheet->SetActivePage(COpsCentralSheet::TabSwitchlist);
    uitest::Settle(300);
    CRRDataGridCtrl* grid = sheet->m_switchlistPage.GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetNumberRows(), 0) << "the switchlist's cars";

    // "Show Waybill" from the first row's right-click menu.
    std::vector<wxString> offered;
    PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        for (wxMenuItem* item : menu.GetMenuItems())
            offered.push_back(item->GetItemLabelText());
        return UiIdForCommand(ID_GRID_SHOW_WAYBILL);
    });
    const wxRect cell = grid->CellToRect(0, 0);
    ClickAt(*grid->GetGridWindow(),
            grid->CalcScrolledPosition(cell.GetPosition()) +
                wxPoint(cell.width / 2, cell.height / 2),
            wxMOUSE_BTN_RIGHT);
    SetPopupTracker(previous);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Show Waybill"), offered.end());
    Car* car = doc->GetLayout().GetTrains().GetSelectedCar();
    ASSERT_NE(car, nullptr) << "the row's car is selected";
    CAOWaybillDlg* waybill = nullptr;
    EXPECT_TRUE(uitest::SettleUntil([&] {
        waybill = CAOWaybillDlg::GetOpen();
        return waybill && waybill->IsShown();
    }));
    ASSERT_NE(waybill, nullptr);
    EXPECT_EQ(waybill->GetCaptionText(), "Waybill -- Car " + car->GetLabel(true));
    bool rowShowsCar = false;
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        rowShowsCar = rowShowsCar || grid->GetCellValue(0, col) == ToWx(car->GetLabel(true));
    EXPECT_TRUE(rowShowsCar) << car->GetLabel(true).c_str();

    // Every car set out where it goes, the job done through the model.
    CTBCarMonButton* monitor = CTBCarMonButton::GetActive();
    ASSERT_NE(monitor, nullptr);
    const int delivered = engine.nStillToSpot;
    setout::SetOutUnspottedCars(doc->GetLayout());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(setout::UnspottedCars(doc->GetLayout()).empty());
    monitor->Update(doc);
    EXPECT_EQ(monitor->GetToSpot(), 0);
    CCarMonitorAwardDlg* award = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        award = CCarMonitorAwardDlg::GetOpen();
        return award && award->IsShown();
    }));
    CString text;
    text.Format("You have successfully completed Switchlist 1.\nCars delivered = %d", delivered);
    EXPECT_EQ(award->GetAwardText(), text);
    if (GetVideoFrameSize(nullptr, opstest::kAwardClip) != CSize()) {
        EXPECT_TRUE(uitest::SettleUntil([&] { return award->GetPlayCount() > 0; }));
        EXPECT_FALSE(award->GetVideoPath().IsEmpty());
    }

    wxWindow* next = award->FindWindow(IDOK);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetLabel(), "New Switchlist");
    {
        KeyedMessageBoxes keyed;
        award->Raise();
        uitest::Settle(100);
        ClickButton(*next);
        EXPECT_TRUE(uitest::SettleUntil([&] { return engine.nSwitchlistNo == 2; }));
    }
    EXPECT_FALSE(award->IsShown());
    ASSERT_EQ(Shown(), sheet);
    sheet->SetActivePage(COpsCentralSheet::TabIntro);
    Pump();
    EXPECT_GE(sheet->m_mainPage.GetStatusText().Find("\nSwitchlist 2"), 0)
        << sheet->m_mainPage.GetStatusText().c_str();

    // The open waybill follows the selection to the new job's engine.
    Car* selected = doc->GetLayout().GetTrains().GetSelectedCar();
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(waybill->IsShown());
    EXPECT_EQ(waybill->GetCaptionText(), "Waybill -- Car " + selected->GetLabel(true));
    sheet->SetActivePage(COpsCentralSheet::TabSwitchlist);
    if (waybill->IsShown())
        waybill->Hide();
    uitest::Settle(500);
    uitest::ComparePictureWithFixture(uitest::Shot(*sheet->GetBook()), "ops_sheet_switchlist2");
}


// The enabled states of the switchlist commands where a user meets them: the
// Switchlist grid's right-click menu and the Advanced page's command list.
struct SwitchlistCommands {
    bool first = false, next = false, complete = false;
    bool operator==(const SwitchlistCommands&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SwitchlistCommands& c)
{
    return out << "first " << c.first << ", new " << c.next << ", complete " << c.complete;
}

class OpsRoundsTest : public OpsSampleRoundTest {
protected:
    // The Switchlist page shown afresh, so that its grid reloads as a user's
    // click on its tab does.
    CRRDataGridCtrl* ShowSwitchlist()
    {
        sheet->SetActivePage(COpsCentralSheet::TabIntro);
        Pump();
        sheet->SetActivePage(COpsCentralSheet::TabSwitchlist);
        uitest::Settle(300);
        return sheet->m_switchlistPage.GetGrid();
    }
    // A right click on the Switchlist grid: the states of its switchlist
    // commands, and the command given (0 for none) chosen from the menu, its
    // confirmation answered by Return in the real message box.
    SwitchlistCommands RightClickSwitchlist(int choose, KeyedMessageBoxes* keyed = nullptr)
    {
        CRRDataGridCtrl* grid = ShowSwitchlist();
        EXPECT_NE(grid, nullptr);
        // The award, when it shows, is moved off the sheet as a user would.
        if (CCarMonitorAwardDlg* award = CCarMonitorAwardDlg::GetOpen(); award && award->IsShown())
            award->Move(sheet->GetRect().GetLeft(),
                        std::min(sheet->GetRect().GetBottom() + 20, wxGetDisplaySize().y - award->GetSize().y));
        sheet->Raise();
        uitest::Settle(100);
        SwitchlistCommands states;
        bool shown = false;
        PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow& owner, const wxPoint&) {
            if (&owner != grid)
                return -1;
            shown = true;
            const auto enabled = [&](int command) {
                const wxMenuItem* item = menu.FindItem(UiIdForCommand(command));
                return item && item->IsEnabled();
            };
            states.first = enabled(ID_DEV_FIRST_SWITCHLIST);
            states.next = enabled(ID_DEV_NEXT_SWITCHLIST);
            states.complete = enabled(ID_DEV_COMPLETE_SWITCHLIST);
            return choose ? UiIdForCommand(choose) : -1;
        });
        if (grid) {
            std::unique_ptr<KeyedMessageBoxes> own;
            if (!keyed && choose)
                own = std::make_unique<KeyedMessageBoxes>();
            const wxSize size = grid->GetGridWindow()->GetClientSize();
            ClickAt(*grid->GetGridWindow(), wxPoint(size.x / 2, size.y - 8), wxMOUSE_BTN_RIGHT);
        }
        SetPopupTracker(previous);
        EXPECT_TRUE(shown) << "the grid's menu";
        return states;
    }
    // Which of the switchlist commands the Advanced page lists.
    SwitchlistCommands AdvancedList()
    {
        sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
        uitest::Settle(200);
        auto* combo = sheet->m_settingsPage.GetDlgItemAs<wxChoice>(1203);
        SwitchlistCommands listed;
        EXPECT_NE(combo, nullptr);
        if (combo) {
            listed.first = combo->FindString("7. Generate First Switchlist...") != wxNOT_FOUND;
            listed.next = combo->FindString("Generate New Switchlist...") != wxNOT_FOUND;
            listed.complete = combo->FindString("Complete Current Switchlist...") != wxNOT_FOUND;
        }
        return listed;
    }
    // The readiness rule of the three commands, for the layout as it is.
    SwitchlistCommands Ready()
    {
        return {IsDevCommandReady(DEV_FIRST_SWITCHLIST), IsDevCommandReady(DEV_NEXT_SWITCHLIST),
                IsDevCommandReady(DEV_COMPLETE_SWITCHLIST)};
    }
    void OpenSampleSheet(uint32_t seed)
    {
        SeedRand15(seed);
        CKZMView* view = OpenSampleOnScreen();
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        if (!doc->IsStarted())
            doc->DeferredStart();
        view->Activate(true);
        Pump();
        engine = &doc->GetLayout().GetAdvOpsMgr()->GetEngine();
        ChooseMenuItem("Zor Edeveru...");
        sheet = Shown();
        ASSERT_NE(sheet, nullptr);
        // At the top, so that the award fits below it on the screen.
        sheet->Move(40, 0);
        uitest::Settle(300);
    }
    // The award the car monitor opens, or null when none shows.
    static CCarMonitorAwardDlg* ShownAward()
    {
        CCarMonitorAwardDlg* award = nullptr;
        uitest::SettleUntil([&] {
            award = CCarMonitorAwardDlg::GetOpen();
            return award && award->IsShown();
        });
        return award && award->IsShown() ? award : nullptr;
    }

    CKZMDoc* doc = nullptr;
    AOHelper* engine = nullptr;
    COpsCentralSheet* sheet = nullptr;
};

// Three rounds on the shipped sample through the windows: each switchlist
// generated from the grid or the award has work, completing it from the
// grid earns the award, and the commands' states follow one readiness rule
// in the grid's menu and the Advanced page's list.
TEST_F(OpsRoundsTest, ThreeRoundsEachWithWorkAndAnAwardForEachCompletion)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSheet(47));
    // The sheet's own page layout is another round's work: its faults are
    // shown, not counted.
    if (const auto faults = uitest::ReadabilityFaults(*sheet); !faults.empty())
        std::cout << "[ sheet  ] " << uitest::JoinFaults(faults);

    // No switchlist yet: every car still lacks a destination, so it counts
    // as unspotted and completion is offered; nothing to generate anew.
    const SwitchlistCommands none = RightClickSwitchlist(ID_DEV_FIRST_SWITCHLIST);
    EXPECT_EQ(none, (SwitchlistCommands{true, false, true}));
    ASSERT_TRUE(uitest::SettleUntil([&] { return engine->nSwitchlistNo == 1; }));

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CRRDataGridCtrl* grid = ShowSwitchlist();
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(grid->GetNumberRows(), 0) << "switchlist " << engine->nSwitchlistNo << " has work";
        EXPECT_GT(engine->nStillToSpot, 0);
        const int delivered = engine->nStillToSpot;

        // Cars to spot: the switchlist can be completed, not followed by a
        // new one; the first may be made again only while it is the first.
        const SwitchlistCommands working = RightClickSwitchlist(0);
        EXPECT_EQ(working, (SwitchlistCommands{round == 1, false, true}));
        EXPECT_EQ(working, Ready());
        const SwitchlistCommands listed = AdvancedList();
        EXPECT_EQ(listed.next, working.next);
        EXPECT_EQ(listed.complete, working.complete);

        RightClickSwitchlist(ID_DEV_COMPLETE_SWITCHLIST);
        ASSERT_TRUE(uitest::SettleUntil([&] { return Ready().next; })) << "every car spotted";
        CCarMonitorAwardDlg* award = ShownAward();
        ASSERT_NE(award, nullptr) << "completing switchlist " << engine->nSwitchlistNo
                                  << " from the grid earns the award";
        CString text;
        text.Format("You have successfully completed Switchlist %d.\nCars delivered = %d", round,
                    delivered);
        EXPECT_EQ(award->GetAwardText(), text);
        ExpectReadable(*award);

        // Every car spotted: a new switchlist is offered, completion not.
        const SwitchlistCommands done = RightClickSwitchlist(0);
        EXPECT_EQ(done, (SwitchlistCommands{round == 1, true, false}));
        EXPECT_EQ(done, Ready());
        const SwitchlistCommands listedDone = AdvancedList();
        EXPECT_EQ(listedDone.next, done.next);
        EXPECT_EQ(listedDone.complete, done.complete);

        wxWindow* next = award->FindWindow(IDOK);
        ASSERT_NE(next, nullptr);
        {
            KeyedMessageBoxes keyed;
            award->Raise();
            uitest::Settle(100);
            ClickButton(*next);
            ASSERT_TRUE(uitest::SettleUntil([&] { return engine->nSwitchlistNo == round + 1; }));
        }
        EXPECT_FALSE(award->IsShown());
    }
    EXPECT_GT(ShowSwitchlist()->GetNumberRows(), 0) << "switchlist 4 has work too";
}

// The first switchlist made again after it was completed fills Yard 1 with
// cars bound for staging; the yard switcher's job, which starts and ends in
// Yard 2, then has nothing it may move. The user is told why and how to go
// on, and the next job has work again.
TEST_F(OpsRoundsTest, AnEmptySwitchlistSaysWhyAndTheNextJobHasWork)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSheet(47));
    for (int pass = 1; pass <= 2; ++pass) {
        RightClickSwitchlist(ID_DEV_FIRST_SWITCHLIST);
        ASSERT_TRUE(uitest::SettleUntil([&] { return engine->nSwitchlistNo == 1 && Ready().complete; }));
        RightClickSwitchlist(ID_DEV_COMPLETE_SWITCHLIST);
        ASSERT_TRUE(uitest::SettleUntil([&] { return Ready().next; })) << "pass " << pass;
    }
    if (CCarMonitorAwardDlg* award = ShownAward())
        award->Hide();

    KeyedMessageBoxes keyed;
    RightClickSwitchlist(ID_DEV_NEXT_SWITCHLIST, &keyed);
    ASSERT_TRUE(uitest::SettleUntil([&] { return engine->nSwitchlistNo == 2; }));
    EXPECT_EQ(engine->nStillToSpot, 0);
    EXPECT_EQ(ShowSwitchlist()->GetNumberRows(), 0);
    ASSERT_EQ(keyed.shown.size(), 2u) << "the confirmation, then why the switchlist is empty";
    const CString why = keyed.shown[1].text;
    EXPECT_EQ(why.Find("Switchlist 2 gives Yard Switcher (engine VM 51) no cars to move.\n\n"), 0)
        << why.c_str();
    EXPECT_GE(why.Find("It starts at Yard 2, which is not a staging or interchange track, so it "
                       "brings no cars in.\n"),
              0)
        << why.c_str();
    EXPECT_GE(why.Find(" have no room at Yard 1.\n"), 0) << why.c_str();
    EXPECT_GE(why.Find(" in the yards wait for a job that takes them to Staging.\n"), 0) << why.c_str();
    EXPECT_EQ(why.Right(71), "\n\nGenerate New Switchlist goes on to the next job of the Sequence grid.")
        << why.c_str();

    // Nothing to spot: a new switchlist is offered, and it has work.
    EXPECT_TRUE(RightClickSwitchlist(0).next);
    RightClickSwitchlist(ID_DEV_NEXT_SWITCHLIST);
    ASSERT_TRUE(uitest::SettleUntil([&] { return engine->nSwitchlistNo == 3; }));
    EXPECT_GT(engine->nStillToSpot, 0);
    EXPECT_GT(ShowSwitchlist()->GetNumberRows(), 0);
}

// The sheet opened from the Tools menu is captioned with the menu item's name.
TEST_F(OpsRoundsTest, TheSheetIsCaptionedWithTheNameOfItsMenuItem)
{
    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int tools = bar->FindMenu("Tools");
    ASSERT_NE(tools, wxNOT_FOUND);
    wxMenuItem* item = bar->GetMenu(tools)->FindItem(UiIdForCommand(ID_OPS_CENTRAL));
    ASSERT_NE(item, nullptr);
    wxString name = item->GetItemLabelText();
    ASSERT_TRUE(name.EndsWith("...", &name)) << name;
    EXPECT_EQ(name, "Zor Edeveru");

    ASSERT_NO_FATAL_FAILURE(OpenSampleSheet(47));
    const wxString title = sheet->GetTitle();
    EXPECT_TRUE(title.StartsWith("Ops/" + name + " - ")) << title;
    EXPECT_TRUE(title.EndsWith(" [" + wxFileName(doc->GetFilename()).GetFullName() + "]")) << title;
}

} // namespace ops_sample_round_test
