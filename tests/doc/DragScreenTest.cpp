// Drags in the real view over the sample layout: a rubber band shows while
// the drag runs, also through a full repaint of the window, and when the
// drag ends the window's pixels are those from before, without a trace; a
// moved track whose move is undone leaves no highlight where it had gone;
// Delete after a paste takes the pasted selection.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <vector>

#include <wx/uiaction.h>

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/MoveTasks.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"
#include "ui/ReadableCheck.h"
#include "undo/TaskMgr.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/PlateHost.h"
#include "view/PlateSys.h"
#include "view/tools/DragTask.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

using uitest::DifferingPixels;

// The view in a 640×400 window, painted through its cache once.
bool ShowAtSmallSize(CKZMView& view)
{
    view.GetFrame()->SetClientSize(640, 400);
    view.GetCanvas()->Refresh();
    if (!uitest::SettleUntil([&] { return view.GetPlateSys() != nullptr; }))
        return false;
    uitest::Settle(200);
    return true;
}

} // namespace

TEST_F(ViewTest, ARubberBandShowsWhileDraggedAndLeavesNoTrace)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ShowAtSmallSize(*view));
    ZoomCanvas* canvas = view->GetCanvas();
    const wxImage before = uitest::Shot(*canvas);

    const CRect v = view->GetVisibleRect();
    const int margin = static_cast<int>(view->PixelsToLayout(4));
    const CPoint press(v.left + v.Width() / 5, v.top + v.Height() / 5);
    {
        CDragRectTask band(view, margin, view->GetPlateSys(), true);
        band.BeginDrag(press, 0);
        // Grows, then shrinks: the larger band's place is drawn again.
        for (int step = 1; step <= 6; ++step)
            band.TrackDrag(
                CPoint(press.x + v.Width() * step / 10, press.y + v.Height() * step / 10), 0);
        EXPECT_TRUE(band.MoveTo(CPoint(press.x + v.Width() / 3, press.y + v.Height() / 3), 0));
        EXPECT_EQ(view->GetDragOverlay(), &band);
        uitest::Settle(100);
        const wxImage shown = GrabScreenRect(canvas->GetScreenRect());
        EXPECT_GT(DifferingPixels(before, shown), 100);
        // Shot repaints the whole window: the band survives repaints it did not ask for.
        const wxImage during = uitest::Shot(*canvas);
        EXPECT_GT(DifferingPixels(before, during), 100);
    }
    EXPECT_EQ(view->GetDragOverlay(), nullptr);
    EXPECT_EQ(GetCurrentOverlayTask(), nullptr);
    // Read as the window stands, without a repaint of the whole that would
    // hide a trace.
    uitest::Settle(200);
    const wxImage after = GrabScreenRect(canvas->GetScreenRect());
    EXPECT_EQ(DifferingPixels(before, after), 0);
}

// The move drag answers no overlay: the moved objects are drawn again from
// the model into the cache's tiles, and the view keeps no drag overlay.
TEST_F(ViewTest, AMoveDragRedrawsTheMovedObjectsFromTheModel)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    view->GetCanvas()->Refresh();
    ASSERT_TRUE(uitest::SettleUntil([&] { return view->GetPlateSys() != nullptr; }));
    uitest::Settle(200);
    Layout& layout = *view->GetLayout();
    Tracks& tracks = layout.GetTracks();
    const CRect v = view->GetVisibleRect();
    Jxn* jxn = nullptr;
    for (CObj* obj : tracks.GetJxnList().Items())
        if (auto* j = dynamic_cast<Jxn*>(obj); j && v.PtInRect(j->GetPoint()) && !jxn) {
            // One on straight track only: a junction at a curve keeps to its circle.
            int number = -1;
            if (!j->FindCurvedLink(number) && !j->IsAtTurntable(number))
                jxn = j;
        }
    ASSERT_NE(jxn, nullptr);
    jxn->Select();
    const CPoint from = jxn->GetPoint();
    CPlateSys* cache = view->GetPlateSys();
    const int rendered = cache->stats.tilesRendered;

    CDragSelectionTask task(view, &layout, 4, cache, jxn->id);
    task.BeginDrag(from, 0);
    EXPECT_TRUE(task.MoveTo(CPoint(from.x + 50, from.y + 30), 0));
    EXPECT_EQ(jxn->GetPoint(), CPoint(from.x + 50, from.y + 30));
    EXPECT_GT(cache->stats.tilesRendered, rendered);
    EXPECT_EQ(view->GetDragOverlay(), nullptr);
    EXPECT_EQ(GetCurrentOverlayTask(), nullptr);
    task.Undo();
    EXPECT_EQ(jxn->GetPoint(), from);
}

// Undo changes the model behind the cached tiles: the Refresh command the
// undo asks for draws the window afresh, so an undone track is gone.
TEST_F(ViewTest, TheRefreshAfterAnUndoShowsTheLayoutAsBefore)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ShowAtSmallSize(*view));
    ZoomCanvas* canvas = view->GetCanvas();
    // A zoom of its own: the cache is kept from paint to paint.
    view->SetZoom(view->GetZoom());
    uitest::Settle(200);
    const wxImage before = uitest::Shot(*canvas);
    CKZMDoc* doc = view->GetKZMDoc();
    const auto refresh = [&] {
        wxCommandEvent command(wxEVT_MENU, kCmdRefresh);
        doc->ProcessEvent(command);
    };

    const CRect v = view->GetVisibleRect();
    doc->PushTask(std::make_unique<CNewTrackTask>(
        &doc->GetLayout(), CPoint(v.left + v.Width() / 4, v.top + v.Height() / 2),
        CPoint(v.left + v.Width() * 3 / 4, v.top + v.Height() / 2 + 40), 4));
    refresh();
    EXPECT_GT(DifferingPixels(before, uitest::Shot(*canvas)), 100);

    ASSERT_TRUE(doc->UndoTask());
    refresh();
    // Read as the window stands: the refresh itself must have repainted it.
    uitest::Settle(200);
    EXPECT_EQ(DifferingPixels(before, GrabScreenRect(canvas->GetScreenRect())), 0);
}

