// The status bar: the zoom steps built for a layout's scale and width,
// their labels, the slider's zoom of the active layout and back, the held
// zoom buttons, and messages in the message pane beside the zoom slider.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <wx/frame.h>
#include <wx/slider.h>

#include "app/MainFrame.h"
#include "app/StatBar.h"
#include "doc/ViewTestFixture.h"
#include "track/Layout.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

using namespace doctest;

namespace {

// How many pixels of the picture's area differ from its top-left pixel,
// and how many are dark.
struct Ink {
    int differing = 0;
    int dark = 0;
};
Ink InkIn(const wxImage& shot, const wxRect& area)
{
    Ink ink;
    const wxRect r = area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    const unsigned char* first = shot.GetData() + 3 * (r.y * shot.GetWidth() + r.x);
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x) {
            const unsigned char* p = shot.GetData() + 3 * (y * shot.GetWidth() + x);
            ink.differing += (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) ? 1 : 0;
            ink.dark += (p[0] + p[1] + p[2] < 3 * 96) ? 1 : 0;
        }
    return ink;
}

std::vector<CString> Labels(const ZoomStepList& steps)
{
    std::vector<CString> labels;
    for (size_t i = 0; i < steps.size(); ++i)
        labels.push_back(steps[i].GetLabel());
    return labels;
}

constexpr int kHO = 3, kN = 1, kO = 6, kG = 8, kZ = 0;

} // namespace

