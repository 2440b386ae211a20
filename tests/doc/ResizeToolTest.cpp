// The resize tool driven by mouse events in the real view: the corners of
// the objects' rectangle rescale the network, the extent's edges resize the
// layout (never under 800 units, the origin back at (0, 0)), each drag one
// undo step; a click on empty space ends the mode.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "doc/ViewTestFixture.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"
#include "view/DisplayFlags.h"
#include "view/tools/ResizeTool.h"

using namespace doctest;

namespace {

constexpr int kResizeCommand = 33105;

class ResizeToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = OpenView();
        ASSERT_NE(view, nullptr);
        // A tenth of a pixel a unit: the whole layout is in the window.
        view->SetZoom(0.1f);
        view->ScrollToPixels(wxPoint(0, 0));
        Pump();
        edit = FindTool(ToolKind::Edit);
        previous = SetCurrentTool(edit);
        edit->SetView(view);
        RunCommand(*view, kResizeCommand);
        tool = dynamic_cast<ResizeTool*>(&GetCurrentTool());
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override
    {
        SetCurrentTool(previous);
        ViewTest::TearDown();
    }
    wxPoint Pixel(const CPoint& p) const { return view->GetMapping().ToDevice(p); }
    // Press at a, move halfway and on to b, release at b (layout points).
    void Drag(const CPoint& a, const CPoint& b)
    {
        SendMouse(*view, wxEVT_LEFT_DOWN, Pixel(a));
        duringPress = view->displayFlags;
        const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        SendMouse(*view, wxEVT_MOTION, Pixel(mid));
        SendMouse(*view, wxEVT_MOTION, Pixel(b));
        SendMouse(*view, wxEVT_LEFT_UP, Pixel(b));
        Pump();
    }
    Layout& GetLayout() { return *view->GetLayout(); }
    CPoint JxnPoint(int index)
    {
        return dynamic_cast<Jxn*>(GetLayout().GetTracks().GetJxnList().GetAt(index))->GetPoint();
    }
    CTaskMgr& Tasks() { return view->GetKZMDoc()->GetTaskMgr(); }

    CKZMView* view = nullptr;
    Tool* edit = nullptr;
    Tool* previous = nullptr;
    ResizeTool* tool = nullptr;
    uint32_t duringPress = 0;
};

} // namespace

TEST_F(ResizeToolTest, HandlesAreTheExtentsEdgesAndTheContentsCornersOnly)
{
    Layout& layout = GetLayout();
    CRect contents;
    layout.GetTracks().GetTrackList().GetExtent(contents);
    // A rectangle left from before is measured again when the mode starts.
    RunCommand(*view, kResizeCommand);
    layout.GetTracks().SetRescaleRefRect(CRect(10, 10, 20, 20));
    RunCommand(*view, kResizeCommand);
    ASSERT_EQ(&GetCurrentTool(), tool);
    struct Case {
        CPoint at;
        int code;
    };
    const Case cases[] = {
        {CPoint(4800, 1200), -HANDLE_RIGHT},
        {CPoint(0, 1200), -HANDLE_LEFT},
        {CPoint(2400, 0), -HANDLE_TOP},
        {CPoint(4800, 2400), -HANDLE_BOTTOMRIGHT},
        {contents.BottomRight(), HANDLE_BOTTOMRIGHT},
        {CPoint(contents.right, contents.top + 1000), 0},
        // An edge of the contents is no handle.
        {CPoint(contents.CenterPoint().x, contents.bottom), 0},
        {CPoint(3500, 1800), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x * 10000 + c.at.y);
        EXPECT_EQ(tool->HitTestHandles(c.at), c.code);
    }
}

