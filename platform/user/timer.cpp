/*
 * Keeps timers as entries in a thread queue's list: a window's timers in that window's queue, the
 * others in the calling thread's. SetTimer adds or restarts an entry, TakeDueTimer turns a due one
 * into a WM_TIMER message, and MillisecondsToNextTimer tells how long until the next. Due times
 * are absolute readings of the monotonic clock.
 */
#include "platform/user/timer.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/user/constants.h"
#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/window.h"

namespace user {

using detail::ThreadQueue;
using detail::WindowTimer;

uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT elapseMs, TIMERPROC proc) {
    std::shared_ptr<ThreadQueue> queue;
    if (hwnd) {
        std::shared_ptr<detail::Window> window = detail::Find(hwnd);
        if (!window)
            return 0;
        queue = window->queue;
    } else {
        queue = detail::CurrentQueue();
        // The caller's id is ignored here. The counter skips 0 when it wraps, because 0 is the
        // failure answer.
        id = queue->nextThreadTimerId++;
        if (queue->nextThreadTimerId == 0)
            queue->nextThreadTimerId = 1;
    }
    elapseMs = std::max(elapseMs, USER_TIMER_MINIMUM);
    const uint64_t due = base::CurrentClock().MonotonicMs() + elapseMs;
    for (WindowTimer& timer : queue->timers) {
        // Window and id together are the key, so a match is restarted in place and no duplicate is
        // added.
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.elapseMs = elapseMs;
            timer.dueMs = due;
            timer.proc = proc;
            // A window timer answers 1 instead of its id, so an id of 0 still reads as success.
            return hwnd ? 1 : id;
        }
    }
    queue->timers.push_back(WindowTimer{hwnd, id, elapseMs, due, proc});
    return hwnd ? 1 : id;
}

bool KillTimer(HWND hwnd, uintptr_t id) {
    std::shared_ptr<ThreadQueue> queue;
    if (hwnd) {
        std::shared_ptr<detail::Window> window = detail::System().windows.Get(hwnd);
        if (!window)
            return false;
        queue = window->queue;
    } else {
        queue = detail::CurrentQueue();
    }
    auto& timers = queue->timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const WindowTimer& timer) { return timer.hwnd == hwnd && timer.id == id; });
    if (found == timers.end())
        return false;
    timers.erase(found);
    return true;
}

int64_t MillisecondsToNextTimer() {
    return detail::MillisecondsToNextTimer(*detail::CurrentQueue());
}

namespace detail {

bool TakeDueTimer(ThreadQueue& queue, HWND filter, bool remove, MSG* out) {
    const uint64_t now = base::CurrentClock().MonotonicMs();
    // The timer most overdue goes first, so a short timer cannot starve a long one.
    WindowTimer* chosen = nullptr;
    for (WindowTimer& timer : queue.timers) {
        if (timer.dueMs > now)
            continue;
        if (filter && timer.hwnd != filter && !IsChild(filter, timer.hwnd))
            continue;
        // The strict comparison lets the earlier list entry win a tie.
        if (!chosen || timer.dueMs < chosen->dueMs)
            chosen = &timer;
    }
    if (!chosen)
        return false;
    *out = MSG{};
    out->hwnd = chosen->hwnd;
    out->message = WM_TIMER;
    out->wParam = chosen->id;
    out->lParam = reinterpret_cast<LPARAM>(chosen->proc);
    out->time = static_cast<uint32_t>(now);
    out->pt = System().cursorPos;
    // Counted from now, not from the missed due time: a 100 ms timer due at 1000 but taken at 1350
    // is next due at 1450. Without remove the entry stays due and can be found again.
    if (remove)
        chosen->dueMs = now + chosen->elapseMs;
    return true;
}

int64_t MillisecondsToNextTimer(ThreadQueue& queue) {
    if (queue.timers.empty())
        return -1;
    const uint64_t now = base::CurrentClock().MonotonicMs();
    uint64_t next = UINT64_MAX;
    for (const WindowTimer& timer : queue.timers)
        next = std::min(next, timer.dueMs);
    // Testing for overdue first keeps the unsigned subtraction from wrapping.
    return next <= now ? 0 : static_cast<int64_t>(std::min<uint64_t>(next - now, INT32_MAX));
}

} // namespace detail
} // namespace user
