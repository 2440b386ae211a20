// The jumping slider: a press on its channel moves the thumb there, a drag
// follows the mouse, and the parent hears track, release and changed in
// that order with the position; and the window tip with its cut text.
#include <gtest/gtest.h>

#include <vector>

#include <wx/tooltip.h>

#include "view/OffScreenFrame.h"
#include "view/NiceSliderCtrl.h"
#include "view/ToolTipWindow.h"

namespace {

// Drives a real slider with handmade mouse events and compares what its parent hears with a list.
// The fixture puts the slider on a panel and binds the three scroll events there, each adding one
// of these records. A test turns a fraction of the channel into a point and hands the slider an
// event for it, which is handled before the call returns, so the list can be compared straight
// away. The last test uses the same slider as the owner of a tool tip.
struct Heard {
    wxEventType type;
    int position;
    bool operator==(const Heard&) const = default;
};

// Lets a failed comparison print readable names instead of raw bytes. It has to stay in the
// namespace of the record, where the test library looks it up by argument.
std::ostream& operator<<(std::ostream& os, const Heard& h)
{
    const char* name = h.type == wxEVT_SCROLL_THUMBTRACK     ? "track"
                       : h.type == wxEVT_SCROLL_THUMBRELEASE ? "release"
                       : h.type == wxEVT_SCROLL_CHANGED      ? "changed"
                                                             : "other";
    return os << name << " " << h.position;
}

class NiceSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.Create(wxSize(400, 200));
        wxPanel* panel = window.panel;
        // With a range of 0 to 100 a fraction of the channel reads directly as a position: 0.75 is
        // 75.
        slider = new CNiceSliderCtrl(panel, wxID_ANY, 0, 0, 100, wxPoint(0, 0), wxSize(320, 40));
        // Scroll events travel up from a control to its parent, so binding on the panel tests what
        // a real parent would receive.
        for (const wxEventTypeTag<wxScrollEvent>& t :
             {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            panel->Bind(t, [this](wxScrollEvent& e) {
                EXPECT_EQ(e.GetEventObject(), slider);
                heard.push_back({e.GetEventType(), e.GetPosition()});
            });
        window.Show();
    }
    void TearDown() override
    {
        // A test that stops in mid-drag leaves the mouse grabbed, and the toolkit does not allow a
        // window to be destroyed while it holds the capture.
        if (slider->HasCapture())
            slider->ReleaseMouse();
        window.Destroy();
    }

    // The client point a fraction of the way along the channel.
    wxPoint Along(double f) const
    {
        // Fractions above 1 are allowed and give a point to the right of the channel; 1.5 lies
        // half its width beyond the end.
        const CRect c = slider->GetChannelRect();
        return wxPoint(c.left + static_cast<int>(f * c.Width()), c.top + c.Height() / 2);
    }

    void Mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetEventObject(slider);
        // The button counts as held in every event but the release, as it is during a drag.
        e.m_leftDown = type != wxEVT_LEFT_UP;
        slider->ProcessWindowEvent(e);
    }

    OffScreenFrame window;
    CNiceSliderCtrl* slider = nullptr;
    std::vector<Heard> heard;
};

} // namespace

TEST_F(NiceSliderTest, ClicksAndDragsJumpAndNotifyInOrder)
{
    auto T = [](int p) { return Heard{wxEVT_SCROLL_THUMBTRACK, p}; };
    auto R = [](int p) { return Heard{wxEVT_SCROLL_THUMBRELEASE, p}; };
    auto C = [](int p) { return Heard{wxEVT_SCROLL_CHANGED, p}; };
    struct Step {
        wxEventType type;
        double at;
    };
    // Track is expected only when the position changes, so the second motion to 0.5 adds nothing.
    // Release follows only if there was a track: pressing at 0.4 with the thumb on 40 gives
    // changed alone.
    struct Case {
        const char* what;
        int start;
        std::vector<Step> steps;
        std::vector<Heard> expected;
    } cases[] = {
        {"a click jumps", 0, {{wxEVT_LEFT_DOWN, 0.75}, {wxEVT_LEFT_UP, 0.75}},
         {T(75), R(75), C(75)}},
        {"a drag follows", 0,
         {{wxEVT_LEFT_DOWN, 0.1}, {wxEVT_MOTION, 0.5}, {wxEVT_MOTION, 0.5}, {wxEVT_LEFT_UP, 0.5}},
         {T(10), T(50), R(50), C(50)}},
        {"a click on the thumb's place only ends", 40,
         {{wxEVT_LEFT_DOWN, 0.4}, {wxEVT_LEFT_UP, 0.4}}, {C(40)}},
        {"beyond the channel's end takes the end", 20,
         {{wxEVT_LEFT_DOWN, 1.5}, {wxEVT_LEFT_UP, 1.5}}, {T(100), R(100), C(100)}},
        {"moving without the button says nothing", 20, {{wxEVT_MOTION, 0.9}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slider->SetValue(c.start);
        // Emptied after the start value is set, so that nothing from the setup or the case before
        // counts.
        heard.clear();
        for (const Step& s : c.steps)
            Mouse(s.type, Along(s.at));
        EXPECT_EQ(heard, c.expected);
        EXPECT_FALSE(slider->IsTracking());
        // The silent case has no last record, and back() on an empty vector is undefined.
        if (!c.expected.empty())
            EXPECT_EQ(slider->GetValue(), c.expected.back().position);
    }
}

// Losing the mouse in the middle of a drag still ends it for the parent.
TEST_F(NiceSliderTest, LostCaptureEndsTheDrag)
{
    Mouse(wxEVT_LEFT_DOWN, Along(0.3));
    ASSERT_TRUE(slider->IsTracking());
    // Sent by hand, in place of the toolkit's own notice that another window took the mouse.
    wxMouseCaptureLostEvent lost(slider->GetId());
    lost.SetEventObject(slider);
    slider->ProcessWindowEvent(lost);
    EXPECT_FALSE(slider->IsTracking());
    const std::vector<Heard> expected = {
        {wxEVT_SCROLL_THUMBTRACK, 30}, {wxEVT_SCROLL_THUMBRELEASE, 30}, {wxEVT_SCROLL_CHANGED, 30}};
    EXPECT_EQ(heard, expected);
}

TEST_F(NiceSliderTest, ToolTipCutsItsTextAndStaysChangeable)
{
    EXPECT_EQ(CreateToolTipWindow(nullptr, "tip"), nullptr);
    // 120 two-byte characters: cut to 99 characters, never inside one.
    wxString text;
    // The text takes 240 bytes in UTF-8, so a cut counted in bytes would end at 99, inside the
    // fiftieth character.
    for (int i = 0; i < 120; ++i)
        text += wxString::FromUTF8("\xC3\xA9");
    wxToolTip* tip = CreateToolTipWindow(slider, text);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(slider->GetToolTip(), tip);
    EXPECT_EQ(tip->GetTip().length(), 99u);
    EXPECT_EQ(tip->GetTip(), text.Left(99));
    // Changed through the returned pointer but read through the window, which shows that both use
    // the same tip object.
    tip->SetTip("Speed");
    EXPECT_EQ(slider->GetToolTipText(), "Speed");
}
