// Fonts from font texts, styled text drawing and the styled editor.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "kit/StyledEdit.h"
#include "kit/StyledText.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;

namespace {

// Rows of the picture holding pixels of the colour, and its extreme columns.
struct Ink {
    // A value of -1 means no matching pixel was found. The field rows counts only rows that hold
    // ink, so it can be smaller than bottom - top + 1 when there are gaps between lines.
    int top = -1, bottom = -1, left = -1, right = -1, rows = 0;
};
Ink FindInk(const wxImage& img, const wxColour& c)
{
    Ink ink;
    for (int y = 0; y < img.GetHeight(); ++y) {
        bool row = false;
        for (int x = 0; x < img.GetWidth(); ++x) {
            const int d = std::abs(img.GetRed(x, y) - c.Red()) +
                          std::abs(img.GetGreen(x, y) - c.Green()) +
                          std::abs(img.GetBlue(x, y) - c.Blue());
            // The three channel differences are added up, so only nearly pure pixels count. A
            // smoothed edge pixel of red on white such as (255, 128, 128) differs by 256 and is
            // skipped.
            if (d > 60)
                continue;
            row = true;
            // Each row starts again at column 0, so a later row can reach further left than an
            // earlier one and the minimum must be kept over all rows.
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            ink.right = std::max(ink.right, x);
        }
        if (row) {
            // Rows are visited from the top down: the first with ink sets the top, and each later
            // one moves the bottom.
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
            ++ink.rows;
        }
    }
    return ink;
}

// Draws the text over the full area of a white bitmap and returns the pixels for FindInk to
// measure. The default size of 200 by 120 puts the middle at (100, 60), which the centring checks
// rely on.
wxImage Draw(const CString& text, const CString& spec, COLORREF color, bool rotated,
             wxSize size = {200, 120})
{
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawStyledText(dc, CRect(0, 0, size.x, size.y), text, spec, color, rotated);
    // The bitmap must be taken out of the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return bmp.ConvertToImage();
}

} // namespace

TEST(StyledText, AppFontIsKeptForTheSameTextIgnoringCase)
{
    CAppFont holder;
    wxFont* first = holder.GetFont("16, 0, 0, 0, Courier New");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOk());
    // The pointers are compared, not the fonts: the holder must hand back the very same object
    // instead of building an equal one.
    EXPECT_EQ(holder.GetFont("16, 0, 0, 0, Courier New"), first);
    EXPECT_EQ(holder.GetFont("16, 0, 0, 0, COURIER NEW"), first);
    // The height is passed on as pixels.
    const double firstPoints = first->GetFractionalPointSize();
    // The size of the first font was copied beforehand, and first is not used again once a
    // different text has been asked for.
    wxFont* other = holder.GetFont("24, 0, 0, 0, Courier New");
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(holder.GetSpec().c_str(), "24, 0, 0, 0, Courier New");
    EXPECT_GT(other->GetFractionalPointSize(), firstPoints);
}

TEST(StyledText, SpecHeightIsTenthsOfAPointAt96Dpi)
{
    struct Case {
        const char* spec;
        int pixels;
    };
    // 120 -> 12 pt -> 16 px; 124 rounds to 12 pt, 125 to 13 pt (17 px);
    // a negative height counts the same.
    const Case cases[] = {{"120,700,0,0,Arial", -16},
                          {"124,0,0,0,Arial", -16},
                          {"125,0,0,0,Arial", -17},
                          {"-120,0,0,0,Arial", -16},
                          {"80,0,0,0,Arial", -11}};
    for (const Case& c : cases) {
        COLORREF color = 1;
        // A negative lfHeight asks for a character height, without the internal leading. For the
        // last case, 80 is 8 pt, and 8 * 96 / 72 = 10.67 rounds to 11, so -11 is expected.
        const LOGFONT lf = LogFontFromSpec(c.spec, color, false);
        EXPECT_EQ(lf.lfHeight, c.pixels) << c.spec;
        EXPECT_EQ(lf.lfEscapement, 0);
    }
    COLORREF color = 0;
    // With the rotated flag set, the angle comes out as 900 tenths of a degree, a quarter turn
    // that makes the text run upwards. The fourth number of the text is the colour: 255 fills the
    // low byte of a COLORREF, which is red.
    const LOGFONT up = LogFontFromSpec("120,700,1,255,Arial", color, true);
    EXPECT_EQ(up.lfEscapement, 900);
    EXPECT_EQ(up.lfOrientation, 900);
    EXPECT_EQ(up.lfWeight, 700);
    EXPECT_EQ(color, 255u);
    wxFont font;
    ASSERT_TRUE(CreateFontFromSpec(font, "120,700,1,255,Arial", color, false));
    EXPECT_EQ(font.GetNumericWeight(), 700);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
}

TEST(StyledText, TextForDisplayDropsQuotesAndMakesLineBreaks)
{
    // After the C++ escapes, the input is a quoted text holding a backslash followed by the letter
    // n, not a real line break.
    EXPECT_STREQ(TextForDisplay("\"Yard\\nlimit\"").c_str(), "Yard\nlimit");
    EXPECT_STREQ(TextForDisplay("plain").c_str(), "plain");
    // Two backslashes are no escape for one: the first stays, and the second joins the n to make
    // the break. Five characters become four.
    EXPECT_STREQ(TextForDisplay("a\\\\nb").c_str(), "a\\\nb");
}

