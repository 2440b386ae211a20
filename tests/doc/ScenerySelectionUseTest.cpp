// Selecting the shipped sample's scenery as a user does in the main window:
// quick clicks through the display on each foreground object, clicks the
// program was too busy to take at once, Edit > Select All after the tool
// was last used in another layout's window, a box around the pond on the
// background layer and then Scenery > Properties..., and Group, after which
// the window shows the group's own handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "app/MainFrame.h"
#include "doc/ViewTestFixture.h"
#include "props/ScnPropsSheet.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Tracks.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

// Last: the X headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace doctest {

namespace {

// The sample's scenery by number: on the foreground layer the level crossing,
// the platform, the station, the trees (a group), the title and the
// transfer table's pit; on the background layer the road and the pond.
constexpr int kCrossing = 2, kPlatform = 4, kStation = 5, kTrees = 6, kTitle = 12, kPit = 13;
constexpr int kPond = 3;
constexpr int kEditTrackCommand = 32778;
constexpr int kEditScnCommand = 33121;
constexpr int kForegroundCommand = 33124, kBackgroundCommand = 33125;

class ScenerySelectionUse : public ViewTest {
protected:
    void TearDown() override
    {
        for (CKZMDoc* open : CKZMDoc::GetOpenDocuments())
            if (CScnPropsSheet* sheet = FindSceneryPropertiesSheet(open))
                sheet->Destroy();
        uitest::Settle(100);
        SwitchTool(*FindTool(ToolKind::Run));
        ViewTest::TearDown();
    }
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    // The item of the menu with that text, updated as the menu opens.
    static wxMenuItem* Item(const char* menu, const char* text)
    {
        wxMenuBar* bar = Frame().GetMenuBar();
        const int index = bar->FindMenu(menu);
        if (index == wxNOT_FOUND)
            return nullptr;
        Frame().DoMenuUpdates(bar->GetMenu(index));
        const int id = bar->FindMenuItem(menu, text);
        return id == wxNOT_FOUND ? nullptr : bar->FindItem(id);
    }
    static bool Enabled(const char* menu, const char* text)
    {
        wxMenuItem* item = Item(menu, text);
        return item && item->IsEnabled();
    }
    // Chooses the item as a click on it does, when the menu offers it.
    static bool Choose(const char* menu, const char* text)
    {
        wxMenuItem* item = Item(menu, text);
        if (!item || !item->IsEnabled())
            return false;
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(event);
        Pump();
        return true;
    }

    ScnObj* Scn(int id) const { return tracks->FindScnObj(id); }
    std::set<int> Selected() const
    {
        std::set<int> ids;
        for (CObj* obj : tracks->GetScenery().Items())
            if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected())
                ids.insert(s->id);
        return ids;
    }
    wxPoint Px(const CPoint& p) const { return view->GetMapping().ToDevice(p); }
    CPoint Centre(int id) const
    {
        CRect r = Scn(id)->rect;
        r.NormalizeRect();
        return r.CenterPoint();
    }

