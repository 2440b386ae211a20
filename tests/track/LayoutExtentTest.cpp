// The layout's extent, grid and background placement, and the records the
// resize and grid undo tasks keep.
#include <gtest/gtest.h>

#include <vector>

#include "common/TestHome.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"

namespace {

constexpr int kScaleN = 1;
constexpr int kScaleHO = 3;

class LayoutExtentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout.SetScale(kScaleHO);
        layout.SetWidth(9600);
        layout.SetHeight(4800);
    }
    ScopedTestHome home;
    Layout layout;
};

} // namespace

TEST(GridLines, PositionsAlongOneAxis)
{
    struct Case {
        int origin, spacing, extent;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // The last line at the border moves 8 inside it.
        {0, 1200, 9600, {0, 1200, 2400, 3600, 4800, 6000, 7200, 8400, 9592}},
        // An origin inside starts one spacing before 0; that line is skipped.
        {500, 1200, 3000, {500, 1700, 2900}},
        {2900, 1200, 3000, {500, 1700, 2900}},
        {-700, 1200, 3000, {500, 1700, 2900}},
        // No spacing, no grid, and no endless walk.
        {0, 0, 9600, {}},
        {100, -50, 9600, {}},
        // A spacing of 8 or less used to move the last line back and forth forever.
        {0, 8, 16, {0, 8, 8}},
        {0, 5, 10, {0, 5, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridLinePositions(c.origin, c.spacing, c.extent), c.expected)
            << c.origin << "/" << c.spacing << "/" << c.extent;
}

TEST(GridLines, HugeOriginNeedsNoLongWalk)
{
    const std::vector<int> lines = GridLinePositions(2000000000, 1, 3);
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2}));
}

TEST_F(LayoutExtentTest, FitsTheBackgroundPictureOnce)
{
    // 1080/1920 is about 11 percent off the layout's 0.5: fitted and centred.
    layout.FitBackgroundImage(1920, 1080);
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(8533, 4800));
    EXPECT_EQ(layout.GetBackgroundOrigin(), CPoint(533, 0));

    // Once placed, a later fit changes nothing.
    layout.FitBackgroundImage(2000, 1000);
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(8533, 4800));

    // The same aspect fills the whole layout and keeps the origin.
    Layout other;
    other.SetWidth(9600);
    other.SetHeight(4800);
    other.SetBackgroundOrigin(CPoint(10, 20));
    other.FitBackgroundImage(2000, 1000);
    EXPECT_EQ(other.GetBackgroundSize(), CSize(9600, 4800));
    EXPECT_EQ(other.GetBackgroundOrigin(), CPoint(10, 20));

    // A picture of no width is fitted rather than compared.
    Layout flat;
    flat.SetWidth(9600);
    flat.SetHeight(4800);
    flat.FitBackgroundImage(0, 100);
    EXPECT_EQ(flat.GetBackgroundSize().cx, 0);
}

TEST_F(LayoutExtentTest, ScalesImagePointsByThePlacement)
{
    EXPECT_EQ(layout.ScaleImagePoint(100, 50), CPoint(100, 50));
    layout.SetBackgroundSize(CSize(1920, 960));
    EXPECT_EQ(layout.ScaleImagePoint(100, 50), CPoint(500, 250));
    EXPECT_EQ(layout.ScaleImagePoint(1, 1), CPoint(5, 5));
}

TEST_F(LayoutExtentTest, PictureOpenedAsLayout)
{
    layout.SetGridOrigin(CPoint(300, 300));
    layout.SetBackgroundImageName("/pictures/Harbour Yard.jpg", CSize(640, 480));
    EXPECT_EQ(layout.GetWidth(), 3200);
    EXPECT_EQ(layout.GetHeight(), 2400);
    EXPECT_EQ(layout.GetName(), "Harbour Yard");
    EXPECT_EQ(layout.GetBackgroundPath(), "/pictures/Harbour Yard.jpg");
    EXPECT_EQ(layout.GetGridOrigin(), CPoint(0, 0));
    EXPECT_EQ(layout.GetGridSpacing(), DefaultGridSpacing(kScaleHO));
}

