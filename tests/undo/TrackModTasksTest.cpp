// The edits of the selected tracks in place: marks, roadbed, scenery made
// from track, rotation, and the track properties record; and that undo and
// redo give back what was there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "foundation/ModelServices.h"
#include "ops/TrackLocn.h"
#include "scenery/PolyObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/TrackFixtures.h"
#include "undo/TrackModTasks.h"

namespace {

// Points as a set, for ends whose order does not matter.
std::set<std::pair<int, int>> Pts(const std::vector<CPoint>& points)
{
    // A set also drops a point that occurs twice, so tests that care about repeated points check
    // the segment count as well.
    std::set<std::pair<int, int>> out;
    for (const CPoint& p : points)
        out.insert({p.x, p.y});
    return out;
}

// What the tasks post to the main window.
class PostedCommands : public ModelServices {
public:
    // Commands are only noted, in the order they come; nothing is run.
    void PostMainCommand(int commandId) override { posted.push_back(commandId); }
    std::vector<int> posted;
};

//   a ---- b ---- c        d ---- e   (far away)
class TrackModTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Junctions and tracks are kept as numbers and looked up when needed, because the tasks
        // take objects out of the layout and put them back.
        a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0);
        d = AddJxn(t, 10000, 5000), e = AddJxn(t, 11000, 5000);
        ab = AddTrack(t, a, b), bc = AddTrack(t, b, c), de = AddTrack(t, d, e);
        // The junctions must know their tracks before a task runs; link counts are checked after
        // an undo too.
        t.RebuildAllJxnLinks();
    }
    Jxn* J(int n) { return t.FindJxn(n); }
    Track* T(int n) { return t.FindTrack(n); }
    void Select(std::initializer_list<int> tracks)
    {
        // Starts from an empty selection, so whatever else a test wants selected has to be
        // selected after this call.
        t.DeselectAll();
        for (int n : tracks) {
            T(n)->Select();
            // The end junctions are selected along with the track. A junction shared by two listed
            // tracks is simply selected twice.
            T(n)->SelectEndJxns();
        }
    }
    std::vector<PolyObj*> Polylines()
    {
        std::vector<PolyObj*> out;
        for (CObj* o : t.GetScenery().Items())
            if (auto* p = dynamic_cast<PolyObj*>(o))
                out.push_back(p);
        return out;
    }
    static std::set<int> Numbers(const RRObjList& list)
    {
        std::set<int> out;
        for (CObj* o : list.Items())
            out.insert(o->id);
        return out;
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int a, b, c, d, e, ab, bc, de;
};

} // namespace

// --- hide, tunnel and untouchable

TEST_F(TrackModTest, HideFollowsTheClickedTrackAndClearsTunnelMarks)
{
    // Both marks are set on one track alone, so the test sees hiding clear them and undo bring
    // them back.
    T(bc)->flags |= RRF_TUNNEL | RRF_CARS_VISIBLE;
    Select({ab, bc});
    CTrackTypeTask hide(&layout, 1);
    EXPECT_EQ(hide.GetName(), "Track Change");
    // Saving comes before ModifyTrack: it records the tracks as they are, and recorded later they
    // would already carry the new marks.
    ASSERT_TRUE(hide.SaveSelectedTracks(T(ab)));
    hide.ModifyTrack();
    for (int n : {ab, bc}) {
        EXPECT_TRUE(T(n)->IsHidden()) << n;
        EXPECT_EQ(T(n)->flags & (RRF_TUNNEL | RRF_CARS_VISIBLE), 0u) << n;
    }

    // The clicked track is hidden now: the next use shows them all.
    CTrackTypeTask show(&layout, 1);
    ASSERT_TRUE(show.SaveSelectedTracks(T(bc)));
    show.ModifyTrack();
    EXPECT_FALSE(T(ab)->IsHidden());
    EXPECT_FALSE(T(bc)->IsHidden());

    // Undone newest first. The first undo returns to both tracks hidden, the second to the marks
    // from before either task.
    show.Undo();
    hide.Undo();
    EXPECT_FALSE(T(ab)->IsHidden());
    EXPECT_TRUE(T(bc)->IsTunnel());
    EXPECT_NE(T(bc)->flags & RRF_CARS_VISIBLE, 0u);
    hide.Redo();
    EXPECT_TRUE(T(bc)->IsHidden());
    EXPECT_FALSE(T(bc)->IsTunnel());
}

