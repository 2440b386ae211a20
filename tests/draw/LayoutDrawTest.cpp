// The layout drawing rendered into off-screen pictures: the network's
// layers, labels, the grid and border, the tunnel-group clip and the drawing
// lock, checked by their pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <wx/wx.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>

#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "foundation/FontText.h"
#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "trains/CarMgrEx.h"
#include "trains/TrainFixtures.h"

namespace layout_draw_test {

namespace {

const char* const kSample = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";
const char* const kSamplePicture = VM_FIXTURES_DIR "/sample-layout.png";

struct Rgb {
    int r, g, b;
};

Rgb ColourOf(COLORREF c)
{
    return {static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
            static_cast<int>(GetBValue(c))};
}

Rgb RgbAt(const wxImage& img, int x, int y)
{
    return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Some pixel of the device rectangle is within the tolerance of the colour.
bool AnyPixelNear(const wxImage& img, const wxRect& area, const Rgb& c, int tolerance)
{
    for (int y = std::max(0, area.y); y < std::min(img.GetHeight(), area.GetBottom() + 1); ++y)
        for (int x = std::max(0, area.x); x < std::min(img.GetWidth(), area.GetRight() + 1); ++x)
            if (Near(RgbAt(img, x, y), c, tolerance))
                return true;
    return false;
}

// What the view shows by default; no track lines (the sample's style has
// none).
LayoutDrawOptions ViewDefaults()
{
    return {.tracks = TrackDrawOptions::ViewDefaults()};
}

// The layout at the zoom into a picture of that size, over the layout's
// fill colour; the clip, when given, in layout units.
wxImage Render(Layout& layout, int width, int height, double zoom,
               const LayoutDrawOptions& options = ViewDefaults(), const CRect* clip = nullptr,
               const CPoint& logicalOrigin = CPoint())
{
    wxBitmap bmp(width, height, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(ToWxColour(layout.GetFillColor())));
        dc.Clear();
        dc.SetUserScale(zoom, zoom);
        dc.SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
        layout.Draw(dc, clip, options);
    }
    return bmp.ConvertToImage();
}

// The view's way: the layout, then the trains over it.
wxImage RenderWithTrains(Layout& layout, int width, int height, double zoom)
{
    wxBitmap bmp(width, height, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(ToWxColour(layout.GetFillColor())));
        dc.Clear();
        dc.SetUserScale(zoom, zoom);
        layout.Draw(dc, nullptr, ViewDefaults());
        layout.GetTrains().Draw(dc, nullptr);
    }
    return bmp.ConvertToImage();
}

// The sample layout with its cars linked to the shipped collection, as the
// program finds them at start-up.
class SampleDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureImageHandlers();
        GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
        ASSERT_GE(LoadCollectionsFromDataFolder(mgr), 1);
        const CString text = ReadTextFile(kSample, true, true);
        ASSERT_FALSE(text.IsEmpty());
        ReadLayoutText(layout, text, kSample);
        ResolveLayoutDefaultCollection(ActiveDefaultCollName, layout, nullptr, false);
        ASSERT_TRUE(layout.GetTrains().ResolveCarTypes(nullptr));
    }

    ScopedTestHome home;
    SettingGuard data{SettingNo::DataDirectory6};
    CarMgrEx mgr;
    ScopedCarMgr scope{&mgr};
    Layout layout;
};

constexpr int kSampleWidth = 960;
constexpr int kSampleHeight = 480;
constexpr double kSampleZoom = 0.1;

} // namespace

// Rails on the main line, the fill colour away from any track, and the
// label of a yard track inside its text box.
TEST_F(SampleDrawTest, RailsBackgroundAndLabelsAtKnownPlaces)
{
    const wxImage img = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    const Rgb rail = ColourOf(layout.GetTracks().GetRoadStyles().GetStyle(0).railcol);
    const Rgb fill = ColourOf(layout.GetFillColor());

    // Track 1 runs along y 600 from x 1600 to 5200; its rails lie 32 either side.
    EXPECT_TRUE(AnyPixelNear(img, wxRect(300, 55, 3, 3), rail, 40));
    EXPECT_TRUE(AnyPixelNear(img, wxRect(300, 62, 3, 3), rail, 40));
    // Nothing is drawn far from the tracks.
    for (const wxPoint p : {wxPoint(50, 20), wxPoint(500, 420), wxPoint(930, 460)})
        EXPECT_TRUE(Near(RgbAt(img, p.x, p.y), fill, 2)) << p.x << "," << p.y;

    // "Yard 1" on track 17 (y 1000, x 2400 to 4800) is centred at (3600, 1000).
    const Rgb labelColor =
        ColourOf(GetFontSpecColor(GetSettings()[SettingNo::TrackLabelFont].value));
    // Close enough to tell the label's red from the brown of a whole tie pixel.
    EXPECT_TRUE(AnyPixelNear(img, wxRect(345, 95, 30, 10), labelColor, 40));
    // Without labels that box shows no label colour.
    LayoutDrawOptions noLabels = ViewDefaults();
    noLabels.tracks.labels = false;
    const wxImage bare = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom, noLabels);
    EXPECT_FALSE(AnyPixelNear(bare, wxRect(345, 95, 30, 10), labelColor, 40));
}

