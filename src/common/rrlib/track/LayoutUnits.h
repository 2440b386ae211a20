// Scales and display units: what a layout unit means as a model or
// prototype length. One scale foot is 1200/87 layout units in every scale,
// so the modelled world keeps its size in units whatever the scale; the
// scale only changes the table-top length of a unit, the default grid and
// how lengths are shown.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"

constexpr int kScaleCount = 12;
constexpr int kDefaultScale = 3; // HO, also the reference ratio of the unit

// --- the scale table

// Empty for an index outside the table.
const char* GetScaleName(int index);
// The first index whose name equals the text ignoring case; HO when none.
int ScaleIndexFromName(const CString& name);
// 1:n of the scale; HO for an index outside the table.
double GetScaleRatio(int index);
// The default grid spacing of the scale in layout units, the same both ways.
CSize DefaultGridSpacing(int index);
// The scale indexes by ratio, largest first: the order of the scale lists.
std::vector<int> GetScaleListOrder();
// Index at a position of that order; -1 outside 0..11.
int ScaleIndexFromListPos(int position);
// Position of an index in that order; -1 when it is not in the table.
int ListPosFromScaleIndex(int index);

// --- lengths
// Display-unit kinds: 0 model cm, 1 model inches (shown as feet and inches),
// 2 scale feet, 3 scale metres, 4 layout units; other kinds leave layout units.

double ScaleFeetToRRU(double feet);
double ModelFeetToRRU(double feet, int scaleIndex);
// A length in layout units in a display unit, rounded to one decimal.
double ConvertRRUToUnits(int length, int kind, int scaleIndex);
// A length in a display unit in layout units, rounded half away from zero
// (held to the int range).
int ConvertUnitsToRRU(double value, int kind, int scaleIndex);
// The name shown after a length of that unit kind; empty when none.
const char* GetUnitName(int kind);
// The kind's label in the preferences; empty for an unknown kind.
const char* GetUnitsLabel(int kind);

// --- speeds (layout units per second)

double MphToRRUPerSec(double mph);
double RRUPerSecToMph(double v);
double RRUPerSecToKmh(double v);
// Setting Max MPH as a speed in layout units per second.
double GetMaxSpeedRRU();
// Speeds are shown in km/h (setting SpeedUnits is 1).
bool UseMetricSpeedUnits();
// Miles to kilometres and back, rounded half away from zero.
int MultiplyByUnitFactor(int value);
int DivideByUnitFactor(int value);

// --- layout sizes as text

// "w x h" in whole model feet, smaller first; with the name a blank and the
// scale name follow ("4 x 8 HO").
CString FormatLayoutSize(int width, int height, int scaleIndex, bool withScaleName);
// A size text as FormatLayoutSize makes it with the scale name, restated in
// model feet at another scale (without a name); a text without a scale name
// is returned unchanged for HO.
CString FormatLayoutFileSize(const CString& sizeText, int targetScale);
CString FormatLayoutFileSizeDefault(const CString& sizeText);
