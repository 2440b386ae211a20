// The tiled render cache: tile geometry and indexes, what a tile shows,
// composition from cached tiles, re-rendering after edits, eviction when
// images cannot be made, damage-only repaints and the coalesced Refresh.
#include <gtest/gtest.h>

#include <memory>

#include "common/TestHome.h"
#include "foundation/Settings.h"
#include "track/TrackFixtures.h"
#include "view/PlateSys.h"
#include "view/PlateTestSupport.h"

namespace {

const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);
constexpr COLORREF kFill = RGB(10, 200, 10);

// Scale 0.5, client 200 x 150 and a margin of 100 pixels: tiles are
// 800 x 700 units and tile (0, 0) starts at (-200, -200).
class PlateSysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettings()[SettingNo::TileEdgeMargin].value = "100";
        GetSettings()[SettingNo::WindowFillColor].value = "12648447"; // RGB(255, 255, 192)
        GetSettings()[SettingNo::UseBackgrTiling].value = "0";
    }

    std::unique_ptr<CPlateSys> Make(const wxImage* picture = nullptr,
                                    BackgroundPlacement place = {})
    {
        place.layoutWidth = host.layout.cx;
        place.layoutHeight = host.layout.cy;
        auto layer = [this](wxDC& dc, const CRect& clip) {
            ++layerCalls;
            lastClip = clip;
            FillLogical(dc, CRect(100, 100, 150, 150), colour);
        };
        auto overlay = [this](wxDC& dc, const CRect&) {
            if (trainAt)
                FillLogical(dc, *trainAt, *wxBLACK);
        };
        auto sys = std::make_unique<CPlateSys>(host, picture, kFill, place, layer, overlay,
                                               wxRect(wxPoint(0, 0), host.client));
        EXPECT_TRUE(sys->AllocateFront());
        return sys;
    }

    // What a paint of the visible area shows in the window.
    wxImage Show(CPlateSys& sys)
    {
        wxBitmap window(host.client.x, host.client.y, 24);
        {
            wxMemoryDC dc(window);
            sys.PaintToScreen(dc, sys.GetVisibleArea());
        }
        return window.ConvertToImage();
    }

    ScopedTestHome home;
    SettingGuard margin{SettingNo::TileEdgeMargin};
    SettingGuard window{SettingNo::WindowFillColor};
    SettingGuard tiling{SettingNo::UseBackgrTiling};
    FakePlateHost host;
    std::atomic<int> layerCalls{0};
    CRect lastClip;
    wxColour colour = kRed;
    std::optional<CRect> trainAt;
};

} // namespace

