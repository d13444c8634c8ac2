// Handover: a refused resource comes back to the caller; a taken one does not.

#include "platform/base/global_memory.h"
#include "platform/base/handover.h"

#include <gtest/gtest.h>

namespace {

// Takes the block when it is not empty; refuses an empty one with 1017.
base::Handover<base::GlobalBlock, size_t> TakeUnlessEmpty(base::GlobalBlock block) {
    size_t size = base::GlobalSize(block.Get());
    if (size == 0)
        return base::Handover<base::GlobalBlock, size_t>::Refused(base::Failure{1017}, std::move(block));
    return size;
}

TEST(Handover, RefusalHandsTheResourceBack) {
    size_t before = base::GlobalBlockCount();
    {
        base::GlobalBlock empty = base::GlobalBlock::Allocate(0);
        base::HGLOBAL handle = empty.Get();
        auto refused = TakeUnlessEmpty(std::move(empty));
        ASSERT_FALSE(refused.Ok());
        EXPECT_EQ(refused.Error(), 1017);
        EXPECT_EQ(refused.AsResult().Error(), 1017);
        EXPECT_EQ(refused.Returned().Get(), handle);
        EXPECT_EQ(base::GlobalBlockCount(), before + 1);
    }
    // Dropping the refusal freed what came back.
    EXPECT_EQ(base::GlobalBlockCount(), before);

    auto taken = TakeUnlessEmpty(base::GlobalBlock::Allocate(8));
    ASSERT_TRUE(taken.Ok());
    EXPECT_EQ(taken.Value(), 8u);
    EXPECT_FALSE(taken.Returned());
    EXPECT_TRUE(taken.AsResult().Ok());
    EXPECT_EQ(base::GlobalBlockCount(), before);
}

} // namespace
