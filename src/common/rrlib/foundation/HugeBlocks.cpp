#include "foundation/HugeBlocks.h"

#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

// Enough for the tree of a large layout and the first blocks of its objects;
// larger blocks always go back.
constexpr size_t kKeptBytes = size_t{32} << 20;
constexpr int kKeptBlocks = 4;

struct Kept {
    void* block = nullptr;
    size_t size = 0;
};

struct KeptBlocks {
    std::mutex lock;
    Kept blocks[kKeptBlocks];
    size_t bytes = 0;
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

bool Keep(void* block, size_t size)
{
    KeptBlocks& kept = TheKeptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (kept.bytes + size > kKeptBytes)
        return false;
    for (Kept& k : kept.blocks)
        if (!k.block) {
            k = Kept{block, size};
            kept.bytes += size;
            return true;
        }
    return false;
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
