// Position, z-order, visibility, the enabled state and re-parenting.
#include <algorithm>

#include "platform/user/detail/state.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user {

using detail::Find;
using detail::System;
using detail::Window;

namespace {

// Moves the window within its siblings; answers whether its place changed.
bool Restack(Window& window, HWND insertAfter) {
    std::vector<HWND>& siblings = detail::SiblingList(window);
    auto current = std::find(siblings.begin(), siblings.end(), window.handle);
    if (current == siblings.end())
        return false;
    size_t oldIndex = static_cast<size_t>(current - siblings.begin());
    if (insertAfter == window.handle)
        return false;
    size_t newIndex;
    // No separate topmost layer is kept here: HWND_TOPMOST and HWND_NOTOPMOST both act as HWND_TOP
    // and put the window at the front.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        newIndex = 0;
    } else if (insertAfter == HWND_BOTTOM) {
        newIndex = siblings.size() - 1;
    } else {
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (after == siblings.end())
            return false; // not a sibling: the order stays
        size_t afterIndex = static_cast<size_t>(after - siblings.begin());
        // The index is meant for the list after the window has been taken out. In A, B, C, D,
        // moving A after C gives 2 and the order B, C, A, D; moving D after A gives 0 + 1 = 1 and
        // the order A, D, B, C.
        newIndex = afterIndex > oldIndex ? afterIndex : afterIndex + 1;
    }
    if (newIndex == oldIndex)
        return false;
    // Positions are kept as indexes because the erase invalidates the iterators found above.
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(newIndex), window.handle);
    return true;
}

// The window's rectangle in its top-level window's coordinates, the form ExposeTopLevelArea takes.
RECT AreaInTopLevel(const Window& window) {
    POINT origin = detail::OriginInTopLevel(window);
    return RECT{origin.x, origin.y, origin.x + window.rect.Width(), origin.y + window.rect.Height()};
}

// Tells the backend the place, visibility and enabled state of a top-level window. Children are
// skipped, as the backend does not know them.
void NotifyBackend(const Window& window) {
    if (window.parent)
        return;
    detail::CurrentBackend().TopLevelChanged(window.handle, window.rect, (window.style & WS_VISIBLE) != 0,
                                             !(window.style & WS_DISABLED));
}

