#include "foundation/IdSet.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr int64_t kIdLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;

// The bitmap may cover this many numbers: a byte per number held, and some
// to start with, keeps it small next to the objects yet covers lists
// numbered from 1 with gaps.
size_t BitLimit(size_t count)
{
    return std::min<size_t>(8 * count + 8192, kIdLimit);
}

} // namespace

void IdSet::GrowBits(size_t bits)
{
    m_bits.resize((bits + 63) / 64, 0);
    // Numbers now inside the bitmap move there, so that each is in one place.
    auto it = m_far.lower_bound(0);
    while (it != m_far.end() && static_cast<size_t>(*it) < BitCount()) {
        m_bits[Word(*it)] |= Bit(*it);
        it = m_far.erase(it);
    }
}

void IdSet::Add(int32_t id)
{
    if (id >= 0 && static_cast<size_t>(id) >= BitCount()) {
        const size_t limit = BitLimit(m_count + 1);
        if (static_cast<size_t>(id) < limit)
            GrowBits(std::max<size_t>(size_t(id) + 1, std::min(2 * BitCount(), limit)));
    }
    if (id >= 0 && static_cast<size_t>(id) < BitCount()) {
        uint64_t& word = m_bits[Word(id)];
        if (!(word & Bit(id))) {
            word |= Bit(id);
            ++m_count;
        }
    } else if (m_far.insert(id).second) {
        ++m_count;
    }
}

void IdSet::Remove(int32_t id)
{
    if (id >= 0 && static_cast<size_t>(id) < BitCount()) {
        uint64_t& word = m_bits[Word(id)];
        if (word & Bit(id)) {
            word &= ~Bit(id);
            --m_count;
        }
    } else if (!m_far.empty() && m_far.erase(id) != 0) {
        --m_count;
    }
    if (id >= 1 && id < m_gapFloor)
        m_gapFloor = id;
}

void IdSet::Clear()
{
    m_bits.clear();
    m_far.clear();
    m_count = 0;
    m_gapFloor = 1;
}

int64_t IdSet::FirstClearBit(int64_t from) const
{
    size_t w = static_cast<size_t>(from) / 64;
    if (w >= m_bits.size())
        return from;
    // The bits below `from` in its word count as taken.
    uint64_t free = ~m_bits[w] & (~uint64_t{0} << (from % 64));
    while (free == 0) {
        if (++w == m_bits.size())
            return static_cast<int64_t>(BitCount());
        free = ~m_bits[w];
    }
    return static_cast<int64_t>(w * 64) + std::countr_zero(free);
}

int32_t IdSet::NextFreeId(bool peek)
{
    if (m_frozen)
        return 0;
    int64_t want = m_gapFloor;
    for (;;) {
        want = FirstClearBit(want);
        if (want >= kIdLimit) {
            m_gapFloor = std::numeric_limits<int32_t>::max();
            return 0;
        }
        if (m_far.empty() || m_far.count(static_cast<int32_t>(want)) == 0)
            break;
        ++want;
    }
    const auto id = static_cast<int32_t>(want);
    m_gapFloor = id;
    if (!peek) {
        Add(id);
        if (id < std::numeric_limits<int32_t>::max())
            m_gapFloor = id + 1;
    }
    return id;
}