// Labels laid out once are laid out again for another zoom: drawn at one
// zoom, then another, then the first again, the picture is as at first.
TEST_F(SampleDrawTest, LabelsDrawnAgainAtAZoomLookAsAtFirst)
{
    const wxImage first = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    const wxImage other = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom * 1.7);
    const wxImage again = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    ASSERT_EQ(first.GetSize(), again.GetSize());
    const size_t bytes = size_t(kSampleWidth) * kSampleHeight * 3;
    EXPECT_NE(std::memcmp(first.GetData(), other.GetData(), bytes), 0);
    EXPECT_EQ(std::memcmp(first.GetData(), again.GetData(), bytes), 0);
}

// The renderer thread's way: a worker draws into a plain image buffer while
// the UI thread draws the same layout; the lock takes them in turn.
TEST_F(SampleDrawTest, WorkerDrawsIntoAnImageBuffer)
{
    const Rgb fill = ColourOf(layout.GetFillColor());
    wxImage buffer(kSampleWidth, kSampleHeight);
    buffer.SetRGB(wxRect(0, 0, kSampleWidth, kSampleHeight), fill.r, fill.g, fill.b);
    // wx drawing objects share unlocked reference counts (stock pens,
    // brushes, fonts), so each side holds the lock for as long as any of its
    // drawing objects lives, not only while the layout is drawn.
    std::thread worker([&] {
        LayoutDrawLock lock;
        wxGCDC dc(wxGraphicsContext::Create(buffer));
        dc.SetUserScale(kSampleZoom, kSampleZoom);
        layout.Draw(dc, nullptr, ViewDefaults());
    });
    wxImage ui;
    {
        LayoutDrawLock lock;
        ui = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    }
    worker.join();
    const Rgb rail = ColourOf(layout.GetTracks().GetRoadStyles().GetStyle(0).railcol);
    EXPECT_TRUE(AnyPixelNear(buffer, wxRect(300, 55, 3, 3), rail, 40));
    EXPECT_TRUE(Near(RgbAt(buffer, 50, 20), fill, 2));
    int differing = 0;
    for (int y = 0; y < kSampleHeight; ++y)
        for (int x = 0; x < kSampleWidth; ++x)
            if (!Near(RgbAt(buffer, x, y), RgbAt(ui, x, y), 48))
                ++differing;
    EXPECT_LT(differing, kSampleWidth * kSampleHeight / 200);
}

