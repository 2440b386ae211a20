// The cab view's camera: its text form, the smoothing of heading jumps,
// the transforms of the three kinds of picture (which must agree with each
// other), the viewpoint car and the detail picture's square.
#include <gtest/gtest.h>

#include <cmath>

#include "trains/Car.h"
#include "trains/LocoViewCamera.h"
#include "trains/TrainSnapshots.h"

namespace locoviewcameratest {

TEST(LocoViewCameraTest, TextIsReadFieldByFieldAndWrittenWithG)
{
    // Reading stops at the first field that is missing or not a number, and the rest show their
    // defaults: "8 ,30" gives 8 and leaves 45, since a blank stands where the comma should be.
    // Whole numbers are written without decimals.
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"6.5, 45, 400, 50, 6000, 0", "6.5,45,400,50,6000,0"},
        {"", "6.5,45,400,50,6000,0"},
        {"8", "8,45,400,50,6000,0"},
        {"8,30", "8,30,400,50,6000,0"},
        {"  8,  30", "8,30,400,50,6000,0"},
        {"8 ,30", "8,45,400,50,6000,0"}, // the comma must follow the number
        {"x,30", "6.5,45,400,50,6000,0"},
        {"1.25,0,3000,100,6000,-90", "1.25,0,3000,100,6000,-90"},
    };
    for (const Case& c : cases) {
        LocoViewCamera camera;
        camera.x = 5;
        camera.heading = 33;
        ParseLocoViewControls(camera, c.text);
        EXPECT_EQ(FormatLocoViewControls(camera), c.written) << '"' << c.text << '"';
        EXPECT_EQ(camera.x, 5);
        EXPECT_EQ(camera.heading, 33);
    }
    LocoViewCamera changed;
    ParseLocoViewControls(changed, "2,3,4,5,6,7");
    ResetLocoViewControls(changed);
    EXPECT_EQ(FormatLocoViewControls(changed), "6.5,45,400,50,6000,0");
}

TEST(LocoViewCameraTest, LargeHeadingJumpsTurnInSteps)
{
    // A jump of up to 60 degrees is drawn at once, a larger one in steps of 15 the shorter way
    // round. From 10 to 71 is 61, hence 25, 40, 55, 70 and then 71; from 50 to 300 the way is 110
    // downwards, passing from 5 to 350.
    struct Case {
        double from, to;
        std::vector<double> drawn;
    };
    const Case cases[] = {
        {10, 71, {25, 40, 55, 70, 71, 71, 71}},
        {10, 70, {70, 70}},
        {350, 80, {5, 20, 35, 50, 65, 80, 80, 80}},
        {50, 300, {35, 20, 5, 350, 335, 320, 305, 300, 300}},
    };
    for (const Case& c : cases) {
        HeadingAnimator a;
        EXPECT_EQ(a.Smooth(c.from), c.from);
        std::vector<double> drawn;
        for (size_t i = 0; i < c.drawn.size(); ++i)
            drawn.push_back(a.Smooth(c.to));
        EXPECT_EQ(drawn, c.drawn) << c.from << " -> " << c.to;
        EXPECT_FALSE(a.IsActive());
    }
    // While a turn runs its target does not follow later headings.
    HeadingAnimator a;
    a.Smooth(10);
    EXPECT_EQ(a.Smooth(100), 25);
    EXPECT_EQ(a.Smooth(200), 40);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(a.Current(), 40);
}

// The picture is a quarter of the layout both ways, so the camera at 8000, 4000 lies at pixel
// 2000, 1000.
struct Scene {
    LocoViewCamera camera;
    LocoViewGeometry g;
    Scene()
    {
        g.hasLayout = true;
        g.layoutWidth = 20000;
        g.layoutHeight = 9000;
        g.imageWidth = 5000;
        g.imageHeight = 2250;
        camera.x = 8000;
        camera.y = 4000;
        camera.heading = 30;
        g.SetAnchor(CRect(0, 0, 800, 600), camera.vertical);
    }
};

TEST(LocoViewCameraTest, TheLookAtPointLiesOnTheAnchor)
{
    for (double vertical : {50.0, 100.0, 0.0}) {
        Scene s;
        s.camera.vertical = vertical;
        // The anchor depends on the vertical setting, so it is set again after the change. In a
        // view 600 high, 50 puts it at 300, 100 at 600 and 0 at the top.
        s.g.SetAnchor(CRect(0, 0, 800, 600), vertical);
        double bx, by;
        s.g.LayoutToImage(s.camera.x, s.camera.y, bx, by);
        const ProjectedPoint p = ProjectPoint(LayoutImageMatrix(s.camera, s.g, 30), bx, by);
        ASSERT_TRUE(p.visible);
        EXPECT_NEAR(p.x, 400, 0.01);
        EXPECT_NEAR(p.y, 600 * vertical / 100, 0.01);
    }
}

