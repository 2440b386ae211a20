/*
 * Bit tests on a 32-bit word, step rounding and the two directions of the speed curve, all without
 * shared state; each function handles out-of-range arguments before it shifts or divides.
 */
#include "kit/NumberUtils.h"

#include <algorithm>
#include <cmath>

#include "Services.h"

bool TestBit(uint32_t value, int n)
{
    return n >= 0 && n < 32 && ((value >> n) & 1u) != 0;
}

void SetBitFlag(uint32_t& value, int n, bool on)
{
    if (n < 0 || n >= 32)
        return;
    if (on)
        value |= 1u << n;
    else
        value &= ~(1u << n);
}

int RoundDownToStep(int value, int step, bool strict)
{
    if (step <= 0)
        return value;
    // Since % keeps the sign of a negative value, the mirrored function works on the positive one:
    // -7 with step 5 rounds 7 up to 10 and gives -10.
    if (value < 0)
        return -RoundUpToStep(-value, step, strict);
    const int r = value % step;
    if (r > 0)
        return value - r;
    return strict ? value - step : value;
}

int RoundUpToStep(int value, int step, bool strict)
{
    if (step <= 0)
        return value;
    if (value < 0)
        return -RoundDownToStep(-value, step, strict);
    const int r = value % step;
    if (r > 0)
        return value + step - r;
    return strict ? value + step : value;
}

double PositionToSpeed(double position, double maximumSpeed, double range)
{
    if (range <= 0)
        return 0.0;
    // Half the range gives about 28.7% of the maximum, as 0.5^1.8 is about 0.287.
    const double speed =
        maximumSpeed * std::pow(position, kSpeedCurveExponent) / std::pow(range, kSpeedCurveExponent);
    return std::min(speed, maximumSpeed);
}

int SpeedToPosition(double speed, double maximumSpeed, double range)
{
    if (maximumSpeed == 0)
        return 0;
    // Clamping the share keeps the result within 0..range, and a negative speed out of pow.
    const double share = std::clamp(std::min(speed, maximumSpeed) / maximumSpeed, 0.0, 1.0);
    const double p = std::pow(std::pow(range, kSpeedCurveExponent) * share, 1.0 / kSpeedCurveExponent);
    return static_cast<int>(std::floor(p + 0.5));
}
