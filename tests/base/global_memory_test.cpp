#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace base;

TEST(GlobalMemory, LockCountsAndSize) {
    GlobalBlock block = GlobalBlock::Allocate(100, Fill::Zeroed);
    ASSERT_TRUE(block);
    EXPECT_EQ(GlobalSize(block.Get()), 100u);
    auto* first = static_cast<uint8_t*>(GlobalLock(block.Get()));
    auto* second = static_cast<uint8_t*>(GlobalLock(block.Get()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[99], 0);
    EXPECT_EQ(GlobalLockCount(block.Get()), 2u);
    EXPECT_TRUE(GlobalUnlock(block.Get()));
    EXPECT_FALSE(GlobalUnlock(block.Get()));
    EXPECT_EQ(GlobalLockCount(block.Get()), 0u);
}

TEST(GlobalMemory, HandleOfPointerOnlyAtBlockStart) {
    GlobalBlock block = GlobalBlock::Allocate(16);
    GlobalLockGuard lock(block.Get());
    EXPECT_EQ(GlobalHandle(lock.Data()), block.Get());
    EXPECT_EQ(GlobalHandle(lock.Bytes() + 1), 0u);
    int onStack = 0;
    EXPECT_EQ(GlobalHandle(&onStack), 0u);
    EXPECT_EQ(GlobalHandle(nullptr), 0u);
}

TEST(GlobalMemory, FreedHandleIsStale) {
    HGLOBAL handle = GlobalAlloc(8);
    ASSERT_NE(handle, 0u);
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
        GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Data(), "abcd", 4);
        EXPECT_EQ(GlobalReAlloc(block.Get(), 8), 0u);
    }
    EXPECT_EQ(GlobalReAlloc(block.Get(), 8, Fill::Zeroed), block.Get());
    GlobalLockGuard lock(block.Get());
    EXPECT_EQ(std::memcmp(lock.Data(), "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(GlobalHandle(lock.Data()), block.Get());
}

TEST(GlobalMemory, OversizedAllocationFails) {
    EXPECT_EQ(GlobalAlloc(kMaxGlobalBlockSize + 1), 0u);
}
