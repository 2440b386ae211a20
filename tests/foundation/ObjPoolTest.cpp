#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "foundation/HugeBlocks.h"
#include "foundation/ObjPool.h"
#include "track/Jxn.h"
#include "track/Track.h"

namespace {

// A size no object of the program has, so that the blocks counted are the
// test's own.
constexpr size_t kOdd = 1000;

} // namespace

TEST(ObjPool, SlotsAreDistinctAlignedAndGoBackWhenTheirBlocksEmpty)
{
    if (!ObjPool::Pooled())
        GTEST_SKIP() << "objects come from the heap in this build";
    ObjPool::ReleaseUnused();
    const size_t before = ObjPool::BlockCount();
    // More than two blocks' worth.
    std::vector<void*> slots;
    for (int i = 0; i < 5000; ++i) {
        void* p = ObjPool::Allocate(kOdd);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        std::memset(p, i & 0xFF, kOdd);
        slots.push_back(p);
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    EXPECT_GE(ObjPool::BlockCount(), before + 3);
    // No slot overlaps the next one's content.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(static_cast<unsigned char*>(slots[i])[kOdd - 1], i & 0xFF) << i;

    // A freed slot is handed out again.
    ObjPool::Free(slots[10], kOdd);
    EXPECT_EQ(ObjPool::Allocate(kOdd), slots[10]);

    for (void* p : slots)
        ObjPool::Free(p, kOdd);
    // One empty block stays for the next objects of that size.
    EXPECT_EQ(ObjPool::BlockCount(), before + 1);
    ObjPool::ReleaseUnused();
    EXPECT_EQ(ObjPool::BlockCount(), before);
    ObjPool::Free(nullptr, kOdd);
}

TEST(ObjPool, LargeObjectsComeFromTheHeap)
{
    ObjPool::ReleaseUnused();
    const size_t before = ObjPool::BlockCount();
    void* p = ObjPool::Allocate(ObjPool::kLargest + 1);
    std::memset(p, 1, ObjPool::kLargest + 1);
    EXPECT_EQ(ObjPool::BlockCount(), before);
    ObjPool::Free(p, ObjPool::kLargest + 1);
}

TEST(ObjPool, LayoutObjectsDeletedThroughTheirBaseGoBack)
{
    ObjPool::ReleaseUnused();
    const size_t before = ObjPool::BlockCount();
    std::vector<std::unique_ptr<CObj>> objs;
    for (int i = 0; i < 20000; ++i) {
        if (i % 2)
            objs.emplace_back(new Jxn(CPoint(i, i), nullptr, i, false));
        else
            objs.emplace_back(new Track(nullptr, i, i + 1, false));
    }
    if (ObjPool::Pooled())
        EXPECT_GT(ObjPool::BlockCount(), before + 2);
    EXPECT_EQ(static_cast<Jxn*>(objs[1].get())->GetPoint(), CPoint(1, 1));
    objs.clear();
    ObjPool::ReleaseUnused();
    EXPECT_EQ(ObjPool::BlockCount(), before);
}

TEST(HugeBlocks, BlocksAreAlignedAndOneGivenBackIsKeptForTheSameSize)
{
    ReleaseKeptHugeBlocks();
    const size_t bytes = 3 * kHugePageSize + 1;
    void* a = MapHugeBlock(bytes);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(a) % kHugePageSize, 0u);
    // The whole rounded size is usable.
    std::memset(a, 7, HugeBlockSize(bytes));
    UnmapHugeBlock(a, bytes);
    EXPECT_EQ(MapHugeBlock(bytes), a);
    UnmapHugeBlock(a, bytes);
    ReleaseKeptHugeBlocks();
}

// A block freed while the kept ones fill every place is kept all the same,
// in place of the oldest: reading one file after another needs what the last
// read freed. A kept block still holds what was written into it; a block
// fresh from the system is zero.
TEST(HugeBlocks, TheBlockFreedLastIsKeptInPlaceOfTheOldest)
{
    ReleaseKeptHugeBlocks();
    std::vector<void*> small;
    for (int i = 0; i < 16; ++i)
        small.push_back(MapHugeBlock(kHugePageSize));
    const size_t big = 3 * kHugePageSize;
    void* tree = MapHugeBlock(big);
    std::memset(tree, 0x5a, big);
    for (void* b : small)
        UnmapHugeBlock(b, kHugePageSize);
    UnmapHugeBlock(tree, big);
    auto* again = static_cast<unsigned char*>(MapHugeBlock(big));
    EXPECT_EQ(again[0], 0x5a);
    EXPECT_EQ(again[big - 1], 0x5a);
    UnmapHugeBlock(again, big);
    ReleaseKeptHugeBlocks();
}
