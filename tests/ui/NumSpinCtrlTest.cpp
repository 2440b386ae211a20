// The real-number spin control: clicks step the buddy's number within the
// range (or wrap), the position mirrors the number, and the number is
// written with the decimals asked for.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "kit/NumSpinCtrl.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;

namespace {

constexpr int kEditId = 1400;
constexpr int kSpinId = 1401;

class SpinFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Spin", wxPoint(20, 20), wxSize(240, 100));
        auto* panel = new wxPanel(m_frame);
        m_edit = new wxTextCtrl(panel, kEditId, "", wxPoint(5, 5), wxSize(100, -1));
        m_frame->Show();
        Pump(5);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Pump(5);
    }

    CNumSpinCtrl* MakeSpin(long style)
    {
        delete m_frame->FindWindow(kSpinId);
        auto* spin = new CNumSpinCtrl(m_edit->GetParent(), kSpinId, wxPoint(110, 5), wxDefaultSize,
                                      wxSP_VERTICAL | wxSP_ARROW_KEYS | style);
        spin->SetBuddy(m_edit);
        return spin;
    }
    CNumSpinCtrl* Spin() { return dynamic_cast<CNumSpinCtrl*>(m_frame->FindWindow(kSpinId)); }

    // One click on an arrow, as the native button reports it: the new
    // position (it has room for one beyond each end of the range), and up
    // or down by comparing it with the old one.
    void Click(bool up)
    {
        CNumSpinCtrl* spin = Spin();
        const int from = spin->GetValue();
        const int to = from + (up ? 1 : -1);
        ASSERT_GE(to, spin->GetMin() - 1);
        ASSERT_LE(to, spin->GetMax() + 1);
        SendSpin(to > from ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, to);
    }
    void SendSpin(wxEventType type, int to)
    {
        CNumSpinCtrl* spin = Spin();
        wxSpinEvent event(type, kSpinId);
        event.SetPosition(to);
        event.SetEventObject(spin);
        spin->ProcessWindowEvent(event);
        if (event.IsAllowed())
            spin->SetValue(to);
        Pump(3);
    }
    CString Text() const { return CString(m_edit->GetValue().ToUTF8().data()); }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_edit = nullptr;
};

} // namespace

TEST_F(SpinFixture, ClicksStepWithinTheRangeOrWrap)
{
    struct Case {
        double min, max, step;
        bool wrap;
        const char* start;
        bool up;
        const char* after;
    };
    const Case cases[] = {
        {1, 20, 0.5, false, "5", true, "5.5"},
        {1, 20, 0.5, false, "19.8", true, "20"},
        {1, 20, 0.5, false, "20", true, "20"},
        {1, 20, 0.5, true, "20", true, "1"},
        {1, 20, 0.5, true, "19.8", true, "1"},
        {1, 20, 0.5, false, "1.2", false, "1"},
        {1, 20, 0.5, true, "1", false, "20"},
        {1, 20, 0.5, false, "abc", true, "0.5"}, // no number reads as 0
        {1, 20, 0.5, false, "abc", false, "1"},
        // Rounding in the sum does not count as passing the limit.
        {0, 0.3, 0.1, true, "0.2", true, "0.3"},
        {-1, 1, 0.1, true, "-0.9", false, "-1"},
    };
    for (const Case& c : cases) {
        CNumSpinCtrl* spin = MakeSpin(c.wrap ? wxSP_WRAP : 0);
        spin->SetRangeAndStep(c.min, c.max, c.step);
        m_edit->SetValue(c.start);
        Pump(3); // the position follows the text
        Click(c.up);
        EXPECT_EQ(Text(), c.after)
            << c.start << (c.up ? " up" : " down") << (c.wrap ? " wrap" : "");
    }

    // Repeated clicks walk the whole range and stop at its ends.
    CNumSpinCtrl* spin = MakeSpin(0);
    spin->SetRangeAndStep(1, 20, 0.5);
    spin->SetRealValue(1);
    for (int i = 0; i < 45; ++i)
        Click(true);
    EXPECT_EQ(Text(), "20");
    EXPECT_EQ(spin->GetValue(), 38);
    Click(false);
    EXPECT_EQ(Text(), "19.5");

    // Should the native button wrap round its room (clicks faster than the
    // position is put back), the reversed report still steps up.
    spin = MakeSpin(wxSP_WRAP);
    spin->SetRangeAndStep(1, 20, 0.5);
    spin->SetRealValue(20);
    spin->SetValue(39);
    SendSpin(wxEVT_SPIN_DOWN, -1);
    EXPECT_EQ(Text(), "1");
    EXPECT_EQ(spin->GetValue(), 0);
}

