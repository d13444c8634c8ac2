// Update regions, WM_PAINT and BeginPaint/EndPaint.
#include "platform/user/paint.h"

#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_surface.h"

namespace user {

using detail::Find;
using detail::System;
using detail::Window;

namespace {

// UnlessClipChildren stops at a window that has WS_CLIPCHILDREN, and the style is tested anew at
// each level; All ignores it.
enum class Children { None, UnlessClipChildren, All };

RECT ClientOf(const Window& window) {
    return RECT{0, 0, window.rect.Width(), window.rect.Height()};
}

// Clips the area to the window, adds it to the update region and passes it down in child
// coordinates. Area {0,0,100,100} with a child at {20,30,60,80} is shifted to {-20,-30,80,70} and
// clipped there to {0,0,40,50}. Hidden children are skipped with all below them; the first
// window's own visibility is not tested.
void Invalidate(const std::shared_ptr<Window>& window, RectRegion area, bool erase, Children children) {
    area.Intersect(ClientOf(*window));
    if (area.Empty())
        return;
    window->update.Add(area);
    if (erase)
        window->eraseNeeded = true;
    bool descend = children == Children::All ||
                   (children == Children::UnlessClipChildren && !(window->style & WS_CLIPCHILDREN));
    if (!descend)
        return;
    for (HWND childHandle : window->children) {
        std::shared_ptr<Window> child = System().windows.Get(childHandle);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        RectRegion childArea = area;
        childArea.Offset(-child->rect.left, -child->rect.top);
        Invalidate(child, childArea, erase, children);
    }
}

void Validate(Window& window, const RECT* rect) {
    if (rect)
        window.update.Subtract(*rect);
    else
        window.update.Clear();
    // The flags outlast a partial validation: taking {0,0,10,4} from {0,0,10,10} leaves
    // {0,4,10,10}, so an erase still owed to the rest stays noted.
    if (window.update.Empty()) {
        window.eraseNeeded = false;
        window.internalPaint = false;
    }
}

// internalPaint asks for WM_PAINT even with an empty region. A window that is not shown is passed
// over, with its region left as it is.
bool NeedsPaint(const Window& window) {
    return detail::IsShownOnScreen(window) && (!window.update.Empty() || window.internalPaint);
}

// Handle 0 stands for every top-level window, whatever its thread. An empty result means a bad
// handle only if hwnd was not 0, hence the double test in the callers.
std::vector<std::shared_ptr<Window>> TargetsOf(HWND hwnd) {
    std::vector<std::shared_ptr<Window>> targets;
    if (hwnd) {
        if (std::shared_ptr<Window> window = Find(hwnd))
            targets.push_back(window);
        return targets;
    }
    for (HWND top : System().topLevels) {
        if (std::shared_ptr<Window> window = System().windows.Get(top))
            targets.push_back(window);
    }
    return targets;
}

} // namespace

namespace detail {

void InvalidateWindowArea(const std::shared_ptr<Window>& window, const RectRegion& area, bool erase,
                          bool withChildren) {
    Invalidate(window, area, erase, withChildren ? Children::All : Children::None);
}

void ExposeTopLevelArea(HWND topLevel, const RECT& framebufferArea) {
    for (HWND member : SubtreeOf(topLevel)) {
        std::shared_ptr<Window> window = System().windows.Get(member);
        if (!window || !IsShownOnScreen(*window))
            continue;
        POINT origin = OriginInTopLevel(*window);
        RECT area = framebufferArea;
        OffsetRect(&area, -origin.x, -origin.y);
        // SubtreeOf already visits the descendants, so Children::None keeps each from being
        // invalidated again through its parent. A member with origin (10,20) sees {0,0,50,50} as
        // {-10,-20,40,30} before clipping.
        Invalidate(window, RectRegion(area), true, Children::None);
    }
}

// Changes nothing, so it serves GetQueueStatus as well as Retrieve; the same window can be
// answered again until it is validated or no longer shown.
HWND FindWindowToPaint(ThreadId thread, HWND filter) {
    for (HWND top : System().topLevels) {
        for (HWND member : SubtreeOf(top)) {
            std::shared_ptr<Window> window = System().windows.Get(member);
            if (!window || window->queue->Thread() != thread || !NeedsPaint(*window))
                continue;
            if (filter && member != filter && !IsChild(filter, member))
                continue;
            return member;
        }
    }
    return 0;
}

void ValidateAfterPaint(HWND hwnd) {
    if (std::shared_ptr<Window> window = System().windows.Get(hwnd))
        Validate(*window, nullptr);
}

} // namespace detail

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
    std::vector<std::shared_ptr<Window>> targets = TargetsOf(hwnd);
    if (hwnd && targets.empty())
        return false;
    // With hwnd 0, All is used, so WS_CLIPCHILDREN does not shield visible children; rect is then
    // read in each top-level window's own coordinates.
    for (const std::shared_ptr<Window>& window : targets)
        Invalidate(window, RectRegion(rect ? *rect : ClientOf(*window)), erase,
                   hwnd ? Children::UnlessClipChildren : Children::All);
    return true;
}

