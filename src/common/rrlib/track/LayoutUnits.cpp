/*
 * Holds the scale table and turns layout units into display lengths, speeds and size texts, and
 * back again. Length conversions pass through the units in one scale foot; model lengths also take
 * the ratio of the scale, prototype lengths do not. Results in display units are rounded to one
 * decimal and results in layout units to whole numbers, so a round trip can shift a value
 * slightly. The Layout methods at the end apply these functions to the layout's own size and
 * scale.
 */
#include "track/LayoutUnits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "foundation/Tokenizer.h"
#include "track/Layout.h"

namespace {

struct ScaleInfo {
    const char* name;
    double ratio;
    int gridInches; // default grid spacing in model inches
};

// The position in this table is the scale number that layout files store, so new scales go at the
// end; reordering would change the scale of saved layouts. That is why T, the largest ratio, comes
// last. kDefaultScale must keep pointing at HO.
const ScaleInfo kScales[kScaleCount] = {
    {"Z", 220, 4},    {"N", 160, 6},   {"TT", 120, 9},  {"HO", 87, 12},
    {"OO", 76, 15},   {"S", 64, 18},   {"O", 48, 24},   {"I", 32, 36},
    {"G", 24, 48},    {"1:8", 8, 120}, {"1:1", 1, 960}, {"T", 450, 2},
};

constexpr double kInchesPerCm = 0.3937;
constexpr double kFeetPerMetre = 3.2808;
constexpr double kFeetPerMile = 5280;
constexpr double kFeetPerKm = 3280.8;
constexpr double kSecondsPerHour = 3600;
constexpr double kKmPerMile = 1.609344;

bool InTable(int index)
{
    return index >= 0 && index < kScaleCount;
}

// A scale number read from a file can be any integer. Outside the table it takes HO's measures,
// while GetScaleName gives an empty name for it.
const ScaleInfo& Scale(int index)
{
    return kScales[InTable(index) ? index : kDefaultScale];
}

// Half away from zero. Values beyond the int range are held at its ends,
// since a typed-in length can be anything; not-a-number gives 0.
int RoundToInt(double x)
{
    if (std::isnan(x))
        return 0;
    // Adding the half with the sign of x makes 2.5 become 3 and -2.5 become -3.
    const double r = x > 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    // The range is tested before the cast, because converting a double outside the int range is
    // undefined.
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// "%0.1f" read back, so the value keeps one decimal; C locale both ways.
double RoundToOneDecimal(double x)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.setf(std::ios::fixed);
    os.precision(1);
    os << x;
    std::istringstream is(os.str());
    is.imbue(std::locale::classic());
    double back = 0;
    is >> back;
    return back;
}

// A length as the display unit shows it: feet and inches for model inches.
CString LengthNumberText(double x, int kind)
{
    return kind == 1 ? FormatFeetInches(x, 3) : FormatOneDecimal(x);
}

} // namespace

// --- the scale table

const char* GetScaleName(int index)
{
    return InTable(index) ? kScales[index].name : "";
}

int ScaleIndexFromName(const CString& name)
{
    for (int i = 0; i < kScaleCount; ++i)
        if (name.CompareNoCase(kScales[i].name) == 0)
            return i;
    return kDefaultScale;
}

double GetScaleRatio(int index)
{
    return Scale(index).ratio;
}

CSize DefaultGridSpacing(int index)
{
    const ScaleInfo& s = Scale(index);
    // HO gives 87/87 * 1200 = 1200 units; N gives 160/87 * 600 = 1103.4, rounded to 1103.
    const int n = RoundToInt(s.ratio / kScales[kDefaultScale].ratio * (s.gridInches * 100.0));
    return CSize(n, n);
}

std::vector<int> GetScaleListOrder()
{
    std::vector<int> order(kScaleCount);
    for (int i = 0; i < kScaleCount; ++i)
        order[i] = i;
    // Gives 11, 0, 1, 2, 3 and so on: T with 450 moves to the front, and HO, index 3, lands at
    // position 4.
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return kScales[a].ratio > kScales[b].ratio; });
    return order;
}

int ScaleIndexFromListPos(int position)
{
    if (position < 0 || position >= kScaleCount)
        return -1;
    return GetScaleListOrder()[position];
}

