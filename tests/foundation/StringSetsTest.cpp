/*
 * Checks the functions that turn separated text into vectors and sets of strings, integers or
 * points, and join them back into text. Splitting trims items and respects quotes; joining adds
 * quotes where an item holds the separator, so that the two fit together. String sets compare
 * without regard to case and keep the spelling that came first. Several tests start with a filled
 * output list to show whether a function replaces it or appends to it.
 */
#include <gtest/gtest.h>

#include "foundation/StringSets.h"
#include "foundation/Tokenizer.h"

namespace string_sets_test {

namespace {

StringVector V(std::initializer_list<const char*> items)
{
    StringVector v;
    for (const char* s : items)
        v.emplace_back(s);
    return v;
}

} // namespace

TEST(StringSetsTest, SplitCommaListTable)
{
    // Even with keepEmpty a comma at the end adds no item, while one at the start does: "a,b,"
    // gives two items and ",a" gives an empty one and "a". Quotes around a whole item are removed.
    // Quotes in the middle of an item stay but still protect a comma, and the lone apostrophe in
    // "Bob's Yard" opens nothing.
    struct {
        const char* text;
        bool keepEmpty;
        StringVector want;
    } cases[] = {
        {"", true, {}},
        {"   ", true, {}},
        {"a,b", false, V({"a", "b"})},
        {" a , b ", false, V({"a", "b"})},
        {"a,b,", true, V({"a", "b"})},
        {",a", true, V({"", "a"})},
        {",a", false, V({"a"})},
        {"a, ,b", true, V({"a", "", "b"})},
        {"a,,b", false, V({"a", "b"})},
        {"\"x, y\",z", false, V({"x, y", "z"})},
        {"'x, y',z", false, V({"x, y", "z"})},
        {"Bob's Yard,Mill", false, V({"Bob's Yard", "Mill"})},
        {"a\"b,c\"d,e", false, V({"a\"b,c\"d", "e"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaList(c.text, c.keepEmpty), c.want) << c.text;
}

// Lists without quotes take a quicker way than the tokenizer: the same items.
TEST(StringSetsTest, SplitCommaListWithoutQuotesAsTheTokenizer)
{
    const char* texts[] = {"", " ", "a", ",", ",,", " , ", "a,  ", "\ta\t,\nb\n", "a,,b,",
                           "West,East", " , a , , b , ", "x y,z"};
    for (const char* text : texts)
        for (bool keepEmpty : {false, true}) {
            StringVector want;
            // The expected list comes from the tokenizer itself, with empty items dropped
            // afterwards when they are not wanted.
            Tokenizer tokenizer(std::string(text), ",", true, true);
            CString item;
            while (tokenizer.NextToken(item))
                if (keepEmpty || !item.IsEmpty())
                    want.push_back(item);
            // The leftover item exposes a split that appends to its output instead of replacing
            // it.
            StringVector got = V({"left over"});
            SplitCommaListInto(text, got, keepEmpty);
            EXPECT_EQ(got, want) << '"' << text << '"' << keepEmpty;
            EXPECT_EQ(SplitCommaList(text, keepEmpty), want) << text;
        }
}

TEST(StringSetsTest, SplitStringKeepsEmptyItems)
{
    EXPECT_EQ(SplitString("a,,b", ","), V({"a", "", "b"}));
    EXPECT_EQ(SplitString(" a ; 'b;c' ", ";"), V({"a", "b;c"}));
    EXPECT_EQ(SplitString("", ","), V({}));
}

TEST(StringSetsTest, SplitLinesAndUnique)
{
    StringVector out = V({"old"});
    // Line ends and the extra separator ";" both split, blank lines are dropped, and the old
    // content goes.
    SplitLines("one\r\n\r\n two \nthree;four", out, ";");
    EXPECT_EQ(out, V({"one", "two", "three", "four"}));

    // With the fourth argument true, a line break inside quotes does not split. The fifth then
    // decides whether the quote marks stay in the item.
    SplitLines("'a\nb'\n\"c\"", out, "", true, false);
    EXPECT_EQ(out, V({"a\nb", "c"}));
    SplitLines("'a\nb'\n\"c\"", out, "", true, true);
    EXPECT_EQ(out, V({"'a\nb'", "\"c\""}));
    // The sixth argument keeps empty items, which are dropped otherwise.
    SplitLines("a||b", out, "|", false, false, true);
    EXPECT_EQ(out, V({"a", "", "b"}));

    // Items differing only in case count once; the first spelling and the order of first
    // appearance are kept.
    SplitUnique("Oak|oak|Elm|OAK|elm", out, "|");
    EXPECT_EQ(out, V({"Oak", "Elm"}));
}

TEST(StringSetsTest, StrSetIgnoresCaseKeepingFirstForm)
{
    const StrSet set = CommaListToStrSet("Yard, yard ,YARD,,Mill");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(*set.begin(), "Mill");
    EXPECT_EQ(*set.rbegin(), "Yard");
    EXPECT_EQ(set.count("mILL"), 1u);

    // Byte order of the lower-case forms: "_" (0x5F) sorts before "a".
    const StrSet order = StrSetFromVector(V({"b", "_x", "A"}));
    // Comparing the original bytes would put "A" (0x41) before "_" (0x5F); as "a" (0x61) it comes
    // after.
    EXPECT_EQ(StrSetToVector(order), V({"_x", "A", "b"}));
    EXPECT_EQ(StrSetToCommaList(order), "_x,A,b");
}

TEST(StringSetsTest, StrSetIncludesAndSplitItems)
{
    const StrSet empty;
    const StrSet ab = StrSetFromVector(V({"a", "B"}));
    const StrSet b = StrSetFromVector(V({"b"}));
    // The question is whether the first set holds all of the second, so an empty second set is
    // always included.
    EXPECT_TRUE(StrSetIncludes(empty, empty));
    EXPECT_TRUE(StrSetIncludes(ab, empty));
    EXPECT_FALSE(StrSetIncludes(empty, b));
    EXPECT_TRUE(StrSetIncludes(ab, b));
    EXPECT_FALSE(StrSetIncludes(b, ab));

    // Splitting "x,y" brings in a "y" that equals the "Y" already there, so one of them must go.
    // The spelling from the split item is the one that stays, and outer blanks are trimmed.
    StrSet set = StrSetFromVector(V({"x,y", " lone word ", "z", "Y"}));
    SplitStrSetItems(set);
    EXPECT_EQ(StrSetToVector(set), V({"lone word", "x", "y", "z"}));
}

TEST(StringSetsTest, IntListsAndSets)
{
    // An empty or unreadable item counts as 0 instead of being skipped. The vector keeps order and
    // repeats, the set neither.
    EXPECT_EQ(CommaListToIntSet("5,,3, 5"), (IntSet{0, 3, 5}));
    EXPECT_EQ(CommaListToIntVector("5,,3, 5,x"), (IntVector{5, 0, 3, 5, 0}));
    EXPECT_EQ(CommaListToIntVector(""), IntVector{});
    EXPECT_EQ(IntVectorToCommaList({3, -1, 3}), "3,-1,3");
    EXPECT_EQ(IntSetToCommaList({10, 9, 1}), "1,9,10");
    EXPECT_EQ(IntSetToCommaList({}), "");
    EXPECT_EQ(IntSetToStrings({10, 9}), V({"9", "10"}));
    // The integers sort 9, 10, but once they are strings in a set "10" comes before "9".
    EXPECT_EQ(StrSetToVector(IntSetToStrSet({10, 9})), V({"10", "9"}));
    // Twelve significant digits are written, without trailing zeros.
    EXPECT_EQ(DoublesToCommaList({0.5, 100.0, 1.0 / 3.0}), "0.5,100,0.333333333333");
}

TEST(StringSetsTest, JoinStringsAndCommaLists)
{
    EXPECT_EQ(JoinStrings(V({"", "a", ""}), ",", false), ",a,");
    EXPECT_EQ(JoinStrings(V({"", "a", ""}), ",", true), "a");
    EXPECT_EQ(JoinStrings(V({"a", "b;c"}), ";", false), "a;\"b;c\"");
    // The separator is looked for in any case, so "xandy" needs quotes around it although it holds
    // "and" and not "AND".
    EXPECT_EQ(JoinStrings(V({"NORTH", "xandy"}), "AND", false), "NORTHAND\"xandy\"");
    EXPECT_EQ(JoinStrings(V({"a", "b"}), "", false), "ab");

    // No comma is written while the result is still empty, so the leading empty item vanishes,
    // whereas the one in the middle shows as two commas.
    EXPECT_EQ(JoinCommaList(V({"", "a", "", "b"})), "a,,b");
    EXPECT_EQ(JoinCommaList(V({"x, y", "z"})), "\"x, y\",z");
    EXPECT_EQ(JoinWithSeparator(V({"", "a", "", "b, c"}), " | "), "a |  | b, c");

    // What JoinCommaList writes, SplitCommaList reads back.
    const StringVector items = V({"Joe's", "a, b", "c"});
    EXPECT_EQ(SplitCommaList(JoinCommaList(items)), items);

    StringVector dest = V({"a"});
    AppendStrings(dest, V({"b", "c"}));
    EXPECT_EQ(dest, V({"a", "b", "c"}));
    // Source and destination are the same vector, which may move its storage while growing; the
    // result must still be exactly twice the three items.
    AppendStrings(dest, dest);
    EXPECT_EQ(dest.size(), 6u);
    EXPECT_EQ(ConcatVectors(V({"a"}), V({"b"})), V({"a", "b"}));
}

TEST(StringSetsTest, PointLists)
{
    PointVector points{{1, 1}};
    IntSet marks{7};
    // Both outputs start filled and must be replaced. The marker behind 40 belongs to the second
    // point, so index 1 is recorded and the number is read without it.
    CommaListToPointsWithMarks("10, 20, 30, 40*", points, marks, "*");
    EXPECT_EQ(points, (PointVector{{10, 20}, {30, 40}}));
    EXPECT_EQ(marks, IntSet{1});
    EXPECT_EQ(PointsToCommaList(points, marks, "*"), "10,20,30,40*");
    EXPECT_EQ(PointsToCommaList(points), "10,20,30,40");
    EXPECT_EQ(PointsToCommaList({}), "");

    // An odd count leaves the last point without a second number, which becomes 0.
    CommaListToPoints("1,2,3", points);
    EXPECT_EQ(points, (PointVector{{1, 2}, {3, 0}}));
    CommaListToPoints("", points);
    EXPECT_TRUE(points.empty());

    // An empty marker marks nothing and leaves the numbers whole.
    CommaListToPointsWithMarks("5,60", points, marks, "");
    EXPECT_EQ(points, (PointVector{{5, 60}}));
    EXPECT_TRUE(marks.empty());
}

} // namespace string_sets_test
