// Which snaps track drawing uses: preferred angles, parallel track and
// preferred radii. Everything lives in the settings catalogue, so the
// preferences and the tools always agree; the one state of its own is the
// mask of master switches remembered while snapping is switched off.
#pragma once

#include <cstdint>
#include <vector>

class Settings;

// Snap kinds, one bit each; from SNAP_FROG_1 on, each bit names one more
// frog number, of which at most one is on.
enum : uint32_t {
    SNAP_ANGLE = 1,       // master switches
    SNAP_PARALLEL = 2,
    SNAP_RADIUS = 4,
    SNAP_FROG_4 = 8,
    SNAP_FROG_6 = 16,
    SNAP_RIGHT_ANGLE = 32,
    SNAP_RADIUS_1800 = 64,
    SNAP_RADIUS_2200 = 128,
    SNAP_RADIUS_2400 = 256,
    SNAP_RADIUS_OTHER = 512, // the radius of "SnapRadiusValue"
    SNAP_FROG_1 = 1u << 12,
    SNAP_FROG_2 = 1u << 13,
    SNAP_FROG_3 = 1u << 14,
    SNAP_FROG_5 = 1u << 15,
    SNAP_FROG_7 = 1u << 16,
    SNAP_FROG_8 = 1u << 17,
    SNAP_FROG_9 = 1u << 18,
    SNAP_FROG_10 = 1u << 20,
    SNAP_FROG_11 = 1u << 21,
    SNAP_FROG_12 = 1u << 22,
};

class SnapOptions {
public:
    bool IsEnabled(uint32_t bit) const;
    void SetEnabled(uint32_t bit, bool on);
    // Any of the three master switches is on.
    bool AnySnapping() const;
    // The view's snapping switch: off remembers the masters that were on;
    // on brings back those (all three when none was remembered).
    void SetSnapping(bool on);
    // The enabled snap angles in degrees with their table index (0 is the
    // right angle, i the frog number i); each frog angle is followed by its
    // supplement. The angle master switch is the caller's to test.
    void ForEachEnabled(std::vector<double>& angles, std::vector<int>& indexes) const;
    // The first enabled preferred radius within 100 units replaces the
    // radius; the radius master switch is the caller's to test.
    void SnapRadius(double& radius) const;
    double GetSnapRadius() const;
    double GetSnapParallelDist() const;
    // Takes the snap settings of a working copy (the preferences sheet).
    static void CopySnapSettings(const Settings& from);

    // The angle of table index i: 90 for 0, else the frog angle atan(1/i).
    static double TableAngle(int index);

private:
    uint32_t m_remembered = 0;
};

// The program's one set of snap options.
SnapOptions& GetSnapOptions();
