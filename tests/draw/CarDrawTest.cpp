// Cars drawn on the layout view: the turned top picture facing the car's
// front, outlines by display mode, what draws nothing, the clips of tunnel
// frames and elevated tracks, the split at a display boundary, the cached
// turned picture, marks, highlight, the top label and car panels.
//
// The test car is 400 × 100 units on a straight track along y 500; its
// picture is red with a green front quarter, so a car heading right shows
// green at its right end:
//
//     x 800            1200
//     +----------+-----+
//     |   red    |green|  → heading
//     +----------+-----+
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/ImageHandlers.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "draw/RenderTestUtil.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "trains/CarClipShapes.h"
#include "trains/CarMgrEx.h"
#include "trains/CarTopImage.h"
#include "trains/Train.h"
#include "trains/TrainFixtures.h"
#include "trains/Trains.h"

namespace car_draw_test {

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(200, 150, 0);
constexpr COLORREF kEngineOutline = RGB(0, 120, 120);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The canvas: 400 × 200 pixels, 5 layout units a pixel.
constexpr int kW = 400, kH = 200;
constexpr double kUnits = 5.0;

int Px(int units)
{
    return static_cast<int>(units / kUnits);
}

// The pixel over the layout point.
COLORREF At(const wxImage& img, int x, int y)
{
    return PixelAt(img, Px(x), Px(y));
}

wxImage DrawCars(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bmp(kW, kH, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(1.0 / kUnits, 1.0 / kUnits);
        draw(dc);
    }
    return bmp.ConvertToImage();
}

// A collection "Tops" of a boxcar and a diesel with the striped top picture.
class TopCatalog {
public:
    TopCatalog()
    {
        EnsureImageHandlers();
        const std::filesystem::path folder = m_tmp.Path() / "Tops";
        std::filesystem::create_directories(folder);
        MakePicture(8, 4, kWhite, CRect(), 0)
            .SaveFile(wxString::FromUTF8((folder / "car.png").string()), wxBITMAP_TYPE_PNG);
        // Lying along its length, front at the right, key colour white at (0, 0).
        wxImage top = MakePicture(40, 10, kWhite, CRect(0, 1, 30, 9), kRed);
        top.SetRGB(wxRect(30, 1, 10, 8), GetRValue(kGreen), GetGValue(kGreen), GetBValue(kGreen));
        top.SaveFile(wxString::FromUTF8((folder / "car_t.png").string()), wxBITMAP_TYPE_PNG);
        m_tmp.Write("Tops.xml", "<carcollection name=\"Tops\">\n"
                                "<cartype name=\"Boxcar\" length=\"400\" width=\"100\" aar=\"XM\""
                                " fside=\"car.png\" ftop=\"car_t.png\"/>\n"
                                "<cartype name=\"Diesel\" length=\"400\" width=\"100\" aar=\"ED\""
                                " fside=\"car.png\" ftop=\"car_t.png\"/>\n"
                                "</carcollection>\n");
        m_coll = m_mgr.AddCollection(CarCollectionEx("Tops", (m_tmp.Path() / "Tops.xml").string()));
        EXPECT_TRUE(m_coll && m_coll->EnsureLoaded(nullptr));
    }
    CarCollectionEx* Collection() { return m_coll; }
    // The collection keeps its types in its own order.
    int IndexOf(const char* name)
    {
        for (int i = 0; i < m_coll->GetCount(); ++i)
            if (m_coll->GetTypes()[static_cast<size_t>(i)].name == name)
                return i;
        return -1;
    }

private:
    ScopedTempDir m_tmp{"tops"};
    CarMgrEx m_mgr;
    ScopedCarMgr m_scope{&m_mgr};
    CarCollectionEx* m_coll = nullptr;
};

class CarDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tracks& t = layout.GetTracks();
        west = AddJxn(t, 100, 500);
        mid = AddJxn(t, 1000, 500);
        east = AddJxn(t, 1900, 500);
        left = AddTrack(t, west, mid);
        right = AddTrack(t, mid, east);
        t.RebuildAllJxnLinks();
    }

    // One car of the type (0 boxcar, 1 diesel) centred at the distance
    // along the track, heading to its end.
    Car& AddCar(int type, int track, int dist, bool reversed = false)
    {
        auto* train = new Train(&layout.GetTrains());
        layout.GetTrains().AddTrain(train);
        Car car = Car::CarOfKind(train, -1);
        car.SetCollectionAndType(catalog.Collection(), catalog.IndexOf(type ? "Diesel" : "Boxcar"));
        car.SetLength(400);
        car.SetWidth(100);
        car.SetFill(kFill);
        car.SetOutline(kEngineOutline);
        if (reversed)
            car.flags |= CARF_BACKWARDS;
        TrkPos pos;
        pos.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
        Car& added = train->AddCar(car);
        added.SetPosition(pos, true);
        return added;
    }

    Track& TrackOf(int n) { return *layout.GetTracks().FindTrack(n); }

    // A frame of tunnel tracks through the corners, grouped.
    void AddTunnelFrame(const std::array<CPoint, 4>& corners)
    {
        Tracks& t = layout.GetTracks();
        int c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = AddJxn(t, corners[k].x, corners[k].y);
        for (int k = 0; k < 4; ++k)
            TrackOf(AddTrack(t, c[k], c[(k + 1) % 4])).flags |= RRF_TUNNEL;
        t.RebuildAllJxnLinks();
        layout.GroupFlaggedTracks();
    }

    ScopedTestHome home;
    TopCatalog catalog;
    Layout layout;
    SettingGuard topImages{SettingNo::CarTopImages};
    SettingGuard cacheTops{SettingNo::PaintCacheTops};
    SettingGuard idsOnTops{SettingNo::CarIDsOnTops};
    SettingGuard idsOff{SettingNo::CarIDsOffIfMoving};
    int west = 0, mid = 0, east = 0, left = 0, right = 0;
};

