#include "trains/EndCarGrid.h"

#include <algorithm>

namespace {

// Cells of 512 units hold a car's outline in one to four of them.
constexpr int kCellShift = 9;
// Far-apart cells may share a bucket; that only adds candidates.
constexpr uint32_t kBucketCount = 1024;
// An outline over more cells than this is a candidate for every look-up.
constexpr int64_t kMaxCells = 16;

} // namespace

// Two outlines meet (the strict test of the contact scan) only when the
// spans of their corners, taken in either order, share a point: so they
// share a cell too, whichever way round a rectangle's corners lie.
bool EndCarGrid::SpanOf(const CRect& r, Span& span)
{
    span.x0 = std::min(r.left, r.right) >> kCellShift;
    span.x1 = std::max(r.left, r.right) >> kCellShift;
    span.y0 = std::min(r.top, r.bottom) >> kCellShift;
    span.y1 = std::max(r.top, r.bottom) >> kCellShift;
    const int64_t cells = (int64_t{span.x1} - span.x0 + 1) * (int64_t{span.y1} - span.y0 + 1);
    return cells <= kMaxCells;
}

uint32_t EndCarGrid::BucketOf(int32_t cx, int32_t cy)
{
    const uint32_t h =
        static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
    return h & (kBucketCount - 1);
}

template <class Fn>
void EndCarGrid::ForEachBucket(const Span& span, Fn fn)
{
    for (int32_t cy = span.y0; cy <= span.y1; ++cy)
        for (int32_t cx = span.x0; cx <= span.x1; ++cx)
            fn(BucketOf(cx, cy));
}

void EndCarGrid::Clear()
{
    for (uint32_t b : m_used)
        m_buckets[b].clear();
    m_used.clear();
    m_wide.clear();
    m_slots = 0;
}

void EndCarGrid::Enter(int slot, const CRect& r)
{
    Span span;
    if (!SpanOf(r, span)) {
        m_wide.push_back(slot);
        return;
    }
    if (m_buckets.empty())
        m_buckets.resize(kBucketCount);
    ForEachBucket(span, [&](uint32_t b) {
        if (m_buckets[b].empty())
            m_used.push_back(b);
        m_buckets[b].push_back(slot);
    });
}

// One entry per covered cell, as Enter made them.
void EndCarGrid::Leave(int slot, const CRect& r)
{
    auto drop = [slot](std::vector<int32_t>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end())
            list.erase(it);
    };
    Span span;
    if (!SpanOf(r, span)) {
        drop(m_wide);
        return;
    }
    ForEachBucket(span, [&](uint32_t b) { drop(m_buckets[b]); });
}

void EndCarGrid::Insert(int slot, const CRect& r)
{
    Enter(slot, r);
    m_slots = std::max(m_slots, slot + 1);
}

void EndCarGrid::Move(int slot, const CRect& from, const CRect& to)
{
    // Most moves stay within the same cells on every side.
    if ((from.left >> kCellShift) == (to.left >> kCellShift) &&
        (from.top >> kCellShift) == (to.top >> kCellShift) &&
        (from.right >> kCellShift) == (to.right >> kCellShift) &&
        (from.bottom >> kCellShift) == (to.bottom >> kCellShift))
        return;
    Span a, b;
    const bool aCells = SpanOf(from, a);
    const bool bCells = SpanOf(to, b);
    if (aCells == bCells && (!aCells || a == b))
        return;
    Leave(slot, from);
    Enter(slot, to);
}

void EndCarGrid::Collect(const CRect& r, std::vector<int>& out) const
{
    out.clear();
    Span span;
    if (!SpanOf(r, span) || m_buckets.empty()) {
        // Too wide to look up by cells (or nothing entered in any): all slots.
        for (int slot = 0; slot < m_slots; ++slot)
            out.push_back(slot);
        return;
    }
    ForEachBucket(span, [&](uint32_t b) {
        for (int32_t slot : m_buckets[b])
            out.push_back(slot);
    });
    for (int32_t slot : m_wide)
        out.push_back(slot);
    if (out.size() < 2)
        return;
    // A look-up mostly finds a handful of slots: sorted in place.
    if (out.size() <= 16) {
        for (size_t i = 1; i < out.size(); ++i) {
            const int v = out[i];
            size_t j = i;
            for (; j > 0 && out[j - 1] > v; --j)
                out[j] = out[j - 1];
            out[j] = v;
        }
    } else {
        std::sort(out.begin(), out.end());
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