TEST_F(TrackModTest, TunnelToggleTurnsOnThenOff)
{
    T(ab)->SetHidden(true);
    Select({ab, bc});
    CTrackTypeTask on(&layout, 2);
    // The clicked track decides for the whole selection: bc is no tunnel yet, so both become
    // tunnels. Below, ab is clicked and is one, so both are cleared.
    on.SaveSelectedTracks(T(bc));
    on.ModifyTrack();
    EXPECT_TRUE(T(ab)->IsTunnel());
    EXPECT_TRUE(T(bc)->IsTunnel());
    // This track was hidden at the start; marking it as a tunnel takes the hidden mark away.
    EXPECT_FALSE(T(ab)->IsHidden());
    CTrackTypeTask off(&layout, 2);
    off.SaveSelectedTracks(T(ab));
    off.ModifyTrack();
    EXPECT_FALSE(T(ab)->IsTunnel());
    EXPECT_FALSE(T(bc)->IsTunnel());
}

TEST_F(TrackModTest, UntouchableMarksEndJunctionsAndUndoClearsThemAgain)
{
    Select({ab});
    CTrackTypeTask mark(&layout, 3);
    ASSERT_TRUE(mark.SaveSelectedTracks(T(ab)));
    mark.ModifyTrack();
    EXPECT_TRUE(T(ab)->IsUntouchable());
    // The junction b also belongs to bc. It gets the mark, but the mark does not spread from there
    // to the unselected track.
    EXPECT_NE(J(a)->flags & RRF_UNTOUCHABLE, 0u);
    EXPECT_NE(J(b)->flags & RRF_UNTOUCHABLE, 0u);
    EXPECT_FALSE(T(bc)->IsUntouchable());

    mark.Undo();
    EXPECT_FALSE(T(ab)->IsUntouchable());
    EXPECT_EQ(J(a)->flags & RRF_UNTOUCHABLE, 0u);
    EXPECT_EQ(J(b)->flags & RRF_UNTOUCHABLE, 0u);
    // Puts the marks back, so that the next task finds the clicked track untouchable and switches
    // it off.
    mark.Redo();

    CTrackTypeTask clear(&layout, 3);
    clear.SaveSelectedTracks(T(ab));
    clear.ModifyTrack();
    EXPECT_FALSE(T(ab)->IsUntouchable());
    EXPECT_EQ(J(b)->flags & RRF_UNTOUCHABLE, 0u);
}

TEST_F(TrackModTest, ClickedTrackBecomesTheSelectionAndNothingSelectedRecordsNothing)
{
    t.DeselectAll();
    CTrackTypeTask none(&layout, 1);
    // With no clicked track and an empty selection there is nothing to save, and the false result
    // tells the caller so.
    EXPECT_FALSE(none.SaveSelectedTracks(nullptr));
    EXPECT_TRUE(none.GetUndoer().GetEntries().empty());

    Select({ab});
    CTrackTypeTask task(&layout, 1);
    // The clicked track is outside the selection, so it replaces it: ab is deselected and the
    // record holds one entry, for de.
    ASSERT_TRUE(task.SaveSelectedTracks(T(de)));
    EXPECT_FALSE(T(ab)->IsSelected());
    EXPECT_TRUE(T(de)->IsSelected());
    ASSERT_EQ(task.GetUndoer().GetEntries().size(), 1u);
    EXPECT_EQ(task.GetUndoer().GetEntries()[0].object, T(de));
}

// --- roadbed

