// Scenery text: layout-unit font heights and the conversion of older font
// texts, the forms of the object's text, word wrapping, and text drawn
// centred and turned, checked by its pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "draw/RenderTestUtil.h"
#include "scenery/ScnText.h"

namespace {

// The box of the dark pixels.
CRect DarkBox(const wxImage& img)
{
    return BoxOfColour(img, RGB(0, 0, 0), 127);
}

// Ten units per byte: a fixed-width stand-in for a font.
int TenPerChar(const CString& s)
{
    return 10 * s.GetLength();
}

std::vector<std::string> Strings(const std::vector<CString>& lines)
{
    std::vector<std::string> out;
    for (const CString& l : lines)
        out.push_back(l.str());
    return out;
}

} // namespace

TEST(ScnTextTest, LayoutUnitHeightOfFontTexts)
{
    struct Case {
        const char* text;
        int height;
        const char* after;
    } cases[] = {
        // Older texts are converted once: tenths of a point at 1200 / 720.
        {"120,700,0,0,Arial", 200, "120,700,0,0,Arial,RRU=200"},
        {"-90,400,0,0,Arial", 150, "-90,400,0,0,Arial,RRU=150"},
        {"125,400,0,0,Arial", 208, "125,400,0,0,Arial,RRU=208"},
        {"80,400,0,65535,Arial,RRU=100", 100, "80,400,0,65535,Arial,RRU=100"},
        {"80,400,0,0,Arial,rru=37", 37, "80,400,0,0,Arial,rru=37"},
        {"80,400,0,0,Arial,RRU=x", 0, "80,400,0,0,Arial,RRU=x"},
    };
    for (const Case& c : cases) {
        CString t = c.text;
        EXPECT_EQ(TakeLayoutUnitHeight(t), c.height) << c.text;
        EXPECT_EQ(t, CString(c.after)) << c.text;
        EXPECT_TRUE(HasLayoutUnitHeight(t)) << c.text;
        // Taken again, nothing changes.
        EXPECT_EQ(TakeLayoutUnitHeight(t), c.height) << c.text;
        EXPECT_EQ(t, CString(c.after)) << c.text;
    }
}

TEST(ScnTextTest, TextForms)
{
    struct Case {
        const char* text;
        const char* oneLine;
        const char* block;
        const char* preview;
    } cases[] = {
        {"A\\nB", "A\\nB", "A\nB", "AB"},
        {"A\r\nB\\n", "A\r\nB\\n", "A\r\nB\n", "AB"},
        {"plain", "plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrepareScnText(c.text, ScnTextForm::OneLine), CString(c.oneLine)) << c.text;
        EXPECT_EQ(PrepareScnText(c.text, ScnTextForm::Block), CString(c.block)) << c.text;
        EXPECT_EQ(PrepareScnText(c.text, ScnTextForm::Preview), CString(c.preview)) << c.text;
    }
}

TEST(ScnTextTest, WrapsBetweenWordsAndAtLineFeeds)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        int width;
        V lines;
    } cases[] = {
        {"one two three", 75, {"one two", "three"}},
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 69, {"one", "two", "three"}},
        {"one two three", 0, {"one two three"}},
        // A word wider than the width keeps its own line, uncut.
        {"a enormousword b", 50, {"a", "enormousword", "b"}},
        // Blanks at breaks go; empty paragraphs stay as empty lines.
        {"a  b\n\nc\r\n", 1000, {"a b", "", "c", ""}},
        {"", 100, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings(WrapTextLines(c.text, c.width, TenPerChar)), c.lines)
            << c.text << " / " << c.width;

    const std::vector<CString> lines = {"ab", "abcd", ""};
    EXPECT_EQ(MeasureTextLines(lines, 12, TenPerChar), CSize(40, 36));
}

TEST(ScnTextTest, AlignmentOfLines)
{
    const CRect box(100, 0, 200, 50);
    EXPECT_EQ(AlignedLineLeft(box, 40, ScnTextAlignOf(0)), 100);
    EXPECT_EQ(AlignedLineLeft(box, 40, ScnTextAlignOf(1)), 130);
    EXPECT_EQ(AlignedLineLeft(box, 40, ScnTextAlignOf(2)), 160);
    EXPECT_EQ(AlignedLineLeft(box, 40, ScnTextAlignOf(7)), 100);
}