// The trains lie over the network in their pictures: every car changes
// pixels within its bounds, and nothing changes elsewhere.
TEST_F(SampleDrawTest, TrainsShowInTheirPictures)
{
    const wxImage bare = Render(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    const wxImage img = RenderWithTrains(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    auto device = [](const CRect& r) {
        return wxRect(static_cast<int>(r.left * kSampleZoom), static_cast<int>(r.top * kSampleZoom),
                      static_cast<int>(r.Width() * kSampleZoom) + 1,
                      static_cast<int>(r.Height() * kSampleZoom) + 1);
    };
    std::vector<wxRect> cars;
    for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
        for (const Car& car : layout.GetTrains().GetTrainAt(i)->GetCars()) {
            ASSERT_FALSE(car.rect.IsRectEmpty());
            cars.push_back(device(car.rect));
        }
    ASSERT_EQ(cars.size(), 12u);
    for (const wxRect& r : cars) {
        int changed = 0;
        for (int y = std::max(0, r.y); y < std::min(kSampleHeight, r.GetBottom()); ++y)
            for (int x = std::max(0, r.x); x < std::min(kSampleWidth, r.GetRight()); ++x)
                if (!Near(RgbAt(img, x, y), RgbAt(bare, x, y), 8))
                    ++changed;
        EXPECT_GT(changed, 200) << r.x << "," << r.y;
    }
    int outside = 0;
    for (int y = 0; y < kSampleHeight; ++y)
        for (int x = 0; x < kSampleWidth; ++x) {
            bool inCar = false;
            for (const wxRect& r : cars)
                inCar = inCar || r.Contains(x, y);
            if (!inCar && !Near(RgbAt(img, x, y), RgbAt(bare, x, y), 8))
                ++outside;
        }
    EXPECT_EQ(outside, 0);
    // The lead diesel's picture is dark blue.
    const Car& lead = layout.GetTrains().GetTrainAt(0)->GetCars()[0];
    const CPoint c = lead.GetCarOutline().centre;
    EXPECT_TRUE(AnyPixelNear(img,
                             wxRect(static_cast<int>(c.x * kSampleZoom) - 2,
                                    static_cast<int>(c.y * kSampleZoom) - 2, 5, 5),
                             {0, 0, 170}, 60));
}

// A fresh render of the layout and its trains matches the stored picture.
TEST_F(SampleDrawTest, MatchesTheStoredPicture)
{
    const wxImage img = RenderWithTrains(layout, kSampleWidth, kSampleHeight, kSampleZoom);
    if (const char* out = std::getenv("VM_WRITE_SAMPLE_PICTURE"))
        img.SaveFile(out, wxBITMAP_TYPE_PNG);
    // A missing file must fail the test, not open the toolkit's log window.
    ASSERT_TRUE(wxFileExists(kSamplePicture));
    wxImage stored;
    {
        wxLogNull quiet;
        ASSERT_TRUE(stored.LoadFile(kSamplePicture, wxBITMAP_TYPE_PNG));
    }
    ASSERT_EQ(stored.GetWidth(), img.GetWidth());
    ASSERT_EQ(stored.GetHeight(), img.GetHeight());
    // Antialiasing and font versions may move single pixels; the picture as
    // a whole must stay.
    int differing = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (!Near(RgbAt(img, x, y), RgbAt(stored, x, y), 48))
                ++differing;
    EXPECT_LT(differing, img.GetWidth() * img.GetHeight() / 200);
}

namespace {

// A small layout built in code, 4000 square, drawn at a tenth.
class SmallDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout.SetWidth(4000);
        layout.SetHeight(4000);
    }
    int Junction(int x, int y) { return tracks().GetJxnList().GetAt(tracks().NewJxn(x, y, 0))->id; }
    Track* Piece(int a, int b)
    {
        Track* t =
            dynamic_cast<Track*>(tracks().GetTrackList().GetAt(tracks().NewTrack(a, b, false)));
        t->ResolveLinks();
        return t;
    }
    void Finish() { tracks().RebuildAllJxnLinks(); }
    Tracks& tracks() { return layout.GetTracks(); }
    wxImage Draw(const LayoutDrawOptions& v = ViewDefaults())
    {
        return Render(layout, 400, 400, 0.1, v);
    }
    bool IsFill(const wxImage& img, int x, int y)
    {
        return Near(RgbAt(img, x, y), ColourOf(layout.GetFillColor()), 2);
    }

    ScopedTestHome home;
    Layout layout;
};

} // namespace

// A piece that passes under a frame of tunnel tracks is hidden inside it;
// the frame's own inner pieces are drawn there, clipped to it.
TEST_F(SmallDrawTest, TunnelFramesClipTheNetwork)
{
    const int c[4] = {Junction(1000, 1000), Junction(3000, 1000), Junction(3000, 3000),
                      Junction(1000, 3000)};
    for (int i = 0; i < 4; ++i)
        Piece(c[i], c[(i + 1) % 4])->AddFlags(RRF_TUNNEL);
    Piece(Junction(500, 2000), Junction(3500, 2000)); // passes under
    const int edge = Junction(1000, 1500);
    Piece(Junction(500, 1500), edge);  // ends on the frame
    Piece(edge, Junction(2000, 1500)); // goes on inside
    Finish();
    layout.GroupFlaggedTracks();
    ASSERT_EQ(layout.GetTrackGroups().size(), 1u);

    const wxImage img = Draw();
    EXPECT_FALSE(IsFill(img, 70, 200));  // outside the frame
    EXPECT_TRUE(IsFill(img, 200, 200));  // under it
    EXPECT_FALSE(IsFill(img, 150, 150)); // the frame's inner piece
    EXPECT_FALSE(IsFill(img, 330, 200)); // out again

    layout.GetTrackGroups().clear();
    EXPECT_FALSE(IsFill(Draw(), 200, 200));
}