bool IsRed(COLORREF c)
{
    return Near(c, kRed, 40);
}
bool IsGreen(COLORREF c)
{
    return Near(c, kGreen, 40);
}

} // namespace

// The picture's front lies at the car's front end, whether the car faces
// forward or backwards, turned or not with the cache.
TEST_F(CarDrawTest, PictureFacesTheCarFrontEnd)
{
    struct Case {
        bool backwards;
        const char* cache;
    } cases[] = {{false, "1"}, {true, "1"}, {false, "0"}, {true, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "backwards " << c.backwards << " cache " << c.cache);
        GetSettings()[SettingNo::PaintCacheTops].value = c.cache;
        layout.GetTrains().Clear();
        Car& car = AddCar(0, right, 100, c.backwards); // centre (1100, 500)
        const wxImage img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
        const int frontX = c.backwards ? 930 : 1270, backX = c.backwards ? 1250 : 950;
        EXPECT_TRUE(IsGreen(At(img, frontX, 500))) << frontX;
        EXPECT_TRUE(IsRed(At(img, backX, 500))) << backX;
        // The key colour is clear, and nothing lies beyond the car.
        EXPECT_TRUE(PixelIs(img, Px(1100), Px(446), kWhite, 10));
        EXPECT_TRUE(PixelIs(img, Px(1100), Px(570), kWhite));
        EXPECT_TRUE(PixelIs(img, Px(1340), Px(500), kWhite));
    }
}

