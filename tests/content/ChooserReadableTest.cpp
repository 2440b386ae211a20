// The car chooser at the size it first opens at and enlarged: more than a
// few car types in sight, a scroll bar to the others, every name whole and
// standing right under its picture.
#include <algorithm>

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "content/ChooserPage.h"
#include "content/ChooserSheet.h"
#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ModelessMgr.h"
#include "kit/WindowPos.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"
#include "view/KZMView.h"

namespace chooserreadabletest {

class ChooserReadableTest : public doctest::ViewTest {};

CString SelectedTreeText(const wxTreeCtrl& tree)
{
    const wxTreeItemId id = tree.GetSelection();
    return id.IsOk() ? CString(tree.GetItemText(id).utf8_string()) : CString();
}

// The lowest row of the cell, on the screen's picture of the list, that
// holds more than white: where the drawn car ends. -1 when all is white.
int LowestDrawnRow(const wxImage& shot, const wxRect& cell)
{
    for (int y = std::min(cell.GetBottom(), shot.GetHeight() - 1); y >= std::max(0, cell.y); --y)
        for (int x = std::max(0, cell.x); x <= std::min(cell.GetRight(), shot.GetWidth() - 1); ++x)
            if (shot.GetRed(x, y) < 200 || shot.GetGreen(x, y) < 200 || shot.GetBlue(x, y) < 200)
                return y;
    return -1;
}

// Each car type in sight has its name whole and right under the drawn car;
// gives how many are in sight.
int CheckNamesUnderPictures(wxListCtrl& list)
{
    const wxImage shot = uitest::Shot(list);
    // The picture starts at the list's outer corner, the rectangles at its
    // client corner.
    const wxPoint client = list.ClientToScreen(wxPoint(0, 0)) - list.GetScreenPosition();
    const wxRect room(wxPoint(0, 0), list.GetClientSize());
    int inSight = 0;
    for (long row = 0; row < list.GetItemCount(); ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row << " " << list.GetItemText(row));
        wxRect icon, label;
        if (!list.GetItemRect(row, icon, wxLIST_RECT_ICON) || !list.GetItemRect(row, label, wxLIST_RECT_LABEL))
            continue;
        if (!room.Contains(icon) || !room.Contains(label))
            continue;
        ++inSight;
        EXPECT_GE(label.width, list.GetTextExtent(list.GetItemText(row)).x) << "the name is cut";
        const int drawnFoot = LowestDrawnRow(shot, wxRect(icon.GetPosition() + client, icon.GetSize()));
        EXPECT_GE(drawnFoot, 0) << "no picture";
        EXPECT_LE(label.y + client.y - drawnFoot, 10) << "the name stands apart from its picture";
    }
    return inSight;
}

TEST_F(ChooserReadableTest, CarTypesShowWithTheirNamesAtFirstAndEnlarged)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    wxCommandEvent command(wxEVT_MENU, ID_CAR_CHOOSER);
    frame.GetEventHandler()->ProcessEvent(command);
    wxDialog* found = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        return (found = view->GetModelessMgr()->FindSheet("Cartypes")) && found->IsShown();
    }));
    auto& chooser = dynamic_cast<CChooserSheet&>(*found);
    chooser.Move(40, 120);
    ASSERT_TRUE(uitest::WaitUntilPlaced(chooser));
    wxListCtrl& list = *chooser.GetLocalPage().GetList();
    wxTreeCtrl& tree = *chooser.GetLocalPage().GetTree();
    tree.SetFocus();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == &tree; });
    wxUIActionSimulator keys;
    for (int i = 0; i < 6 && SelectedTreeText(tree) != "Standard"; ++i) {
        keys.Char(WXK_DOWN);
        uitest::Settle(200);
    }
    ASSERT_EQ(SelectedTreeText(tree), "Standard");
    ASSERT_TRUE(uitest::SettleUntil([&] { return list.GetItemCount() == 12; })) << list.GetItemCount();
    uitest::Settle(300);

    uitest::SaveScreenshot(uitest::Shot(chooser), "chooser_first_size");
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(chooser)), "");
    EXPECT_GE(CheckNamesUnderPictures(list), 4) << "car types in sight at the first size";
    EXPECT_TRUE(HasRoomyHorizontalScrollBar(&list)) << "a bar leads to the car types out of sight";

    const wxSize first = chooser.GetSize();
    // Enlarged from the screen's corner, so that it stays on the screen.
    chooser.SetSize(wxRect(wxPoint(20, 20), wxSize(first.x + 400, first.y + 300)));
    ASSERT_TRUE(uitest::SettleUntil([&] { return list.GetClientSize().y > 300; }));
    uitest::Settle(300);
    uitest::SaveScreenshot(uitest::Shot(chooser), "chooser_enlarged");
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(chooser)), "");
    EXPECT_GE(CheckNamesUnderPictures(list), 8) << "car types in sight enlarged";
    // Closed at its first size: the next chooser opens where this one did.
    chooser.SetSize(first);
    uitest::SettleUntil([&] { return chooser.GetSize() == first; });
    chooser.Destroy();
    uitest::Pump();
}

// Train > Add Car > Car Chooser... at the chooser's own first size: the
// list's right edge falls between two columns of pictures, so that no name
// there is cut (the columns beyond are reached by the bar).
TEST_F(ChooserReadableTest, TheFirstSizeCutsNoColumnOfCarTypes)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    // Its first opening: no place kept from an earlier one; the place this
    // one keeps is taken away again, for the tests after it.
    const CString kept = GetProfileString(kWindowPosSection, "Chooser_Car", "");
    WriteProfileString(kWindowPosSection, "Chooser_Car", "");
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    wxCommandEvent command(wxEVT_MENU, 32984); // Train > Add Car > Car Chooser...
    frame.GetEventHandler()->ProcessEvent(command);
    wxDialog* found = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        return (found = view->GetModelessMgr()->FindSheet("Cartypes")) && found->IsShownOnScreen();
    }));
    auto& chooser = dynamic_cast<CChooserSheet&>(*found);
    wxListCtrl& list = *chooser.GetLocalPage().GetList();
    ASSERT_TRUE(uitest::SettleUntil([&] { return list.GetItemCount() == 12; })) << list.GetItemCount();
    uitest::Settle(300);
    uitest::SaveScreenshot(uitest::Shot(chooser), "chooser_car_types_first_size");
    const wxRect room(wxPoint(0, 0), list.GetClientSize());
    int inSight = 0;
    for (long row = 0; row < list.GetItemCount(); ++row) {
        wxRect bounds;
        ASSERT_TRUE(list.GetItemRect(row, bounds, wxLIST_RECT_BOUNDS));
        if (!room.Intersects(bounds))
            continue;
        EXPECT_TRUE(room.Contains(bounds))
            << list.GetItemText(row) << " at " << bounds.x << ".." << bounds.GetRight()
            << " is cut at the list's edge " << room.GetRight();
        ++inSight;
    }
    EXPECT_GE(inSight, 4);
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(chooser)), "");
    EXPECT_LE(chooser.GetScreenRect().GetRight(), wxDisplay(&chooser).GetClientArea().GetRight());
    chooser.Destroy();
    uitest::Pump();
    WriteProfileString(kWindowPosSection, "Chooser_Car", kept);
}

} // namespace chooserreadabletest
