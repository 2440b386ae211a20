// The mouse-tool framework in a real layout view: the run tool at start and
// the tool commands, click or drag by time and size, the switch thrown under
// the release point, the hit test's remember rules and tolerances as the zoom
// changes, and a gesture whose layout closes before the release.
#include <gtest/gtest.h>

#include <thread>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/DragTask.h"
#include "view/tools/Tool.h"
#include "view/tools/ToolBox.h"

using namespace doctest;

namespace {

// A tool of the framework alone, current while it exists.
struct ProbeTool : Tool {
    // SetCurrentTool hands back the tool it replaces, and the destructor puts that one back.
    // Probes therefore have to end in the reverse order of their creation, which scoped locals do
    // by themselves.
    explicit ProbeTool(ToolKind kind = ToolKind::Edit) : Tool(kind)
    {
        previous = SetCurrentTool(this);
    }
    ~ProbeTool() override { SetCurrentTool(previous); }
    // Moves the stored press time back, so a long hold can be tested without waiting for it. Call
    // it between the press and the release.
    void AgePress(int64_t ms) { m_pressTime -= ms; }
    // The drag task is built on GetView(), so the tool needs its view first, from a press or from
    // AttachView.
    void StartDragTask() { SetDragTask(std::make_unique<CDragTask>(GetView(), 0)); }
    Tool* previous = nullptr;
};

// Puts a setting's text back after the test.
struct SettingText {
    // The old text is copied in the initializer list, before the body overwrites the setting.
    SettingText(int n, const char* value) : n(n), before(GetSettings()[n].value)
    {
        GetSettings()[n].value = value;
    }
    // Runs on an early return from a failed ASSERT as well, so a changed setting does not reach
    // the next test.
    ~SettingText() { GetSettings()[n].value = before; }
    int n;
    CString before;
};

// A switch at (900, 100) (three tracks) and a plain joint at (900, 900).
const CPoint kSwitch(900, 100);
const CPoint kJoint(900, 900);

class ToolTest : public ViewTest {
protected:
    // Builds the network in memory, saves it and opens the file again, so the tests work on a
    // document and view made the usual way. Each failing step gives null, which the callers check
    // with ASSERT_NE.
    CKZMView* OpenSwitchLayout()
    {
        const fs::path p = dir.Path() / "Switch.kzm";
        Layout layout;
        layout.SetName("Switch");
        layout.SetWidth(4800);
        layout.SetHeight(2400);
        Tracks& t = layout.GetTracks();
        // NewJxn returns a position in the junction list, but NewTrack wants junction numbers, so
        // the lambda looks up the id at that position.
        auto jxn = [&](int x, int y) { return t.GetJxnList().GetAt(t.NewJxn(x, y, 0))->id; };
        const int a = jxn(100, 100), b = jxn(kSwitch.x, kSwitch.y), c = jxn(1700, 100),
                  d = jxn(1700, 500);
        // Three tracks share b: one arrives from a, two leave for c and d. That gives b its two
        // routes, while g below joins just two tracks and has nothing to throw.
        t.NewTrack(a, b, false);
        t.NewTrack(b, c, false);
        t.NewTrack(b, d, false);
        const int f = jxn(100, 900), g = jxn(kJoint.x, kJoint.y), h = jxn(1700, 900);
        t.NewTrack(f, g, false);
        t.NewTrack(g, h, false);
        t.ResolveAllLinks();
        if (!SaveLayoutFile(layout, p.string().c_str()))
            return nullptr;
        CKZMDoc* doc = Open(p);
        CKZMView* view = doc ? doc->GetFirstView() : nullptr;
        if (!view)
            return nullptr;
        // At zoom 0.5 a pixel covers two layout units. The switch and the joint are 800 units
        // apart, which makes 400 pixels and fits the height of 500.
        view->GetFrame()->SetClientSize(800, 500);
        Pump();
        // The zoom comes after the resize has been handled, because a view that fits its window
        // changes its own zoom when it is resized.
        view->SetZoom(0.5f);
        Pump();
        return view;
    }
    // Searches within 2 layout units of the point and turns the number found into the live
    // junction, or null if nothing is there. The pointer belongs to the layout of the view.
    static Jxn* JxnAt(CKZMView& view, CPoint at)
    {
        Tracks& t = view.GetLayout()->GetTracks();
        const int n = t.FindJxnAt(at, 2);
        return n == -1 ? nullptr : t.FindJxn(n);
    }
    static void Mouse(CKZMView& view, wxEventType type, const wxPoint& at)
    {
        SendMouse(view, type, at);
    }
    // Clicks through the view's own mouse routing.
    static void Click(CKZMView& view, const wxPoint& at)
    {
        // The short sleep gives press and release different times, yet stays far below the second
        // at which a press stops being a click.
        Mouse(view, wxEVT_LEFT_DOWN, at);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        Mouse(view, wxEVT_LEFT_UP, at);
    }
};

} // namespace