// Outlines: filled and framed in blue (a wagon) or its own colour (an
// engine); on a faint track no fill, engines framed in black.
TEST_F(CarDrawTest, OutlinesByKindAndDisplayMode)
{
    struct Case {
        int type;
        bool faintTrack;
        COLORREF frame;
        bool filled;
    } cases[] = {{0, false, kBlue, true},
                 {1, false, kEngineOutline, true},
                 {0, true, kBlue, false},
                 {1, true, kBlack, false}};
    GetSettings()[SettingNo::CarTopImages].value = "0";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " faint " << c.faintTrack);
        layout.GetTrains().Clear();
        TrackOf(right).SetHidden(c.faintTrack); // hidden, no car flags: outlines
        ASSERT_EQ(TrackOf(right).GetDisplayMode(), c.faintTrack ? 1 : 0);
        Car& car = AddCar(c.type, right, 100);
        const wxImage img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
        EXPECT_TRUE(PixelIs(img, Px(1100), Px(500), c.filled ? kFill : kWhite, 10));
        // The back end's edge at x 900 lies on a pixel edge: the pixel
        // outside shows half the frame's colour over the white.
        const COLORREF half = RGB((GetRValue(c.frame) + 255) / 2, (GetGValue(c.frame) + 255) / 2,
                                  (GetBValue(c.frame) + 255) / 2);
        EXPECT_TRUE(PixelIs(img, Px(900) - 1, Px(500), half, 12));
    }
}

// A car crossing a layout link, on a tunnel track, without a train, of an
// emptied train, or away from the painted area draws nothing.
TEST_F(CarDrawTest, CarsThatDrawNothing)
{
    const CRect away(0, 0, 300, 300);
    struct Case {
        const char* what;
        std::function<void(Car&)> arrange;
        const CRect* clip;
    } cases[] = {
        {"link", [](Car& car) { car.flags |= CARF_CROSSING_LINK; }, nullptr},
        {"tunnel", [this](Car&) { TrackOf(right).flags |= RRF_TUNNEL; }, nullptr},
        {"emptied", [](Car& car) { car.GetTrain()->flags |= TRNF_EMPTIED; }, nullptr},
        {"away", [](Car&) {}, &away},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout.GetTrains().Clear();
        TrackOf(right).flags &= ~RRF_TUNNEL;
        Car& car = AddCar(0, right, 100);
        c.arrange(car);
        const wxImage img = DrawCars([&](wxDC& dc) { layout.GetTrains().Draw(dc, c.clip); });
        EXPECT_TRUE(BoxOfColour(img, kRed, 60).IsRectEmpty());
    }
    // Without a train the car itself refuses.
    Car loose = AddCar(0, right, 100);
    loose.SetTrain(nullptr);
    const wxImage img = DrawCars([&](wxDC& dc) { loose.Draw(dc, false); });
    EXPECT_TRUE(BoxOfColour(img, kRed, 60).IsRectEmpty());
}

// An elevated track across the car hides the car under it. A tunnel frame
// over the car's back hides that part, unless the car is on an elevated track.
TEST_F(CarDrawTest, ElevatedTracksAndTunnelFramesClip)
{
    Tracks& t = layout.GetTracks();
    Car& car = AddCar(0, left, 880); // centre (980, 500): from 780 to 1180

    // An elevated piece crossing at x 850, joined to nothing of the car's track.
    Track& over = TrackOf(AddTrack(t, AddJxn(t, 850, 200), AddJxn(t, 850, 800)));
    over.flags |= RRF_OVERPASS;
    wxImage img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
    EXPECT_TRUE(PixelIs(img, Px(850), Px(500), kWhite, 10));
    EXPECT_TRUE(IsRed(At(img, 1000, 500)));
    over.flags &= ~RRF_OVERPASS;

    // The frame 600..900 × 400..600 around the car's back.
    AddTunnelFrame({{{600, 400}, {900, 400}, {900, 600}, {600, 600}}});
    ASSERT_EQ(layout.GetTrackGroups().size(), 1u);
    img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
    EXPECT_TRUE(PixelIs(img, Px(820), Px(500), kWhite, 10)); // inside the frame
    EXPECT_TRUE(IsRed(At(img, 1000, 500)));                   // outside it
    EXPECT_TRUE(IsGreen(At(img, 1150, 500)));

    TrackOf(left).flags |= RRF_OVERPASS;
    img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
    EXPECT_TRUE(IsRed(At(img, 820, 500)));
}

