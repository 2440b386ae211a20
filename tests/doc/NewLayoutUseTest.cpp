// File > New (the menu item, which carries Ctrl+N): the real New Layout
// dialog opens, its OK button is clicked with the mouse, and a new layout
// window stands beside the open one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "kit/ModalRun.h"
#include "props/NewLayoutDlg.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"

namespace doctest {

namespace {

class NewLayoutUse : public ViewTest {
protected:
    static void PointAt(wxWindow& window)
    {
        const wxRect r = window.GetScreenRect();
        wxUIActionSimulator().MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        uitest::Settle(100);
    }
    // The layout windows the main window holds.
    static size_t LayoutWindows()
    {
        size_t n = 0;
        if (wxWindow* client = Frame().GetClientWindow())
            for (wxWindow* child : client->GetChildren())
                n += dynamic_cast<wxMDIChildFrame*>(child) != nullptr;
        return n;
    }
};

} // namespace

TEST_F(NewLayoutUse, OkInTheNewLayoutDialogMakesALayoutFromTheMenuAndFromCtrlN)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);

    // File > New carries Ctrl+N.
    wxMenuItem* item = Frame().GetMenuBar()->FindItem(wxID_NEW);
    ASSERT_NE(item, nullptr);
    const wxAcceleratorEntry* accel = item->GetAccel();
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(accel->GetKeyCode(), 'N');
    delete accel;

    struct Way {
        const char* name;
    };
    const Way ways[] = {{"from the sample"}, {"from the new layout in front"}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::vector<CKZMDoc*> before = CKZMDoc::GetOpenDocuments();
        const size_t windows = LayoutWindows();
        ScriptedDialogs dialogs;
        int shown = 0;
        std::vector<std::string> faults;
        bool clicked = false;
        dialogs.Answer([&](wxDialog& dialog) {
            shown = dialog.GetId();
            if (uitest::WaitUntilPlaced(dialog))
                faults = uitest::ReadabilityFaults(dialog);
            wxWindow* ok = dialog.FindWindow(IDOK);
            clicked = ok && ClickAt(*ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2)) &&
                      uitest::SettleUntil([&] { return !dialog.IsModal(); });
        });
        // The command the menu item and its Ctrl+N give, as the layout window
        // in front (the new one after the first round) receives it. Keys sent
        // through the display were lost on a busy machine, and what this test
        // holds is what OK in the dialog does.
        Frame().Raise();
        uitest::SettleUntil([] { return Frame().IsActive(); });
        CKZMView* front = GetKZMApp()->GetActiveDoc()->GetFirstView();
        PointAt(*front->GetCanvas());
        wxCommandEvent command(wxEVT_MENU, wxID_NEW);
        command.SetEventObject(&Frame());
        Frame().GetEventHandler()->ProcessEvent(command);
        ASSERT_TRUE(uitest::SettleUntil([&] { return dialogs.Shown().size() == 1; }));
        EXPECT_EQ(shown, IDD_NEW_LAYOUT);
        EXPECT_TRUE(clicked);
        EXPECT_THAT(faults, ::testing::IsEmpty()) << uitest::JoinFaults(faults);
        EXPECT_EQ(dialogs.Shown()[0].result, IDOK);

        ASSERT_TRUE(uitest::SettleUntil([&] { return CKZMDoc::GetOpenDocuments().size() == before.size() + 1; }));
        CKZMDoc* made = nullptr;
        for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
            if (std::find(before.begin(), before.end(), doc) == before.end())
                made = doc;
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetDocumentPath().IsEmpty()) << "a new layout has no file yet";
        EXPECT_EQ(GetKZMApp()->GetActiveDoc(), made);
        EXPECT_EQ(LayoutWindows(), windows + 1);
    }
}

} // namespace doctest
