// The Control Bar's button set, its layout, the strip's options and the
// car hit test.
#include <gtest/gtest.h>

#include "panels/BarModel.h"

namespace barmodeltest {

std::vector<CString> NamesFor(const CString& opts)
{
    std::vector<CString> names;
    for (int i : BarButtonsForOpts(opts))
        names.emplace_back(BarButtonDefs()[static_cast<size_t>(i)].name);
    return names;
}

TEST(BarButtons, LettersChooseButtonsInTableOrder)
{
    EXPECT_EQ(NamesFor("smR"), (std::vector<CString>{"Reverse", "MPH", "Slider"}));
    EXPECT_TRUE(NamesFor("xyz").empty());
    EXPECT_EQ(NamesFor(kDefaultBarOpts).size(), 7u);
    EXPECT_EQ(ToggleBarButtonLetter("RRm", 'r'), "m");
    EXPECT_EQ(ToggleBarButtonLetter("r", 'r'), "");
    EXPECT_EQ(ToggleBarButtonLetter("r", 'U'), "ru");
    EXPECT_EQ(BarLetterForCommand(33517), 'r');
    EXPECT_EQ(BarLetterForCommand(33520), 0);
}

std::vector<LayoutItem> ItemsFor(const CString& opts)
{
    std::vector<LayoutItem> items;
    for (int i : BarButtonsForOpts(opts)) {
        const BarButtonDef& d = BarButtonDefs()[static_cast<size_t>(i)];
        items.push_back({d.width, d.height, d.group});
    }
    return items;
}

TEST(BarLayout, RowsFollowHeightAndGroups)
{
    // One row without the slider: the narrow width is 79 less.
    const ButtonLayout one = ComputeButtonLayout(CRect(0, 0, 500, 60), ItemsFor("rhulcm"));
    EXPECT_EQ(one.rows, 1);
    EXPECT_EQ(one.narrowWidth, one.preferredWidth - 79);
    EXPECT_EQ(one.rects[0].left, 8);
    // Too low for any row: nothing placed.
    const ButtonLayout none = ComputeButtonLayout(CRect(0, 0, 500, 40), ItemsFor("rhulcms"));
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.preferredWidth, 0);
    EXPECT_TRUE(none.rects[0].IsRectEmpty());
    // The slider alone keeps to one row however tall; three rows need all groups.
    EXPECT_EQ(ComputeButtonLayout(CRect(0, 0, 500, 400), ItemsFor("s")).rows, 1);
    EXPECT_EQ(ComputeButtonLayout(CRect(0, 0, 500, 400), ItemsFor("su")).rows, 2);
    const ButtonLayout three = ComputeButtonLayout(CRect(0, 0, 300, 400), ItemsFor(kDefaultBarOpts));
    EXPECT_EQ(three.rows, 3);
    EXPECT_EQ(three.rects[2].Width(), 300 - 16); // the slider stretched
}

TEST(BarLayout, OneRowStretchesTheSlider)
{
    const ButtonLayout l = ComputeButtonLayout(CRect(0, 0, 800, 60), ItemsFor(kDefaultBarOpts));
    ASSERT_EQ(l.rows, 1);
    const int w1 = 57 + 4 + 52, w3 = 34 * 3 + 68 + 12;
    EXPECT_EQ(l.rects[2].Width(), 800 - w3 - w1 - 24);
    EXPECT_EQ(l.preferredWidth, w1 + 237 + w3 + 24);
    // Buttons centre on the row.
    EXPECT_EQ(l.rects[0].top, 30 - 20);
}

TEST(TrainBarOptions, FormatAndParse)
{
    TBarOptions o;
    EXPECT_EQ(o.Format(), "1,1,0,13823999,1,1");
    o.Parse("1,1,0,255,0,1");
    EXPECT_EQ(o.backColour, 255u);
    EXPECT_EQ(o.showRecent, 0);
    o.Parse("");
    EXPECT_EQ(o.backColour, 255u);
    o.Parse("1,1,0");
    EXPECT_EQ(o.backColour, 0u);
    EXPECT_EQ(o.showDefaults, 0);
}

TEST(CarStrip, HitTestTakesTheLowerIndexOnABorder)
{
    // Three cars of 100 pixels from x 400 leftwards, 40 high, on y 60.
    const std::vector<CSize> cars(3, CSize(100, 40));
    int gap = -1;
    EXPECT_EQ(HitTestCarSpans(300, 50, 400, 60, cars, &gap), 0);
    EXPECT_EQ(HitTestCarSpans(250, 50, 400, 60, cars, &gap), 1);
    EXPECT_EQ(gap, 2); // the middle of car 1 inserts behind it
    EXPECT_EQ(HitTestCarSpans(290, 50, 400, 60, cars, &gap), 1);
    EXPECT_EQ(gap, 1);
    EXPECT_EQ(HitTestCarSpans(250, 11, 400, 60, cars, &gap), -1); // above the slack
    EXPECT_EQ(HitTestCarSpans(50, 50, 400, 60, cars, &gap), -1);
}

} // namespace barmodeltest
