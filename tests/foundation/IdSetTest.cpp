/*
 * Checks a set of whole numbers that can name its smallest free number from 1 up. Fixed cases
 * cover peeking, taking, removing and freezing, and a long pseudo-random run compares the set with
 * a std::set searched upward from 1. The last test mixes numbers far apart with a long dense run,
 * where membership, count and the next free number must still agree.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "foundation/IdSet.h"

TEST(IdSet, HandsOutSmallestFreeNumber)
{
    IdSet s;
    EXPECT_EQ(s.NextFreeId(), 1);
    EXPECT_EQ(s.NextFreeId(), 2);
    EXPECT_EQ(s.NextFreeId(), 3);
    s.Remove(2);
    // With true the call is a peek: 2 is reported twice and stays free until the plain call takes
    // it. As 3 is still in use, the search then goes on to 4.
    EXPECT_EQ(s.NextFreeId(true), 2);
    EXPECT_EQ(s.NextFreeId(true), 2);
    EXPECT_EQ(s.NextFreeId(), 2);
    EXPECT_EQ(s.NextFreeId(), 4);

    IdSet sparse;
    sparse.Add(5);
    sparse.Add(7);
    sparse.Add(-3); // numbers below 1 never block the search
    EXPECT_EQ(sparse.NextFreeId(), 1);
    sparse.Add(7);
    sparse.Remove(99);
    // The four are 5, 7, -3 and the 1 just handed out; the second 7 and the removal of 99 change
    // nothing.
    EXPECT_EQ(sparse.Count(), 4u);
}

TEST(IdSet, FrozenSetGivesNothingAndTakesNothing)
{
    IdSet s;
    s.Add(1);
    s.SetFrozen(true);
    EXPECT_EQ(s.NextFreeId(), 0);
    EXPECT_FALSE(s.Contains(2));
    // Clear works on a frozen set but leaves it frozen. That 1 was really dropped shows after
    // thawing, when it is handed out again.
    s.Clear();
    EXPECT_TRUE(s.IsFrozen());
    s.SetFrozen(false);
    EXPECT_EQ(s.NextFreeId(), 1);
}

// A long run of mixed edits, checked against a plain search from 1 after
// each; `spread` widens the numbers edited beyond the small ones.
void RunMixedEdits(int32_t spread)
{
    IdSet s;
    std::set<int32_t> ref;
    auto refNext = [&ref] {
        int32_t n = 1;
        while (ref.count(n))
            ++n;
        return n;
    };
    uint32_t seed = 12345;
    auto rnd = [&seed](uint32_t n) {
        // Unsigned arithmetic wraps, so a failing step can be repeated with the same seed.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 4000; ++step) {
        const uint32_t op = rnd(20);
        auto n = static_cast<int32_t>(rnd(80)) - 5;
        // With spread 0 the test stops before drawing, which also keeps rnd from dividing by zero.
        if (spread > 0 && rnd(3) == 0)
            n = static_cast<int32_t>(rnd(static_cast<uint32_t>(spread))) * (rnd(4) == 0 ? -1 : 1);
        if (op < 8) {
            const int32_t want = refNext();
            ASSERT_EQ(s.NextFreeId(), want) << step;
            ref.insert(want);
        } else if (op < 10) {
            ASSERT_EQ(s.NextFreeId(true), refNext()) << step;
        } else if (op < 14) {
            s.Remove(n);
            ref.erase(n);
        } else if (op < 19) {
            s.Add(n);
            ref.insert(n);
        } else if (rnd(10) == 0) {
            s.Clear();
            ref.clear();
        }
        ASSERT_EQ(s.Contains(n), ref.count(n) != 0) << step;
    }
    EXPECT_EQ(s.Count(), ref.size());
    for (int32_t n : ref)
        EXPECT_TRUE(s.Contains(n)) << n;
}

TEST(IdSet, FreeNumbersMatchASearchFromOneThroughAnyEdits)
{
    // Small numbers only, then numbers far apart and far beyond the count.
    for (int32_t spread : {0, 20000, 2000000000})
        RunMixedEdits(spread);
}

TEST(IdSet, NumbersFarOutKeepTheirPlace)
{
    IdSet s;
    s.Add(std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(s.Contains(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(s.NextFreeId(), 1);
    // Numbers that start far out move into the dense part as it grows.
    s.Add(30000);
    for (int i = 0; i < 5000; ++i)
        s.NextFreeId();
    s.Add(40000);
    EXPECT_TRUE(s.Contains(30000));
    EXPECT_TRUE(s.Contains(40000));
    // These are the maximum, 1, 30000, the 5000 numbers from 2 to 5001, and 40000.
    EXPECT_EQ(s.Count(), 5004u);
    s.Remove(30000);
    EXPECT_FALSE(s.Contains(30000));
    EXPECT_EQ(s.Count(), 5003u);
    EXPECT_EQ(s.NextFreeId(), 5002);
}