TEST_F(ToolTest, StartsWithTheRunToolAndSwitchesByCommand)
{
    Tool& run = GetCurrentTool();
    EXPECT_TRUE(run.IsRunTool());
    EXPECT_EQ(&run, FindTool(ToolKind::Run));
    EXPECT_TRUE(IsToolCommandChecked(172));

    // A kind not built yet: the command does nothing.
    if (!FindTool(ToolKind::Circle)) {
        // Runs only while no Circle tool is registered, so the test still holds once there is one.
        EXPECT_FALSE(RunToolCommand(32777));
        EXPECT_FALSE(IsToolCommandEnabled(32777));
        EXPECT_EQ(&GetCurrentTool(), &run);
    }
    EXPECT_FALSE(RunToolCommand(57600)); // not a tool command

    // Registers itself on construction and counts how often it is deactivated. It takes the part
    // of the edit tool when none is registered.
    struct Edit : Tool {
        Edit() : Tool(ToolKind::Edit) { RegisterTool(this); }
        void Deactivate() override { ++deactivated; }
        int deactivated = 0;
    };
    // Has to be looked up before stand exists, since the constructor of stand registers a tool of
    // the same kind.
    Tool* builtEdit = FindTool(ToolKind::Edit);
    Edit stand;
    Tool& edit = builtEdit ? *builtEdit : stand;
    EXPECT_TRUE(RunToolCommand(32778));
    EXPECT_EQ(&GetCurrentTool(), &edit);
    EXPECT_TRUE(IsToolCommandChecked(32778));
    EXPECT_FALSE(IsToolCommandChecked(172));
    // The tool already current: nothing happens.
    EXPECT_TRUE(RunToolCommand(32778));
    // Besides testing the way back, this makes the run tool current again before stand goes out of
    // scope, so the current tool never points to a dead local.
    EXPECT_TRUE(RunToolCommand(172));
    EXPECT_EQ(&GetCurrentTool(), &run);
    // One deactivation proves that the repeated command did not leave and enter the tool again. A
    // registered edit tool has no such counter, so the check is for stand alone.
    if (!builtEdit) {
        EXPECT_EQ(stand.deactivated, 1);
    }
}

TEST(ToolKinds, HitKindsAndTypeCodes)
{
    // Each kind is a single bit. Kinds 256 and 512 share type 20, while a mix of bits such as 3
    // gives 0, as do 64 and 1024.
    const struct {
        int kind, type;
    } toType[] = {{1, 3},    {2, 1},    {4, 8},   {8, 4},   {16, 12}, {32, 15},
                  {64, 0},   {128, 16}, {256, 20}, {512, 20}, {1024, 0}, {3, 0}, {0, 0}};
    for (const auto& c : toType)
        EXPECT_EQ(HitKindToTypeCode(c.kind), c.type) << c.kind;
    // Not the exact inverse of the first table: types 1 and 2 both give kind 2, and 16, 19 and 21
    // all give 128. Kind 512 therefore becomes type 20 and comes back as 256.
    const struct {
        int type, kind;
    } toKind[] = {{1, 2},    {2, 2},    {3, 1},    {4, 8},    {8, 4},   {12, 16}, {15, 32},
                  {16, 128}, {19, 128}, {21, 128}, {20, 256}, {5, 0},   {22, 0},  {0, 0}};
    for (const auto& c : toKind)
        EXPECT_EQ(TypeCodeToHitKind(c.type), c.kind) << c.type;
}

