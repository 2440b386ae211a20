/*
 * Translates snap bits into entries of the settings catalogue and turns the enabled ones into
 * angles and a radius for drawing. Bits come in two sorts: some have a flag of their own, while
 * the frog bits of the second table share one number and one flag. IsEnabled and SetEnabled hide
 * that difference, and the master switches, angle list and radius snap are built on them.
 * GetSnapOptions hands out the one shared object, whose only own state is the mask of remembered
 * masters.
 */
#include "view/tools/SnapOptions.h"

#include <array>
#include <cmath>

#include "foundation/Settings.h"

namespace {

struct BitSetting {
    uint32_t bit;
    int setting;
};
// Frogs 4 and 6 have flags of their own, so both can be on together with one frog from kFrogBits.
constexpr BitSetting kBitSettings[] = {
    {SNAP_ANGLE, SettingNo::SnapAngleEnable},     {SNAP_PARALLEL, SettingNo::SnapParallelEnable},
    {SNAP_RADIUS, SettingNo::SnapRadiusEnable},   {SNAP_FROG_4, SettingNo::SnapAngle4},
    {SNAP_FROG_6, SettingNo::SnapAngle6},         {SNAP_RIGHT_ANGLE, SettingNo::SnapAngle90},
    {SNAP_RADIUS_1800, SettingNo::SnapRadius18},  {SNAP_RADIUS_2200, SettingNo::SnapRadius22},
    {SNAP_RADIUS_2400, SettingNo::SnapRadius24},  {SNAP_RADIUS_OTHER, SettingNo::SnapRadiusOther},
};

struct FrogBit {
    uint32_t bit;
    int frog;
};
constexpr FrogBit kFrogBits[] = {{SNAP_FROG_1, 1},  {SNAP_FROG_2, 2},   {SNAP_FROG_3, 3},
                                 {SNAP_FROG_5, 5},  {SNAP_FROG_7, 7},   {SNAP_FROG_8, 8},
                                 {SNAP_FROG_9, 9},  {SNAP_FROG_10, 10}, {SNAP_FROG_11, 11},
                                 {SNAP_FROG_12, 12}};

// Unlisted bits go to the catalogue's placeholder entry, which reads false.
int SettingOf(uint32_t bit)
{
    for (const BitSetting& b : kBitSettings)
        if (b.bit == bit)
            return b.setting;
    return 0;
}

// Zero can mean "no shared frog" because the table's numbers start at 1; callers use the result
// directly as a condition.
int FrogOf(uint32_t bit)
{
    for (const FrogBit& f : kFrogBits)
        if (f.bit == bit)
            return f.frog;
    return 0;
}

// The angle kinds in the order their angles are offered, with the index of
// each in the angle table.
struct AngleKind {
    uint32_t bit;
    int index;
};
// ForEachEnabled appends in this order, so the right angle comes first and the frog angles follow
// from 45 degrees downwards.
constexpr AngleKind kAngleOrder[] = {
    {SNAP_RIGHT_ANGLE, 0}, {SNAP_FROG_1, 1}, {SNAP_FROG_2, 2},   {SNAP_FROG_3, 3},
    {SNAP_FROG_4, 4},      {SNAP_FROG_5, 5}, {SNAP_FROG_6, 6},   {SNAP_FROG_7, 7},
    {SNAP_FROG_8, 8},      {SNAP_FROG_9, 9}, {SNAP_FROG_10, 10}, {SNAP_FROG_11, 11},
    {SNAP_FROG_12, 12}};

} // namespace

double SnapOptions::TableAngle(int index)
{
    static const std::array<double, 13> table = [] {
        std::array<double, 13> t{};
        t[0] = 90.0;
        for (int i = 1; i < 13; ++i)
            t[static_cast<size_t>(i)] = std::atan2(1.0, i) * 180.0 / M_PI;
        return t;
    }();
    return index >= 0 && index < 13 ? table[static_cast<size_t>(index)] : 0.0;
}

