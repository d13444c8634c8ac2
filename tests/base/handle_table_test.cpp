/*
 * Exercises the handle table end to end: objects go in as shared pointers, come back by id, and
 * leave by id, and an id must fail once its entry is gone or when another table is asked. The
 * single-threaded tests cover stale, foreign and invented ids, iteration, and an object held past
 * its removal. The last test runs the same insert, look-up and remove cycle from eight threads on
 * one table.
 */
#include "platform/base/handle_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    // With the table empty again, this insert may not hand out the old id, or a caller still
    // holding that id would reach the new object 8.
    Handle reused = windows.Insert(std::make_shared<int>(8));
    EXPECT_NE(reused, id);
    EXPECT_EQ(windows.Get(id), nullptr);
    EXPECT_EQ(windows.Count(), 1u);
}

TEST(HandleTable, NullObjectIsRefused) {
    HandleTable<int> table(HandleKind::Other);
    EXPECT_EQ(table.Insert(nullptr), 0u);
}

TEST(HandleTable, StaleIdStaysInvalidThroughLongReuse) {
    HandleTable<int> table(HandleKind::GlobalMemory);
    Handle first = table.Insert(std::make_shared<int>(0));
    table.Remove(first);
    // Far more cycles than the 8-bit generation could tell apart if a freed slot were reused at
    // once.
    for (int i = 1; i < 100000; ++i) {
        Handle id = table.Insert(std::make_shared<int>(i));
        // An 8-bit generation has 256 values, so 99,999 reuses of one slot would come round to the
        // first id about 390 times.
        ASSERT_NE(id, first) << "cycle " << i;
        ASSERT_EQ(table.Get(first), nullptr) << "cycle " << i;
        table.Remove(id);
    }
    EXPECT_EQ(table.Count(), 0u);
}

TEST(HandleTable, MadeUpIdsFail) {
    HandleTable<int> table(HandleKind::Window);
    // The masks below rely on the id layout: kind in bits 28 to 31, generation in bits 20 to 27,
    // slot in the low 20 bits.
    Handle id = table.Insert(std::make_shared<int>(1));
    // Same kind, slot beyond the table; same slot, other generation; slot bits zero.
    Handle kindBits = id & 0xF0000000u;
    EXPECT_EQ(table.Get(kindBits | 0x000FFFFFu), nullptr);
    EXPECT_EQ(table.Get(id ^ (1u << 20)), nullptr);
    EXPECT_EQ(table.Get(kindBits), nullptr);
    EXPECT_EQ(table.Get(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(*table.Get(id), 1);
}

TEST(HandleTable, ForEachVisitsLiveEntries) {
    HandleTable<int> table(HandleKind::Other);
    Handle a = table.Insert(std::make_shared<int>(1));
    Handle b = table.Insert(std::make_shared<int>(2));
    Handle c = table.Insert(std::make_shared<int>(3));
    table.Remove(b);
    std::vector<std::pair<Handle, int>> seen;
    table.ForEach([&seen](Handle id, const std::shared_ptr<int>& value) { seen.emplace_back(id, *value); });
    // The vectors compare in order, so the entries must also come in the sequence a, c.
    EXPECT_EQ(seen, (std::vector<std::pair<Handle, int>>{{a, 1}, {c, 3}}));
}

TEST(HandleTable, ObjectOutlivesRemovalWhileHeld) {
    HandleTable<std::string> table(HandleKind::GdiObject);
    Handle id = table.Insert(std::make_shared<std::string>("kept"));
    std::shared_ptr<std::string> held = table.Get(id);
    table.Remove(id);
    EXPECT_EQ(*held, "kept");
}

TEST(HandleTable, ThreadsInsertLookUpAndRemoveTogether) {
    HandleTable<int> table(HandleKind::Other);
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&table, &faults, t] {
            std::vector<Handle> mine;
            for (int i = 0; i < 5000; ++i) {
                // Since i stays below 5000, no two threads share a value: thread 2 at step 7
                // stores 200007. A look-up that returned another thread's object would therefore
                // be counted as a fault.
                int value = t * 100000 + i;
                Handle id = table.Insert(std::make_shared<int>(value));
                auto found = table.Get(id);
                if (id == 0 || !found || *found != value)
                    ++faults;
                mine.push_back(id);
                // This removes the oldest id on 1667 of the 5000 steps, so slots are freed while
                // other threads insert. The push just before keeps the list from being empty here.
                if (i % 3 == 0) {
                    Handle old = mine.front();
                    mine.erase(mine.begin());
                    if (!table.Remove(old) || table.Contains(old))
                        ++faults;
                }
            }
            for (Handle id : mine) {
                if (!table.Remove(id))
                    ++faults;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(table.Count(), 0u);
}
