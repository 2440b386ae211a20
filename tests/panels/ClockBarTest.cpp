// The Clock pane: its digital texts, the face's proportions, how often the
// tick makes it repaint, and what it draws with and without a clock.
#include <gtest/gtest.h>

#include <memory>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/AppPaneServices.h"
#include "common/ScopedSetting.h"
#include "doc/Heartbeat.h"
#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "foundation/Settings.h"
#include "panels/ClockBar.h"
#include "track/RRClock.h"
#include "ui/UiTestSupport.h"

namespace clockbartest {

// In 12-hour form hours 0 and 12 both read 12, and the suffix alone tells them apart; the hour is
// not padded, so 13:05 gives "1:05". The 24-hour form pads to two digits and has no suffix. A
// minute of -1 reads as "00".
TEST(ClockBar, DigitalTextsInBothForms)
{
    struct Case {
        int hour, minute;
        bool h24;
        const char* text;
        const char* suffix;
    } cases[] = {
        {0, 5, false, "12:05", "AM"},  {12, 5, false, "12:05", "PM"}, {13, 5, false, "1:05", "PM"},
        {11, 59, false, "11:59", "AM"}, {23, 0, false, "11:00", "PM"}, {0, 5, true, "00:05", ""},
        {12, 5, true, "12:05", ""},    {13, 5, true, "13:05", ""},    {7, -1, true, "07:00", ""},
    };
    for (const Case& c : cases) {
        CString text;
        // Starts non-empty, so the 24-hour cases pass only if the function clears the suffix
        // rather than leaving it alone.
        CString suffix = "x";
        FormatClockDigits(c.hour, c.minute, c.h24, text, suffix);
        EXPECT_EQ(text, c.text) << c.hour << ":" << c.minute << " " << c.h24;
        EXPECT_EQ(suffix, c.suffix) << c.hour << ":" << c.minute << " " << c.h24;
    }
}

TEST(ClockBar, FaceFitsTheSmallerSideAndSizesItsNumerals)
{
    const ClockFaceGeometry tall(wxSize(180, 400));
    EXPECT_EQ(tall.m, 180);
    // The face is a square on the smaller side, centred along the longer one: (400 - 180) / 2 =
    // 110 from the top.
    EXPECT_EQ(tall.outer, wxRect(0, 110, 180, 180));
    EXPECT_EQ(tall.white.width / 2, 87);
    EXPECT_EQ(tall.numeralHeight, 8);
    // The pairs sit on both sides of each step: 90 is the last value to give 8, 91 the first to
    // give 12, 200 the last to give 12, and 201 gives 16.
    const std::pair<int, int> heights[] = {{90, 8}, {91, 12}, {200, 12}, {201, 16}};
    for (const auto& [a, h] : heights)
        EXPECT_EQ(ClockNumeralHeight(a), h) << a;
}

// Holds a bar in a frame that is never shown, and a clock whose time source is the member `now`.
// Tests move time by adding to `now` and call the bar's methods directly, so no real timer or
// screen is involved.
class ClockBarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Clock test");
        bar = new ClockBar(frame, 1089);
        frame->SetClientSize(140, 140);
        bar->SetSize(frame->GetClientSize());
        clock = std::make_unique<RRClock>([this] { return now; });
    }
    void TearDown() override
    {
        // The bar goes with its parent frame. wxWidgets delays the deletion of a top-level window,
        // so events are pumped afterwards. The clock is a fixture member and outlives this step,
        // so the bar's pointer to it stays valid until then.
        frame->Destroy();
        uitest::Pump(5);
    }
    wxImage Drawn()
    {
        wxBitmap bitmap(bar->GetClientSize(), 24);
        {
            // The inner scope ends the DC, and so releases the bitmap, before the bitmap is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            bar->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    // Counts exact matches only; pixels blended at smoothed edges are left out.
    static int CountColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b)
    {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b)
                    ++n;
        return n;
    }

    wxFrame* frame = nullptr;
    ClockBar* bar = nullptr;
    int64_t now = 0;
    std::unique_ptr<RRClock> clock;
};

TEST_F(ClockBarWindowTest, TickedEvery100MsItRepaintsOncePerClockMinute)
{
    clock->SetMultiplier(1);
    clock->SetHhmm(1200);
    clock->Start();
    // Nothing to show yet: the tick changes nothing.
    bar->UpdateTime();
    EXPECT_EQ(bar->GetRepaintRequests(), 0);
    bar->SetLayout(clock.get());
    bar->UpdateTime();
    const int first = bar->GetRepaintRequests();
    EXPECT_EQ(first, 1);
    // 3000 steps of 100 ms make 300,000 ms, five minutes at multiplier 1. The clock goes from
    // 12:00 to 12:05 and asks for five repaints, not 3000.
    for (int tick = 0; tick < 3000; ++tick) {
        now += 100;
        bar->UpdateTime();
    }
    EXPECT_EQ(bar->GetRepaintRequests() - first, 5);
    int hour = 0;
    int minute = 0;
    bar->GetShownTime(hour, minute);
    EXPECT_EQ(hour, 12);
    EXPECT_EQ(minute, 5);
    // A reset cache repaints at the next tick even with the same minute.
    bar->ResetCache();
    bar->UpdateTime();
    EXPECT_EQ(bar->GetRepaintRequests() - first, 6);
}