// Scenery drawn over the trains hides the car under it, as the setting
// asks; an ellipse hides only its own round area.
TEST_F(CarDrawTest, OverheadSceneryClips)
{
    SettingGuard clip(SettingNo::UseForegrScnClip);
    Car& car = AddCar(0, right, 100); // from 900 to 1300
    ScnObj* s = ScnObj::ScnObjInRect(&layout.GetTracks(), CRect(1000, 450, 1200, 550), SCN_ELLIPSE);
    s->SetOnTop(true);
    layout.GetTracks().GetScenery().Add(s);
    s->ResolveLinks();
    struct Case {
        const char* setting;
        bool hidden;
    } cases[] = {{"1", true}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        GetSettings()[SettingNo::UseForegrScnClip].value = c.setting;
        const wxImage img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
        EXPECT_EQ(bool(PixelIs(img, Px(1100), Px(500), kWhite, 10)), c.hidden);
        EXPECT_TRUE(IsRed(At(img, 1010, 462))); // beside the ellipse's curve
        EXPECT_TRUE(IsGreen(At(img, 1250, 500)));
    }
}

// What hides a car is recorded under its number for the cab view: a tunnel
// frame as its four corners, scenery over the trains and an elevated track
// as regions, a display boundary as the line across the car with the modes
// of its two parts; a car nothing hides records nothing.
TEST_F(CarDrawTest, HidingShapesAreRecordedUnderTheCarsNumber)
{
    SettingGuard clip(SettingNo::UseForegrScnClip);
    GetSettings()[SettingNo::UseForegrScnClip].value = "1";
    ClipDataList& hiding = GetCarClipShapes();
    Tracks& t = layout.GetTracks();
    Car& car = AddCar(0, left, 880); // from 780 to 1180
    auto drawn = [&] {
        hiding.ClearClipShapes();
        DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
        return hiding.FindByKey(car.id);
    };
    EXPECT_TRUE(drawn().empty());

    Track& over = TrackOf(AddTrack(t, AddJxn(t, 850, 200), AddJxn(t, 850, 800)));
    over.flags |= RRF_OVERPASS;
    ScnObj* s = ScnObj::ScnObjInRect(&t, CRect(1000, 450, 1100, 550), SCN_ELLIPSE);
    s->SetOnTop(true);
    t.GetScenery().Add(s);
    s->ResolveLinks();
    const std::array<CPoint, 4> frame = {{{600, 400}, {800, 400}, {800, 600}, {600, 600}}};
    AddTunnelFrame(frame);

    const std::vector<ClipData> shapes = drawn();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, ClipKind::Polygon);
    ASSERT_EQ(shapes[0].points.size(), 4u);
    for (const CPoint& p : shapes[0].points)
        EXPECT_TRUE(std::find(frame.begin(), frame.end(), p) != frame.end()) << p.x << "," << p.y;
    EXPECT_EQ(shapes[1].kind, ClipKind::Region); // the ellipse
    ASSERT_TRUE(shapes[1].HasRegion());
    EXPECT_TRUE(shapes[1].region->Contains(1050, 500));
    EXPECT_FALSE(shapes[1].region->Contains(1005, 455));
    EXPECT_EQ(shapes[2].kind, ClipKind::Region); // the elevated track
    ASSERT_TRUE(shapes[2].HasRegion());
    EXPECT_TRUE(shapes[2].region->Contains(850, 500));
    EXPECT_FALSE(hiding.HasKey(car.id + 1));

    // On an elevated track itself nothing hides the car.
    TrackOf(left).flags |= RRF_OVERPASS;
    EXPECT_TRUE(drawn().empty());
    TrackOf(left).flags &= ~RRF_OVERPASS;
}