TEST_F(ToolTest, ClickByTimeAndBySize)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ProbeTool tool;
    // Plays one whole gesture straight on the tool, without the routing of the view, and returns
    // how the release was judged. heldMs is added to the real time between the two calls.
    auto gesture = [&](wxPoint from, wxPoint to, int64_t heldMs) {
        EXPECT_TRUE(tool.OnLButtonDown(*view, from, MK_LBUTTON));
        tool.AgePress(heldMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tool.OnLButtonUp(to, 0);
        return tool.WasClick();
    };
    const wxPoint p(200, 200);
    // Each axis is measured alone and 10 pixels still count. The corner (10, -10) is about 14
    // pixels away and passes, while 11 on one axis fails.
    EXPECT_TRUE(gesture(p, p + wxPoint(10, -10), 0));
    EXPECT_FALSE(gesture(p, p + wxPoint(11, 0), 0));
    EXPECT_FALSE(gesture(p, p + wxPoint(0, -11), 0));
    // The limit is one second. 990 leaves a few milliseconds for the sleep in the gesture, while
    // 1000 is over it however fast the machine is.
    EXPECT_TRUE(gesture(p, p, 990));
    EXPECT_FALSE(gesture(p, p, 1000));
    {
        // Not a number: the square shrinks to the press point itself.
        SettingText size(SettingNo::ClickSizePixels, "wide");
        EXPECT_TRUE(gesture(p, p, 0));
        EXPECT_FALSE(gesture(p, p + wxPoint(1, 0), 0));
    }
    // The size setting is back, so this is a click again. It also leaves WasClick true, without
    // which the check after Activate would prove nothing.
    EXPECT_TRUE(gesture(p, p, 0));
    tool.Activate();
    EXPECT_FALSE(tool.WasClick());
    EXPECT_FALSE(tool.IsDragging());
}

TEST_F(ToolTest, ReleaseOverASwitchThrowsItButNotOverAJoint)
{
    CKZMView* view = OpenSwitchLayout();
    ASSERT_NE(view, nullptr);
    Jxn* sw = JxnAt(*view, kSwitch);
    Jxn* joint = JxnAt(*view, kJoint);
    ASSERT_TRUE(sw && joint);
    // With fewer than two routes a throw could not change the current route, and the checks below
    // would mean nothing.
    ASSERT_GE(sw->GetRouteCount(), 2);
    // A copy taken once. It fits the whole test because neither zoom nor scroll position changes
    // after this.
    const ViewMapping m = view->GetMapping();
    {
        ProbeTool tool;
        const int route = sw->GetCurrentRoute();
        // One pixel off: the release point moves onto the junction.
        Click(*view, m.ToDevice(kSwitch) + wxPoint(1, 1));
        EXPECT_TRUE(tool.JxnThrownOnRelease());
        EXPECT_NE(sw->GetCurrentRoute(), route);
        // The click was one pixel off, two layout units at this zoom, so equality shows that the
        // point was moved.
        EXPECT_EQ(tool.GetReleasePoint().layout, sw->GetPoint());
        EXPECT_FALSE(tool.IsDragging());
        EXPECT_FALSE(view->GetCanvas()->HasCapture());

        const int jointRoute = joint->GetCurrentRoute();
        Click(*view, m.ToDevice(kJoint));
        EXPECT_FALSE(tool.JxnThrownOnRelease());
        EXPECT_EQ(joint->GetCurrentRoute(), jointRoute);
    }
    // The run tool throws on its press, never again on the release: with
    // two routes a second throw would bring the first back.
    ASSERT_EQ(sw->GetRouteCount(), 2);
    const int route = sw->GetCurrentRoute();
    // The probe ended with the block above and gave the run tool back, so this click goes to the
    // run tool.
    Click(*view, m.ToDevice(kSwitch));
    EXPECT_NE(sw->GetCurrentRoute(), route);
    EXPECT_FALSE(view->GetCanvas()->HasCapture());
}

