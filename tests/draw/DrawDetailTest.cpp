// The shortcuts of the network drawing lose nothing a user sees: ties and
// rails merged at a far zoom against every tie and rail, a tile drawn
// through the spatial index against the same place of the whole drawing,
// pieces that move or settings that change after the index was built, and
// text too small to read drawn as faint bars.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/TestHome.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "scenery/DrawUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"

namespace {

// A 12000 x 8000 layout: three rows of straight pieces, a curve joining
// two of them and a turnout with a diverging piece, in the default style.
//
//   j0 ─ ─ ─ ─ ─ ─ ─ ─ ─ j8          (row 0, eight pieces)
//   j9 ─ ─ ─ ─ ─ ─ ─ ─ ─ j17 ╮       (row 1, curve to row 2)
//   j18 ─ ─ ─ ─ ─ ─ ─ ─ ─ j26 ╯
//          ╲ (diverging from j20)
class DrawDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout.SetWidth(12000);
        layout.SetHeight(8000);
        Tracks& t = layout.GetTracks();
        std::vector<std::vector<int>> rows;
        for (int row = 0; row < 3; ++row) {
            std::vector<int> jxns;
            for (int i = 0; i <= 8; ++i)
                jxns.push_back(AddJxn(t, 1000 + i * 1200, 1500 + row * 2000));
            for (int i = 0; i < 8; ++i)
                AddTrack(t, jxns[i], jxns[i + 1]);
            rows.push_back(jxns);
        }
        t.NewCurve(rows[1][8], rows[2][8], CPoint(10600, 4500), 1000, false, false);
        AddTrack(t, rows[2][2], AddJxn(t, 5000, 7000));
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
        moving = rows[2][4];
    }

    wxImage Render(int width, int height, double zoom, const CPoint& origin, const CRect* clip,
                   bool levelOfDetail = true)
    {
        return RenderOf(layout, width, height, zoom, origin, clip, levelOfDetail);
    }

    static wxImage RenderOf(Layout& layout, int width, int height, double zoom,
                            const CPoint& origin, const CRect* clip, bool levelOfDetail,
                            const std::function<void(TrackDrawOptions&)>& adjust = {})
    {
        wxBitmap bmp(width, height, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(zoom, zoom);
            dc.SetLogicalOrigin(origin.x, origin.y);
            LayoutDrawOptions options{.tracks = TrackDrawOptions::ViewDefaults()};
            options.tracks.levelOfDetail = levelOfDetail;
            if (adjust)
                adjust(options.tracks);
            layout.Draw(dc, clip, options);
        }
        return bmp.ConvertToImage();
    }

    ScopedTestHome home;
    Layout layout;
    int moving = 0;
};

// Pixels with ink in the rectangle of the picture.
int InkIn(const wxImage& img, const wxRect& r)
{
    int ink = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, img.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, img.GetWidth()); ++x)
            ink += img.GetRed(x, y) < 230 || img.GetGreen(x, y) < 230 || img.GetBlue(x, y) < 230;
    return ink;
}

struct Difference {
    double meanPerChannel = 0; // 0 … 255
    int farPixels = 0;          // some channel off by more than 64
    int inkPixels = 0;          // not white in the first picture
    int largest = 0;            // the largest difference of a channel
};

Difference Compare(const wxImage& a, const wxImage& b)
{
    Difference d;
    double sum = 0;
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    const int n = a.GetWidth() * a.GetHeight();
    for (int i = 0; i < n; ++i) {
        bool far = false, ink = false;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(pa[3 * i + c] - pb[3 * i + c]);
            sum += diff;
            d.largest = std::max(d.largest, diff);
            far = far || diff > 64;
            ink = ink || pa[3 * i + c] < 250;
        }
        d.farPixels += far;
        d.inkPixels += ink;
    }
    d.meanPerChannel = sum / (3.0 * n);
    return d;
}

