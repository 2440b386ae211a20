/*
 * Checks the text helpers with literal inputs, largely through tables of cases, and then the
 * application's message box. Several helpers edit the string they are given and also return it,
 * which is why many tests use a named variable and some check both. The message box tests share a
 * fixture that queues scripted answers and records each box shown. Remembered answers belong to
 * the process, so the fixture clears them before and after each test. The locale is process-wide
 * too and is put back by the one test that changes it.
 */
#include <gtest/gtest.h>

#include <clocale>

#include <cstdint>
#include <cstring>
#include <string>

#include "MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"

TEST(StringHelpers, Comparisons)
{
    // Lets one table drive four functions. A failure prints this value as a number, 0 for Starts
    // up to 3 for Equal.
    enum Fn { Starts, Ends, Contains, Equal };
    struct Case {
        Fn fn;
        const char* text;
        const char* other;
        bool ignoreCase;
        bool expected;
    };
    // An empty second text counts as found by the first three functions. One longer than the text
    // does not match, and for Ends that case guards against stepping back past the start.
    const Case cases[] = {
        {Starts, "Layout", "lay", false, false},
        {Starts, "Layout", "lay", true, true},
        {Starts, "Layout", "", false, true},
        {Starts, "La", "Layout", true, false},
        {Ends, "x", "xx", false, false},
        {Ends, "Layout.XML", ".xml", true, true},
        {Ends, "Layout.XML", ".xml", false, false},
        {Ends, "", "", false, true},
        {Contains, "Main Yard", "N y", true, true},
        {Contains, "Main Yard", "N y", false, false},
        {Contains, "abc", "", false, true},
        {Equal, "", "", false, true},
        {Equal, "Yard", "YARD", true, true},
        {Equal, "Yard", "YARD", false, false},
        {Equal, "Yard", "Yards", true, false},
    };
    for (const Case& c : cases) {
        bool got = false;
        switch (c.fn) {
        case Starts: got = StrStartsWith(c.text, c.other, c.ignoreCase); break;
        case Ends: got = StrEndsWith(c.text, c.other, c.ignoreCase); break;
        case Contains: got = StrContains(c.text, c.other, c.ignoreCase); break;
        case Equal: got = StrEqual(c.text, c.other, c.ignoreCase); break;
        }
        EXPECT_EQ(got, c.expected) << c.fn << " '" << c.text << "' '" << c.other << "'";
    }
}