// The drawing waits for an edit that holds the lock, and so never shows
// the piece half moved.
TEST_F(SmallDrawTest, DrawingWaitsForAnEditUnderTheLock)
{
    const int a = Junction(1000, 1000), b = Junction(3000, 1000);
    Track* t = Piece(a, b);
    Finish();
    std::atomic<bool> editing{false};
    std::thread editor([&] {
        LayoutDrawLock lock;
        tracks().FindJxn(a)->SetPoint(CPoint(1000, 3000));
        t->ResolveLinks();
        editing = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tracks().FindJxn(b)->SetPoint(CPoint(3000, 3000));
        t->ResolveLinks();
    });
    while (!editing)
        std::this_thread::yield();
    const wxImage img = Draw();
    editor.join();
    EXPECT_TRUE(IsFill(img, 200, 200)); // the half-made diagonal never shows
    EXPECT_TRUE(IsFill(img, 200, 100));
    EXPECT_FALSE(IsFill(img, 200, 300));
}

// A selected piece shows its track line with the option off and no style
// asking for it; the next-switch mark goes when switches are not followed.
TEST_F(SmallDrawTest, SelectionAndNextSwitchMark)
{
    const int a = Junction(1000, 2000);
    Track* t = Piece(a, Junction(3000, 2000));
    Finish();
    LayoutDrawOptions bare = ViewDefaults();
    bare.tracks.rails = bare.tracks.roadbed = bare.tracks.ties = bare.tracks.labels = false;
    EXPECT_TRUE(IsFill(Draw(bare), 200, 200));
    t->Select();
    const Rgb line = RgbAt(Draw(bare), 200, 200);
    EXPECT_GT(line.b, 200);
    EXPECT_LT(line.r, 100);

    tracks().SetNextSwitchMark(a);
    wxBitmap bmp(40, 40, 24);
    {
        wxMemoryDC dc(bmp);
        GetSettings()[SettingNo::AutoFollowJxns].value = "1";
        tracks().Draw(dc, nullptr, {.nextSwitch = true});
        EXPECT_EQ(tracks().GetNextSwitchMark(), a);
        GetSettings()[SettingNo::AutoFollowJxns].value = "0";
        tracks().Draw(dc, nullptr, {.nextSwitch = true});
        EXPECT_EQ(tracks().GetNextSwitchMark(), -1);
    }
    GetSettings()[SettingNo::AutoFollowJxns].value = "1";
}

// The grid: red origin lines, black lines at the spacing, none for a
// spacing of 0; outline-only drawing shows neither grid nor border.
TEST_F(SmallDrawTest, GridBorderAndOutlineOnly)
{
    layout.SetWidth(2400);
    layout.SetHeight(1200);
    layout.SetGridOrigin(CPoint(0, 0));
    layout.SetGridSpacing(CSize(1200, 1200));
    LayoutDrawOptions withGrid = ViewDefaults();
    withGrid.grid = true;
    const wxImage img = Render(layout, 1200, 600, 0.5, withGrid);
    const Rgb red = RgbAt(img, 2, 300), black = RgbAt(img, 600, 300);
    EXPECT_TRUE(Near(red, {255, 0, 0}, 30)) << red.r << "," << red.g << "," << red.b;
    EXPECT_LT(black.r + black.g + black.b, 200);
    EXPECT_TRUE(Near(RgbAt(img, 1195, 300), {0, 0, 0}, 120)); // 8 inside the border
    EXPECT_TRUE(IsFill(img, 300, 300));

    layout.SetGridSpacing(CSize(0, 0));
    EXPECT_TRUE(IsFill(Render(layout, 1200, 600, 0.5, withGrid), 600, 300));

    layout.SetGridSpacing(CSize(1200, 1200));
    LayoutDrawOptions outline = withGrid;
    outline.outlineOnly = true;
    const wxImage bare = Render(layout, 1200, 600, 0.5, outline);
    EXPECT_TRUE(IsFill(bare, 600, 300));
    EXPECT_TRUE(IsFill(bare, 0, 300)); // no border
    EXPECT_FALSE(IsFill(img, 0, 590)); // the grid's left origin line
}

// A scenery grid below 1 unit (rounded) is not drawn (it used to divide by zero).
TEST_F(SmallDrawTest, SceneryGridBelowOneDrawsNothing)
{
    auto drawGrid = [&] {
        wxBitmap bmp(400, 400, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(0.1, 0.1);
            layout.DrawSceneryGridOver(dc, nullptr);
        }
        return bmp.ConvertToImage();
    };
    const Rgb grey = ColourOf(GetSettings().GetColor(SettingNo::SceneryGridColor));
    GetSettings().SetDouble(SettingNo::SceneryGridSize, 100.0);
    EXPECT_TRUE(AnyPixelNear(drawGrid(), wxRect(100, 100, 12, 12), grey, 40));
    for (double size : {0.4, 0.0, -10.0}) {
        GetSettings().SetDouble(SettingNo::SceneryGridSize, size);
        EXPECT_FALSE(AnyPixelNear(drawGrid(), wxRect(5, 5, 390, 390), grey, 40)) << size;
    }
    GetSettings().SetDouble(SettingNo::SceneryGridSize, 100.0);
}