TEST(StyledText, CenterTextRectCentresTheWrappedTextVertically)
{
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    dc.SetFont(wxFontInfo(wxSize(0, 14)));
    const CRect r(0, 0, 200, 100);
    // Empty text still gets a rectangle with height: 24 pixels about the middle at 50, so 38 to
    // 62. The margin of 8 is taken off both sides, leaving 8 to 192.
    const CRect empty = CenterTextRect(dc, "", r, 8);
    EXPECT_EQ(empty, CRect(8, 38, 192, 62));
    const int line = dc.GetCharHeight();
    const CRect one = CenterTextRect(dc, "short", r, 8);
    EXPECT_EQ(one.Height(), line);
    // The halving is in whole numbers. With a line of 17, the top is 50 - 8 = 42 and the bottom
    // 59.
    EXPECT_EQ(one.top, 50 - line / 2);
    // Words beyond the width go to further lines.
    const CRect many =
        CenterTextRect(dc, "word word word word word word word word word word word word", r, 8);
    // How many lines the words need depends on the font installed, so only a lower bound is
    // checked.
    EXPECT_GE(many.Height(), 2 * line);
    EXPECT_EQ(many.left, 8);
    EXPECT_EQ(many.right, 192);
}

TEST(StyledText, DrawStyledTextBreaksLinesAndTakesTheFontTextColour)
{
    const CString fontText = "120,700,0,255,Sans"; // red in the text
    // The special colour means the colour the font text carries.
    const Ink one = FindInk(Draw("\"AB\"", fontText, kSpecColor, false), *wxRED);
    const Ink two = FindInk(Draw("\"A\\nB\"", fontText, kSpecColor, false), *wxRED);
    ASSERT_GT(one.rows, 0);
    ASSERT_GT(two.rows, 0);
    // One line's ink spans just its capitals, and a second adds a full line height. With ink spans
    // of 11 and 29, for example, 29 exceeds 11 * 3 / 2 = 16.
    EXPECT_GT(two.bottom - two.top, (one.bottom - one.top) * 3 / 2)
        << "the backslash-n is a line break";
    // Centred across: ink as far from the left as from the right.
    EXPECT_NEAR(one.left, 200 - 1 - one.right, 3);
    // A colour given is used as it is.
    EXPECT_EQ(FindInk(Draw("AB", fontText, RGB(0, 0, 255), false), *wxRED).rows, 0);
    EXPECT_GT(FindInk(Draw("AB", fontText, RGB(0, 0, 255), false), *wxBLUE).rows, 0);
    // Running upwards: taller than wide, centred on the middle.
    const Ink up = FindInk(Draw("WWWWWW", fontText, kSpecColor, true), *wxRED);
    ASSERT_GT(up.rows, 0);
    EXPECT_GT(up.bottom - up.top, up.right - up.left);
    // The ink's midpoint is compared with the picture's middle, 60 down and 100 across. The
    // tolerance leaves room for the space a font keeps around its letters.
    EXPECT_NEAR((up.top + up.bottom) / 2, 60, 6);
    EXPECT_NEAR((up.left + up.right) / 2, 100, 6);
}

TEST(StyledText, StyledEditShowsTheNoteInItsStyle)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "note", wxPoint(900, 700), wxSize(320, 200));
    auto* note = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(320, 200));
    note->SetBackgroundColour(wxColour(255, 255, 200));
    frame->Show();
    Pump();
    const EditStyle style("Yard office\r\nopen", RGB(255, 255, 200), RGB(0, 0, 128),
                          "140,700,0,0,Arial", EditStyle::Centre, 8, 6);
    auto* edit = new CStyledEdit;
    // The rectangle is 280 wide and 140 high in the panel's coordinates. The control becomes a
    // child of the panel, so destroying the frame deletes it too.
    ASSERT_TRUE(edit->CreateStyled(CRect(10, 10, 290, 150), note, 1001, style));
    Pump();
    EXPECT_EQ(edit->GetId(), 1001);
    EXPECT_TRUE(edit->IsShown());
    EXPECT_TRUE(edit->IsMultiLine());
    // The carriage return of the note's text is gone: the control reports line breaks as a single
    // newline.
    EXPECT_EQ(edit->GetValue(), "Yard office\nopen");
    EXPECT_EQ(edit->GetBackgroundColour(), wxColour(255, 255, 200));
    EXPECT_EQ(edit->GetForegroundColour(), wxColour(0, 0, 128));
    EXPECT_EQ(edit->GetFont().GetNumericWeight(), 700);
    EXPECT_TRUE(edit->HasFlag(wxTE_CENTRE));
    EXPECT_EQ(edit->GetInsertionPoint(), 0);
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    // The text block sits in the middle: as much room above as below.
    const CRect text = edit->GetTextRect();
    // 140 is the height of the rectangle passed to CreateStyled. An odd remainder cannot be halved
    // evenly: a text 35 high leaves 105, split into 52 and 53, hence the tolerance of 1.
    EXPECT_NEAR(text.top, 140 - text.bottom, 1);
    EXPECT_EQ(text.left, 8);
    // GetTextRect counts from the corner of the rectangle passed in, while GetPosition counts from
    // the panel. The control itself is moved to the text block, so both offsets add up.
    EXPECT_EQ(edit->GetPosition(), wxPoint(10 + 8, 10 + text.top));
    uitest::SaveScreenshot(uitest::Shot(*frame), "styled-edit");
    // Destroy only marks the frame for deletion. The Pump after it runs the idle handling that
    // deletes it, so no window is left for the next test.
    frame->Destroy();
    Pump();
}
