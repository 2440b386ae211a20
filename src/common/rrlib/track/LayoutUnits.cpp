#include "track/LayoutUnits.h"

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

namespace {

struct ScaleInfo {
    const char* name;
    double ratio;
};

const ScaleInfo kScales[kScaleCount] = {
    {"Z", 220}, {"N", 160}, {"TT", 120}, {"HO", 87}, {"OO", 76}, {"S", 64},
    {"O", 48},  {"I", 32},  {"G", 24},   {"1:8", 8}, {"1:1", 1}, {"T", 450},
};

bool InTable(int index)
{
    return index >= 0 && index < kScaleCount;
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

} // namespace

const char* GetScaleName(int index)
{
    return InTable(index) ? kScales[index].name : "";
}

double GetScaleRatio(int index)
{
    return kScales[InTable(index) ? index : kDefaultScale].ratio;
}

double ScaleFeetToRRU(double feet)
{
    return feet * 1200.0 / 87.0;
}

double ModelFeetToRRU(double feet, int scaleIndex)
{
    return ScaleFeetToRRU(1) * GetScaleRatio(scaleIndex) * feet;
}

double ConvertRRUToUnits(int length, int kind, int scaleIndex)
{
    double x = length;
    if (kind == 0 || kind == 1) {
        x = length * 12.0 / ModelFeetToRRU(1, scaleIndex);
        if (kind == 0)
            x /= 0.3937;
    } else if (kind == 2 || kind == 3) {
        x = length / ScaleFeetToRRU(1);
        if (kind == 3)
            x /= 3.2808;
    }
    return RoundToOneDecimal(x);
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
