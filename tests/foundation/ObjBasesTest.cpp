/*
 * Checks the rectangle object, the list that holds such objects by pointer, and the grid that
 * finds them by position. The list keeps an id map beside its entries: Add, Remove and Renumber
 * keep the two in step, while Append and RemoveAt leave the map behind until RebuildIndex. A
 * generation number tells kept lookups when entries or map have changed. As the list owns nothing,
 * the fixture deletes what is left after a test and then checks that no counted object is still
 * alive.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <vector>

#include <wx/wx.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "foundation/CObj.h"
#include "foundation/CObjList.h"
#include "scenery/QuadMapper.h"

namespace {

// Counts live objects so that tests can see what the list deleted.
struct CountedObj : CRectangObj {
    // Shared by all tests in the program, so an object leaked by one test would spoil the counts
    // of the next.
    static int alive;
    explicit CountedObj(int objId, CRect r = CRect(), uint32_t f = 0)
    {
        id = objId;
        rect = r;
        flags = f;
        ++alive;
    }
    ~CountedObj() override { --alive; }
};
int CountedObj::alive = 0;

// A class that cannot be cloned, as layout classes without a copy answer.
struct NoCloneObj : CRectangObj {
    explicit NoCloneObj(int objId) { id = objId; }
    // A null result lets the tests reach the paths where a caller must do without a copy.
    CObj* Clone() override { return nullptr; }
};

class ObjListTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Deletes what the list still holds, so a test must delete objects it took out itself, and
        // must take objects on the stack out before it ends.
        list.DeleteAll();
        EXPECT_EQ(CountedObj::alive, 0);
    }
    CountedObj* AddObj(int objId, CRect r = CRect(), uint32_t f = 0)
    {
        auto* obj = new CountedObj(objId, r, f);
        list.Add(obj);
        return obj;
    }
    CObjList list;
};

} // namespace

TEST(RectangObjTest, HitTestCodesAndDistances)
{
    CRectangObj obj;
    obj.rect = CRect(0, 0, 100, 100);
    struct Case {
        CPoint pt;
        int slop;
        int code;
        int distance; // -1: left untouched
    };
    // With slop 0 the box reaches 6 beyond the rectangle, so x = -6 hits and -7 misses, while on
    // the right 106 already misses. At a corner the distance is the smaller of the two edge
    // distances: (98, 97) is 2 and 3 away, giving 2. Inside hits and misses leave the distance
    // alone.
    const Case cases[] = {
        {{-5, 50}, 0, HANDLE_LEFT, 5},
        {{-7, 50}, 0, HANDLE_NONE, -1},
        {{2, 3}, 0, HANDLE_TOPLEFT, 2},
        {{50, 50}, 0, HANDLE_INSIDE, -1},
        {{100, 50}, 0, HANDLE_RIGHT, 0},
        {{50, 104}, 0, HANDLE_BOTTOM, 4},
        {{98, 97}, 0, HANDLE_BOTTOMRIGHT, 2},
        {{103, -4}, 0, HANDLE_TOPRIGHT, 3},
        {{-6, 105}, 0, HANDLE_BOTTOMLEFT, 5},
        // Right and bottom edges of the outer box are outside.
        {{106, 50}, 0, HANDLE_NONE, -1},
        {{-6, 50}, 0, HANDLE_LEFT, 6},
        {{-9, 50}, 10, HANDLE_LEFT, 9},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that a distance the call does not write shows up as -1.
        int distance = -1;
        EXPECT_EQ(obj.HitTest(c.pt, &distance, c.slop), c.code) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(distance, c.distance) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(obj.HitTest(c.pt, nullptr, c.slop), c.code);
    }
    EXPECT_TRUE(obj.HitTestPoint(CPoint(50, 50), 0));
    // Unlike in HitTest, a large slop does not widen the reach here: a point 100 to the right
    // still misses.
    EXPECT_FALSE(obj.HitTestPoint(CPoint(200, 50), 1000));
}

TEST(RectangObjTest, DragHandleFollowsAcrossTheOppositeEdge)
{
    CRectangObj obj;
    obj.rect = CRect(0, 0, 10, 10);
    int handle = HANDLE_TOP;
    // The top edge goes from 0 to 20, past the bottom at 10, so the edges trade places and the
    // rectangle stays the right way round. The handle is passed by reference and becomes the
    // bottom one, which lets the next call of the same drag go on with the edge under the pointer.
    obj.DragHandle(handle, CPoint(5, 20));
    EXPECT_EQ(obj.rect, CRect(0, 10, 10, 20));
    EXPECT_EQ(handle, HANDLE_BOTTOM);
    obj.DragHandle(handle, CPoint(5, 30));
    EXPECT_EQ(obj.rect, CRect(0, 10, 10, 30));

    obj.rect = CRect(0, 0, 10, 10);
    handle = HANDLE_TOPLEFT;
    // Both axes cross here, 20 past 10 and 25 past 10, so both halves of the handle flip.
    obj.DragHandle(handle, CPoint(20, 25));
    EXPECT_EQ(obj.rect, CRect(10, 10, 20, 25));
    EXPECT_EQ(handle, HANDLE_BOTTOMRIGHT);

    obj.rect = CRect(0, 0, 10, 10);
    handle = HANDLE_BOTTOMRIGHT;
    // Neither axis crosses the opposite edge, so the rectangle only shrinks and the handle stays
    // the same.
    obj.DragHandle(handle, CPoint(4, 6));
    EXPECT_EQ(obj.rect, CRect(0, 0, 4, 6));
    EXPECT_EQ(handle, HANDLE_BOTTOMRIGHT);
}

TEST(RectangObjTest, BoundsHandlesAndRectTests)
{
    CRectangObj obj;
    obj.rect = CRect(10, 20, 30, 40);
    CRect b;
    obj.GetBounds(b);
    EXPECT_EQ(b, CRect(10, 20, 30, 40));
    obj.Select();
    EXPECT_TRUE(obj.IsSelected());
    obj.GetBounds(b);
    // Selection widens the bounds by 2 on each side, which leaves room for the handles drawn over
    // the corners.
    EXPECT_EQ(b, CRect(8, 18, 32, 42));
    obj.Deselect();
    EXPECT_EQ(obj.flags, 0u);

    CPoint pt;
    obj.GetHandlePoint(pt, HANDLE_TOPLEFT);
    EXPECT_EQ(pt, CPoint(10, 20));
    obj.GetHandlePoint(pt, HANDLE_BOTTOMRIGHT);
    EXPECT_EQ(pt, CPoint(30, 40));
    obj.GetHandlePoint(pt, HANDLE_TOP);
    // A handle that names no left side takes its x from the right edge, not from the middle.
    EXPECT_EQ(pt, CPoint(30, 20));

    EXPECT_TRUE(obj.IntersectsRect(CRect(29, 39, 50, 50)));
    // Sharing only the corner (30, 40) is no overlap, since right and bottom edges are exclusive.
    EXPECT_FALSE(obj.IntersectsRect(CRect(30, 40, 50, 50)));

    obj.MoveBy(5, -5);
    EXPECT_EQ(obj.rect, CRect(15, 15, 35, 35));
}

TEST(RectangObjTest, CloneSwapAndCopy)
{
    CRectangObj live;
    live.id = 7;
    live.flags = 0x40;
    live.rect = CRect(1, 2, 3, 4);
    live.rect2 = CRect(5, 6, 7, 8);

    CObj* raw = live.Clone();
    auto* clone = dynamic_cast<CRectangObj*>(raw);
    ASSERT_NE(clone, nullptr);
    // The clone remembers the object it was made from; SwapWithSource depends on this link. The
    // caller owns the clone and deletes it below.
    EXPECT_EQ(clone->source, &live);
    EXPECT_EQ(clone->id, 7);
    EXPECT_EQ(clone->flags, 0x40u);
    EXPECT_EQ(clone->rect, live.rect);
    EXPECT_EQ(clone->rect2, live.rect2);

    clone->id = 9;
    clone->flags = 0x3;
    clone->rect = CRect(0, 0, 50, 50);
    clone->SwapWithSource();
    EXPECT_EQ(clone->id, 7);
    EXPECT_EQ(clone->flags, 0x40u);
    EXPECT_EQ(live.id, 9);
    EXPECT_EQ(live.flags, 0x3u);
    // Only flags and id change hands.
    EXPECT_EQ(live.rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(clone->rect, CRect(0, 0, 50, 50));
    delete clone;

    CRectangObj lone;
    lone.id = 3;
    // Without a source the swap does nothing.
    lone.SwapWithSource();
    EXPECT_EQ(lone.id, 3);

    lone.CopyFrom(nullptr);
    EXPECT_EQ(lone.id, 3);
    // CopyFrom takes id and flags but not the rectangle, whereas Assign below takes the first
    // rectangle but neither rect2 nor the source link.
    lone.CopyFrom(&live);
    EXPECT_EQ(lone.id, 9);
    EXPECT_EQ(lone.flags, 0x3u);
    EXPECT_EQ(lone.rect, CRect());

    CRectangObj assigned;
    assigned.Assign(live);
    EXPECT_EQ(assigned.rect, live.rect);
    EXPECT_EQ(assigned.rect2, CRect());
    EXPECT_EQ(assigned.source, nullptr);

    lone.ShiftId(10);
    EXPECT_EQ(lone.id, 19);
    lone.SetId(4, nullptr, nullptr);
    EXPECT_EQ(lone.id, 4);
}

TEST(RectangObjTest, SwapWithSourceOfUncloneableClass)
{
    NoCloneObj live(1);
    NoCloneObj copy(2);
    copy.source = &live;
    // The swap works directly on the two objects and needs no temporary clone, so a class whose
    // Clone returns null can still trade id and flags.
    copy.SwapWithSource();
    EXPECT_EQ(copy.id, 1);
    EXPECT_EQ(live.id, 2);
}

// Draws through a cairo context over an image, which needs no display.
TEST(RectangObjTest, DrawsShapeAndHandlesOfTheSelected)
{
    auto render = [](CRectangObj& obj) {
        wxImage img(30, 30);
        // A white ground keeps untouched pixels apart from the black handles, the blue outline and
        // the green fill.
        img.SetRGB(wxRect(0, 0, 30, 30), 255, 255, 255);
        {
            wxGraphicsContext* gc =
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(img);
            // Without smoothing each pixel is fully covered or not at all, so the tests can look
            // at single pixels beside an edge.
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
            wxGCDC dc(gc);
            const wxPen pen(wxColour(0, 0, 255));
            const wxBrush brush(wxColour(0, 255, 0));
            dc.SetPen(pen);
            dc.SetBrush(brush);
            obj.Draw(dc);
            // The handles put the caller's pen and brush back.
            EXPECT_EQ(dc.GetPen().GetColour(), pen.GetColour());
            EXPECT_EQ(dc.GetBrush().GetColour(), brush.GetColour());
        }
        return img;
    };
    auto isBlack = [](const wxImage& img, int x, int y) {
        return img.GetRed(x, y) < 64 && img.GetGreen(x, y) < 64 && img.GetBlue(x, y) < 64;
    };

    CRectangObj obj;
    obj.rect = CRect(6, 6, 20, 20);
    wxImage plain = render(obj);
    EXPECT_EQ(plain.GetGreen(13, 13), 255);
    EXPECT_EQ(plain.GetRed(13, 13), 0);
    // With the corner at (6, 6) a handle would cover this pixel, so it shows that an unselected
    // object has none.
    EXPECT_FALSE(isBlack(plain, 5, 5));

    obj.Select();
    wxImage selected = render(obj);
    for (CPoint corner : {CPoint(6, 6), CPoint(20, 6), CPoint(6, 20), CPoint(20, 20)}) {
        // A handle covers the pixels from corner - 2 to corner + 1: for (6, 6) that is 4 to 7, and
        // 8 is already free of black.
        EXPECT_TRUE(isBlack(selected, corner.x - 2, corner.y - 2)) << corner.x << "," << corner.y;
        EXPECT_TRUE(isBlack(selected, corner.x + 1, corner.y + 1)) << corner.x << "," << corner.y;
        EXPECT_FALSE(isBlack(selected, corner.x + 2, corner.y + 2)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(selected.GetGreen(13, 13), 255);
}

TEST(RuntimeClassTest, ChainsUpToTheFrameworkRoots)
{
    CRectangObj obj;
    const CRuntimeClass* rc = obj.GetRuntimeClass();
    EXPECT_STREQ(rc->className, "CRectangObj");
    EXPECT_EQ(rc->schema, 0xFFFFu);
    EXPECT_EQ(rc->createObject, nullptr);
    // Classes are compared by the address of their runtime record, not by name, so the chain must
    // point at the one shared record of the base.
    ASSERT_EQ(rc->baseClass, &CObj::runtimeClass);
    EXPECT_EQ(rc->baseClass->baseClass, &g_runtimeCObject);
    EXPECT_TRUE(rc->IsDerivedFrom(&g_runtimeCObject));

    CObjList list;
    EXPECT_STREQ(list.GetRuntimeClass()->className, "CObjList");
    EXPECT_EQ(list.GetRuntimeClass()->baseClass, &g_runtimeCObArray);
    EXPECT_FALSE(list.GetRuntimeClass()->IsDerivedFrom(&CObj::runtimeClass));
}

TEST_F(ObjListTest, EmptyList)
{
    EXPECT_EQ(list.GetMaxId(), 0);
    // An empty list answers 99999 for the smallest id and 0 for the largest, so callers cannot
    // take either as proof that such an object exists.
    EXPECT_EQ(list.GetMinId(), 99999);
    CRect extent(1, 1, 5, 5);
    list.GetExtent(extent);
    // The rectangle passed in is overwritten even when there is nothing to measure.
    EXPECT_TRUE(extent.IsRectNull());
    int pos = 0;
    EXPECT_EQ(list.GetNext(pos), nullptr);
    EXPECT_EQ(list.LookupIndex(1), -1);
    EXPECT_EQ(list.GetIdAt(0), 0);
}

TEST_F(ObjListTest, IdMapKeepsTheFirstOfDuplicateIds)
{
    AddObj(4);
    AddObj(2);
    AddObj(4);
    // The first holder of an id wins, both when objects are added one by one and when the map is
    // rebuilt.
    EXPECT_EQ(list.LookupIndex(4), 0);
    EXPECT_EQ(list.LookupIndex(2), 1);
    list.RebuildIndex();
    EXPECT_EQ(list.LookupIndex(4), 0);
    int other = -1;
    EXPECT_TRUE(list.IsDuplicateAt(2, other));
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(list.IsDuplicateAt(1, other));
    EXPECT_EQ(list.GetMaxId(), 4);
    EXPECT_EQ(list.GetMinId(), 2);

    struct Case {
        int index;
        int id;
    };
    // An index past the end answers 0, a negative one -1.
    for (const Case& c : {Case{0, 4}, Case{2, 4}, Case{3, 0}, Case{99, 0}, Case{-1, -1}})
        EXPECT_EQ(list.GetIdAt(c.index), c.id) << c.index;
}

// Numbers of every range, mapped in a scattered order with repeats, answer
// as an ordered map would, before and after the map is cleared.
TEST_F(ObjListTest, IdMapAnswersLikeAnOrderedMapForAnyNumbers)
{
    std::vector<int32_t> ids = {INT32_MIN, -7, 0, 1, 2, 3, 5000, 1 << 20, INT32_MAX};
    // As 7919 and 9000 share no factor, these 3000 values differ from one another and lie
    // scattered between -50 and 8949; repeats can come only from the fixed numbers above.
    for (int i = 0; i < 3000; ++i)
        ids.push_back((i * 7919) % 9000 - 50);
    for (int round = 0; round < 2; ++round) {
        std::map<int32_t, int32_t> ref;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Adding the round gives the second pass other indexes, so an answer left over from
            // before ClearIdMap would be noticed.
            const auto index = static_cast<int32_t>(i + round);
            list.MapId(ids[i], index);
            // Unlike assignment through [], emplace keeps an existing entry, which matches the
            // list's rule that the first index for an id stays.
            ref.emplace(ids[i], index);
        }
        // An index no list makes, on a number inside the dense range.
        list.MapId(9100, INT32_MIN);
        ref.emplace(9100, INT32_MIN);
        for (int32_t probe = -60; probe < 9200; ++probe) {
            auto it = ref.find(probe);
            ASSERT_EQ(list.LookupIndex(probe), it == ref.end() ? -1 : it->second) << probe;
        }
        for (int32_t probe : {INT32_MIN, INT32_MIN + 1, 1 << 20, (1 << 20) + 1, INT32_MAX})
            EXPECT_EQ(list.LookupIndex(probe), ref.count(probe) ? ref[probe] : -1) << probe;
        list.ClearIdMap();
        for (int32_t probe : {INT32_MIN, 0, 1, 9100, INT32_MAX})
            EXPECT_EQ(list.LookupIndex(probe), -1) << probe;
    }
}

TEST_F(ObjListTest, AppendAndRemoveAtLeaveTheMapUntilRebuilt)
{
    CountedObj* a = AddObj(1);
    CountedObj* b = AddObj(2);
    auto* c = new CountedObj(3);
    EXPECT_EQ(list.Append(c), 2);
    EXPECT_EQ(list.LookupIndex(3), -1);
    // FindIndexById walks the entries, so it finds an appended object that the map does not know
    // yet.
    EXPECT_EQ(list.FindIndexById(3), 2);

    // RemoveAt neither deletes the object nor corrects the map. The second object has moved from
    // index 1 to 0, but the map still says 1.
    list.RemoveAt(0);
    EXPECT_EQ(list.LookupIndex(2), 1); // stale
    list.RebuildIndex();
    EXPECT_EQ(list.LookupIndex(2), 0);
    EXPECT_EQ(list.LookupIndex(3), 1);
    EXPECT_EQ(list.LookupIndex(1), -1);

    EXPECT_EQ(list.Remove(a), -1); // already out of the list
    EXPECT_EQ(list.Remove(b), 0);
    EXPECT_EQ(list.LookupIndex(3), 0);
    EXPECT_EQ(list.IndexOf(b), -1);
    // Both are out of the list, so the fixture will not delete them; the third object stays in for
    // TearDown.
    delete a;
    delete b;
}

// After every renumbering through the list, each number finds the object
// a rebuilt map would give it.
TEST_F(ObjListTest, RenumberKeepsTheMapAsARebuildWouldMakeIt)
{
    CountedObj* a = AddObj(4);
    CountedObj* b = AddObj(2);
    CountedObj* c = AddObj(4);
    auto expectAsRebuilt = [this](const char* step) {
        std::map<int, int> now, rebuilt;
        // The current answers are read before RebuildIndex replaces the map. The range from -1 to
        // 12 takes in each number used by the steps and some that no object holds.
        for (int id = -1; id <= 12; ++id)
            now[id] = list.LookupIndex(id);
        list.RebuildIndex();
        for (int id = -1; id <= 12; ++id)
            rebuilt[id] = list.LookupIndex(id);
        EXPECT_EQ(now, rebuilt) << step;
    };
    struct Step {
        CountedObj* obj;
        int newId;
        const char* what;
    };
    // The steps build on each other, starting from a=4, b=2, c=4. After the first, 4 leads to c;
    // after the second, 2 still leads to b, and moves to c when b becomes 5. Then a=5 beats the
    // later b. The cycle ends with a=2, b=1, c=5, passing through a moment when a and c both hold
    // 5.
    const Step steps[] = {
        {a, 9, "the first of two 4s: the second takes the number over"},
        {c, 2, "onto a number an earlier object holds"},
        {b, 5, "away from a shared number: the later holder takes it"},
        {a, 5, "onto a number a later object holds: the earlier wins"},
        // A cycle of three, as a whole-layout renumbering makes.
        {b, 1, "cycle 1"},
        {c, 5, "cycle 2"},
        {a, 2, "cycle 3"},
    };
    for (const Step& st : steps) {
        EXPECT_TRUE(list.Renumber(st.obj, st.newId)) << st.what;
        EXPECT_EQ(st.obj->id, st.newId) << st.what;
        expectAsRebuilt(st.what);
    }
    EXPECT_TRUE(list.ShiftNumber(c, 3));
    EXPECT_EQ(c->id, 8);
    expectAsRebuilt("shift");
    EXPECT_EQ(list.LookupIndex(8), 2);

    CountedObj outside(6);
    // An object that is not in the list is refused and keeps its own id, and a null pointer is
    // refused as well.
    EXPECT_FALSE(list.Renumber(&outside, 7));
    EXPECT_FALSE(list.Renumber(nullptr, 7));
    EXPECT_EQ(outside.id, 6);
    EXPECT_EQ(list.LookupIndex(7), -1);
}

// Lookups kept against the generation are only good while nothing changed
// the answer: every change of the entries or the id map moves it on.
TEST_F(ObjListTest, EveryChangeOfEntriesOrMapMovesTheGenerationOn)
{
    CountedObj* a = AddObj(1);
    CountedObj* b = AddObj(2);
    CObjList other;
    // Two lists do not share a generation, so an answer kept for one cannot pass as an answer of
    // the other.
    EXPECT_NE(other.GetGeneration(), list.GetGeneration());
    EXPECT_NE(other.GetGeneration(), 0u);

    CountedObj loose(7);
    struct Change {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    // The order matters: the object on the stack is appended and taken out again by the next step,
    // before anything could delete it. The renumbering steps take a from 1 to 5 and then 15, and b
    // from 2 to 3 and then 13, the numbers looked up below.
    const Change changes[] = {
        {"append", [&] { list.Append(&loose); }, true},
        {"remove at", [&] { list.RemoveAt(2); }, true},
        {"remove at past the end", [&] { list.RemoveAt(5); }, false},
        {"map id", [&] { list.MapId(7, 0); }, true},
        {"rebuild", [&] { list.RebuildIndex(); }, true},
        {"renumber", [&] { list.Renumber(a, 5); }, true},
        {"renumber to the same", [&] { list.Renumber(a, 5); }, false},
        {"shift", [&] { list.ShiftNumber(b, 1); }, true},
        {"renumber each", [&] { list.RenumberEach([](CObj* o) { o->id += 10; }); }, true},
        {"lookups",
         [&] {
             list.LookupIndex(15);
             list.GetAt(0);
         },
         false},
        {"remove", [&] { list.Remove(b); }, true},
        {"clear map", [&] { list.ClearIdMap(); }, true},
        {"add", [&] { list.Add(b); }, true},
        {"remove and delete", [&] { list.RemoveAndDelete(AddObj(9)); }, true},
    };
    for (const Change& c : changes) {
        const uint64_t before = list.GetGeneration();
        c.run();
        EXPECT_EQ(list.GetGeneration() != before, c.moves) << c.what;
    }

    // A kept lookup asks again only after a change.
    KeptLookup<CObj> kept;
    int asked = 0;
    auto find = [&](int id) {
        ++asked;
        return list.GetAt(list.LookupIndex(id));
    };
    EXPECT_EQ(kept.Get(list, 15, find), a);
    EXPECT_EQ(kept.Get(list, 15, find), a);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(kept.Get(list, 13, find), b);
    EXPECT_EQ(asked, 2);
    list.Renumber(a, 20);
    // After the renumbering 15 leads nowhere: LookupIndex gives -1, GetAt answers null for it, and
    // that null is returned.
    EXPECT_EQ(kept.Get(list, 15, find), nullptr);
    EXPECT_EQ(asked, 3);
    // Another list's answer is not taken for this one's.
    EXPECT_EQ(kept.Get(other, 15, [](int) { return nullptr; }), nullptr);
    EXPECT_EQ(kept.Get(list, 15, find), nullptr);
    // Asking about the other list replaced the kept answer, so coming back to this list costs a
    // fourth search.
    EXPECT_EQ(asked, 4);
}

TEST_F(ObjListTest, FilterCountsAndIsResetAfterwards)
{
    AddObj(1, CRect(), OBJ_SELECTED);
    AddObj(2);
    AddObj(3, CRect(), OBJ_SELECTED | 0x100);
    list.Append(nullptr);
    // Flags of 0 count each object in the list, and the null entry is skipped.
    EXPECT_EQ(list.CountWithFlags(0), 3);
    EXPECT_EQ(list.CountWithFlags(OBJ_SELECTED), 2);
    EXPECT_EQ(list.CountWithFlags(0x100), 1);
    EXPECT_EQ(list.GetFilter(), 0u);

    list.SetFilter(OBJ_SELECTED);
    std::vector<int> seen;
    int pos = 0;
    // GetNext moves pos on by itself and returns null at the end, passing over objects that lack
    // the filter flag.
    while (CObj* obj = list.GetNext(pos))
        seen.push_back(obj->id);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    // A filter set by hand stays on the list until it is cleared; CountWithFlags puts it back to 0
    // by itself.
    list.SetFilter(0);

    int counter = 0;
    list.ForEachWithArgs(CountObj, 5, &counter);
    // The callback adds its argument once per object: three times 5 is 15.
    EXPECT_EQ(counter, 15);
    list.ForEachWithArgs(AddObjFlags, 0x1, nullptr);
    EXPECT_EQ(list.CountWithFlags(OBJ_MARK), 3);
    EXPECT_EQ(list.ClearMarks(), 3);
    EXPECT_EQ(list.CountWithFlags(OBJ_MARK), 0);
    list.SetFlagsAll(0x200, true);
    EXPECT_EQ(list.CountWithFlags(0x200), 3);
    list.SetFlagsAll(0x200, false);
    EXPECT_EQ(list.CountWithFlags(0x200), 0);
}

TEST_F(ObjListTest, ScansThatStopAtTheFirstNullEntry)
{
    AddObj(5);
    list.Append(nullptr);
    AddObj(9);
    list.RebuildIndex();
    EXPECT_EQ(list.LookupIndex(5), 0);
    // The rebuild ends at the null entry, so the object behind it stays in the list but has no
    // place in the map.
    EXPECT_EQ(list.LookupIndex(9), -1);
    EXPECT_EQ(list.GetMaxId(), 5);
    EXPECT_EQ(list.FindIndexById(9), -1);
    // A null entry answers -1, which sets it apart from an index past the end, which answers 0.
    EXPECT_EQ(list.GetIdAt(1), -1);
    EXPECT_EQ(list.IndexOf(nullptr), 1);
    // GetNext-based operations skip the null and go on.
    EXPECT_EQ(list.CountWithFlags(0), 2);
}

TEST_F(ObjListTest, DeleteFilteredAndRemoveAndDelete)
{
    AddObj(1, CRect(), OBJ_SELECTED);
    AddObj(2, CRect(), OBJ_SELECTED);
    CountedObj* keep = AddObj(3);
    AddObj(4, CRect(), OBJ_SELECTED);
    EXPECT_EQ(CountedObj::alive, 4);

    list.SetFilter(OBJ_SELECTED);
    // Deletes the objects that pass the filter, closes the gaps and brings the map up to date, so
    // the survivor is found at index 0 instead of 2.
    list.DeleteFiltered();
    list.SetFilter(0);
    EXPECT_EQ(CountedObj::alive, 1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0), keep);
    EXPECT_EQ(list.LookupIndex(3), 0);
    EXPECT_EQ(list.LookupIndex(1), -1);

    list.RemoveAndDelete(keep);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(CountedObj::alive, 0);
    EXPECT_EQ(list.LookupIndex(3), -1);

    // The list takes no ownership: clearing pointers deletes nothing.
    auto* loose = new CountedObj(8);
    list.Add(loose);
    list.ClearPointers();
    EXPECT_EQ(CountedObj::alive, 1);
    // The object is deleted although the list no longer holds it.
    list.RemoveAndDelete(loose);
    EXPECT_EQ(CountedObj::alive, 0);
}

TEST_F(ObjListTest, Extents)
{
    AddObj(1, CRect(10, 10, 20, 20));
    AddObj(2, CRect(), OBJ_SELECTED); // selection inflates it to (-2, -2, 2, 2)
    AddObj(3, CRect(-5, 30, 0, 40), 0x8);
    AddObj(4, CRect(100, 100, 110, 110), OBJ_SELECTED);
    CRect extent;
    list.GetExtent(extent);
    // Left comes from object 3, top from the inflated object 2, and right and bottom from object
    // 4, whose selection widens 110 to 112.
    EXPECT_EQ(extent, CRect(-5, -2, 112, 112));

    // Takes in the selected objects and those with flag 0x8, here 2, 3 and 4. It sets no lasting
    // filter.
    list.GetMarkedExtent(extent);
    EXPECT_EQ(extent, CRect(-5, -2, 112, 112));
    EXPECT_EQ(list.GetFilter(), 0u);

    // Without its selection object 2 drops out, and the top moves from -2 to the 30 of object 3.
    list.GetAt(1)->Deselect();
    list.GetMarkedExtent(extent);
    EXPECT_EQ(extent, CRect(-5, 30, 112, 112));
}

TEST_F(ObjListTest, CloningIntoAnotherList)
{
    AddObj(1, CRect(0, 0, 5, 5), OBJ_SELECTED);
    AddObj(2);
    AddObj(3, CRect(), OBJ_SELECTED);

    CObjList selected;
    // With true the clones come out deselected while the originals keep their selection. The
    // target list also maps the clones, so id 3 is found there at index 1.
    list.CloneSelectedInto(selected, true);
    ASSERT_EQ(selected.GetCount(), 2);
    EXPECT_EQ(selected.GetAt(0)->id, 1);
    EXPECT_FALSE(selected.GetAt(0)->IsSelected());
    EXPECT_EQ(selected.GetAt(0)->source, list.GetAt(0));
    EXPECT_EQ(selected.LookupIndex(3), 1);
    EXPECT_TRUE(list.GetAt(0)->IsSelected());
    EXPECT_EQ(list.GetFilter(), 0u);
    // The clones belong to the caller, and the local list would not delete them when it goes out
    // of scope.
    selected.DeleteAll();

    CObjList all;
    auto* odd = new NoCloneObj(4);
    list.Add(odd);
    list.CloneAllInto(all);
    // The object that returns no clone is left out, and no null entry takes its place.
    EXPECT_EQ(all.GetCount(), 3);
    EXPECT_EQ(all.LookupIndex(2), 1);
    all.DeleteAll();
    list.Remove(odd);
    delete odd;
}

TEST(QuadMapperTest, CellsTruncateTowardZero)
{
    struct Case {
        CPoint pt;
        int column;
        int row;
    };
    // A cell is 1200 wide and division drops the fraction, so -1199 to 1199 all fall in cell 0,
    // and 2399 falls in cell 1. Cell 0 is thus almost twice as wide as the others.
    const Case cases[] = {
        {{-100, 50}, 0, 0}, {{100, 50}, 0, 0}, {{-1199, 1199}, 0, 0},
        {{1200, -1200}, 1, -1}, {{-2400, 2399}, -2, 1},
    };
    for (const Case& c : cases) {
        const QuadMapper::Cell cell = QuadMapper::CellOf(c.pt);
        EXPECT_EQ(cell.column, c.column) << c.pt.x;
        EXPECT_EQ(cell.row, c.row) << c.pt.y;
    }
}

TEST_F(ObjListTest, QuadMapperLookups)
{
    CountedObj* near = AddObj(1, CRect(1000, 1000, 1150, 1100));
    AddObj(2, CRect(1210, 1000, 1300, 1100));          // next cell, within 50 of (1180, 1050)
    CountedObj* wide = AddObj(3, CRect(0, 1150, 3000, 1160)); // spans three cells
    AddObj(4, CRect());                                // registered in (0, 0), never found
    CountedObj* origin = AddObj(5, CRect(-60, -60, 10, 10));

    QuadMapper& quad = list.GetQuadMapper();
    // Adding objects does not fill the grid; it stays empty and stale until Rebuild registers
    // them.
    EXPECT_TRUE(quad.IsStale());
    EXPECT_TRUE(quad.IsEmpty());
    quad.Rebuild();
    EXPECT_FALSE(quad.IsStale());
    EXPECT_FALSE(quad.IsEmpty());
    EXPECT_EQ(quad.GetTotalBounds(), CRect(-60, -60, 3000, 1160));

    std::vector<CObj*> found;
    // The first object ends 30 to the left of the point and is near enough. The second starts 30
    // to the right, but lies in column 1, and only the point's own cell is searched.
    quad.FindNear(CPoint(1180, 1050), found);
    EXPECT_EQ(found, (std::vector<CObj*>{near}));

    found.clear();
    quad.FindNear(CPoint(1190, 1140), found);
    EXPECT_EQ(found, (std::vector<CObj*>{near, wide}));

    std::vector<CObj*> cell00;
    quad.CellObjects(QuadMapper::Cell{0, 0}, cell00);
    // The cell lists what was registered in it, in list order and without a distance test, so the
    // empty rectangle of object 4 appears here too.
    EXPECT_EQ(cell00, (std::vector<CObj*>{near, wide, list.GetAt(3), origin}));
    found.clear();
    quad.FindNear(CPoint(0, 0), found);
    EXPECT_EQ(found, (std::vector<CObj*>{origin}));
    // The out list is appended to.
    quad.FindNear(CPoint(-10, -10), found);
    // The same object is now in the list twice, so a caller that reuses the list must clear it
    // between searches.
    EXPECT_EQ(found.size(), 2u);

    quad.SetStale();
    // Clearing also resets the total bounds to a null rectangle.
    quad.Clear();
    EXPECT_TRUE(quad.IsEmpty());
    EXPECT_TRUE(quad.GetTotalBounds().IsRectNull());
}