int ListPosFromScaleIndex(int index)
{
    const std::vector<int> order = GetScaleListOrder();
    const auto it = std::find(order.begin(), order.end(), index);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// --- lengths

double ScaleFeetToRRU(double feet)
{
    return feet * 1200.0 / 87.0;
}

double ModelFeetToRRU(double feet, int scaleIndex)
{
    // In HO the ratio cancels the 87, leaving 1200 units to a model foot, or 100 to an inch; in N
    // a model foot is about 2206.9 units.
    return ScaleFeetToRRU(1) * GetScaleRatio(scaleIndex) * feet;
}

double ConvertRRUToUnits(int length, int kind, int scaleIndex)
{
    double x = length;
    if (kind == 0 || kind == 1) {
        // For 1000 units in HO this is 10 inches, which kind 0 turns into 25.4 cm.
        x = length * 12.0 / ModelFeetToRRU(1, scaleIndex);
        if (kind == 0)
            x /= kInchesPerCm;
    } else if (kind == 2 || kind == 3) {
        x = length / ScaleFeetToRRU(1);
        if (kind == 3)
            x /= kFeetPerMetre;
    }
    return RoundToOneDecimal(x);
}

int ConvertUnitsToRRU(double value, int kind, int scaleIndex)
{
    double u = value;
    if (kind == 0 || kind == 1) {
        u = ModelFeetToRRU(value, scaleIndex) / 12.0;
        if (kind == 0)
            u *= kInchesPerCm;
    } else if (kind == 2 || kind == 3) {
        u = ScaleFeetToRRU(value);
        if (kind == 3)
            u *= kFeetPerMetre;
    }
    return RoundToInt(u);
}

const char* GetUnitName(int kind)
{
    switch (kind) {
    case 0: return "cm";
    case 2: return "ft (proto)";
    case 3: return "m (proto)";
    default: return "";
    }
}

const char* GetUnitsLabel(int kind)
{
    switch (kind) {
    case 0: return "Layout: cm";
    case 1: return "Layout: inches";
    case 2: return "Prototype: feet";
    case 3: return "Prototype: meters";
    case 4: return "RRU";
    default: return "";
    }
}

// --- speeds

double MphToRRUPerSec(double mph)
{
    // 60 mph is 88 scale feet a second, about 1213.8 units a second.
    return ScaleFeetToRRU(1) * kFeetPerMile * mph / kSecondsPerHour;
}

double RRUPerSecToMph(double v)
{
    return v * kSecondsPerHour / (ScaleFeetToRRU(1) * kFeetPerMile);
}

double RRUPerSecToKmh(double v)
{
    return v * kSecondsPerHour / (ScaleFeetToRRU(1) * kFeetPerKm);
}

double GetMaxSpeedRRU()
{
    return MphToRRUPerSec(GetSettings().GetInt(SettingNo::MaxMPH));
}

bool UseMetricSpeedUnits()
{
    return GetSettings().GetInt(SettingNo::SpeedUnits) == 1;
}

int MultiplyByUnitFactor(int value)
{
    // 60 miles become 97 km and 97 km become 60 miles again, but 1 km becomes 1 mile and then 2
    // km, so a kilometre value may not survive the round trip.
    return RoundToInt(value * kKmPerMile);
}

int DivideByUnitFactor(int value)
{
    return RoundToInt(value / kKmPerMile);
}

// --- layout sizes as text

CString FormatLayoutSize(int width, int height, int scaleIndex, bool withScaleName)
{
    // Sizes go through inches rounded to a tenth, then to the nearest foot: 9600 by 4800 units in
    // HO are 96 and 48 inches, shown as "4 x 8".
    const double a = ConvertRRUToUnits(std::min(width, height), 1, scaleIndex);
    const double b = ConvertRRUToUnits(std::max(width, height), 1, scaleIndex);
    CString suffix;
    if (withScaleName)
        suffix = CString(" ") + GetScaleName(scaleIndex);
    CString text;
    text.Format("%d x %d%s", static_cast<int>(a / 12 + 0.5), static_cast<int>(b / 12 + 0.5),
                suffix.c_str());
    return text;
}

CString FormatLayoutFileSize(const CString& sizeText, int targetScale)
{
    // The second token is the "x" between the numbers; what remains after the third is the scale
    // name.
    CString rest = sizeText;
    CString first, second, third;
    SplitToken(first, rest, " ");
    SplitToken(second, rest, " ");
    SplitToken(third, rest, " ");
    CString name = rest;
    name.Trim();
    if (name.IsEmpty() && targetScale == kDefaultScale)
        return sizeText;
    // A text without a name is measured as HO, and so is one with an unknown name. "4 x 8 N"
    // restated for HO is 8828 by 17655 units, giving "7 x 15".
    const int scale = name.IsEmpty() ? kDefaultScale : ScaleIndexFromName(name);
    const int w = ConvertUnitsToRRU(StrToInt(first) * 12.0, 1, scale);
    const int h = ConvertUnitsToRRU(StrToInt(third) * 12.0, 1, scale);
    return FormatLayoutSize(w, h, targetScale, false);
}

CString FormatLayoutFileSizeDefault(const CString& sizeText)
{
    return FormatLayoutFileSize(sizeText, kDefaultScale);
}

// --- the layout's own lengths and size

CString Layout::GetScaleNameText() const
{
    return GetScaleName(m_scale);
}

CString Layout::FormatSize(bool withScaleName) const
{
    return FormatLayoutSize(m_width, m_height, m_scale, withScaleName);
}

CString Layout::DescribeSize() const
{
    const int kind = GetSettings().GetInt(SettingNo::Units);
    const CString w = LengthNumberText(ConvertRRUToUnits(m_width, kind, m_scale), kind);
    const CString h = LengthNumberText(ConvertRRUToUnits(m_height, kind, m_scale), kind);
    CString text;
    text.Format("%s x %s  %s", w.c_str(), h.c_str(), GetScaleName(m_scale));
    // Removes the two blanks left at the end when the scale has no name.
    text.Trim();
    return text;
}
