// Rounding of model coordinates to whole units.
#pragma once

#include <limits>

// Half away from zero. Inline: every moving car rounds points with it.
inline int RoundHalfAway(double v)
{
    const double r = v > 0 ? v + 0.5 : v - 0.5;
    // Out-of-range values clamp rather than invoking undefined conversion.
    if (!(r < 2147483648.0)) [[unlikely]]
        return r != r ? 0 : std::numeric_limits<int>::max();
    if (!(r > -2147483649.0)) [[unlikely]]
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