TEST(ZoomStep, LabelsRoundHalfAwayFromZero)
{
    struct Case {
        ZoomStep step;
        const char* label;
    };
    const Case cases[] = {
        {ZoomStep::FromRatio(250), "1:250"},
        {ZoomStep::FromRatio(1), "1:1"},
        {ZoomStep::FromRatio(-4), "4:1"},
        {{2.5, 1.0}, "3:1"},
        {{1.0, 0.5}, "1:1"},
        {{1.0, 2.49}, "1:2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step.GetLabel(), c.label) << c.step.screenPart << ":" << c.step.modelPart;
}

TEST(ZoomStep, UnitsPerPixelFollowTheScale)
{
    // One HO model inch is 100 layout units: at 1:1 and 100 pixels per inch
    // a pixel covers one unit.
    EXPECT_DOUBLE_EQ(ZoomStep::FromRatio(1).UnitsPerPixel(kHO, 100.0), 1.0);
    EXPECT_DOUBLE_EQ(ZoomStep::FromRatio(10).UnitsPerPixel(kHO, 100.0), 10.0);
    EXPECT_DOUBLE_EQ(ZoomStep::FromRatio(-2).UnitsPerPixel(kHO, 100.0), 0.5);
    EXPECT_NEAR(ZoomStep::FromRatio(1).UnitsPerPixel(kO, 96.0), 100.0 * 48 / 87 / 96, 1e-12);
}

TEST(ZoomStepList, DefaultStepsRunFromOneToHundredToTwoToOne)
{
    ZoomStepList steps;
    steps.InitDefault();
    ASSERT_EQ(steps.size(), 21u);
    EXPECT_EQ(steps[0].GetLabel(), "1:100");
    EXPECT_EQ(steps[10].GetLabel(), "1:10");
    EXPECT_EQ(steps[20].GetLabel(), "2:1");
}

TEST(ZoomStepList, RebuildKeepsWideEnoughStepsUpToTheFinestThatFits)
{
    struct Case {
        int width, scale;
        const char* first;
        const char* last;
        size_t count;
    };
    const Case cases[] = {
        // HO: 4800 units are under 200 pixels at 1:25; 4:1 would put 600
        // units over 1200 pixels.
        {4800, kHO, "1:20", "2:1", 15},
        // Wide enough even at 1:50000: every step but 4:1.
        {20000000, kHO, "1:50000", "2:1", 29},
        // Z is small enough for 4:1; N is not quite.
        {4800, kZ, "1:9", "4:1", 11},
        {4800, kN, "1:12", "2:1", 12},
        // Larger ones stop sooner.
        {4800, kO, "1:40", "1:1", 17},
        {4800, kG, "1:75", "1:2", 18},
    };
    for (const Case& c : cases) {
        ZoomStepList steps;
        steps.Rebuild(c.width, c.scale);
        ASSERT_EQ(steps.size(), c.count) << c.width << " scale " << c.scale;
        EXPECT_EQ(steps[0].GetLabel(), c.first) << c.width << " scale " << c.scale;
        EXPECT_EQ(steps[steps.size() - 1].GetLabel(), c.last) << c.width << " scale " << c.scale;
    }
    // No width, no step.
    ZoomStepList none;
    none.Rebuild(0, kHO);
    EXPECT_TRUE(none.empty());
}

TEST(ZoomStepList, FindStepTakesTheStepWithinFourPercentOrTheNextFiner)
{
    EXPECT_EQ(CompareScale(1.03, 1.0), 0);
    EXPECT_EQ(CompareScale(0.97, 1.0), 0);
    EXPECT_EQ(CompareScale(1.05, 1.0), 1);
    EXPECT_EQ(CompareScale(0.95, 1.0), -1);

    ZoomStepList steps;
    steps.Rebuild(4800, kHO); // 1:20 ... 2:1; at 100 ppi 1:n covers n units a pixel
    const std::vector<CString> labels = Labels(steps);
    auto labelAt = [&](double x) {
        const size_t i = steps.FindStep(x, kHO, 100.0);
        return i < labels.size() ? labels[i] : CString("none");
    };
    EXPECT_EQ(labelAt(10.0), "1:10");
    EXPECT_EQ(labelAt(10.3), "1:10");  // just coarser, within 4 percent
    EXPECT_EQ(labelAt(9.7), "1:10");   // just finer, within 4 percent
    EXPECT_EQ(labelAt(11.0), "1:10");  // between 1:12 and 1:10: the finer
    EXPECT_EQ(labelAt(500.0), "1:20"); // coarser than every step: the first
    EXPECT_EQ(labelAt(0.3), "none");   // finer than 2:1
}

TEST(StatBarPixelsPerInch, NinetySixCountsAsHundred)
{
    EXPECT_EQ(CStatBar::AdjustPixelsPerInch(96), 100);
    EXPECT_EQ(CStatBar::AdjustPixelsPerInch(120), 120);
    EXPECT_EQ(CStatBar::AdjustPixelsPerInch(100), 100);
}

// --- the bar in a frame of its own, zooming the layout documents' views

class StatBarTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(700, 200));
        frame->CreateStatusBar(); // the bar takes its place
        bar = CStatBar::CreateBar(frame);
        frame->Show();
        Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump();
        ViewTest::TearDown();
    }
    // A 4800-unit HO layout at one pixel per unit.
    CKZMView* OpenHO()
    {
        CKZMView* view = OpenView(4800, 2400);
        if (view)
            view->GetLayout()->SetScaleIndex(kHO);
        return view;
    }
    wxSlider& Slider() { return *bar->GetZoomSlider(); }
    wxString Label() { return bar->GetStatusText(CStatBar::kZoomLabelField); }
    void MoveSlider(int position)
    {
        Slider().SetValue(position);
        wxCommandEvent moved(wxEVT_SLIDER, CStatBar::ID_ZOOM_SLIDER);
        moved.SetEventObject(&Slider());
        moved.SetInt(position);
        Slider().GetEventHandler()->ProcessEvent(moved);
    }
    void Mouse(wxWindow* window, wxEventType type)
    {
        wxMouseEvent e(type);
        e.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(e);
    }

    wxFrame* frame = nullptr;
    CStatBar* bar = nullptr;
};

TEST_F(StatBarTest, CreatedWithItsPanesAndDefaultSteps)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(theStatBar, bar);
    EXPECT_EQ(frame->GetStatusBar(), bar);
    // The frame's own bar is gone.
    int bars = 0;
    for (wxWindow* child : frame->GetChildren())
        bars += dynamic_cast<wxStatusBar*>(child) ? 1 : 0;
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(bar->GetFieldsCount(), 3);
    EXPECT_EQ(bar->GetStatusText(CStatBar::kMessageField), "");
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Slider().GetId(), CStatBar::ID_ZOOM_SLIDER);
    EXPECT_EQ(Slider().GetMin(), 0);
    EXPECT_EQ(Slider().GetMax(), 20);
    EXPECT_EQ(Slider().GetValue(), 10);
    EXPECT_EQ(bar->GetZoomSteps()[10].GetLabel(), "1:10");
    // The slider sits inside its field.
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(CStatBar::kZoomSliderField, field));
    const wxRect slider(Slider().GetParent()->GetPosition(), Slider().GetParent()->GetSize());
    EXPECT_TRUE(field.Contains(slider.GetTopLeft())) << field.x << "," << slider.x;
}

