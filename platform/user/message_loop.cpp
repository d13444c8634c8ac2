// Sending, posting and retrieving messages; the message loop.
#include "platform/user/message_loop.h"

#include <chrono>
#include <future>

#include "platform/base/clock.h"
#include "platform/user/detail/keyboard_layout.h"
#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace user {

using detail::System;
using detail::ThreadQueue;
using detail::Window;

namespace {

// The longest the loop waits in one go before it looks at the clock again, so that timers of a
// clock that is not the wall clock are seen.
constexpr uint32_t kWaitSliceMs = 10;
// Bound of DispatchPendingMessages.
constexpr int kMaxPendingDispatch = 100000;

// The time is stamped when the message is made, so a posted message carries the time of the post,
// not of its retrieval. The shared cursor position is read only on the interface thread; elsewhere
// pt keeps what MSG's own initialisation gives it.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = base::CurrentClock().TickCount();
    if (System().interfaceThread.load() == detail::CurrentThreadId())
        msg.pt = System().cursorPos;
    return msg;
}

// Runs the work other threads sent, one task at a time, in order.
void RunTasks(ThreadQueue& queue) {
    // A task may post further tasks, so an unbounded loop might not end. After 100000 tasks the
    // rest wait for the next call.
    for (int guard = 0; guard < kMaxPendingDispatch; ++guard) {
        std::function<void()> task;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.tasks.empty())
                return;
            task = std::move(queue.tasks.front());
            queue.tasks.pop_front();
        }
        // The lock is let go first, so the task can post to this queue or retrieve from it. It is
        // already off the list, so a nested RunTasks does not run it twice.
        task();
    }
}

bool InRange(UINT minMessage, UINT maxMessage, UINT message) {
    return (minMessage == 0 && maxMessage == 0) || (message >= minMessage && message <= maxMessage);
}

bool IsInterfaceThread() {
    return System().interfaceThread.load() == detail::CurrentThreadId();
}