// A 12000 x 8000 layout of 60 scenery shapes only (rectangles and
// ellipses, turned, framed, hatched), ten to a row 1100 units apart.
void AddSmallShapes(Layout& shapes)
{
    shapes.SetWidth(12000);
    shapes.SetHeight(8000);
    Tracks& t = shapes.GetTracks();
    for (int i = 0; i < 60; ++i) {
        const int x = 600 + (i % 10) * 1100, y = 800 + (i / 10) * 1200;
        const CRect r(x, y, x + 300 + (i % 4) * 80, y + 160 + (i % 3) * 40);
        ScnObj* s = ScnObj::ScnObjInRect(&t, r, i % 2 ? SCN_ELLIPSE : SCN_RECT);
        ScnObjStyle& style = s->GetStyle();
        style.fill.kind = i % 5 == 0 ? 2 : 1;
        style.fill.color = RGB(40 + i * 3, 160, 60 + i * 2);
        style.fill.hatch = RGB(0, 90, 0);
        style.fill.hatchType = i % 6;
        style.line.color = RGB(60, 60, 60);
        style.lineWidth = i % 3 == 0 ? 0 : 8;
        if (i % 4 == 1)
            s->SetRotation((i * 37) % 360);
        s->ResolveLinks();
        t.GetScenery().Append(s);
    }
}

} // namespace

// The whole layout at zooms where ties run together (and rails merge) looks
// as it does with every tie and rail drawn: a few pixels of the edges at most.
TEST_F(DrawDetailTest, FarViewWithTheShortcutLooksLikeTheFullDrawing)
{
    for (const double zoom : {0.02, 0.04, 0.07}) {
        const int w = static_cast<int>(12000 * zoom), h = static_cast<int>(8000 * zoom);
        const wxImage fast = Render(w, h, zoom, CPoint(), nullptr, true);
        const wxImage full = Render(w, h, zoom, CPoint(), nullptr, false);
        const Difference d = Compare(full, fast);
        EXPECT_GT(d.inkPixels, w * h / 50) << zoom; // the network is there
        EXPECT_LT(d.meanPerChannel, 3.0) << zoom;
        EXPECT_LT(d.farPixels, d.inkPixels / 20) << zoom;
    }
}

// A tile drawn with its clip through the spatial index has the pixels of
// the same place of the whole drawing, also after a junction far away moved
// into the tile with the ends of its pieces: the index is built again, never
// left with the old bounds.
TEST_F(DrawDetailTest, TileMatchesTheWholeDrawingAfterAPieceMoved)
{
    constexpr double kZoom = 0.25;
    const CPoint origin(5400, 1000); // the tile holds junction 4 of row 0
    const CRect clip(origin.x, origin.y, origin.x + 1024, origin.y + 1024);
    auto tile = [&] { return Render(256, 256, kZoom, origin, &clip); };
    auto expectSame = [&](const char* when) {
        const wxImage whole = Render(3000, 2000, kZoom, CPoint(), nullptr);
        const Difference d =
            Compare(whole.GetSubImage(wxRect(origin.x / 4, origin.y / 4, 256, 256)), tile());
        EXPECT_GT(d.inkPixels, 1000) << when;
        EXPECT_LE(d.farPixels, 40) << when;
    };
    expectSame("first drawing");
    const wxImage before = tile();

    // Junction 4 of row 2, 4000 units below, comes up into the tile.
    Tracks& t = layout.GetTracks();
    Jxn* j = t.FindJxn(moving);
    ASSERT_NE(j, nullptr);
    j->SetPoint(CPoint(5900, 1900));
    t.ResolveAllLinks();
    expectSame("moved into the tile");
    EXPECT_GT(Compare(before, tile()).farPixels, 50);
    j->SetPoint(CPoint(5800, 5500));
    t.ResolveAllLinks();
    expectSame("moved back");
    EXPECT_LE(Compare(before, tile()).farPixels, 40);
}

