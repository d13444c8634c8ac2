#pragma once
// The program's clock. Everything that waits or times reads it from here so tests can put in a
// fake clock; no test sleeps to wait for a timer.

#include <atomic>
#include <cstdint>
#include <memory>

namespace base {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, monotonic, 64 bits.
    virtual uint64_t MonotonicMs() = 0;
    // Waits about this long. The fake clock advances instead of waiting.
    virtual void SleepMs(uint32_t milliseconds) = 0;
    // The 32-bit millisecond tick, which wraps after about 49.7 days.
    uint32_t TickCount() { return static_cast<uint32_t>(MonotonicMs()); }
};

// CLOCK_MONOTONIC, read at millisecond precision.
class SystemClock final : public Clock {
public:
    uint64_t MonotonicMs() override;
    void SleepMs(uint32_t milliseconds) override;
};

// A clock that moves only when told, or by a fixed step on every read so that busy-waits end.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint64_t startMs = 0) : m_now(startMs) {}
    uint64_t MonotonicMs() override { return m_now.fetch_add(m_stepPerRead); }
    void SleepMs(uint32_t milliseconds) override { m_now += milliseconds; }
    void Advance(uint64_t milliseconds) { m_now += milliseconds; }
    void Set(uint64_t nowMs) { m_now = nowMs; }
    // Each read moves the clock on by this many milliseconds after answering (0: never).
    void SetStepPerRead(uint64_t milliseconds) { m_stepPerRead = milliseconds; }

private:
    std::atomic<uint64_t> m_now;
    std::atomic<uint64_t> m_stepPerRead{0};
};

// The clock in force: the system clock unless a test put another in.
Clock& CurrentClock();
// Puts a clock in force for the lifetime of the guard (tests). The clock must outlive it.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

} // namespace base