TEST_F(LayoutExtentTest, DefaultGridKeepsTheCellCount)
{
    // Already the scale's spacing: nothing changes.
    layout.SetGridOrigin(CPoint(600, 1200));
    layout.ApplyDefaultGrid(true);
    EXPECT_EQ(layout.GetWidth(), 9600);
    EXPECT_EQ(layout.GetHeight(), 4800);
    EXPECT_EQ(layout.GetGridOrigin(), CPoint(600, 1200));

    // HO to N: 1200 to 1103; the size, the grid origin and the network shrink alike.
    Tracks& t = layout.GetTracks();
    const int a = AddJxn(t, 2400, 1200);
    const int b = AddJxn(t, 4800, 1200);
    AddTrack(t, a, b);
    layout.SetBackgroundSize(CSize(9600, 4800));
    layout.SetScaleIndex(kScaleN);
    ASSERT_EQ(DefaultGridSpacing(kScaleN), CSize(1103, 1103));
    layout.ApplyDefaultGrid(true);
    EXPECT_EQ(layout.GetWidth(), 8824);
    EXPECT_EQ(layout.GetHeight(), 4412);
    EXPECT_EQ(layout.GetGridSpacing(), CSize(1103, 1103));
    EXPECT_EQ(layout.GetGridOrigin(), CPoint(552, 1103));
    EXPECT_EQ(t.FindJxn(a)->GetPoint(), CPoint(2206, 1103));
    EXPECT_EQ(t.FindJxn(b)->GetPoint(), CPoint(4412, 1103));
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(8824, 4412));
}

TEST_F(LayoutExtentTest, DefaultGridWithoutSpacingOnlySetsIt)
{
    layout.SetGridSpacing(CSize(0, 0));
    layout.ApplyDefaultGrid(true);
    EXPECT_EQ(layout.GetWidth(), 9600);
    EXPECT_EQ(layout.GetGridSpacing(), DefaultGridSpacing(kScaleHO));
}

TEST_F(LayoutExtentTest, GridRecordAndHandle)
{
    const GridState s{100, 200, 1000, 900, 5000, 4000};
    layout.SetGridState(s);
    const GridState back = layout.GetGridState();
    EXPECT_EQ(back.originX, 100);
    EXPECT_EQ(back.spacingY, 900);
    EXPECT_EQ(layout.GetWidth(), 5000);
    EXPECT_EQ(layout.GetHeight(), 4000);
    EXPECT_EQ(layout.GetGridHandleRect(), CRect(-100, 0, 300, 400));
}

TEST_F(LayoutExtentTest, ResizeUndoPutsTheNetworkBack)
{
    EXPECT_EQ(layout.ComputeOriginShift(LayoutDimensions{9600, 4800, 0, 0, 0, 0, 5, 5}),
              CPoint(0, 0)); // no junctions
    Tracks& t = layout.GetTracks();
    const int a = AddJxn(t, 1000, 1000);
    const int b = AddJxn(t, 2000, 1000);
    AddTrack(t, a, b);
    layout.SetBackgroundOrigin(CPoint(10, 10));

    LayoutDimensions before;
    layout.GetDimensions(before);
    EXPECT_EQ(before.refX, 1000);
    EXPECT_EQ(before.refY, 1000);

    // A border drag to the left grows the layout and moves everything right.
    layout.SetExtent(CRect(-500, 0, 9600, 4800), CPoint(500, 0));
    EXPECT_EQ(layout.GetWidth(), 10100);
    EXPECT_EQ(t.FindJxn(a)->GetPoint(), CPoint(1500, 1000));
    EXPECT_EQ(t.FindTrack(1)->GetEndPoint(1), CPoint(2500, 1000));
    EXPECT_EQ(layout.GetBackgroundOrigin(), CPoint(510, 10));
    LayoutDimensions after;
    layout.GetDimensions(after);

    layout.SetDimensions(before); // undo
    EXPECT_EQ(layout.GetWidth(), 9600);
    EXPECT_EQ(t.FindJxn(a)->GetPoint(), CPoint(1000, 1000));
    EXPECT_EQ(t.FindTrack(1)->GetEndPoint(1), CPoint(2000, 1000));
    EXPECT_EQ(layout.GetBackgroundOrigin(), CPoint(10, 10));

    layout.SetDimensions(after); // redo
    EXPECT_EQ(t.FindJxn(a)->GetPoint(), CPoint(1500, 1000));

    // A record without a reference point never moves the network.
    LayoutDimensions plain = before;
    plain.refX = plain.refY = 0;
    layout.SetDimensions(plain);
    EXPECT_EQ(t.FindJxn(a)->GetPoint(), CPoint(1500, 1000));
}

TEST_F(LayoutExtentTest, StarterTracks)
{
    layout.AddStarterTracks();
    RRObjList& list = layout.GetTracks().GetTrackList();
    ASSERT_EQ(list.GetCount(), 10);
    auto ends = [&](int i) {
        auto* tr = dynamic_cast<Track*>(list.GetAt(i));
        return std::make_pair(tr->GetEndPoint(0), tr->GetEndPoint(1));
    };
    EXPECT_EQ(ends(0), std::make_pair(CPoint(200, 4000), CPoint(1000, 4000)));
    EXPECT_EQ(ends(4), std::make_pair(CPoint(200, 800), CPoint(1000, 800)));
    EXPECT_EQ(ends(5), std::make_pair(CPoint(8600, 4000), CPoint(9400, 4000)));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dynamic_cast<Track*>(list.GetAt(i))->GetLength(), 800);
}
