// Scales and display units: what a layout unit means as a model or
// prototype length. One scale foot is 1200/87 layout units in every scale.
#pragma once

#include "CString.h"

constexpr int kScaleCount = 12;
constexpr int kDefaultScale = 3; // HO

const char* GetScaleName(int index);
// 1:n of the scale; HO for an index outside the table.
double GetScaleRatio(int index);
double ScaleFeetToRRU(double feet);
double ModelFeetToRRU(double feet, int scaleIndex);
// A length in layout units in a display unit (0 cm, 1 inches, 2 scale feet,
// 3 scale metres, other kinds layout units), rounded to one decimal.
double ConvertRRUToUnits(int length, int kind, int scaleIndex);
// The name shown after a length of that unit kind; empty when none.
const char* GetUnitName(int kind);