TEST_F(StatBarTest, BarGoneClearsTheProgramWidePointer)
{
    frame->Destroy();
    Pump();
    EXPECT_EQ(theStatBar, nullptr);
    frame = new wxFrame(nullptr, wxID_ANY, "again");
}

TEST_F(StatBarTest, InformationTakesTheMessagePaneUntilCleared)
{
    wxWindow* zoom = Slider().GetParent();
    EXPECT_TRUE(zoom->IsShown());
    EXPECT_TRUE(bar->ShowInformation(0, "Drawing scenery to background", true));
    EXPECT_EQ(bar->GetInformation(), "Drawing scenery to background");
    EXPECT_TRUE(zoom->IsShown());
    // The panes keep their texts underneath.
    frame->SetStatusText("Instructions");
    ShowOnStatusBar("Saving", true);
    EXPECT_EQ(bar->GetInformation(), "Saving");
    EXPECT_TRUE(zoom->IsShown());
    EXPECT_TRUE(bar->ShowInformation(3, "", false));
    EXPECT_TRUE(zoom->IsShown());
    EXPECT_EQ(bar->GetInformation(), "");
    EXPECT_EQ(bar->GetStatusText(CStatBar::kMessageField), "Instructions");
}

// The main window's own bar with a layout open, as messages come and go:
// the message shows in the message pane and never over the zoom label and
// slider, however long it is, and the pane's own text comes back after.
TEST_F(ViewTest, MessagesOnTheMainWindowsBarLeaveTheZoomSliderInView)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    auto* bar = dynamic_cast<CStatBar*>(GetKZMApp()->MainFrame()->GetStatusBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(theStatBar, bar);
    bar->UpdateZoomSlider(view);
    uitest::Settle(200);
    // The opening's own message ("Ready") has come by now.
    bar->ShowInformation(0, "", false);
    wxRect message, label, slider;
    ASSERT_TRUE(bar->GetFieldRect(CStatBar::kMessageField, message));
    ASSERT_TRUE(bar->GetFieldRect(CStatBar::kZoomLabelField, label));
    ASSERT_TRUE(bar->GetFieldRect(CStatBar::kZoomSliderField, slider));
    const wxRect zoom = label.Union(slider);
    const wxRect zoomInside = wxRect(zoom).Deflate(2);
    const wxRect messageInside = wxRect(message).Deflate(2);
    const auto part = [](const wxImage& shot, const wxRect& r) {
        return shot.GetSubImage(wxRect(r).Intersect(wxRect(shot.GetSize())));
    };
    const wxImage before = uitest::Shot(*bar);
    const Ink shown = InkIn(before, zoomInside);
    EXPECT_GT(shown.dark, 0); // the label, the slider and its buttons

    const CString messages[] = {
        "Drawing scenery onto existing background",
        CString('W', 400),
    };
    for (const CString& text : messages) {
        ShowOnStatusBar(text, true);
        const wxImage during = uitest::Shot(*bar);
        EXPECT_TRUE(bar->GetZoomSlider()->GetParent()->IsShown());
        EXPECT_EQ(uitest::DifferingPixels(part(before, zoom), part(during, zoom)), 0)
            << text.GetLength();
        EXPECT_GT(InkIn(during, messageInside).dark, 20);
    }
    ShowOnStatusBar("", false);
    const wxImage after = uitest::Shot(*bar);
    EXPECT_EQ(uitest::DifferingPixels(before, after), 0);
}

TEST_F(StatBarTest, SliderFollowsTheViewsZoom)
{
    CKZMView* view = OpenHO();
    ASSERT_NE(view, nullptr);
    const double ppi = bar->GetPixelsPerInch();
    // One pixel a unit: 1:1 at 100 pixels per inch.
    view->SetZoom(static_cast<float>(ppi / 100.0));
    bar->UpdateZoomSlider(view);
    const ZoomStepList& steps = bar->GetZoomSteps();
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(Slider().GetMax(), 14);
    EXPECT_EQ(Slider().GetValue(), 13);
    EXPECT_EQ(Label(), "1:1");
    // Without a view the active layout's first view is taken.
    view->SetZoom(static_cast<float>(ppi / 100.0 / 10.0));
    bar->UpdateZoomSlider(nullptr);
    EXPECT_EQ(Label(), "1:10");
    // Finer than 2:1: slider and label stay.
    const int before = Slider().GetValue();
    view->SetZoom(static_cast<float>(ppi / 100.0 * 8.0));
    bar->UpdateZoomSlider(view);
    EXPECT_EQ(Slider().GetValue(), before);
    EXPECT_EQ(Label(), "1:10");
}

