/*
 * Exercises the replaceable clock: a fake one that moves only by explicit calls or by a set step
 * per read, the scoped override that decides which clock CurrentClock returns, and the real system
 * clock. Millisecond readings are 64 bits wide, while TickCount gives their low 32 bits.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

using namespace base;

TEST(Clock, FakeClockMovesOnlyWhenTold) {
    FakeClock clock(1000);
    EXPECT_EQ(clock.MonotonicMs(), 1000u);
    EXPECT_EQ(clock.MonotonicMs(), 1000u);
    clock.Advance(250);
    clock.SleepMs(50);
    EXPECT_EQ(clock.MonotonicMs(), 1300u);
    clock.Set(7);
    EXPECT_EQ(clock.MonotonicMs(), 7u);
    // A busy-wait on a stepping clock ends.
    clock.SetStepPerRead(3);
    // The step is added after the reading is taken: the first read still gives 7, the next 10.
    EXPECT_EQ(clock.MonotonicMs(), 7u);
    EXPECT_EQ(clock.MonotonicMs(), 10u);
    uint64_t start = clock.MonotonicMs();
    int reads = 0;
    while (clock.MonotonicMs() - start < 30)
        ++reads;
    // The start reading is 13, so the loop sees differences of 3, 6 and so on up to 27, nine
    // rounds, and stops at 30.
    EXPECT_EQ(reads, 9);
}

TEST(Clock, TickCountWrapsAndDifferencesSurviveTheWrap) {
    FakeClock clock(0xFFFFFFF0ull);
    uint32_t before = clock.TickCount();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    clock.Advance(0x20);
    uint32_t after = clock.TickCount();
    EXPECT_EQ(after, 0x10u);
    // Unsigned 32-bit subtraction wraps as well: 0x10 minus 0xFFFFFFF0 is 0x20, the time that
    // really passed.
    EXPECT_EQ(static_cast<uint32_t>(after - before), 0x20u);
    EXPECT_EQ(clock.MonotonicMs(), 0x100000010ull);
}

TEST(Clock, ScopedClocksNestAndRestore) {
    Clock& system = CurrentClock();
    FakeClock outer(100);
    FakeClock inner(200);
    {
        ScopedClock useOuter(outer);
        EXPECT_EQ(CurrentClock().MonotonicMs(), 100u);
        {
            ScopedClock useInner(inner);
            EXPECT_EQ(CurrentClock().MonotonicMs(), 200u);
        }
        // Addresses are compared, so the same clock object must be back, not merely one with an
        // equal reading.
        EXPECT_EQ(&CurrentClock(), &outer);
    }
    EXPECT_EQ(&CurrentClock(), &system);
}

TEST(Clock, SystemClockIsMonotonic) {
    SystemClock clock;
    uint64_t first = clock.MonotonicMs();
    uint64_t second = clock.MonotonicMs();
    EXPECT_LE(first, second);
    EXPECT_GT(first, 0u);
}
