// A user's round of operations on the shipped sample, through the real main
// window with mouse and keys: Zor Edeveru opened from its menu, the first
// switchlist generated from the Advanced page and confirmed in the real
// message box, a car's waybill shown from the switchlist, the cars spotted,
// the award played with the served clip, and its "New Switchlist" giving the
// second switchlist; the sheet then looks as stored.
#include <gtest/gtest.h>

#include <wx/choice.h>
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

} // namespace ops_sample_round_test
