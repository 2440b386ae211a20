// The cab view's camera: see LocoViewCamera.h.
#include "trains/LocoViewCamera.h"

#include <cmath>
#include <cstdio>

#include "foundation/CLocaleScope.h"
#include "foundation/Rounding.h"
#include "scenery/GeomUtil.h"
#include "trains/Car.h"
#include "trains/TrainSnapshots.h"

namespace {

// A change of exactly 60 degrees still passes unsmoothed; a larger one is turned in steps of 15.
constexpr double kJumpDegrees = 60;
constexpr double kTurnStep = 15;

} // namespace

// --- the text form

void ParseLocoViewControls(LocoViewCamera& camera, const CString& text)
{
    if (text.IsEmpty()) {
        ResetLocoViewControls(camera);
        return;
    }
    // Numbers must use a dot as decimal point whatever the user's locale, because the comma
    // separates the fields.
    CLocaleScope c;
    // sscanf fills the fields it matched and leaves the rest alone.
    std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &camera.zoom, &camera.tilt, &camera.depth,
                &camera.vertical, &camera.reserved, &camera.sight);
}

CString FormatLocoViewControls(const LocoViewCamera& camera)
{
    CLocaleScope c;
    char buffer[256];
    // The field order must match ParseLocoViewControls. %g keeps six significant digits, so a
    // finer value comes back rounded.
    std::snprintf(buffer, sizeof buffer, "%g,%g,%g,%g,%g,%g", camera.zoom, camera.tilt,
                  camera.depth, camera.vertical, camera.reserved, camera.sight);
    return CString(buffer);
}

void ResetLocoViewControls(LocoViewCamera& camera)
{
    // Only the six fields of the text form are reset; the camera's position and heading stay.
    const LocoViewCamera defaults;
    camera.zoom = defaults.zoom;
    camera.tilt = defaults.tilt;
    camera.depth = defaults.depth;
    camera.vertical = defaults.vertical;
    camera.reserved = defaults.reserved;
    camera.sight = defaults.sight;
}

// --- heading smoothing

bool HeadingAnimator::IsJump(double heading, double last)
{
    return std::fabs(AngleDiffDegrees(heading, last)) > kJumpDegrees;
}

std::vector<double> HeadingAnimator::MakeSteps(double start, double target)
{
    std::vector<double> steps;
    const double d = AngleDiffDegrees(start, target);
    const double step = d >= 0 ? kTurnStep : -kTurnStep;
    // Only whole steps are counted. From start 0 with a difference of +70, n is 4 and the loop
    // gives 15, 30, 45 and 60; the target 70 is then added below as a shorter last step.
    const int n = static_cast<int>(std::fabs(d / step));
    double value = start;
    for (int i = 0; i < n; ++i) {
        value = AddDegrees(value, step);
        steps.push_back(value);
    }
    // Also covers a difference under 15 degrees, where the loop adds nothing: the list always ends
    // with the exact target and is never empty.
    if (steps.empty() || steps.back() != target)
        steps.push_back(target);
    return steps;
}

void HeadingAnimator::Start(double target, double start)
{
    m_target = target;
    m_start = start;
    m_active = true;
    m_steps = MakeSteps(start, target);
    m_next = 0;
}

double HeadingAnimator::Next()
{
    // After the last step one more call gives the target again and only then ends the run.
    if (m_next < m_steps.size()) {
        m_current = m_steps[m_next++];
    } else {
        m_current = m_target;
        Stop();
    }
    return m_current;
}

double HeadingAnimator::Smooth(double heading)
{
    // During a run the incoming heading is ignored. Once it is over, the next heading is compared
    // with the last one returned, and if the train has turned far in the meantime a new run
    // starts.
    if (m_active) {
        heading = Next();
    } else if (IsJump(heading, m_last)) {
        m_current = m_last;
        Start(heading, m_last);
        heading = Next();
    }
    m_last = heading;
    return heading;
}

HeadingAnimator& GetHeadingAnimator()
{
    // One animator serves all callers, so the last heading carries over from one to the next.
    static HeadingAnimator animator;
    return animator;
}

// --- placing the pictures

void LocoViewGeometry::SetAnchor(const CRect& client, double vertical)
{
    cx = static_cast<float>((client.left + client.right) / 2);
    // The vertical setting is a percentage of the client height: 75 in a height of 600 puts the
    // anchor at 450.
    cy = static_cast<float>((client.bottom - client.top) * vertical / 100.0);
}

