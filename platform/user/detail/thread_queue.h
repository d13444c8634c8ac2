#pragma once
// The message queue of one thread. Posted messages and tasks may come from any thread (under the
// mutex); input, window timers and painting belong to the owner thread. Retrieval order follows
// the platform: tasks (work sent from other threads), posted messages, quit, input, paint, timers.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/user/types.h"

namespace user::detail {

// A mouse or key message waiting in the input queue. A mouse message that no window of ours
// receives (the pointer is over none of them, or over a disabled one) still passes the mouse
// hooks, and is then dropped.
struct QueuedInput {
    MSG msg;
    bool deliver = true;
    HWND hookWindow = 0; // the window named to the hooks
};

struct WindowTimer {
    HWND hwnd = 0;
    uintptr_t id = 0;
    uint32_t elapseMs = 0;
    uint64_t dueMs = 0;
    TIMERPROC proc = nullptr;
};

class ThreadQueue {
public:
    explicit ThreadQueue(ThreadId thread) : m_thread(thread) {}
    ThreadId Thread() const { return m_thread; }

    // Any thread.
    void Post(const MSG& msg);
    void PostTask(std::function<void()> task);
    void PostQuit(int exitCode);
    void PushInput(const QueuedInput& input);

    // Owner thread: waits until the post count moves past `seen` or the timeout passes.
    uint64_t PostCount();
    void WaitForPost(uint64_t seen, uint32_t timeoutMs);

    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MSG> messages;
    std::deque<std::function<void()>> tasks;
    std::deque<QueuedInput> input;
    bool quitPosted = false;
    int quitCode = 0;
    uint64_t postCount = 0; // grows with every post, so a waiter sees that something came

    // Owner thread only.
    std::vector<WindowTimer> timers;
    uintptr_t nextThreadTimerId = 1;
    int modalDepth = 0;

private:
    ThreadId m_thread;
};

ThreadId CurrentThreadId();
// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a thread, or null when that thread never had one (or it ended).
std::shared_ptr<ThreadQueue> QueueOfThread(ThreadId thread);

} // namespace user::detail