TEST_F(ClockBarWindowTest, DigitalReadOutIsBlackWithoutAClockAndGreenWithOne)
{
    ScopedSetting digital(SettingNo::ClockDigital, "1");
    ScopedSetting h24(SettingNo::Clock24Hour, "1");
    const int area = bar->GetClientSize().x * bar->GetClientSize().y;
    // Without a clock every pixel is pure black, so the count equals the whole client area.
    EXPECT_EQ(CountColour(Drawn(), 0, 0, 0), area);
    clock->SetHhmm(1305);
    bar->SetLayout(clock.get());
    const wxImage with = Drawn();
    // The bound is loose because the number of pure green pixels depends on the font and its
    // smoothing.
    EXPECT_GT(CountColour(with, 128, 255, 128), 20);
    EXPECT_LT(CountColour(with, 0, 0, 0), area);
}

TEST_F(ClockBarWindowTest, AnalogHandsPointAtTheTime)
{
    ScopedSetting digital(SettingNo::ClockDigital, "0");
    // Without a clock both hands point at 12: brown straight above the
    // centre dot, none straight below it.
    const wxImage none = Drawn();
    const int cx = bar->GetClientSize().x / 2;
    const int cy = bar->GetClientSize().y / 2;
    // Brown is tested by ranges, since drawn edges blend with the face. White fails on green and
    // black fails on red.
    auto brownAt = [](const wxImage& image, int x, int y) {
        return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 140 && image.GetBlue(x, y) < 60;
    };
    EXPECT_TRUE(brownAt(none, cx + 1, cy - 20));
    EXPECT_FALSE(brownAt(none, cx + 1, cy + 20));
    // At 6:00 the hour hand points down and the minute hand up.
    clock->SetHhmm(600);
    bar->SetLayout(clock.get());
    const wxImage six = Drawn();
    // This point was not brown without a clock, so only the hour hand at 6 can have coloured it.
    EXPECT_TRUE(brownAt(six, cx + 1, cy + 20));
    EXPECT_TRUE(brownAt(six, cx + 1, cy - 20));
}

TEST_F(ClockBarWindowTest, FontsFollowTheFontSizeSetting)
{
    ScopedSetting size(SettingNo::ClockFontSize, "40");
    // The setting is written directly, so the bar has to be told before its fonts follow.
    bar->OnClockSettingsChanged();
    // The toolkit rounds a pixel height through points.
    EXPECT_NEAR(bar->GetFontHeight(true), 40, 1);
    // The second font is half the setting: 40 gives 20.
    EXPECT_NEAR(bar->GetFontHeight(false), 20, 1);
}

// Unlike the fixture above, this one works on the program's own Clock pane and an opened document.
class ClockPaneTest : public doctest::ViewTest {};

TEST_F(ClockPaneTest, ShowsTheActiveLayoutsClockAndItsMenuReachesTheDocument)
{
    ClockBar* bar = GetFrameClockBar();
    ASSERT_NE(bar, nullptr);
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    view->OnActivateView(true, view, nullptr);
    ::Layout& layout = view->GetKZMDoc()->GetLayout();
    EXPECT_EQ(bar->GetClock(), &layout.GetClock());
    // The tick asks the shown pane to update; a new minute repaints it.
    TickServices& tick = GetTickServices();
    EXPECT_FALSE(tick.IsClockBarVisible());
    doctest::Frame().ShowPane(bar, true);
    EXPECT_TRUE(tick.IsClockBarVisible());
    // Forgets the shown minute, so the next update must repaint whatever the pane displayed
    // before; that makes the count exactly one higher.
    bar->ResetCache();
    const int before = bar->GetRepaintRequests();
    tick.UpdateClockBar(*view->GetKZMDoc());
    EXPECT_EQ(bar->GetRepaintRequests(), before + 1);
    // Hidden again, as the test found it, because the pane is shared with other tests.
    doctest::Frame().ShowPane(bar, false);

    // "Digital display" from the pane's menu: the document toggles it.
    ScopedSetting digital(SettingNo::ClockDigital, "0");
    std::vector<wxString> items;
    // The tracker stands in for the popup menu: it notes the labels and returns the id of the
    // command to pick, so the test never waits for a user.
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        for (wxMenuItem* item : menu.GetMenuItems())
            items.push_back(item->GetItemLabelText());
        return UiIdForCommand(33747);
    });
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(right);
    // Put back at once, since the lambda refers to the local `items`.
    SetPopupTracker(previous);
    // The empty label is the separator.
    EXPECT_EQ(items, (std::vector<wxString>{"Start", "Stop", "Reset", "Settings...", "",
                                            "Digital display", "24-Hour"}));
    EXPECT_EQ(GetSettings()[SettingNo::ClockDigital].value, "1");

    // The layout closes: the pane no longer reaches its clock.
    view->GetKZMDoc()->Modify(false);
    // The document goes here, so `view` and `layout` must not be used below; the bar belongs to
    // the main window and can still be asked.
    Manager().CloseDocuments(true);
    uitest::Pump(10);
    EXPECT_EQ(bar->GetClock(), nullptr);
}

} // namespace clockbartest