TEST_F(SpinFixture, PositionMirrorsTheValue)
{
    CNumSpinCtrl* spin = MakeSpin(0);
    EXPECT_EQ(spin->GetPositionCount(), 100);
    EXPECT_EQ(spin->GetMax(), 100);

    spin->SetRangeAndStep(1, 20, 0.5);
    EXPECT_EQ(spin->GetPositionCount(), 38);
    EXPECT_EQ(spin->GetMax(), 38);
    struct Case {
        double value;
        int pos;
    };
    for (const Case& c : {Case{10.5, 19}, Case{25, 38}, Case{-3, 0}, Case{1, 0}, Case{20, 38}}) {
        spin->SetRealValue(c.value);
        EXPECT_EQ(spin->GetValue(), c.pos) << c.value;
    }
    m_edit->SetValue("5");
    Pump(3);
    EXPECT_EQ(spin->GetValue(), 8);

    spin->SetRangeAndStep(0, 100000, 1);
    EXPECT_EQ(spin->GetPositionCount(), CNumSpinCtrl::kMaxPositions);
    EXPECT_EQ(spin->GetMax(), 32767);

    // A step of 0 stores the three and leaves the spin's range.
    spin->SetRangeAndStep(0, 10, 1);
    spin->SetRangeAndStep(0, 50, 0);
    EXPECT_EQ(spin->GetMax(), 10);
    double lo = -1, hi = -1, step = -1;
    spin->GetRangeAndStep(lo, hi, step);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
    EXPECT_EQ(step, 0);

    // Equal minimum and maximum: the position is never moved.
    spin->SetRangeAndStep(0, 10, 1);
    spin->SetRealValue(4);
    spin->SetRangeAndStep(5, 5, 0);
    const int pos = spin->GetValue();
    EXPECT_EQ(pos, 4);
    spin->SetRealValue(7);
    m_edit->SetValue("3");
    Pump(3);
    EXPECT_EQ(spin->GetValue(), pos);
    EXPECT_EQ(Text(), "3");
}

TEST_F(SpinFixture, ValuesAreWrittenWithTheDecimalsAsked)
{
    CNumSpinCtrl* spin = MakeSpin(0);
    struct Case {
        int decimals;
        bool trim;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {-1, true, 0.5, "0.5"},
        {-1, true, 1234567, "1.23457e+06"},
        {2, true, 2.5, "2.5"},
        {2, true, 3, "3"},
        {2, true, 0, "0"},
        {2, true, 100, "100"},
        {0, true, 100, "100"},
        {2, false, 2.5, "2.50"},
        {3, true, 1e-07, "1e-07"},
        {3, false, 1e-07, "1.000e-07"},
        {2, true, 1234567, "1.23e+06"},
        {4, true, 2.125, "2.125"},
    };
    for (const Case& c : cases) {
        spin->SetDecimals(c.decimals);
        spin->SetTrimTrailingZeros(c.trim);
        EXPECT_EQ(spin->FormatValue(c.value), c.text) << c.value << " " << c.decimals;
    }

    spin->SetDecimals(1);
    spin->SetTrimTrailingZeros(false);
    EXPECT_TRUE(spin->SetFormat("%.3f m"));
    spin->SetValueText(2.5);
    EXPECT_EQ(Text(), "2.500 m");
    EXPECT_DOUBLE_EQ(spin->GetRealValue(), 2.5); // the leading number
    // A format that would not read one double is refused.
    for (const char* bad : {"%s", "%d", "%f %f", "%*f", "%n", "none"}) {
        EXPECT_FALSE(spin->SetFormat(bad)) << bad;
        spin->SetValueText(2.5);
        EXPECT_EQ(Text(), "2.5") << bad;
    }
    EXPECT_TRUE(spin->SetFormat("%+08.2e %%"));
    spin->SetValueText(-0.5);
    EXPECT_EQ(Text(), "-5.00e-01 %");

    spin->SetBuddy(nullptr);
    EXPECT_EQ(spin->GetRealValue(), 0);
    spin->SetValueText(9); // no buddy: nothing to write
    EXPECT_EQ(Text(), "-5.00e-01 %");
}
