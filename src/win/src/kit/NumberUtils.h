// Small number helpers of the user interface: bits of a 32-bit word,
// rounding to a step, random percentages, and the power curve between a
// speed control's position and a speed.
#pragma once

#include <cstdint>

// Bit n (0..31) of the value; other n give false and change nothing.
bool TestBit(uint32_t value, int n);
void SetBitFlag(uint32_t& value, int n, bool on);

// The nearest multiple of step (> 0) at or below the value; with strict a
// value already on a multiple goes one step further down. Negative values
// mirror RoundUpToStep.
int RoundDownToStep(int value, int step, bool strict);
int RoundUpToStep(int value, int step, bool strict);

// The exponent of the speed sliders' curve.
inline constexpr double kSpeedCurveExponent = 1.8;
// maximum * (position / range)^1.8, at most the maximum.
double PositionToSpeed(double position, double maximumSpeed, double range);
// The inverse, rounded half up; 0 when the maximum is 0.
int SpeedToPosition(double speed, double maximumSpeed, double range);