TEST(StringHelpers, IsQuotedRule)
{
    // The result is the enclosing quote character itself, or 0. Both ends must be the same kind
    // and be two separate characters. A quote followed by a comma, blank or tab and then another
    // quote marks a list of items, not one quoted text.
    const struct {
        const char* text;
        char expected;
    } cases[] = {
        {"\"", 0},
        {"\"\"", '"'},
        {"'a'", '\''},
        {"\"a'", 0},
        {"abc", 0},
        {"\"a\", \"b\"", 0},       // a list of two quoted items
        {"\"a\",\"b\"", 0},
        {"\"a\"\t\"b\"", 0},
        {"\"say \"\"hi\"\"\"", '"'}, // doubled quotes inside
        {"\"a\" b\"", '"'},          // the blank is not followed by a quote
        {"\"a\" \"", '"'},           // the closing quote starts no second item
        {"\"a\", \"\"", 0},         // the empty second item lies inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsQuoted(c.text), c.expected) << c.text;
}

TEST(StringHelpers, UnquoteAndQuote)
{
    std::string s = "\"say \"\"hi\"\" to \"\"them\"\"\"";
    EXPECT_EQ(StdStrUnquote(s, true), "say \"hi\" to \"them\"");
    s = "\"a\"\"b\"";
    // Without the flag just the outer pair goes, and doubled quotes inside stay doubled.
    EXPECT_EQ(StdStrUnquote(s, false), "a\"\"b");
    s = "\"a\", \"b\"";
    EXPECT_EQ(StdStrUnquote(s, true), "\"a\", \"b\""); // not quoted as a whole
    // Only the enclosing kind is undoubled.
    EXPECT_EQ(Unquote("'it''s \"\"x\"\"'"), "it's \"\"x\"\"");
    // The shortest quoted text: two quotes with nothing between them.
    CString c = "\"\"";
    EXPECT_EQ(StrUnquote(c), "");

    EXPECT_EQ(QuoteString("a\"b", '"', true), "\"a\"\"b\"");
    // Text already enclosed in the same quote comes back unchanged, so quoting twice does no harm.
    EXPECT_EQ(QuoteString("\"ready\"", '"', true), "\"ready\"");
    EXPECT_EQ(QuoteString("a\"\"b", '"', true), "\"a\"\"b\""); // doubled once only
    EXPECT_EQ(QuoteString("a\"b", '"', false), "\"a\"b\"");
    // Enclosure in the other kind of quote does not count, so a pair is added around it.
    EXPECT_EQ(QuoteString("'x'", '"', true), "\"'x'\"");
    EXPECT_EQ(QuoteString("", '\'', true), "''");
    // A lone quote is not a quoted text. It is doubled and then enclosed, giving four characters;
    // without doubling, the next line gets three.
    EXPECT_EQ(QuoteString("\"", '"', true), "\"\"\"\"");
    EXPECT_EQ(QuoteString("\"", '"', false), "\"\"\"");
    EXPECT_EQ(QuoteString("*ab*", '*', false), "**ab**"); // not a quote character: always added
    // Quoting and unquoting give back the text.
    for (const char* t : {"plain", "a\"b", "\"", "x, \"y\""})
        EXPECT_EQ(Unquote(QuoteString(t, '"', true)), t) << t;
}

TEST(StringHelpers, ReplaceTrimAndCut)
{
    std::string s = "a.b.c";
    EXPECT_EQ(StdStrReplaceAll(s, ".", ".."), "a..b..c"); // the replacement is not searched again
    s = "Yard yARD yard";
    // With the flag all three spellings match; without it, further down, just the last one does.
    EXPECT_EQ(StdStrReplaceAll(s, "yard", "Y", true), "Y Y Y");
    s = "Yard yARD yard";
    EXPECT_EQ(StdStrReplaceAll(s, "yard", "Y", false), "Yard yARD Y");
    s = "abc";
    // An empty search text leaves the string alone. It would match at every position, so a plain
    // search loop would not end.
    EXPECT_EQ(StdStrReplaceAll(s, "", "x"), "abc");

    s = "C:\\Layouts\\";
    EXPECT_EQ(StdStrTrimSuffix(s, "\\"), "C:\\Layouts");
    s = "\\";
    // The suffix is not removed when it is the whole text, so a root path does not shrink to
    // nothing.
    EXPECT_EQ(StdStrTrimSuffix(s, "\\"), "\\");
    s = "yard.XML";
    // The suffix is compared without case.
    EXPECT_EQ(StdStrTrimSuffix(s, ".xml"), "yard");

    // The cut falls at the first CR or LF, so no stray CR is left on Windows line ends.
    s = "first\r\nsecond";
    EXPECT_EQ(StdStrCutAtLineBreak(s), "first");
    s = "one\nline";
    EXPECT_EQ(StdStrCutAtLineBreak(s), "one");
}

TEST(StringHelpers, GetLineBeforePos)
{
    // The position is where reading stops, and that character is not included. The second line
    // starts at 6 and its CR is at 16, so 16 gives the full line and 11 gives characters 6 to 10,
    // four blanks and a W.
    const CString script = "IF x\r\n    WAIT 5\r\n    GO\r\n";
    EXPECT_EQ(GetLineBeforePos(script, 0), "    GO");              // whole text
    EXPECT_EQ(GetLineBeforePos(script, 16), "    WAIT 5");         // up to the CR LF
    EXPECT_EQ(GetLineBeforePos(script, 11), "    W");
    EXPECT_EQ(GetLineBeforePos(script, 3), "IF ");
    // Dropping two breaks leaves "a" and one break, and the line after that break is empty.
    EXPECT_EQ(GetLineBeforePos("a\n\n\n", 0), "");                  // only two breaks are dropped
    // A position past the end counts as the end of the text.
    EXPECT_EQ(GetLineBeforePos("single", 100), "single");
}

TEST(StringHelpers, BracketsAndParens)
{
    int open = 0, close = 0;
    // The inner pair at 3 and 5 is skipped by counting depth, so the match for the bracket at 1 is
    // the one at 7.
    EXPECT_TRUE(FindBracketPair("f(a(b)c)d", open, close, '('));
    EXPECT_EQ(open, 1);
    EXPECT_EQ(close, 7);
    EXPECT_TRUE(FindBracketPair("x[1][2]", open, close, '['));
    EXPECT_EQ(open, 1);
    EXPECT_EQ(close, 3);
    // This character opens and closes alike, so there is no nesting to count and the next one ends
    // the pair.
    EXPECT_TRUE(FindBracketPair("say |hi| now", open, close, '|'));
    EXPECT_EQ(open, 4);
    EXPECT_EQ(close, 7);
    EXPECT_FALSE(FindBracketPair("no parens", open, close, '('));
    EXPECT_EQ(open, -1);
    EXPECT_FALSE(FindBracketPair("", open, close, '('));
    EXPECT_EQ(open, -1);
    // The opening position is reported even though the pair never closes. The return value tells
    // success, not open.
    EXPECT_FALSE(FindBracketPair("f(a(b)", open, close, '('));
    EXPECT_EQ(open, 1);

    EXPECT_EQ(ExtractInParens("Car ( 12 (b) ) x"), " 12 (b) ");
    CString t = "Car (12) x";
    // With the flag the parentheses and their contents are cut out of the variable. The blanks on
    // both sides stay, hence two in a row. When the pair is not closed, the variable is left as it
    // was.
    EXPECT_EQ(ExtractInParens(t, true), "12");
    EXPECT_EQ(t, "Car  x");
    t = "Car (12";
    EXPECT_EQ(ExtractInParens(t, true), "");
    EXPECT_EQ(t, "Car (12");
}

TEST(StringHelpers, NamesAndNumbers)
{
    CString name, digits, rest;
    SplitNameAndNumber("Siding12b", name, digits, rest);
    EXPECT_EQ(name, "Siding");
    EXPECT_EQ(digits, "12");
    EXPECT_EQ(rest, "b");
    // The outputs still hold 12 and b from the call before, so this also shows that they are
    // cleared when there is no number.
    SplitNameAndNumber("Yard", name, digits, rest);
    EXPECT_EQ(name, "Yard");
    EXPECT_EQ(digits, "");
    EXPECT_EQ(rest, "");

    int n = -1;
    EXPECT_TRUE(ParseDashNumber("Track-12", name, n));
    EXPECT_EQ(name, "Track");
    EXPECT_EQ(n, 12);
    // The last dash separates the number, so earlier dashes belong to the name.
    EXPECT_TRUE(ParseDashNumber("A-B-7", name, n));
    EXPECT_EQ(name, "A-B");
    EXPECT_EQ(n, 7);
    // A marker for the three failing calls, which must leave the name untouched.
    name = "unchanged";
    EXPECT_FALSE(ParseDashNumber("Track-", name, n));
    EXPECT_FALSE(ParseDashNumber("Track-x", name, n));
    EXPECT_FALSE(ParseDashNumber("Track", name, n));
    EXPECT_EQ(name, "unchanged");

    CString text = "Car077";
    // A stale value that the call must replace. The digits are kept as text, so the leading zero
    // survives.
    digits = "old";
    TakeTrailingDigits(text, digits);
    EXPECT_EQ(text, "Car");
    EXPECT_EQ(digits, "077");
    text = "Car";
    // Digits holds 077 from the call before and must come back empty.
    TakeTrailingDigits(text, digits);
    EXPECT_EQ(text, "Car");
    EXPECT_EQ(digits, "");
}

TEST(StringHelpers, Capitalization)
{
    EXPECT_TRUE(StartsWithUpper("West"));
    EXPECT_FALSE(StartsWithUpper("west"));
    EXPECT_FALSE(StartsWithUpper(""));
    // Extra blanks between words do no harm, but a leading blank fails the check.
    EXPECT_TRUE(IsEveryWordCapitalized("West  Yard Lead"));
    EXPECT_FALSE(IsEveryWordCapitalized("West yard"));
    EXPECT_FALSE(IsEveryWordCapitalized(" West"));

    CString w = "wEST";
    EXPECT_EQ(CapitalizeWord(w), "West");
    EXPECT_EQ(w, "West");
    // Unlike the single-word version, this also trims the ends and reduces runs of blanks to one.
    EXPECT_EQ(CapitalizeWords("  east   YARD lead "), "East Yard Lead");

    // The pattern is applied word by word: a capital in the model gives a capitalized word, a
    // small letter a lower-case one. If the model's first word is not capitalized, the text is
    // returned as it came, SIDING included.
    EXPECT_EQ(CopyCapitalization("north SIDING", "West Yard"), "North Siding");
    EXPECT_EQ(CopyCapitalization("north SIDING", "West yard"), "North siding");
    EXPECT_EQ(CopyCapitalization("north SIDING", "west yard"), "north SIDING");
}

TEST(StringHelpers, NumbersToText)
{
    EXPECT_EQ(DoubleToStr(0.5), "0.5");
    EXPECT_EQ(DoubleToStr(100.0), "100");
    // The default form carries twelve significant digits and drops trailing zeros.
    EXPECT_EQ(DoubleToStr(1.0 / 3.0), "0.333333333333");
    // -2.25 is exact in binary and so lies halfway between two results; the even digit wins.
    EXPECT_EQ(DoubleToStr(-2.25, "%.1f"), "-2.2");
    // The full number would take more than 300 digits. What remains is 38 characters and the
    // terminator.
    EXPECT_EQ(DoubleToStr(1e300, "%f").GetLength(), 38); // cut to the 39-byte buffer
    EXPECT_EQ(DoubleToStr(3.14159, "%.2f"), "3.14");
}

TEST(StringHelpers, RealNumbersKeepTheirFileFormUnderAnyLocale)
{
    // A German locale writes "1,5"; files and settings never do.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The previous name was copied into a string because this call may overwrite the buffer it
    // came from. If the locale is not installed, the call returns null and changes nothing, so the
    // cases below still run under the old one.
    const bool german = std::setlocale(LC_ALL, "de_DE.utf8") != nullptr;
    // With twelve significant digits, 1e11 still fits as a plain number and 1e12 switches to an
    // exponent. At the small end 0.0001 is the last plain one.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {1.5, "1.5"}, {1.0 / 3, "0.333333333333"}, {2.0 / 3, "0.666666666667"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"}, {1e11, "100000000000"}, {1e12, "1e+12"},
        {-2.5, "-2.5"}, {1234567890123.0, "1.23456789012e+12"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DoubleToStr(value), text) << value;
    // Restored before the skip below can leave the function, so that later tests do not inherit
    // the locale.
    std::setlocale(LC_ALL, before.c_str());
    if (!german)
        GTEST_SKIP() << "no German locale on this system";
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(7, "%03d"), "007");
    EXPECT_EQ(IntToStdString(2147483647), "2147483647");
    EXPECT_EQ(UIntToString(4294967295u), "4294967295");
    EXPECT_EQ(ULongToStr(0x00FFFFFFu, "%06X"), "FFFFFF");
}