namespace {

// Pixels of the picture in exactly that colour.
int PixelsOfColour(const wxImage& image, const wxColour& colour)
{
    int n = 0;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        n += p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue();
    return n;
}

} // namespace

// A track selected and dragged with the edit tool by the real mouse, then
// the move undone from the Edit menu with the mouse still where the drag
// ended: the window shows the layout as it was, with no highlight of the
// piece left where the drag took it.
TEST_F(ViewTest, AnUndoneTrackDragLeavesNoGhostOnScreen)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    ZoomCanvas* canvas = view->GetCanvas();
    Tool* previous = SetCurrentTool(FindTool(ToolKind::Edit));
    CPoint middle;
    const int trackNumber = FindClearTrack(*view, middle, 200);
    ASSERT_NE(trackNumber, 0);
    const wxPoint pixel = view->GetMapping().ToDevice(middle);
    const wxColour hilite = ToWxColour(GetSettings().GetColor(SettingNo::HiliteColor));
    CKZMDoc* doc = view->GetKZMDoc();
    const Track* track = view->GetLayout()->GetTracks().FindTrack(trackNumber);

    // A click selects the piece (the display may drop a first one); the
    // picture to come back to is taken with the mouse away from every track.
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    wxUIActionSimulator sim;
    sim.MouseMove(canvas->ClientToScreen(pixel));
    uitest::Settle(200);
    for (int tries = 0; tries < 2 && !track->IsSelected(); ++tries) {
        sim.MouseClick();
        uitest::SettleUntil([&] { return track->IsSelected(); });
    }
    ASSERT_TRUE(track->IsSelected());
    sim.MouseMove(canvas->ClientToScreen(wxPoint(2, 2)));
    uitest::Settle(200);
    const wxImage before = uitest::Shot(*canvas);
    ASSERT_EQ(PixelsOfColour(before, hilite), 0);

    // A press on the selected piece drags it.
    sim.MouseMove(canvas->ClientToScreen(pixel));
    uitest::Settle(200);
    sim.MouseDown();
    uitest::Settle(100);
    for (int step = 1; step <= 6; ++step) {
        sim.MouseMove(canvas->ClientToScreen(pixel + wxPoint(8 * step, 6 * step)));
        uitest::Settle(60);
    }
    sim.MouseUp();
    ASSERT_TRUE(uitest::SettleUntil([&] { return doc->GetTaskMgr().CanUndo(); }));

    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    wxTheApp->GetTopWindow()->ProcessWindowEvent(undo);
    uitest::Settle(300);
    SetCurrentTool(previous);
    // As the window stands, without a repaint of the whole that would hide it.
    const wxImage after = GrabScreenRect(canvas->GetScreenRect());
    EXPECT_EQ(PixelsOfColour(after, hilite), 0);
    EXPECT_EQ(DifferingPixels(before, after), 0);
}

// A track clicked, copied and pasted with the keys, then Delete pressed
// with the mouse back over the original: the key takes the pasted copy,
// which the window shows selected, and the original stays.
TEST_F(ViewTest, DeleteAfterPasteTakesTheSelectionShown)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    ZoomCanvas* canvas = view->GetCanvas();
    Tool* previous = SetCurrentTool(FindTool(ToolKind::Edit));
    CPoint middle;
    const int original = FindClearTrack(*view, middle, 100);
    ASSERT_NE(original, 0);
    Tracks& tracks = view->GetLayout()->GetTracks();
    const Track* track = tracks.FindTrack(original);
    const int count = tracks.GetTrackList().GetCount();
    ClearObjectClipboard();

    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    {
        const std::vector<std::string> faults = uitest::ReadabilityFaults(*wxTheApp->GetTopWindow());
        EXPECT_THAT(faults, testing::IsEmpty()) << uitest::JoinFaults(faults);
    }
    const wxPoint over = canvas->ClientToScreen(view->GetMapping().ToDevice(middle));
    wxUIActionSimulator sim;
    sim.MouseMove(over);
    uitest::Settle(200);
    for (int tries = 0; tries < 2 && !track->IsSelected(); ++tries) {
        sim.MouseClick();
        uitest::SettleUntil([&] { return track->IsSelected(); });
    }
    ASSERT_TRUE(track->IsSelected());
    sim.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(uitest::SettleUntil([] { return !GetObjectClipboard().IsEmpty(); }));
    sim.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(uitest::SettleUntil([&] { return tracks.GetTrackList().GetCount() == count + 1; }));
    std::vector<int> pasted;
    for (CObj* obj : tracks.GetTrackList().Items())
        if (auto* t = dynamic_cast<Track*>(obj); t && t->IsSelected())
            pasted.push_back(t->id);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(pasted[0], original);

    // The mouse is over the original when the key goes down and up.
    sim.MouseMove(over + wxPoint(1, 0));
    uitest::Settle(200);
    sim.Char(WXK_DELETE);
    uitest::SettleUntil([&] { return tracks.FindTrack(pasted[0]) == nullptr; });
    uitest::Settle(200);
    SetCurrentTool(previous);
    EXPECT_EQ(tracks.FindTrack(pasted[0]), nullptr) << "the selected copy goes";
    EXPECT_NE(tracks.FindTrack(original), nullptr) << "the original stays";
    EXPECT_EQ(tracks.GetTrackList().GetCount(), count);
    ClearObjectClipboard();
}
