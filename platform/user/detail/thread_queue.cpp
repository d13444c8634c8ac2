/*
 * Gives a thread its own queue and lets other threads find it by thread id. CurrentQueue makes the
 * queue on first use and registers it under a weak reference; the thread's holder removes the
 * entry when the thread ends. The posting methods change the queue and raise postCount under the
 * mutex, then notify after releasing it. An owner that reads PostCount before it looks for work,
 * and passes that number to WaitForPost, therefore can't sleep through a post that came in
 * between.
 */
#include "platform/user/detail/thread_queue.h"

#include <atomic>
#include <map>

#include "platform/user/detail/state.h"

namespace user::detail {

namespace {

struct QueueRegistry {
    std::mutex mutex;
    std::map<ThreadId, std::weak_ptr<ThreadQueue>> queues;
};

QueueRegistry& Registry() {
    static QueueRegistry* registry = new QueueRegistry; // outlives every thread's queue
    return *registry;
}

// Removes the thread's entry when the thread ends.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue)
            return;
        QueueRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.queues.erase(queue->Thread());
    }
};

std::atomic<ThreadId> g_nextThreadId{1};

} // namespace

ThreadId CurrentThreadId() {
    // Ids count up from 1 in the order threads first ask, which leaves 0 free for SetWindowsHookEx
    // to mean the calling thread.
    thread_local ThreadId id = g_nextThreadId.fetch_add(1);
    return id;
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    thread_local QueueHolder holder;
    if (!holder.queue) {
        holder.queue = std::make_shared<ThreadQueue>(CurrentThreadId());
        QueueRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.queues[holder.queue->Thread()] = holder.queue;
    }
    return holder.queue;
}

std::shared_ptr<ThreadQueue> QueueOfThread(ThreadId thread) {
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.queues.find(thread);
    // lock() gives the caller shared ownership, so the queue stays usable even if its thread ends
    // right afterwards.
    return found == registry.queues.end() ? nullptr : found->second.lock();
}

namespace {
void WakeBackendIfInterface(ThreadId thread) {
    // The interface thread may be waiting in the backend rather than on the queue.
    WindowSystem& system = System();
    if (system.interfaceThread.load() != thread)
        return;
    if (Backend* backend = system.eventBackend.load())
        backend->Wake();
}
} // namespace

void ThreadQueue::Post(const MSG& msg) {
    {
        std::lock_guard lock(mutex);
        messages.push_back(msg);
        ++postCount;
    }
    posted.notify_all();
    WakeBackendIfInterface(m_thread);
}

void ThreadQueue::PostTask(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
        ++postCount;
    }
    posted.notify_all();
    WakeBackendIfInterface(m_thread);
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(mutex);
        // Quit is a flag, not a queued message: a second call before it is taken only replaces the
        // exit code.
        quitPosted = true;
        quitCode = exitCode;
        ++postCount;
    }
    posted.notify_all();
}

void ThreadQueue::PushInput(const QueuedInput& queued) {
    {
        std::lock_guard lock(mutex);
        input.push_back(queued);
        ++postCount;
    }
    posted.notify_all();
}

uint64_t ThreadQueue::PostCount() {
    std::lock_guard lock(mutex);
    return postCount;
}

void ThreadQueue::WaitForPost(uint64_t seen, uint32_t timeoutMs) {
    std::unique_lock lock(mutex);
    // The predicate is tested before sleeping: with `seen` 5 and a count already at 6, this
    // returns at once.
    posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return postCount != seen; });
}

} // namespace user::detail