    // The pointer to the point of the view, then the button pressed and
    // let go at once, as a quick click or a test driver gives them.
    bool QuickClick(const CPoint& at, bool shift = false)
    {
        wxWindow& canvas = *view->GetCanvas();
        if (!uitest::WaitUntilPlaced(canvas))
            return false;
        const wxPoint p = canvas.ClientToScreen(Px(at));
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
        XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XSync(display, False);
        uitest::Settle(100);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        uitest::Settle(150);
        return true;
    }
    static void ActivateFrame(CKZMView& of)
    {
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(of.GetFrame()))
            frame->Activate();
    }
    // The pointer into the middle of a window, in a few steps.
    static bool MoveOver(wxWindow& window)
    {
        if (!uitest::WaitUntilPlaced(window))
            return false;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const wxSize size = window.GetClientSize();
        for (int step = 1; step <= 4; ++step) {
            const wxPoint p = window.ClientToScreen(wxPoint(size.x * step / 8 + size.x / 4, size.y / 2));
            XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
            XSync(display, False);
            uitest::Settle(40);
        }
        XCloseDisplay(display);
        return true;
    }
    // The pointer away from every window of the program.
    static bool MoveOff()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const wxRect top = Frame().GetScreenRect();
        XTestFakeMotionEvent(display, -1, top.GetRight() + 40, top.GetBottom() + 40, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        uitest::Settle(100);
        return true;
    }
    // A drag with the button held, in steps, from one point to another.
    bool Drag(const CPoint& from, const CPoint& to)
    {
        wxWindow& canvas = *view->GetCanvas();
        if (!uitest::WaitUntilPlaced(canvas))
            return false;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        auto moveTo = [&](const CPoint& at) {
            const wxPoint p = canvas.ClientToScreen(Px(at));
            XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
            XSync(display, False);
            uitest::Settle(40);
        };
        moveTo(from);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        uitest::Settle(40);
        for (int step = 1; step <= 8; ++step)
            moveTo(CPoint(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        uitest::Settle(150);
        return true;
    }
    // "Edit Scn" and a layer's button of the tool bars.
    void StartEditingScenery(int layerCommand)
    {
        FrameCommand(kEditScnCommand);
        FrameCommand(layerCommand);
        ASSERT_EQ(GetCurrentTool().GetKind(), ToolKind::Scenery);
        uitest::Settle(200);
    }
    void OpenSampleAndTools()
    {
        view = OpenSampleOnScreen();
        ASSERT_NE(view, nullptr);
        view->Activate(true);
        doc = view->GetKZMDoc();
        tracks = &doc->GetLayout().GetTracks();
        for (int id : {kCrossing, kPlatform, kStation, kTrees, kTitle, kPit, kPond})
            ASSERT_NE(Scn(id), nullptr) << id;
        ASSERT_TRUE(uitest::WaitUntilPlaced(Frame()));
        const std::vector<std::string> faults = uitest::ReadabilityFaults(Frame());
        EXPECT_THAT(faults, ::testing::IsEmpty()) << uitest::JoinFaults(faults);
    }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    Tracks* tracks = nullptr;
};

} // namespace

// Each click selects the object under it alone, however quickly the button
// comes up again; a Shift click adds one.
TEST_F(ScenerySelectionUse, AQuickClickSelectsEachForegroundObjectOfTheSample)
{
    OpenSampleAndTools();
    StartEditingScenery(kForegroundCommand);
    // The platform first: the selected station's margin covers part of it.
    // Twice round, so that every object is clicked with another selected.
    for (int round = 0; round < 2; ++round)
        for (int id : {kPlatform, kStation, kTitle, kTrees, kPit, kCrossing}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(QuickClick(Centre(id)));
            EXPECT_TRUE(uitest::SettleUntil([&] { return Selected() == std::set<int>{id}; }))
                << "selected: " << Selected().size();
        }
    ASSERT_TRUE(QuickClick(Centre(kStation), true));
    EXPECT_TRUE(uitest::SettleUntil([&] { return Selected() == std::set<int>{kCrossing, kStation}; }));
    EXPECT_FALSE(Scn(kPond)->IsSelected()) << "the background layer is not edited";
}

// A click is timed by the toolkit's times of the press and the release:
// one the program took more than a second to get to, after it handled the
// press, is still a click, and so is one whose two times are the same.
TEST_F(ScenerySelectionUse, AClickSelectsAsTimedByTheUserWhileTheProgramWasBusy)
{
    OpenSampleAndTools();
    StartEditingScenery(kForegroundCommand);
    const struct {
        int id;
        long heldMs;
        int busyMs;
    } clicks[] = {{kStation, 80, 1100}, {kTitle, 0, 0}, {kTrees, 120, 1200}, {kPlatform, 0, 0}};
    long time = 100000;
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.id);
        const wxPoint at = Px(Centre(c.id));
        auto send = [&](wxEventType type, long stamp) {
            wxMouseEvent e(type);
            e.m_x = at.x;
            e.m_y = at.y;
            e.m_leftDown = type == wxEVT_LEFT_DOWN;
            e.SetTimestamp(stamp);
            e.SetEventObject(view->GetCanvas());
            view->GetCanvas()->GetEventHandler()->ProcessEvent(e);
        };
        send(wxEVT_LEFT_DOWN, time);
        // The program is busy elsewhere before it takes the release.
        wxMilliSleep(c.busyMs);
        send(wxEVT_LEFT_UP, time + c.heldMs);
        time += 5000;
        EXPECT_TRUE(uitest::SettleUntil([&] { return Selected() == std::set<int>{c.id}; }))
            << "selected: " << Selected().size();
    }
}