bool ValidateRect(HWND hwnd, const RECT* rect) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    Validate(*window, rect);
    return true;
}

bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    if (rect)
        *rect = window->update.Bounds();
    bool pending = !window->update.Empty();
    if (pending && erase && window->eraseNeeded) {
        HDC hdc = GetDC(hwnd);
        // A non-zero answer means the background is erased, so BeginPaint need not ask again. The
        // handler may destroy the window, hence the IsWindow test. The update region itself stays.
        if (SendMessage(hwnd, WM_ERASEBKGND, hdc.value, 0) != 0 && IsWindow(hwnd))
            window->eraseNeeded = false;
        if (hdc)
            ReleaseDC(hwnd, hdc);
    }
    return pending;
}

bool UpdateWindow(HWND hwnd) {
    if (!Find(hwnd))
        return false;
    for (HWND member : detail::SubtreeOf(hwnd)) {
        std::shared_ptr<Window> window = System().windows.Get(member);
        if (!window || !NeedsPaint(*window))
            continue;
        // SendMessage goes round DispatchMessage, so the validation that follows a dispatched
        // WM_PAINT has to be done here. Each handle is looked up in turn because an earlier
        // handler may have destroyed it.
        SendMessage(member, WM_PAINT, 0, 0);
        detail::ValidateAfterPaint(member);
    }
    return true;
}

bool RedrawWindow(HWND hwnd, const RECT* rect, UINT flags) {
    std::vector<std::shared_ptr<Window>> targets = TargetsOf(hwnd);
    if (hwnd && targets.empty())
        return false;
    Children children = (flags & RDW_ALLCHILDREN)  ? Children::All
                        : (flags & RDW_NOCHILDREN) ? Children::None
                                                   : Children::UnlessClipChildren;
    for (const std::shared_ptr<Window>& window : targets) {
        RECT area = rect ? *rect : ClientOf(*window);
        if (flags & RDW_INVALIDATE)
            Invalidate(window, RectRegion(area), (flags & RDW_ERASE) != 0, children);
        if (flags & RDW_VALIDATE) {
            std::vector<HWND> members = children == Children::None ? std::vector<HWND>{window->handle}
                                                                   : detail::SubtreeOf(window->handle);
            for (HWND member : members) {
                // The area is in the named window's coordinates and is subtracted only there; the
                // descendants are validated whole.
                if (std::shared_ptr<Window> found = System().windows.Get(member))
                    Validate(*found, member == window->handle ? &area : nullptr);
            }
        }
        if (flags & RDW_NOERASE)
            window->eraseNeeded = false;
        if (flags & RDW_INTERNALPAINT)
            window->internalPaint = true;
        if (flags & RDW_NOINTERNALPAINT)
            window->internalPaint = false;
        // Comes last, so that the painting sees the regions and flags as the steps above leave
        // them.
        if (flags & RDW_UPDATENOW) {
            if (children == Children::None) {
                if (NeedsPaint(*window)) {
                    SendMessage(window->handle, WM_PAINT, 0, 0);
                    detail::ValidateAfterPaint(window->handle);
                }
            } else {
                UpdateWindow(window->handle);
            }
        }
    }
    return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || !paint)
        return HDC{};
    // The region moves to paintArea and update is emptied before WM_ERASEBKGND goes out, so an
    // invalidation made by that handler or during the painting gathers in update and leaves the
    // area being painted unchanged.
    window->paintArea = window->update;
    window->painting = true;
    const bool erase = window->eraseNeeded;
    window->update.Clear();
    window->eraseNeeded = false;
    window->internalPaint = false;
    HDC hdc = detail::AcquireWindowDc(hwnd, SurfaceClip::Paint);
    paint->hdc = hdc;
    paint->rcPaint = window->paintArea.Bounds();
    paint->fErase = false;
    // fErase tells the caller to erase for itself: an answer of 0 gives true, anything else false.
    // With no erase owed it stays false and no message is sent.
    if (erase)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc.value, 0) == 0;
    return hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT& paint) {
    std::shared_ptr<Window> window = Find(hwnd);
    // The device context is released even when the window is gone, so this comes before the test.
    if (paint.hdc)
        ReleaseDC(hwnd, paint.hdc);
    if (!window)
        return false;
    window->painting = false;
    window->paintArea.Clear();
    return true;
}

} // namespace user
