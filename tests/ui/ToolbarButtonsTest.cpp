// Tool-bar buttons that open a sub-toolbar or show the painter's style,
// the style sample itself, and the cylinder shading step.
#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "foundation/Settings.h"
#include "kit/ToolbarButtons.h"
#include "scenery/ScnObjStyle.h"
#include "ui/UiTestSupport.h"
#include "undo/ScnSelTasks.h"

using uitest::Pump;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The painter style for one test; the program-wide one comes back after.
class PainterStyleScope {
public:
    explicit PainterStyleScope(const ScnObjStyle& style) : m_saved(GetPainterStyle())
    {
        GetPainterStyle() = style;
    }
    ~PainterStyleScope() { GetPainterStyle() = m_saved; }

private:
    ScnObjStyle m_saved;
};

ScnObjStyle StyleOf(int lineKind, COLORREF line, int fillKind, COLORREF fill)
{
    ScnObjStyle s;
    s.line.kind = lineKind;
    s.line.color = line;
    s.fill.kind = fillKind;
    s.fill.color = fill;
    s.lineWidth = 40; // the sample always draws 2 wide
    return s;
}

wxImage DrawSwatch(const CRect& r, const wxSize& size)
{
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawStyleSwatch(dc, r);
    }
    return bitmap.ConvertToImage();
}

bool IsColor(const wxImage& image, int x, int y, COLORREF c)
{
    return std::abs(image.GetRed(x, y) - GetRValue(c)) < 40 &&
           std::abs(image.GetGreen(x, y) - GetGValue(c)) < 40 &&
           std::abs(image.GetBlue(x, y) - GetBValue(c)) < 40;
}

int CountColor(const wxImage& image, const wxRect& r, COLORREF c)
{
    int n = 0;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            n += IsColor(image, x, y, c);
    return n;
}

// A frame with one tool bar of two tools, and services the test answers.
class ToolbarButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = GetToolbarButtonServices();
        GetToolbarButtonServices().activeToolCommand = [this] { return activeTool; };
        GetToolbarButtonServices().showSubToolbar = [this](const CString& name) {
            shown.push_back(name);
        };
        frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(20, 20), wxSize(300, 120));
        bar = new wxAuiToolBar(frame, wxID_ANY);
        wxBitmap image(24, 24, 24);
        {
            wxMemoryDC dc(image);
            dc.SetBackground(*wxLIGHT_GREY_BRUSH);
            dc.Clear();
        }
        bar->AddTool(kGroupTool, "Scn Tools", image);
        bar->AddTool(kPainterTool, "Painter", image);
        bar->Realize();
        frame->Show();
        Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump();
        GetToolbarButtonServices() = m_saved;
    }
    // The painter's tool as the bar's art draws it.
    wxImage PainterButtonPicture()
    {
        const wxRect tool = bar->GetToolRect(kPainterTool);
        wxBitmap bitmap(tool.GetSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetDeviceOrigin(-tool.x, -tool.y);
            bar->GetArtProvider()->DrawButton(dc, bar, *bar->FindTool(kPainterTool), tool);
        }
        return bitmap.ConvertToImage();
    }

    static constexpr int kGroupTool = 5001;
    static constexpr int kPainterTool = 5002;
    int activeTool = 0;
    std::vector<CString> shown;
    wxFrame* frame = nullptr;
    wxAuiToolBar* bar = nullptr;
    ToolbarButtonServices m_saved;
};

} // namespace