TEST_F(PlateSysTest, TileGeometryAndIndexesOnBothSidesOfTheOrigin)
{
    auto sys = Make();
    const TileGeometry& g = sys->GetGeometry();
    EXPECT_EQ(g.origin, CPoint(-200, -200));
    EXPECT_EQ(g.tileWidth, 800);
    EXPECT_EQ(g.tileHeight, 700);
    // A tile's left edge belongs to it, left of the origin as well.
    const struct {
        int x, column;
    } cases[] = {{-200, 0}, {599, 0}, {600, 1}, {-201, -1}, {-1000, -1}, {-1001, -2}, {2199, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(g.ColumnOf(c.x), c.column) << c.x;
    EXPECT_EQ(g.RowOf(-900), -1);
    EXPECT_EQ(g.RowOf(-901), -2);
    EXPECT_EQ(g.TileRect(-1, 2), CRect(-1000, 1200, -200, 1900));
    // Every tile image is the client area plus the margins (and one pixel
    // of overlap with its neighbour).
    CTilePlate* tile = sys->GetTiles().GetOrCreate(-1, -1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetImage().GetSize(), wxSize(401, 351));
}

// Outside the layout the window colour; inside it the fill colour or the
// picture on its placement; the layers over both.
TEST_F(PlateSysTest, TileShowsWindowColourFillPictureAndLayers)
{
    host.layout = CSize(300, 200);
    wxImage green(60, 40);
    green.SetRGB(wxRect(0, 0, 60, 40), 0, 255, 0);
    const Rgb window{255, 255, 192}, fill = RgbOf(kFill), pic{0, 255, 0}, red{255, 0, 0};
    const struct {
        const char* name;
        bool picture;
        CPoint origin;
        CSize size;
        CPoint probe; // layout units
        Rgb expected;
    } cases[] = {
        {"outside", false, {}, {}, {-100, -100}, window},
        {"right of the layout", false, {}, {}, {320, 50}, window},
        {"fill", false, {}, {}, {50, 50}, fill},
        {"layer", false, {}, {}, {120, 120}, red},
        {"whole picture, no size", true, {}, {}, {250, 150}, pic},
        {"whole picture, layout size", true, {0, 0}, {300, 200}, {250, 150}, pic},
        {"placed picture inside", true, {0, 0}, {100, 100}, {50, 50}, pic},
        {"placed picture leaves fill", true, {0, 0}, {100, 100}, {250, 150}, fill},
        {"moved picture", true, {200, 0}, {100, 100}, {250, 50}, pic},
        {"moved picture leaves fill", true, {200, 0}, {100, 100}, {50, 50}, fill},
    };
    for (const auto& c : cases) {
        BackgroundPlacement place;
        place.origin = c.origin;
        place.size = c.size;
        auto sys = Make(c.picture ? &green : nullptr, place);
        CTilePlate* tile = sys->GetTiles().GetOrCreate(0, 0);
        ASSERT_NE(tile, nullptr);
        tile->RenderWhole();
        const wxImage img = tile->GetImage().ConvertToImage();
        const int px = (c.probe.x + 200) / 2, py = (c.probe.y + 200) / 2;
        EXPECT_EQ(PixelOf(img, px, py), c.expected) << c.name;
    }
}

TEST_F(PlateSysTest, PaintsComposeFromTilesDrawnOnce)
{
    auto sys = Make();
    wxImage shown = Show(*sys);
    EXPECT_EQ(PixelOf(shown, 60, 60), (Rgb{255, 0, 0})); // layout (120, 120)
    EXPECT_EQ(PixelOf(shown, 20, 20), RgbOf(kFill));
    EXPECT_EQ(sys->stats.tilesRendered, 1);
    trainAt = CRect(20, 20, 40, 40);
    shown = Show(*sys);
    EXPECT_EQ(sys->stats.tilesRendered, 1); // reused
    EXPECT_EQ(PixelOf(shown, 15, 15), (Rgb{0, 0, 0})); // the overlay is drawn over the tiles
    EXPECT_EQ(layerCalls, 1);

    // Scrolled so that the visible area meets four tiles.
    host.mapping.origin = wxPoint(-200, -200);
    shown = Show(*sys);
    EXPECT_EQ(sys->GetTiles().GetCount(), 4);
    EXPECT_EQ(sys->stats.tilesRendered, 4);
    EXPECT_EQ(PixelOf(shown, 150, 100), RgbOf(kFill)); // layout (700, 600), tile (1, 1)
}

TEST_F(PlateSysTest, EditsRedrawTheirRectangleAndMarkHiddenTilesStale)
{
    auto sys = Make();
    Show(*sys);
    host.mapping.origin = wxPoint(-450, -400); // tile (1, 1) alone on screen
    Show(*sys);
    host.mapping.origin = wxPoint(0, 0);
    ASSERT_EQ(sys->GetTiles().GetCount(), 2);

    colour = kBlue;
    const CRect edit(100, 100, 150, 150);
    EXPECT_EQ(host.editsNoted, 0);
    sys->Paint(edit, 2);
    EXPECT_EQ(lastClip, edit); // only the edited part is drawn again
    // What the layout's drawing kept of the old state is stale too.
    EXPECT_EQ(host.editsNoted, 1);
    EXPECT_EQ(PixelOf(Show(*sys), 60, 60), (Rgb{0, 0, 255}));

    // An edit off screen: the hidden tile is drawn anew when it shows again.
    const int before = sys->stats.tilesRendered;
    sys->Paint(CRect(700, 600, 750, 650), 2);
    EXPECT_EQ(sys->stats.tilesRendered, before); // nothing on screen met it
    EXPECT_FALSE(sys->GetTiles().GetPlate(1, 1)->rendered);
    EXPECT_TRUE(sys->GetTiles().GetPlate(0, 0)->rendered);
    host.mapping.origin = wxPoint(-450, -400);
    Show(*sys);
    EXPECT_EQ(sys->stats.tilesRendered, before + 1);

    // The whole layout: every tile on screen drawn whole.
    host.mapping.origin = wxPoint(0, 0);
    sys->Paint(CRect(0, 0, host.layout.cx, host.layout.cy), 1);
    EXPECT_EQ(lastClip, CRect(0, 0, 600, 500)); // tile (0, 0) within the layout
}

// A moving train damages its old and new bounds: only the tiles meeting
// them are copied, none is drawn again.
TEST_F(PlateSysTest, DamagedRectanglesRecomposeOnlyTheTilesTheyMeet)
{
    auto sys = Make();
    host.mapping.origin = wxPoint(-200, -200); // four tiles on screen
    Show(*sys);
    const PlateStats warm = sys->stats;
    wxBitmap window(host.client.x, host.client.y, 24);
    wxMemoryDC dc(window);
    trainAt = CRect(660, 660, 680, 680);
    sys->PaintDamaged(dc, {CRect(650, 650, 670, 670), CRect(660, 660, 680, 680)});
    EXPECT_EQ(sys->stats.tilesRendered, warm.tilesRendered);
    EXPECT_EQ(sys->stats.tilesBlitted, warm.tilesBlitted + 1);
    // Damage across the corner of four tiles copies those four.
    sys->PaintDamaged(dc, {CRect(590, 490, 610, 510)});
    EXPECT_EQ(sys->stats.tilesBlitted, warm.tilesBlitted + 5);
    dc.SelectObject(wxNullBitmap);
    const wxImage img = window.ConvertToImage();
    EXPECT_EQ(PixelOf(img, (670 - 400) / 2, (670 - 400) / 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(sys->stats.tilesRendered, warm.tilesRendered);
}

TEST_F(PlateSysTest, FailedAllocationsEvictTheFiveOldestTiles)
{
    auto sys = Make();
    CTileSet& tiles = sys->GetTiles();
    sys->allocGate = [&](const wxSize&) { return tiles.GetCount() < 6; };
    for (int c = 0; c < 6; ++c)
        ASSERT_NE(tiles.GetOrCreate(0, c), nullptr);
    ASSERT_NE(tiles.GetOrCreate(1, 0), nullptr);
    ASSERT_EQ(tiles.GetCount(), 2);
    EXPECT_EQ(tiles.Find(0, 5), 0); // the youngest of the old ones stays
    EXPECT_EQ(tiles.Find(1, 0), 1);

    // Still no room: the tile is left out and the paint goes on.
    sys->allocGate = [](const wxSize&) { return false; };
    EXPECT_EQ(tiles.GetOrCreate(2, 2), nullptr);
    EXPECT_EQ(tiles.GetCount(), 0);
    Show(*sys);
    EXPECT_EQ(tiles.GetCount(), 0);

    // A paint never evicts a tile it is about to copy.
    sys->allocGate = [&](const wxSize&) { return tiles.GetCount() < 3; };
    tiles.GetOrCreate(5, 5);
    host.mapping.origin = wxPoint(-200, -200);
    Show(*sys);
    EXPECT_EQ(tiles.Find(5, 5), -1);
    EXPECT_GE(tiles.GetCount(), 2);
}

TEST_F(PlateSysTest, MissingTilesAreTheRingAroundTheRectangle)
{
    auto sys = Make();
    std::vector<TileIndex> missing;
    const CRect inTile22(1500, 1300, 1600, 1400);
    ASSERT_TRUE(sys->GetTiles().GetOrCreate(2, 2));
    ASSERT_TRUE(sys->FindMissingTiles(inTile22, missing));
    ASSERT_EQ(missing.size(), 8u);
    EXPECT_EQ(missing[0], (TileIndex{1, 1}));
    EXPECT_EQ(missing[1], (TileIndex{2, 1})); // columns outer, rows inner
    EXPECT_EQ(missing.back(), (TileIndex{3, 3}));
    // A ring that reaches index -1 is dropped whole.
    EXPECT_FALSE(sys->FindMissingTiles(CRect(0, 0, 100, 100), missing));
    EXPECT_TRUE(missing.empty());
}

TEST_F(PlateSysTest, NewFrontPlatesAskForOneRefresh)
{
    auto sys = Make();
    host.client = wxSize(300, 220);
    sys->ResetFront();
    sys->ResetFront();
    sys->ResetFront();
    EXPECT_EQ(host.Count(kCmdRefresh), 0); // queued, not sent inside the resize
    PumpPending();
    EXPECT_EQ(host.Count(kCmdRefresh), 1);
    EXPECT_EQ(sys->GetFront()->GetImage().GetSize(), wxSize(300, 220));
    EXPECT_EQ(sys->GetVisibleArea(), CRect(0, 0, 600, 440));
    EXPECT_EQ(sys->GetGeometry().tileWidth, 800); // tiles stay
    sys->ResetFront();
    PumpPending();
    EXPECT_EQ(host.Count(kCmdRefresh), 2);
    // A Refresh queued by a cache that is gone is not sent.
    sys->ResetFront();
    sys.reset();
    PumpPending();
    EXPECT_EQ(host.Count(kCmdRefresh), 2);
}
