// The "*" after a layout's name while it has unsaved changes, as the user
// sees it on the layout's tab through edits made with the real mouse and
// keys: a track label changed in Track Properties, undone and redone, the
// layout renamed in Layout Properties and undone, and the open layout
// opened again with File > Open. The mark follows the document's modified
// state each time, and opening the open layout again keeps its changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/CaptionBar.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/FileRefs.h"
#include "kit/ScreenPixel.h"
#include "props/LayoutPropsPages.h"
#include "props/PropsSheet.h"
#include "props/TrackPropsDlg.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

namespace doctest {

namespace {

// Answers the file dialog with one path.
struct OneFileBrowser : IFolderBrowser {
    explicit OneFileBrowser(CString path) : answer(std::move(path)), previous(GetFolderBrowser())
    {
        SetFolderBrowser(this);
    }
    ~OneFileBrowser() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char*, bool) override
    {
        ++asked;
        return answer;
    }
    CString answer;
    IFolderBrowser* previous;
    int asked = 0;
};

class UnsavedMark : public ViewTest {
protected:
    void TearDown() override
    {
        // The property windows go with the layout they showed.
        for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
            if (CPropsSheet* sheet = FindLayoutPropertiesSheet(doc))
                sheet->Destroy();
        if (wxWindow* trackProps = wxWindow::FindWindowById(IDD_TRACK_PROPS_EX))
            trackProps->Destroy();
        Pump();
        ViewTest::TearDown();
    }
    // The layout's tab on the caption strip as the display shows it.
    static wxImage TabPicture(CKZMDoc& doc)
    {
        CCustomCaptionBar* strip = Frame().GetCaptionBar();
        wxWindow* frame = doc.GetFirstView()->GetFrame();
        wxRect rect;
        uitest::SettleUntil([&] {
            strip->UpdateTabs();
            for (const CCustomCaptionBar::Tab& tab : strip->GetTabs())
                if (tab.child == frame && tab.title == frame->GetLabel())
                    rect = tab.rect;
            return !rect.IsEmpty();
        });
        if (rect.IsEmpty())
            return wxImage();
        strip->Refresh();
        uitest::Settle(200);
        return GrabScreenRect(wxRect(strip->ClientToScreen(rect.GetPosition()), rect.GetSize()));
    }
    static bool Marked(CKZMDoc& doc) { return doc.GetFirstView()->GetFrame()->GetLabel().EndsWith("*"); }
    // Clicks into the edit and types the text over what it holds.
    static void TypeInto(wxTextCtrl& edit, const char* text)
    {
        ASSERT_TRUE(ClickAt(edit, wxPoint(8, edit.GetClientSize().y / 2)));
        ASSERT_TRUE(uitest::SettleUntil([&] { return wxWindow::FindFocus() == &edit; }));
        PressKeys({XK_Control_L, XK_a});
        wxUIActionSimulator().Text(text);
        ASSERT_TRUE(uitest::SettleUntil([&] { return edit.GetValue() == text; }));
    }
    static void ClickButton(wxWindow& window, int id)
    {
        wxWindow* button = window.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(ClickAt(*button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2)));
    }
    // The keys go to the layout window, with the pointer over it: a dialog
    // may have closed where no window of the program is.
    static void FocusLayoutWindow(CKZMView& view)
    {
        const wxRect r = view.GetCanvas()->GetScreenRect();
        wxUIActionSimulator().MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        uitest::Settle(100);
        view.GetCanvas()->SetFocus();
        uitest::SettleUntil([&] { return wxWindow::FindFocus() == view.GetCanvas(); });
    }
    // Edit > Undo from the keyboard.
    static void UndoFromTheKeyboard(CKZMView& view)
    {
        FocusLayoutWindow(view);
        PressKeys({XK_Control_L, XK_z});
    }
};

} // namespace

