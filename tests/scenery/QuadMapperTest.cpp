// The spatial index's answers against the list it indexes: one answer per
// object however many cells it spans, and no use of objects that left the
// list after the last rebuild.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/CObj.h"
#include "foundation/CObjList.h"
#include "scenery/QuadMapper.h"

namespace {

struct Box : CRectangObj {
    explicit Box(int objId, const CRect& r)
    {
        id = objId;
        rect = r;
    }
};

} // namespace

TEST(QuadMapper, LongObjectsAreEnteredPerCellAndFoundOnce)
{
    CObjList list;
    auto* rail = new Box(1, CRect(-5000, 100, 5000, 120)); // nine columns
    list.Add(rail);
    QuadMapper& quad = list.GetQuadMapper();
    quad.Rebuild();
    EXPECT_EQ(quad.GetEntryCount(), 9u);
    for (const CPoint p : {CPoint(-4900, 110), CPoint(0, 110), CPoint(4900, 110)}) {
        std::vector<CObj*> found;
        EXPECT_TRUE(quad.FindNear(p, found));
        EXPECT_EQ(found, std::vector<CObj*>{rail}) << p.x;
    }
    // Within 50 of the object, but in the row below its cells.
    std::vector<CObj*> found;
    quad.FindNear(CPoint(0, 1205), found);
    EXPECT_TRUE(found.empty());
    list.DeleteAll();
}

TEST(QuadMapper, ObjectsRemovedSinceTheRebuildAreNotTouched)
{
    CObjList list;
    auto* a = new Box(1, CRect(0, 0, 100, 100));
    auto* b = new Box(2, CRect(50, 50, 150, 150));
    list.Add(a);
    list.Add(b);
    QuadMapper& quad = list.GetQuadMapper();
    quad.Rebuild();
    list.Remove(a);
    delete a; // the index still holds the old pointer
    // Both entries no longer match their places in the list; neither is
    // used, and the index asks for a rebuild.
    std::vector<CObj*> found;
    EXPECT_FALSE(quad.FindNear(CPoint(60, 60), found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(quad.IsStale());
    quad.Rebuild();
    found.clear();
    EXPECT_TRUE(quad.FindNear(CPoint(60, 60), found));
    EXPECT_EQ(found, std::vector<CObj*>{b});
    list.DeleteAll();
}

// The drawing's look-up: every object of the cells a rectangle touches,
// once each and in list order, whatever order the cells hold them in.
TEST(QuadMapper, RectangleLookUpGivesListOrderOnce)
{
    CObjList list;
    auto* wide = new Box(1, CRect(0, 0, 5000, 10));      // five columns
    auto* far = new Box(2, CRect(9000, 9000, 9100, 9100)); // outside
    auto* near = new Box(3, CRect(2500, 100, 2600, 200));
    list.Add(near);
    list.Add(far);
    list.Add(wide);
    QuadMapper& quad = list.GetQuadMapper();
    quad.Rebuild();
    std::vector<CObj*> found;
    EXPECT_TRUE(quad.FindInRect(CRect(0, 0, 3000, 300), found));
    EXPECT_EQ(found, (std::vector<CObj*>{near, wide}));
    // Objects gone from the list are left out and the index asks for a rebuild.
    list.Remove(near);
    delete near;
    found.clear();
    EXPECT_FALSE(quad.FindInRect(CRect(0, 0, 3000, 300), found));
    EXPECT_TRUE(quad.IsStale());
    quad.Rebuild();
    found.clear();
    EXPECT_TRUE(quad.FindInRect(CRect(0, 0, 3000, 300), found));
    EXPECT_EQ(found, std::vector<CObj*>{wide});
    list.DeleteAll();
}

// A cell keeps its objects in the order they were entered, and an object
// entered by hand after a rebuild comes after the list's in its cells.
TEST(QuadMapper, CellsKeepTheOrderObjectsWereEntered)
{
    CObjList list;
    auto* c = new Box(3, CRect(900, 900, 1000, 1000));
    auto* a = new Box(1, CRect(0, 0, 1300, 100)); // two columns
    auto* b = new Box(2, CRect(950, 50, 1000, 90));
    list.Add(c);
    list.Add(a);
    list.Add(b);
    QuadMapper& quad = list.GetQuadMapper();
    quad.Rebuild();
    Box extra(4, CRect(960, 60, 1250, 80)); // two columns, not in the list
    quad.Insert(&extra);
    EXPECT_EQ(quad.GetEntryCount(), 6u);

    std::vector<CObj*> cell;
    quad.CellObjects(QuadMapper::Cell{0, 0}, cell);
    EXPECT_EQ(cell, (std::vector<CObj*>{c, a, b, &extra}));
    std::vector<CObj*> found;
    EXPECT_TRUE(quad.FindNear(CPoint(970, 70), found)); // c lies too far below
    EXPECT_EQ(found, (std::vector<CObj*>{a, b, &extra}));
    found.clear();
    EXPECT_TRUE(quad.FindNear(CPoint(1210, 70), found)); // the next column
    EXPECT_EQ(found, (std::vector<CObj*>{a, &extra}));
    found.clear();
    EXPECT_TRUE(quad.FindInRect(CRect(0, 0, 2000, 100), found));
    EXPECT_EQ(found, (std::vector<CObj*>{c, a, b, &extra}));
    found.clear();
    quad.CellObjects(QuadMapper::Cell{5, 5}, found);
    EXPECT_TRUE(found.empty());
    list.DeleteAll();
}