TEST(LocoViewCameraTest, DetailAndCarsLandOnTheWholeLayoutPicture)
{
    Scene s;
    const Matrix4 whole = LayoutImageMatrix(s.camera, s.g, s.camera.heading);
    // Reaches 1500 times 4 = 6000 units each way from the camera and is cut to the layout: 2000 to
    // 14000 across and 0 to 9000 down, so the detail picture is 3000 wide.
    const CRect r = GetOverlayRect(20000, 9000, CPoint(s.camera.x, s.camera.y), 1500, 4.0);
    const double detailWidth = r.Width() / 4.0;
    const Matrix4 detail = DetailImageMatrix(s.camera, s.g, r, detailWidth, s.camera.heading);
    for (const CPoint pt : {CPoint(8000, 4000), CPoint(8600, 3500), CPoint(7000, 4400)}) {
        double bx, by;
        s.g.LayoutToImage(pt.x, pt.y, bx, by);
        const ProjectedPoint a = ProjectPoint(whole, bx, by);
        // A detail pixel is the distance from the square's corner divided by its scale: 8000, 4000
        // becomes 1500, 1000 here but 2000, 1000 in the whole picture, and both must project to
        // one point.
        const ProjectedPoint b = ProjectPoint(detail, (pt.x - r.left) / 4.0, (pt.y - r.top) / 4.0);
        ASSERT_TRUE(a.visible && b.visible);
        EXPECT_NEAR(a.x, b.x, 0.05);
        EXPECT_NEAR(a.y, b.y, 0.05);
    }

    // A car picture's middle lies on its place in the layout, and the
    // viewpoint car on the anchor.
    LocoViewCar v, other;
    v.centre = CPoint(s.camera.x, s.camera.y);
    v.heading = s.camera.heading;
    v.width = 40;
    v.length = 200;
    other = v;
    other.centre = CPoint(8300, 3700);
    other.heading = 75;
    for (const LocoViewCar* car : {&v, &other}) {
        CarPlacement p;
        p.car = car;
        p.viewpoint = &v;
        const Matrix4 m = CarImageMatrix(s.camera, s.g, p, 20, 100);
        const ProjectedPoint mid = ProjectPoint(m, 10, 50);
        double bx, by;
        s.g.LayoutToImage(car->centre.x, car->centre.y, bx, by);
        const ProjectedPoint want = ProjectPoint(whole, bx, by);
        ASSERT_TRUE(mid.visible);
        EXPECT_NEAR(mid.x, want.x, 0.05);
        EXPECT_NEAR(mid.y, want.y, 0.05);
        // The picture's length runs along the car's heading on the layout:
        // the direction that the view turns to point up at that heading.
        const ProjectedPoint front = ProjectPoint(m, 10, 0);
        const double rad = car->heading * M_PI / 180;
        double fx, fy;
        // Goes half the car's length along its heading; 0 points to smaller y and 90 to smaller x.
        s.g.LayoutToImage(car->centre.x - 100 * std::sin(rad), car->centre.y - 100 * std::cos(rad),
                          fx, fy);
        const ProjectedPoint end = ProjectPoint(whole, fx, fy);
        const double da = std::atan2(front.y - mid.y, front.x - mid.x);
        const double db = std::atan2(end.y - want.y, end.x - want.x);
        // The remainder folds the difference into plus or minus pi, so angles on either side of
        // the atan2 cut still count as close.
        EXPECT_NEAR(std::remainder(da - db, 2 * M_PI), 0, 0.02) << car->heading;
    }
}

TEST(LocoViewCameraTest, ViewpointReversingAndTurnedPictures)
{
    LocoViewTrain t;
    t.cars.resize(3);
    t.cars[1].viewpoint = true;
    for (LocoViewCar& c : t.cars)
        c.heading = 90;
    t.cars[2].flags = CARF_BACKWARDS;
    EXPECT_EQ(GetViewpointIndex(t, false), 1);
    t.reversed = true;
    // On a reversed train the view moves from the marked car 1 to car 2, unless the second
    // argument is set.
    EXPECT_EQ(GetViewpointIndex(t, false), 2);
    EXPECT_EQ(GetViewpointIndex(t, true), 1);
    // True leaves the headings alone and is tried first, because the call with false changes them
    // in place, from 90 to 270.
    ApplyReverseHeadings(t, true);
    EXPECT_EQ(t.cars[0].heading, 90);
    ApplyReverseHeadings(t, false);
    EXPECT_EQ(t.cars[0].heading, 270);
    // With the last argument true, running in reverse and standing backwards each turn the
    // picture, and together they cancel out.
    EXPECT_TRUE(IsCarImageTurned(t.cars[0], true, true));
    EXPECT_FALSE(IsCarImageTurned(t.cars[0], true, false));
    EXPECT_FALSE(IsCarImageTurned(t.cars[2], true, true));
    EXPECT_TRUE(IsCarImageTurned(t.cars[2], false, true));
    LocoViewTrain none;
    none.cars.resize(2);
    EXPECT_EQ(GetViewpointIndex(none, false), 0);
}

TEST(LocoViewCameraTest, DetailSquareStaysInsideTheLayout)
{
    struct Case {
        int w, h;
        CPoint at;
        CRect want;
    };
    // The square has sides of 12000, which is 1500 times 4 both ways. Near an edge it is shifted
    // inside, so 19900 gives 8000 to 20000, and what still sticks out is cut off.
    const Case cases[] = {
        {20000, 9000, CPoint(10000, 4500), CRect(4000, -1500, 16000, 10500) /* cut below */},
        {20000, 9000, CPoint(100, 100), CRect(0, 0, 12000, 9000)},
        {20000, 20000, CPoint(19900, 19900), CRect(8000, 8000, 20000, 20000)},
        {5000, 4000, CPoint(2500, 2000), CRect(0, 0, 5000, 4000)},
    };
    for (const Case& c : cases) {
        CRect want = c.want;
        want.IntersectRect(want, CRect(0, 0, c.w, c.h));
        EXPECT_EQ(GetOverlayRect(c.w, c.h, c.at, 1500, 4.0), want) << c.at.x << "," << c.at.y;
    }
    // Left edges 6000 apart still count as near, 6100 no longer.
    EXPECT_TRUE(IsBoundsNear(CRect(0, 0, 10, 10), CRect(6000, 0, 6010, 10), 1500));
    EXPECT_FALSE(IsBoundsNear(CRect(0, 0, 10, 10), CRect(6100, 0, 6110, 10), 1500));
}

} // namespace locoviewcameratest