void LocoViewGeometry::LayoutToImage(double x, double y, double& bx, double& by) const
{
    // Without a layout there is no size to scale by, so the coordinates pass through unchanged.
    if (!hasLayout) {
        bx = x;
        by = y;
        return;
    }
    // The picture is measured in units of 1/96 inch: 2400 pixels at 300 dpi make 768 units, so a
    // point halfway across the layout lands at 384.
    bx = (imageWidth * 96 / dpi) * x / layoutWidth;
    by = (imageHeight * 96 / dpi) * y / layoutHeight;
}

float LocoViewGeometry::ZoomToImageScale(double zoom) const
{
    // With a layout twice as wide as its picture, a zoom of 8 gives 8 * 2 * 0.0625 = 1.
    return static_cast<float>(zoom * (layoutWidth / imageWidth) * 0.0625);
}

double DrawnHeading(const LocoViewCamera& camera)
{
    return camera.sight != 0 ? AddDegrees(camera.heading, camera.sight) : camera.heading;
}

namespace {

// Turn, tilt, perspective and the move to the anchor: the tail every
// picture's transform ends with.
Matrix4 TiltToScreen(const LocoViewCamera& camera, const LocoViewGeometry& g)
{
    return Matrix4::RotationX(static_cast<float>(camera.tilt)) *
           Matrix4::Perspective(static_cast<float>(camera.depth)) *
           Matrix4::Translation(g.cx, g.cy, 0);
}

} // namespace

Matrix4 LayoutImageMatrix(const LocoViewCamera& camera, const LocoViewGeometry& g, double h)
{
    double bx, by;
    g.LayoutToImage(camera.x, camera.y, bx, by);
    const float z = g.ZoomToImageScale(camera.zoom);
    // The factors apply from left to right. The camera's point moves to the origin first, so that
    // scaling, turning and tilting all pivot on it.
    return Matrix4::Translation(static_cast<float>(-bx), static_cast<float>(-by), 0) *
           Matrix4::Scale(z, z, 0) * Matrix4::RotationZ(static_cast<float>(h)) *
           TiltToScreen(camera, g);
}

Matrix4 DetailImageMatrix(const LocoViewCamera& camera, const LocoViewGeometry& g, const CRect& r,
                          double detailWidth, double h)
{
    // Layout units per 1/96 inch of the detail picture: a rectangle 1000 wide shown by 2000 pixels
    // at 192 dpi gives 0.5 * 2 = 1.
    const double k = (r.right - r.left) / detailWidth * g.dpi / 96;
    const float ox = static_cast<float>(-(camera.x - r.left) / k);
    const float oy = static_cast<float>(-(camera.y - r.top) / k);
    // The zoom is corrected by the ratio of the two pictures' resolutions, so that the detail lies
    // over the layout picture at equal size. With k at 1 and 2 for the layout picture, zoom 16
    // becomes 8.
    const float zk =
        static_cast<float>(camera.zoom * (k / (g.layoutWidth / g.imageWidth * g.dpi / 96)));
    const float z = g.ZoomToImageScale(zk);
    return Matrix4::Translation(ox, oy, 0) * Matrix4::Scale(z, z, 0) *
           Matrix4::RotationZ(static_cast<float>(h)) * TiltToScreen(camera, g);
}

