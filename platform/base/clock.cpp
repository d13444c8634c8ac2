/*
 * Answers the clock in force from one process-wide atomic pointer, where null stands for the
 * system clock, and lets scoped guards swap that pointer and put it back.
 */
#include "platform/base/clock.h"

#include <ctime>
#include <thread>

namespace base {
namespace {

std::atomic<Clock*>& Installed() {
    static std::atomic<Clock*> installed{nullptr};
    return installed;
}

} // namespace

uint64_t SystemClock::MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

void SystemClock::SleepMs(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Clock& CurrentClock() {
    static SystemClock systemClock;
    Clock* clock = Installed().load();
    return clock ? *clock : systemClock;
}

ScopedClock::ScopedClock(Clock& clock) : m_previous(Installed().exchange(&clock)) {}

// Nested guards must end in reverse order of construction, since each one restores the pointer it
// displaced.
ScopedClock::~ScopedClock() {
    Installed().store(m_previous);
}

} // namespace base