TEST_F(CarDrawTest, DisplayBoundaryIsRecordedAsALineAcrossTheCar)
{
    ClipDataList& hiding = GetCarClipShapes();
    TrackOf(right).SetHidden(true);
    TrackOf(right).flags |= RRF_CARS_INVISIBLE;
    layout.GetTracks().FindJxn(mid)->flags |= RRF_DISPLAY_BOUNDARY;
    Car& car = AddCar(0, left, 850); // front end over the hidden track
    hiding.ClearClipShapes();
    DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
    const std::vector<ClipData> shapes = hiding.FindByKey(car.id);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, ClipKind::TwoPoints);
    ASSERT_EQ(shapes[0].points.size(), 2u);
    for (const CPoint& p : shapes[0].points) {
        EXPECT_NEAR(p.x, 1000, 1); // square to the track at the junction
        EXPECT_NEAR(p.y, 500, 60);
    }
    EXPECT_EQ(shapes[0].valueA, 2); // the front part is hidden
    EXPECT_EQ(shapes[0].valueB, 0); // the back part shows
}

// A loaded wagon drawn as an outline shows two lines along it in the load
// colour; an engine shows none.
TEST_F(CarDrawTest, LoadMarksOnLoadedWagons)
{
    GetSettings()[SettingNo::CarTopImages].value = "0";
    const COLORREF load = GetSettings().GetColor(SettingNo::CarLoadColor);
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        layout.GetTrains().Clear();
        Car& car = AddCar(type, right, 100);
        car.SetLoad(true, "Coal");
        // At a unit a pixel, so that the lines 2 units wide show their colour.
        const wxImage img = DrawOnDc(1400, 600, [&](wxDC& dc) { car.Draw(dc, false); });
        const CRect marks = BoxOfColour(img, load, 20);
        EXPECT_EQ(marks.IsRectEmpty(), type == 1);
    }
}

// Across a display boundary the part over a hidden track is left out and
// the rest shows as a picture, even with pictures turned off.
TEST_F(CarDrawTest, SplitAtADisplayBoundary)
{
    GetSettings()[SettingNo::CarTopImages].value = "0";
    TrackOf(right).SetHidden(true);
    TrackOf(right).flags |= RRF_CARS_INVISIBLE;
    layout.GetTracks().FindJxn(mid)->flags |= RRF_DISPLAY_BOUNDARY;
    Car& car = AddCar(0, left, 850); // centre (950, 500), front end at 1150
    bool ahead = false;
    EXPECT_EQ(car.FindStraddledJunction(ahead), mid);
    EXPECT_TRUE(ahead);
    const wxImage img = DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
    EXPECT_TRUE(IsRed(At(img, 850, 500)));
    EXPECT_TRUE(PixelIs(img, Px(1100), Px(500), kWhite, 10));
    EXPECT_TRUE(IsRed(At(img, 980, 500)));

    // Wholly on one track: no junction is straddled.
    TrkPos pos;
    pos.TrkPosOnTrack(&layout.GetTracks(), left, 400, false);
    car.SetPosition(pos, true);
    EXPECT_EQ(car.FindStraddledJunction(ahead), 0);
}

// Drawing a car over a switch it trails into never throws the switch, even
// where trains open switches as they run through them.
TEST_F(CarDrawTest, DrawingLeavesSwitchesAsTheyAre)
{
    SettingGuard autoOpen(SettingNo::AutoOpenMode);
    GetSettings()[SettingNo::AutoOpenMode].value = "1";
    Tracks& t = layout.GetTracks();
    const int branch = AddTrack(t, mid, AddJxn(t, 1900, 900));
    t.RebuildAllJxnLinks();
    Jxn& sw = *t.FindJxn(mid);
    ASSERT_GE(sw.GetRouteCount(), 2);
    sw.flags |= RRF_DISPLAY_BOUNDARY;
    // The car stands on the branch, heading into the switch; placing it may
    // look across the switch, so the switch is set for left and right after.
    TrkPos pos;
    pos.TrkPosOnTrack(&t, branch, 100, true);
    Car& car = AddCar(0, branch, 100);
    car.SetPosition(pos, true);
    sw.SetRunThroughMark(false);
    auto onBranch = [&](const JxnRoute& r) {
        return sw.GetLinkTrack(r.a)->id == branch || sw.GetLinkTrack(r.b)->id == branch;
    };
    for (int r = 0; r < sw.GetRouteCount(); ++r)
        if (!onBranch(sw.GetRoutes()[static_cast<size_t>(r)]))
            sw.SetCurrentRoute(r);
    const int route = sw.GetCurrentRoute();
    ASSERT_FALSE(onBranch(sw.GetRoutes()[static_cast<size_t>(route)]));
    DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
    EXPECT_EQ(sw.GetCurrentRoute(), route);
    EXPECT_FALSE(sw.HasRunThroughMark());
}

