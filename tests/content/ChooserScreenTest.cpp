// The choosers in the running program as a user meets them: File > Open
// Layout by keys, the arrow keys down the tree to "Layouts", a double click
// on the sample layout opens it; then the car chooser adds one car of the
// clicked type to the selected train per "Add Car", and looks as recorded.
// VM_WRITE_VIEW_PICTURES=<folder> writes the picture anew.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "common/WaitBound.h"
#include "content/ChooserPage.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "content/ChooserPreview.h"
#include "ui/PictureCompare.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

namespace chooserscreentest {

long RowNamed(wxListCtrl& list, const char* name)
{
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (const auto* item = reinterpret_cast<const FavItem*>(list.GetItemData(row)); item && item->name == name)
            return row;
    return -1;
}

wxPoint RowCentre(wxListCtrl& list, long row)
{
    wxRect rect;
    list.GetItemRect(row, rect, wxLIST_RECT_LABEL);
    // A report row is as wide as all its columns: aim at its visible start.
    const int x = list.InReportView() ? rect.x + 60 : rect.x + rect.width / 2;
    return list.ClientToScreen(wxPoint(x, rect.y + rect.height / 2));
}

CString SelectedTreeText(const wxTreeCtrl& tree)
{
    const wxTreeItemId id = tree.GetSelection();
    return id.IsOk() ? CString(tree.GetItemText(id).utf8_string()) : CString();
}

TEST(ChooserScreenTest, OpenLayoutByKeysThenAddACarFromTheCarChooser)
{
    CKZMApp& app = *GetKZMApp();
    CMainFrame& frame = *app.MainFrame();
    frame.SetPosition(wxPoint(0, 0));
    frame.SetClientSize(900, 640);
    frame.Raise();
    uitest::Settle(300);

    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    CString reachedFolder;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = sheet.GetLocalPage();
        wxTreeCtrl& tree = *page.GetTree();
        wxListCtrl& list = *page.GetList();
        tree.SetFocus();
        uitest::SettleUntil([&] { return wxWindow::FindFocus() == &tree; });
        wxUIActionSimulator sim;
        // From the folder the list opened on, up to its group and down again.
        sim.Char(WXK_UP);
        uitest::SettleUntil(
            [&] { return SelectedTreeText(tree) == "Layouts" && list.GetItemCount() == 0; });
        sim.Char(WXK_DOWN);
        uitest::SettleUntil([&] { return RowNamed(list, "Velmorantis Sample") >= 0; });
        reachedFolder = SelectedTreeText(tree);
        const long row = RowNamed(list, "Velmorantis Sample");
        if (row < 0)
            return;
        EXPECT_TRUE(uitest::WaitUntilPlaced(list));
        sim.MouseMove(RowCentre(list, row));
        uitest::Settle(200);
        sim.MouseDblClick();
        uitest::SettleUntil([&] { return !d.IsModal(); });
    });
    // File > Open Layout by its mnemonics.
    frame.SetFocus();
    uitest::Settle(200);
    wxUIActionSimulator keys;
    keys.Char('f', wxMOD_ALT);
    uitest::Settle(500);
    keys.Char('l');
    auto sampleOpen = [&] {
        CKZMDoc* doc = app.GetActiveDoc();
        return doc && StrEndsWith(doc->GetDocumentPath(), "Sample.kzm");
    };
    ASSERT_TRUE(uitest::SettleUntil(sampleOpen)) << "the layout list did not open the sample";
    EXPECT_EQ(reachedFolder, "Layouts");
    ASSERT_EQ(dialogs.Shown().size(), 1u);

    CKZMDoc& doc = *app.GetActiveDoc();
    // The shipped sample is closed unsaved, whatever the test finds.
    struct KeepSampleAsShipped {
        CKZMDoc* doc;
        ~KeepSampleAsShipped()
        {
            doc->Modify(false);
            GetKZMApp()->DocManager()->CloseDocument(doc, true);
            uitest::Settle(100);
        }
    } keep{&doc};
    Train* train = doc.GetLayout().GetTrains().GetSelectedTrain();
    ASSERT_NE(train, nullptr);
    const int carsBefore = train->GetCarCount();

    // The car chooser on the view, modeless.
    wxCommandEvent command(wxEVT_MENU, ID_CAR_CHOOSER);
    frame.GetEventHandler()->ProcessEvent(command);
    CKZMView* view = doc.GetFirstView();
    ASSERT_NE(view, nullptr);
    wxDialog* found = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        return (found = view->GetModelessMgr()->FindSheet("Cartypes")) && found->IsShown();
    }));
    auto& chooser = dynamic_cast<CChooserSheet&>(*found);
    chooser.SetPosition(wxPoint(40, 120));
    uitest::Settle(300);
    wxListCtrl& list = *chooser.GetLocalPage().GetList();
    // Without a selected car it opens on the Cartypes folder: down the
    // tree to the shipped collection.
    wxTreeCtrl& tree = *chooser.GetLocalPage().GetTree();
    tree.SetFocus();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == &tree; });
    wxUIActionSimulator keys2;
    for (int i = 0; i < 4 && SelectedTreeText(tree) != "Standard"; ++i) {
        keys2.Char(WXK_DOWN);
        uitest::Settle(200);
    }
    ASSERT_TRUE(uitest::SettleUntil([&] { return RowNamed(list, "Boxcar") >= 0; }));
    const long boxcar = RowNamed(list, "Boxcar");
    list.EnsureVisible(boxcar);
    uitest::Settle(300);
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(list));
    sim.MouseMove(RowCentre(list, boxcar));
    uitest::Settle(200);
    sim.MouseClick();
    auto* ok = wxDynamicCast(chooser.FindWindow(IDOK), wxButton);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return ok->GetLabel() == "Add Car"; }));
    uitest::Settle(500);
    // The cars past the pane's edge are reached by a bar that shows.
    wxRect last;
    list.GetItemRect(list.GetItemCount() - 1, last);
    if (last.GetRight() > list.GetClientSize().x || last.x < 0)
        EXPECT_TRUE(HasRoomyHorizontalScrollBar(&list));
    uitest::ComparePictureWithFixture(uitest::Shot(chooser), "chooser_cars");

    ASSERT_TRUE(uitest::WaitUntilPlaced(*ok));
    sim.MouseMove(ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2)));
    uitest::Settle(200);
    sim.MouseClick();
    EXPECT_TRUE(uitest::SettleUntil([&] { return train->GetCarCount() == carsBefore + 1; }));
    uitest::Settle(300); // a short while for a second car that must not come
    EXPECT_EQ(train->GetCarCount(), carsBefore + 1); // one car per press
    EXPECT_TRUE(chooser.IsShown());                  // the chooser stays for the next car
    EXPECT_EQ(StrEndsWith(train->GetCar(train->GetCarCount() - 1)->GetCarTypeName(), "Boxcar") ||
                  StrEndsWith(train->GetCar(0)->GetCarTypeName(), "Boxcar"),
              true);
    chooser.Destroy();
    uitest::Settle(200);
}