bool SnapOptions::IsEnabled(uint32_t bit) const
{
    const Settings& s = GetSettings();
    // With 7 stored and the shared flag set, only SNAP_FROG_7 of these bits reads true.
    if (const int frog = FrogOf(bit))
        return s.GetBool(SettingNo::SnapAngleOtherEnable) && s.GetInt(SettingNo::SnapAngleOther) == frog;
    return s.GetBool(SettingOf(bit));
}

void SnapOptions::SetEnabled(uint32_t bit, bool on)
{
    Settings& s = GetSettings();
    if (const int frog = FrogOf(bit)) {
        // Storing the number replaces the earlier frog: after 7, enabling 9 makes SNAP_FROG_7 read
        // false.
        s.SetInt(SettingNo::SnapAngleOther, frog);
        s.SetBool(SettingNo::SnapAngleOtherEnable, on);
        return;
    }
    s.SetBool(SettingOf(bit), on);
}

bool SnapOptions::AnySnapping() const
{
    return IsEnabled(SNAP_ANGLE) || IsEnabled(SNAP_PARALLEL) || IsEnabled(SNAP_RADIUS);
}

void SnapOptions::SetSnapping(bool on)
{
    constexpr uint32_t kMasters[] = {SNAP_ANGLE, SNAP_PARALLEL, SNAP_RADIUS};
    if (!on) {
        m_remembered = 0;
        for (uint32_t bit : kMasters) {
            // Each master must be read before it is cleared, or nothing would be remembered.
            if (IsEnabled(bit))
                m_remembered |= bit;
            SetEnabled(bit, false);
        }
        return;
    }
    // A mask of 5 switches angle and radius on and leaves parallel as it is.
    for (uint32_t bit : kMasters)
        if (m_remembered == 0 || (m_remembered & bit))
            SetEnabled(bit, true);
}

void SnapOptions::ForEachEnabled(std::vector<double>& angles, std::vector<int>& indexes) const
{
    for (const AngleKind& k : kAngleOrder) {
        if (!IsEnabled(k.bit))
            continue;
        const double angle = TableAngle(k.index);
        angles.push_back(angle);
        indexes.push_back(k.index);
        // Frog 4 adds 14.04 and 165.96, both with index 4, keeping the vectors in step; 90 is its
        // own supplement and goes in once.
        if (k.index != 0) {
            angles.push_back(180.0 - angle);
            indexes.push_back(k.index);
        }
    }
}

void SnapOptions::SnapRadius(double& radius) const
{
    const struct {
        uint32_t bit;
        double value;
    } radii[] = {{SNAP_RADIUS_1800, 1800.0},
                 {SNAP_RADIUS_2200, 2200.0},
                 {SNAP_RADIUS_2400, 2400.0},
                 {SNAP_RADIUS_OTHER, GetSnapRadius()}};
    for (const auto& r : radii) {
        // The limit is exclusive: 2290 becomes 2200 when that radius is enabled, but 2300 lies
        // exactly 100 from both 2200 and 2400 and matches neither.
        if (IsEnabled(r.bit) && std::fabs(radius - r.value) < 100.0) {
            radius = r.value;
            return;
        }
    }
}

double SnapOptions::GetSnapRadius() const
{
    return GetSettings().GetDouble(SettingNo::SnapRadiusValue);
}

double SnapOptions::GetSnapParallelDist() const
{
    return GetSettings().GetDouble(SettingNo::SnapParallelDist);
}

void SnapOptions::CopySnapSettings(const Settings& from)
{
    Settings& s = GetSettings();
    // Relies on these setting numbers being consecutive. It also flattens SnapAngleOther to 0 or
    // 1, so the numbers must be copied afterwards.
    for (int n = SettingNo::SnapAngleEnable; n <= SettingNo::SnapRadiusOther; ++n)
        s[n].value = from[n].value == "1" ? "1" : "0";
    // SnapAngleOther sits among the flags; the numbers come last.
    for (int n : {SettingNo::SnapOptionBits, SettingNo::SnapParallelDist, SettingNo::SnapRadiusValue,
                  SettingNo::SnapAngleOther})
        s.SetInt(n, from.GetInt(n));
}

SnapOptions& GetSnapOptions()
{
    static SnapOptions options;
    return options;
}