// A car running straight reuses its turned picture; a turn makes a new one.
TEST_F(CarDrawTest, TurnedPictureIsCachedPerDirection)
{
    Tracks& t = layout.GetTracks();
    const int diagonal = AddTrack(t, AddJxn(t, 100, 100), AddJxn(t, 900, 700));
    Car& car = AddCar(0, right, 100);
    auto drawAt = [&](int track, int dist) {
        TrkPos pos;
        pos.TrkPosOnTrack(&t, track, dist, false);
        car.SetPosition(pos, false);
        DrawCars([&](wxDC& dc) { car.Draw(dc, false); });
        return car.GetTopImageCache().Get()->GetBlitter().GetRenderCount();
    };
    EXPECT_EQ(drawAt(right, 300), 1);
    EXPECT_EQ(drawAt(right, 500), 1);
    EXPECT_EQ(drawAt(diagonal, 500), 2);
    // A new label drops the picture.
    car.SetLabel("NEW 1");
    EXPECT_EQ(car.GetTopImageCache().Get(), nullptr);
}

// The kept turned picture of a heading step, shrunk first when it shows
// far smaller than it is, lies where the picture turned straight onto the
// view lies, within a shade at the car's edges: made at one place and laid
// again a fraction of a pixel further on, near and far, on headings in the
// middle of a step and between steps.
TEST_F(CarDrawTest, KeptTurnedPictureMatchesTheStraightTurn)
{
    struct Case {
        int dx, dy;     // the track's direction
        double units;   // layout units a pixel
        double maxMean; // mean difference over the car's pixels; a far car is all edge
    } cases[] = {{1000, 0, 5, 10},   {1000, 3, 5, 10},   {1000, 310, 5, 10},
                 {700, 700, 5, 10},  {-300, 1000, 5, 10}, {1000, 0, 16, 30},
                 {1000, 451, 16, 30}, {-1000, -600, 16, 30}};
    Tracks& t = layout.GetTracks();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dx << "," << c.dy << " at "
                                        << c.units << " units a pixel");
        const int track = AddTrack(t, AddJxn(t, 1000, 500), AddJxn(t, 1000 + c.dx, 500 + c.dy));
        layout.GetTrains().Clear();
        Car& car = AddCar(0, track, 300);
        const CPoint centre = car.GetCarOutline().centre;
        auto draw = [&](const char* cache) {
            GetSettings()[SettingNo::PaintCacheTops].value = cache;
            wxBitmap bmp(kW, kH, 24);
            {
                wxMemoryDC dc(bmp);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                dc.SetUserScale(1.0 / c.units, 1.0 / c.units);
                dc.SetDeviceOrigin(kW / 2 - static_cast<int>(centre.x / c.units),
                                   kH / 2 - static_cast<int>(centre.y / c.units));
                car.Draw(dc, false);
            }
            return bmp.ConvertToImage();
        };
        for (int dist : {300, 303}) {
            SCOPED_TRACE(dist);
            TrkPos pos;
            pos.TrkPosOnTrack(&t, track, dist, false);
            car.SetPosition(pos, false);
            const wxImage straight = draw("0");
            const wxImage kept = draw("1");
            EXPECT_EQ(car.GetTopImageCache().Get()->GetBlitter().GetRenderCount(), 1);
            int worst = 0, covered = 0;
            long sum = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const COLORREF a = PixelAt(straight, x, y), b = PixelAt(kept, x, y);
                    const int d = std::max({std::abs(GetRValue(a) - GetRValue(b)),
                                            std::abs(GetGValue(a) - GetGValue(b)),
                                            std::abs(GetBValue(a) - GetBValue(b))});
                    worst = std::max(worst, d);
                    sum += d;
                    covered += !Near(a, kWhite, 8);
                }
            ASSERT_GT(covered, 100);
            EXPECT_LE(static_cast<double>(sum) / covered, c.maxMean);
            // Never a colour of the picture for another: red and green lie 220 apart.
            EXPECT_LE(worst, 100);
        }
    }
}

