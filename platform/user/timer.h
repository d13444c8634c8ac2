#pragma once
// Window timers. A timer is due every elapse milliseconds by the program's clock; when due, the
// message loop hands out one WM_TIMER (wParam the id, lParam the TIMERPROC) and the next tick is
// due elapse milliseconds after that retrieval, so ticks never pile up. Interface thread only.

#include "platform/user/types.h"

namespace user {

// With a window: the id names the timer of that window, and setting it again restarts it.
// Without a window: a new thread timer; answers its id. Periods below 10 ms become 10 ms.
// Answers 0 when the window is not valid.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT elapseMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, uintptr_t id);
// Milliseconds until the calling thread's next window timer is due by the program's clock: 0
// when one is due now, -1 when the thread has none. Lets a host that drives a fake clock move it
// on to the next tick instead of waiting.
int64_t MillisecondsToNextTimer();

} // namespace user
