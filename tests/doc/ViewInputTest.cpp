// What the layout view does with its input: the stored zoom it opens at,
// mouse moves with hidden trains, the wheel's zoom about the mouse, arrow
// keys that scroll or nudge, Escape, and the keys released to the scripts.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

// A tool that makes itself current for as long as it lives and notes the calls it gets. Several
// may be nested; they must go in reverse order, since each puts back the tool it found.
struct RecordingTool : Tool {
    explicit RecordingTool(ToolKind kind) : Tool(kind) { previous = SetCurrentTool(this); }
    ~RecordingTool() override { SetCurrentTool(previous); }
    bool OnMouseMove(CKZMView&, const wxPoint& p, int flags) override
    {
        moves.push_back(flags);
        lastMove = p;
        return true;
    }
    void NudgeSelection(int dx, int dy) override { nudges.emplace_back(dx, dy); }
    void ClearDragState() override { ++cleared; }
    void Deactivate() override { ++deactivated; }
    // Sets the inherited pressed state directly, so a test can have a drag under way without
    // sending mouse buttons.
    void SetDragging(bool on) { m_pressed = on; }

    Tool* previous = nullptr;
    std::vector<int> moves;
    wxPoint lastMove;
    std::vector<CSize> nudges;
    int cleared = 0;
    int deactivated = 0;
};

// Stands in for the view's and the document's services at once and notes what is asked of them.
// Both previous services come back when it goes.
struct ServicesRecorder : ViewServices, DocServices {
    ServicesRecorder() : m_prevView(SetViewServices(this)), m_prevDoc(SetDocServices(this)) {}
    ~ServicesRecorder() override
    {
        SetViewServices(m_prevView);
        SetDocServices(m_prevDoc);
    }
    bool IsNoteBoxVisible() override { return noteBox; }
    void PassKeyToNoteBox(int key) override { noteBoxKeys.push_back(key); }
    void StopScripts(CKZMDoc&) override { ++scriptsStopped; }
    void SetLastKey(int key) override { keys.push_back(key); }
    void PostMainCommand(int id) override { commands.push_back(id); }
    void DeleteObject(CKZMView&, int number, int) override { deleted.push_back(number); }

    bool noteBox = false;
    int scriptsStopped = 0;
    std::vector<int> keys;
    std::vector<int> noteBoxKeys;
    std::vector<int> commands;
    std::vector<int> deleted;
    // Declared after the recording fields, which are therefore set up before the constructor
    // passes this object on through SetViewServices and SetDocServices.
    ViewServices* m_prevView;
    DocServices* m_prevDoc;
};

class ViewInputTest : public ViewTest {
protected:
    static void Send(CKZMView& view, wxEvent& event)
    {
        // Goes through the canvas's own event handler, as real input would, and is dealt with
        // before the call returns.
        event.SetEventObject(view.GetCanvas());
        view.GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    static void Key(CKZMView& view, wxEventType type, int wxKey, bool control = false)
    {
        wxKeyEvent e(type);
        e.m_keyCode = wxKey;
        e.SetControlDown(control);
        Send(view, e);
    }
    static void Press(CKZMView& view, int wxKey, bool control = false)
    {
        // Sends both halves of a key stroke, because some actions follow the press and others,
        // such as telling the note box, the release.
        Key(view, wxEVT_KEY_DOWN, wxKey, control);
        Key(view, wxEVT_KEY_UP, wxKey, control);
    }
    static void Wheel(CKZMView& view, const wxPoint& at, int rotation)
    {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_x = at.x;
        e.m_y = at.y;
        e.m_wheelRotation = rotation;
        // With a delta of 120, a rotation of 120 or -120 is exactly one notch, worth three lines
        // when the wheel scrolls.
        e.m_wheelDelta = 120;
        e.m_linesPerAction = 3;
        Send(view, e);
    }
    void TearDown() override
    {
        // Done here rather than in the test, so that the setting is off again even when an
        // assertion ends the test early.
        GetSettings().SetBool(SettingNo::MouseWheelZoom, false);
        ViewTest::TearDown();
    }
};

} // namespace

TEST_F(ViewInputTest, OpensAtTheStoredZoom)
{
    EXPECT_EQ(CKZMView().displayFlags, 0x53u);
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Layout& layout = view->GetKZMDoc()->GetLayout();
    // Layout units per pixel: 0.5 opens at 2 pixels a unit.
    layout.SetZoom(0.5);
    view->OnInitialUpdate();
    EXPECT_FLOAT_EQ(view->GetZoom(), 2.0f);
    // Below 0.1 the layout fits the window along its tighter axis.
    view->SetZoom(1.0f);
    layout.SetZoom(0.05);
    const wxSize client = view->GetClientPixels();
    view->OnInitialUpdate();
    // The layout is 4800 by 2400 units. In a window of 800 by 600 pixels the axes need 6 and 4
    // units a pixel; the larger one fits both, giving a zoom of 1/6.
    const double fitted = std::max(4800.0 / client.x, 2400.0 / client.y);
    EXPECT_NEAR(view->GetZoom(), 1.0 / fitted, 1e-5);
}