// The selection cross, the end highlight and the label box, each only when
// asked for.
TEST_F(CarDrawTest, MarksHighlightAndLabel)
{
    const COLORREF selected = GetSettings().GetColor(SettingNo::ClrSelected);
    const COLORREF labelBack = GetSettings().GetColor(SettingNo::CarLabelsBkColor);
    Car& car = AddCar(0, right, 100);
    auto draw = [&] { return DrawCars([&](wxDC& dc) { car.Draw(dc, false); }); };

    car.Select();
    EXPECT_FALSE(BoxOfColour(draw(), selected, 30).IsRectEmpty());
    car.flags |= CARF_NO_MARKS;
    EXPECT_TRUE(BoxOfColour(draw(), selected, 30).IsRectEmpty());
    car.Deselect();

    car.flags |= CARF_FRONT_POINTED;
    // Round the front half, from the car's middle to beyond its front end.
    const CRect ring = BoxOfColour(draw(), RGB(255, 0, 0), 30);
    EXPECT_NEAR(ring.left, Px(1100), 3);
    EXPECT_GT(ring.right, Px(1300));
    car.flags &= ~CARF_FRONT_POINTED;

    car.flags |= CARF_LABEL_ON_TOP;
    struct Case {
        const char* label;
        const char* dest;
        const char* idsOnTops;
        double speed;
        bool shown;
    } cases[] = {{"BOX 1", "", "0", 0, true},
                 {"~", "", "0", 0, false},
                 {"~", "", "1", 0, true},  // train and car numbers instead
                 {"~", "Mill", "0", 0, true},
                 {"BOX 1", "", "0", 5, false}};
    GetSettings()[SettingNo::CarIDsOffIfMoving].value = "1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        car.SetLabel(c.label);
        car.SetDest(c.dest);
        GetSettings()[SettingNo::CarIDsOnTops].value = c.idsOnTops;
        car.GetTrain()->SetDesiredSpeed(c.speed);
        const bool drawn = !BoxOfColour(draw(), labelBack, 6).IsRectEmpty();
        EXPECT_EQ(drawn, c.shown);
    }
    // No label at all when asked for none.
    car.SetLabel("BOX 1");
    car.GetTrain()->SetDesiredSpeed(0);
    const wxImage bare = DrawCars([&](wxDC& dc) { car.Draw(dc, true); });
    EXPECT_TRUE(BoxOfColour(bare, labelBack, 6).IsRectEmpty());
}

// A car panel: the car fitted into the rectangle, pointing right.
TEST_F(CarDrawTest, DrawInRectFitsThePanel)
{
    Car& car = AddCar(0, right, 100);
    wxImage img = DrawOnDc(220, 80, [&](wxDC& dc) { car.DrawInRect(dc, CRect(0, 0, 220, 80), true); });
    const CRect red = BoxOfColour(img, kRed, 60);
    const CRect green = BoxOfColour(img, kGreen, 60);
    ASSERT_FALSE(red.IsRectEmpty());
    ASSERT_FALSE(green.IsRectEmpty());
    EXPECT_GT(green.left, red.left); // front at the right
    // 400 × 100 fitted into 210 × 70: 210 long (less the picture's margins).
    EXPECT_NEAR(green.right - red.left, 210, 8);
    EXPECT_EQ(car.GetCarOutline().len, 210);
}

} // namespace car_draw_test
