// The operations sheet as a reader first meets it: large enough that a grid
// page shows a dozen rows of whole columns, and an Advanced page whose
// numbers show whole, each with its spin button beside it.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "Profile.h"
#include "ZorSheetFixture.h"
#include "kit/NumSpinCtrl.h"
#include "ops/RRDataGridCtrl.h"
#include "ops/ZorSheet.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace zor_sheet_readable_test {

using namespace doctest;

// Checks that the operations sheet can be read at its own first size and after a number is typed
// in. Both tests open the sheet over the sample, choose a page, wait until it has settled on the
// screen and run the shared readability check. They then measure the grid's room for rows and
// columns, or the place and effect of a spin button.
class ZorSheetReadableTest : public opstest::ZorSheetFixture {};

TEST_F(ZorSheetReadableTest, FirstOpeningShowsTheGridsReadably)
{
    ASSERT_NE(OpenSample(), nullptr);
    // An empty stored place makes this a first opening, whatever size an earlier run left behind.
    WriteProfileString("WindowPos", "Ops_Central", "");
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*sheet));
    sheet->SetActivePage(COpsCentralSheet::TabLocations);
    Pump();
    CRRDataGridCtrl* grid = sheet->m_locationsPage.GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*grid));
    uitest::SaveScreenshot(uitest::Shot(*sheet), "ops_sheet_first_size");
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*sheet)), "");

    const wxSize room = grid->GetGridWindow()->GetClientSize();
    EXPECT_GE(room.y, 12 * grid->GetDefaultRowSize()) << "a dozen rows: the sheet is " << sheet->GetSize().x << "x"
                                                       << sheet->GetSize().y;
    int columns = 0;
    // Hidden columns have width 0 and are not counted. At most seven visible ones are asked for,
    // fewer when the grid has fewer.
    for (int c = 0; c < grid->GetNumberCols() && columns < 7; ++c)
        columns += grid->GetColSize(c) > 0 ? 1 : 0;
    int width = 0;
    // Adds up the widths of those same columns, again passing over hidden ones.
    for (int c = 0, seen = 0; c < grid->GetNumberCols() && seen < columns; ++c)
        if (grid->GetColSize(c) > 0) {
            width += grid->GetColSize(c);
            ++seen;
        }
    EXPECT_GE(room.x, width) << "the first " << columns << " columns show whole";
}

TEST_F(ZorSheetReadableTest, AdvancedNumbersShowWholeBesideTheirSpins)
{
    ASSERT_NE(OpenSample(), nullptr);
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    Pump();
    COCSettingsPage& page = sheet->m_settingsPage;
    ASSERT_TRUE(uitest::WaitUntilPlaced(page));
    uitest::SaveScreenshot(uitest::Shot(*sheet), "ops_sheet_advanced");
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*sheet)), "");

    auto* pull = page.GetDlgItemAs<wxTextCtrl>(1613);
    auto* spin = page.GetDlgItemAs<CNumSpinCtrl>(1215);
    ASSERT_TRUE(pull && spin);
    pull->SetValue("10");
    Pump();
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(page)), "") << "with 10 cars to pull";
    // GetRight is the last pixel inside the rectangle, so + 1 puts the spin directly against the
    // field with no gap.
    EXPECT_EQ(spin->GetRect().x, pull->GetRect().GetRight() + 1);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*spin));
    const wxRect screen = spin->GetScreenRect();
    wxUIActionSimulator sim;
    // About three quarters across and halfway down: this side of the control counts up, so 10
    // becomes 11.
    sim.MouseMove(wxPoint(screen.GetRight() - screen.width / 4, screen.y + screen.height / 2));
    uitest::Settle(100);
    sim.MouseClick();
    EXPECT_TRUE(uitest::SettleUntil([&] { return pull->GetValue() == "11"; })) << pull->GetValue();
}

} // namespace zor_sheet_readable_test
