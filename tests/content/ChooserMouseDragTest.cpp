// Drags out of the chooser list started the way a user starts them: the
// button pressed on a row, the mouse moved in steps, the button let go
// (simulated input through the display, as a user's would come).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "content/ChooserDrag.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "foundation/Filename.h"
#include "kit/ModalRun.h"
#include "content/MouseDragScript.h"
#include "ui/ScreenGrab.h"

namespace choosermousedragtest {

using PageSteps = std::function<void(CChooserSheet&, CChooserPage&)>;

// Runs the steps in the chooser once it shows, then closes it.
void InShownChooser(CChooserSheet& sheet, const PageSteps& steps)
{
    ScriptedDialogs dialogs;
    bool ran = false;
    dialogs.Answer([&](wxDialog&) {
        sheet.Move(20, 20);
        uitest::Settle(200);
        steps(sheet, sheet.GetLocalPage());
        ran = true;
        sheet.EndDialog(wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(ran);
}

wxPoint OnTreeItem(wxTreeCtrl& tree, const wxTreeItemId& id)
{
    wxRect label;
    EXPECT_TRUE(tree.GetBoundingRect(id, label, true));
    return tree.ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
}

// A layout row pressed and carried with the mouse onto a folder arranged by
// hand is filed there as a copy.
TEST(ChooserMouseDragTest, ALayoutRowCarriedOntoAFolderIsFiledThere)
{
    CLayoutPicker picker(nullptr, 0, RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm");
    InShownChooser(picker, [&](CChooserSheet&, CChooserPage& page) {
        wxTreeCtrl& tree = *page.GetTree();
        wxListCtrl& rows = *page.GetList();
        FavItemsList& list = *page.GetFavItemsList();
        const wxTreeItemId diskId = tree.GetSelection();
        const wxTreeItemId layoutsId = tree.GetItemParent(diskId);
        tree.SelectItem(layoutsId);
        page.SetContextItem(layoutsId);
        FavItem* folder = page.AddNewFolder();
        ASSERT_NE(folder, nullptr);
        tree.EndEditLabel(tree.GetSelection(), true);
        const wxTreeItemId folderId = tree.GetSelection();
        tree.SelectItem(diskId);
        uitest::Settle(100);
        ASSERT_GT(rows.GetItemCount(), 0);
        const auto* first = reinterpret_cast<const FavItem*>(rows.GetItemData(0));
        const CString name = first->name;
        const int before = list.GetCount();

        uitest::MouseDragScript(uitest::OnListRow(rows, 0), OnTreeItem(tree, folderId)).Run();

        ASSERT_NE(page.GetListDrag(), nullptr);
        EXPECT_FALSE(page.GetListDrag()->IsActive());
        EXPECT_EQ(list.GetCount(), before + 1);
        EXPECT_NE(list.FindChild(name, folder), nullptr);
        EXPECT_FALSE(rows.HasCapture());
    });
}

// Records the text dropped on it.
class TextDropRecorder : public wxTextDropTarget {
public:
    explicit TextDropRecorder(std::vector<std::string>& texts) : m_texts(texts) {}
    bool OnDropText(wxCoord, wxCoord, const wxString& text) override
    {
        m_texts.push_back(text.utf8_string());
        return true;
    }

private:
    std::vector<std::string>& m_texts;
};

// A car type carried with the mouse out of the chooser through the
// desktop's drag and drop arrives as its drag text.
TEST(ChooserMouseDragTest, ACarTypeCarriedToAnotherWindowArrivesAsItsText)
{
    std::vector<std::string> dropped;
    auto* target = new wxFrame(nullptr, wxID_ANY, "Drop here", wxPoint(760, 560), wxSize(300, 260));
    auto* pad = new wxPanel(target);
    pad->SetDropTarget(new TextDropRecorder(dropped));
    target->Show();
    uitest::Settle(200);

    const CString standard = RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml";
    CCarCollPicker cars(nullptr, 0, false, CString());
    InShownChooser(cars, [&](CChooserSheet&, CChooserPage& page) {
        FavItemsList& list = *page.GetFavItemsList();
        FavItem* coll = list.FindPathItemUnder(standard, page.GetRootItem(), false);
        ASSERT_NE(coll, nullptr);
        page.ShowItem(coll);
        uitest::Settle(100);
        wxListCtrl& rows = *page.GetList();
        long diesel = -1;
        for (long row = 0; row < rows.GetItemCount(); ++row)
            if (reinterpret_cast<const FavItem*>(rows.GetItemData(row))->name == "Diesel")
                diesel = row;
        ASSERT_GE(diesel, 0);
        rows.EnsureVisible(diesel);
        uitest::Settle(100);

        uitest::MouseDragScript(uitest::OnListRow(rows, diesel), pad->GetScreenRect().GetPosition() + wxPoint(150, 130)).Run();
    });
    EXPECT_EQ(dropped, (std::vector<std::string>{"CB$Standard|Diesel"}));
    target->Destroy();
    uitest::Settle(100);
}

} // namespace choosermousedragtest
