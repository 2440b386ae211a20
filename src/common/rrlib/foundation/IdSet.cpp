#include "foundation/IdSet.h"

#include <limits>

int32_t IdSet::NextFreeId(bool peek)
{
    if (m_frozen)
        return 0;
    // Walk the ordered numbers from the floor up to the first gap.
    int32_t want = m_gapFloor;
    for (auto it = m_ids.lower_bound(want); it != m_ids.end() && *it == want; ++it) {
        if (want == std::numeric_limits<int32_t>::max()) {
            m_gapFloor = want;
            return 0;
        }
        ++want;
    }
    m_gapFloor = want;
    if (!peek) {
        m_ids.insert(want);
        if (want < std::numeric_limits<int32_t>::max())
            m_gapFloor = want + 1;
    }
    return want;
}
