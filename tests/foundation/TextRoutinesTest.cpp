/*
 * Checks small text helpers for last lines, parentheses, trailing numbers, paths and fixed widths,
 * and then copying to and from the clipboard. The clipboard functions work through a registered
 * service, which the tests replace with one in memory that can be told to fail. A copy opens the
 * clipboard, places its data and closes it again, and must leave it closed on failure too, unless
 * somebody else had it open.
 */
#include <gtest/gtest.h>

#include "foundation/Clipboard.h"
#include "foundation/TextRoutines.h"

TEST(TextRoutines, GetLastLine)
{
    // Line ends at the end of the text are passed over first, so the last line with content is
    // returned. A carriage return alone also parts lines.
    EXPECT_EQ(GetLastLine("first\r\nsecond\r\n\r\n"), "second");
    EXPECT_EQ(GetLastLine("only line"), "only line");
    EXPECT_EQ(GetLastLine(""), "");
    EXPECT_EQ(GetLastLine("a\rb"), "b");
    EXPECT_EQ(GetLastLine("\r\n\n"), "");
}

TEST(TextRoutines, Parentheses)
{
    // A failed unwrap returns false and leaves the output as it was; "()" fails because nothing is
    // inside.
    CString inner = "kept";
    EXPECT_FALSE(UnwrapParens("()", inner));
    EXPECT_EQ(inner, "kept");
    EXPECT_FALSE(UnwrapParens("(a", inner));
    EXPECT_TRUE(UnwrapParens("(a)", inner));
    EXPECT_EQ(inner, "a");
    // Only the first and last characters are looked at, not whether they belong together, so "(a)
    // (b)" becomes "a) (b".
    EXPECT_TRUE(UnwrapParens("(a) (b)", inner));
    EXPECT_EQ(inner, "a) (b");

    EXPECT_EQ(StripOuterParens("(x + 1)"), "x + 1");
    // Where unwrapping fails, the text comes back unchanged.
    EXPECT_EQ(StripOuterParens("()"), "()");

    // Outer blanks go first, then at most one parenthesis at each end, whether or not the other
    // end has one. Blanks inside them stay, and "((a))" loses just one pair.
    const struct {
        const char* text;
        const char* expected;
    } trims[] = {
        {"  (speed", "speed"}, {"speed) ", "speed"}, {" ( a ) ", " a "}, {"((a))", "(a)"},
        {"(", ""}, {"plain", "plain"},
    };
    for (const auto& c : trims)
        EXPECT_EQ(TrimParens(c.text), c.expected) << c.text;
}

TEST(TextRoutines, TrailingNumbers)
{
    // Blanks, dashes, dots and underscores count as part of the number, so the cut comes right
    // after "Lead" and everything behind it moves to tail, replacing the old content.
    CString text = "Yard Lead - 12.5_", tail = "old";
    TakeTrailingDigitChars(text, tail);
    EXPECT_EQ(text, "Yard Lead");
    EXPECT_EQ(tail, " - 12.5_");

    // A blank, dash or underscore before the old number goes with it. A text without a number just
    // gets the new one appended, and "12" is replaced entirely.
    const struct {
        const char* text;
        int number;
        const char* expected;
    } replaced[] = {
        {"Siding 12", 5, "Siding5"}, {"Siding-12", 5, "Siding5"}, {"Siding_12", 5, "Siding5"},
        {"Siding", 5, "Siding5"},    {"12", 3, "3"},             {"Car", -1, "Car-1"},
    };
    for (const auto& c : replaced)
        EXPECT_EQ(ReplaceTrailingNumber(c.text, c.number), c.expected) << c.text;

    CString name = "Title_07", digits;
    SplitTrailingNumber(name, digits);
    EXPECT_EQ(name, "Title");
    EXPECT_EQ(digits, "_07");
    name = "Title_b";
    SplitTrailingNumber(name, digits);
    EXPECT_EQ(name, "Title_b");
    EXPECT_EQ(digits, "");
    name = "Title_";
    SplitTrailingNumber(name, digits);
    EXPECT_EQ(name, "Title_"); // the "_" goes only with digits
    EXPECT_EQ(digits, "");
    // A blank, unlike the underscore, stays with the name.
    name = "Title 3";
    SplitTrailingNumber(name, digits);
    EXPECT_EQ(name, "Title ");
    EXPECT_EQ(digits, "3");
}