TEST_F(ToolbarButtons, SubToolbarButtonAsksForTheBarItsLabelNamesAndPassesTheClickOn)
{
    CSubToolbarButton::Attach(*bar, kGroupTool);
    int frameSaw = 0;
    frame->Bind(wxEVT_TOOL, [&](wxCommandEvent&) { ++frameSaw; }, kGroupTool);

    wxCommandEvent click(wxEVT_TOOL, kGroupTool);
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_STREQ(shown[0].c_str(), "Scn Tools");
    EXPECT_EQ(frameSaw, 1);

    // A delayed click (the menu part) and a tool the bar lacks ask nothing.
    EXPECT_FALSE(CSubToolbarButton::OnClick(*bar, kGroupTool, true));
    EXPECT_FALSE(CSubToolbarButton::OnClick(*bar, 999, false));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ToolbarButtons, SwatchShowsThePainterStyleOnlyWhileThePainterIsTheTool)
{
    PainterStyleScope painter(StyleOf(0, 0, 1, kGreen));
    CColorSwatchButton::Attach(*bar, kPainterTool);
    EXPECT_TRUE(CColorSwatchButton::IsSwatchTool(*bar, kPainterTool));
    EXPECT_FALSE(CColorSwatchButton::IsSwatchTool(*bar, kGroupTool));

    const wxImage plain = PainterButtonPicture();
    const wxRect whole(0, 0, plain.GetWidth(), plain.GetHeight());
    EXPECT_EQ(CountColor(plain, whole, kGreen), 0);

    activeTool = kPainterToolCommand;
    const wxImage sample = PainterButtonPicture();
    uitest::SaveScreenshot(sample, "swatch-button");
    EXPECT_GT(CountColor(sample, whole, kGreen), 10);
    // Only in the lowest third of the button.
    EXPECT_EQ(CountColor(sample, wxRect(0, 0, whole.width, whole.height / 2), kGreen), 0);
}

TEST(ToolbarSwatch, SampleRectIsTheLowestThirdTwoPixelsInside)
{
    EXPECT_EQ(CColorSwatchButton::SampleRect(CRect(10, 20, 40, 50)), CRect(12, 42, 38, 48));
}

TEST(ToolbarSwatch, StyleWithoutPaintDrawsAnOutlineTwoPixelsWide)
{
    struct Case {
        ScnObjStyle style;
        COLORREF edge, inside;
    } const cases[] = {
        {StyleOf(0, kRed, 0, kGreen), kRed, RGB(255, 255, 255)},
        {StyleOf(1, kRed, 1, kGreen), kRed, kGreen},
        {StyleOf(0, kRed, 1, kGreen), kGreen, kGreen},
    };
    for (const Case& c : cases) {
        PainterStyleScope painter(c.style);
        const wxImage image = DrawSwatch(CRect(10, 10, 50, 30), wxSize(60, 40));
        uitest::SaveScreenshot(image, "style-swatch");
        EXPECT_TRUE(IsColor(image, 30, 10, c.edge));
        EXPECT_TRUE(IsColor(image, 30, 20, c.inside));
        // Not the style's own width of 40: nothing far outside the rectangle.
        EXPECT_TRUE(IsColor(image, 30, 3, RGB(255, 255, 255)));
        EXPECT_TRUE(IsColor(image, 3, 20, RGB(255, 255, 255)));
    }
}

// The factor is kept for the whole run, so the whole story is one test.
TEST(CylinderShade, FactorIsReadUntilNonZeroThenKeptForTheRun)
{
    Settings& settings = GetSettings();
    auto shade = [](COLORREF c, bool lighter) {
        ShadeColor(c, lighter);
        return c;
    };
    const COLORREF grey = RGB(100, 100, 100);
    const CString standard = settings[SettingNo::CylinderShading].value;
    // Not a number, then 0: no change, and the setting is read again.
    settings[SettingNo::CylinderShading].value = "8,none";
    EXPECT_EQ(shade(grey, true), grey);
    settings[SettingNo::CylinderShading].value = "8,0";
    EXPECT_EQ(shade(grey, false), grey);

    settings[SettingNo::CylinderShading].value = standard; // 4 percent
    EXPECT_EQ(shade(grey, true), RGB(104, 104, 104));
    EXPECT_EQ(shade(grey, false), RGB(96, 96, 96));
    EXPECT_EQ(shade(RGB(255, 255, 255), true), RGB(255, 255, 255)); // at most full luminance

    // Once read, a changed setting waits for the next run.
    settings[SettingNo::CylinderShading].value = "8,0.5";
    EXPECT_EQ(shade(grey, true), RGB(104, 104, 104));
    settings[SettingNo::CylinderShading].value = standard;
}