// Select All acts on the layout of the window it is chosen for, also when
// the scenery tool was last used in another layout's window and the mouse
// has not been over this one since.
TEST_F(ScenerySelectionUse, SelectAllSelectsTheForegroundOfTheLayoutInFront)
{
    CKZMView* other = OpenView();
    ASSERT_NE(other, nullptr);
    OpenSampleAndTools();
    // The scenery tool in the other layout's window, then Edit Track.
    ActivateFrame(*other);
    ASSERT_TRUE(uitest::SettleUntil([&] { return GetKZMApp()->GetActiveDoc() == other->GetKZMDoc(); }));
    StartEditingScenery(kForegroundCommand);
    ASSERT_TRUE(MoveOver(*other->GetCanvas()));
    ASSERT_TRUE(uitest::SettleUntil([&] { return GetCurrentTool().GetView() == other; }));
    ASSERT_TRUE(MoveOff());
    FrameCommand(kEditTrackCommand);
    ASSERT_EQ(GetCurrentTool().GetKind(), ToolKind::Edit);
    // The sample's tab, "Edit Scn" on the tool bar and Edit > Select All.
    ActivateFrame(*view);
    ASSERT_TRUE(uitest::SettleUntil([&] { return GetKZMApp()->GetActiveDoc() == doc; }));
    StartEditingScenery(kForegroundCommand);

    ASSERT_TRUE(Choose("Edit", "Select All"));
    EXPECT_TRUE(uitest::SettleUntil([&] {
        return Selected() == std::set<int>{kCrossing, kPlatform, kStation, kTrees, kTitle, kPit};
    })) << "selected: " << Selected().size();
}

// A polygon taken with a box has no object under a right click: the
// Scenery menu's Properties... opens the sheet on the selection.
TEST_F(ScenerySelectionUse, SceneryPropertiesOpensOnAPolygonSelectedWithABox)
{
    OpenSampleAndTools();
    StartEditingScenery(kBackgroundCommand);
    CRect pond = Scn(kPond)->rect;
    pond.NormalizeRect();
    const int margin = static_cast<int>(view->PixelsToLayout(12));
    ASSERT_TRUE(Drag(CPoint(pond.left - margin, pond.top - margin),
                     CPoint(pond.right + margin, pond.bottom + margin)));
    ASSERT_TRUE(uitest::SettleUntil([&] { return Selected() == std::set<int>{kPond}; }))
        << "selected: " << Selected().size();

    ASSERT_TRUE(Enabled("Scenery", "Properties..."));
    ASSERT_TRUE(Choose("Scenery", "Properties..."));
    CScnPropsSheet* sheet = nullptr;
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return (sheet = FindSceneryPropertiesSheet(doc)) && sheet->IsShown(); }));
    EXPECT_EQ(sheet->GetWorkingList().GetCount(), 1);
    EXPECT_EQ(Selected(), std::set<int>{kPond});
    ASSERT_TRUE(uitest::WaitUntilPlaced(*sheet));
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*sheet);
    EXPECT_THAT(faults, ::testing::IsEmpty()) << uitest::JoinFaults(faults);

    // With nothing selected and no object under a right click it is not offered.
    GetCurrentTool().hoverNumber = -1;
    tracks->DeselectAll();
    EXPECT_FALSE(Enabled("Scenery", "Properties..."));
}

// After Group the window shows what a fresh drawing of the layout shows:
// one set of handles round the group, none left round its members.
TEST_F(ScenerySelectionUse, AGroupShowsItsOwnHandles)
{
    OpenSampleAndTools();
    StartEditingScenery(kForegroundCommand);
    ASSERT_TRUE(QuickClick(Centre(kStation)));
    ASSERT_TRUE(QuickClick(Centre(kTitle), true));
    ASSERT_TRUE(uitest::SettleUntil([&] { return Selected() == std::set<int>{kStation, kTitle}; }));
    ASSERT_TRUE(Choose("Scenery", "Group"));
    const std::set<int> group = Selected();
    ASSERT_EQ(group.size(), 1u);
    EXPECT_TRUE(Scn(*group.begin())->IsGroup());
    uitest::Settle(300);
    wxWindow& canvas = *view->GetCanvas();
    const wxImage shown = GrabScreenRect(canvas.GetScreenRect());

    // The same layout drawn from nothing.
    view->ResetPlateSys();
    canvas.Refresh();
    uitest::Settle(500);
    const wxImage fresh = GrabScreenRect(canvas.GetScreenRect());
    EXPECT_LT(uitest::DifferingPixels(shown, fresh), 20);
}

} // namespace doctest