TEST_F(ToolTest, FindObjectAtRemembersOnlyWhenAsked)
{
    CKZMView* view = OpenSwitchLayout();
    ASSERT_NE(view, nullptr);
    ProbeTool tool;
    int number = 0, kind = 0;
    EXPECT_FALSE(tool.FindObjectAt(kSwitch, KIND_JXN, number, kind, nullptr, false))
        << "no view yet";
    tool.AttachView(view);
    // Made-up values that the search below must leave alone, because its last argument asks it not
    // to remember.
    tool.hoverNumber = 7;
    tool.hoverKind = 2;
    RRObj* obj = nullptr;
    ASSERT_TRUE(tool.FindObjectAt(kSwitch, KIND_JXN, number, kind, &obj, false));
    EXPECT_EQ(kind, KIND_JXN);
    EXPECT_EQ(number, JxnAt(*view, kSwitch)->id);
    EXPECT_EQ(obj, JxnAt(*view, kSwitch));
    EXPECT_EQ(tool.hoverNumber, 7);
    EXPECT_EQ(tool.hoverKind, 2);
    // Halfway along the track from (100, 100) to (900, 100), far from both junctions. With the
    // last argument true the find is stored in the hover fields.
    ASSERT_TRUE(tool.FindObjectAt(CPoint(500, 100), KIND_TRACK, number, kind, nullptr, true));
    EXPECT_EQ(tool.hoverNumber, number);
    EXPECT_EQ(tool.hoverKind, KIND_TRACK);
    // A miss is remembered too: it overwrites the earlier track with -1 and 0 and does not leave
    // the old find in place.
    EXPECT_FALSE(tool.FindObjectAt(CPoint(3000, 2000), 0xffff, number, kind, nullptr, true));
    EXPECT_EQ(tool.hoverNumber, -1);
    EXPECT_EQ(tool.hoverKind, 0);
    // The plain scan finds the same.
    SettingText touch(SettingNo::DisableTouchMap, "1");
    // The miss above left the hover kind at 0, so the kind checked next can only come from this
    // search.
    EXPECT_TRUE(tool.FindObjectAt(kSwitch, KIND_JXN, number, kind, nullptr, true));
    EXPECT_EQ(tool.hoverKind, KIND_JXN);
}

TEST_F(ToolTest, TolerancesGrowWithTheZoomAndTheRunToolsIsWider)
{
    CKZMView* view = OpenSwitchLayout();
    ASSERT_NE(view, nullptr);
    ProbeTool tool;
    EXPECT_EQ(tool.GetHitTolerance(), kNoViewTolerance);
    tool.AttachView(view);
    ASSERT_NE(FindTool(ToolKind::Run), nullptr);
    Tool& run = *FindTool(ToolKind::Run);
    run.AttachView(view);
    int number = 0, kind = 0;
    for (float zoom : {0.5f, 0.1f}) {
        view->SetZoom(zoom);
        const double unit = 1.0 / zoom;
        // At zoom 0.5 a pixel is 2 units and the tolerance 8; at 0.1 it is 10 units and 40. The
        // check comes before the tool is attached again, so the tolerance has to follow the zoom
        // by itself.
        EXPECT_EQ(tool.GetHitTolerance(), static_cast<int>(std::lround(4 * unit))) << zoom;
        // 6 pixels off the track: the run tool's 8 reach it, the others' 4 do not.
        const CPoint off(500, 100 + static_cast<int>(6 * unit));
        tool.AttachView(view);
        run.AttachView(view);
        EXPECT_FALSE(tool.FindObjectAt(off, KIND_TRACK, number, kind, nullptr, false)) << zoom;
        EXPECT_TRUE(run.FindObjectAt(off, KIND_TRACK, number, kind, nullptr, false)) << zoom;
        EXPECT_TRUE(tool.FindObjectAt(CPoint(500, 100 + static_cast<int>(3 * unit)), KIND_TRACK,
                                      number, kind, nullptr, false))
            << zoom;
    }
    // With tips off the run tool only finds switches among the junctions.
    SettingText tips(SettingNo::ShowToolTips, "0");
    EXPECT_TRUE(run.FindObjectAt(kSwitch, KIND_JXN, number, kind, nullptr, false));
    EXPECT_FALSE(run.FindObjectAt(kJoint, KIND_JXN, number, kind, nullptr, false));
    EXPECT_TRUE(tool.FindObjectAt(kJoint, KIND_JXN, number, kind, nullptr, false));
    // The run tool is registered for the whole program and outlives the view, so it must not keep
    // pointing to it.
    run.SetView(nullptr);
}

TEST_F(ToolTest, ToleranceFollowsARefitOnResize)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ProbeTool tool;
    tool.AttachView(view);
    view->FitToWindow();
    Pump();
    // Read before the resize and compared at the end. The tool is not attached again in between,
    // so the new tolerance comes from the refit.
    const int fitted = tool.GetHitTolerance();
    // Half the window: the refit doubles the units of every pixel.
    view->GetFrame()->SetClientSize(400, 250);
    Pump();
    ASSERT_TRUE(view->fit);
    const double unitsPerPixel = 1.0 / view->GetZoom();
    EXPECT_EQ(tool.GetHitTolerance(), static_cast<int>(std::lround(4 * unitsPerPixel)));
    EXPECT_GT(tool.GetHitTolerance(), fitted);
}

