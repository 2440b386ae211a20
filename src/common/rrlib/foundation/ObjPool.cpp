#include "foundation/ObjPool.h"

#include <cstdint>
#include <mutex>
#include <new>

#include "foundation/HugeBlocks.h"

// Under the address sanitizer every object comes from the heap, which the
// sanitizer watches.
#if defined(__SANITIZE_ADDRESS__)
#define VM_OBJPOOL_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_OBJPOOL_HEAP_ONLY 1
#endif
#endif

namespace {

constexpr size_t kBlockSize = kHugePageSize;
constexpr size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr size_t kSizes = ObjPool::kLargest / kGrain;

// The head of a block, at its start: the block of a slot is found by
// rounding its address down to the block size.
struct Block {
    Block* prev; // in the list of blocks of its size that have room
    Block* next;
    void* freeSlots; // given back, each holding the next
    size_t slotSize;
    size_t fresh; // offset of the first slot never handed out
    size_t live;  // slots in use
    bool listed;  // in the list of blocks with room
};

constexpr size_t kFirstSlot = (sizeof(Block) + kGrain - 1) / kGrain * kGrain;

struct SlotSize {
    Block* roomy = nullptr; // blocks with a slot free
    int empty = 0;          // blocks of this size holding no object
};

struct Pool {
    std::mutex lock;
    SlotSize sizes[kSizes];
    size_t blocks = 0;
};

Pool& ThePool()
{
    // Never destroyed: objects of static lifetime may be freed after it.
    static auto* pool = new Pool;
    return *pool;
}

// Where every object comes from the heap, some of these go unused.
[[maybe_unused]] bool HasRoom(const Block* b)
{
    return b->freeSlots || b->fresh + b->slotSize <= kBlockSize;
}

[[maybe_unused]] void Link(SlotSize& s, Block* b)
{
    b->prev = nullptr;
    b->next = s.roomy;
    if (s.roomy)
        s.roomy->prev = b;
    s.roomy = b;
    b->listed = true;
}

void Unlink(SlotSize& s, Block* b)
{
    if (b->prev)
        b->prev->next = b->next;
    else
        s.roomy = b->next;
    if (b->next)
        b->next->prev = b->prev;
    b->prev = b->next = nullptr;
    b->listed = false;
}

[[maybe_unused]] Block* NewBlock(Pool& pool, size_t slotSize)
{
    auto* b = new (MapHugeBlock(kBlockSize)) Block{};
    b->slotSize = slotSize;
    b->fresh = kFirstSlot;
    ++pool.blocks;
    return b;
}

void DropBlock(Pool& pool, SlotSize& s, Block* b)
{
    Unlink(s, b);
    --s.empty;
    --pool.blocks;
    UnmapHugeBlock(b, kBlockSize);
}

} // namespace

void* ObjPool::Allocate(size_t bytes)
{
#ifdef VM_OBJPOOL_HEAP_ONLY
    return ::operator new(bytes);
#else
    if (bytes > kLargest)
        return ::operator new(bytes);
    const size_t index = bytes == 0 ? 0 : (bytes - 1) / kGrain;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    SlotSize& s = pool.sizes[index];
    Block* b = s.roomy;
    if (!b) {
        b = NewBlock(pool, (index + 1) * kGrain);
        Link(s, b);
        ++s.empty;
    }
    if (b->live == 0)
        --s.empty;
    void* p = b->freeSlots;
    if (p) {
        b->freeSlots = *static_cast<void**>(p);
    } else {
        p = reinterpret_cast<char*>(b) + b->fresh;
        b->fresh += b->slotSize;
    }
    ++b->live;
    if (!HasRoom(b))
        Unlink(s, b);
    return p;
#endif
}

void ObjPool::Free(void* p, size_t bytes) noexcept
{
#ifdef VM_OBJPOOL_HEAP_ONLY
    ::operator delete(p, bytes);
#else
    if (!p)
        return;
    if (bytes > kLargest) {
        ::operator delete(p, bytes);
        return;
    }
    auto* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~(kBlockSize - 1));
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    SlotSize& s = pool.sizes[(b->slotSize / kGrain) - 1];
    *static_cast<void**>(p) = b->freeSlots;
    b->freeSlots = p;
    if (!b->listed)
        Link(s, b);
    if (--b->live > 0)
        return;
    // Empty: handed out again from its start, in order, as a fresh block.
    b->freeSlots = nullptr;
    b->fresh = kFirstSlot;
    ++s.empty;
    if (s.empty > 1)
        DropBlock(pool, s, b);
#endif
}

void ObjPool::ReleaseUnused()
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    for (SlotSize& s : pool.sizes)
        for (Block* b = s.roomy; b;) {
            Block* next = b->next;
            if (b->live == 0)
                DropBlock(pool, s, b);
            b = next;
        }
}

bool ObjPool::Pooled()
{
#ifdef VM_OBJPOOL_HEAP_ONLY
    return false;
#else
    return true;
#endif
}

size_t ObjPool::BlockCount()
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    return pool.blocks;
}
