// A coarse grid over numbered outlines (the end cars of a tick), so that the
// contact scan looks only at outlines near the moving car instead of at all
// of them. Outlines are entered by slot number; a look-up answers every slot
// whose outline may meet the rectangle, in ascending order, and possibly a
// few more that the caller's exact test turns away.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"

class EndCarGrid {
public:
    void Clear();
    void Insert(int slot, const CRect& r);
    // The slot's outline changed from one rectangle to the other.
    void Move(int slot, const CRect& from, const CRect& to);
    // Replaces out with the slots that may meet r, ascending, each once.
    void Collect(const CRect& r, std::vector<int>& out) const;

private:
    // The cells a rectangle covers, both ends included.
    struct Span {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Span&) const = default;
    };
    // False when the rectangle covers too many cells to enter it in each.
    static bool SpanOf(const CRect& r, Span& span);
    static uint32_t BucketOf(int32_t cx, int32_t cy);
    template <class Fn>
    static void ForEachBucket(const Span& span, Fn fn);
    void Enter(int slot, const CRect& r);
    void Leave(int slot, const CRect& r);

    std::vector<std::vector<int32_t>> m_buckets;
    std::vector<uint32_t> m_used; // buckets that were filled since Clear
    std::vector<int32_t> m_wide;  // slots entered in no cell: always candidates
    int32_t m_slots = 0;          // one past the highest slot entered
};
