// The multimedia clock and one-shot timers: ticks arrive on the thread that set the timer, and
// never after the timer was killed.
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/clock.h"
#include "platform/mm/multimedia_timer.h"
#include "platform/user/message_loop.h"

namespace mm {
namespace {

// Tests the timers with a fake clock but a real timer thread and message queue. A test arms a
// timer, advances the clock to its due time, waits for the timer thread to post, then dispatches
// messages so that the callback runs on its own thread. Most callbacks append to the shared tick
// list, which is cleared before each test. Waiting has to come between advancing and dispatching,
// because the post happens on another thread.
struct TickRecord {
    uint32_t id;
    uintptr_t userData;
    user::ThreadId thread;
};
std::vector<TickRecord> g_ticks;

// Runs from message dispatch on the thread that set the timer, here the test's own thread, so the
// list needs no lock.
void RecordTick(uint32_t id, uint32_t, uintptr_t userData, uintptr_t, uintptr_t) {
    g_ticks.push_back(TickRecord{id, userData, user::GetCurrentThreadId()});
}

class MultimediaTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ticks.clear();
        user::DispatchPendingMessages();
    }
    void TearDown() override {
        // Ids whose one-shot timer has already run may stay in this list, as killing them only
        // returns an error that is ignored here.
        for (uint32_t id : armed)
            timeKillEvent(id);
        user::DispatchPendingMessages();
        EXPECT_EQ(ArmedTimerCount(), 0u);
    }
    // Waits (on the queue, not on a timer) until the timer thread has posted something.
    bool WaitForPostedTick() { return user::WaitMessage(5000); }

    // Declared before the scoped clock that refers to it, so it is destroyed after it.
    base::FakeClock clock{0x10000};
    base::ScopedClock scopedClock{clock};
    std::vector<uint32_t> armed;
};

