// Row numbers of the row-numbered operations grids: after rows are copied
// or deleted every row is numbered again, so that the numbers stay 1..n and
// each copy comes right after the row it copies.
#pragma once

#include <cstdint>
#include <set>

class IObjManager;

// The copies carry the negated number of the row they copy; copiedIds are
// the numbers of those rows. A row numbered n moves up by the copied rows
// below it, its copy one further; rows numbered 0 keep it. The manager's
// number set is made afresh.
void RenumberAfterCopies(IObjManager& manager, const std::set<int32_t>& copiedIds);
// A row numbered n moves down by the deleted numbers below it. The
// manager's number set is made afresh.
void RenumberAfterDelete(IObjManager& manager, const std::set<int32_t>& deletedIds);
