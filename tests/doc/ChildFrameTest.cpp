// The layout window: its modeless windows follow its activation and
// minimisation, and activation settles the layout's default collection.
#include <gtest/gtest.h>

#include "app/ChildFrame.h"
#include "doc/ViewTestFixture.h"
#include "kit/DialogTemplates.h"
#include "kit/FontableDialog.h"
#include "kit/ModelessMgr.h"
#include "trains/CarMgrEx.h"

namespace doctest {

namespace {

const char* const kTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="9301">
    <title>Probe</title>
    <size>80,40d</size>
    <style>wxCAPTION</style>
  </object>
</resource>)";

// Both probes of a test answer with the same position key, although they belong to different
// frames.
class CProbeDialog : public CModelessDialog {
public:
    using CModelessDialog::CModelessDialog;
    CString GetPositionKey() const override { return "Probe_Dialog"; }
};

} // namespace

class ChildFrameTest : public ViewTest {
protected:
    // Runs once before the first test of the suite. The template has to be registered by then,
    // because OpenProbe creates its dialog from number 9301, the name given in the resource text.
    static void SetUpTestSuite() { ASSERT_TRUE(DialogTemplates::AddXrc(kTemplates, "tests")); }

    // A second view on its own layout file.
    CKZMView* OpenOther()
    {
        const fs::path p = dir.Path() / "Other.kzm";
        // The layout file has to be on disk before Open reads it. A failed Open gives a null view,
        // which the tests assert against.
        MakeLayoutFile(p, "Other");
        CKZMDoc* doc = Open(p);
        return doc ? doc->GetFirstView() : nullptr;
    }
    static wxDialog* OpenProbe(CKZMView& view)
    {
        // The dialog is opened through the manager of the view passed in, with that view's frame
        // as parent. This ties each probe to one layout window, so the tests can tell whose
        // dialogs are shown or hidden.
        wxDialog* dialog =
            view.GetModelessMgr()->OpenDialog(new CProbeDialog(9301, view.GetFrame()));
        if (dialog)
            dialog->Show();
        return dialog;
    }
    static CChildFrame* FrameOf(CKZMView& view)
    {
        // Gives null when the frame is of another class, so the callers' assertions also check
        // which class the document template creates.
        return dynamic_cast<CChildFrame*>(view.GetFrame());
    }
};

TEST_F(ChildFrameTest, ModelessWindowsFollowActivation)
{
    CKZMView* first = OpenView();
    ASSERT_NE(first, nullptr);
    CKZMView* second = OpenOther();
    ASSERT_NE(second, nullptr);
    CChildFrame* firstFrame = FrameOf(*first);
    CChildFrame* secondFrame = FrameOf(*second);
    ASSERT_NE(firstFrame, nullptr); // the template's class
    ASSERT_NE(secondFrame, nullptr);
    wxDialog* a = OpenProbe(*first);
    wxDialog* b = OpenProbe(*second);
    ASSERT_TRUE(a && b);

    // Leaving one window for the other swaps their modeless windows.
    firstFrame->OnMDIActivate(false);
    // The handlers are called directly, the window being left first and the one being entered
    // second, so the result does not hang on how the desktop hands out focus.
    secondFrame->OnMDIActivate(true);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsShown());
    secondFrame->OnMDIActivate(false);
    firstFrame->OnMDIActivate(true);
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(b->IsShown());

    // Minimised: hidden, and activation changes nothing until restored.
    firstFrame->OnSysCommand(SysCommand::Minimize);
    EXPECT_TRUE(firstFrame->IsMinimised());
    EXPECT_FALSE(a->IsShown());
    // An activation that reaches a minimised frame must not bring its dialogs back; only Restore
    // or Maximize does.
    firstFrame->OnMDIActivate(true);
    EXPECT_FALSE(a->IsShown());
    firstFrame->OnSysCommand(SysCommand::Restore);
    EXPECT_FALSE(firstFrame->IsMinimised());
    EXPECT_TRUE(a->IsShown());
    // Minimised a second time, because maximising is a separate way out of the minimised state and
    // must show the dialog as well.
    firstFrame->OnSysCommand(SysCommand::Minimize);
    firstFrame->OnSysCommand(SysCommand::Maximize);
    EXPECT_TRUE(a->IsShown());
    // Restoring a window that was not minimised shows nothing.
    secondFrame->OnSysCommand(SysCommand::Restore);
    // The probe b was hidden when its frame was deactivated above, and that frame was never
    // minimised, so Restore has nothing to bring back.
    EXPECT_FALSE(b->IsShown());
}

TEST_F(ChildFrameTest, ActivationSettlesTheDefaultCollection)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CChildFrame* frame = FrameOf(*view);
    ASSERT_NE(frame, nullptr);
    CString expected;
    // The expected name is worked out from the layout itself, before the global is overwritten
    // with a marker that shows whether a later call wrote to it.
    ResolveLayoutDefaultCollection(expected, *view->GetLayout(), nullptr, false);
    ActiveDefaultCollName = "not a collection";
    frame->OnMDIActivate(false);
    EXPECT_EQ(ActiveDefaultCollName, CString("not a collection"));
    frame->OnMDIActivate(true);
    EXPECT_EQ(ActiveDefaultCollName, expected);
    // Minimised, activation leaves it alone.
    ActiveDefaultCollName = "not a collection";
    frame->OnSysCommand(SysCommand::Minimize);
    frame->OnMDIActivate(true);
    EXPECT_EQ(ActiveDefaultCollName, CString("not a collection"));
    frame->OnSysCommand(SysCommand::Restore);
    // The name is a global that outlives this test, so the marker must not be left in it for the
    // tests that follow.
    ActiveDefaultCollName = expected;
}

} // namespace doctest