TEST_F(TrackModTest, RoadbedFillComesFromTheSettingsWithASolidFallback)
{
    SettingGuard solid(SettingNo::ShowSolidRoadbed), colour(SettingNo::SolidRoadbedColor),
        picture(SettingNo::RoadbedBmap), data(SettingNo::DataDirectory6);
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "trackmod-data";
    std::filesystem::create_directories(folder / "Scenery" / "hq");
    // The file holds just the two letters BM. What decides the fill here is that the file can be
    // found, not that it contains a picture.
    std::ofstream(folder / "Scenery" / "hq" / "gravel.bmp") << "BM";
    GetSettings()[SettingNo::DataDirectory6].value = folder.string().c_str();
    GetSettings()[SettingNo::SolidRoadbedColor].value = "12345";

    // A named picture that cannot be found falls back to the solid colour, the solid setting wins
    // even over a picture that exists, and a picture that is found gives a bitmap fill carrying
    // its name.
    struct Case {
        const char* solid;
        const char* picture;
        int kind;
        bool bitmapNamed;
    } cases[] = {
        {"0", "hq\\missing.bmp", PAINT_SOLID, false},
        {"1", "hq\\gravel.bmp", PAINT_SOLID, false},
        {"0", "hq\\gravel.bmp", PAINT_BITMAP, true},
        {"0", "", PAINT_BITMAP, false},
    };
    // Set once for all the cases, so ab is the one track left to grow a roadbed and each turn
    // expects exactly one polyline.
    T(bc)->flags |= RRF_TUNNEL;
    for (const Case& k : cases) {
        GetSettings()[SettingNo::ShowSolidRoadbed].value = k.solid;
        GetSettings()[SettingNo::RoadbedBmap].value = k.picture;
        Select({ab, bc});
        CGrowRoadbedTask task(&layout);
        EXPECT_EQ(task.GetName(), "Grow Roadbed");
        task.ModifyTrack();
        // The tunnel gets none.
        const std::vector<PolyObj*> made = Polylines();
        ASSERT_EQ(made.size(), 1u) << k.picture;
        const ScnObjStyle& style = made[0]->GetStyle();
        EXPECT_EQ(style.fill.kind, k.kind) << k.solid << k.picture;
        EXPECT_TRUE(made[0]->IsClosed());
        if (k.kind == PAINT_SOLID) {
            // The setting holds the colour as decimal text, so "12345" must come out as the number
            // 12345.
            EXPECT_EQ(style.fill.color, 12345u);
        }
        EXPECT_EQ(made[0]->GetFillBitmap().Find("gravel.bmp") >= 0, k.bitmapNamed) << k.picture;
        // Each case counts the polylines in the layout, so this one's must be gone before the next
        // begins.
        task.Undo();
        EXPECT_EQ(t.GetScenery().GetCount(), 0);
    }
}

// --- track to scenery

TEST_F(TrackModTest, TracksMeetingAtAJunctionBecomeOnePolylineAndUndoBringsThemBack)
{
    PostedCommands services;
    // Declared after the services it refers to, so it is destroyed before them.
    ScopedModelServices scope(services);
    Select({ab, bc});
    CGrowSceneryTask task(&layout, 1);
    EXPECT_EQ(task.GetName(), "Track to Scenery");
    // The first command is posted when the edit is done or redone, the second when it is undone.
    // They are set before ModifyTrack because that call already posts the first.
    task.SetPostCommands(33121, 32778);
    task.ModifyTrack();

    const std::vector<PolyObj*> made = Polylines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(task.MadeSeveral());
    EXPECT_EQ(made[0]->GetLayer(), 1);
    EXPECT_TRUE(made[0]->IsSelected());
    EXPECT_FALSE(made[0]->IsClosed());
    CPoint first, last;
    ASSERT_TRUE(made[0]->GetEndPoints(first, last));
    // The line may run in either direction, so its ends are compared as a set. The shared junction
    // at (1000, 0) must not be an end.
    EXPECT_EQ(Pts({first, last}), Pts({CPoint(0, 0), CPoint(2000, 0)}));
    // The tracks and their junctions went; d–e stays.
    EXPECT_EQ(Numbers(t.GetTrackList()), std::set<int>{de});
    EXPECT_EQ(Numbers(t.GetJxnList()), (std::set<int>{d, e}));
    EXPECT_EQ(services.posted, std::vector<int>{33121});

    task.Undo();
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ(Numbers(t.GetTrackList()), (std::set<int>{ab, bc, de}));
    // Both tracks are linked to the middle junction again, so undo restores the links as well as
    // the objects.
    EXPECT_EQ(J(b)->GetLinkCount(), 2);
    EXPECT_EQ(T(bc)->GetEndPoint(1), CPoint(2000, 0));
    task.Redo();
    EXPECT_EQ(Numbers(t.GetTrackList()), std::set<int>{de});
    EXPECT_EQ(services.posted, (std::vector<int>{33121, 32778, 33121}));
}

