// Capture, focus, activation, key state and mouse hooks.
#include "platform/user/input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/base/display.h"

#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user {

using detail::System;
using detail::Window;

namespace {

// A zero `hwnd` is in no subtree, so a missing focus, capture or active window counts as outside.
bool InSubtree(HWND root, HWND hwnd) {
    return hwnd && (hwnd == root || IsChild(root, hwnd));
}

// Activates the top-level window that holds `hwnd`, or none for 0, and answers the one active
// before. The new state is stored before any message goes out. Handlers may destroy windows or
// activate another one, so the later steps check again that `hwnd` is still the active window.
HWND SetActiveWindowFor(HWND hwnd, WPARAM how) {
    detail::WindowSystem& system = System();
    if (hwnd) {
        hwnd = detail::TopLevelOf(hwnd);
        if (!hwnd)
            return 0;
    }
    HWND old = system.active;
    if (old == hwnd)
        return old;
    system.active = hwnd;
    if (hwnd) {
        auto& tops = system.topLevels;
        auto position = std::find(tops.begin(), tops.end(), hwnd);
        // The front of topLevels is the top of the stacking order. A window already there is
        // neither moved nor reported to the backend.
        if (position != tops.end() && position != tops.begin()) {
            tops.erase(position);
            tops.insert(tops.begin(), hwnd);
            detail::CurrentBackend().TopLevelRaised(hwnd);
        }
    }
    if (old && IsWindow(old))
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hwnd));
    if (hwnd && IsWindow(hwnd) && system.active == hwnd)
        SendMessage(hwnd, WM_ACTIVATE, how, static_cast<LPARAM>(old));
    // The focus never stays in a window that is no longer active.
    if (system.active == hwnd) {
        // Focus already inside the new active window stays where it is. Otherwise SetFocus moves
        // it to the top-level window itself, and since that window is already active, the call
        // doesn't activate it again.
        HWND focus = system.focus;
        if (!hwnd) {
            if (focus)
                SetFocus(0);
        } else if (!InSubtree(hwnd, focus) && IsWindow(hwnd)) {
            SetFocus(hwnd);
        }
    }
    return old;
}

void UpdateAsyncKey(int virtualKey, bool down) {
    uint8_t& state = System().asyncKeyState[static_cast<size_t>(virtualKey & 0xFF)];
    // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
    // From 0x00, press gives 0x81, repeat 0x81, release 0x01, the next press 0x80 and its release
    // 0x00.
    if (down && !(state & 0x80))
        state ^= 0x01;
    state = static_cast<uint8_t>(down ? (state | 0x80) : (state & ~0x80));
}

bool AsyncDown(int virtualKey) {
    // The index isn't masked here, so callers must pass 0 to 255.
    return (System().asyncKeyState[static_cast<size_t>(virtualKey)] & 0x80) != 0;
}

