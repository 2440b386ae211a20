// The arithmetic of the train panels, kept apart from their windows: the
// speed dial's angles and halves, the slider's power curve and its speed
// steps, the speed read-out and the typed speed entry. Speeds are layout
// units per second unless a name says miles per hour.
#pragma once

#include <array>

#include "CString.h"
#include "foundation/RectMapping.h"

class Train;

// --- the speed dial: integer degrees, 0 pointing right, clockwise on screen

namespace dial {
inline constexpr int kZeroAngle = 100;       // position 0 of the forward scale
inline constexpr int kReverseZeroAngle = 90; // position 0 of the reverse scale
inline constexpr int kEndStop = 40;          // end of the forward scale
inline constexpr int kForwardRange = 280;
inline constexpr int kReverseRange = 360;
} // namespace dial

// Whether a move from one angle to another passes the limit in the given
// direction; leaving the limit counts, landing on it does not.
bool AngleCrossesLimit(int limit, int from, int to, bool clockwise);
// The dial's range: 360 in the reverse half, else 280.
int DialRange(bool reverseHalf);
// The scale position the knob's angle reads as; the arc 90..100 reads 0.
int DialAngleToPosition(int angle, bool reverseHalf);
int DialPositionToAngle(int position, bool reverseHalf);
// An angle in the dead arc (40, 100) goes to the nearer end, 100 on a tie.
int SnapDialAngle(int angle);
// The way a click rotation turns from the angle to the target, never
// through the dead arc.
bool DialRotatesClockwise(int current, int target);
// One step of a click rotation; the steps skip the angles near 0 and 180.
int DialRotationStep(int angle, bool clockwise);

// One drag move of the knob by delta degrees.
struct DialMove {
    bool taken = false;        // false: the move is ignored
    int angle = 0;             // the knob's new angle
    bool sendReverse = false;  // command Reverse goes to the main window
    bool toggleHalf = false;   // the knob changes halves
};
DialMove MoveDial(int angle, int delta, bool yardMode, bool reverseHalf, bool trainReversed);

// --- the speed slider and its steps (whole miles per hour)

struct SpeedSteps {
    int click = 1;
    int repeat = 1;
};
// Max mph / 20 and / 40, rounded, at least 1.
SpeedSteps ComputeSpeedSteps(int maxMph);
// The slider's speed at x along a track of the width.
double SliderXToSpeed(int x, int width, bool yardMode, double maxSpeed);
int SliderSpeedToX(double speed, bool reversed, int width, bool yardMode, double maxSpeed);

// One press (or repeat) of the slider's minus or plus key.
struct SliderStep {
    double speed = 0;      // the new target speed
    bool reverse = false;  // the train turns first
    bool stopRepeat = false;
};
SliderStep StepSliderSpeed(double targetSpeed, bool reversed, bool slower, bool repeating,
                           bool yardMode, int maxMph);

// The slider's maximum: 999 units per second without a layout open; and
// in whole miles per hour, 50 without one.
double GetSliderMaxSpeed(bool layoutOpen);
int GetSliderMaxMph(bool layoutOpen);

// --- the read-out and the entry

// The train's current speed in the shown unit, to the nearest whole number;
// 0 without a train.
int GetDisplaySpeed(const Train* train);
// The three digits of the read-out, the speed held to 0..999.
std::array<int, 3> SpeedDigits(int speed);
// The target speed a typed entry asks for, read in the unit shown (km/h
// when metric) and held to the maximum; an unreadable text reads 0.
double SpeedEntryToTarget(const CString& text, bool metric, int maxMph);