// p ---- q     r ---- s, then q–r: the piece joining the two polylines
// comes last and the two become one.
TEST_F(TrackModTest, APieceBetweenTwoPolylinesJoinsThem)
{
    const int p = AddJxn(t, 0, 8000), q = AddJxn(t, 1000, 8000), r = AddJxn(t, 2000, 8000),
              s = AddJxn(t, 3000, 8000);
    const int pq = AddTrack(t, p, q), rs = AddTrack(t, r, s), qr = AddTrack(t, q, r);
    t.RebuildAllJxnLinks();
    Select({pq, rs, qr});
    CGrowSceneryTask task(&layout, 0);
    task.ModifyTrack();
    const std::vector<PolyObj*> made = Polylines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(task.MadeSeveral());
    CPoint first, last;
    ASSERT_TRUE(made[0]->GetEndPoints(first, last));
    EXPECT_EQ(Pts({first, last}), Pts({CPoint(0, 8000), CPoint(3000, 8000)}));
    // One segment for each of the three tracks: the joining piece adds its own and none is lost in
    // the merge.
    EXPECT_EQ(made[0]->GetSegmentCount(), 3);
    EXPECT_FALSE(made[0]->IsClosed());
}

TEST_F(TrackModTest, SeparatePiecesMakeSeveralPolylines)
{
    // These two tracks share no junction, so there is nothing to join them into one line.
    Select({ab, de});
    CGrowSceneryTask task(&layout, 0);
    task.ModifyTrack();
    EXPECT_EQ(Polylines().size(), 2u);
    EXPECT_TRUE(task.MadeSeveral());
}

//   p ---- q
//   |      |
//   s ---- r, closed with the last piece
TEST_F(TrackModTest, ALoopOfTracksBecomesOneClosedPolyline)
{
    const int p = AddJxn(t, 0, 2000), q = AddJxn(t, 1000, 2000), r = AddJxn(t, 1000, 3000),
              s = AddJxn(t, 0, 3000);
    const int pq = AddTrack(t, p, q), qr = AddTrack(t, q, r), rs = AddTrack(t, r, s),
              sp = AddTrack(t, s, p);
    t.RebuildAllJxnLinks();
    Select({pq, qr, rs, sp});
    CGrowSceneryTask task(&layout, 0);
    task.ModifyTrack();
    const std::vector<PolyObj*> made = Polylines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->IsClosed());
    // Four segments with four corners: the closing piece leads back to the first vertex. An open
    // line of four segments would need five points.
    EXPECT_EQ(made[0]->GetSegmentCount(), 4);
    const std::vector<CPoint> v = made[0]->GetVertexPoints();
    EXPECT_EQ(Pts(v), Pts({CPoint(0, 2000), CPoint(1000, 2000), CPoint(1000, 3000),
                           CPoint(0, 3000)}));
    EXPECT_EQ(Numbers(t.GetTrackList()), (std::set<int>{ab, bc, de}));
}

TEST_F(TrackModTest, ACurveBecomesAFlattenedArc)
{
    // Both ends lie 1000 from the centre (5000, 0), so the curve is a quarter circle.
    const int p = AddJxn(t, 6000, 0), q = AddJxn(t, 5000, 1000);
    // NewCurve gives a position in the track list, so GetAt is needed to get from there to the
    // track's number.
    const int curve =
        t.GetTrackList().GetAt(t.NewCurve(p, q, CPoint(5000, 0), 1000, false, false))->id;
    T(curve)->ResolveLinks();
    t.RebuildAllJxnLinks();
    Select({curve});
    CGrowSceneryTask task(&layout, 0);
    task.ModifyTrack();
    const std::vector<PolyObj*> made = Polylines();
    ASSERT_EQ(made.size(), 1u);
    // A straight chord would be a single segment; more than four shows that the arc was really
    // divided.
    EXPECT_GT(made[0]->GetSegmentCount(), 4);
    for (const CPoint& v : made[0]->GetVertexPoints()) {
        const double r = std::hypot(v.x - 5000.0, v.y - 0.0);
        // The vertices are whole coordinates, so each may miss the radius of 1000 slightly; 2
        // units are allowed for that.
        EXPECT_NEAR(r, 1000, 2);
    }
    EXPECT_EQ(T(curve), nullptr);
}

TEST_F(TrackModTest, ATrainOnASelectedTrackKeepsTheTracks)
{
    // The train stands on bc alone, yet ab is kept too. The polyline is still made, so the undo
    // has just the scenery to take away.
    AddTrainOfCars(layout, 1, {11}, bc, 500);
    Select({ab, bc});
    CGrowSceneryTask task(&layout, 0);
    task.ModifyTrack();
    EXPECT_EQ(Polylines().size(), 1u);
    EXPECT_EQ(Numbers(t.GetTrackList()), (std::set<int>{ab, bc, de}));
    task.Undo();
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
}