TEST_F(ViewInputTest, EditToolTurnsTrackLinesOnForGood)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // Starts with the lines off, so that only painting with the edit tool can turn them on.
    view->displayFlags &= ~VF_TRACK_LINES;
    wxBitmap bmp(64, 64, 24);
    wxMemoryDC dc(bmp);
    {
        // The tool lives only in this block. After it the previous tool is current again, and the
        // second paint must leave the flag set.
        RecordingTool edit(ToolKind::Edit);
        view->PaintClient(dc);
        EXPECT_TRUE(view->displayFlags & VF_TRACK_LINES);
    }
    view->PaintClient(dc); // the run tool again
    EXPECT_TRUE(view->displayFlags & VF_TRACK_LINES);
    // The flag is also written to the layout, not just to this view.
    EXPECT_TRUE(view->GetLayout()->GetDisplayFlags() & VF_TRACK_LINES);
}

TEST_F(ViewInputTest, MouseMovesTellTheToolWhenTrainsAreHidden)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    RecordingTool tool(ToolKind::Edit);
    for (bool trains : {true, false}) {
        // The flags are set afresh in each round, so the two differ in the trains flag alone.
        view->displayFlags = trains ? (kNewViewFlags | VF_TRAINS) : (kNewViewFlags & ~VF_TRAINS);
        wxMouseEvent move(wxEVT_MOTION);
        move.m_x = 30;
        move.m_y = 40;
        move.SetShiftDown(true);
        Send(*view, move);
        ASSERT_FALSE(tool.moves.empty());
        // Shift is passed on in both rounds; the extra flag joins it only while trains are hidden.
        EXPECT_EQ(tool.moves.back(), trains ? MK_SHIFT : (MK_SHIFT | MK_TRAINS_HIDDEN));
        EXPECT_EQ(tool.lastMove, wxPoint(30, 40));
    }
}

TEST_F(ViewInputTest, WheelZoomsAboutTheMouseOrScrolls)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ServicesRecorder services;
    // Starts away from the layout's corner, which leaves the window room to shift in either
    // direction while zooming.
    view->ScrollToPixels(wxPoint(1000, 600));
    const wxPoint mouse(200, 150);
    // The layout point under the mouse before the zoom. It must come back to the same pixel after
    // each notch, give or take one for rounding.
    const CPoint under = view->GetMapping().ToLogical(mouse);

    GetSettings().SetBool(SettingNo::MouseWheelZoom, true);
    Wheel(*view, mouse, 120);
    EXPECT_FLOAT_EQ(view->GetZoom(), kZoomStep);
    wxPoint back = view->GetMapping().ToDevice(under);
    EXPECT_NEAR(back.x, mouse.x, 1);
    EXPECT_NEAR(back.y, mouse.y, 1);
    // A notch down undoes the notch up, so the zoom returns to 1.
    Wheel(*view, mouse, -120);
    EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
    back = view->GetMapping().ToDevice(under);
    EXPECT_NEAR(back.x, mouse.x, 1);
    EXPECT_NEAR(back.y, mouse.y, 1);
    EXPECT_FALSE(view->fit);

    // Without the setting the wheel scrolls three lines a notch.
    GetSettings().SetBool(SettingNo::MouseWheelZoom, false);
    const wxPoint before = view->GetScrollPixels();
    Wheel(*view, mouse, -120);
    EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
    // Turning the wheel down moves the window down, so the scroll position grows by three line
    // heights.
    EXPECT_EQ(view->GetScrollPixels(), before + wxPoint(0, 3 * view->GetLineSize().cy));
}

TEST_F(ViewInputTest, ArrowsScrollWithTheRunToolAndNudgeWithOthers)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // At this zoom pixels and layout units differ, which shows in which of the two a nudge is
    // given: 16 pixels become 32 units.
    view->SetZoom(0.5f); // two units a pixel
    const CSize line = view->GetLineSize();
    const CSize page = view->GetPageSize();
    struct Case {
        int key;
        bool control;
        wxPoint scroll; // with the run tool
        CSize nudge;    // in pixels, with another tool
    };
    const Case cases[] = {
        {WXK_LEFT, false, {line.cx, 0}, {-1, 0}},  {WXK_UP, false, {0, line.cy}, {0, -1}},
        {WXK_RIGHT, false, {-line.cx, 0}, {1, 0}}, {WXK_DOWN, false, {0, -line.cy}, {0, 1}},
        {WXK_LEFT, true, {page.cx, 0}, {-16, 0}},  {WXK_DOWN, true, {0, -page.cy}, {0, 16}},
    };
    for (const Case& c : cases) {
        // Each key starts from the same place inside the layout, so that no scroll is cut short at
        // an edge.
        view->ScrollToPixels(wxPoint(1000, 500));
        const wxPoint before = view->GetScrollPixels();
        Press(*view, c.key, c.control);
        // The layout moves the arrow's way, so the window scrolls the other.
        EXPECT_EQ(view->GetScrollPixels() - before, c.scroll) << c.key << c.control;
    }
    // From here on the edit tool is current, and the same keys must leave the scroll position
    // alone.
    RecordingTool tool(ToolKind::Edit);
    // Puts the pointer inside the canvas, as the drag step at the end moves the cursor from where
    // it stands.
    view->GetCanvas()->WarpPointer(100, 100);
    for (const Case& c : cases) {
        tool.nudges.clear();
        const wxPoint before = view->GetScrollPixels();
        Press(*view, c.key, c.control);
        EXPECT_EQ(view->GetScrollPixels(), before);
        ASSERT_EQ(tool.nudges.size(), 1u) << c.key;
        EXPECT_EQ(tool.nudges[0], CSize(c.nudge.cx * 2, c.nudge.cy * 2)) << c.key << c.control;
    }
    // While the tool drags, the nudge is a mouse move to the moved cursor.
    tool.SetDragging(true);
    tool.moves.clear();
    Press(*view, WXK_RIGHT, true);
    ASSERT_EQ(tool.moves.size(), 1u);
    // The move carries no key flags although Control is down.
    EXPECT_EQ(tool.moves[0], 0);
}

