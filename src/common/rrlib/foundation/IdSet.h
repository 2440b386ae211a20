// The taken numbers of one kind of object; hands out the smallest free one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

class IdSet {
public:
    IdSet() = default;

    // Numbers mostly come in rising order; the hint makes those constant time.
    void Add(int32_t id) { m_ids.emplace_hint(m_ids.end(), id); }
    void Remove(int32_t id)
    {
        m_ids.erase(id);
        if (id >= 1 && id < m_gapFloor)
            m_gapFloor = id;
    }
    bool Contains(int32_t id) const { return m_ids.count(id) != 0; }
    void Clear()
    {
        m_ids.clear();
        m_gapFloor = 1;
    }
    void SetFrozen(bool frozen) { m_frozen = frozen; }
    bool IsFrozen() const { return m_frozen; }
    size_t Count() const { return m_ids.size(); }

    // The smallest free number from 1, taken unless peeking; 0 while frozen
    // or when every positive number is taken.
    int32_t NextFreeId(bool peek = false);

private:
    std::set<int32_t> m_ids;
    // Every number from 1 below this is taken, so the search for a free one
    // starts here; without it, numbering n new objects costs n squared.
    int32_t m_gapFloor = 1;
    bool m_frozen = false;
};
