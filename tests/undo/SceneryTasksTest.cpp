// The scenery object and polyline edits: what each makes or changes, and
// that undo and redo give the scenery list back as it was.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "common/ImageHandlers.h"
#include "common/TempDir.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "undo/SceneryTasks.h"
#include "undo/ScnStyleFixture.h"

namespace {

using Points = std::vector<CPoint>;

class SceneryTasksTest : public ::testing::Test {
protected:
    // The default style is shared by the whole program and several tests replace it, so it is
    // saved here and put back in TearDown; otherwise one test's style would reach the next.
    void SetUp() override { m_savedDefault = GetDefaultScnStyle(false); }
    void TearDown() override { SetDefaultScnStyle(m_savedDefault, false); }

    ScnObjList& Scenery() { return t.GetScenery(); }
    // An open polyline through the points, in the scenery list.
    PolyObj* AddPolyline(const Points& pts, int layer = 0)
    {
        // The object is handed to the scenery list and the tests never delete it; they go on using
        // the plain pointer.
        auto* p = new PolyObj(&t);
        p->SetFromPoints(pts);
        p->RecalcBounds();
        p->SetLayer(layer);
        Scenery().Add(p);
        return p;
    }
    static Points Vertices(const PolyObj& p) { return p.GetVertexPoints(); }
    // Gives the polylines in list order and passes over other scenery, so comparing the result
    // with {a} checks both which objects are left and how many.
    std::vector<PolyObj*> Polylines()
    {
        std::vector<PolyObj*> out;
        for (CObj* o : Scenery().Items())
            if (auto* p = dynamic_cast<PolyObj*>(o))
                out.push_back(p);
        return out;
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    ScnObjStyle m_savedDefault;
};

} // namespace

// --- new objects

TEST_F(SceneryTasksTest, NewObjectTakesLayerAndDefaultStyleAndUndoTakesItAway)
{
    // The arguments are fill colour, line colour and line width, as the checks below read them
    // back.
    SetDefaultScnStyle(SolidStyle(RGB(1, 2, 3), RGB(4, 5, 6), 7), false);
    CNewScnObjTask task(&layout, CRect(0, 0, 400, 200), SCN_ELLIPSE, 1, CString(), CString());
    ScnObj* obj = task.GetObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(task.GetName(), "New Scenery Object");
    EXPECT_EQ(obj->GetKind(), SCN_ELLIPSE);
    EXPECT_EQ(obj->GetLayer(), 1);
    EXPECT_EQ(obj->GetStyle().fill.color, RGB(1, 2, 3));
    EXPECT_EQ(obj->GetStyle().lineWidth, 7);
    EXPECT_EQ(Scenery().IndexOf(obj), 0);

    task.Undo();
    EXPECT_TRUE(Scenery().IsEmpty());
    task.Redo();
    // The same object returns, not an equal new one, so the task has to keep it alive while it is
    // out of the list.
    EXPECT_EQ(Scenery().IndexOf(obj), 0);
}

TEST_F(SceneryTasksTest, TextObjectShowsOnlyItsWrappedText)
{
    // The default has both a fill and a line, so a text object that merely took the default style
    // would fail the no-paint check.
    SetDefaultScnStyle(SolidStyle(RGB(1, 2, 3), RGB(4, 5, 6), 7), false);
    CNewScnObjTask task(&layout, CRect(0, 0, 400, 200), SCN_TEXT, 0, "Main Street", CString());
    ScnObj* obj = task.GetObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetText(), "Main Street");
    EXPECT_TRUE(obj->GetStyle().HasNoPaint());
    EXPECT_TRUE(obj->GetStyle().wrap);
}

TEST_F(SceneryTasksTest, NewPolylineWithoutDefaultLineGetsGreyLine)
{
    ScnObjStyle noLine = SolidStyle(RGB(9, 9, 9), 0, 0);
    // Without this the default would still have a visible line kind, and the new polyline would
    // take it over instead of the grey one.
    noLine.line.kind = PAINT_NONE;
    SetDefaultScnStyle(noLine, false);
    CNewPolyObjTask grey(&layout, CPoint(0, 0), CPoint(100, 0), 1);
    ASSERT_NE(grey.GetPoly(), nullptr);
    EXPECT_EQ(grey.GetName(), "New Polyline");
    EXPECT_TRUE(grey.GetPoly()->GetStyle().IsNewPolylineStyle());
    EXPECT_EQ(grey.GetPoly()->GetLayer(), 1);
    EXPECT_EQ(Vertices(*grey.GetPoly()), (Points{{0, 0}, {100, 0}}));

    // This default does have a line, so the second polyline takes its colour and width unchanged.
    SetDefaultScnStyle(SolidStyle(RGB(9, 9, 9), RGB(200, 0, 0), 3), false);
    CNewPolyObjTask red(&layout, CPoint(0, 100), CPoint(100, 100), 0);
    EXPECT_EQ(red.GetPoly()->GetStyle().line.color, RGB(200, 0, 0));
    EXPECT_EQ(red.GetPoly()->GetStyle().lineWidth, 3);
}