// Reads the host key state, so a button's own change must be stored before its message is built: a
// left press then carries MK_LBUTTON and its release doesn't.
WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (AsyncDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (AsyncDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (AsyncDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (AsyncDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (AsyncDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// Where a mouse event goes: the capture window, else the window under the point. A window that
// is disabled, or lies in a disabled top-level window, is named to the hooks but gets nothing.
struct MouseTarget {
    HWND hwnd = 0;
    bool deliver = false;
};

MouseTarget TargetAt(POINT screenPoint) {
    detail::WindowSystem& system = System();
    // The capture window receives the event even when it is disabled or the point lies outside it.
    if (system.capture && IsWindow(system.capture))
        return MouseTarget{system.capture, true};
    HWND under = WindowFromPoint(screenPoint);
    if (!under)
        return {};
    bool enabled = IsWindowEnabled(under) && IsWindowEnabled(detail::TopLevelOf(under));
    return MouseTarget{under, enabled};
}

void QueueMouse(UINT message, POINT screenPoint, const MouseTarget& target) {
    MSG msg;
    // An undelivered event carries no window, but its client coordinates and its queue still come
    // from the window under the point, so the hooks of that window's thread see it.
    msg.hwnd = target.deliver ? target.hwnd : 0;
    msg.message = message;
    msg.wParam = MouseKeyFlags();
    POINT client = screenPoint;
    if (target.hwnd)
        ScreenToClient(target.hwnd, &client);
    msg.lParam = MAKELPARAM(client.x, client.y);
    msg.time = base::CurrentClock().TickCount();
    msg.pt = screenPoint;
    std::shared_ptr<Window> window = System().windows.Get(target.hwnd);
    // With no window under the point, the event goes to the calling thread's queue and lParam
    // keeps the screen coordinates.
    std::shared_ptr<detail::ThreadQueue> queue = window ? window->queue : detail::CurrentQueue();
    queue->PushInput(detail::QueuedInput{msg, target.deliver, target.hwnd});
}

UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::Left:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return 0;
}

int ButtonKey(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    }
    return 0;
}

// A press becomes a double click when the class asks for them and the press repeats the last one
// (same button, same window) within the display's double-click time and rectangle.
UINT PressMessage(UINT downMessage, HWND target, POINT screenPoint, uint32_t time) {
    detail::ClickRecord& last = System().lastClick;
    std::shared_ptr<Window> window = System().windows.Get(target);
    auto display = base::CurrentDisplay();
    bool wantsDoubleClicks = window && (window->windowClass->style & CS_DBLCLKS);
    // The limits are halved because the rectangle is centred on the first press: a width of 4
    // allows 2 pixels to either side.
    bool repeats = last.downMessage == downMessage && last.hwnd == target &&
                   time - last.time <= display->doubleClickTimeMs &&
                   std::abs(screenPoint.x - last.pt.x) <= display->doubleClickWidth / 2 &&
                   std::abs(screenPoint.y - last.pt.y) <= display->doubleClickHeight / 2;
    if (wantsDoubleClicks && repeats) {
        // Forgetting the pair makes a third quick press count as a plain first press instead of a
        // second double click.
        last = detail::ClickRecord{};
        // Down, up and double click follow each other in the same order for each button, so the
        // left button's offset serves all three.
        return downMessage + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    // Recorded even for classes without CS_DBLCLKS, so the record describes the latest press that
    // wasn't turned into a double click.
    last = detail::ClickRecord{downMessage, target, time, screenPoint};
    return downMessage;
}

} // namespace

HWND SetCapture(HWND hwnd) {
    detail::WindowSystem& system = System();
    if (!detail::Find(hwnd))
        return 0;
    HWND old = system.capture;
    if (old == hwnd)
        return old;
    if (old && IsWindow(old)) {
        // The loser drops its press state first; it may release the capture itself.
        SendMessage(old, WM_CANCELMODE, 0, 0);
        if (system.capture == old) {
            // Cleared before the message, so a handler that calls ReleaseCapture finds no capture
            // and sends no second WM_CAPTURECHANGED.
            system.capture = 0;
            SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd));
        }
    }
    // The handlers above may have destroyed the new window, in which case it doesn't get the
    // capture.
    if (IsWindow(hwnd))
        system.capture = hwnd;
    detail::UpdateShownCursor();
    return old;
}

bool ReleaseCapture() {
    detail::WindowSystem& system = System();
    HWND old = system.capture;
    // Cleared before notifying, so the handler already sees no capture. Without a capture window
    // the call still succeeds and just refreshes the pointer.
    system.capture = 0;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    detail::UpdateShownCursor();
    return true;
}

HWND GetCapture() {
    return System().capture;
}

HWND SetFocus(HWND hwnd) {
    detail::WindowSystem& system = System();
    if (hwnd && !detail::Find(hwnd))
        return 0;
    const HWND previous = system.focus;
    if (previous == hwnd)
        return previous;
    if (hwnd) {
        HWND top = detail::TopLevelOf(hwnd);
        // Activation may move the focus by itself, so system.focus is read again below while
        // `previous` keeps the value from entry. With the focus on an edit in A, focusing a child
        // of B first focuses B; B then gets WM_KILLFOCUS for the child, and the caller is still
        // told about the edit in A.
        if (system.active != top)
            SetActiveWindowFor(top, WA_ACTIVE);
        if (!IsWindow(hwnd) || system.focus == hwnd)
            return previous;
    }
    HWND old = system.focus;
    system.focus = hwnd;
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed the window; then no
    // WM_SETFOCUS is sent from here.
    if (hwnd && IsWindow(hwnd) && system.focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return previous;
}

HWND GetFocus() {
    return System().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    if (hwnd && !detail::Find(hwnd))
        return 0;
    return SetActiveWindowFor(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
    return System().active;
}

int16_t GetKeyState(int virtualKey) {
    uint8_t state = System().keyState[static_cast<size_t>(virtualKey & 0xFF)];
    // A stored 0x81 becomes 0x8001, which is negative as int16_t, so callers can test for a held
    // key with `< 0`.
    return static_cast<int16_t>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

int16_t GetAsyncKeyState(int virtualKey) {
    uint8_t state = System().asyncKeyState[static_cast<size_t>(virtualKey & 0xFF)];
    // Only the held state is reported; the toggle bit kept in asyncKeyState is left out.
    return static_cast<int16_t>((state & 0x80) ? 0x8000 : 0);
}

bool GetCursorPos(POINT* point) {
    if (!point)
        return false;
    *point = System().cursorPos;
    return true;
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, ThreadId thread) {
    if (kind != WH_MOUSE || !proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    detail::WindowSystem& system = System();
    detail::HookEntry entry;
    entry.handle = system.nextHook++;
    // Handle 0 means failure to the caller, so the counter skips it when it wraps.
    if (system.nextHook == 0)
        system.nextHook = 1;
    entry.kind = kind;
    entry.proc = proc;
    entry.thread = thread ? thread : detail::CurrentThreadId();
    // Newest first: PassMouseHooks starts with the latest hook, and CallNextHookEx reaches older
    // ones by moving towards the end.
    system.hooks.insert(system.hooks.begin(), entry);
    return entry.handle;
}

bool UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = System().hooks;
    auto found = std::find_if(hooks.begin(), hooks.end(),
                              [&](const detail::HookEntry& entry) { return entry.handle == hook; });
    if (found == hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return false;
    }
    hooks.erase(found);
    return true;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const auto& hooks = System().hooks;
    auto found = std::find_if(hooks.begin(), hooks.end(),
                              [&](const detail::HookEntry& entry) { return entry.handle == hook; });
    if (found == hooks.end())
        return 0;
    for (auto next = found + 1; next != hooks.end(); ++next) {
        if (next->kind == found->kind && next->thread == found->thread) {
            // Copied out before the call because the procedure may install or remove hooks, which
            // would invalidate the iterator.
            HOOKPROC proc = next->proc;
            return proc(code, wParam, lParam);
        }
    }
    return 0;
}

namespace detail {

// Calls only the newest mouse hook of the current thread; older ones run only if that hook calls
// CallNextHookEx. True means the message is to be swallowed.
bool PassMouseHooks(const MSG& msg, HWND hookWindow) {
    const ThreadId thread = CurrentThreadId();
    const auto& hooks = System().hooks;
    auto first = std::find_if(hooks.begin(), hooks.end(), [&](const HookEntry& entry) {
        return entry.kind == WH_MOUSE && entry.thread == thread;
    });
    if (first == hooks.end())
        return false;
    MOUSEHOOKSTRUCT info;
    info.pt = msg.pt;
    info.hwnd = hookWindow;
    info.wHitTestCode = hookWindow ? HTCLIENT : HTNOWHERE;
    HOOKPROC proc = first->proc;
    // `info` lives on this stack frame, so a hook may use the pointer only during the call.
    return proc(HC_ACTION, msg.message, reinterpret_cast<LPARAM>(&info)) != 0;
}

// Advances the state behind GetKeyState as messages are taken out, while asyncKeyState moves at
// injection. Until a queued press is retrieved, the two can therefore differ.
void NoteRetrievedInput(const MSG& msg) {
    auto& keys = System().keyState;
    auto note = [&](int virtualKey, bool down) {
        uint8_t& state = keys[static_cast<size_t>(virtualKey & 0xFF)];
        if (down && !(state & 0x80))
            state ^= 0x01;
        state = static_cast<uint8_t>(down ? (state | 0x80) : (state & ~0x80));
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        note(static_cast<int>(msg.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        note(static_cast<int>(msg.wParam), false);
        break;
    default:
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            // Button states come from the flags in wParam, not from the message type, so a plain
            // move with MK_LBUTTON set also marks the left button as held.
            note(VK_LBUTTON, (msg.wParam & MK_LBUTTON) != 0);
            note(VK_RBUTTON, (msg.wParam & MK_RBUTTON) != 0);
            note(VK_MBUTTON, (msg.wParam & MK_MBUTTON) != 0);
        }
        break;
    }
}

void ActivateOtherWindow(HWND leaving) {
    WindowSystem& system = System();
    // Nothing to do unless the active window is the one leaving or lies inside it.
    if (!InSubtree(leaving, system.active))
        return;
    auto candidateOk = [&](HWND hwnd) {
        std::shared_ptr<Window> window = system.windows.Get(hwnd);
        return window && hwnd != leaving && !window->destroying && (window->style & WS_VISIBLE) &&
               !(window->style & WS_DISABLED) && !(window->exStyle & WS_EX_NOACTIVATE);
    };
    HWND next = 0;
    // The owner is preferred, so closing a dialog returns to the window it belongs to; otherwise
    // the topmost suitable window is taken.
    if (std::shared_ptr<Window> window = system.windows.Get(leaving); window && candidateOk(window->owner))
        next = window->owner;
    for (HWND top : system.topLevels) {
        if (next)
            break;
        if (candidateOk(top))
            next = top;
    }
    // If no candidate was found, `next` is 0, which leaves no window active and clears the focus.
    SetActiveWindowFor(next, WA_ACTIVE);
}

void OnWindowHiddenOrDestroyed(HWND hwnd, bool destroying) {
    WindowSystem& system = System();
    std::shared_ptr<Window> window = system.windows.Get(hwnd);
    if (!window)
        return;
    // Only destruction takes the capture away; a window that is merely hidden keeps it.
    if (destroying && InSubtree(hwnd, system.capture))
        ReleaseCapture();
    if (!window->parent)
        ActivateOtherWindow(hwnd);
    // For a top-level window, the activation above has often moved the focus out already. This
    // catches what remains, such as a hidden child, whose focus goes to its parent, or to none if
    // the parent is being destroyed.
    if (InSubtree(hwnd, system.focus)) {
        std::shared_ptr<Window> parent = system.windows.Get(window->parent);
        SetFocus(parent && !parent->destroying ? parent->handle : 0);
    }
}

} // namespace detail

void InjectMouseMove(POINT screenPoint) {
    System().cursorPos = screenPoint;
    QueueMouse(WM_MOUSEMOVE, screenPoint, TargetAt(screenPoint));
    detail::UpdateShownCursor();
}

void InjectMouseButton(MouseButton button, bool down, POINT screenPoint) {
    detail::WindowSystem& system = System();
    system.cursorPos = screenPoint;
    UpdateAsyncKey(ButtonKey(button), down);
    MouseTarget target = TargetAt(screenPoint);
    UINT message = ButtonMessage(button, down);
    // Only a delivered press can become a double click or activate a window. Activation comes
    // before the press is queued, so the press can't be retrieved before the window has been
    // activated.
    if (down && target.deliver) {
        message = PressMessage(message, target.hwnd, screenPoint, base::CurrentClock().TickCount());
        HWND top = detail::TopLevelOf(target.hwnd);
        std::shared_ptr<Window> topWindow = system.windows.Get(top);
        if (topWindow && system.active != top && !(topWindow->exStyle & WS_EX_NOACTIVATE))
            SetActiveWindowFor(top, WA_CLICKACTIVE);
    }
    QueueMouse(message, screenPoint, target);
}

void InjectClick(MouseButton button, POINT screenPoint) {
    InjectMouseButton(button, true, screenPoint);
    InjectMouseButton(button, false, screenPoint);
}

void InjectKey(int virtualKey, bool down) {
    detail::WindowSystem& system = System();
    // Must be read before the update below, which overwrites the previous state that bit 30
    // reports.
    const bool wasDown = AsyncDown(virtualKey & 0xFF);
    UpdateAsyncKey(virtualKey, down);
    HWND target = system.focus ? system.focus : system.active;
    const bool altDown = AsyncDown(VK_MENU);
    // Alt with a letter makes a system key, but Ctrl+Alt with a letter stays an ordinary one. With
    // no focus window, each key is a system key for the active window.
    const bool systemKey =
        !system.focus || virtualKey == VK_MENU || virtualKey == VK_F10 || (altDown && !AsyncDown(VK_CONTROL));
    MSG msg;
    msg.hwnd = target;
    msg.message = systemKey ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg.wParam = static_cast<WPARAM>(virtualKey);
    // A first press without Alt gives 0x00000001, its auto-repeat 0x40000001 and its release
    // 0xC0000001. Alt is read after the update, so pressing Alt itself sets bit 29 and releasing
    // it doesn't.
    uint32_t flags = 1; // repeat count
    if (altDown)
        flags |= 1u << 29;
    if (wasDown)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    msg.lParam = static_cast<LPARAM>(flags);
    msg.time = base::CurrentClock().TickCount();
    msg.pt = system.cursorPos;
    std::shared_ptr<Window> window = system.windows.Get(target);
    if (!window) {
        // Nobody receives it, but the thread's key state still follows the keyboard.
        detail::NoteRetrievedInput(msg);
        return;
    }
    window->queue->PushInput(detail::QueuedInput{msg, true, target});
}

} // namespace user
