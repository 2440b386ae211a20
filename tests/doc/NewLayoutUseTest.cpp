// File > New as a user gives it, from the menu and with Ctrl+N: the real New
// Layout dialog opens, its OK button is clicked with the mouse, and a new
// layout window stands beside the open one.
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

    struct Way {
        const char* name;
        std::vector<std::vector<unsigned long>> keys;
    };
    const Way ways[] = {
        {"Ctrl+N", {{XK_Control_L, XK_n}}},
        {"File > New", {{XK_Alt_L, XK_f}, {XK_n}}},
    };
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
        // The keys go to the layout window in front (the new one after the
        // first round), in the main window with the display's focus and the
        // pointer: the dialog may have closed where no window of the program is.
        Frame().Raise();
        uitest::SettleUntil([] { return Frame().IsActive(); });
        CKZMView* front = GetKZMApp()->GetActiveDoc()->GetFirstView();
        PointAt(*front->GetCanvas());
        front->GetCanvas()->SetFocus();
        ASSERT_TRUE(uitest::SettleUntil([&] { return wxWindow::FindFocus() == front->GetCanvas(); }));
        for (size_t i = 0; i < way.keys.size(); ++i) {
            if (i > 0)
                uitest::Settle(200);
            const std::vector<unsigned long>& k = way.keys[i];
            if (k.size() == 2)
                PressKeys({k[0], k[1]});
            else
                PressKeys({k[0]});
        }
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
