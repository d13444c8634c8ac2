/*
 * Keeps the armed timers in one map and watches their due times on a single background thread,
 * which posts due ticks instead of calling callbacks itself. timeSetEvent adds an entry and starts
 * the thread if it is not running yet; Watch finds the entry due and posts Deliver, which looks
 * the id up again before calling back. One mutex guards the map, the id counter and the stop flag.
 */
#include "platform/mm/multimedia_timer.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/clock.h"
#include "platform/user/message_loop.h"

namespace mm {

namespace {

// While timers are armed the thread looks at the clock at least this often, so a clock that is
// not the wall clock (a test's fake clock) is followed too.
constexpr uint32_t kWatchSliceMs = 5;

class TimerService {
public:
    ~TimerService() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    uint32_t Set(uint32_t delayMs, TimerCallback callback, uintptr_t userData, bool periodic) {
        std::lock_guard lock(m_mutex);
        uint32_t id = m_nextId;
        // Zero means failure to the caller, and a wrapped counter can meet ids that are still
        // armed, so both are skipped: after 0xFFFFFFFF the counter is 0, and the next timer gets
        // 1, or 2 if 1 is armed.
        while (id == 0 || m_timers.count(id))
            ++id; // bounded: far fewer timers than ids
        m_nextId = id + 1;
        Armed armed;
        armed.dueMs = base::CurrentClock().MonotonicMs() + delayMs;
        armed.delayMs = delayMs;
        armed.periodic = periodic;
        armed.callback = callback;
        armed.userData = userData;
        armed.target = user::GetCurrentThreadId();
        m_timers[id] = armed;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Watch(); });
        m_wake.notify_all();
        return id;
    }

    bool Kill(uint32_t id) {
        std::lock_guard lock(m_mutex);
        return m_timers.erase(id) != 0;
    }

    size_t Count() {
        std::lock_guard lock(m_mutex);
        return m_timers.size();
    }

private:
    struct Armed {
        uint64_t dueMs = 0;
        uint32_t delayMs = 0;
        bool periodic = false;
        bool tickPosted = false;
        TimerCallback callback = nullptr;
        uintptr_t userData = 0;
        user::ThreadId target = 0;
    };

    // On the timer's thread: the posted tick runs unless the timer was killed meanwhile.
    void Deliver(uint32_t id) {
        TimerCallback callback;
        uintptr_t userData;
        {
            std::lock_guard lock(m_mutex);
            auto found = m_timers.find(id);
            if (found == m_timers.end())
                return; // killed after its tick was posted
            // Copied out because a one-shot entry is erased below and the callback runs after the
            // lock is released, so it can set or kill timers without deadlocking on this mutex.
            callback = found->second.callback;
            userData = found->second.userData;
            if (found->second.periodic)
                found->second.tickPosted = false;
            else
                m_timers.erase(found);
        }
        callback(id, 0, userData, 0, 0);
    }

    void Watch() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_timers.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const uint64_t now = base::CurrentClock().MonotonicMs();
            uint64_t nextDue = UINT64_MAX;
            for (auto entry = m_timers.begin(); entry != m_timers.end();) {
                Armed& armed = entry->second;
                if (!armed.tickPosted && armed.dueMs <= now) {
                    uint32_t id = entry->first;
                    if (!user::PostThreadTask(armed.target, [this, id] { Deliver(id); })) {
                        entry = m_timers.erase(entry); // its thread is gone
                        continue;
                    }
                    // Deliver needs the mutex held here, so it cannot clear the flag before it is
                    // set. A one-shot entry stays in the map, flagged, until Deliver erases it.
                    armed.tickPosted = true;
                    // Keeps the rhythm unless the next due time has already passed: due at 100
                    // with a delay of 20, a look at 103 gives 120, but a look at 150 gives 151, so
                    // missed ticks are not made up in a burst.
                    if (armed.periodic)
                        armed.dueMs = std::max(armed.dueMs + armed.delayMs, now + 1);
                }
                if (!armed.tickPosted)
                    nextDue = std::min(nextDue, armed.dueMs);
                ++entry;
            }
            uint64_t waitMs = kWatchSliceMs;
            // At 1000 a timer due at 1003 gives a wait of 3 ms, one due at 1250 the full 5.
            // Deliver does not signal m_wake, so this slice is also how a periodic timer is seen
            // to be ready again.
            if (nextDue != UINT64_MAX && nextDue > now)
                waitMs = std::min<uint64_t>(waitMs, nextDue - now);
            m_wake.wait_for(lock, std::chrono::milliseconds(waitMs));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<uint32_t, Armed> m_timers;
    uint32_t m_nextId = 1;
    bool m_stopping = false;
    std::thread m_thread;
};

TimerService& Service() {
    static TimerService service;
    return service;
}

} // namespace

uint32_t timeGetTime() {
    return base::CurrentClock().TickCount();
}

MMRESULT timeBeginPeriod(uint32_t periodMs) {
    return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(uint32_t periodMs) {
    return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t userData,
                      uint32_t flags) {
    // The mask leaves unknown bits only: flags of 3 leave 2 and are refused.
    if (!callback || delayMs == 0 || delayMs > kMaxTimerDelayMs || (flags & ~TIME_PERIODIC) != 0)
        return 0;
    return Service().Set(delayMs, callback, userData, (flags & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(uint32_t timerId) {
    return Service().Kill(timerId) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}

size_t ArmedTimerCount() {
    return Service().Count();
}

} // namespace mm
