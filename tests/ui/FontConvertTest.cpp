/*
 * Turns a font setting into a LOGFONT, then a wxFont and back, checking that size, weight, slant
 * and face survive. Heights are tenths of a point, so 125 is 12.5 points.
 */
#include <gtest/gtest.h>

#include "kit/FontConvert.h"

TEST(FontConvert, SettingTextToToolkitFontAndBack)
{
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec("125,700,1,8388608,Courier New", lf, color);
    const wxFont font = MakeWxFont(lf);
    ASSERT_TRUE(font.IsOk());
    EXPECT_DOUBLE_EQ(font.GetFractionalPointSize(), 12.5);
    EXPECT_EQ(font.GetNumericWeight(), 700);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);

    const LOGFONT back = LogFontFromWxFont(font);
    EXPECT_EQ(back.lfHeight, 125);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_NE(back.lfItalic, 0);
    EXPECT_STREQ(back.lfFaceName, "Courier New");

    // A negative height is the same size; no height takes the GUI font's.
    lf.lfHeight = -90;
    EXPECT_DOUBLE_EQ(MakeWxFont(lf).GetFractionalPointSize(), 9.0);
    lf.lfHeight = 0;
    lf.lfWeight = 0;
    // The GUI font's size varies by desktop, so any positive size passes; weight 0 becomes normal.
    const wxFont fallback = MakeWxFont(lf);
    EXPECT_GT(fallback.GetFractionalPointSize(), 0.0);
    EXPECT_EQ(fallback.GetNumericWeight(), FW_NORMAL);
}
