#pragma once
// Input: mouse capture, keyboard focus, the active window, key state, the thread mouse hook and
// the entry points through which a backend (or a test) brings in host input. Interface thread.
//
// Host input becomes messages when it arrives: a mouse event goes to the capture window, else to
// the window under the pointer, in that window's client coordinates, with the key flags of the
// moment; a second press of the same button on the same window within the double-click time and
// distance of the display description becomes a double click, for classes with CS_DBLCLKS only.
// A key event goes to the focus window (else, as a system key, to the active window). Mouse hooks
// see every mouse message of the thread when it is retrieved, with its screen point, including
// moves over no window of ours; a hook that answers non-zero swallows the message.

#include "platform/user/types.h"

namespace user {

enum class MouseButton : uint8_t { Left, Right, Middle };

// Capture. A window that loses the capture to another window gets WM_CANCELMODE first (so it can
// drop its press state), then WM_CAPTURECHANGED. Answers the previous capture window.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();

// Focus: WM_KILLFOCUS to the old window (wParam the new one), WM_SETFOCUS to the new one (wParam
// the old one). Focusing a window activates its top-level window. Answers the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();

// Key state as of the messages retrieved so far: bit 15 down, bit 0 toggled.
int16_t GetKeyState(int virtualKey);
// Key state of the host now.
int16_t GetAsyncKeyState(int virtualKey);
bool GetCursorPos(POINT* point);

// Hooks. Only WH_MOUSE is supported; thread 0 means the calling thread. Answers 0 on failure.
[[nodiscard]] HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, ThreadId thread);
bool UnhookWindowsHookEx(HHOOK hook);
// Passes the call to the hook installed before `hook`; 0 at the end of the chain or when `hook`
// is no longer installed.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// Host input (backends and tests). Screen coordinates.
void InjectMouseMove(POINT screenPoint);
void InjectMouseButton(MouseButton button, bool down, POINT screenPoint);
// A press and release at the point.
void InjectClick(MouseButton button, POINT screenPoint);
void InjectKey(int virtualKey, bool down);

} // namespace user
