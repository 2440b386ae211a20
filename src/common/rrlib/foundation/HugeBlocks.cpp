#include "foundation/HugeBlocks.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

void* MapHugeBlock(size_t bytes)
{
    const size_t size = HugeBlockSize(bytes);
    // Mapped with a huge page to spare, then trimmed to whole huge pages.
    void* raw = mmap(nullptr, size + kHugePageSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t at = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    if (at > start)
        munmap(raw, at - start);
    if (const size_t tail = start + size + kHugePageSize - (at + size); tail > 0)
        munmap(reinterpret_cast<void*>(at + size), tail);
    madvise(reinterpret_cast<void*>(at), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(at);
}

void UnmapHugeBlock(void* block, size_t bytes)
{
    if (block)
        munmap(block, HugeBlockSize(bytes));
}
