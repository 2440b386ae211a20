/*
 * Works out the numbers behind a speed dial, a speed slider, a digit read-out and a typed speed
 * entry. Nothing is stored between calls: callers pass in the current angle, speed and mode and
 * act on the returned value or small result struct. The dial part works in whole degrees, where a
 * positive difference is taken as clockwise. The slider part turns speeds into whole miles per
 * hour to step them, then converts back to layout units.
 */
#include "panels/PanelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kit/NumberUtils.h"
#include "scenery/GeomUtil.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"

namespace {

// Conversions round-trip with a little loss: 15 mph may come back as
// 14.9999999; the steps count in whole miles per hour, so a hair below a
// whole number counts as that number.
constexpr double kWholeSlack = 1e-6;

// Cuts toward zero on both sides, with the slack applied to the magnitude: 14.9999999 gives 15 and
// -14.9999999 gives -15.
int CutToWhole(double v)
{
    return static_cast<int>(v < 0 ? -std::floor(-v + kWholeSlack) : std::floor(v + kWholeSlack));
}

int RoundHalfAwayInt(double v)
{
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

double KmhPerMph()
{
    return RRUPerSecToKmh(1.0) / RRUPerSecToMph(1.0);
}

} // namespace

// --- the dial

bool AngleCrossesLimit(int limit, int from, int to, bool clockwise)
{
    // The sign of g is the direction of the move itself. A zero difference counts as anticlockwise
    // when the move starts on the limit.
    const int g = AngleDiffDegreesInt(from, to);
    if (from == limit)
        return clockwise ? g > 0 : g <= 0;
    if (to == limit)
        return false;
    // The limit lies on the path only if from-to-limit, limit-to-target and the whole move all
    // turn the same way. From 95 to 85 with limit 90 all three are anticlockwise, so the result is
    // true only when clockwise is false.
    const bool e = AngleDiffDegreesInt(from, limit) > 0;
    const bool f = AngleDiffDegreesInt(limit, to) > 0;
    if (e != f || f != (g > 0))
        return false;
    return e == clockwise;
}

int DialRange(bool reverseHalf)
{
    return reverseHalf ? dial::kReverseRange : dial::kForwardRange;
}

// Forward positions grow clockwise from 100, reverse positions anticlockwise from 90. Angle 10
// reads 10 - 100 + 360 = 270 forward; angle 101 reads 90 - 101 + 360 = 349 in reverse.
int DialAngleToPosition(int angle, bool reverseHalf)
{
    if (angle >= dial::kReverseZeroAngle && angle <= dial::kZeroAngle)
        return 0;
    int p = reverseHalf ? dial::kReverseZeroAngle - angle : angle - dial::kZeroAngle;
    if (p < 0)
        p += 360;
    return p;
}

int DialPositionToAngle(int position, bool reverseHalf)
{
    int a = reverseHalf ? dial::kReverseZeroAngle - position : dial::kZeroAngle + position;
    if (a < 0)
        a += 360;
    else if (a > 360)
        a -= 360;
    return a;
}

int SnapDialAngle(int angle)
{
    if (angle <= dial::kEndStop || angle >= dial::kZeroAngle)
        return angle;
    const int toStop = std::abs(AngleDiffDegreesInt(angle, dial::kEndStop));
    const int toZero = std::abs(AngleDiffDegreesInt(angle, dial::kZeroAngle));
    // At 69 the distances are 29 and 31, so the knob goes to 40; at 70 both are 30 and the strict
    // comparison picks 100.
    return toStop < toZero ? dial::kEndStop : dial::kZeroAngle;
}

bool DialRotatesClockwise(int current, int target)
{
    // Starts with the shorter way round. Ends of the scale are decided first, since each has just
    // one open side; otherwise the direction flips if the shorter way would meet 100 or 40.
    bool clockwise = AngleDiffDegreesInt(current, target) > 0;
    if (current == dial::kZeroAngle || target == dial::kEndStop)
        return true;
    if (current == dial::kEndStop || target == dial::kZeroAngle)
        return false;
    if (AngleBetween(dial::kZeroAngle, current, target) || AngleBetween(dial::kEndStop, current, target))
        clockwise = !clockwise;
    return clockwise;
}

// Near 0 and 180 a step covers two degrees: from 176 clockwise, 177 falls in the band and the
// result is 178. A target inside a band can therefore be stepped over, so a caller must not rely
// on hitting it exactly.
int DialRotationStep(int angle, bool clockwise)
{
    const int step = clockwise ? 1 : -1;
    int a = AddDegreesInt(angle, step);
    if ((a > 176 && a < 184) || a > 356 || a < 4)
        a = AddDegreesInt(a, step);
    return a;
}

// A refused move returns the default struct, whose angle 0 is also a real dial angle, so read
// taken first. A move that would pass a stop is dropped whole, not shortened to the stop.
DialMove MoveDial(int angle, int delta, bool yardMode, bool reverseHalf, bool trainReversed)
{
    DialMove move;
    const int n = AddDegreesInt(angle, delta);
    const bool c1 = AngleCrossesLimit(dial::kZeroAngle, angle, n, false);
    const bool c2 = AngleCrossesLimit(dial::kEndStop, angle, n, true);
    const bool c3 = AngleCrossesLimit(dial::kReverseZeroAngle, angle, n, false);
    const bool c4 = AngleCrossesLimit(dial::kReverseZeroAngle, angle, n, true);
    bool half = reverseHalf;
    if (yardMode) {
        if (reverseHalf ? c1 : c2)
            return move;
        // Passing 90 swaps the halves in yard mode. Reverse is sent only if the train still runs
        // in the direction of the half being left; going from 95 to 85 in the forward half with a
        // forward train sets both flags.
        if (c3 || c4) {
            move.sendReverse = trainReversed == reverseHalf;
            move.toggleHalf = true;
            half = !half;
        }
    } else if (c1 || c2) {
        return move;
    }
    move.taken = true;
    // In the reverse half 100 would read as position 0.
    move.angle = half && n == dial::kZeroAngle ? dial::kZeroAngle + 1 : n;
    return move;
}

// --- the slider

SpeedSteps ComputeSpeedSteps(int maxMph)
{
    SpeedSteps steps;
    // A maximum of 50 gives 2.5, rounded to 3 for a click, and 1.25, rounded to 1 for a repeat.
    steps.click = std::max(1, RoundHalfAwayInt(maxMph / 20.0));
    steps.repeat = std::max(1, RoundHalfAwayInt(maxMph / 40.0));
    return steps;
}

double SliderXToSpeed(int x, int width, bool yardMode, double maxSpeed)
{
    if (width <= 0)
        return 0;
    x = std::clamp(x, 0, width);
    int p = 0;
    if (yardMode) {
        // Yard mode has zero in the middle and grows to both sides. With width 200, x = 150 and x
        // = 50 both give position 500, so the side, and with it the direction, is lost here.
        const int q = x - width / 2;
        p = 1000 * std::abs(q) * 2 / width;
    } else {
        p = x * 1000 / width;
    }
    return PositionToSpeed(p, maxSpeed, 1000);
}

int SliderSpeedToX(double speed, bool reversed, int width, bool yardMode, double maxSpeed)
{
    const int position = maxSpeed > 0 ? SpeedToPosition(speed, maxSpeed, 1000) : 0;
    const int e = width * position / 1000;
    if (!yardMode)
        return e;
    return reversed ? (width - e) / 2 : (width + e) / 2;
}

// Steps on a signed scale where reverse speeds are negative, then returns the magnitude. maxMph
// only sets the step sizes.
SliderStep StepSliderSpeed(double targetSpeed, bool reversed, bool slower, bool repeating,
                           bool yardMode, int maxMph)
{
    SliderStep result;
    int f = CutToWhole(RRUPerSecToMph(targetSpeed));
    if (reversed)
        f = -f;
    const SpeedSteps steps = ComputeSpeedSteps(maxMph);
    const int g = repeating ? steps.repeat : steps.click;
    int h = slower ? RoundDownToStep(f, g, true) : RoundUpToStep(f, g, true);
    if (yardMode) {
        // Zero counts as forward, so a reversed train that steps up to 0 is also told to turn.
        result.reverse = (h < 0) != reversed;
    } else if (slower && f == 0) {
        // Without yard mode the scale ends at 0; a negative h would come back as a positive speed
        // through abs.
        h = 0;
    } else if (reversed) {
        h = slower ? RoundUpToStep(f, g, true) : RoundDownToStep(f, g, true);
    }
    double r = MphToRRUPerSec(std::abs(h));
    // A held key stops at zero instead of creeping through the last small steps. With a maximum of
    // 50, going from 3 to 2 drops below the click step of 3, so the speed becomes 0 and repeating
    // ends.
    if (repeating && std::abs(h) < steps.click && std::abs(f) >= steps.click) {
        result.stopRepeat = true;
        r = 0;
    }
    // If rounding lands on the present speed, one more mile per hour is added or taken so that the
    // press has an effect.
    if (r != 0 && std::fabs(r - targetSpeed) < 1e-9) {
        h = slower ? h - 1 : h + 1;
        r = MphToRRUPerSec(std::abs(h));
    }
    result.speed = r;
    return result;
}

double GetSliderMaxSpeed(bool layoutOpen)
{
    return layoutOpen ? GetMaxSpeedRRU() : 999.0;
}

int GetSliderMaxMph(bool layoutOpen)
{
    return layoutOpen ? CutToWhole(RRUPerSecToMph(GetMaxSpeedRRU())) : 50;
}

// --- read-out and entry

int GetDisplaySpeed(const Train* train)
{
    if (!train)
        return 0;
    const double v = train->GetSpeed();
    const double shown = UseMetricSpeedUnits() ? RRUPerSecToKmh(v) : RRUPerSecToMph(v);
    // Adding a half and cutting rounds to nearest only for speeds that are not negative.
    return static_cast<int>(shown + 0.5);
}

std::array<int, 3> SpeedDigits(int speed)
{
    const int s = std::clamp(speed, 0, 999);
    return {s / 100, (s % 100) / 10, s % 10};
}

double SpeedEntryToTarget(const CString& text, bool metric, int maxMph)
{
    const long typed = std::strtol(text.c_str(), nullptr, 10);
    const double factor = metric ? KmhPerMph() : 1.0;
    // Clamping happens in the typed unit: with a maximum of 50 mph, 100 km/h is held to about 80.5
    // before dividing. The min below catches a division that rounds back to just over the maximum.
    const double shown = std::clamp(static_cast<double>(typed), 0.0, maxMph * factor);
    return MphToRRUPerSec(std::min(shown / factor, static_cast<double>(maxMph)));
}
