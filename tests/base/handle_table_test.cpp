#include "platform/base/handle_table.h"

#include <gtest/gtest.h>

using namespace base;

TEST(HandleTable, IdsAreNonZeroAndFailWhenStaleOrForeign) {
    HandleTable<int> windows(HandleKind::Window);
    HandleTable<int> memory(HandleKind::GlobalMemory);
    Handle id = windows.Insert(std::make_shared<int>(7));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(*windows.Get(id), 7);
    EXPECT_EQ(memory.Get(id), nullptr);
    EXPECT_EQ(windows.Get(0), nullptr);
    EXPECT_EQ(*windows.Remove(id), 7);
    EXPECT_EQ(windows.Get(id), nullptr);
    EXPECT_EQ(windows.Remove(id), nullptr);
    Handle reused = windows.Insert(std::make_shared<int>(8));
    EXPECT_NE(reused, id);
    EXPECT_EQ(windows.Get(id), nullptr);
    EXPECT_EQ(windows.Count(), 1u);
}

TEST(HandleTable, NullObjectIsRefused) {
    HandleTable<int> table(HandleKind::Other);
    EXPECT_EQ(table.Insert(nullptr), 0u);
}