// Label fonts are as high as the setting says in layout units, whatever
// the zoom they were made at.
TEST_F(SmallDrawTest, LabelFontHeightInLayoutUnits)
{
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    auto size = [&](double zoom) {
        dc.SetUserScale(zoom, zoom);
        tracks().DeleteLabelFont(false);
        const wxFont* f = tracks().GetLabelFont(dc, false);
        return f ? f->GetFractionalPointSize() : 0.0;
    };
    const double near = size(1.0), far = size(0.1);
    EXPECT_NEAR(near, far, near * 0.1);
    EXPECT_GT(near, 30.0); // 90 units: far above a screen font's size
    // The font is kept until it is dropped.
    EXPECT_EQ(tracks().GetLabelFont(dc, false), tracks().GetLabelFont(dc, false));
}

// An overpass is drawn again over the rest of the network: its roadbed
// covers the track line of a piece it crosses.
TEST_F(SmallDrawTest, OverpassLiesOverTheNetwork)
{
    Track* over = Piece(Junction(1000, 2000), Junction(3000, 2000));
    Track* under = Piece(Junction(2000, 1000), Junction(2000, 3000));
    Finish();
    under->Select();
    LayoutDrawOptions v = ViewDefaults();
    v.tracks.rails = v.tracks.ties = v.tracks.labels = false;
    auto isBlue = [](const Rgb& p) { return p.b > 200 && p.r < 100; };
    EXPECT_TRUE(isBlue(RgbAt(Draw(v), 200, 200)));
    over->AddFlags(RRF_OVERPASS);
    const wxImage img = Draw(v);
    EXPECT_FALSE(isBlue(RgbAt(img, 200, 200)));
    EXPECT_FALSE(IsFill(img, 200, 200));
    EXPECT_TRUE(isBlue(RgbAt(img, 200, 130))); // away from the overpass
}

// A caption is written near the bottom left; an empty one writes nothing.
TEST_F(SmallDrawTest, CaptionAtTheBottomLeft)
{
    LayoutDrawOptions v = ViewDefaults();
    const wxRect area(6, 340, 100, 56);
    auto hasInk = [&](const wxImage& img) { return AnyPixelNear(img, area, {0, 0, 0}, 100); };
    EXPECT_FALSE(hasInk(Draw(v)));
    v.caption = "Harbour Yard";
    layout.SetHeight(4000);
    // The stock font is sized in layout units, so draw at full size.
    const wxImage img = Render(layout, 400, 400, 1.0, v, nullptr, CPoint(0, 3600));
    EXPECT_TRUE(AnyPixelNear(img, wxRect(80, 300, 200, 60), {0, 0, 0}, 100));
}

// Numbers: a junction with links in red, a curve centre in black, pieces in
// blue; none without the option.
TEST_F(SmallDrawTest, ObjectNumbersInTheirColours)
{
    const int a = Junction(1000, 2000);
    Piece(a, Junction(3000, 2000));
    tracks().NewCtr(2000, 3000, 400);
    Finish();
    LayoutDrawOptions v = ViewDefaults();
    v.tracks.rails = v.tracks.roadbed = v.tracks.ties = v.tracks.labels = false;
    const wxRect atJxn(88, 188, 24, 24), atCtr(188, 288, 24, 24), atPiece(188, 188, 24, 24);
    const Rgb red{255, 0, 0}, black{0, 0, 0}, blue{0, 0, 255};
    const wxImage none = Draw(v);
    EXPECT_FALSE(AnyPixelNear(none, atJxn, red, 80));
    EXPECT_FALSE(AnyPixelNear(none, atCtr, black, 80));
    EXPECT_FALSE(AnyPixelNear(none, atPiece, blue, 80));
    v.tracks.numbers = true;
    const wxImage img = Draw(v);
    EXPECT_TRUE(AnyPixelNear(img, atJxn, red, 80));
    EXPECT_TRUE(AnyPixelNear(img, atCtr, black, 80));
    EXPECT_TRUE(AnyPixelNear(img, atPiece, blue, 80));
}

} // namespace layout_draw_test
