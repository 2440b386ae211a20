// Script Central's Reference page at the size it first opens at: a row
// clicked shows its details wrapped within the editor, and the list's
// columns are wide enough to read their headings.
#include <algorithm>

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "ScrCentralTestFixture.h"
#include "kit/CommandIds.h"
#include "script/ScrCentralPages.h"
#include "script/ScrCentralSheet.h"
#include "script/ScriptTextEdit.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace scrcentralreadabletest {

using namespace doctest;

class ScrCentralReadableTest : public ScrCentralTest {};

TEST_F(ScrCentralReadableTest, ReferenceDetailsWrapAndItsColumnsRead)
{
    ASSERT_NE(OpenView(), nullptr);
    FrameCommand(ID_SCRIPT_CENTRAL);
    auto* sheet = dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(CScrCentralSheet::TabReference);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*sheet));
    CSCCommandsPage& page = sheet->m_commandsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_GT(list.GetItemCount(), 0);

    // The row whose details have the longest line.
    long longest = -1;
    int widest = 0;
    for (long row = 0; row < list.GetItemCount(); ++row) {
        const int width = list.GetTextExtent(list.GetItemText(row, 2)).x;
        if (width > widest) {
            widest = width;
            longest = row;
        }
    }
    ASSERT_GE(longest, 0);
    list.EnsureVisible(longest);
    uitest::Settle(200);
    wxRect cell;
    ASSERT_TRUE(list.GetSubItemRect(longest, 0, cell));
    ASSERT_TRUE(uitest::WaitUntilPlaced(list));
    wxUIActionSimulator sim;
    sim.MouseMove(list.ClientToScreen(wxPoint(cell.x + 10, cell.y + cell.height / 2)));
    uitest::Settle(100);
    sim.MouseClick();
    CScriptTextEdit* editor = page.GetShownEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return !editor->GetValue().empty(); }));
    uitest::Settle(200);
    uitest::SaveScreenshot(uitest::Shot(*sheet), "script_central_reference");

    int longestLine = 0;
    for (const wxString& line : wxSplit(editor->GetValue(), '\n', '\0'))
        longestLine = std::max(longestLine, editor->GetTextExtent(line).x);
    const int room = editor->GetClientSize().x;
    ASSERT_GT(longestLine, room) << "the details fit without wrapping: nothing to test";
    // Every letter stands inside the editor's width: the long lines wrap,
    // a long word of commas too.
    int rightmost = 0;
    for (long pos = 0; pos <= editor->GetLastPosition(); ++pos)
        rightmost = std::max(rightmost, editor->PositionToCoords(pos).x);
    EXPECT_LT(rightmost, room) << "the details run past the editor's right edge";
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*sheet)), "");
}

} // namespace scrcentralreadabletest
