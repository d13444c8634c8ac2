#pragma once
// Messages and the message loop. Each thread that uses windows has a queue; a window's messages
// go to the queue of the thread that created it (the interface thread). Retrieval follows the
// platform's order: work sent from other threads, posted messages, quit, input, paint, timers.

#include <functional>

#include "platform/user/types.h"

namespace user {

// The calling thread's id; the thread's message queue exists from this call on.
ThreadId GetCurrentThreadId();

// Calls the window's procedure now. From another thread the call is carried to the owner thread,
// which runs it the next time it looks at its queue, and the caller waits for the result.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Any thread. Queues the message for the window's thread; false when the window is gone.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Any thread. A message with no window for the thread's queue.
bool PostThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam);
// Any thread. The task runs on that thread the next time it looks at its queue (as a message
// sent from another thread would); false when the thread has no queue.
bool PostThreadTask(ThreadId thread, std::function<void()> task);
void PostQuitMessage(int exitCode);

// Waits for a message; false when it is WM_QUIT (msg->wParam holds the exit code). filter 0
// takes messages of every window; min and max 0 take every message number.
bool GetMessage(MSG* msg, HWND filter, UINT minMessage, UINT maxMessage);
// Looks without waiting; with PM_REMOVE the message is taken out of the queue.
bool PeekMessage(MSG* msg, HWND filter, UINT minMessage, UINT maxMessage, UINT removeFlags);
// What the calling thread's queue holds now (QS_ flags), without retrieving anything.
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_ALLINPUT = 0x04FF;
UINT GetQueueStatus(UINT flags);
// Waits until the queue holds something (GetQueueStatus not 0), at most timeoutMs of wall time,
// without retrieving or running anything; answers whether it does.
bool WaitMessage(uint32_t timeoutMs);
// A WM_KEYDOWN (WM_SYSKEYDOWN) of a character key posts its WM_CHAR (WM_SYSCHAR).
bool TranslateMessage(const MSG& msg);
LRESULT DispatchMessage(const MSG& msg);

// The loop of the thread: runs until WM_QUIT and answers its exit code.
int RunMessageLoop();
// Retrieves and dispatches everything that is pending now (posted messages, input, paint and due
// timers) and returns without waiting. Answers the number of messages dispatched. A WM_QUIT
// found on the way is put back for the loop that owns it.
int DispatchPendingMessages();

// A nested loop for modal work: every other enabled top-level window of the thread is disabled,
// the loop runs until EndModalLoop names the window or the window is destroyed or hidden, the
// disabled windows are enabled again and the window's owner (if any) becomes active. Answers the
// result given to EndModalLoop (0 when the window went away). A WM_QUIT ends the loop and is
// posted again for the outer loop.
int RunModalLoop(HWND window);
bool EndModalLoop(HWND window, int result);
// How many modal loops the thread is in.
int ModalLoopDepth();

} // namespace user
