/*
 * Checks an ordered queue of texts: reading and writing comma lists, filtering by sets, removing,
 * shuffling and merging, and then ApplyListOperation, which works on a comma list held as plain
 * text. Q, V and S build a queue, a vector and a set from literals, so that input and expected
 * result stand side by side. Results are mostly compared as vectors because these show order,
 * spelling and repeats, while the queue's own matching ignores case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Services.h"
#include "foundation/StrQueue.h"

namespace str_queue_test {

namespace {

// Each literal is pushed as one item without being read as a comma list, so "x, y" stays whole.
// The merge test relies on this.
StrQueue Q(std::initializer_list<const char*> items)
{
    StrQueue q;
    for (const char* s : items)
        q.push_back(s);
    return q;
}

StringVector V(std::initializer_list<const char*> items)
{
    StringVector v;
    for (const char* s : items)
        v.emplace_back(s);
    return v;
}

StrSet S(std::initializer_list<const char*> items)
{
    return StrSetFromVector(V(items));
}

} // namespace

TEST(StrQueueTest, CommaTextAndEmptyItems)
{
    StrQueue q;
    // Blanks around items are trimmed, quotes protect the comma, and the gap between two commas
    // becomes an empty item.
    q.SetFromCommaList(" a ,,\"b, c\", d");
    EXPECT_EQ(q.ToVector(), V({"a", "", "b, c", "d"}));
    EXPECT_EQ(q.ToCommaList(), "a,,\"b, c\",d");
    // The empty item is left out of the set, and Contains denies it, yet CountOf still counts it.
    EXPECT_EQ(StrSetToVector(q.ToStrSet()), V({"a", "b, c", "d"}));
    EXPECT_FALSE(q.Contains(""));
    EXPECT_TRUE(q.Contains("B, C"));
    EXPECT_EQ(q.CountOf(""), 1);
    EXPECT_EQ(q.Front(), "a");
    EXPECT_EQ(q.Back(), "d");

    StrQueue empty;
    // An empty queue answers with an empty text, where front() on a standard container would be
    // undefined.
    EXPECT_EQ(empty.Front(), "");
    EXPECT_EQ(empty.Back(), "");
    EXPECT_EQ(empty.ToCommaList(), "");

    // A set member holding a comma is split by the reading.
    q.SetFromStrSet(S({"x, y", "z"}));
    EXPECT_EQ(q.ToVector(), V({"x", "y", "z"}));
}

TEST(StrQueueTest, CopyAndFilter)
{
    const StrQueue src = Q({"a", "B", "c", "b"});
    StrQueue copy(src);
    EXPECT_EQ(copy, src);
    // The flag inverts the filter: false keeps the set's members, true keeps the others. Either
    // way b also stands for B.
    EXPECT_EQ(StrQueue(src, S({"b"}), false).ToVector(), V({"B", "b"}));
    EXPECT_EQ(StrQueue(src, S({"b"}), true).ToVector(), V({"a", "c"}));

    StrQueue q = src;
    q.KeepOnlyMembers(S({"A", "C"}));
    // The items keep the queue's spelling, not that of the set.
    EXPECT_EQ(q.ToVector(), V({"a", "c"}));
    q = src;
    q.RemoveMembers(S({"b"}));
    EXPECT_EQ(q.ToVector(), V({"a", "c"}));

    q = Q({"a"});
    // Source and target are the same object, so a loop running to the live end would keep meeting
    // the items it had just added.
    q.AppendAll(q);
    EXPECT_EQ(q.ToVector(), V({"a", "a"}));
}

TEST(StrQueueTest, RemoveCountAndDuplicates)
{
    StrQueue q = Q({"x", "Y", "x", "y"});
    EXPECT_EQ(q.CountOf("X"), 2);
    // One call removes the first match alone: the x at index 0 goes and the one at index 2 stays.
    // Case is ignored, so the later "y" takes Y.
    q.Remove("x");
    EXPECT_EQ(q.ToVector(), V({"Y", "x", "y"}));
    q.Remove("y");
    EXPECT_EQ(q.ToVector(), V({"x", "y"}));
    q.Remove("absent");
    EXPECT_EQ(q.size(), 2u);

    q = Q({"B", "a", "b", "A", "c"});
    q.RemoveDuplicates();
    EXPECT_EQ(q.ToVector(), V({"B", "a", "c"}));

    // The comparison treats both queues as sets without case, and repeats and empty items do not
    // count. The two failing pairs show that it works in both directions.
    EXPECT_TRUE(Q({"a", "b", "b"}).HasSameItems(Q({"B", "A"})));
    EXPECT_TRUE(Q({"a", ""}).HasSameItems(Q({"A"})));
    EXPECT_FALSE(Q({"a", "b"}).HasSameItems(Q({"a"})));
    EXPECT_FALSE(Q({"a"}).HasSameItems(Q({"a", "c"})));
}

TEST(StrQueueTest, ShuffleIsAUniformPermutation)
{
    // A fixed seed makes the counts below the same on each run, so the tolerance cannot fail by
    // chance.
    SeedRand15(12345);
    const StrQueue src = Q({"a", "b", "c"});
    std::map<CString, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        StrQueue q = src;
        q.Shuffle();
        StringVector v = q.ToVector();
        StringVector sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, V({"a", "b", "c"}));
        ++seen[JoinCommaList(v)];
    }
    // Three items have 3! = 6 orders. The size is checked first because the loop visits orders
    // that occurred and would not notice an absent one. Each should come up about 1000 times, and
    // 1000 / 5 allows 200 either way.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, rounds / 6, rounds / 6 / 5) << order;

    StrQueue one = Q({"only"});
    one.Shuffle();
    EXPECT_EQ(one.ToVector(), V({"only"}));
}

TEST(StrQueueTest, MergeLists)
{
    const StrQueue first = Q({"a", "b"});
    const StrQueue second = Q({"B", "c"});
    // The first list leads, then come the queue's own remaining items, then those of the second.
    // In the next line a and b come from the first, m is left of the queue's own, B repeats b, and
    // c follows.
    EXPECT_EQ(StrQueue().MergeLists(first, second).ToVector(), V({"a", "b", "c"}));
    EXPECT_EQ(Q({"m", "a"}).MergeLists(first, second).ToVector(), V({"a", "b", "m", "c"}));
    EXPECT_EQ(StrQueue().MergeLists(StrQueue(), StrQueue()).size(), 0u);
    // Quotes go, so an item holding a comma comes back as two.
    EXPECT_EQ(Q({"x, y"}).MergeLists(StrQueue(), Q({"z"})).ToVector(), V({"x", "y", "z"}));
}

TEST(StrQueueTest, ApplyListOperationTable)
{
    // get1 and get2 return an item, or an empty text when there is none, and an operation the
    // function does not know gives an empty text too. The others return the new list: rmv drops
    // the front item, and add discards empty items on the way and quotes an added item that holds
    // a comma.
    struct {
        const char* list;
        const char* op;
        const char* item;
        const char* want;
    } cases[] = {
        {"A,B,C", "get1", "", "A"},
        {"A,B,C", "GET2", "", "B"},
        {"", "get1", "", ""},
        {"A", "get2", "", ""},
        {"A,B", "GET", "", ""},
        {"A,B,C", "rmvadd", "A", "B,C,A"},
        {"", "RMVADD", "X", "X"},
        {"A,B", "add", "C", "A,B,C"},
        {" A , ,, B ", "ADD", "C", "A,B,C"},
        {"A", "ADD", "x, y", "A,\"x, y\""},
        {"A,B", "rmv", "", "B"},
        {"", "RMV", "", ""},
        {"A,B", "swap", "C", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyListOperation(c.list, c.op, c.item), c.want) << c.list << " " << c.op;

    // The rotation reads back item by item.
    CString route = "Yard,Mill,Mine";
    // The inner call reads Yard before the list changes; the outer one then takes it off the front
    // and appends it, giving Mill,Mine,Yard.
    route = ApplyListOperation(route, "rmvadd", ApplyListOperation(route, "get1", ""));
    EXPECT_EQ(ApplyListOperation(route, "get1", ""), "Mill");
}

} // namespace str_queue_test
