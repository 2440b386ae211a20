/*
 * Renumbers a manager's rows in place after a copy or a delete: both functions clear the id set,
 * walk the rows once, shift each number by how many of the given ids lie below it, and refill the
 * set.
 */
#include "kit/GridRowIds.h"

#include <iterator>

#include "foundation/IdSet.h"
#include "foundation/ObjManager.h"

namespace {

int32_t CountBelow(const std::set<int32_t>& ids, int32_t n)
{
    return static_cast<int32_t>(std::distance(ids.begin(), ids.lower_bound(n)));
}

} // namespace

void RenumberAfterCopies(IObjManager& manager, const std::set<int32_t>& copiedIds)
{
    IdSet& used = manager.GetIdSet();
    used.Clear();
    for (int i = 0; i < manager.GetCount(); ++i) {
        ManagedObj& row = manager.GetAt(i);
        // With copied ids 2 and 4, row 4 becomes 4 + 1 = 5 and its copy, numbered -4, becomes 4 +
        // 1 + 1 = 6.
        if (row.id > 0)
            row.id += CountBelow(copiedIds, row.id);
        else if (row.id < 0)
            row.id = -row.id + CountBelow(copiedIds, -row.id) + 1;
        if (row.id != 0)
            used.Add(row.id);
    }
}

void RenumberAfterDelete(IObjManager& manager, const std::set<int32_t>& deletedIds)
{
    IdSet& used = manager.GetIdSet();
    used.Clear();
    for (int i = 0; i < manager.GetCount(); ++i) {
        ManagedObj& row = manager.GetAt(i);
        if (row.id <= 0)
            continue;
        row.id -= CountBelow(deletedIds, row.id);
        used.Add(row.id);
    }
}