TEST_F(ViewInputTest, EscapeStopsScriptsUnlessTheNoteBoxShows)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ServicesRecorder services;
    RecordingTool edit(ToolKind::Edit);
    // The edit tool only drops its drag on Escape and stays active; the resize tool further down
    // is deactivated instead.
    Press(*view, WXK_ESCAPE);
    EXPECT_EQ(services.scriptsStopped, 1);
    EXPECT_EQ(edit.cleared, 1);
    EXPECT_EQ(edit.deactivated, 0);

    services.noteBox = true;
    // While the note box shows, Escape neither stops scripts nor reaches the tool, so both counts
    // stay at 1.
    Press(*view, WXK_ESCAPE);
    EXPECT_EQ(services.scriptsStopped, 1);
    EXPECT_EQ(edit.cleared, 1);
    // The note box hears of the released key.
    EXPECT_EQ(services.noteBoxKeys, std::vector<int>{0x1B});

    services.noteBox = false;
    // Takes over as the current tool from the edit tool, which comes back when this one goes.
    RecordingTool resize(ToolKind::Resize);
    Press(*view, WXK_ESCAPE);
    EXPECT_EQ(services.scriptsStopped, 2);
    EXPECT_EQ(resize.deactivated, 1);
    EXPECT_EQ(resize.cleared, 0);
}

TEST_F(ViewInputTest, EveryReleasedKeyReachesTheScripts)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ServicesRecorder services;
    RecordingTool edit(ToolKind::Edit);
    // Something must be hovered for Delete to act on; its number is what the recorder should
    // receive.
    edit.hoverNumber = 7;
    edit.hoverKind = 2;
    Press(*view, 'a');
    Press(*view, WXK_F10);
    Press(*view, WXK_DELETE);
    // Control held then U released: uncouple.
    Key(*view, wxEVT_KEY_DOWN, WXK_CONTROL);
    Key(*view, wxEVT_KEY_DOWN, 'U', true);
    Key(*view, wxEVT_KEY_UP, 'U', true);
    // The keys arrive as Windows virtual-key codes, so a small a comes through as A and F10 as
    // 0x79. Control was pressed but not released, so it is absent.
    EXPECT_EQ(services.keys, (std::vector<int>{'A', 0x79, 0x2E, 0x55}));
    EXPECT_EQ(services.deleted, std::vector<int>{7});
    // The deleted object is no longer hovered, so a second Delete would not name it again.
    EXPECT_EQ(edit.hoverNumber, -1);
    // Counts this one command, so that others posted along the way do not matter.
    EXPECT_EQ(std::count(services.commands.begin(), services.commands.end(), 32831), 1);
    // Every key up clears the modifiers.
    EXPECT_FALSE(view->controlHeld);
    EXPECT_FALSE(view->shiftHeld);

    // The run tool never deletes.
    RecordingTool run(ToolKind::Run);
    // Something is hovered here too, so it is the kind of tool that stops the deletion. The list
    // still holds just the 7 from before.
    run.hoverNumber = 8;
    Press(*view, WXK_DELETE);
    EXPECT_EQ(services.deleted, std::vector<int>{7});
}

TEST_F(ViewInputTest, ActivationMakesTheTooltipOnlyWhenTipsAreOn)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    GetSettings().SetBool(SettingNo::ShowToolTips, false);
    view->OnActivateView(true, view, nullptr);
    // With the setting off, activating the view must leave the canvas without a tooltip.
    EXPECT_EQ(view->GetCanvas()->GetToolTip(), nullptr);
    GetSettings().SetBool(SettingNo::ShowToolTips, true);
    view->OnActivateView(true, view, nullptr);
    wxToolTip* tip = view->GetCanvas()->GetToolTip();
    EXPECT_NE(tip, nullptr);
    view->OnActivateView(true, view, nullptr);
    // Compares the pointers: a second activation must keep the same tooltip object, not replace it
    // with an equal one.
    EXPECT_EQ(view->GetCanvas()->GetToolTip(), tip); // made once
    GetSettings().SetBool(SettingNo::ShowToolTips, false);
}
