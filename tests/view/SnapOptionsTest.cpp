// The snap switches read and write the settings catalogue; the angle table,
// the remembered master switches and the radius snap.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Settings.h"
#include "view/tools/SnapOptions.h"

namespace {

// The snap settings as they were, back after each test.
class SnapOptionsTest : public ::testing::Test {
protected:
    // Copies each value as text in index order, so entry n of m_saved belongs to setting n. The
    // fixture is built anew for each test, which means the vector starts empty here.
    void SetUp() override
    {
        for (int n = 0; n < Settings::Count; ++n)
            m_saved.push_back(GetSettings()[n].value);
    }
    // Runs after a failed ASSERT as well, since that only leaves the test body, so changed
    // settings do not leak into the next test.
    void TearDown() override
    {
        for (int n = 0; n < Settings::Count; ++n)
            GetSettings()[n].value = m_saved[static_cast<size_t>(n)];
    }
    SnapOptions options;

private:
    std::vector<CString> m_saved;
};

} // namespace

TEST_F(SnapOptionsTest, BitsReadTheirSettingsAndFrogNumbersShareOnePair)
{
    Settings& s = GetSettings();
    struct Case {
        uint32_t bit;
        int setting;
    };
    for (const Case& c : {Case{SNAP_ANGLE, SettingNo::SnapAngleEnable},
                          Case{SNAP_PARALLEL, SettingNo::SnapParallelEnable},
                          Case{SNAP_RADIUS_2400, SettingNo::SnapRadius24},
                          Case{SNAP_RADIUS_OTHER, SettingNo::SnapRadiusOther}}) {
        options.SetEnabled(c.bit, true);
        EXPECT_EQ(s[c.setting].value, "1") << c.bit;
        EXPECT_TRUE(options.IsEnabled(c.bit)) << c.bit;
        s[c.setting].value = "yes"; // only exactly "1" is on
        EXPECT_FALSE(options.IsEnabled(c.bit)) << c.bit;
    }
    EXPECT_FALSE(options.IsEnabled(1u << 19)); // names nothing

    // The frog numbers share an on/off setting and a number. A frog bit reads as on only when the
    // switch is "1" and the number is its own, so with 7 stored SNAP_FROG_5 is off although the
    // switch is on.
    s[SettingNo::SnapAngleOtherEnable].value = "1";
    s[SettingNo::SnapAngleOther].value = "7";
    EXPECT_TRUE(options.IsEnabled(SNAP_FROG_7));
    EXPECT_FALSE(options.IsEnabled(SNAP_FROG_5));
    // Switching on a frog number overwrites the stored 7 with 10, which is what turns SNAP_FROG_7
    // off.
    options.SetEnabled(SNAP_FROG_10, true);
    EXPECT_EQ(s[SettingNo::SnapAngleOther].value, "10");
    EXPECT_FALSE(options.IsEnabled(SNAP_FROG_7)); // one frog number at a time
    options.SetEnabled(SNAP_FROG_10, false);
    EXPECT_EQ(s[SettingNo::SnapAngleOtherEnable].value, "0");
}

TEST_F(SnapOptionsTest, AnglesComeInTableOrderWithTheirSupplements)
{
    Settings& s = GetSettings();
    s.SetBool(SettingNo::SnapAngle90, true);
    s.SetBool(SettingNo::SnapAngle4, false);
    s.SetBool(SettingNo::SnapAngle6, true);
    s.SetBool(SettingNo::SnapAngleOtherEnable, true);
    s.SetInt(SettingNo::SnapAngleOther, 7);
    s.SetBool(SettingNo::SnapAngleEnable, false); // not looked at here
    std::vector<double> angles;
    std::vector<int> indexes;
    options.ForEachEnabled(angles, indexes);
    // Frog number n gives the angle whose tangent is 1/n: about 9.46 degrees for 6 and 8.13 for 7,
    // with supplements of about 170.54 and 171.87.
    const double a6 = std::atan2(1.0, 6) * 180 / M_PI, a7 = std::atan2(1.0, 7) * 180 / M_PI;
    // This has to be an ASSERT: the loop below reads five elements and would run past the end of a
    // shorter vector.
    ASSERT_EQ(angles.size(), 5u); // 90 once, then 6 and 7 with their supplements
    const double want[] = {90.0, a6, 180 - a6, a7, 180 - a7};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(angles[i], want[i], 1e-9) << i;
    // The indexes run parallel to the angles, so a supplement repeats the index of its angle. 90
    // is its own supplement and appears once.
    EXPECT_EQ(indexes, (std::vector<int>{0, 6, 6, 7, 7}));
    EXPECT_NEAR(SnapOptions::TableAngle(1), 45.0, 1e-9);
    EXPECT_NEAR(SnapOptions::TableAngle(4), 14.036, 1e-3);
}