TEST_F(TrackModTest, HiddenTunnelAndUntouchableTracksAreLeftAlone)
{
    // Each track carries a different one of the three marks, so a single mark that failed to
    // protect its track would show in the counts.
    T(ab)->SetHidden(true);
    T(bc)->flags |= RRF_TUNNEL;
    T(de)->SetUntouchable(true);
    Select({ab, bc, de});
    CGrowSceneryTask task(&layout, 0);
    task.ModifyTrack();
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ(Numbers(t.GetTrackList()), (std::set<int>{ab, bc, de}));
    // Junctions whose tracks stay are kept as well.
    EXPECT_EQ(Numbers(t.GetJxnList()), (std::set<int>{a, b, c, d, e}));
}

// --- rotate and flip

namespace {

// A snapshot by object number, holding values and no pointers, so later edits cannot change it.
// The defaulted comparison is exact, doubles included: an undo that recomputed a curve with a tiny
// error would fail.
struct Shape {
    std::map<int, CPoint> jxns;
    std::map<int, std::vector<double>> arcs;
    std::map<int, CPoint> ctrs;
    bool operator==(const Shape&) const = default;
};

Shape TakeShape(Tracks& t)
{
    Shape s;
    for (CObj* o : t.GetJxnList().Items())
        s.jxns[o->id] = AsJxn(o)->GetPoint();
    // Straight tracks are skipped by the cast; the junction points stand for their position.
    for (CObj* o : t.GetTrackList().Items())
        if (auto* c = dynamic_cast<Curve*>(o)) {
            const CArc& arc = c->GetArc();
            // The order counts: the flip test reads entry 6, the value of IsCcw.
            s.arcs[o->id] = {double(arc.ctr.x), double(arc.ctr.y), arc.radius, arc.rads,
                             arc.radn, double(arc.sense), double(c->IsCcw())};
        }
    for (CObj* o : t.GetCtrList().Items())
        s.ctrs[o->id] = dynamic_cast<Ctr*>(o)->GetPoint();
    return s;
}

} // namespace

class RotateTest : public TrackModTest {
protected:
    void SetUp() override
    {
        // Must run first, since the curve starts at the junction c made there.
        TrackModTest::SetUp();
        // A curve from c round to (3000, 1000) about (2000, 1000), and a
        // guide circle.
        f = AddJxn(t, 3000, 1000);
        curve = t.GetTrackList().GetAt(t.NewCurve(c, f, CPoint(2000, 1000), 1000, false, false))->id;
        T(curve)->ResolveLinks();
        t.RebuildAllJxnLinks();
        circle = t.GetCtrList().GetAt(t.NewCtr(600, 800, 300))->id;
        Select({ab, bc, curve});
        // Comes after Select, which begins by deselecting everything.
        t.FindCtr(circle)->Select();
    }
    int f = 0, curve = 0, circle = 0;
};

TEST_F(RotateTest, QuarterTurnsBackAndForthReturnEveryJunction)
{
    const Shape before = TakeShape(t);
    CRotateTrackTask cw(&layout, false, false, 90);
    EXPECT_EQ(cw.GetName(), "Rotate Track");
    cw.ModifyTrack();
    const Shape turned = TakeShape(t);
    EXPECT_NE(turned.jxns, before.jxns);
    EXPECT_NE(turned.ctrs, before.ctrs);
    EXPECT_EQ(turned.jxns.at(d), before.jxns.at(d)); // not selected
    // A quarter turn keeps distances: a–b stays 1000 long.
    EXPECT_EQ(T(ab)->GetLength(), 1000);
    // The curve's own end point must have moved with its junction, or the two would come apart.
    EXPECT_EQ(T(curve)->GetEndPoint(1), J(f)->GetPoint());

    // A new task turning the other way, not an Undo: the way back is calculated, and the points
    // must still land on the coordinates they started from.
    CRotateTrackTask ccw(&layout, false, false, -90);
    ccw.ModifyTrack();
    EXPECT_EQ(TakeShape(t).jxns, before.jxns);
    EXPECT_EQ(TakeShape(t).ctrs, before.ctrs);
}