// Carries out a change already announced by SetWindowPos: it records the old state, updates the
// window, repaints, informs the backend, then sends WM_WINDOWPOSCHANGED and activates. The caller
// took wasVisible before sending any message, so a handler cannot blur what counts as showing or
// hiding.
bool ApplyWindowPos(const std::shared_ptr<Window>& window, WINDOWPOS pos, bool wasVisible) {
    UINT flags = pos.flags;
    const RECT oldRect = window->rect;
    // These three must be read before the rectangle and style change, since they describe the area
    // the window is about to leave.
    const bool wasShown = detail::IsShownOnScreen(*window);
    const RECT oldArea = AreaInTopLevel(*window);
    const HWND oldTopLevel = detail::TopLevelOf(window->handle);

    RECT newRect = oldRect;
    if (!(flags & SWP_NOMOVE))
        newRect = RECT{pos.x, pos.y, pos.x + oldRect.Width(), pos.y + oldRect.Height()};
    if (!(flags & SWP_NOSIZE)) {
        newRect.right = newRect.left + std::max(pos.cx, 0);
        newRect.bottom = newRect.top + std::max(pos.cy, 0);
    }
    // Real differences count, not the flags: a call that repeats the present position and size
    // causes no repaint.
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
    // Restack does the reordering as well as reporting it, so this line must run once, and only
    // when the z-order may change.
    const bool restacked = !(flags & SWP_NOZORDER) && Restack(*window, pos.hwndInsertAfter);
    const bool showing = (flags & SWP_SHOWWINDOW) && !wasVisible;
    const bool hiding = (flags & SWP_HIDEWINDOW) && wasVisible && !showing;

    window->rect = newRect;
    if (showing)
        window->style |= WS_VISIBLE;
    if (hiding)
        window->style &= ~WS_VISIBLE;
    // The framebuffer takes its new size before anything is invalidated or presented from it
    // below.
    if (!window->parent && sized && window->framebuffer)
        window->framebuffer->Resize(newRect.Width(), newRect.Height());
    const bool isShown = detail::IsShownOnScreen(*window);

    if (!(flags & SWP_NOREDRAW) && (moved || sized || restacked || showing || hiding)) {
        if (window->parent) {
            // What the window covered shows through; the window itself paints at its new place.
            if (wasShown)
                detail::ExposeTopLevelArea(oldTopLevel, oldArea);
            if (isShown)
                detail::InvalidateWindowArea(
                    window, RectRegion(RECT{0, 0, newRect.Width(), newRect.Height()}), true, true);
        } else if (isShown && (showing || sized)) {
            // Moving or restacking a top-level window needs no repaint, since its own framebuffer
            // still holds its pixels.
            detail::InvalidateWindowArea(window, RectRegion(RECT{0, 0, newRect.Width(), newRect.Height()}),
                                         true, true);
        }
    }
    if (hiding)
        detail::OnWindowHiddenOrDestroyed(window->handle, false);
    NotifyBackend(*window);
    if (!window->parent && isShown && (showing || sized) && window->framebuffer)
        detail::CurrentBackend().Present(window->handle, *window->framebuffer, window->framebuffer->Bounds());
    // Reported only when the window really reached the front of the list; a move within the lower
    // order is not.
    if (!window->parent && restacked && System().topLevels.front() == window->handle)
        detail::CurrentBackend().TopLevelRaised(window->handle);

    // The receiver sees the result rather than the request. If a window only grew wider,
    // SWP_NOCLIENTMOVE is added and SWP_NOCLIENTSIZE is not.
    WINDOWPOS changed = pos;
    changed.x = newRect.left;
    changed.y = newRect.top;
    changed.cx = newRect.Width();
    changed.cy = newRect.Height();
    changed.flags = flags | (moved ? 0 : SWP_NOCLIENTMOVE) | (sized ? 0 : SWP_NOCLIENTSIZE);
    SendMessage(window->handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    // Still true, because the change was made before the handler destroyed the window.
    if (!IsWindow(window->handle))
        return true;

    // Children are never activated from here. A top-level window must be shown, must not refuse
    // activation by its style, and must not be under destruction.
    if (!window->parent && !(flags & SWP_NOACTIVATE) && isShown && !(window->exStyle & WS_EX_NOACTIVATE) &&
        !window->destroying)
        SetActiveWindow(window->handle);
    detail::UpdateShownCursor();
    return true;
}

} // namespace

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    flags &= 0x07FF; // the flags callers may give
    // When both are given, showing wins.
    if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW))
        flags &= ~SWP_HIDEWINDOW;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool showing = (flags & SWP_SHOWWINDOW) && !wasVisible;
    const bool hiding = (flags & SWP_HIDEWINDOW) && wasVisible;
    // Every change of visibility announces itself with WM_SHOWWINDOW, whichever call makes it.
    if (showing || hiding) {
        // Sent before the style changes, so a handler that asks still finds the old visibility.
        SendMessage(hwnd, WM_SHOWWINDOW, showing ? 1 : 0, 0);
        if (!IsWindow(hwnd))
            return false;
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags};
    // The current place and size replace the caller's unused arguments, often zeros, so the
    // WM_WINDOWPOSCHANGING receiver sees real numbers and may clear the flag without sending the
    // window to 0, 0.
    if (flags & SWP_NOMOVE) {
        pos.x = window->rect.left;
        pos.y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = window->rect.Width();
        pos.cy = window->rect.Height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!IsWindow(hwnd))
            return false;
        // The receiver may edit the whole structure, so the handle is put back and the flags are
        // masked again; its other changes are kept.
        pos.hwnd = hwnd;
        pos.flags &= 0x07FF;
    }
    return ApplyWindowPos(window, pos, wasVisible);
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(hwnd, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool BringWindowToTop(HWND hwnd) {
    // Without SWP_NOACTIVATE, raising a shown top-level window also activates it.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool ShowWindow(HWND hwnd, int command) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    // The maximized, minimized and restore commands differ from SW_SHOW in nothing here: they show
    // and activate, and the size stays.
    const bool activate = command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
                          command == SW_RESTORE || command == SW_SHOWDEFAULT || command == SW_SHOWMINIMIZED;
    // With no change of visibility no position messages are sent; at most a top-level window that
    // is not yet active becomes active.
    if (show == wasVisible) {
        if (show && activate && !window->parent && GetActiveWindow() != hwnd &&
            !(window->exStyle & WS_EX_NOACTIVATE))
            SetActiveWindow(hwnd);
        return wasVisible;
    }
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (!activate || !show)
        flags |= SWP_NOACTIVATE;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, flags);
    return wasVisible;
}