TEST_F(SnapOptionsTest, SwitchingSnappingOffRemembersTheMastersThatWereOn)
{
    // Reads the settings afresh at each call, so the same lambda serves before and after a switch.
    auto masters = [&] {
        return std::vector<bool>{options.IsEnabled(SNAP_ANGLE), options.IsEnabled(SNAP_PARALLEL),
                                 options.IsEnabled(SNAP_RADIUS)};
    };
    options.SetEnabled(SNAP_ANGLE, false);
    options.SetEnabled(SNAP_PARALLEL, true);
    options.SetEnabled(SNAP_RADIUS, false);
    // Only the parallel master is on at this point, so a restore that simply switched everything
    // on would fail the comparison below.
    options.SetSnapping(false);
    EXPECT_FALSE(options.AnySnapping());
    options.SetSnapping(true);
    EXPECT_EQ(masters(), (std::vector<bool>{false, true, false}));

    // The restore above left parallel as the only master on, so clearing it leaves nothing to
    // remember.
    options.SetEnabled(SNAP_PARALLEL, false);
    options.SetSnapping(false); // none on: back on means all three
    options.SetSnapping(true);
    EXPECT_EQ(masters(), (std::vector<bool>{true, true, true}));
}

TEST_F(SnapOptionsTest, RadiusSnapsToTheFirstEnabledWithinAHundred)
{
    Settings& s = GetSettings();
    s.SetBool(SettingNo::SnapRadius18, true);
    s.SetBool(SettingNo::SnapRadius22, false);
    s.SetBool(SettingNo::SnapRadius24, true);
    s.SetBool(SettingNo::SnapRadiusOther, true);
    s[SettingNo::SnapRadiusValue].value = "1500";
    struct Case {
        double in, out;
    };
    // The limit of 100 is exclusive: 1750 is 50 away from 1800 and snaps, while 1700 and 1400 are
    // exactly 100 away from 1800 and 1500 and stay. 2250 stays because 2200 is switched off and
    // 2400 is 150 away; 2330 is 70 away and snaps.
    for (const Case& c : {Case{1750, 1800}, Case{1700, 1700}, Case{2250, 2250}, Case{2330, 2400},
                          Case{1450, 1500}, Case{1400, 1400}}) {
        double r = c.in;
        options.SnapRadius(r);
        EXPECT_EQ(r, c.out) << c.in;
    }
    // Text that is not a number reads as a radius of 0.
    s[SettingNo::SnapRadiusValue].value = "wide";
    EXPECT_EQ(options.GetSnapRadius(), 0.0);
}

TEST_F(SnapOptionsTest, APreferencesCopyIsTakenAsFlagsAndNumbers)
{
    Settings copy;
    copy[SettingNo::SnapAngleEnable].value = "1";
    copy[SettingNo::SnapAngle4].value = "true"; // not exactly "1"
    copy[SettingNo::SnapAngleOther].value = "9";
    copy[SettingNo::SnapParallelDist].value = "350";
    copy[SettingNo::SnapOptionBits].value = "12";
    // Writes into the shared settings from a separate Settings object. Flags are normalised on the
    // way, so "true" arrives as "0", while numbers keep their value.
    SnapOptions::CopySnapSettings(copy);
    Settings& s = GetSettings();
    EXPECT_EQ(s[SettingNo::SnapAngleEnable].value, "1");
    EXPECT_EQ(s[SettingNo::SnapAngle4].value, "0");
    EXPECT_EQ(s[SettingNo::SnapAngleOther].value, "9");
    EXPECT_EQ(options.GetSnapParallelDist(), 350.0);
    EXPECT_EQ(s.GetInt(SettingNo::SnapOptionBits), 12);
}