TEST_F(ResizeToolTest, AContentsCornerRescalesTheNetworkAsOneUndoStep)
{
    Layout& layout = GetLayout();
    CRect contents;
    layout.GetTracks().GetTrackList().GetExtent(contents);
    const CPoint before[] = {JxnPoint(0), JxnPoint(1), JxnPoint(2)};
    const uint32_t flags = view->displayFlags;
    const CPoint corner = contents.BottomRight();
    Drag(corner, CPoint(corner.x, corner.y + contents.Height()));
    // Trains hidden and centre lines shown while the handle is held.
    EXPECT_FALSE(duringPress & VF_TRAINS);
    EXPECT_TRUE(duringPress & VF_TRACK_LINES);
    EXPECT_EQ(view->displayFlags, flags | VF_TRACK_LINES);
    ASSERT_TRUE(Tasks().CanUndo());
    EXPECT_EQ(Tasks().GetUndoName(), CString("Rescale/Move Track"));
    // The network twice as high and as wide about its top-left corner.
    const CPoint after = JxnPoint(2);
    EXPECT_NEAR(after.x - contents.left, 2 * (before[2].x - contents.left), 20);
    EXPECT_NEAR(after.y - contents.top, 2 * (before[2].y - contents.top), 20);

    ASSERT_TRUE(view->GetKZMDoc()->UndoTask());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(JxnPoint(i), before[i]);
    ASSERT_TRUE(view->GetKZMDoc()->RedoTask());
    EXPECT_EQ(JxnPoint(2), after);
    EXPECT_EQ(&GetCurrentTool(), tool);
}

TEST_F(ResizeToolTest, ExtentEdgesResizeTheLayoutWithTheOriginBackAtZero)
{
    Layout& layout = GetLayout();
    const CPoint first = JxnPoint(0);
    CKZMDoc& doc = *view->GetKZMDoc();

    // The right edge in: 3000 wide.
    Drag(CPoint(4800, 1200), CPoint(3000, 1200));
    EXPECT_EQ(layout.GetWidth(), 3000);
    EXPECT_EQ(layout.GetHeight(), 2400);
    EXPECT_EQ(Tasks().GetUndoName(), CString("Resize Layout"));

    // The left edge in by 600: the network moves back with the origin.
    Drag(CPoint(0, 1200), CPoint(600, 1200));
    EXPECT_EQ(layout.GetWidth(), 2400);
    EXPECT_EQ(JxnPoint(0), CPoint(first.x - 600, first.y));
    EXPECT_EQ(view->GetTotalDevSize().cx, 240);

    ASSERT_TRUE(doc.UndoTask());
    EXPECT_EQ(layout.GetWidth(), 3000);
    EXPECT_EQ(JxnPoint(0), first);
    ASSERT_TRUE(doc.RedoTask());
    EXPECT_EQ(layout.GetWidth(), 2400);
    EXPECT_EQ(JxnPoint(0), CPoint(first.x - 600, first.y));

    // Never narrower than 800: the edge stays at its last place allowed
    // (the drag passes halfway first).
    Drag(CPoint(2400, 1200), CPoint(500, 1200));
    EXPECT_EQ(layout.GetWidth(), 1450);
    Drag(CPoint(1450, 1200), CPoint(850, 1200));
    EXPECT_EQ(layout.GetWidth(), 850);
    Drag(CPoint(400, 2400), CPoint(400, 300));
    EXPECT_EQ(layout.GetHeight(), 1350);

    // Undone step by step, the layout is back as it was.
    while (Tasks().CanUndo())
        ASSERT_TRUE(doc.UndoTask());
    EXPECT_EQ(layout.GetWidth(), 4800);
    EXPECT_EQ(JxnPoint(0), first);
}

TEST_F(ResizeToolTest, AClickOnEmptySpaceOrTheCommandAgainEndsTheMode)
{
    EXPECT_EQ(tool->GetPreviousTool(), edit);
    const wxPoint blank = Pixel(CPoint(3500, 1800));
    SendMouse(*view, wxEVT_LEFT_DOWN, blank);
    wxMilliSleep(5); // a click takes some time
    SendMouse(*view, wxEVT_LEFT_UP, blank);
    Pump();
    EXPECT_EQ(&GetCurrentTool(), edit);
    EXPECT_FALSE(Tasks().CanUndo());

    // Again, and the command ends it.
    RunCommand(*view, kResizeCommand);
    EXPECT_EQ(&GetCurrentTool(), tool);
    RunCommand(*view, kResizeCommand);
    EXPECT_EQ(GetCurrentTool().GetKind(), ToolKind::Edit);
    EXPECT_EQ(tool->GetPreviousTool(), nullptr);
}
