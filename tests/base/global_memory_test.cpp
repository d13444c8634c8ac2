/*
 * Exercises handle-based memory blocks and the two owners around them: GlobalBlock frees its
 * handle, GlobalLockGuard holds a lock for its scope. A handle gives access to memory only through
 * a lock, locks are counted, and resizing needs the count at zero while freeing does not. The
 * block count and the lookup from address to handle are shared by all threads, so several tests
 * compare the count before and after to find blocks left behind.
 */
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace base;

TEST(GlobalMemory, LockCountsAndSize) {
    GlobalBlock block = GlobalBlock::Allocate(100, Fill::Zeroed);
    ASSERT_TRUE(block);
    EXPECT_EQ(GlobalSize(block.Get()), 100u);
    auto* first = static_cast<uint8_t*>(GlobalLock(block.Get()));
    auto* second = static_cast<uint8_t*>(GlobalLock(block.Get()));
    ASSERT_NE(first, nullptr);
    // A second lock returns the same address and only raises the count.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[99], 0);
    EXPECT_EQ(GlobalLockCount(block.Get()), 2u);
    // The result tells whether the block is still locked: going from 2 to 1 gives true, from 1 to
    // 0 false. False is therefore no sign of failure here.
    EXPECT_TRUE(GlobalUnlock(block.Get()));
    EXPECT_FALSE(GlobalUnlock(block.Get()));
    EXPECT_EQ(GlobalLockCount(block.Get()), 0u);
}

TEST(GlobalMemory, HandleOfPointerOnlyAtBlockStart) {
    GlobalBlock block = GlobalBlock::Allocate(16);
    GlobalLockGuard lock(block.Get());
    EXPECT_EQ(GlobalHandle(lock.Data()), block.Get());
    // Only the exact start address leads back to the handle; one byte further, a stack address and
    // null give 0.
    EXPECT_EQ(GlobalHandle(lock.Bytes() + 1), 0u);
    int onStack = 0;
    EXPECT_EQ(GlobalHandle(&onStack), 0u);
    EXPECT_EQ(GlobalHandle(nullptr), 0u);
}

TEST(GlobalMemory, FreedHandleIsStale) {
    HGLOBAL handle = GlobalAlloc(8);
    ASSERT_NE(handle, 0u);
    // GlobalFree returns 0 on success and the handle itself on failure, which the second call with
    // the stale handle shows.
    EXPECT_EQ(GlobalFree(handle), 0u);
    EXPECT_EQ(GlobalSize(handle), 0u);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalFree(handle), handle);
    // A new block in the same slot has another id.
    HGLOBAL next = GlobalAlloc(8);
    EXPECT_NE(next, handle);
    GlobalFree(next);
}

TEST(GlobalMemory, ReAllocKeepsContentsAndRefusesLockedBlocks) {
    GlobalBlock block = GlobalBlock::Allocate(4);
    {
        // The inner scope ends the lock before the next resize; inside it the resize is refused
        // with 0.
        GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Data(), "abcd", 4);
        EXPECT_EQ(GlobalReAlloc(block.Get(), 8), 0u);
    }
    EXPECT_EQ(GlobalReAlloc(block.Get(), 8, Fill::Zeroed), block.Get());
    GlobalLockGuard lock(block.Get());
    // The four old bytes are kept and the four new ones are zero because the resize asked for
    // zeroed memory.
    EXPECT_EQ(std::memcmp(lock.Data(), "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(GlobalHandle(lock.Data()), block.Get());
}

TEST(GlobalMemory, OversizedAllocationFails) {
    // One byte above the limit is enough for a refusal, reported as a zero handle.
    EXPECT_EQ(GlobalAlloc(kMaxGlobalBlockSize + 1), 0u);
}

TEST(GlobalMemory, ZeroSizeBlockHasAnAddressOfItsOwn) {
    GlobalBlock first = GlobalBlock::Allocate(0);
    GlobalBlock second = GlobalBlock::Allocate(0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GlobalSize(first.Get()), 0u);
    GlobalLockGuard firstLock(first.Get());
    GlobalLockGuard secondLock(second.Get());
    ASSERT_TRUE(firstLock && secondLock);
    // Two empty blocks need different addresses, since otherwise the lookup from address to handle
    // could not tell them apart.
    EXPECT_NE(firstLock.Data(), secondLock.Data());
    EXPECT_EQ(GlobalHandle(firstLock.Data()), first.Get());
}

TEST(GlobalMemory, ReAllocShrinksFailsCleanlyAndMovesTheAddress) {
    GlobalBlock block = GlobalBlock::Allocate(8);
    void* before;
    {
        GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Data(), "abcdefgh", 8);
        // Kept for comparison only; once the lock is gone and the block resized, this address must
        // not be read through.
        before = lock.Data();
    }
    // Too large: refused, block unchanged.
    EXPECT_EQ(GlobalReAlloc(block.Get(), kMaxGlobalBlockSize + 1), 0u);
    EXPECT_EQ(GlobalSize(block.Get()), 8u);
    // Shrinking from 8 to 3 keeps the handle and the first three bytes, "abc".
    EXPECT_EQ(GlobalReAlloc(block.Get(), 3), block.Get());
    EXPECT_EQ(GlobalSize(block.Get()), 3u);
    GlobalLockGuard lock(block.Get());
    EXPECT_EQ(std::memcmp(lock.Data(), "abc", 3), 0);
    // The handle of the new address is found; the old address no longer names the block unless
    // the allocator handed the same address back.
    EXPECT_EQ(GlobalHandle(lock.Data()), block.Get());
    if (before != lock.Data()) {
        EXPECT_EQ(GlobalHandle(before), 0u);
    }
    EXPECT_EQ(GlobalReAlloc(0, 8), 0u);
}