// The font is as high as its text says in layout units at every zoom; a
// preview font keeps its point size on the device and its text unchanged.
TEST(ScnTextTest, FontHeightHoldsInLayoutUnits)
{
    wxBitmap bmp(20, 20, 24);
    wxMemoryDC dc(bmp);
    for (double zoom : {1.0, 0.25, 0.05}) {
        dc.SetUserScale(zoom, zoom);
        CString spec = "120,700,0,0,Arial";
        auto font = MakeScnTextFont(dc, spec, {});
        ASSERT_TRUE(font);
        EXPECT_EQ(spec, CString("120,700,0,0,Arial,RRU=200"));
        dc.SetFont(font->font);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent("Xg", &w, &h);
        EXPECT_NEAR(h, 200, 20) << zoom;
        // The remembered measures are taken in the font, not the context's.
        dc.SetFont(*wxNORMAL_FONT);
        EXPECT_EQ(FontTextMeasure(dc, *font)("Xg"), w) << zoom;
        dc.SetFont(font->font);
        EXPECT_EQ(FontLineHeight(dc, *font), dc.GetCharHeight()) << zoom;
    }

    dc.SetUserScale(0.05, 0.05);
    CString spec = "120,400,0,0,Arial";
    auto preview = MakeScnTextFont(dc, spec, {.preview = true});
    ASSERT_TRUE(preview);
    EXPECT_EQ(spec, CString("120,400,0,0,Arial"));
    EXPECT_NEAR(preview->font.GetFractionalPointSize() * 0.05, 12.0, 0.1);
}

TEST(ScnTextTest, TurnOfTheFont)
{
    wxBitmap bmp(20, 20, 24);
    wxMemoryDC dc(bmp);
    struct Case {
        ScnFontOptions options;
        int escapement;
    } cases[] = {
        {{.degrees = 30}, -300},
        {{.degrees = 12.25}, -123},
        {{.degrees = -45, .preview = true}, 450},
        {{.degrees = 30, .turn = false}, 0},
        {{.degrees = 0}, 0},
    };
    for (const Case& c : cases) {
        CString spec = "100,400,0,0,Arial,RRU=50";
        auto font = MakeScnTextFont(dc, spec, c.options);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->escapement, c.escapement) << c.options.degrees;
        EXPECT_EQ(font->logFont.lfEscapement, c.escapement);
        EXPECT_EQ(font->logFont.lfOrientation, c.escapement);
    }
}

// A line is centred on its point; turned a quarter clockwise it runs down
// from the point instead of across.
TEST(ScnTextTest, LineDrawnCentredAndTurned)
{
    auto draw = [](double degrees) {
        return DrawOnDc(300, 300, [&](wxDC& dc) {
            CString spec = "100,400,0,0,Arial,RRU=30";
            auto font = MakeScnTextFont(dc, spec, {.degrees = degrees});
            ASSERT_TRUE(font);
            dc.SetFont(font->font);
            dc.SetTextForeground(*wxBLACK);
            DrawTextTopCentre(dc, "MMMMMM", CPoint(150, 150), *font);
        });
    };
    const CRect flat = DarkBox(draw(0));
    ASSERT_FALSE(flat.IsRectEmpty());
    EXPECT_NEAR(flat.CenterPoint().x, 150, 3);
    EXPECT_GE(flat.top, 148);
    EXPECT_GT(flat.Width(), 2 * flat.Height());

    const CRect down = DarkBox(draw(90));
    ASSERT_FALSE(down.IsRectEmpty());
    EXPECT_NEAR(down.CenterPoint().y, 150, 3);
    EXPECT_LE(down.right, 152);
    EXPECT_GT(down.Height(), 2 * down.Width());
}

// A block's lines stack one line height apart, each aligned in the box.
TEST(ScnTextTest, BlockLinesAligned)
{
    const wxImage img = DrawOnDc(300, 200, [](wxDC& dc) {
        CString spec = "100,400,0,0,Arial,RRU=20";
        auto font = MakeScnTextFont(dc, spec, {});
        ASSERT_TRUE(font);
        dc.SetFont(font->font);
        dc.SetTextForeground(*wxBLACK);
        DrawTextBlock(dc, {"MMMM", "", "MM"}, CRect(50, 40, 250, 160), 25, ScnTextAlign::Right,
                      *font, CPoint(150, 100));
    });
    const CRect all = DarkBox(img);
    ASSERT_FALSE(all.IsRectEmpty());
    EXPECT_NEAR(all.right, 250, 3);
    EXPECT_GE(all.top, 40);
    // The third line starts two line heights down; nothing in the empty one.
    wxImage second = img.GetSubImage(wxRect(0, 66, 300, 20));
    EXPECT_TRUE(DarkBox(second).IsRectEmpty());
    const CRect third = DarkBox(img.GetSubImage(wxRect(0, 90, 300, 30)));
    ASSERT_FALSE(third.IsRectEmpty());
    EXPECT_NEAR(third.right, 250, 3);
    EXPECT_LT(third.Width(), all.Width() * 2 / 3);
}

