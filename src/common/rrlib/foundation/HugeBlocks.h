// Memory straight from the system in blocks aligned to huge pages and
// advised to be backed by them: a large structure built in one go then costs
// a page fault per 2 MiB instead of one per 4 KiB page it touches.
#pragma once

#include <cstddef>

constexpr size_t kHugePageSize = size_t{2} << 20;

// `bytes` rounded up to whole huge pages.
constexpr size_t HugeBlockSize(size_t bytes)
{
    return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

// A block of HugeBlockSize(bytes), aligned to a huge page, whose pages are
// given zeroed on first touch; throws std::bad_alloc when none is left.
void* MapHugeBlock(size_t bytes);
// Gives back a block from MapHugeBlock with the same `bytes`.
void UnmapHugeBlock(void* block, size_t bytes);
