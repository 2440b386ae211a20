// The list of the cars' hiding shapes: found by car number in the order
// added, emptied by Clear, and copies that outlive the emptying.
#include <gtest/gtest.h>

#include "trains/CarClipShapes.h"

TEST(CarClipShapes, FoundByKeyInOrderAndGoneAfterClear)
{
    ClipDataList list;
    const CPoint quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    list.AddPolygon(quad, 4, 7);
    list.AddTwoPoints(CPoint(1, 2), CPoint(3, 4), 8, 0, 2);
    ShapeRegion region;
    ShapeOutline box;
    box.AddRect(CRect(20, 20, 40, 40));
    region.figures.push_back(box);
    list.AddRegion(region, 7);
    list.AddPolygon(quad, 0, 9); // no points, no shape

    std::vector<ClipData> seven = list.FindByKey(7);
    ASSERT_EQ(seven.size(), 2u);
    EXPECT_EQ(seven[0].kind, ClipKind::Polygon);
    EXPECT_EQ(seven[0].points, std::vector<CPoint>(quad, quad + 4));
    EXPECT_EQ(seven[1].kind, ClipKind::Region);
    ASSERT_TRUE(seven[1].HasRegion());
    EXPECT_TRUE(seven[1].region->Contains(30, 30));
    EXPECT_FALSE(seven[1].region->Contains(10, 30));

    const std::vector<ClipData> eight = list.FindByKey(8);
    ASSERT_EQ(eight.size(), 1u);
    EXPECT_EQ(eight[0].kind, ClipKind::TwoPoints);
    EXPECT_EQ(eight[0].points, (std::vector<CPoint>{CPoint(1, 2), CPoint(3, 4)}));
    EXPECT_EQ(eight[0].valueA, 0);
    EXPECT_EQ(eight[0].valueB, 2);

    EXPECT_TRUE(list.HasKey(7));
    EXPECT_FALSE(list.HasKey(9));
    EXPECT_TRUE(list.FindByKey(9).empty());

    // A copy handed out keeps its region; the list's own is freed with it.
    std::weak_ptr<const ShapeRegion> watched = seven[1].region;
    list.ClearClipShapes();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(list.HasKey(7));
    EXPECT_TRUE(list.FindByKey(8).empty());
    EXPECT_TRUE(seven[1].region->Contains(30, 30));
    seven.clear();
    EXPECT_TRUE(watched.expired());
}