TEST(TextRoutines, PathAfterRoot)
{
    // The root is compared without regard to case, while the rest keeps its own. Backslashes are
    // put in only when a root was really cut off: the path under "/other" comes back with its
    // slashes.
    const struct {
        const char* path;
        const char* root;
        bool backslashes;
        const char* expected;
    } cases[] = {
        {"/home/u/Data/Cars/box.png", "/home/u/data", false, "Cars/box.png"},
        {"/home/u/Data/Cars/box.png", "/home/u/data", true, "Cars\\box.png"},
        {"/home/u/data", "/home/u/data", false, ""},
        {"/other/Cars/box.png", "/home/u/data", true, "/other/Cars/box.png"},
        // Only a whole folder is a root, and a root with its separator is cut once.
        {"/home/u/database/x.png", "/home/u/data", false, "/home/u/database/x.png"},
        {"/home/u/data/x.png", "/home/u/data/", false, "x.png"},
        {"C:\\Data\\Cars\\a.png", "c:\\data", false, "Cars\\a.png"},
        {"abc", "", false, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathAfterRoot(c.path, c.root, c.backslashes), c.expected) << c.path << " | " << c.root;
}

TEST(TextRoutines, FixedWidth)
{
    // Longer text is cut and shorter text padded with blanks on the right, so the length is always
    // the one asked for.
    EXPECT_EQ(FixedWidth("Boxcar", 3), "Box");
    EXPECT_EQ(FixedWidth("Box", 6), "Box   ");
    EXPECT_EQ(FixedWidth("", 2), "  ");
    EXPECT_EQ(FixedWidth("Box", 0), "");
    EXPECT_EQ(FixedWidth("Box", 150).GetLength(), 150);
    NoteLastText("note"); // a sink: it only must not fail
    Noop(nullptr);
}

// A clipboard that refuses to be emptied and tells whether it was left open.
class StuckClipboard : public MemoryClipboard {
public:
    // Registers itself for as long as it lives, so a test needs only a local object and no stale
    // pointer remains. Two at once would not work, since destroying either one clears the service.
    StuckClipboard() { SetClipboardService(this); }
    ~StuckClipboard() override { SetClipboardService(nullptr); }
    // When told to fail it does not call the base class, so the old content survives, which the
    // failure tests check.
    bool Empty() override { return !failEmpty && MemoryClipboard::Empty(); }
    bool failEmpty = false;
};

TEST(Clipboard, TextRoundTrip)
{
    StuckClipboard clip;
    EXPECT_EQ(GetClipboardText(), "");
    ASSERT_TRUE(CopyTextToClipboard("abc"));
    // Both copying and reading open the clipboard themselves and must close it again.
    EXPECT_FALSE(clip.IsOpen());
    EXPECT_EQ(GetClipboardText().GetLength(), 3);
    EXPECT_FALSE(clip.IsOpen());
    // The clipboard's text ends at the first zero byte.
    ASSERT_TRUE(CopyTextToClipboard(CString("ab\0cd", 5)));
    EXPECT_EQ(GetClipboardText(), "ab");
}

TEST(Clipboard, FailuresLeaveItClosed)
{
    StuckClipboard clip;
    ASSERT_TRUE(CopyTextToClipboard("before"));
    // The failure comes after the clipboard was opened, so this tests that the early way out
    // closes it as well.
    clip.failEmpty = true;
    EXPECT_FALSE(CopyTextToClipboard("after"));
    EXPECT_FALSE(clip.IsOpen());
    EXPECT_EQ(GetClipboardText(), "before");

    wxImage image(4, 3);
    // The true argument asks for emptying first, which leads the picture into the same failure.
    EXPECT_FALSE(CopyBitmapToClipboard(image, true));
    EXPECT_FALSE(clip.IsOpen());

    // Already open elsewhere: nothing is placed, and it stays as it was.
    clip.failEmpty = false;
    ASSERT_TRUE(clip.Open());
    EXPECT_FALSE(CopyTextToClipboard("x"));
    EXPECT_TRUE(clip.IsOpen());
    clip.Close();
    EXPECT_EQ(GetClipboardText(), "before");
}

TEST(Clipboard, ImageBesideTextUnlessEmptied)
{
    StuckClipboard clip;
    ASSERT_TRUE(CopyTextToClipboard("Picture of Yard"));
    wxImage image(4, 3);
    image.SetRGB(0, 0, 10, 20, 30);
    // With false the clipboard is not emptied, so the text stays beside the picture.
    ASSERT_TRUE(CopyBitmapToClipboard(image, false));
    EXPECT_EQ(GetClipboardText(), "Picture of Yard");
    ASSERT_TRUE(clip.Image().IsOk());
    EXPECT_EQ(clip.Image().GetWidth(), 4);
    // The clipboard holds a copy: later changes of the picture do not reach it.
    image.SetRGB(0, 0, 99, 99, 99);
    EXPECT_EQ(clip.Image().GetRed(0, 0), 10);

    // With true the old text goes before the picture is placed.
    ASSERT_TRUE(CopyBitmapToClipboard(image, true));
    EXPECT_EQ(GetClipboardText(), "");
    EXPECT_FALSE(CopyBitmapToClipboard(wxImage(), false)); // nothing to hand over
}

TEST(Clipboard, FallbackWithoutService)
{
    // Without a registered service, copied text can still be read back within the process.
    SetClipboardService(nullptr);
    ASSERT_TRUE(CopyTextToClipboard("in process"));
    EXPECT_EQ(GetClipboardText(), "in process");
}
