// A small layout drawn with the mouse in the real window, as a user would:
// two guide circles, a tangent straight between their tops, a second
// straight below them whose ends the edit tool drops on the circles'
// centres (which joins each end along its circle and closes the oval), and
// a siding from a switch. The network survives saving and reopening, and
// every gesture undoes and redoes as one step.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "app/MainFrame.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "ui/ScreenGrab.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

// Last: the X headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace doctest {

namespace {

// The tool commands of the Build Tools bar.
constexpr int kStraightCommand = 32776;
constexpr int kCircleCommand = 32777;
constexpr int kEditTrackCommand = 32778;

// What the comparisons look at: every track by its two end points, every
// junction by its point with its link count, the switches' routes.
struct Network {
    std::multiset<std::tuple<int, int, int, int, int>> tracks; // kind, ends
    std::multiset<std::tuple<int, int, int>> jxns;               // point, links
    std::multiset<std::tuple<int, int, int>> switches; // point, current route
    int circles = 0;
    bool operator==(const Network&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Network& n)
{
    out << n.tracks.size() << " tracks, " << n.jxns.size() << " junctions, " << n.switches.size()
        << " switches, " << n.circles << " circles:";
    for (const auto& [kind, x1, y1, x2, y2] : n.tracks)
        out << " [" << kind << " " << x1 << "," << y1 << "-" << x2 << "," << y2 << "]";
    return out;
}

Network Shoot(Tracks& t)
{
    Network n;
    for (CObj* obj : t.GetTrackList().Items()) {
        auto* track = dynamic_cast<Track*>(obj);
        const Jxn* a = t.FindJxn(track->GetStartJxn());
        const Jxn* b = t.FindJxn(track->GetEndJxn());
        if (!a || !b)
            continue;
        CPoint p = a->GetPoint(), q = b->GetPoint();
        if (std::tie(q.x, q.y) < std::tie(p.x, p.y))
            std::swap(p, q);
        n.tracks.emplace(track->GetType(), p.x, p.y, q.x, q.y);
    }
    for (CObj* obj : t.GetJxnList().Items()) {
        auto* j = dynamic_cast<Jxn*>(obj);
        if (j->GetLinkCount() == 0)
            continue;
        n.jxns.emplace(j->GetPoint().x, j->GetPoint().y, j->GetLinkCount());
        if (j->GetLinkCount() >= 3)
            n.switches.emplace(j->GetPoint().x, j->GetPoint().y, j->GetCurrentRoute());
    }
    for (CObj* obj : t.GetCtrList().Items())
        if (auto* c = dynamic_cast<Ctr*>(obj); c->GetType() != RRT_TTB && !(c->flags & RRF_DEFUNCT))
            ++n.circles;
    return n;
}

// The display's test extension: input the toolkit takes as real.
class Mouse {
public:
    Mouse() : m_display(XOpenDisplay(nullptr)) {}
    ~Mouse()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display != nullptr; }
    void MoveTo(const wxPoint& screen)
    {
        XTestFakeMotionEvent(m_display, -1, screen.x, screen.y, CurrentTime);
        Flush(30);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
        Flush(50);
    }
    void Key(KeySym key, bool down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down ? True : False,
                          CurrentTime);
        Flush(30);
    }

private:
    void Flush(int settle)
    {
        XSync(m_display, False);
        uitest::Settle(settle);
    }
    Display* m_display;
};

} // namespace

class DrawLayoutScriptTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        for (int n : {SettingNo::ZoomOnDrag, SettingNo::AutoTrackCheck, SettingNo::LockGridDrag})
            GetSettings().SetBool(n, false);
        if (!mouse.Ok())
            GTEST_SKIP() << "no display";
        doc = New();
        ASSERT_NE(doc, nullptr);
        view = doc->GetFirstView();
        ASSERT_NE(view, nullptr);
        wxWindow* top = wxTheApp->GetTopWindow();
        top->SetPosition(wxPoint(0, 0));
        top->SetClientSize(900, 700);
        view->GetFrame()->SetClientSize(760, 520);
        Layout& layout = doc->GetLayout();
        layout.SetWidth(3600);
        layout.SetHeight(2000);
        view->SetZoom(0.2f);
        view->OnInitialUpdate();
        view->SetZoom(0.2f);
        uitest::Settle(300);
        canvas = view->GetCanvas();
        canvas->Raise();
        canvas->SetFocus();
        uitest::Settle(100);
    }
    void TearDown() override
    {
        if (Tool* run = FindTool(ToolKind::Run))
            SwitchTool(*run);
        ViewTest::TearDown();
    }

    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, UiIdForCommand(id));
        event.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(event);
        Pump();
    }
    void Use(int command, ToolKind kind)
    {
        Command(command);
        ASSERT_EQ(GetCurrentTool().GetKind(), kind) << "command " << command;
    }
    wxPoint Screen(const CPoint& p) const
    {
        return canvas->ClientToScreen(view->GetMapping().ToDevice(p));
    }
    // Press at from, move there in steps, release; with a modifier held
    // throughout when one is given. The network after it.
    Network Gesture(const CPoint& from, const CPoint& to, KeySym modifier = 0)
    {
        mouse.MoveTo(Screen(from));
        if (modifier)
            mouse.Key(modifier, true);
        mouse.Button(true);
        for (int step = 1; step <= 6; ++step)
            mouse.MoveTo(Screen({from.x + (to.x - from.x) * step / 6,
                                 from.y + (to.y - from.y) * step / 6}));
        mouse.Button(false);
        if (modifier)
            mouse.Key(modifier, false);
        uitest::Settle(100);
        return Shoot(doc->GetLayout().GetTracks());
    }
    void Keys(KeySym modifier, KeySym key)
    {
        mouse.Key(modifier, true);
        mouse.Key(key, true);
        mouse.Key(key, false);
        mouse.Key(modifier, false);
        uitest::Settle(100);
    }
    // Draws the layout; the network after each gesture, the empty one first.
    std::vector<Network> DrawOvalWithSiding()
    {
        std::vector<Network> after{Shoot(doc->GetLayout().GetTracks())};
        Use(kCircleCommand, ToolKind::Circle);
        after.push_back(Gesture(kLeft, {kLeft.x + kRadius, kLeft.y}));
        after.push_back(Gesture(kRight, {kRight.x + kRadius, kRight.y}));
        Use(kStraightCommand, ToolKind::Track);
        // From the top of the left circle to near the top of the right one:
        // the start and the end go onto the tangent points.
        after.push_back(Gesture({kLeft.x, kLeft.y - kRadius}, {kRight.x, kRight.y - kRadius + 8}));
        // A straight below both circles, clear of them.
        after.push_back(Gesture({kLeft.x, kLeft.y + kRadius + 300},
                                {kRight.x, kRight.y + kRadius + 300}));
        Use(kEditTrackCommand, ToolKind::Edit);
        after.push_back(Gesture({kLeft.x, kLeft.y + kRadius + 300}, kLeft));
        after.push_back(Gesture({kRight.x, kRight.y + kRadius + 300}, kRight));
        Use(kStraightCommand, ToolKind::Track);
        // The siding leaves the top straight's right end, a switch now.
        after.push_back(Gesture(TopRightEnd(), {kRight.x + 500, kRight.y - kRadius - 350}));
        return after;
    }
    CPoint TopRightEnd()
    {
        for (CObj* obj : doc->GetLayout().GetTracks().GetJxnList().Items()) {
            auto* j = dynamic_cast<Jxn*>(obj);
            if (std::abs(j->GetPoint().x - kRight.x) < 40 &&
                std::abs(j->GetPoint().y - (kRight.y - kRadius)) < 40)
                return j->GetPoint();
        }
        return {kRight.x, kRight.y - kRadius};
    }
    static void ExpectOval(const Network& n)
    {
        EXPECT_EQ(n.tracks.size(), 5u) << n;
        EXPECT_EQ(n.jxns.size(), 5u) << n;
        EXPECT_EQ(n.switches.size(), 1u) << n;
        int curves = 0;
        for (const auto& t : n.tracks)
            curves += std::get<0>(t) == RRT_CUR;
        EXPECT_EQ(curves, 2) << n;
        std::map<int, int> byLinks;
        for (const auto& j : n.jxns)
            ++byLinks[std::get<2>(j)];
        EXPECT_EQ(byLinks[1], 1) << "the siding's end";
        EXPECT_EQ(byLinks[2], 3);
        EXPECT_EQ(byLinks[3], 1);
    }

    const CPoint kLeft{900, 900};
    const CPoint kRight{2500, 900};
    static constexpr int kRadius = 400;

    Mouse mouse;
    CKZMDoc* doc = nullptr;
    CKZMView* view = nullptr;
    wxWindow* canvas = nullptr;
};

TEST_F(DrawLayoutScriptTest, AnOvalWithASidingDrawnByMouseSavesAndReopensTheSame)
{
    const std::vector<Network> steps = DrawOvalWithSiding();
    const Network drawn = steps.back();
    ExpectOval(drawn);

    Recorder rec;
    const fs::path path = dir.Path() / "Oval.kzm";
    rec.answers.push_back(path.string().c_str());
    ASSERT_TRUE(doc->SaveAs());
    ASSERT_TRUE(fs::exists(path));
    doc->Modify(false);
    Manager().CloseDocuments(true);
    Pump();

    CKZMDoc* again = Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Shoot(again->GetLayout().GetTracks()), drawn);
}

TEST_F(DrawLayoutScriptTest, EveryGestureUndoesAndRedoesAsOneStep)
{
    const std::vector<Network> steps = DrawOvalWithSiding();
    ExpectOval(steps.back());
    ASSERT_EQ(doc->GetTaskMgr().GetCount(), static_cast<int>(steps.size()) - 1);
    for (size_t i = steps.size() - 1; i > 0; --i) {
        Keys(XK_Control_L, XK_z);
        EXPECT_EQ(Shoot(doc->GetLayout().GetTracks()), steps[i - 1]) << "undo to step " << i - 1;
    }
    for (size_t i = 1; i < steps.size(); ++i) {
        Keys(XK_Control_L, XK_y);
        EXPECT_EQ(Shoot(doc->GetLayout().GetTracks()), steps[i]) << "redo of step " << i;
    }
}

} // namespace doctest
