// Nested loops for modal work.
#include <algorithm>

#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user {

using detail::System;
using detail::Window;

namespace {

struct ModalFrame {
    HWND window = 0;
    bool ended = false;
    int result = 0;
};

thread_local std::vector<ModalFrame*> t_modalFrames;

// The longest a modal loop waits before it looks at its frame again.
constexpr uint32_t kModalWaitSliceMs = 50;

bool StillRunning(const ModalFrame& frame) {
    if (frame.ended)
        return false;
    std::shared_ptr<Window> window = System().windows.Get(frame.window);
    return window && !window->destroying && (window->style & WS_VISIBLE);
}

} // namespace

int RunModalLoop(HWND hwnd) {
    std::shared_ptr<Window> window = detail::Find(hwnd);
    if (!window)
        return 0;
    const HWND owner = window->owner;
    const ThreadId thread = detail::CurrentThreadId();
    std::shared_ptr<detail::ThreadQueue> queue = detail::CurrentQueue();

    // Every other window of the thread stops taking input while the modal window runs.
    std::vector<HWND> disabled;
    for (HWND top : std::vector<HWND>(System().topLevels)) {
        std::shared_ptr<Window> other = System().windows.Get(top);
        if (!other || top == hwnd || other->queue->Thread() != thread || (other->style & WS_DISABLED))
            continue;
        EnableWindow(top, false);
        disabled.push_back(top);
    }
    if (IsWindow(hwnd) && !(window->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);

    ModalFrame frame;
    frame.window = hwnd;
    t_modalFrames.push_back(&frame);
    ++queue->modalDepth;
    // The frame is checked after every retrieval, including one that found nothing: a task run
    // while retrieving may end the loop and then pump the queue itself (taking the wake-up
    // message), so waiting for a message could wait for ever.
    MSG msg;
    while (StillRunning(frame)) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (StillRunning(frame))
                WaitMessage(kModalWaitSliceMs);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop ends too
            break;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    --queue->modalDepth;
    t_modalFrames.erase(std::remove(t_modalFrames.begin(), t_modalFrames.end(), &frame), t_modalFrames.end());

    for (auto top = disabled.rbegin(); top != disabled.rend(); ++top) {
        if (IsWindow(*top))
            EnableWindow(*top, true);
    }
    if (owner && IsWindowVisible(owner))
        SetActiveWindow(owner);
    return frame.result;
}

bool EndModalLoop(HWND hwnd, int result) {
    for (auto frame = t_modalFrames.rbegin(); frame != t_modalFrames.rend(); ++frame) {
        if ((*frame)->window == hwnd && !(*frame)->ended) {
            (*frame)->ended = true;
            (*frame)->result = result;
            PostMessage(0, WM_NULL, 0, 0); // wakes the loop's wait
            return true;
        }
    }
    return false;
}

int ModalLoopDepth() {
    return detail::CurrentQueue()->modalDepth;
}

} // namespace user