TEST(StringHelpers, StrToInt)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit.
    // "0x1F" thus gives the 0 before the x, and "- 3" gives 0 because the sign must touch its
    // digit.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0}, {" 42abc", 42}, {"abc", 0}, {"-17", -17}, {"+5", 5},
        {"\t 8 9", 8}, {"12.9", 12}, {"0x1F", 0}, {"- 3", 0}, {"-", 0},
        // Out of range gives the nearest limit, as stream extraction does.
        {"-2147483648", INT32_MIN}, {"99999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.expected) << "'" << c.text << "'";
}

class AppMessageBoxTest : public ::testing::Test {
protected:
    // Clearing beforehand keeps old answers from hiding a box; clearing afterwards keeps the ones
    // ticked here from reaching other tests.
    void SetUp() override { ClearRememberedMessageAnswers(); }
    void TearDown() override { ClearRememberedMessageAnswers(); }
    // The test framework builds a new fixture object for each test, so the record of shown boxes
    // starts out empty.
    ScriptedMessageBoxes boxes;
};

TEST_F(AppMessageBoxTest, TickedAnswerIsRememberedUnderItsKey)
{
    bool ticked = true;
    boxes.Answer(IDNO, true);
    EXPECT_EQ(AppMessageBox("Replace car?", MB_YESNO | MB_DONT_ASK_AGAIN, 0, "ReplaceCar", &ticked), IDNO);
    EXPECT_TRUE(ticked);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].checkText, "Don't ask again");

    // Later calls with the key answer without showing anything, whatever the text.
    boxes.Answer(IDYES);
    // The remembered IDNO wins, and the IDYES just queued is not used up. The out value is false
    // because no box was there to tick, even though an earlier tick is the reason for the answer.
    EXPECT_EQ(AppMessageBox("Replace this car?", MB_YESNO | MB_DONT_ASK_AGAIN, 0, "ReplaceCar", &ticked), IDNO);
    EXPECT_FALSE(ticked);
    EXPECT_EQ(boxes.Shown().size(), 1u);

    // Keys compare with case; another key shows the box.
    EXPECT_EQ(AppMessageBox("Replace car?", MB_YESNO | MB_DONT_ASK_AGAIN, 0, "replacecar"), IDYES);
    // This box was answered by the IDYES still waiting from the suppressed call.
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(AppMessageBoxTest, TextIsTheKeyWithoutOne)
{
    boxes.Answer(IDOK, true);
    AppMessageBox("Layout saved.", MB_OK | MB_DONT_SHOW_AGAIN);
    EXPECT_EQ(boxes.Shown().back().checkText, "Don't show again");
    // The flag is absent this time, yet the answer is still found: the lookup goes by key, here
    // the text itself, and not by style.
    EXPECT_EQ(AppMessageBox("Layout saved.", MB_OK), IDOK);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(AppMessageBoxTest, TickWithoutCheckBoxIsNotRemembered)
{
    // Starts as true so that the false below proves the call wrote to it.
    bool ticked = true;
    boxes.Answer(IDCANCEL, true);
    // The script reports a tick, but the style asks for no check box, so the tick is ignored. The
    // second call with the same key is therefore shown again.
    EXPECT_EQ(AppMessageBox("Continue?", MB_OKCANCEL, 0, "k", &ticked), IDCANCEL);
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(boxes.Shown().back().checkText.IsEmpty());
    boxes.Answer(IDOK);
    EXPECT_EQ(AppMessageBox("Continue?", MB_OKCANCEL, 0, "k"), IDOK);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(AppMessageBoxTest, IconsAndCaption)
{
    // Without an icon in the style, the buttons choose one: OK and OK/Cancel get the warning, the
    // Yes/No sets the question mark, Retry/Cancel none. An icon given by the caller takes
    // precedence, as the last row shows.
    const struct {
        unsigned style;
        unsigned icon;
    } cases[] = {
        {MB_OK, MB_ICONWARNING},          {MB_OKCANCEL, MB_ICONWARNING},
        {MB_YESNOCANCEL, MB_ICONQUESTION}, {MB_YESNO, MB_ICONQUESTION},
        {MB_RETRYCANCEL, 0},               {MB_YESNO | MB_ICONINFORMATION, MB_ICONINFORMATION},
    };
    for (const auto& c : cases) {
        // The text, and so the key, is the same in each round. No style here carries a check box,
        // so nothing is remembered and each box is shown.
        AppMessageBox("icon", c.style);
        EXPECT_EQ(boxes.Shown().back().type & MB_ICONMASK, c.icon) << c.style;
        EXPECT_EQ(boxes.Shown().back().type & MB_TYPEMASK, c.style & MB_TYPEMASK);
    }
    EXPECT_EQ(boxes.Shown().back().caption, "Velmorantis");
    // The last argument replaces the default caption checked just above.
    AppMessageBox("x", MB_OK, 0, nullptr, nullptr, "Car Swap");
    EXPECT_EQ(boxes.Shown().back().caption, "Car Swap");
}

TEST_F(AppMessageBoxTest, IdTakesTextFromStringTable)
{
    // Puts the text under the id that AppMessageBoxId looks up below. From there the answer and
    // the tick come back as they do with a literal text.
    RegisterResString(40034, "Failed to launch ");
    boxes.Answer(IDOK, true);
    bool ticked = false;
    EXPECT_EQ(AppMessageBoxId(40034, MB_OK | MB_DONT_SHOW_AGAIN, 0, nullptr, &ticked), IDOK);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(boxes.LastText(), "Failed to launch ");
    // An id that was not registered gives an empty text, not an error.
    EXPECT_EQ(LoadResString(99999), "");
}
