// The taken numbers of one kind of object; hands out the smallest free one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class IdSet {
public:
    IdSet() = default;

    void Add(int32_t id);
    void Remove(int32_t id);
    bool Contains(int32_t id) const
    {
        if (id >= 0 && static_cast<size_t>(id) < BitCount())
            return (m_bits[Word(id)] & Bit(id)) != 0;
        return !m_far.empty() && m_far.count(id) != 0;
    }
    void Clear();
    void SetFrozen(bool frozen) { m_frozen = frozen; }
    bool IsFrozen() const { return m_frozen; }
    size_t Count() const { return m_count; }

    // The smallest free number from 1, taken unless peeking; 0 while frozen
    // or when every positive number is taken.
    int32_t NextFreeId(bool peek = false);

private:
    static size_t Word(int32_t id) { return static_cast<size_t>(id) / 64; }
    static uint64_t Bit(int32_t id) { return uint64_t{1} << (static_cast<uint32_t>(id) % 64); }
    size_t BitCount() const { return m_bits.size() * 64; }
    void GrowBits(size_t bits);
    // The first number from `from` on that the bitmap does not hold.
    int64_t FirstClearBit(int64_t from) const;

    // Numbers are mostly small and dense: a bit each, from 0. The rest
    // (negative, or far beyond the count) are kept in the ordered set. No
    // number is in both.
    std::vector<uint64_t> m_bits;
    std::set<int32_t> m_far;
    size_t m_count = 0;
    // Every number from 1 below this is taken, so the search for a free one
    // starts here; without it, numbering n new objects costs n squared.
    int32_t m_gapFloor = 1;
    bool m_frozen = false;
};