TEST_F(MultimediaTimerTest, TickIsTheWrappingMillisecondClock) {
    clock.Set(0xFFFFFFF0ull);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 plus 0x20 is 0x100000010, and the low 32 bits are 0x10.
    clock.Advance(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
}

TEST_F(MultimediaTimerTest, OneShotTickRunsOnceOnTheSettingThread) {
    uint32_t id = timeSetEvent(100, 1, RecordTick, 77, TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
    ASSERT_NE(id, 0u);
    armed.push_back(id);
    // One millisecond short of the delay, so nothing may be due yet. The next advance of 1 reaches
    // exactly 100.
    clock.Advance(99);
    user::DispatchPendingMessages();
    EXPECT_TRUE(g_ticks.empty());
    clock.Advance(1);
    ASSERT_TRUE(WaitForPostedTick());
    user::DispatchPendingMessages();
    ASSERT_EQ(g_ticks.size(), 1u);
    EXPECT_EQ(g_ticks[0].id, id);
    EXPECT_EQ(g_ticks[0].userData, 77u);
    EXPECT_EQ(g_ticks[0].thread, user::GetCurrentThreadId());
    // A one-shot timer is gone once its tick has run.
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
    EXPECT_EQ(ArmedTimerCount(), 0u);
}

TEST_F(MultimediaTimerTest, KilledTimersNeverTick) {
    // Killed before it was due.
    uint32_t early = timeSetEvent(50, 1, RecordTick, 1, TIME_ONESHOT);
    ASSERT_EQ(timeKillEvent(early), MMSYSERR_NOERROR);
    // Killed after its tick was posted but before the tick ran.
    uint32_t late = timeSetEvent(50, 1, RecordTick, 2, TIME_ONESHOT);
    clock.Advance(50);
    ASSERT_TRUE(WaitForPostedTick());
    // Shows that the tick is already waiting in the queue, so the kill below has to cancel a
    // posted tick and not just an armed timer.
    EXPECT_TRUE(user::GetQueueStatus(user::QS_SENDMESSAGE));
    ASSERT_EQ(timeKillEvent(late), MMSYSERR_NOERROR);
    // A timer set afterwards shows that the timer thread went past both.
    uint32_t witness = timeSetEvent(10, 1, RecordTick, 3, TIME_ONESHOT);
    armed.push_back(witness);
    clock.Advance(10);
    // A wait may wake for the message of the killed timer, which adds no record, so waiting and
    // dispatching repeat until the witness has ticked. The bound keeps a lost tick from hanging
    // the test.
    for (int guard = 0; guard < 100 && g_ticks.empty(); ++guard) {
        WaitForPostedTick();
        user::DispatchPendingMessages();
    }
    ASSERT_EQ(g_ticks.size(), 1u);
    // The user data tells the timers apart: 1 or 2 here would mean that a killed timer had ticked.
    EXPECT_EQ(g_ticks[0].userData, 3u);
}

TEST_F(MultimediaTimerTest, ReArmingFromTheTickKeepsOneTimerAtATime) {
    // The animation pattern: each tick arms the next one.
    static std::vector<uint32_t>* s_armed = nullptr;
    // The callback is a plain function pointer, so the lambda cannot capture the fixture's list
    // and reaches it through this static pointer.
    s_armed = &armed;
    // The first tick has count 1 and arms a second timer with count 2. That one's callback only
    // records, so the chain ends there.
    auto rearm = [](uint32_t id, uint32_t, uintptr_t count, uintptr_t, uintptr_t) {
        g_ticks.push_back(TickRecord{id, count, user::GetCurrentThreadId()});
        if (count < 3)
            s_armed->push_back(timeSetEvent(
                20, 1,
                +[](uint32_t id2, uint32_t m, uintptr_t c, uintptr_t a, uintptr_t b) {
                    RecordTick(id2, m, c, a, b);
                },
                count + 1, TIME_ONESHOT));
    };
    armed.push_back(timeSetEvent(20, 1, rearm, 1, TIME_ONESHOT));
    clock.Advance(20);
    ASSERT_TRUE(WaitForPostedTick());
    user::DispatchPendingMessages();
    ASSERT_EQ(g_ticks.size(), 1u);
    // The first timer is gone after its tick, which leaves just the one armed from inside it.
    EXPECT_EQ(ArmedTimerCount(), 1u);
    // The fake clock stood still while the tick ran, so the second timer is due exactly 20 ms
    // later.
    clock.Advance(20);
    ASSERT_TRUE(WaitForPostedTick());
    user::DispatchPendingMessages();
    ASSERT_EQ(g_ticks.size(), 2u);
    EXPECT_EQ(g_ticks[1].userData, 2u);
}

TEST_F(MultimediaTimerTest, PeriodicTicksDoNotPileUp) {
    uint32_t id = timeSetEvent(10, 1, RecordTick, 0, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    armed.push_back(id);
    clock.Advance(100); // ten periods pass while nobody looks at the queue
    ASSERT_TRUE(WaitForPostedTick());
    user::DispatchPendingMessages();
    // The ten elapsed periods give one tick, not ten. One more period then gives the second, so
    // the timer keeps running after the skipped ones.
    EXPECT_EQ(g_ticks.size(), 1u);
    clock.Advance(10);
    ASSERT_TRUE(WaitForPostedTick());
    user::DispatchPendingMessages();
    EXPECT_EQ(g_ticks.size(), 2u);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
}

TEST_F(MultimediaTimerTest, RefusesWhatItCannotDo) {
    // A returned id of 0 means that no timer was made. The refused arguments are a zero delay, a
    // delay one above the limit, a null callback and a flag value that is not accepted.
    EXPECT_EQ(timeSetEvent(0, 1, RecordTick, 0, TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(kMaxTimerDelayMs + 1, 1, RecordTick, 0, TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(10, 1, nullptr, 0, TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(10, 1, RecordTick, 0, 0x80), 0u);
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(123456), MMSYSERR_INVALPARAM);
}

TEST_F(MultimediaTimerTest, TicksGoToTheThreadThatSetTheTimer) {
    user::ThreadId ranOn = 0;
    user::ThreadId workerId = 0;
    std::thread worker([&] {
        workerId = user::GetCurrentThreadId();
        static user::ThreadId* s_ranOn = nullptr;
        // A static local can be used by the timer callback without a capture, which keeps that
        // lambda convertible to a function pointer.
        s_ranOn = &ranOn;
        uint32_t id = timeSetEvent(
            30, 1,
            [](uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {
                *s_ranOn = user::GetCurrentThreadId();
            },
            0, TIME_ONESHOT);
        ASSERT_NE(id, 0u);
        clock.Advance(30);
        // The worker has to run its own message loop, since the tick is delivered to its queue and
        // not to the main thread's.
        for (int guard = 0; guard < 100 && !ranOn; ++guard) {
            user::WaitMessage(5000);
            user::DispatchPendingMessages();
        }
    });
    // Joining first makes both thread ids written by the worker visible here without a lock.
    worker.join();
    EXPECT_EQ(ranOn, workerId);
    EXPECT_NE(ranOn, user::GetCurrentThreadId());
}

} // namespace
} // namespace mm
