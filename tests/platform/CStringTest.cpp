/*
 * Pins the string class to fixed results on small literal strings, with most checks at the edges.
 * Extraction and editing clamp indices outside the string, and failed searches answer -1. The
 * editing, formatting and tokenizing tests run as chains on one string or position, so a step
 * relies on what the step before it left behind.
 */
#include <gtest/gtest.h>

#include "CString.h"

TEST(CString, ExtractionClampsIndices)
{
    const CString s("abcdef");
    // A negative start becomes 0 before the count applies, so {-5, 2} gives "ab". A start at the
    // length, as in {6, 1}, gives an empty string.
    struct Case { int first, count; const char* want; } cases[] = {
        {0, 3, "abc"}, {2, 100, "cdef"}, {-5, 2, "ab"}, {6, 1, ""}, {10, 2, ""}, {3, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(s.Mid(c.first, c.count), c.want) << c.first << "," << c.count;
    EXPECT_STREQ(s.Mid(4), "ef");
    EXPECT_STREQ(s.Mid(-1), "abcdef");
    EXPECT_STREQ(s.Mid(99), "");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Left(2), "ab");
    EXPECT_STREQ(s.Left(99), "abcdef");
    EXPECT_STREQ(s.Right(-3), "");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(99), "abcdef");
}

TEST(CString, SearchAnswersMinusOne)
{
    const CString s("one,two,one");
    EXPECT_EQ(s.Find(','), 3);
    // The second argument is where the search starts: from 4 the comma at 3 is passed over and the
    // one at 7 is found.
    EXPECT_EQ(s.Find(',', 4), 7);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find("one", 1), 8);
    EXPECT_EQ(s.Find("one", 99), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.ReverseFind('o'), 8);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The earliest place in the string wins, not the order of the set: 't' at 4 comes before 'w'
    // at 5.
    EXPECT_EQ(s.FindOneOf("wt"), 4);
    EXPECT_EQ(CString().Find('a'), -1);
    EXPECT_EQ(s.GetAt(99), '\0');
}

TEST(CString, Editing)
{
    CString s("a-b-c");
    // The inserted dashes are not searched again, or this replacement would have no end.
    EXPECT_EQ(s.Replace("-", "--"), 2);
    EXPECT_STREQ(s, "a--b--c");
    EXPECT_EQ(s.Remove('-'), 4);
    EXPECT_STREQ(s, "abc");
    // Insert and Delete return the new length. Index 99 clamps to the end and -2 to the front.
    EXPECT_EQ(s.Insert(99, 'z'), 4);
    EXPECT_EQ(s.Insert(-2, "x"), 5);
    EXPECT_STREQ(s, "xabcz");
    EXPECT_EQ(s.Delete(1, 2), 3);
    EXPECT_STREQ(s, "xcz");
    EXPECT_EQ(s.Delete(10, 2), 3);
    s = "  padded\t\r\n";
    EXPECT_STREQ(s.Trim(), "padded");
    s = "xxhixx";
    EXPECT_STREQ(s.TrimLeft('x'), "hixx");
    EXPECT_STREQ(s.TrimRight("x"), "hi");
    EXPECT_STREQ(s.MakeUpper(), "HI");
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_STREQ(CString("12ab").SpanIncluding("0123456789"), "12");
    EXPECT_STREQ(CString("ab;cd").SpanExcluding(";"), "ab");
}

TEST(CString, FormatGrowsPastSmallBuffer)
{
    CString s;
    s.Format("%d-%s", 42, "x");
    EXPECT_STREQ(s, "42-x");
    std::string big(1000, 'q');
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 1002);
    s.AppendFormat("%03d", 7);
    EXPECT_STREQ(s.Right(3), "007");
}

TEST(CString, TokenizeSkipsEmptyFieldsAndEndsWithMinusOne)
{
    const CString s(",,a,,bc,");
    // The position carries the scan from call to call, and turns to -1 once no token is left.
    int pos = 0;
    EXPECT_STREQ(s.Tokenize(",", pos), "a");
    EXPECT_STREQ(s.Tokenize(",", pos), "bc");
    EXPECT_STREQ(s.Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);
    pos = 0;
    EXPECT_STREQ(CString("").Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CString, BufferAccess)
{
    CString s;
    char* p = s.GetBuffer(16);
    std::strcpy(p, "hello");
    // The raw write goes round the string, so its length is taken again from the terminator here.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_TRUE(CString("a") + "b" + CString('c', 2) == "abcc");
}