TEST_F(UnsavedMark, FollowsTheModifiedStateThroughPropertiesUndoAndReopening)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    const CString path = doc.GetDocumentPath();
    const CString name = doc.GetLayout().GetName();
    ASSERT_FALSE(doc.IsModified());
    ASSERT_FALSE(Marked(doc));
    const wxImage clean = TabPicture(doc);
    ASSERT_TRUE(clean.IsOk());

    // Track Properties, from the track's own menu (its last item), with a
    // new label typed and OK clicked.
    Tool* previous = SetCurrentTool(FindTool(ToolKind::Edit));
    CPoint middle;
    const int trackNumber = FindClearTrack(*view, middle);
    ASSERT_NE(trackNumber, 0);
    ZoomCanvas* canvas = view->GetCanvas();
    wxUIActionSimulator sim;
    wxTimer keys;
    int step = 0;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        sim.Char(step++ == 0 ? WXK_UP : WXK_RETURN);
        if (step > 1)
            keys.Stop();
    });
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    sim.MouseMove(canvas->ClientToScreen(view->GetMapping().ToDevice(middle)));
    uitest::Settle(100);
    keys.Start(250);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    wxWindow* trackProps = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        trackProps = wxWindow::FindWindowById(IDD_TRACK_PROPS_EX);
        return trackProps && trackProps->IsShownOnScreen();
    }));
    keys.Stop();
    SetCurrentTool(previous);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*trackProps));
    EXPECT_THAT(uitest::ReadabilityFaults(*trackProps), ::testing::IsEmpty())
        << uitest::JoinFaults(uitest::ReadabilityFaults(*trackProps));
    auto* label = dynamic_cast<wxTextCtrl*>(trackProps->FindWindow(IDC_TRK_LABEL));
    ASSERT_NE(label, nullptr);
    TypeInto(*label, "Lakeside");
    ClickButton(*trackProps, IDOK);
    Track* track = view->GetLayout()->GetTracks().FindTrack(trackNumber);
    ASSERT_TRUE(uitest::SettleUntil([&] { return track->tag == CString("Lakeside"); }));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(Marked(doc));
    const wxImage marked = TabPicture(doc);
    uitest::SaveScreenshot(marked, "unsaved-mark-marked");
    EXPECT_GT(uitest::DifferentPixelShare(clean, marked, 48, 40), 0.0) << "the mark shows";

    // Undone and redone, the tab shows what the document says.
    const CString before = doc.GetTaskMgr().GetUndoName();
    UndoFromTheKeyboard(*view);
    ASSERT_TRUE(uitest::SettleUntil([&] { return track->tag != CString("Lakeside"); }));
    EXPECT_EQ(Marked(doc), doc.IsModified());
    EXPECT_LT(uitest::DifferentPixelShare(doc.IsModified() ? marked : clean, TabPicture(doc), 48, 0), 0.01);
    FocusLayoutWindow(*view);
    PressKeys({XK_Control_L, XK_y});
    ASSERT_TRUE(uitest::SettleUntil([&] { return track->tag == CString("Lakeside"); }));
    EXPECT_TRUE(Marked(doc));
    EXPECT_LT(uitest::DifferentPixelShare(marked, TabPicture(doc), 48, 0), 0.01);
    EXPECT_EQ(doc.GetTaskMgr().GetUndoName(), before);

    // Layout Properties: a new name, OK.
    FrameCommand(32818);
    CPropsSheet* sheet = FindLayoutPropertiesSheet(&doc);
    ASSERT_NE(sheet, nullptr);
    // The sheet may open on the page it was last left on.
    sheet->SetActivePage(&sheet->GetLayoutPage());
    auto* nameEdit = dynamic_cast<wxTextCtrl*>(sheet->GetLayoutPage().FindWindow(IDC_LAYOUTPAGE_NAME));
    ASSERT_NE(nameEdit, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*nameEdit));
    TypeInto(*nameEdit, "Hill Line");
    ClickButton(*sheet, IDOK);
    ASSERT_TRUE(uitest::SettleUntil([&] { return doc.GetLayout().GetName() == CString("Hill Line"); }));
    EXPECT_TRUE(uitest::SettleUntil([&] { return Marked(doc); })) << doc.GetFirstView()->GetFrame()->GetLabel();

    // Undone, the name is back, the track label still changed: marked as before.
    UndoFromTheKeyboard(*view);
    ASSERT_TRUE(uitest::SettleUntil([&] { return doc.GetLayout().GetName() == name; }));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(Marked(doc));
    const wxImage undone = TabPicture(doc);
    uitest::SaveScreenshot(undone, "unsaved-mark-after-undo");
    EXPECT_LT(uitest::DifferentPixelShare(marked, undone, 48, 0), 0.01);

    // File > Open of the open layout switches to it and keeps its changes.
    {
        OneFileBrowser browser(path);
        FocusLayoutWindow(*view);
        PressKeys({XK_Control_L, XK_o});
        ASSERT_TRUE(uitest::SettleUntil([&] { return browser.asked == 1; }));
        Pump();
    }
    ASSERT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);
    EXPECT_EQ(track->tag, CString("Lakeside"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(Marked(doc)) << doc.GetFirstView()->GetFrame()->GetLabel();
    EXPECT_LT(uitest::DifferentPixelShare(marked, TabPicture(doc), 48, 0), 0.01);
}

} // namespace doctest