// --- extend, join, close

TEST_F(SceneryTasksTest, ExtendAttachesAtTheEndItMeetsAndSmoothsTheJoint)
{
    PolyObj* p = AddPolyline({{0, 0}, {100, 0}, {200, 0}});
    // The first point meets the polyline's last vertex and the second is the new end, so the
    // vertex is appended and the count goes from 3 to 4.
    CAddToPolyObjTask atEnd(&layout, p, CPoint(200, 0), CPoint(200, 100), 0, true);
    EXPECT_EQ(atEnd.GetName(), "Extend Polyline");
    EXPECT_EQ(Vertices(*p), (Points{{0, 0}, {100, 0}, {200, 0}, {200, 100}}));
    // Index 2 is (200, 0), the old end where the new segment joins.
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{2}));

    // This point meets the first vertex, so the new one goes in front and each index rises by one:
    // the smooth mark at 2 moves to 3.
    CAddToPolyObjTask atStart(&layout, p, CPoint(0, 0), CPoint(-100, 0), 0, false);
    EXPECT_EQ(Vertices(*p).front(), CPoint(-100, 0));
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{3})); // none asked; (200, 0) keeps its mark

    // Both tasks changed the same polyline, so they are undone last one first; each gives back the
    // state it found.
    atStart.Undo();
    atEnd.Undo();
    EXPECT_EQ(Vertices(*p), (Points{{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_TRUE(p->GetSmooth().empty());
    atEnd.Redo();
    EXPECT_EQ(Vertices(*p).back(), CPoint(200, 100));
}

TEST_F(SceneryTasksTest, ExtendThatClosesSmoothsBothJoints)
{
    PolyObj* p = AddPolyline({{0, 0}, {100, 0}, {100, 100}});
    // The new segment runs from the last vertex back to the first, which closes the shape without
    // storing (0, 0) twice. Its ends are vertices 2 and 0, and both are smoothed.
    CAddToPolyObjTask task(&layout, p, CPoint(100, 100), CPoint(0, 0), 0, true);
    EXPECT_TRUE(p->IsClosed());
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{0, 2}));
}

TEST_F(SceneryTasksTest, JoinMakesOnePolylineAndUndoBringsTheSecondBackUnchanged)
{
    PolyObj* a = AddPolyline({{0, 0}, {100, 0}});
    PolyObj* b = AddPolyline({{300, 0}, {400, 0}, {400, 100}});
    // The second polyline gets a style and a smooth vertex of its own, so that undo can be seen to
    // restore more than its points.
    b->GetStyle() = SolidStyle(RGB(5, 5, 5), RGB(6, 6, 6), 4);
    b->SetVertexSmooth(1, true);
    // Noted before the join, because afterwards the polyline is out of the list and its number
    // must find nothing.
    const int bNumber = b->id;
    const Points bVertices = Vertices(*b);

    // The two points are the facing ends, so the second polyline's three vertices follow the first
    // one's two, giving five.
    CJoinPolyObjsTask join(&layout, a, b, CPoint(100, 0), CPoint(300, 0), 0, false);
    EXPECT_EQ(join.GetName(), "Join Polylines");
    EXPECT_EQ(Polylines(), (std::vector<PolyObj*>{a}));
    EXPECT_EQ(t.FindScnObj(bNumber), nullptr);
    EXPECT_EQ(Vertices(*a), (Points{{0, 0}, {100, 0}, {300, 0}, {400, 0}, {400, 100}}));

    join.Undo();
    EXPECT_EQ(Vertices(*a), (Points{{0, 0}, {100, 0}}));
    // The number leads to the very same object again, so the task must hold on to the joined
    // polyline rather than destroy it.
    ASSERT_EQ(t.FindScnObj(bNumber), b);
    EXPECT_EQ(Vertices(*b), bVertices);
    EXPECT_EQ(b->GetStyle(), SolidStyle(RGB(5, 5, 5), RGB(6, 6, 6), 4));
    EXPECT_EQ(b->GetSmooth(), (std::set<int>{1}));

    join.Redo();
    EXPECT_EQ(Polylines(), (std::vector<PolyObj*>{a}));
    EXPECT_EQ(Vertices(*a).size(), 5u);
}

// The two new joints are the ends of the segment drawn, wherever the second
// polyline's segments went on; marks made before move with their vertices.
TEST_F(SceneryTasksTest, SmoothJoinSmoothsBothEndsOfTheNewSegment)
{
    struct Case {
        CPoint p1, p2;
        Points expected;
        std::set<int> smooth;
    };
    // In the first case a's vertices come first, so its own mark stays at 1 and the new joints are
    // 2 and 3. In the second, b's three reversed vertices go in front: the joints are again 2 and
    // 3, and a's mark moves from 1 to 1 + 3 = 4.
    const Case cases[] = {
        // from a's last vertex: a, the new segment, then b
        {{200, 0},
         {300, 0},
         {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {400, 100}},
         {1, 2, 3}},
        // from a's first vertex: b reversed, the new segment, then a
        {{0, 0},
         {-200, 0},
         {{-300, 100}, {-300, 0}, {-200, 0}, {0, 0}, {100, 0}, {200, 0}},
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        // A layout for each case, so that the polylines of one cannot get into the other.
        Layout fresh;
        Tracks& ft = fresh.GetTracks();
        auto add = [&ft](const Points& pts) {
            auto* p = new PolyObj(&ft);
            p->SetFromPoints(pts);
            p->RecalcBounds();
            ft.GetScenery().Add(p);
            return p;
        };
        PolyObj* a = add({{0, 0}, {100, 0}, {200, 0}});
        a->SetVertexSmooth(1, true); // its own mark stays at (100, 0)
        // In both cases b starts at the point the new segment reaches, (300, 0) or (-200, 0); only
        // in the second must it be turned round to fit in front of a.
        PolyObj* b = c.p1 == CPoint(0, 0) ? add({{-200, 0}, {-300, 0}, {-300, 100}})
                                          : add({{300, 0}, {400, 0}, {400, 100}});
        CJoinPolyObjsTask join(&fresh, a, b, c.p1, c.p2, 0, true);
        EXPECT_EQ(Vertices(*a), c.expected) << c.p1.x;
        EXPECT_EQ(a->GetSmooth(), c.smooth) << c.p1.x;
    }
}

TEST_F(SceneryTasksTest, CloseAddsTheClosingSegmentAndUndoOpensAgain)
{
    PolyObj* p = AddPolyline({{0, 0}, {100, 0}, {100, 100}});
    CClosePolyObjTask task(&layout, p);
    EXPECT_EQ(task.GetName(), "Close Polygon");
    EXPECT_TRUE(p->IsClosed());
    // Three vertices make two segments while open; the closing one from (100, 100) to (0, 0) is
    // the third.
    EXPECT_EQ(p->GetSegmentCount(), 3);
    task.Undo();
    EXPECT_FALSE(p->IsClosed());
    EXPECT_EQ(p->GetSegmentCount(), 2);
}

// --- deleting a segment

TEST_F(SceneryTasksTest, DeletingAMiddleSegmentOfFiveLeavesTwoOfTwoWithTheSameStyle)
{
    // Six vertices give five segments, where segment i runs from vertex i to vertex i + 1.
    PolyObj* p = AddPolyline({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}}, 1);
    const ScnObjStyle style = SolidStyle(RGB(10, 20, 30), RGB(40, 50, 60), 9);
    p->GetStyle() = style;
    p->SetVertexSmooth(1, true);
    p->SetVertexSmooth(4, true);

    // Segment 2 runs from (200, 0) to (300, 0), so vertices 0 to 2 stay in this polyline and 3 to
    // 5 go to a new one.
    CDelPolySegTask task(&layout, p, 2);
    EXPECT_EQ(task.GetName(), "Delete Polygon Segment");
    std::vector<PolyObj*> polys = Polylines();
    ASSERT_EQ(polys.size(), 2u);
    // The first part remains the old object, so pointers to it stay good, and the split-off part
    // comes after it in the list.
    EXPECT_EQ(polys[0], p);
    EXPECT_EQ(Vertices(*p), (Points{{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_EQ(Vertices(*polys[1]), (Points{{300, 0}, {400, 0}, {500, 0}}));
    for (PolyObj* part : polys) {
        EXPECT_EQ(part->GetStyle(), style);
        EXPECT_EQ(part->GetLayer(), 1);
        EXPECT_EQ(part->GetSegmentCount(), 2);
    }
    // Each smooth vertex stays with its point.
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{1}));
    // The mark was at vertex 4, (400, 0); the second part starts at old vertex 3, so the index
    // becomes 4 - 3 = 1.
    EXPECT_EQ(polys[1]->GetSmooth(), (std::set<int>{1}));
    // The new part needs bounds of its own; ones copied from the whole polyline would start at 0.
    EXPECT_EQ(polys[1]->rect.left, 300);
    EXPECT_EQ(polys[1]->rect.right, 500);

    task.Undo();
    // Undo has to take the split-off part away as well as give the first one its five segments
    // back.
    ASSERT_EQ(Polylines(), (std::vector<PolyObj*>{p}));
    EXPECT_EQ(p->GetSegmentCount(), 5);
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{1, 4}));
    task.Redo();
    EXPECT_EQ(Polylines().size(), 2u);
}

TEST_F(SceneryTasksTest, DeletingAnEndSegmentOrTheOnlyOneLeavesNoEmptyPolyline)
{
    struct Case {
        int segment;
        Points expected;
    };
    // The polyline has segments 0 to 2. Taking the first drops vertex 0 and taking the last drops
    // vertex 3, so one side of the cut has no segment left.
    const Case cases[] = {
        {0, {{100, 0}, {200, 0}, {300, 0}}},
        {2, {{0, 0}, {100, 0}, {200, 0}}},
    };
    for (const Case& c : cases) {
        Layout fresh;
        auto* p = new PolyObj(&fresh.GetTracks());
        p->SetFromPoints({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
        fresh.GetTracks().GetScenery().Add(p);
        CDelPolySegTask task(&fresh, p, c.segment);
        // A count of 1 shows that the side without segments was not added as an empty polyline.
        ASSERT_EQ(fresh.GetTracks().GetScenery().GetCount(), 1) << c.segment;
        EXPECT_EQ(Vertices(*p), c.expected) << c.segment;
    }

    PolyObj* single = AddPolyline({{0, 0}, {100, 0}});
    // With its only segment gone the polyline itself leaves the list, and undo must bring back the
    // same object.
    CDelPolySegTask gone(&layout, single, 0);
    EXPECT_TRUE(Scenery().IsEmpty());
    gone.Undo();
    EXPECT_EQ(Polylines(), (std::vector<PolyObj*>{single}));
}

TEST_F(SceneryTasksTest, DeletingASegmentOfAPolygonOpensIt)
{
    auto* p = new PolyObj(&t);
    // Four points of a closed shape make four segments, so segment 3 is the one from (0, 100) back
    // to (0, 0).
    p->SetClosed(true);
    p->SetFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    Scenery().Add(p);
    CDelPolySegTask task(&layout, p, 3); // the closing segment
    EXPECT_FALSE(p->IsClosed());
    // Cutting the closing segment leaves the vertices in their old order, with the ends where the
    // cut was made.
    EXPECT_EQ(Vertices(*p), (Points{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    task.Undo();
    EXPECT_TRUE(p->IsClosed());
}

// --- a rectangle made a polygon

TEST_F(SceneryTasksTest, RectToPolygonReplacesTheObjectKeepingLayerStyleTextAndAngle)
{
    ScnObj* r = ScnObj::ScnObjInRect(&t, CRect(0, 0, 200, 100), SCN_RECT);
    r->SetLayer(1);
    r->GetStyle() = SolidStyle(RGB(1, 1, 1), RGB(2, 2, 2), 5);
    r->SetText("Depot");
    r->SetRotation(30);
    Scenery().Add(r);
    // The rectangle is gone from the list after the task, so its number is noted to look for it
    // after the undo.
    const int number = r->id;

    CPolyFromRectObjTask task(&layout, r);
    EXPECT_EQ(task.GetName(), "Rect to Polygon");
    std::vector<PolyObj*> polys = Polylines();
    ASSERT_EQ(polys.size(), 1u);
    // The polygon takes the rectangle's place; a count of 2 would mean that both were left.
    EXPECT_EQ(Scenery().GetCount(), 1);
    PolyObj* poly = polys[0];
    EXPECT_TRUE(poly->IsClosed());
    EXPECT_EQ(poly->GetLayer(), 1);
    EXPECT_EQ(poly->GetStyle(), SolidStyle(RGB(1, 1, 1), RGB(2, 2, 2), 5));
    EXPECT_EQ(poly->GetText(), "Depot");
    EXPECT_DOUBLE_EQ(poly->GetRotation(), 30);

    task.Undo();
    EXPECT_TRUE(Polylines().empty());
    EXPECT_EQ(t.FindScnObj(number), r);
}

// --- pictures

class SceneryPictureTasksTest : public SceneryTasksTest {
protected:
    void SetUp() override
    {
        SceneryTasksTest::SetUp();
        // wxImage can write or read PNG files only once the handler for them is registered, so
        // this must come before the first Picture call.
        EnsureImageHandlers();
    }
    // A 400 × 100 picture under the name.
    CString Picture(const std::string& name)
    {
        const std::filesystem::path p = dir.Path() / name;
        // The 4:1 shape matters: the fitting test works out its expected rectangles from it.
        wxImage image(400, 100);
        image.SaveFile(wxString::FromUTF8(p.string()), wxBITMAP_TYPE_PNG);
        return p.string();
    }
    ScnObj* AddRect(const CRect& r, bool selected)
    {
        ScnObj* obj = ScnObj::ScnObjInRect(&t, r, SCN_RECT);
        Scenery().Add(obj);
        // The picture goes to the selected objects only, and the unselected one serves to show
        // that.
        if (selected)
            obj->Select();
        return obj;
    }
    ScopedTempDir dir{"scntasks"};
};

TEST_F(SceneryPictureTasksTest, LoadBitmapTilesTexturesAndFitsPlainPictures)
{
    ScnObj* a = AddRect(CRect(0, 0, 400, 400), true);
    ScnObj* b = AddRect(CRect(1000, 0, 1400, 400), true);
    ScnObj* untouched = AddRect(CRect(2000, 0, 2400, 400), false);
    const ScnObjStyle initial = a->GetStyle();

    // Both pictures have the same size and content and differ only in name, so "Texture" in the
    // name must be what makes this one tile. A tiled object keeps its size of 400 × 400.
    CLoadBmapScnTask tile(&layout, Picture("Grass_Texture.png"));
    EXPECT_EQ(tile.GetName(), "Load Bitmap");
    for (ScnObj* o : {a, b}) {
        EXPECT_TRUE(o->HasBitmapFill());
        EXPECT_TRUE(o->GetStyle().fill.tiled);
        EXPECT_EQ(o->rect.Width(), 400);
        EXPECT_EQ(o->rect.Height(), 400);
    }
    EXPECT_EQ(untouched->GetStyle(), initial);

    CLoadBmapScnTask fit(&layout, Picture("barn.png"));
    EXPECT_FALSE(a->GetStyle().fill.tiled);
    EXPECT_TRUE(a->GetStyle().fill.noDistort);
    // 4:1 about the old centre (200, 200).
    EXPECT_EQ(a->rect, CRect(0, 150, 400, 250));
    EXPECT_EQ(b->rect, CRect(1000, 150, 1400, 250));

    // Undone last one first: this gives back the tiled picture and the square shape, and only the
    // next undo takes the picture away.
    fit.Undo();
    EXPECT_EQ(a->rect, CRect(0, 0, 400, 400));
    EXPECT_TRUE(a->GetStyle().fill.tiled);
    tile.Undo();
    EXPECT_EQ(a->GetStyle(), initial);
}

TEST_F(SceneryPictureTasksTest, NewPictureObjectLoadsThePicture)
{
    const CString path = Picture("shed.png");
    CNewScnObjTask task(&layout, CRect(0, 0, 200, 200), SCN_BITMAP, 0, CString(), path);
    ASSERT_NE(task.GetObject(), nullptr);
    EXPECT_EQ(task.GetObject()->GetFillBitmap(), path);
    // Having the path is not enough; this shows that the file behind it can really be read.
    EXPECT_NE(task.GetObject()->LoadFillImage(), nullptr);
}

TEST_F(SceneryPictureTasksTest, DroppedFilesAreAddedOnTheLayerSelectedAndUndoneTogether)
{
    ScnDropRecord drop;
    drop.point = CPoint(5000, 5000);
    // No file is made for the middle path, so it must be passed over without stopping the picture
    // after it: three paths give two objects.
    drop.paths = {Picture("one.png"), dir.Path().string() + "/missing.png", Picture("two.png")};
    CAddScnObjsTask task(&layout, drop, 1, false);
    EXPECT_EQ(task.GetName(), "New Scenery");
    ASSERT_EQ(Scenery().GetCount(), 2);
    for (CObj* o : Scenery().Items()) {
        auto* s = dynamic_cast<ScnObj*>(o);
        EXPECT_EQ(s->GetLayer(), 1);
        EXPECT_TRUE(s->IsSelected());
        // All pictures of one drop are centred on the same point, so they lie on top of each other
        // and are not spread out.
        EXPECT_EQ(s->rect.CenterPoint(), CPoint(5000, 5000));
    }
    // One undo takes away both objects, since the whole drop is a single step.
    task.Undo();
    EXPECT_TRUE(Scenery().IsEmpty());
    task.Redo();
    EXPECT_EQ(Scenery().GetCount(), 2);
}
