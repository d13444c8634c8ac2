#include "imaging/frames/global_ptr.h"

#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace imaging;

TEST(FreeGlobalPtr, FreesOnlyAtTheStartOfABlock) {
    size_t blocksBefore = base::GlobalBlockCount();
    base::HGLOBAL block = base::GlobalAlloc(64);
    auto* start = static_cast<uint8_t*>(base::GlobalLock(block));
    ASSERT_NE(base::GlobalLock(block), nullptr);

    EXPECT_EQ(FreeGlobalPtr(nullptr), 0);
    // An interior pointer leaves the block alone.
    EXPECT_EQ(FreeGlobalPtr(start + 1), 0);
    EXPECT_EQ(base::GlobalSize(block), 64u);
    // Memory that is no block at all: the stack and the ordinary heap.
    int onStack = 0;
    EXPECT_EQ(FreeGlobalPtr(&onStack), 0);
    void* heap = std::malloc(16);
    EXPECT_EQ(FreeGlobalPtr(heap), 0);
    std::free(heap);

    // The start frees the block whatever its lock count.
    EXPECT_EQ(FreeGlobalPtr(start), 1);
    EXPECT_EQ(base::GlobalSize(block), 0u);
    EXPECT_EQ(base::GlobalLock(block), nullptr);
    EXPECT_EQ(FreeGlobalPtr(start), 0);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

TEST(FreeGlobalPtr, OwnerFreesOnDestruction) {
    size_t blocksBefore = base::GlobalBlockCount();
    {
        GlobalPtr<uint8_t> owned(static_cast<uint8_t*>(base::GlobalLock(base::GlobalAlloc(8))));
        ASSERT_TRUE(owned);
        EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 1);
    }
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}
