#include "IdSet.h"

#include <limits>

int32_t IdSet::NextFreeId(bool peek)
{
    if (m_frozen)
        return 0;
    // Walk the ordered numbers from 1 up to the first gap.
    int32_t want = 1;
    for (auto it = m_ids.lower_bound(1); it != m_ids.end() && *it == want; ++it) {
        if (want == std::numeric_limits<int32_t>::max())
            return 0;
        ++want;
    }
    if (!peek)
        m_ids.insert(want);
    return want;
}
