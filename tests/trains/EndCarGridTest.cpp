/*
 * Holds a cell grid of car outlines against a brute-force search. A plain vector mirrors the grid,
 * its index being the slot number, and inserts and moves are made in both. A query is then
 * compared with a scan of the whole vector: in the random test the grid may offer too many slots
 * but must not miss one that overlaps. A second test pins exact results for a few rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "trains/EndCarGrid.h"

namespace {

// The contact scan's own outline test; the grid must never leave out a slot
// that passes it.
bool Overlap(const CRect& a, const CRect& b)
{
    // The strict comparisons count touching edges as apart, yet a rectangle of no width, or with
    // swapped corners, still meets one that surrounds it, so the grid has to offer those too.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRect RandomRect(std::mt19937& rng)
{
    std::uniform_int_distribution<int> pos(-3000, 3000);
    // Sizes below zero make the default case yield swapped corners as well.
    std::uniform_int_distribution<int> size(-50, 300);
    std::uniform_int_distribution<int> kind(0, 19);
    const int x = pos(rng), y = pos(rng);
    switch (kind(rng)) {
    case 0: return CRect();                                 // never placed
    case 1: return CRect(x, y, x, y + size(rng));           // no width
    case 2: return CRect(x, y, x - 200, y - 120);           // corners the other way round
    case 3: return CRect(x - 20000, y, x + 20000, y + 100); // over many cells
    default: return CRect(x, y, x + size(rng), y + size(rng));
    }
}

void ExpectCovers(const EndCarGrid& grid, const std::vector<CRect>& rects, const CRect& query)
{
    std::vector<int> got;
    grid.Collect(query, got);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    // A rectangle lying in several cells must still come out once.
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
    for (int slot = 0; slot < static_cast<int>(rects.size()); ++slot) {
        if (Overlap(query, rects[slot])) {
            EXPECT_TRUE(std::binary_search(got.begin(), got.end(), slot))
                << "slot " << slot << " left out";
        }
    }
}

} // namespace

TEST(EndCarGridTest, EveryMeetingOutlineIsACandidateAfterInsertsAndMoves)
{
    std::mt19937 rng(7);
    EndCarGrid grid;
    for (int round = 0; round < 3; ++round) {
        grid.Clear();
        std::vector<CRect> rects;
        for (int slot = 0; slot < 300; ++slot) {
            rects.push_back(RandomRect(rng));
            grid.Insert(slot, rects.back());
        }
        for (int q = 0; q < 200; ++q)
            ExpectCovers(grid, rects, RandomRect(rng));
        // Small steps, as a tick moves a car, and jumps across the plane.
        std::uniform_int_distribution<int> step(-3, 3);
        std::uniform_int_distribution<size_t> pick(0, rects.size() - 1);
        for (int m = 0; m < 2000; ++m) {
            const size_t slot = pick(rng);
            CRect to = m % 10 == 0 ? RandomRect(rng) : rects[slot];
            if (m % 10 != 0)
                to.OffsetRect(step(rng) * 60, step(rng) * 60);
            // The grid is told the old outline, so the mirror may change only afterwards.
            grid.Move(static_cast<int>(slot), rects[slot], to);
            rects[slot] = to;
            if (m % 20 == 0)
                ExpectCovers(grid, rects, RandomRect(rng));
        }
        for (const CRect& r : rects)
            ExpectCovers(grid, rects, r);
    }
}

TEST(EndCarGridTest, FarOutlinesAreLeftOutAndAHugeQueryTakesAll)
{
    EndCarGrid grid;
    grid.Insert(0, CRect(0, 0, 100, 100));
    grid.Insert(1, CRect(5000, 5000, 5100, 5100));
    grid.Insert(2, CRect(-9000, 0, 9000, 100)); // over many cells
    std::vector<int> got;
    grid.Collect(CRect(50, 50, 150, 150), got);
    EXPECT_EQ(got, (std::vector<int>{0, 2}));
    // The vector still holds 0 and 2 here, so Collect has to replace the contents, not append.
    grid.Collect(CRect(-100000, -100000, 100000, 100000), got);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
    grid.Clear();
    grid.Collect(CRect(50, 50, 150, 150), got);
    EXPECT_TRUE(got.empty());
}