TEST_F(ToolTest, AReleaseAfterTheLayoutClosedDoesNothing)
{
    CKZMView* view = OpenSwitchLayout();
    ASSERT_NE(view, nullptr);
    ProbeTool tool;
    // The press is never followed by a release while the layout is open, which leaves the gesture
    // and its drag task pending when the document closes.
    ASSERT_TRUE(tool.OnLButtonDown(*view, view->GetMapping().ToDevice(kSwitch), MK_LBUTTON));
    tool.StartDragTask();
    ASSERT_TRUE(tool.IsDragging());
    CKZMDoc* doc = view->GetKZMDoc();
    // Without the modified mark the close has no unsaved changes to ask about.
    doc->Modify(false);
    ASSERT_TRUE(Manager().CloseDocument(doc, true));
    Pump();
    // From here on the test talks to the tool alone, since the view and the document went with the
    // close.
    EXPECT_EQ(tool.GetView(), nullptr);
    EXPECT_EQ(tool.GetDragTask(), nullptr);
    EXPECT_FALSE(tool.IsDragging());
    EXPECT_FALSE(tool.OnLButtonUp(wxPoint(10, 10), 0));
    EXPECT_FALSE(tool.JxnThrownOnRelease());
    EXPECT_FALSE(tool.WasClick());
    // Neither call has a result to check. They are here to show that ending a gesture and clearing
    // a selection return normally without a view.
    tool.FinishGesture();
    tool.ClearSelection(true);
}

TEST_F(ToolTest, TheStatusBarShowsThePositionWhilePressed)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    struct Status : ProbeTool {
        CString GetStatusText() const override { return "Drawing"; }
    } tool;
    Recorder recorder;
    SettingText units(SettingNo::Units, "0");
    // No button is down, so the text of the tool stands alone, without a position.
    tool.OnMouseMove(*view, wxPoint(30, 40), 0);
    ASSERT_FALSE(recorder.status.empty());
    EXPECT_EQ(recorder.status.back(), "Drawing");
    tool.OnLButtonDown(*view, wxPoint(30, 40), MK_LBUTTON);
    tool.OnMouseMove(*view, wxPoint(31, 40), MK_LBUTTON);
    const CString pos = tool.GetPositionText();
    EXPECT_EQ(recorder.status.back(), "Drawing  " + pos);
    // The text has to begin with the x part, and the y part has to follow somewhere behind it. The
    // numbers between them are left open.
    EXPECT_TRUE(pos.Find("  x = ") == 0 && pos.Find("    y = ") > 0) << pos.c_str();
    EXPECT_EQ(pos.Right(3), " cm") << pos.c_str();
    tool.UpdateStatusText(false);
    EXPECT_EQ(recorder.status.back(), "");
    // Ends the gesture, so the tool is not destroyed in the middle of a press.
    tool.OnLButtonUp(wxPoint(31, 40), 0);
}

TEST_F(ToolTest, ANudgeMovesTheSelectionAsOneUndoStep)
{
    CKZMView* view = OpenSwitchLayout();
    ASSERT_NE(view, nullptr);
    ProbeTool tool;
    tool.NudgeSelection(3, 4); // no view: nothing
    tool.AttachView(view);
    CKZMDoc* doc = view->GetKZMDoc();
    Jxn* joint = JxnAt(*view, kJoint);
    ASSERT_NE(joint, nullptr);
    doc->GetLayout().GetTracks().DeselectAll();
    // Starts from an unmodified document, so the IsModified checks below speak of the nudges
    // alone.
    doc->Modify(false);
    const int steps = doc->GetTaskMgr().GetCount();
    tool.NudgeSelection(-16, 2); // nothing selected: no undo step, no change
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), steps);
    EXPECT_FALSE(doc->IsModified());
    doc->GetLayout().GetTracks().SelectObject(joint, false);
    tool.NudgeSelection(-16, 2);
    // The offsets are layout units and do not depend on the zoom: (900, 900) becomes (884, 902).
    EXPECT_EQ(joint->GetPoint(), CPoint(kJoint.x - 16, kJoint.y + 2));
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Move");
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(joint->GetPoint(), kJoint);
}
