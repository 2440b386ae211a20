// The text list with case-blind set operations, and the three-column text
// table's row helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "Services.h"
#include "foundation/StrList.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"

using Texts = std::vector<CString>;

namespace {

// Fills the list through Add, not AddItems, so duplicates, case variants and items holding commas
// arrive exactly as given. The set tests below depend on that.
StrList Make(const Texts& items)
{
    StrList list;
    for (const CString& item : items)
        list.Add(item);
    return list;
}

} // namespace

TEST(StrListTest, AddingKeepsOrderAndSkipsWhatIsHeld)
{
    StrList list;
    // The returned number is an index, in these calls that of the last item in the list.
    EXPECT_EQ(list.Add("x"), 0);
    EXPECT_EQ(list.Add("x"), 1);      // Add allows duplicates
    EXPECT_EQ(list.AddItems("X"), 2); // so does a plain AddItems text
    // The commas make this a list, and then items already held are skipped without regard to case:
    // x is there, y is added, Y matches it, and z lands at index 4.
    EXPECT_EQ(list.AddItems("x, y ,Y,z"), 4);
    EXPECT_EQ(list.Items(), (Texts{"x", "x", "X", "y", "z"}));
    // A blank alone makes the text a list: its trimmed part is added once.
    EXPECT_EQ(list.AddItems(" w "), 5);
    EXPECT_EQ(list.AddItems(" W "), 5);
    EXPECT_EQ(list.GetAt(5), "w");

    StrList appended;
    // Unlike Add, Append skips what is already held, even when the match is an item it added a
    // moment before: A finds a.
    appended.Append(Make({"a", "A", "b"}));
    EXPECT_EQ(appended.Items(), (Texts{"a", "b"}));

    EXPECT_EQ(StrList::StrListFromText("one, \"t,wo\",three").Items(),
              (Texts{"one", "t,wo", "three"}));
}

