// The cab view's camera: the look-at point, heading and the six stored
// values (zoom, tilt, depth, vertical, a reserved value, sight) with their
// text form, the smoothing of large heading jumps, and the transforms that
// place the whole-layout picture, the detail picture and each car picture
// on the screen. Plain values and arithmetic; no window.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "scenery/PlaneHomography.h"

struct LocoViewCar;
struct LocoViewTrain;

struct LocoViewCamera {
    int32_t x = 0; // look-at point, layout units
    int32_t y = 0;
    double heading = 0; // degrees
    double zoom = 6.5;  // at 96 dpi, zoom/16 screen units per layout unit
    double tilt = 45;   // degrees
    double depth = 400; // perspective depth; 0 or less: none
    double vertical = 50; // the anchor's height, percent of the view from the top
    double reserved = 6000; // kept and written back
    double sight = 0; // degrees added to the heading when drawing
};

inline constexpr const char* kLocoViewDefaultText = "6.5, 45, 400, 50, 6000, 0";

// Reads up to six numbers "zoom,tilt,depth,vertical,reserved,sight": blanks
// may come before a number, a comma must follow it directly; reading stops
// at the first mismatch and later fields keep their values. An empty text
// gives the defaults. The point and heading are never touched.
void ParseLocoViewControls(LocoViewCamera& camera, const CString& text);
// "%g,%g,%g,%g,%g,%g" of the six stored values.
CString FormatLocoViewControls(const LocoViewCamera& camera);
// The six stored values back to their defaults.
void ResetLocoViewControls(LocoViewCamera& camera);

// Turns of more than 60 degrees between two drawings are drawn in steps of
// 15 degrees. One animator serves the whole program.
class HeadingAnimator {
public:
    static bool IsJump(double heading, double last);
    // From start toward target in steps of 15 degrees, the target last.
    static std::vector<double> MakeSteps(double start, double target);
    void Start(double target, double start);
    // The next step, or the target once the steps are used up (which ends
    // the turn); also kept as Current().
    double Next();
    void Stop() { m_active = false; }
    bool IsActive() const { return m_active; }
    double Current() const { return m_current; }
    double LastDrawn() const { return m_last; }

    // The heading to draw the whole picture with for the wanted heading,
    // once per drawing; remembered as the last drawn one.
    double Smooth(double heading);
    // Back to the start-up state (tests).
    void Reset() { *this = HeadingAnimator(); }

private:
    double m_target = 0;
    double m_start = 0;
    double m_current = 0;
    bool m_active = false;
    std::vector<double> m_steps;
    size_t m_next = 0;
    double m_last = 0;
};

HeadingAnimator& GetHeadingAnimator();

// What the transforms need to know of the view and the pictures.
struct LocoViewGeometry {
    bool hasLayout = false;
    double layoutWidth = 1;  // layout units
    double layoutHeight = 1;
    double imageWidth = 1;   // the whole-layout picture, device-independent units
    double imageHeight = 1;
    double dpi = 96;
    float cx = 0; // the screen anchor
    float cy = 0;

    // The anchor of a client rectangle: its middle across, `vertical`
    // percent of its height down.
    void SetAnchor(const CRect& client, double vertical);
    // A layout point in whole-layout picture units; unchanged without a layout.
    void LayoutToImage(double x, double y, double& bx, double& by) const;
    float ZoomToImageScale(double zoom) const;
};

// The heading drawn for the camera: the heading turned by the sight.
double DrawnHeading(const LocoViewCamera& camera);

// The whole-layout picture, drawn with heading h.
Matrix4 LayoutImageMatrix(const LocoViewCamera& camera, const LocoViewGeometry& g, double h);
// The detail picture of the layout rectangle r, detailWidth units wide.
Matrix4 DetailImageMatrix(const LocoViewCamera& camera, const LocoViewGeometry& g, const CRect& r,
                          double detailWidth, double h);

// One car picture of size (pictureWidth, pictureHeight).
struct CarPlacement {
    const LocoViewCar* car = nullptr;       // the car drawn
    const LocoViewCar* viewpoint = nullptr; // the current train's viewpoint car
    bool reversing = false;                 // the car's train runs in reverse
    bool flipOnReverse = false;             // setting LVFlipOnReverse
    bool animating = false;                 // the heading animator runs
    double animatedHeading = 0;             // its current heading
};
Matrix4 CarImageMatrix(const LocoViewCamera& camera, const LocoViewGeometry& g,
                       const CarPlacement& placement, double pictureWidth, double pictureHeight);

// The car the view looks from: the last car of a reversing train (unless
// the view follows the selected car), else the first marked one; 0 when
// none is marked.
int GetViewpointIndex(const LocoViewTrain& train, bool followSelected);
// A reversing train without LVFlipOnReverse keeps looking the old way:
// every heading turned by 180 degrees.
void ApplyReverseHeadings(LocoViewTrain& train, bool flipOnReverse);
// The car's picture is drawn turned about.
bool IsCarImageTurned(const LocoViewCar& car, bool reversing, bool flipOnReverse);

// The square of the detail picture around the point: radius * scale to
// each side, shifted inside the layout and cut to it.
CRect GetOverlayRect(int layoutWidth, int layoutHeight, const CPoint& point, double radius,
                     double scale);
// A train's bounds meet the square of 4 * radius around the middle of the
// current train's bounds.
bool IsBoundsNear(const CRect& bounds, const CRect& currentBounds, double radius);
