#include <gtest/gtest.h>

#include "IdSet.h"

TEST(IdSet, HandsOutSmallestFreeNumber)
{
    IdSet s;
    EXPECT_EQ(s.NextFreeId(), 1);
    EXPECT_EQ(s.NextFreeId(), 2);
    EXPECT_EQ(s.NextFreeId(), 3);
    s.Remove(2);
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
    EXPECT_EQ(sparse.Count(), 4u);
}

TEST(IdSet, FrozenSetGivesNothingAndTakesNothing)
{
    IdSet s;
    s.Add(1);
    s.SetFrozen(true);
    EXPECT_EQ(s.NextFreeId(), 0);
    EXPECT_FALSE(s.Contains(2));
    s.Clear();
    EXPECT_TRUE(s.IsFrozen());
    s.SetFrozen(false);
    EXPECT_EQ(s.NextFreeId(), 1);
}