// The layout list opens wide enough for all its columns on a screen with
// room: every heading fits its column and the last column, Filename and
// Date included, ends inside the list, clear of the preview beside it.
TEST(ChooserScreenTest, TheLayoutListShowsEveryColumnWholeBesideThePreview)
{
    CKZMApp& app = *GetKZMApp();
    CMainFrame& frame = *app.MainFrame();
    frame.Raise();
    uitest::Settle(200);
    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    bool checked = false;
    dialogs.Answer([&](wxDialog& d) {
        wxListCtrl& list = *dynamic_cast<CChooserSheet&>(d).GetLocalPage().GetList();
        uitest::SettleUntil([&] { return list.IsShownOnScreen() && list.GetColumnCount() > 0; });
        uitest::Settle(200);
        int columns = 0;
        for (int i = 0; i < list.GetColumnCount(); ++i) {
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            list.GetColumn(i, heading);
            SCOPED_TRACE(heading.GetText().utf8_string());
            EXPECT_GE(list.GetColumnWidth(i), list.GetTextExtent(heading.GetText()).x + 8);
            columns += list.GetColumnWidth(i);
        }
        EXPECT_LE(columns, list.GetClientSize().x) << "columns cut at the list's edge";
        const wxWindow& preview = *dynamic_cast<CChooserSheet&>(d).GetLocalPage().GetPreview();
        EXPECT_FALSE(list.GetScreenRect().Intersects(preview.GetScreenRect()));
        EXPECT_TRUE(wxDisplay(&d).GetClientArea().Contains(d.GetScreenRect()));
        const std::vector<std::string> faults = uitest::ReadabilityFaults(d);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
        uitest::Settle(200);
        uitest::SaveScreenshot(uitest::Shot(d), "layout_list_first_size");
        checked = true;
        d.EndModal(wxID_CANCEL);
    });
    wxCommandEvent open(wxEVT_MENU, ID_OPEN_LAYOUT);
    frame.GetEventHandler()->ProcessEvent(open);
    EXPECT_TRUE(checked);
}

} // namespace chooserscreentest
