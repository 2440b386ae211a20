#include "foundation/HugeBlocks.h"

#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

// Enough for the tree of a large layout and the blocks of its objects;
// larger blocks always go back. Reading one file needs a block or two of
// each size its objects come in, so the count is not what limits.
constexpr size_t kKeptBytes = size_t{32} << 20;
constexpr int kKeptBlocks = 16;

struct Kept {
    void* block = nullptr;
    size_t size = 0;
    uint64_t age = 0; // when it was kept: the oldest goes first
};

struct KeptBlocks {
    std::mutex lock;
    Kept blocks[kKeptBlocks];
    size_t bytes = 0;
    uint64_t clock = 0;
};

KeptBlocks& TheKeptBlocks()
{
    // Never destroyed: blocks may be given back by static objects after it.
    static auto* kept = new KeptBlocks;
    return *kept;
}

void* TakeKept(size_t size)
{
    KeptBlocks& kept = TheKeptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    for (Kept& k : kept.blocks)
        if (k.block && k.size == size) {
            void* block = k.block;
            k = Kept();
            kept.bytes -= size;
            return block;
        }
    return nullptr;
}

Kept* OldestKept(KeptBlocks& kept)
{
    Kept* oldest = nullptr;
    for (Kept& k : kept.blocks)
        if (k.block && (!oldest || k.age < oldest->age))
            oldest = &k;
    return oldest;
}

Kept* FreeSlot(KeptBlocks& kept)
{
    for (Kept& k : kept.blocks)
        if (!k.block)
            return &k;
    return nullptr;
}

// Keeps the block, giving the oldest kept ones back to make room: the block
// just freed is the likeliest to be asked for again (the next file read
// needs what the last one did), and one of the same size may be kept already.
bool Keep(void* block, size_t size)
{
    if (size > kKeptBytes)
        return false;
    KeptBlocks& kept = TheKeptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    Kept* slot = FreeSlot(kept);
    while (!slot || kept.bytes + size > kKeptBytes) {
        Kept* oldest = OldestKept(kept);
        munmap(oldest->block, oldest->size);
        kept.bytes -= oldest->size;
        *oldest = Kept();
        slot = FreeSlot(kept);
    }
    *slot = Kept{block, size, ++kept.clock};
    kept.bytes += size;
    return true;
}

} // namespace

void* MapHugeBlock(size_t bytes)
{
    const size_t size = HugeBlockSize(bytes);
    if (void* block = TakeKept(size))
        return block;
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
    if (!block)
        return;
    const size_t size = HugeBlockSize(bytes);
    if (!Keep(block, size))
        munmap(block, size);
}

void ReleaseKeptHugeBlocks()
{
    KeptBlocks& kept = TheKeptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    for (Kept& k : kept.blocks)
        if (k.block) {
            munmap(k.block, k.size);
            k = Kept();
        }
    kept.bytes = 0;
}
