// Memory straight from the system in blocks aligned to huge pages and
// advised to be backed by them: a large structure built in one go then costs
// a page fault per 2 MiB instead of one per 4 KiB page it touches. A few
// blocks given back are kept for the next of the same size, so that reading
// one file after another faults (and waits for the kernel to find huge
// pages) only the first time.
#pragma once

#include <cstddef>

constexpr size_t kHugePageSize = size_t{2} << 20;

// `bytes` rounded up to whole huge pages.
constexpr size_t HugeBlockSize(size_t bytes)
{
    return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

// A block of HugeBlockSize(bytes), aligned to a huge page; throws
// std::bad_alloc when none is left. Its content is undefined (a kept block
// holds what it held).
void* MapHugeBlock(size_t bytes);
// Gives back a block from MapHugeBlock with the same `bytes`.
void UnmapHugeBlock(void* block, size_t bytes);
// Gives the kept blocks back to the system.
void ReleaseKeptHugeBlocks();
