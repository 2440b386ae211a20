// The guide's pictures of operations on the sample: the operations sheet
// (Tools > Zor Edeveru...) on its Intro and Industries pages, the first
// switchlist made from the Advanced page, a car's waybill from the
// switchlist, and the award for the completed switchlist. The switchlist
// is made from where the trains stand when the sample opens; each scene
// that made one opens the sample again as saved.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/menu.h>

#include "MessageBox.h"
#include "Services.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "guide/GuideShot.h"
#include "guide/GuideShotMore.h"
#include "kit/PopupTracking.h"
#include "ops/AOWaybillDlg.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarMonitorAwardDlg.h"
#include "ops/OpsGridMenu.h"
#include "ops/RRDataGridCtrl.h"
#include "ops/ZorSheet.h"
#include "track/Layout.h"

namespace GuideZor {

// The Advanced page's list of set-up commands.
constexpr int kCommandList = 1203;

COpsCentralSheet* OpenSheet(int tab)
{
    if (!GuideMore::ChooseMenu({"Tools", "Zor Edeveru..."}))
        return nullptr;
    COpsCentralSheet* sheet = nullptr;
    if (!GuideMore::WaitFor([&] {
            sheet = dynamic_cast<COpsCentralSheet*>(GetKZMApp()->ShowOpsCentral());
            return sheet && sheet->IsShownOnScreen();
        })) {
        ADD_FAILURE() << "no operations sheet came";
        return nullptr;
    }
    GuideMore::WaitUntilShown(*sheet);
    sheet->SetActivePage(tab);
    GuideMore::Settle(400);
    return sheet;
}

// `revert`: the sample opened again as saved, without the switchlist.
void CloseSheet(bool revert = false)
{
    if (wxDialog* sheet = GetKZMApp()->ShowOpsCentral())
        sheet->Destroy();
    GuideMore::Settle(200);
    if (revert)
        GuideMore::RevertSample();
}

AOHelper& Engine()
{
    return GuideMore::SampleDoc()->GetLayout().GetAdvOpsMgr()->GetEngine();
}

// Chooses the command on the Advanced page, as picking it from the list
// does, and answers Yes to its question.
void RunCommand(COpsCentralSheet& sheet, const char* title)
{
    sheet.SetActivePage(COpsCentralSheet::TabAdvanced);
    GuideMore::Settle(200);
    auto* list = sheet.m_settingsPage.GetDlgItemAs<wxChoice>(kCommandList);
    ASSERT_NE(list, nullptr);
    const int at = list->FindString(title);
    ASSERT_NE(at, wxNOT_FOUND) << title;
    ScriptedMessageBoxes answers;
    answers.Answer(IDYES);
    list->SetSelection(at);
    wxCommandEvent chosen(wxEVT_CHOICE, kCommandList);
    chosen.SetEventObject(list);
    chosen.SetInt(at);
    list->ProcessWindowEvent(chosen);
    GuideMore::Settle(300);
}

// The first switchlist, made once: the same cars each run.
void MakeFirstSwitchlist(COpsCentralSheet& sheet)
{
    if (Engine().nSwitchlistNo > 0)
        return;
    SeedRand15(47);
    RunCommand(sheet, "7. Generate First Switchlist...");
    ASSERT_TRUE(GuideMore::WaitFor([] { return Engine().nSwitchlistNo == 1; }))
        << "no switchlist was made";
}

CRRDataGridCtrl* ShowSwitchlist(COpsCentralSheet& sheet)
{
    sheet.SetActivePage(COpsCentralSheet::TabSwitchlist);
    GuideMore::Settle(400);
    return sheet.m_switchlistPage.GetGrid();
}

TEST(Guide, operations_sheet)
{
    COpsCentralSheet* sheet = OpenSheet(COpsCentralSheet::TabIntro);
    ASSERT_NE(sheet, nullptr);
    GuideMore::SaveGuidePicture(*sheet, "operations-sheet");
    CloseSheet();
}

TEST(Guide, operations_industries)
{
    COpsCentralSheet* sheet = OpenSheet(COpsCentralSheet::TabIndustries);
    ASSERT_NE(sheet, nullptr);
    GuideMore::SaveGuidePicture(*sheet, "operations-industries");
    CloseSheet();
}

TEST(Guide, switchlist)
{
    COpsCentralSheet* sheet = OpenSheet(COpsCentralSheet::TabAdvanced);
    ASSERT_NE(sheet, nullptr);
    MakeFirstSwitchlist(*sheet);
    CRRDataGridCtrl* grid = ShowSwitchlist(*sheet);
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->GetNumberRows(), 0) << "the switchlist's cars";
    GuideMore::SaveGuidePicture(*sheet, "switchlist");
    CloseSheet(true);
}

TEST(Guide, waybill)
{
    COpsCentralSheet* sheet = OpenSheet(COpsCentralSheet::TabAdvanced);
    ASSERT_NE(sheet, nullptr);
    MakeFirstSwitchlist(*sheet);
    CRRDataGridCtrl* grid = ShowSwitchlist(*sheet);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetNumberRows(), 0);
    // Right-click the first car's row > Show Waybill.
    const PopupTracker previous = SetPopupTracker([](wxMenu& menu, wxWindow&, const wxPoint&) {
        return menu.FindItem(UiIdForCommand(ID_GRID_SHOW_WAYBILL))
                   ? UiIdForCommand(ID_GRID_SHOW_WAYBILL)
                   : -1;
    });
    const wxRect cell = grid->CellToRect(0, 0);
    wxWindow& cells = *grid->GetGridWindow();
    GuideMore::ClickOnScreen(cells.ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition()) +
                                                  wxPoint(cell.width / 2, cell.height / 2)),
                             true);
    SetPopupTracker(previous);
    CAOWaybillDlg* waybill = nullptr;
    ASSERT_TRUE(GuideMore::WaitFor([&] {
        return (waybill = CAOWaybillDlg::GetOpen()) && waybill->IsShown();
    })) << "no waybill came";
    GuideMore::WaitUntilShown(*waybill);
    GuideMore::SaveGuidePicture(*waybill, "waybill");
    waybill->Hide();
    CloseSheet(true);
}

TEST(Guide, award)
{
    COpsCentralSheet* sheet = OpenSheet(COpsCentralSheet::TabAdvanced);
    ASSERT_NE(sheet, nullptr);
    MakeFirstSwitchlist(*sheet);
    // Every car still to spot put at its place: the switchlist is done.
    RunCommand(*sheet, "Complete Current Switchlist...");
    CCarMonitorAwardDlg* award = nullptr;
    ASSERT_TRUE(GuideMore::WaitFor([&] {
        return (award = CCarMonitorAwardDlg::GetOpen()) && award->IsShown();
    })) << "no award came";
    GuideMore::WaitUntilShown(*award);
    GuideMore::Settle(500);
    GuideMore::SaveGuidePicture(*award, "award");
    award->Hide();
    CloseSheet(true);
}

} // namespace GuideZor