// Junction bounds follow the setting texts as soon as they change, though
// they are no longer parsed on every call.
TEST_F(DrawDetailTest, JunctionBoundsFollowTheirSettings)
{
    SettingGuard hilite{SettingNo::HiliteSize};
    SettingGuard dist{SettingNo::DistFromSwitch};
    Jxn* j = layout.GetTracks().FindJxn(moving);
    ASSERT_NE(j, nullptr);
    struct Case {
        const char* hiliteSize;
        const char* distFromSwitch;
        int half;
    };
    for (const Case& c : {Case{"34", "180", 214}, Case{"50", "180", 230}, Case{"x", "180", 180},
                          Case{"0", "0", 6}, Case{"34", "180", 214}}) {
        GetSettings()[SettingNo::HiliteSize].value = c.hiliteSize;
        GetSettings()[SettingNo::DistFromSwitch].value = c.distFromSwitch;
        CRect b;
        j->GetBounds(b);
        EXPECT_EQ(b.Width(), 2 * c.half) << c.hiliteSize << " " << c.distFromSwitch;
    }
}

// Texts of the scenery (one line, turned, a wrapped block) and track labels:
// too small to read they are faint bars where their letters would smudge,
// close to the drawing of every glyph; big enough to read they are drawn
// exactly as without the shortcut.
TEST_F(DrawDetailTest, UnreadableTextIsABarAndReadableTextIsUnchanged)
{
    Tracks& t = layout.GetTracks();
    struct Text {
        CRect r;
        const char* text;
        double degrees;
        bool wrap;
    };
    const Text texts[] = {
        {CRect(1500, 2300, 4500, 2700), "Engine House Number Twelve", 0, false},
        {CRect(6000, 2300, 9000, 2700), "Freight Depot", 30, false},
        {CRect(2000, 6200, 3800, 7400), "Coal Tower and Sand House", 0, true},
    };
    std::vector<wxRect> areas;
    for (const Text& x : texts) {
        ScnObj* s = ScnObj::ScnObjInRect(&t, x.r, SCN_TEXT);
        s->GetStyle().txtcolor = 0;
        s->GetStyle().wrap = x.wrap;
        s->SetText(x.text);
        s->SetRotation(x.degrees);
        s->ResolveLinks();
        t.GetScenery().Append(s);
        areas.push_back(wxRect(x.r.left, x.r.top - 800, x.r.Width(), x.r.Height() + 1600));
    }
    int labelled = 0;
    for (CObj* obj : t.GetTrackList().Items())
        if (auto* piece = dynamic_cast<Track*>(obj); piece && labelled++ % 3 == 0)
            piece->SetTag("Main 7");

    for (const double zoom : {0.03, 0.04}) {
        const int w = static_cast<int>(12000 * zoom), h = static_cast<int>(8000 * zoom);
        const wxImage fast = Render(w, h, zoom, CPoint(), nullptr, true);
        const wxImage full = Render(w, h, zoom, CPoint(), nullptr, false);
        const Difference d = Compare(full, fast);
        EXPECT_LT(d.meanPerChannel, 3.0) << zoom;
        EXPECT_LT(d.farPixels, d.inkPixels / 20) << zoom;
        for (const wxRect& a : areas) {
            const wxRect px(a.x * zoom, a.y * zoom, a.width * zoom, a.height * zoom);
            const int letters = InkIn(full, px), bar = InkIn(fast, px);
            EXPECT_GT(letters, 5) << zoom;
            EXPECT_GT(bar, letters / 3) << zoom; // a bar, not nothing
            EXPECT_LT(bar, letters * 3) << zoom;
        }
    }
    // Lines of 12 and 50 pixels are read: the same letters either way, kept
    // as pictures or not (ties merge at the far zoom, so there only the
    // texts' own rectangles count).
    for (const double zoom : {0.06, 0.25}) {
        const wxImage fast = Render(900, 600, zoom, CPoint(1000, 1000), nullptr, true);
        const wxImage full = Render(900, 600, zoom, CPoint(1000, 1000), nullptr, false);
        for (const Text& x : texts) {
            const wxRect px((x.r.left - 1000) * zoom, (x.r.top - 1000) * zoom, x.r.Width() * zoom,
                            x.r.Height() * zoom);
            if (!wxRect(0, 0, 900, 600).Contains(px))
                continue;
            const Difference d = Compare(full.GetSubImage(px), fast.GetSubImage(px));
            EXPECT_GT(d.inkPixels, 10) << zoom << " " << x.text;
            // The letters alike; a shape under them, kept as a picture,
            // may differ by a rounding at an edge.
            EXPECT_LE(d.largest, 2) << zoom << " " << x.text;
        }
        if (zoom >= 0.25)
            EXPECT_EQ(Compare(full, fast).meanPerChannel, 0.0);
        // Short lines are kept as pictures in a far view: drawn again, the same.
        const wxImage again = Render(900, 600, zoom, CPoint(1000, 1000), nullptr, true);
        EXPECT_EQ(Compare(fast, again).meanPerChannel, 0.0) << zoom;
    }
}

