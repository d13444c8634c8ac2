// The animation timer: one-shot ticks re-armed after each handled tick, a failing tick ending
// the chain, SetAnimRate re-arming, stopping from inside a tick; and one run on the real timers.

#include "controls/animation/anim_timer.h"
#include "tests/controls/child_frame/fake_timer_service.h"

#include "platform/base/clock.h"
#include "platform/mm/multimedia_timer.h"
#include "platform/user/message_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace anim_timer_test {
namespace {

using child_frame_test::FakeTimerService;
using controls::AnimTimer;

// Drives an AnimTimer against a target that logs every request it receives and whose answer
// decides whether the chain goes on: success lets the timer arm its next one-shot, a failure ends
// it. FakeTimerService stands between them in each test but the last, holding the armed timers,
// the delays asked for, the kills and the count of open periods, and firing only when told to. A
// tick thus runs from the service's callback through the timer to CallControl and back to a new
// arming. The last test uses the real timers, whose ticks arrive only while this thread dispatches
// messages.
class TickCounter final : public com::Object<controls::IKavroTalk> {
public:
    base::HRESULT CallControl(uint32_t request, uintptr_t) override {
        // Logged before onTick runs, so a handler that looks at requests.size() already counts the
        // tick it is handling.
        requests.push_back(request);
        if (onTick)
            return onTick();
        return base::S_OK;
    }
    std::vector<uint32_t> requests;
    std::function<base::HRESULT()> onTick;
};

TEST(AnimTimerTest, EachHandledTickArmsTheNextOneAndAFailureEndsTheChain) {
    FakeTimerService service;
    com::ComPtr<TickCounter> target(new TickCounter());
    AnimTimer timer(target, 100, service);
    ASSERT_EQ(timer.StartAnimTimer(), base::S_OK);
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(service.periods, 1);
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(service.FireOnly());
        // Firing uses up the one-shot, so a single armed timer here means the tick armed its
        // successor once. The period count stays at 1 because re-arming must not open another.
        EXPECT_EQ(service.armed.size(), 1u);
        EXPECT_EQ(service.periods, 1);
    }
    EXPECT_EQ(target->requests, (std::vector<uint32_t>(3, controls::TalkAnimTick)));
    // Four delays for three ticks: one from the start and one after each tick.
    EXPECT_EQ(service.delays, (std::vector<uint32_t>(4, 100)));

    target->onTick = [] { return base::E_FAIL; };
    ASSERT_TRUE(service.FireOnly());
    EXPECT_TRUE(service.armed.empty());
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(service.periods, 0);
    // Stopping after the chain has ended must be harmless. The total of 4 is the three good ticks
    // plus the failing one.
    timer.StopAnimTimer();
    EXPECT_EQ(target->requests.size(), 4u);
}

TEST(AnimTimerTest, StartRefusesARateOfZeroAndAMissingTarget) {
    FakeTimerService service;
    com::ComPtr<TickCounter> target(new TickCounter());
    AnimTimer zero(target, 0, service);
    // S_FALSE is a success code, so the exact value is compared; a mere check for failure would
    // miss the refusal.
    EXPECT_EQ(zero.StartAnimTimer(), base::S_FALSE);
    AnimTimer none(nullptr, 100, service);
    EXPECT_EQ(none.StartAnimTimer(), base::S_FALSE);
    EXPECT_EQ(none.AnimTick(), base::S_FALSE);
    EXPECT_TRUE(service.armed.empty());
    EXPECT_EQ(service.periods, 0);
}

TEST(AnimTimerTest, ATimerThatCannotBeSetLeavesNothingRunning) {
    FakeTimerService service;
    // With arming refused, the start must also give back any period it opened, hence the count of
    // 0 below.
    service.refuse = true;
    com::ComPtr<TickCounter> target(new TickCounter());
    AnimTimer timer(target, 100, service);
    EXPECT_EQ(timer.StartAnimTimer(), base::E_FAIL);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(service.periods, 0);
}