// A line about to be drawn is as wide measured on the line laid out for
// the drawing as the context measures it, at zoom after zoom, and so is a
// font's line height measured once for every font alike; a turned font is
// measured by the context.
TEST(ScnTextTest, DrawnLineMeasuresAsTheContextMeasures)
{
    const std::vector<CString> texts = {"Building 1234", "Yard", "W", "Gare de l\xc3\xa9st"};
    for (const double degrees : {0.0, 30.0}) {
        CString spec = "120,700,0,0,Arial";
        CString other = spec;
        std::unique_ptr<ScnTextFont> font, twin;
        for (const double zoom : {0.25, 0.1, 0.5, 0.1, 1.0}) {
            DrawOnDc(40, 40, [&](wxDC& dc) {
                dc.SetUserScale(zoom, zoom);
                if (!font) {
                    font = MakeScnTextFont(dc, spec, {.degrees = degrees});
                    twin = MakeScnTextFont(dc, other, {.degrees = degrees});
                }
                ASSERT_TRUE(font && twin);
                for (const CString& t : texts) {
                    wxCoord w = 0, h = 0;
                    dc.GetTextExtent(wxString::FromUTF8(t.c_str()), &w, &h, nullptr, nullptr,
                                     &font->font);
                    EXPECT_EQ(MeasureDrawnLine(dc, *font, t), w) << t.str() << " " << zoom;
                    EXPECT_EQ(FontTextMeasure(dc, *font)(t), w) << t.str() << " " << zoom;
                }
                wxCoord w = 0, h = 0;
                dc.GetTextExtent("g", &w, &h, nullptr, nullptr, &font->font);
                EXPECT_EQ(FontLineHeight(dc, *font), h) << zoom;
                EXPECT_EQ(FontLineHeight(dc, *twin), h) << zoom;
            });
        }
    }
}

// Lines are laid out once per font and scale and drawn again from that
// layout: the pixels are those of the context's own text drawing, flat and
// turned, at several zooms, for a font that drew at another zoom before and
// on a context whose origin moved since (the next tile).
TEST(ScnTextTest, RememberedLinesDrawAsTheContextDrawsText)
{
    CString spec = "120,700,0,0,Arial";
    struct Case {
        double zoom;
        double degrees;
        CPoint origin;
    };
    for (const double degrees : {0.0, 30.0}) {
        std::unique_ptr<ScnTextFont> font;
        for (const Case& c : {Case{0.25, degrees, CPoint()}, Case{0.1, degrees, CPoint()},
                              Case{0.1, degrees, CPoint(-100, -100)},
                              Case{0.039, degrees, CPoint()}}) {
            const int x = 200, y = 1200;
            auto draw = [&](bool remembered) {
                return DrawOnDc(400, 400, [&](wxDC& dc) {
                    dc.SetUserScale(c.zoom, c.zoom);
                    dc.SetLogicalOrigin(c.origin.x, c.origin.y);
                    if (!font)
                        font = MakeScnTextFont(dc, spec, {.degrees = c.degrees});
                    ASSERT_TRUE(font);
                    dc.SetFont(font->font);
                    dc.SetTextForeground(wxColour(120, 30, 200));
                    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
                    if (!remembered)
                        dc.DrawRotatedText("Building 1234", x, y, font->CounterClockwiseDegrees());
                    else
                        DrawTextBlock(dc, {"Building 1234"}, CRect(x, y, x + 10, y + 10), 200,
                                      ScnTextAlign::Left, *font, CPoint(x, y));
                });
            };
            const wxImage theirs = draw(false), first = draw(true), ours = draw(true);
            int ink = 0, off = 0;
            for (int py = 0; py < 400; ++py)
                for (int px = 0; px < 400; ++px) {
                    ink += !Near(PixelAt(theirs, px, py), RGB(255, 255, 255), 40);
                    off += !Near(PixelAt(theirs, px, py), PixelAt(ours, px, py), 2);
                }
            EXPECT_GT(ink, 40) << c.zoom << " " << degrees;
            EXPECT_EQ(off, 0) << c.zoom << " " << degrees;
            EXPECT_EQ(PixelAt(first, 200, 200), PixelAt(ours, 200, 200));
        }
    }
}