// Small shapes of the scenery (rectangles and ellipses, turned, framed,
// hatched) in a far view have coarser edges with the shortcut: a shade at
// an edge pixel, never a shape lost or moved. Shapes large on the screen
// have their full edges, laid down as kept pictures: the same but for a
// shade at the few edge pixels where fill and frame overlap.
TEST_F(DrawDetailTest, SmallShapesWithCoarseEdgesLookLikeTheFullDrawing)
{
    // A layout of its own: the track network has shortcuts of its own.
    Layout shapes;
    AddSmallShapes(shapes);
    auto render = [&](int width, int height, double zoom, const CPoint& origin, bool shortcut) {
        return RenderOf(shapes, width, height, zoom, origin, nullptr, shortcut);
    };
    for (const double zoom : {0.04, 0.07}) {
        const int w = static_cast<int>(12000 * zoom), h = static_cast<int>(8000 * zoom);
        const wxImage fast = render(w, h, zoom, CPoint(), true);
        const wxImage full = render(w, h, zoom, CPoint(), false);
        const Difference d = Compare(full, fast);
        EXPECT_GT(d.inkPixels, w * h / 40) << zoom; // the shapes are there
        EXPECT_LT(d.meanPerChannel, 0.5) << zoom;
        EXPECT_LT(d.farPixels, d.inkPixels / 50) << zoom;
        // Each shape keeps its place and size.
        for (int i = 0; i < 60; ++i) {
            const int x = 600 + (i % 10) * 1100, y = 800 + (i / 10) * 1200;
            const wxRect px((x - 300) * zoom, (y - 300) * zoom, 1000 * zoom, 800 * zoom);
            const int ink = InkIn(full, px);
            EXPECT_GT(ink, 20) << zoom << " " << i;
            EXPECT_NEAR(InkIn(fast, px), ink, 3 + ink / 12) << zoom << " " << i;
        }
    }
    // At a quarter the shapes are 75 pixels and more across.
    const wxImage fast = render(1000, 700, 0.25, CPoint(400, 600), true);
    const wxImage full = render(1000, 700, 0.25, CPoint(400, 600), false);
    const Difference d = Compare(full, fast);
    EXPECT_GT(d.inkPixels, 10000);
    EXPECT_LT(d.meanPerChannel, 0.01);
    EXPECT_EQ(d.farPixels, 0);
}

