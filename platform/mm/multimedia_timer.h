#pragma once
// The multimedia clock and one-shot multimedia timers. The tick is the program clock's 32-bit
// millisecond count (wrapping after about 49.7 days); the period calls only answer, since the
// clock here is always exact to the millisecond.
//
// A timer's tick is not called on a timer thread: when it is due, the timer thread posts it to the
// queue of the thread that set the timer (the interface thread), and the callback runs there the
// next time that thread looks at its message queue. Killing a timer is immediate: a tick already
// posted for a killed timer is dropped when it comes up. A one-shot timer's id is gone once its
// tick has run.

#include <cstddef>
#include <cstdint>

namespace mm {

using MMRESULT = uint32_t;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

// timeSetEvent flags.
constexpr uint32_t TIME_ONESHOT = 0x0000;
constexpr uint32_t TIME_PERIODIC = 0x0001;
constexpr uint32_t TIME_CALLBACK_FUNCTION = 0x0000;

// Longest delay a timer takes, in milliseconds.
constexpr uint32_t kMaxTimerDelayMs = 1000000;

using TimerCallback = void (*)(uint32_t timerId, uint32_t message, uintptr_t userData, uintptr_t reserved1,
                               uintptr_t reserved2);

uint32_t timeGetTime();
MMRESULT timeBeginPeriod(uint32_t periodMs);
MMRESULT timeEndPeriod(uint32_t periodMs);

// Arms a timer due delayMs from now (1 to kMaxTimerDelayMs). TIME_PERIODIC makes it fire every
// delayMs, with at most one tick waiting at a time. Answers the timer id, or 0 when the delay is out
// of range, the callback is missing or a flag is unknown. Any thread.
[[nodiscard]] uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback,
                                    uintptr_t userData, uint32_t flags);
// Stops the timer now; MMSYSERR_INVALPARAM for an id that is not armed. Any thread.
MMRESULT timeKillEvent(uint32_t timerId);

// How many timers are armed (tests).
size_t ArmedTimerCount();

} // namespace mm
