// Memory for the many small objects of a layout (track pieces, junctions,
// scenery, cars): slots of one size per block, the blocks in huge pages.
// Reading a large layout then neither asks the heap once per object nor
// faults once per small page it fills. A block that empties goes back to the
// system, but for one kept for each slot size, so that an object made and
// deleted over and over does not map a block each time.
#pragma once

#include <cstddef>

class ObjPool {
public:
    // Objects larger than this come from the heap.
    static constexpr size_t kLargest = 1024;

    // Room for an object of `bytes`, aligned as operator new aligns it;
    // throws std::bad_alloc when there is none.
    static void* Allocate(size_t bytes);
    // Gives back what Allocate gave for the same `bytes`; null is ignored.
    static void Free(void* p, size_t bytes) noexcept;
    // Gives every block that holds no object back to the system, as
    // malloc_trim does for the heap.
    static void ReleaseUnused();
    // False where every object comes from the heap (under the address
    // sanitizer, so that it sees each object on its own).
    static bool Pooled();
    // The blocks the pool holds now.
    static size_t BlockCount();
};