// A far view keeps the small shapes it drew as pictures and lays them down
// again: the next drawing is the same to the pixel, also moved by whole
// hatch cells or clipped; a shape that changes, or a place within a pixel
// never drawn at before, is drawn anew and still looks like the full drawing.
TEST_F(DrawDetailTest, KeptSmallShapesFollowTheirPlaceAndStyle)
{
    Layout shapes;
    AddSmallShapes(shapes);
    constexpr double kZoom = 0.04;
    const int w = static_cast<int>(12000 * kZoom), h = static_cast<int>(8000 * kZoom);
    auto render = [&](const CPoint& origin, bool shortcut) {
        return RenderOf(shapes, w, h, kZoom, origin, nullptr, shortcut);
    };
    const wxImage first = render(CPoint(), true);
    EXPECT_EQ(Compare(first, render(CPoint(), true)).meanPerChannel, 0.0);

    // 200 units are 8 pixels: every shape moves by one hatch cell.
    const wxImage moved = render(CPoint(200, 200), true);
    const wxImage before = first.GetSubImage(wxRect(8, 8, w - 8, h - 8));
    EXPECT_EQ(Compare(before, moved.GetSubImage(wxRect(0, 0, w - 8, h - 8))).meanPerChannel, 0.0);

    // Clipped to a part of the view, as a tile is: the same pixels inside,
    // none outside.
    const CRect clip(2000, 1500, 7000, 5200);
    wxBitmap bmp(w, h, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(kZoom, kZoom);
        dc.SetClippingRegion(clip.left, clip.top, clip.Width(), clip.Height());
        LayoutDrawOptions options{.tracks = TrackDrawOptions::ViewDefaults()};
        shapes.Draw(dc, &clip, options);
    }
    const wxImage clipped = bmp.ConvertToImage();
    const wxRect inside(81, 61, 198, 146);
    EXPECT_EQ(Compare(first.GetSubImage(inside), clipped.GetSubImage(inside)).meanPerChannel, 0.0);
    EXPECT_EQ(InkIn(clipped, wxRect(0, 0, 78, h)) + InkIn(clipped, wxRect(0, 0, w, 58)), 0);
    EXPECT_GT(InkIn(first, wxRect(0, 0, 78, h)), 100);

    struct Case {
        const char* what;
        CPoint origin;
        bool recolour;
    };
    for (const Case& c : {Case{"a third of a pixel over", CPoint(8, 8), false},
                          Case{"new colours", CPoint(), true}}) {
        if (c.recolour) {
            for (CObj* obj : shapes.GetTracks().GetScenery().Items())
                if (auto* s = dynamic_cast<ScnObj*>(obj))
                    s->GetStyle().fill.color = RGB(200, 30, 30);
            // As an edit made through the program says.
            shapes.GetTracks().NoteDrawingChanged();
        }
        const wxImage fast = render(c.origin, true);
        const wxImage full = render(c.origin, false);
        const Difference d = Compare(full, fast);
        // Red on white shows the coarse edges more than the greens above.
        EXPECT_GT(d.inkPixels, w * h / 40) << c.what;
        EXPECT_LT(d.meanPerChannel, 1.0) << c.what;
        EXPECT_LT(d.farPixels, d.inkPixels / 25) << c.what;
        if (c.recolour)
            EXPECT_GT(Compare(first, fast).farPixels, d.inkPixels / 4) << c.what;
    }
}

// Kept pictures are dropped all at once when they outgrow their memory,
// which the pictures kept after them reuse: shapes drawn at two dozen zooms,
// a few megapixels of pictures, then at the first zoom again look as they
// did the first time, as do bars of text too small to read.
TEST_F(DrawDetailTest, KeptPicturesDrawnPastTheirMemoryComeBackAlike)
{
    Layout shapes;
    AddSmallShapes(shapes);
    int n = 0;
    for (CObj* obj : shapes.GetTracks().GetScenery().Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && n++ % 3 == 0)
            s->SetText("Freight house and team track");
    auto render = [&](double zoom) {
        return RenderOf(shapes, 1200, 900, zoom, CPoint(), nullptr, true);
    };
    const wxImage first = render(0.07);
    for (int i = 0; i < 24; ++i)
        render(0.2 + 0.005 * i);
    const Difference d = Compare(first, render(0.07));
    EXPECT_EQ(d.meanPerChannel, 0.0);
    EXPECT_GT(d.inkPixels, 1000);
}