Matrix4 CarImageMatrix(const LocoViewCamera& camera, const LocoViewGeometry& g,
                       const CarPlacement& p, double pictureWidth, double pictureHeight)
{
    const LocoViewCar& e = *p.car;
    const LocoViewCar& v = *p.viewpoint;
    const int wc = RoundHalfAway(pictureWidth * 96 / g.dpi);
    const int hc = RoundHalfAway(pictureHeight * 96 / g.dpi);
    const float z = g.ZoomToImageScale(camera.zoom);
    double fx, fy;
    g.LayoutToImage(e.width, e.length, fx, fy);
    // The picture is stretched to the car's own size on the layout, whatever its pixel size. A
    // width or height that rounds to zero gives scale 0 instead of a division by zero.
    const float sx = wc ? static_cast<float>(fx * z / wc) : 0.0f;
    const float sy = hc ? static_cast<float>(fy * z / hc) : 0.0f;
    // The viewpoint car is recognised by its centre, not by its address, so a copy of it is
    // recognised too.
    const bool isViewpoint = e.centre == v.centre;
    double vx, vy, ex, ey;
    g.LayoutToImage(v.centre.x, v.centre.y, vx, vy);
    g.LayoutToImage(e.centre.x, e.centre.y, ex, ey);
    const bool turned = IsCarImageTurned(e, p.reversing, p.flipOnReverse);
    double a0 = turned ? 180 : 0;
    double vh = v.heading;
    if (camera.sight != 0) {
        a0 = AddDegrees(a0, camera.sight);
        vh = AddDegrees(vh, camera.sight);
    }
    // The animated heading replaces the whole value, including the sight angle added above.
    if (p.animating)
        vh = p.animatedHeading;
    double dx = 0, dy = 0, angle;
    // With no animation the viewpoint car's own heading cancels out, leaving only the half turn
    // and the sight angle. During animation the view lags behind the car, so the difference has to
    // be drawn.
    if (isViewpoint && !p.animating) {
        angle = a0;
    } else {
        angle = AddDegrees(-e.heading, vh);
        if (turned)
            angle = AddDegrees(angle, 180);
        if (!isViewpoint) {
            // Turns the car's centre about the viewpoint's by the view heading, in place, as the
            // layout picture is turned. The viewpoint car skips this and stays on the anchor.
            RotatePointXY(ex, ey, vh, vx, vy);
            dx = (ex - vx) * z;
            dy = (ey - vy) * z;
        }
    }
    return Matrix4::Translation(static_cast<float>(-(wc / 2)), static_cast<float>(-(hc / 2)), 0) *
           Matrix4::Scale(sx, sy, 0) * Matrix4::RotationZ(static_cast<float>(angle)) *
           Matrix4::Translation(static_cast<float>(dx), static_cast<float>(dy), 0) *
           TiltToScreen(camera, g);
}

// --- the train's side

int GetViewpointIndex(const LocoViewTrain& train, bool followSelected)
{
    // An empty train gives -1 here but 0 at the end, so callers must know there are cars before
    // indexing with the result.
    if (train.reversed && !followSelected)
        return static_cast<int>(train.cars.size()) - 1;
    for (size_t i = 0; i < train.cars.size(); ++i)
        if (train.cars[i].viewpoint)
            return static_cast<int>(i);
    return 0;
}

void ApplyReverseHeadings(LocoViewTrain& train, bool flipOnReverse)
{
    // With flipOnReverse the headings stay and IsCarImageTurned turns the pictures instead. The
    // change is made in place, so a second call would turn the cars round again.
    if (!train.reversed || flipOnReverse)
        return;
    for (LocoViewCar& car : train.cars)
        car.heading = AddDegrees(car.heading, -180);
}

bool IsCarImageTurned(const LocoViewCar& car, bool reversing, bool flipOnReverse)
{
    // The two reasons for a half turn cancel: a backwards car in a flipped, reversing train is
    // drawn unturned.
    return (flipOnReverse && reversing) != ((car.flags & CARF_BACKWARDS) != 0);
}

CRect GetOverlayRect(int layoutWidth, int layoutHeight, const CPoint& point, double radius,
                     double scale)
{
    const int half = static_cast<int>(radius * scale);
    CRect square = RectAroundPoint(point, half);
    const CRect layout(0, 0, layoutWidth, layoutHeight);
    // A square that sticks out is shifted back rather than cut, to keep its size: on a layout 1000
    // wide, 900 to 1100 becomes 800 to 1000.
    if (!RectInsideRect(square, layout)) {
        int dx = 0, dy = 0;
        if (square.left < 0)
            dx = -square.left;
        else if (square.right > layoutWidth)
            dx = layoutWidth - square.right;
        if (square.bottom > layoutHeight)
            dy = layoutHeight - square.bottom;
        else if (square.top < 0)
            dy = -square.top;
        square.OffsetRect(dx, dy);
    }
    CRect out;
    // Cuts only a square larger than the layout: -100 to 1100 is shifted to 0 to 1200 and ends as
    // 0 to 1000.
    if (!out.IntersectRect(square, layout))
        return CRect(0, 0, 0, 0);
    return out;
}

bool IsBoundsNear(const CRect& bounds, const CRect& currentBounds, double radius)
{
    const CPoint middle((currentBounds.left + currentBounds.right) / 2,
                        (currentBounds.top + currentBounds.bottom) / 2);
    // A radius of 100 reaches 400 units from the middle to each side; overlapping that square is
    // enough.
    return RectsOverlap(bounds, RectAroundPoint(middle, RoundHalfAway(4.0 * radius)));
}
