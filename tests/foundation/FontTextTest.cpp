/*
 * Pins the text form of a font: height, weight, italic, colour and face name, separated by commas.
 * Parsing fills a LOGFONT and a colour, formatting turns them back into text, and the Get and
 * Replace helpers work directly on the text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/FontText.h"

TEST(FontTextTest, ReadAndWriteDefaultFont)
{
    LOGFONT font;
    COLORREF color = 1;
    ParseFontSpec("120,700,0,8388608,Arial", font, color);
    EXPECT_EQ(font.lfHeight, 120);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(color, 8388608u);
    // 8388608 is 0x800000; blue is the third byte, 0x80 = 128.
    EXPECT_EQ(GetBValue(color), 128);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfCharSet, 0);
    EXPECT_EQ(FormatFontSpec(font, color), "120,700,0,8388608,Arial");
}

TEST(FontTextTest, MissingAndExtraFields)
{
    LOGFONT font;
    // Old values show that parsing resets the whole structure, fields missing from the text
    // included.
    std::strcpy(font.lfFaceName, "Old");
    font.lfUnderline = 1;
    COLORREF color = 5;
    ParseFontSpec("-90,400,255", font, color);
    EXPECT_EQ(font.lfHeight, -90);
    EXPECT_EQ(font.lfItalic, 255);
    EXPECT_EQ(color, 0u);
    EXPECT_STREQ(font.lfFaceName, "");
    EXPECT_EQ(font.lfUnderline, 0);

    ParseFontSpec("", font, color);
    EXPECT_EQ(font.lfHeight, 0);
    EXPECT_EQ(font.lfWeight, 0);

    // Spaces around fields and a quoted face holding a comma.
    ParseFontSpec(" 100 , 400 , 1 , 255 , \"Odd, Face\" ", font, color);
    EXPECT_EQ(font.lfHeight, 100);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(color, 255u);
    EXPECT_STREQ(font.lfFaceName, "Odd, Face");

    const char* styled = "80,400,0,65535,Arial,RRU=100";
    // Rewriting drops the sixth field. Pure blue is 255 * 65536 = 16711680.
    EXPECT_EQ(ReplaceFontSpecColor(styled, RGB(0, 0, 255)), "80,400,0,16711680,Arial");
    EXPECT_EQ(ReplaceFontSpecSize(styled, -140), "-140,400,0,65535,Arial");
    EXPECT_EQ(GetFontSpecColor(styled), 65535u);
    // The size is returned without its sign.
    EXPECT_EQ(GetFontSpecSize("-120,400,0,0,Arial"), 120);
    EXPECT_EQ(GetFontSpecSize("95,400,0,0,Arial"), 95);
}

TEST(FontTextTest, Description)
{
    LOGFONT font;
    std::strcpy(font.lfFaceName, "Arial");
    // Heights are tenths of a point, rounded: 95 gives 10, 94 gives 9. Bold starts at weight 600.
    font.lfHeight = -120;
    font.lfWeight = 600;
    font.lfItalic = 1;
    EXPECT_EQ(FormatFontDescription(font), "Arial 12 Bold Italic ");
    font.lfWeight = 599;
    font.lfItalic = 0;
    font.lfHeight = 95;
    EXPECT_EQ(FormatFontDescription(font), "Arial 10 ");
    font.lfHeight = 94;
    EXPECT_EQ(FormatFontDescription(font), "Arial 9 ");
}

TEST(FontTextTest, LongFaceNameIsCutWhole)
{
    LOGFONT font;
    COLORREF color = 0;
    ParseFontSpec("100,400,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", font, color);
    // 31 letters remain, as the 32-byte field needs a closing zero.
    EXPECT_STREQ(font.lfFaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");

    // 30 ASCII letters then a two-byte character: the character does not fit
    // whole and is left out rather than split.
    ParseFontSpec("100,400,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcd\xC3\xA9z", font, color);
    // 30 + 2 bytes exceed 31. The "z" would fit, but the cut ends the name.
    EXPECT_STREQ(font.lfFaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
}