bool EnableWindow(HWND hwnd, bool enable) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        window->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, 1, 0);
    } else if (!enable && !wasDisabled) {
        // The window is told to drop what it is doing while it is still enabled; WM_ENABLE comes
        // last, once capture and focus are gone.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        if (!IsWindow(hwnd))
            return false;
        window->style |= WS_DISABLED;
        // A disabled window keeps neither the capture nor the focus, nor do its children.
        HWND capture = GetCapture();
        if (capture && (capture == hwnd || IsChild(hwnd, capture))) {
            if (capture != hwnd)
                SendMessage(capture, WM_CANCELMODE, 0, 0);
            // Asked again because the WM_CANCELMODE handlers may have released the capture or
            // passed it to a window outside this one.
            HWND stillCaptured = GetCapture();
            if (stillCaptured && (stillCaptured == hwnd || IsChild(hwnd, stillCaptured)))
                ReleaseCapture();
        }
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(0);
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_ENABLE, 0, 0);
    }
    // The handlers above may have destroyed the window, and the backend must not hear of it again.
    if (IsWindow(hwnd)) {
        NotifyBackend(*window);
        detail::UpdateShownCursor();
    }
    return wasDisabled;
}

bool IsWindowVisible(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    return window && detail::IsShownOnScreen(*window);
}

bool IsWindowEnabled(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    // Only the window's own bit counts: a child of a disabled window still answers true.
    return window && !(window->style & WS_DISABLED);
}

HWND SetParent(HWND hwnd, HWND newParent) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    std::shared_ptr<Window> parent;
    if (newParent) {
        parent = Find(newParent);
        if (!parent)
            return 0;
        // Placing a window under itself or one of its descendants would close the tree into a
        // loop.
        if (newParent == hwnd || IsChild(hwnd, newParent) || parent->destroying) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    const HWND oldParent = window->parent;
    // An unchanged parent also leaves the z-order as it is. An answer of 0 means either failure or
    // that the window was top-level.
    if (oldParent == newParent)
        return oldParent;
    const bool wasShown = detail::IsShownOnScreen(*window);
    // Done while the window is still linked, since its top-level window and its area there are
    // found through the old parent.
    if (oldParent && wasShown)
        detail::ExposeTopLevelArea(detail::TopLevelOf(hwnd), AreaInTopLevel(*window));

    // SiblingList goes by the parent field, so the old list is fetched before that field changes
    // and the new one after.
    std::vector<HWND>& oldSiblings = detail::SiblingList(*window);
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), hwnd), oldSiblings.end());
    if (!oldParent) {
        detail::CurrentBackend().TopLevelDestroyed(hwnd);
        // A child draws into its top-level window's framebuffer and needs none of its own.
        window->framebuffer.reset();
    }
    window->parent = newParent;
    std::vector<HWND>& newSiblings = detail::SiblingList(*window);
    newSiblings.insert(newSiblings.begin(), hwnd);
    if (!newParent) {
        // The rectangle keeps its numbers but they now count from the screen: a child at 10, 20 in
        // its parent appears at 10, 20 on the screen.
        window->framebuffer = std::make_shared<Framebuffer>(window->rect.Width(), window->rect.Height());
        detail::CurrentBackend().TopLevelCreated(hwnd, window->rect, window->text);
        NotifyBackend(*window);
    }
    if (detail::IsShownOnScreen(*window))
        detail::InvalidateWindowArea(
            window, RectRegion(RECT{0, 0, window->rect.Width(), window->rect.Height()}), true, true);
    detail::UpdateShownCursor();
    return oldParent;
}

} // namespace user