// Also when the junctions that move are not selected themselves, and when
// an unselected curve is refitted to a junction that moved.
TEST_F(RotateTest, UndoRestoresCurvesAndCentresExactly)
{
    const Shape before = TakeShape(t);
    // The variants select the tracks with their junctions, the tracks alone, or everything but the
    // curve and its far junction f. In the last, c still moves, so one end of the unselected curve
    // is pulled along.
    enum { kWithJxns, kPiecesOnly, kCurveLeftOut };
    for (int variant : {kWithJxns, kPiecesOnly, kCurveLeftOut}) {
        t.DeselectAll();
        for (int n : {ab, bc, curve})
            if (n != curve || variant != kCurveLeftOut)
                T(n)->Select();
        if (variant != kPiecesOnly)
            for (int n : {a, b, c, f})
                if (n != f || variant != kCurveLeftOut)
                    J(n)->Select();
        t.FindCtr(circle)->Select();

        // At 30 degrees the turned points generally need rounding to whole coordinates, so turning
        // back by calculation could miss; undo has to restore what was recorded.
        CRotateTrackTask task(&layout, false, false, 30);
        task.ModifyTrack();
        const Shape turned = TakeShape(t);
        EXPECT_NE(turned.arcs, before.arcs) << variant;
        EXPECT_NE(turned.ctrs, before.ctrs) << variant;
        task.Undo();
        EXPECT_EQ(TakeShape(t), before) << variant;
        // The tracks' own end points are checked too, as they must agree with the junction c at
        // (2000, 0) again.
        EXPECT_EQ(T(bc)->GetEndPoint(1), CPoint(2000, 0));
        EXPECT_EQ(T(curve)->GetEndPoint(0), CPoint(2000, 0));
        task.Redo();
        EXPECT_EQ(TakeShape(t), turned) << variant;
        // Returns to the starting shape, because the snapshot taken before the loop serves every
        // variant.
        task.Undo();
    }
}

TEST_F(RotateTest, FlipHorizontalMirrorsAcrossTheSetsCentre)
{
    const Shape before = TakeShape(t);
    // The first flag asks for a flip instead of a turn. The second picks the direction: true
    // mirrors in x, false in y, as the second task below shows.
    CRotateTrackTask flip(&layout, true, true, 0);
    flip.ModifyTrack();
    const Shape after = TakeShape(t);
    // Mirrored in x: a and c swap sides, y kept.
    EXPECT_EQ(after.jxns.at(a).y, 0);
    EXPECT_GT(after.jxns.at(a).x, after.jxns.at(c).x);
    // Mirroring reverses the way the curve bends, so its direction value must change.
    EXPECT_NE(after.arcs.at(curve)[6], before.arcs.at(curve)[6]);
    flip.Undo();
    EXPECT_EQ(TakeShape(t), before);

    CRotateTrackTask vflip(&layout, true, false, 0);
    vflip.ModifyTrack();
    EXPECT_EQ(TakeShape(t).jxns.at(a).x, 0);
    // The junction a started at y = 0 and f at y = 1000; after the vertical flip a has the larger
    // y, while its x is still 0.
    EXPECT_GT(TakeShape(t).jxns.at(a).y, TakeShape(t).jxns.at(f).y);
}

// --- the track properties record

TEST_F(TrackModTest, PropertiesUndoPutsBackTracksAndLocations)
{
    TrackLocnMgr* locns = layout.GetTrackLocnMgr();
    ASSERT_NE(locns, nullptr);
    locns->Append(TrackLocn::MakeFromValues("Mill", "mill", 1));
    Select({ab});
    // The constructor records tracks and locations as they are now, so it has to come before the
    // window's changes.
    CEditTrackObjsTask task(&layout);
    EXPECT_EQ(task.GetName(), "Track Properties Change");
    // What the window writes.
    T(ab)->SetTag("Yard");
    locns->FindByName("mill")->label = "Yard";

    task.Undo();
    EXPECT_EQ(T(ab)->GetTag(), "");
    EXPECT_NE(locns->FindByName("mill"), nullptr);
    EXPECT_EQ(locns->FindByName("Yard"), nullptr);
    // The task was not told what the window wrote, so the preceding Undo must have kept the
    // changed tag and label for this Redo.
    task.Redo();
    EXPECT_EQ(T(ab)->GetTag(), "Yard");
    EXPECT_NE(locns->FindByName("Yard"), nullptr);
    // Replaying puts the location list back in place of the current one; appending to it would
    // leave more than one entry.
    EXPECT_EQ(locns->GetCount(), 1);
}