TEST(GlobalMemory, FreeIgnoresLocksAndForgetsTheAddress) {
    size_t blocksBefore = GlobalBlockCount();
    HGLOBAL handle = GlobalAlloc(32);
    void* data = GlobalLock(handle);
    ASSERT_NE(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalLockCount(handle), 2u);
    // Two locks are still held, yet the free succeeds; address, lock count and handle are
    // forgotten together.
    EXPECT_EQ(GlobalFree(handle), 0u);
    EXPECT_EQ(GlobalHandle(data), 0u);
    EXPECT_EQ(GlobalLockCount(handle), 0u);
    EXPECT_FALSE(GlobalUnlock(handle));
    EXPECT_EQ(GlobalBlockCount(), blocksBefore);
}

TEST(GlobalMemory, UnlockOfAnUnlockedBlockStaysAtZero) {
    GlobalBlock block = GlobalBlock::Allocate(4);
    // The count does not drop below zero, so the next lock brings it to 1 as usual. A surplus
    // unlock cannot cancel a later lock.
    EXPECT_FALSE(GlobalUnlock(block.Get()));
    EXPECT_EQ(GlobalLockCount(block.Get()), 0u);
    EXPECT_NE(GlobalLock(block.Get()), nullptr);
    EXPECT_EQ(GlobalLockCount(block.Get()), 1u);
    GlobalUnlock(block.Get());
}

TEST(GlobalMemory, OwnerHandsOnAndFrees) {
    size_t blocksBefore = GlobalBlockCount();
    HGLOBAL released;
    {
        GlobalBlock block = GlobalBlock::Allocate(4);
        GlobalBlock moved = std::move(block);
        EXPECT_FALSE(block);
        // Release gives up ownership without freeing, so the block outlives the scope and its size
        // can still be asked for afterwards.
        released = moved.Release();
        EXPECT_FALSE(moved);
    }
    EXPECT_EQ(GlobalSize(released), 4u);
    {
        GlobalBlock owner(released);
        GlobalBlock other = GlobalBlock::Allocate(4);
        // Move assignment frees the block that the owner held before and then takes over the
        // other, which is freed at the end of the scope.
        owner = std::move(other);
    }
    EXPECT_EQ(GlobalSize(released), 0u);
    EXPECT_EQ(GlobalBlockCount(), blocksBefore);
}

// Eight threads run 2000 rounds each on the shared block table. Faults are counted in an atomic
// and checked once after the joins.
TEST(GlobalMemory, ThreadsAllocateLockAndFreeTogether) {
    size_t blocksBefore = GlobalBlockCount();
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&faults, t] {
            for (int i = 0; i < 2000; ++i) {
                // Sizes run from 16 to 22, so index 15 exists in the smallest block too.
                HGLOBAL handle = GlobalAlloc(16 + i % 7, Fill::Zeroed);
                auto* bytes = static_cast<uint8_t*>(GlobalLock(handle));
                if (!bytes || GlobalHandle(bytes) != handle || bytes[15] != 0) {
                    ++faults;
                    continue;
                }
                bytes[0] = static_cast<uint8_t>(t);
                if (GlobalSize(handle) != static_cast<size_t>(16 + i % 7) || bytes[0] != t)
                    ++faults;
                GlobalUnlock(handle);
                // Another thread may already have reused the slot, but a new block there has a new
                // id, so locking the freed handle must still give null.
                if (GlobalFree(handle) != 0 || GlobalLock(handle) != nullptr)
                    ++faults;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(GlobalBlockCount(), blocksBefore);
}