// GetMessage and PeekMessage both end up here. The first source with something that passes wins,
// and after a wait the pass starts again from the tasks. False comes back only when wait is false.
bool Retrieve(MSG* out, HWND filter, UINT minMessage, UINT maxMessage, bool remove, bool wait) {
    std::shared_ptr<ThreadQueue> queue = detail::CurrentQueue();
    for (;;) {
        // Read before the sources are looked at and handed to WaitForPost below, so that a post
        // landing between the checks and the wait shows as a changed count.
        const uint64_t seen = queue->PostCount();
        RunTasks(*queue);
        Backend& backend = detail::CurrentBackend();
        if (IsInterfaceThread() && backend.HasEventSource())
            backend.PumpEvents();

        {
            std::lock_guard lock(queue->mutex);
            for (auto entry = queue->messages.begin(); entry != queue->messages.end(); ++entry) {
                if (!detail::FilterTakes(filter, minMessage, maxMessage, *entry))
                    continue;
                *out = *entry;
                if (remove)
                    queue->messages.erase(entry);
                return true;
            }
            // Quit is a flag, not a queued entry: it is reported once no posted message passes the
            // filter, even if some were posted after it, and neither filter nor range can hide it.
            if (queue->quitPosted) {
                *out = MSG{};
                out->message = WM_QUIT;
                out->wParam = static_cast<WPARAM>(queue->quitCode);
                if (remove)
                    queue->quitPosted = false;
                return true;
            }
        }

        // Input: a mouse message passes the hooks when it is taken out of the queue.
        for (;;) {
            detail::QueuedInput taken;
            bool found = false;
            {
                std::lock_guard lock(queue->mutex);
                for (auto entry = queue->input.begin(); entry != queue->input.end(); ++entry) {
                    // An entry with deliver false skips the filter, since the caller never gets
                    // it: a removing retrieval takes it out, shows it to the hooks if it is a
                    // mouse message, and drops it.
                    if (entry->deliver && !detail::FilterTakes(filter, minMessage, maxMessage, entry->msg))
                        continue;
                    if (!remove) {
                        if (!entry->deliver)
                            continue; // only a retrieval that removes shows it to the hooks
                        *out = entry->msg;
                        return true;
                    }
                    // Copied and erased under the lock, while the hooks run after it is released.
                    // Each swallowed or dropped entry sends the search back to the front, as the
                    // queue may have changed meanwhile.
                    taken = *entry;
                    queue->input.erase(entry);
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
            const bool isMouse = taken.msg.message >= WM_MOUSEFIRST && taken.msg.message <= WM_MOUSELAST;
            if (isMouse && detail::PassMouseHooks(taken.msg, taken.hookWindow))
                continue;
            if (!taken.deliver)
                continue;
            if (!IsWindow(taken.msg.hwnd))
                continue; // its window went away meanwhile
            detail::NoteRetrievedInput(taken.msg);
            *out = taken.msg;
            return true;
        }

        // WM_PAINT is made up here from the windows' state, so remove has no effect on it: the
        // same window is found again until its update region and internalPaint flag are cleared,
        // by BeginPaint or by the validation after dispatch.
        if (InRange(minMessage, maxMessage, WM_PAINT)) {
            if (HWND paint = detail::FindWindowToPaint(queue->Thread(), filter)) {
                *out = MakeMessage(paint, WM_PAINT, 0, 0);
                return true;
            }
        }
        if (InRange(minMessage, maxMessage, WM_TIMER)) {
            if (detail::TakeDueTimer(*queue, filter, remove, out))
                return true;
        }
        if (!wait)
            return false;

        // A negative value sets no limit. With a slice of 10, a timer 25 ms away waits 10 and one
        // 3 ms away waits 3. A due timer that the filter or range leaves out gives 0, raised to 1
        // so that the loop does not spin.
        int64_t toTimer = detail::MillisecondsToNextTimer(*queue);
        uint32_t slice = kWaitSliceMs;
        if (toTimer >= 0 && toTimer < slice)
            slice = static_cast<uint32_t>(toTimer);
        if (slice == 0)
            slice = 1;
        if (IsInterfaceThread() && backend.HasEventSource())
            backend.WaitForEvents(slice);
        else
            queue->WaitForPost(seen, slice);
    }
}

} // namespace

ThreadId GetCurrentThreadId() {
    // A thread gets its queue the first time it asks who it is, so work posted to it from then
    // on is kept for it.
    return detail::CurrentQueue()->Thread();
}

namespace detail {
bool FilterTakes(HWND filter, UINT minMessage, UINT maxMessage, const MSG& msg) {
    if (filter && msg.hwnd != filter && !IsChild(filter, msg.hwnd))
        return false;
    if (minMessage == 0 && maxMessage == 0)
        return true;
    return msg.message >= minMessage && msg.message <= maxMessage;
}
} // namespace detail

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Window> window = System().windows.Get(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (window->queue->Thread() == detail::CurrentThreadId())
        return detail::CallProcedureChain(window, message, wParam, lParam);

    // Another thread's window: the owner runs the call when it next looks at its queue. While
    // waiting, this thread runs what is sent to it, so two threads sending to each other go on.
    auto promise = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> result = promise->get_future();
    // The promise is shared because std::function needs a copyable target and a promise can only
    // be moved. The captured window keeps the object alive until the task runs, but its handle may
    // be gone by then; 0 is answered so that the sender's wait ends.
    window->queue->PostTask([window, message, wParam, lParam, promise] {
        if (System().windows.Contains(window->handle))
            promise->set_value(detail::CallProcedureChain(window, message, wParam, lParam));
        else
            promise->set_value(0);
    });
    std::shared_ptr<ThreadQueue> own = detail::CurrentQueue();
    // Only sent tasks run during the wait; this thread's posted messages and input stay queued.
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        RunTasks(*own);
    return result.get();
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) {
        detail::CurrentQueue()->Post(MakeMessage(0, message, wParam, lParam));
        return true;
    }
    std::shared_ptr<Window> window = System().windows.Get(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    window->queue->Post(MakeMessage(hwnd, message, wParam, lParam));
    return true;
}

bool PostThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<ThreadQueue> queue = detail::QueueOfThread(thread);
    if (!queue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    queue->Post(MakeMessage(0, message, wParam, lParam));
    return true;
}

// An empty task is refused here, because calling an empty std::function in RunTasks would throw on
// the receiving thread. No last error is set, unlike in PostThreadMessage.
bool PostThreadTask(ThreadId thread, std::function<void()> task) {
    std::shared_ptr<ThreadQueue> queue = detail::QueueOfThread(thread);
    if (!queue || !task)
        return false;
    queue->PostTask(std::move(task));
    return true;
}

void PostQuitMessage(int exitCode) {
    detail::CurrentQueue()->PostQuit(exitCode);
}

bool GetMessage(MSG* msg, HWND filter, UINT minMessage, UINT maxMessage) {
    MSG local;
    MSG* target = msg ? msg : &local;
    // The result needs no check: with wait set, Retrieve returns only with a message. A null msg
    // is replaced by a local one so that WM_QUIT can still be recognised.
    Retrieve(target, filter, minMessage, maxMessage, true, true);
    return target->message != WM_QUIT;
}

bool PeekMessage(MSG* msg, HWND filter, UINT minMessage, UINT maxMessage, UINT removeFlags) {
    MSG local;
    return Retrieve(msg ? msg : &local, filter, minMessage, maxMessage, (removeFlags & PM_REMOVE) != 0,
                    false);
}

UINT GetQueueStatus(UINT flags) {
    std::shared_ptr<ThreadQueue> queue = detail::CurrentQueue();
    UINT status = 0;
    {
        std::lock_guard lock(queue->mutex);
        if (!queue->tasks.empty())
            status |= QS_SENDMESSAGE;
        if (!queue->messages.empty() || queue->quitPosted)
            status |= QS_POSTMESSAGE;
        // WM_MOUSEMOVE lies within the mouse range, so it must be tested first. Entries with
        // deliver false count as well, so a status can be set while a retrieval hands out nothing.
        for (const detail::QueuedInput& input : queue->input) {
            if (input.msg.message == WM_MOUSEMOVE)
                status |= QS_MOUSEMOVE;
            else if (input.msg.message >= WM_MOUSEFIRST && input.msg.message <= WM_MOUSELAST)
                status |= QS_MOUSEBUTTON;
            else
                status |= QS_KEY;
        }
    }
    if (detail::FindWindowToPaint(queue->Thread(), 0))
        status |= QS_PAINT;
    if (detail::MillisecondsToNextTimer(*queue) == 0)
        status |= QS_TIMER;
    return status & flags;
}

bool WaitMessage(uint32_t timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::shared_ptr<ThreadQueue> queue = detail::CurrentQueue();
    for (;;) {
        const uint64_t seen = queue->PostCount();
        Backend& backend = detail::CurrentBackend();
        if (IsInterfaceThread() && backend.HasEventSource())
            backend.PumpEvents();
        if (GetQueueStatus(QS_ALLINPUT) != 0)
            return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // The cast drops fractions: 0.4 ms left becomes 0, and the added 1 makes it a wait of 1 ms
        // instead of none. With 40 ms left the slice is min(41, 10) = 10.
        uint32_t slice = static_cast<uint32_t>(std::min<int64_t>(left + 1, kWaitSliceMs));
        if (IsInterfaceThread() && backend.HasEventSource())
            backend.WaitForEvents(slice);
        else
            queue->WaitForPost(seen, slice);
    }
}

bool TranslateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    int character =
        detail::CharacterForKey(static_cast<int>(msg.wParam), (GetKeyState(VK_SHIFT) & 0x8000) != 0,
                                (GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
    if (character < 0)
        return false;
    UINT charMessage = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Retrieve takes posted messages before input, so the character arrives ahead of key messages
    // still waiting as input.
    return PostMessage(msg.hwnd, charMessage, static_cast<WPARAM>(character), msg.lParam);
}

LRESULT DispatchMessage(const MSG& msg) {
    // A timer callback travels in lParam and is tested before hwnd, so a timer without a window
    // works too.
    if (msg.message == WM_TIMER && msg.lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
        proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
        return 0;
    }
    if (!msg.hwnd)
        return 0;
    std::shared_ptr<Window> window = System().windows.Get(msg.hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (window->queue->Thread() != detail::CurrentThreadId())
        return 0; // another thread's window: its own loop dispatches its messages
    LRESULT result = detail::CallProcedureChain(window, msg.message, msg.wParam, msg.lParam);
    // A procedure that does not call BeginPaint would leave the region as it was, and Retrieve
    // would produce the same WM_PAINT again and again. The handle is passed, not the window, since
    // the procedure may have destroyed it.
    if (msg.message == WM_PAINT)
        detail::ValidateAfterPaint(msg.hwnd);
    return result;
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return static_cast<int>(msg.wParam);
}

int DispatchPendingMessages() {
    int dispatched = 0;
    MSG msg;
    for (int guard = 0; guard < kMaxPendingDispatch; ++guard) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            break;
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has cleared the quit flag, so it is set again. Stopping at once matters,
            // as the next peek would find it again.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
        ++dispatched;
    }
    return dispatched;
}

} // namespace user