TEST(StrListTest, IndexingOutsideTheListIsHarmless)
{
    StrList list = Make({"a", "b", "c"});
    // One below the range, the count itself as the first index past the end, and one far beyond.
    for (int n : {-1, 3, 100}) {
        EXPECT_EQ(list.GetAt(n), "") << n;
        list.RemoveAt(n);
        EXPECT_EQ(list.GetCount(), 3) << n;
    }
    list.RemoveAt(1);
    EXPECT_EQ(list.Items(), (Texts{"a", "c"}));
    // After the removal c has moved from index 2 to 1, and the search ignores case.
    EXPECT_EQ(list.Find("C"), 1);
    EXPECT_EQ(list.Find("b"), -1);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(StrListTest, SetOperationsIgnoreCase)
{
    // RemoveItemsOf takes away one match for each item of the other list: {x, y, x} without {x}
    // leaves {y, x}. In the second row b removes B, B then removes b, and q finds nothing.
    // KeepCommon does not count, so both x stay.
    struct Case {
        Texts list, other;
        Texts removedItemsOf, keptCommon;
    };
    const Case cases[] = {
        {{"x", "y", "x"}, {"x"}, {"y", "x"}, {"x", "x"}},
        {{"a", "B", "c", "b"}, {"b", "B", "q"}, {"a", "c"}, {"B", "b"}},
        {{"a"}, {}, {"a"}, {}},
        {{}, {"a"}, {}, {}},
    };
    for (const Case& c : cases) {
        // Both operations change the list in place, so each needs a fresh copy.
        StrList removed = Make(c.list), kept = Make(c.list);
        removed.RemoveItemsOf(Make(c.other));
        kept.KeepCommon(Make(c.other));
        EXPECT_EQ(removed.Items(), c.removedItemsOf) << Make(c.list).ToCommaText();
        EXPECT_EQ(kept.Items(), c.keptCommon) << Make(c.list).ToCommaText();
    }

    // The repeated a is deliberate: SameItems compares the lists as sets, so neither this repeat
    // nor the second b below makes a difference.
    const StrList abc = Make({"a", "b", "c", "a"});
    EXPECT_TRUE(abc.ContainsAll(Make({"C", "A"})));
    EXPECT_TRUE(abc.ContainsAll(StrList()));
    EXPECT_FALSE(abc.ContainsAll(Make({"a", "d"})));
    EXPECT_TRUE(abc.SameItems(Make({"B", "C", "A", "b"})));
    EXPECT_FALSE(abc.SameItems(Make({"a", "b"})));
    EXPECT_TRUE(abc.Contains("B"));

    StrList dups = Make({"Red", "blue", "RED", "Blue", "red", "green"});
    // The first occurrence stays, with its spelling and its place.
    dups.RemoveDuplicates();
    EXPECT_EQ(dups.Items(), (Texts{"Red", "blue", "green"}));

    // Each item is split at its commas and repeats are then dropped: "a,b" gives a and b, B
    // repeats b, and "a, d" adds just d.
    StrList nested = Make({"a,b", "B", "c", "a, d"});
    nested.Expand();
    EXPECT_EQ(nested.Items(), (Texts{"a", "b", "c", "d"}));
}

TEST(StrListTest, CommaTextAndNumberSets)
{
    StrList list;
    // Blanks around items go, while quotes protect a comma. Writing the list back puts quotes
    // around the item that needs them.
    list.SetFromCommaText("a,b , \"c,d\"");
    EXPECT_EQ(list.Items(), (Texts{"a", "b", "c,d"}));
    EXPECT_EQ(list.ToCommaText(), "a,b,\"c,d\"");
    // The result follows numeric order, not the order given; as texts, "12" would come before "7".
    list.SetFromIntSet({12, -3, 7});
    EXPECT_EQ(list.Items(), (Texts{"-3", "7", "12"}));
}

TEST(StrListTest, SortOrdersNumbersByValueAndTextsByBytes)
{
    struct Case {
        Texts items;
        bool descending;
        Texts sorted;
    };
    // Numbers come before texts and compare by value, so 9 precedes 10. Texts compare by byte,
    // which puts A before b and Alpha before alpha.
    const Case cases[] = {
        {{"10", "9", "b", "A"}, false, {"9", "10", "A", "b"}},
        {{"1", "3", "2"}, true, {"3", "2", "1"}},
        // Equal integer parts are equal: the order they came in is kept.
        {{"1.5", "1.2", "0"}, false, {"0", "1.5", "1.2"}},
        {{"1.2", "1.5", "0"}, false, {"0", "1.2", "1.5"}},
        // Trailing blanks still make a number; "-2" sorts by value.
        {{"5 ", "-2", "12"}, false, {"-2", "5 ", "12"}},
        {{"beta", "Alpha", "alpha"}, false, {"Alpha", "alpha", "beta"}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        StrList list = Make(c.items);
        list.Sort(c.descending);
        EXPECT_EQ(list.Items(), c.sorted) << Make(c.items).ToCommaText();
    }

    // Numbers and texts mixed give no consistent order; sorting must still
    // keep every item and stay within the list.
    StrList mixed;
    // Every third item, starting with the first, gets a letter: 0a, 1, 2, 3a and so on. The
    // remainder by 37 also brings in repeats.
    for (int i = 0; i < 400; ++i)
        mixed.Add(IntToStr(i % 37) + (i % 3 ? "" : "a"));
    const Texts before = mixed.Items();
    mixed.Sort();
    // Sorting both copies the plain way removes the order from the comparison, so it shows whether
    // an item was lost, doubled or altered.
    Texts a = before, b = mixed.Items();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST(StrListTest, ShuffleIsAPermutationFromTheProgramGenerator)
{
    Texts items;
    for (int i = 0; i < 30; ++i)
        items.push_back(IntToStr(i));
    // Seeding twice with the same value makes both shuffles draw the same numbers. Equal results
    // therefore show that Shuffle takes its randomness from this generator.
    SeedRand15(7);
    StrList first = Make(items);
    first.Shuffle();
    SeedRand15(7);
    StrList second = Make(items);
    second.Shuffle();
    EXPECT_EQ(first.Items(), second.Items());
    EXPECT_NE(first.Items(), items);
    // SameItems ignores repeats, so the count is needed as well: 30 distinct texts in a list of 30
    // can only be a permutation.
    EXPECT_TRUE(first.SameItems(Make(items)));
    EXPECT_EQ(first.GetCount(), 30);
}

TEST(StrListTest, FindStringNoCase)
{
    const Texts items{"Alpha", "beta", "BETA"};
    // Both beta and BETA match, and the lower index wins.
    EXPECT_EQ(FindStringNoCase(items, "BeTa"), 1);
    EXPECT_EQ(FindStringNoCase(items, "gamma"), -1);
    EXPECT_EQ(FindStringNoCase({}, ""), -1);
}

TEST(TextTableTest, RowPairsAndListings)
{
    TextTable t;
    // A row is known by its first two columns, compared without case. The third call is dropped
    // although its third column differs, which leaves three rows.
    t.AddRow("Speed", "10", "10", true);
    t.AddRow("Name", "Bob", "Alias", true);
    t.AddRow("speed", "10", "again", true); // same pair: not added
    t.AddRow("Speed", "12", "", true);
    EXPECT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.FindRowPair("NAME", "bob"), 1);
    EXPECT_EQ(t.FindRowPair("Speed", "12"), 2);
    EXPECT_EQ(t.FindRowPair("Speed", "Bob"), -1);
    // The third column appears in parentheses when it adds something: "10" repeats the value and
    // is left out, as is the empty one, but the blank before it remains.
    EXPECT_EQ(t.FormatRows(", "), "Speed: 10 , Name: Bob (Alias), Speed: 12 ");

    std::vector<CString> values{"bob"};
    // Values are appended to what the vector already holds, and the match ignores case, so Bob is
    // not added beside bob.
    t.GetColumnWhere(1, values, "");
    EXPECT_EQ(values, (Texts{"bob", "10", "12"}));
}