TEST(AnimTimerTest, SetAnimRateRearmsWithTheNewRate) {
    FakeTimerService service;
    com::ComPtr<TickCounter> target(new TickCounter());
    AnimTimer timer(target, 100, service);
    ASSERT_EQ(timer.StartAnimTimer(), base::S_OK);
    ASSERT_EQ(timer.SetAnimRate(50), base::S_OK);
    // The armed 100-ms timer was killed, a 50-ms one took its place.
    EXPECT_EQ(service.kills, 1);
    ASSERT_EQ(service.armed.size(), 1u);
    EXPECT_EQ(service.armed.begin()->second.delay, 50u);
    EXPECT_EQ(service.periods, 1);
    // The tick re-arms at 50 as well, so the new rate was stored and not used just once.
    ASSERT_TRUE(service.FireOnly());
    EXPECT_EQ(service.armed.begin()->second.delay, 50u);
}

TEST(AnimTimerTest, NoTickAfterStopAndTheTargetIsReleased) {
    FakeTimerService service;
    com::ComPtr<TickCounter> target(new TickCounter());
    auto timer = std::make_unique<AnimTimer>(target, 100, service);
    ASSERT_EQ(timer->StartAnimTimer(), base::S_OK);
    // Copied before the stop, which empties the map. The copy keeps the callback and its user data
    // so that a late tick can be played by hand.
    FakeTimerService::Armed armed = service.armed.begin()->second;
    uint32_t id = service.armed.begin()->first;
    timer->StopAnimTimer();
    EXPECT_TRUE(service.armed.empty());
    EXPECT_EQ(service.periods, 0);
    // A stop is final: the same timer refuses to start again.
    EXPECT_EQ(timer->StartAnimTimer(), base::S_FALSE);
    // A tick that was already on its way for the killed timer does nothing.
    armed.callback(id, 0, armed.userData, 0, 0);
    EXPECT_TRUE(target->requests.empty());
    timer.reset();
    // AddRef returns the new count: one for the local pointer plus this one makes 2. A reference
    // still held by the timer would make it 3. The Release after it restores the balance.
    EXPECT_EQ(target->AddRef(), 2u);
    target->Release();
}

TEST(AnimTimerTest, ATickWhoseHandlingDeletesTheTimerEndsCleanly) {
    FakeTimerService service;
    com::ComPtr<TickCounter> target(new TickCounter());
    auto timer = std::make_unique<AnimTimer>(target, 100, service);
    ASSERT_EQ(timer->StartAnimTimer(), base::S_OK);
    // The timer is destroyed while its own tick is still on the stack. The handler then answers
    // S_OK, which would normally arm the next shot, so the empty list below shows that nothing was
    // armed for the dead timer.
    target->onTick = [&] {
        timer.reset();
        return base::S_OK;
    };
    ASSERT_TRUE(service.FireOnly());
    EXPECT_EQ(timer, nullptr);
    EXPECT_TRUE(service.armed.empty());
    EXPECT_EQ(service.periods, 0);
}

TEST(AnimTimerTest, RealTimersTickAndStopFromInsideATickWithoutHanging) {
    com::ComPtr<TickCounter> target(new TickCounter());
    std::unique_ptr<AnimTimer> timer = std::make_unique<AnimTimer>(target, 2);
    // Stops on the third tick from inside its handling and still answers S_OK, so it is the stop
    // and not a failure that must prevent a fourth.
    target->onTick = [&] {
        if (target->requests.size() == 3)
            timer->StopAnimTimer();
        return base::S_OK;
    };
    ASSERT_EQ(timer->StartAnimTimer(), base::S_OK);
    // Bounded by the clock: the ticks come on this thread's queue.
    uint32_t start = mm::timeGetTime();
    // The unsigned difference stays right even if the millisecond counter wraps. After 5 seconds
    // the loop gives up, so a missing tick fails the test instead of hanging it.
    while (target->requests.size() < 3 && mm::timeGetTime() - start < 5000)
        user::WaitMessage(10), user::DispatchPendingMessages();
    ASSERT_EQ(target->requests.size(), 3u);
    EXPECT_TRUE(timer->Stopping());
    uint32_t after = mm::timeGetTime();
    // 20 ms is ten times the 2 ms rate, enough for a stray tick to show up.
    while (mm::timeGetTime() - after < 20)
        user::WaitMessage(5), user::DispatchPendingMessages();
    EXPECT_EQ(target->requests.size(), 3u);
    EXPECT_EQ(mm::ArmedTimerCount(), 0u);
    timer.reset();
}

} // namespace
} // namespace anim_timer_test