TEST_F(StatBarTest, SliderZoomsTheActiveLayoutAndBack)
{
    CKZMView* view = OpenHO();
    ASSERT_NE(view, nullptr);
    bar->UpdateZoomSlider(view);
    const ZoomStepList& steps = bar->GetZoomSteps();
    ASSERT_EQ(steps.size(), 15u);
    const double ppi = bar->GetPixelsPerInch();
    for (int p = 0; p < static_cast<int>(steps.size()); ++p) {
        const CPoint centre = view->GetClientCentre();
        MoveSlider(p);
        const double u = steps[static_cast<size_t>(p)].UnitsPerPixel(kHO, ppi);
        EXPECT_FLOAT_EQ(view->GetZoomFactor(), static_cast<float>(1.0 / u)) << p;
        EXPECT_FALSE(view->fit);
        // Where the layout fills the window its middle stays (to a pixel
        // or two); a smaller layout is centred.
        const wxSize client = view->GetClientPixels();
        if (view->GetTotalDevSize().cx > client.x && view->GetTotalDevSize().cy > client.y) {
            const CPoint after = view->GetClientCentre();
            EXPECT_LE(std::abs(after.x - centre.x), 2 * u + 1) << p;
            EXPECT_LE(std::abs(after.y - centre.y), 2 * u + 1) << p;
        }
        // Back from the zoom, the same step.
        Slider().SetValue(p == 0 ? 1 : 0);
        bar->UpdateZoomSlider(view);
        EXPECT_EQ(Slider().GetValue(), p);
        EXPECT_EQ(Label(), wxString::FromUTF8(steps[static_cast<size_t>(p)].GetLabel().c_str()));
    }
}

TEST_F(StatBarTest, SliderWithoutLayoutChangesNothing)
{
    Slider().SetValue(3);
    bar->OnZoomSlider();
    bar->UpdateZoomSlider(nullptr);
    EXPECT_EQ(Slider().GetValue(), 3);
    EXPECT_EQ(Label(), "");
}

TEST_F(StatBarTest, HeldZoomButtonRepeatsAfterTheFirstDelay)
{
    CKZMView* view = OpenHO();
    ASSERT_NE(view, nullptr);
    bar->UpdateZoomSlider(view);
    MoveSlider(5);
    const float start = view->GetZoomFactor();
    wxWindow* in = bar->GetZoomButton(true);
    wxTimer& repeat = bar->GetRepeatTimer();

    Mouse(in, wxEVT_LEFT_DOWN);
    EXPECT_EQ(Slider().GetValue(), 6);
    EXPECT_GT(view->GetZoomFactor(), start);
    ASSERT_TRUE(repeat.IsRunning());
    EXPECT_TRUE(repeat.IsOneShot());
    EXPECT_EQ(repeat.GetInterval(), CStatBar::kRepeatDelayMs);
    repeat.Notify();
    EXPECT_EQ(Slider().GetValue(), 7);
    EXPECT_FALSE(repeat.IsOneShot());
    EXPECT_EQ(repeat.GetInterval(), CStatBar::kRepeatPeriodMs);
    repeat.Notify();
    EXPECT_EQ(Slider().GetValue(), 8);
    Mouse(in, wxEVT_LEFT_UP);
    EXPECT_FALSE(repeat.IsRunning());

    // Zoom out stops at the coarsest step.
    MoveSlider(1);
    wxWindow* out = bar->GetZoomButton(false);
    Mouse(out, wxEVT_LEFT_DOWN);
    repeat.Notify();
    Mouse(out, wxEVT_LEFT_UP);
    EXPECT_EQ(Slider().GetValue(), 0);
    bar->UpdateZoomSlider(view);
    EXPECT_EQ(Label(), "1:20");
}