// At a zoom where the rails merge into one line at least as wide as the
// band the ties make, the band lies under that line and is left out: the
// view is the same without ties. Without rails over it the band shows.
TEST_F(DrawDetailTest, TieBandUnderMergedRailsIsLeftOut)
{
    constexpr double kZoom = 0.02;
    const int w = static_cast<int>(12000 * kZoom), h = static_cast<int>(8000 * kZoom);
    auto render = [&](bool ties, bool rails) {
        return RenderOf(layout, w, h, kZoom, CPoint(), nullptr, true,
                        [&](TrackDrawOptions& o) {
                            o.ties = ties;
                            o.rails = rails;
                        });
    };
    EXPECT_EQ(Compare(render(false, true), render(true, true)).meanPerChannel, 0.0);
    EXPECT_GT(Compare(render(false, false), render(true, false)).largest, 20);
}

// Far out the ground of the network is made once per zoom and laid again
// while the view moves: whole pixels over it is the same picture moved,
// a fraction of a pixel over it still looks like the full drawing. An edit
// noted afterwards, and an object added or removed, show at once.
TEST_F(DrawDetailTest, FarViewGroundIsKeptPerZoomAndRedrawnAfterAnEdit)
{
    AddSmallShapes(layout);
    Tracks& t = layout.GetTracks();
    constexpr double kZoom = 0.04;
    const int w = static_cast<int>(12000 * kZoom), h = static_cast<int>(8000 * kZoom);
    auto render = [&](const CPoint& origin, bool shortcut = true) {
        return Render(w, h, kZoom, origin, nullptr, shortcut);
    };
    const wxImage first = render(CPoint());
    const int made = t.FarViewPicturesMade();
    EXPECT_GE(made, 1);
    EXPECT_EQ(Compare(first, render(CPoint())).meanPerChannel, 0.0);

    // 500 units are 20 pixels.
    const wxImage moved = render(CPoint(500, 500));
    EXPECT_EQ(Compare(first.GetSubImage(wxRect(20, 20, w - 20, h - 20)),
                      moved.GetSubImage(wxRect(0, 0, w - 20, h - 20)))
                  .meanPerChannel,
              0.0);
    const Difference shifted = Compare(render(CPoint(13, 13), false), render(CPoint(13, 13)));
    EXPECT_GT(shifted.inkPixels, w * h / 40);
    EXPECT_LT(shifted.meanPerChannel, 3.0);
    EXPECT_LT(shifted.farPixels, shifted.inkPixels / 20);
    EXPECT_EQ(t.FarViewPicturesMade(), made);

    // A shape turns red where it stood.
    auto* shape = dynamic_cast<ScnObj*>(t.GetScenery().Items().front());
    ASSERT_NE(shape, nullptr);
    CRect b;
    shape->GetBounds(b);
    b.NormalizeRect();
    const wxPoint centre(static_cast<int>(b.CenterPoint().x * kZoom),
                         static_cast<int>(b.CenterPoint().y * kZoom));
    auto redAt = [&](const wxImage& img) {
        return img.GetRed(centre.x, centre.y) > 150 && img.GetGreen(centre.x, centre.y) < 80;
    };
    EXPECT_FALSE(redAt(first));
    shape->GetStyle().fill.color = RGB(220, 20, 20);
    shape->GetStyle().fill.kind = 1;
    t.NoteDrawingChanged();
    EXPECT_TRUE(redAt(render(CPoint())));
    EXPECT_GT(t.FarViewPicturesMade(), made);

    // Removed from the list without a word, it is gone from the picture.
    t.GetScenery().RemoveAt(0);
    EXPECT_FALSE(redAt(render(CPoint())));
    delete shape;
}
