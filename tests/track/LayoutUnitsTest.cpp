/*
 * Checks the scale table, the conversions between layout units and the units shown to the user,
 * and the texts made from lengths and sizes. The conversions take the unit kind and scale as
 * arguments, whereas the texts of a Layout take the scale from the layout and the unit from the
 * settings. Those settings are shared by the whole process, so a test that changes one first puts
 * it under a SettingGuard. Most checks run through tables of inputs and expected results, in which
 * scales appear as indices: 3 is HO and 1 is N.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "foundation/Settings.h"
#include "track/TrackFixtures.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"

namespace {

// A layout of the given size and scale; the size comes from the settings a
// new layout starts with.
class SizedLayout {
public:
    SizedLayout(int width, int height, int scale)
    {
        SettingGuard gx(SettingNo::SizeTotalX), gy(SettingNo::SizeTotalY);
        // The Layout constructor takes its size from these settings, so they must be set before
        // the layout is made. The guards cover this constructor only, as the layout has its size
        // by the time they end.
        GetSettings().SetInt(SettingNo::SizeTotalX, width);
        GetSettings().SetInt(SettingNo::SizeTotalY, height);
        m_layout = std::make_unique<Layout>();
        m_layout->SetScaleIndex(scale);
    }
    Layout& operator*() { return *m_layout; }
    Layout* operator->() { return m_layout.get(); }

private:
    // Held by pointer because the layout has to be built inside the constructor body, after the
    // settings are in place. A plain member would be built before the body runs.
    std::unique_ptr<Layout> m_layout;
};

} // namespace

TEST(ScaleTable, EveryEntryHasItsNameRatioGridAndListPosition)
{
    struct Row {
        const char* name;
        double ratio;
        int grid;
        int listPos;
    };
    // Rows are in index order, while listPos is the place in the list shown. T has the last index,
    // 11, but comes first in the list, which moves the others up by one: HO has index 3 and
    // position 4. A scale without a row here would leave a null name and fail the name check.
    const Row rows[kScaleCount] = {
        {"Z", 220, 1011, 1},   {"N", 160, 1103, 2},    {"TT", 120, 1241, 3},
        {"HO", 87, 1200, 4},   {"OO", 76, 1310, 5},    {"S", 64, 1324, 6},
        {"O", 48, 1324, 7},    {"I", 32, 1324, 8},     {"G", 24, 1324, 9},
        {"1:8", 8, 1103, 10},  {"1:1", 1, 1103, 11},   {"T", 450, 1034, 0},
    };
    for (int i = 0; i < kScaleCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(GetScaleName(i), rows[i].name);
        EXPECT_EQ(GetScaleRatio(i), rows[i].ratio);
        EXPECT_EQ(DefaultGridSpacing(i), CSize(rows[i].grid, rows[i].grid));
        EXPECT_EQ(ListPosFromScaleIndex(i), rows[i].listPos);
        EXPECT_EQ(ScaleIndexFromListPos(rows[i].listPos), i);
        EXPECT_EQ(ScaleIndexFromName(rows[i].name), i);
    }
    EXPECT_EQ(GetScaleListOrder(), (std::vector<int>{11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ScaleTable, OutsideTheTable)
{
    EXPECT_STREQ(GetScaleName(12), "");
    EXPECT_STREQ(GetScaleName(-1), "");
    // An unknown scale gets the ratio of HO, 87, so that calculations can go on, whereas the
    // position lookups report it with -1.
    EXPECT_EQ(GetScaleRatio(99), 87);
    EXPECT_EQ(ScaleIndexFromListPos(12), -1);
    EXPECT_EQ(ScaleIndexFromListPos(-1), -1);
    EXPECT_EQ(ListPosFromScaleIndex(12), -1);
    // Names match whole and ignoring case; anything else is HO.
    EXPECT_EQ(ScaleIndexFromName("ho"), 3);
    EXPECT_EQ(ScaleIndexFromName("n"), 1);
    EXPECT_EQ(ScaleIndexFromName("HOn3"), 3);
    EXPECT_EQ(ScaleIndexFromName(""), 3);
}

TEST(UnitConversion, LayoutUnitsToDisplayUnits)
{
    struct Case {
        int length, kind, scale;
        double expected;
    };
    // In every scale 1200 units are 87 prototype feet. Results are rounded to one decimal: 1380 *
    // 87 / 1200 is 100.05 and comes out as 100.1.
    const Case cases[] = {
        {1200, 1, 3, 12.0},  // one model foot at HO
        {1200, 0, 3, 30.5},  // 12 in / 0.3937
        {1200, 2, 3, 87.0},  // scale feet are the same in every scale
        {1200, 2, 1, 87.0},
        {1200, 3, 3, 26.5},
        {1200, 4, 3, 1200.0},
        {1200, 9, 3, 1200.0}, // unknown kinds stay in layout units
        {1600, 1, 1, 8.7},    // N: 16 * 87 / 160
        {1380, 2, 3, 100.1},
        {-1200, 1, 3, -12.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertRRUToUnits(c.length, c.kind, c.scale), c.expected)
            << c.length << " kind " << c.kind << " scale " << c.scale;
}

TEST(UnitConversion, DisplayUnitsToLayoutUnits)
{
    struct Case {
        double value;
        int kind, scale, expected;
    };
    // Results are rounded to the nearest whole unit, halves away from zero, so 0.5 gives 1 and
    // -0.5 gives -1. A round trip can lose a unit: 1200 is shown as 26.5 prototype metres, which
    // converts back to 1199. Values out of range have to be held at the ends, since converting
    // such a double to int is undefined in C++.
    const Case cases[] = {
        {12, 1, 3, 1200}, {1, 0, 3, 39},  {87, 2, 3, 1200}, {26.5, 3, 3, 1199},
        {1200, 4, 3, 1200}, {0.5, 4, 3, 1}, {-0.5, 4, 3, -1}, {-12, 1, 3, -1200},
        {6, 1, 1, 1103},
        // typed-in values beyond the int range are held at its ends
        {1e12, 4, 3, INT_MAX}, {-1e12, 1, 3, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertUnitsToRRU(c.value, c.kind, c.scale), c.expected)
            << c.value << " kind " << c.kind << " scale " << c.scale;
}

TEST(UnitConversion, NamesAndLabels)
{
    // Kinds 1 and 4 have no unit name: inches are written with marks by the formatting itself, and
    // layout units go without. Index 5 lies past the last kind and gives empty texts.
    const char* names[] = {"cm", "", "ft (proto)", "m (proto)", "", ""};
    const char* labels[] = {"Layout: cm", "Layout: inches", "Prototype: feet",
                            "Prototype: meters", "RRU", ""};
    for (int k = 0; k < 6; ++k) {
        EXPECT_STREQ(GetUnitName(k), names[k]) << k;
        EXPECT_STREQ(GetUnitsLabel(k), labels[k]) << k;
    }
    EXPECT_STREQ(GetUnitsLabel(-1), "");
}

TEST(Speeds, MilesPerHourAndKilometresPerHour)
{
    const double v = MphToRRUPerSec(60);
    // 60 mph is 88 prototype feet a second, and 88 * 1200 / 87 is 1213.79.
    EXPECT_NEAR(v, 1213.79, 0.005);
    EXPECT_NEAR(RRUPerSecToMph(v), 60.0, 1e-9);
    EXPECT_NEAR(RRUPerSecToKmh(v), 60 * 5280 / 3280.8, 1e-9);
    EXPECT_EQ(MphToRRUPerSec(0), 0.0);

    SettingGuard g(SettingNo::MaxMPH);
    // The setting holds miles per hour, 100 unless changed, while the function returns layout
    // units per second.
    EXPECT_NEAR(GetMaxSpeedRRU(), MphToRRUPerSec(100), 1e-9);
    GetSettings().SetInt(SettingNo::MaxMPH, 45);
    EXPECT_NEAR(GetMaxSpeedRRU(), MphToRRUPerSec(45), 1e-9);
}

TEST(Speeds, MetricChoiceAndUnitFactor)
{
    SettingGuard g(SettingNo::SpeedUnits);
    EXPECT_FALSE(UseMetricSpeedUnits());
    GetSettings().SetInt(SettingNo::SpeedUnits, 1);
    EXPECT_TRUE(UseMetricSpeedUnits());
    // Metric is chosen by the value 1, not by any value other than 0.
    GetSettings().SetInt(SettingNo::SpeedUnits, 2);
    EXPECT_FALSE(UseMetricSpeedUnits());

    // Both directions round to the nearest whole number: 60 * 1.609344 is 96.56 and gives 97, 60 /
    // 1.609344 is 37.28 and gives 37. Negative values mirror the positive ones.
    const int values[][3] = {
        // value, times 1.609344, divided by it
        {0, 0, 0}, {1, 2, 1}, {60, 97, 37}, {100, 161, 62}, {-60, -97, -37},
    };
    for (const auto& r : values) {
        EXPECT_EQ(MultiplyByUnitFactor(r[0]), r[1]) << r[0];
        EXPECT_EQ(DivideByUnitFactor(r[0]), r[2]) << r[0];
    }
    // The product would not fit an int, so it is held at the largest one.
    EXPECT_EQ(MultiplyByUnitFactor(INT_MAX), INT_MAX);
}

TEST(LengthText, FormatLengthFollowsTheDisplayUnit)
{
    SettingGuard g(SettingNo::Units);
    SizedLayout layout(9600, 4800, 3);
    struct Case {
        int kind, length;
        const char* withName;
        const char* bare;
    };
    // Where the unit has no name, asking for it still adds the separating blank, hence the
    // trailing blanks for inches and layout units. The inch form splits off feet: 4200 units are
    // 42 inches at HO, written as 3' 6".
    const Case cases[] = {
        {2, 1380, "100.1 ft (proto)", "100.1"},
        {2, 1200, "87 ft (proto)", "87"},
        {0, 1200, "30.5 cm", "30.5"},
        {1, 1200, "12\" ", "12\""},
        {1, 4200, "3' 6\" ", "3' 6\""},
        {4, 1200, "1200 ", "1200"},
    };
    for (const Case& c : cases) {
        // The same layout serves all the cases, so the unit must be read from the settings at each
        // call and not kept from when the layout was made.
        GetSettings().SetInt(SettingNo::Units, c.kind);
        EXPECT_EQ(layout->FormatLength(c.length, true), c.withName) << c.kind;
        EXPECT_EQ(layout->FormatLength(c.length, false), c.bare) << c.kind;
    }
}

TEST(SizeText, LayoutSizeInModelFeet)
{
    EXPECT_EQ(FormatLayoutSize(9600, 4800, 3, true), "4 x 8 HO");
    // The smaller side comes first whichever way round the layout lies: 4800 / 1200 = 4 before
    // 9600 / 1200 = 8.
    EXPECT_EQ(FormatLayoutSize(4800, 9600, 3, true), "4 x 8 HO");
    EXPECT_EQ(FormatLayoutSize(9600, 4800, 3, false), "4 x 8");
    EXPECT_EQ(FormatLayoutSize(9600, 4800, 1, true), "2 x 4 N"); // 2.2 x 4.4 ft
    EXPECT_EQ(FormatLayoutSize(0, 0, 3, true), "0 x 0 HO");

    SizedLayout layout(9600, 4800, 3);
    EXPECT_EQ(layout->GetScaleNameText(), "HO");
    EXPECT_EQ(layout->FormatSize(true), "4 x 8 HO");
    EXPECT_EQ(layout->FormatSize(false), "4 x 8");
    layout->SetScaleIndex(9);
    EXPECT_EQ(layout->GetScaleNameText(), "1:8");
}

TEST(SizeText, DescribeSizeInTheDisplayUnit)
{
    SettingGuard g(SettingNo::Units);
    SizedLayout layout(9600, 4800, 3);
    // Unlike the short size text, this one keeps width before height, so 8' comes before 4'. In
    // prototype feet the width is 9600 * 87 / 1200 = 696.
    const std::pair<int, const char*> cases[] = {
        {1, "8' 0\" x 4' 0\"  HO"},
        {2, "696 x 348  HO"},
        {4, "9600 x 4800  HO"},
    };
    for (const auto& [kind, text] : cases) {
        GetSettings().SetInt(SettingNo::Units, kind);
        EXPECT_EQ(layout->DescribeSize(), text) << kind;
    }
    // No scale name leaves no trailing blanks.
    layout->SetScaleIndex(40);
    EXPECT_EQ(layout->DescribeSize(), "9600 x 4800");
}

TEST(SizeText, FileSizeRestatedForAnotherScale)
{
    EXPECT_EQ(FormatLayoutFileSize("4 x 8 HO", 3), "4 x 8");
    EXPECT_EQ(FormatLayoutFileSizeDefault("4 x 8 HO"), "4 x 8");
    // The numbers are scaled by the ratio of the named scale over that of the target, then
    // rounded. From N to HO, 4 * 160 / 87 is 7.36 and gives 7, and 8 * 160 / 87 is 14.7 and gives
    // 15.
    EXPECT_EQ(FormatLayoutFileSizeDefault("4 x 8 N"), "7 x 15");
    EXPECT_EQ(FormatLayoutFileSize("7 x 15 HO", 1), "4 x 8");
    // Without a scale name the text is already in HO.
    EXPECT_EQ(FormatLayoutFileSizeDefault("4 x 8"), "4 x 8");
    // Read as HO and restated for N: 4 * 87 / 160 is 2.2 and 8 * 87 / 160 is 4.35, so the text
    // becomes 2 x 4.
    EXPECT_EQ(FormatLayoutFileSize("4 x 8", 1), "2 x 4");
    // An unknown name is read as HO.
    EXPECT_EQ(FormatLayoutFileSize("4 x 8 HOn3", 3), "4 x 8");
    EXPECT_EQ(FormatLayoutFileSizeDefault(""), "");
}
