/*
 * Holds the single window system and the walks over its window tree. Messages enter through
 * CallProcedureChain, which runs the newest subclass first; each subclass passes a message on with
 * DefSubclassProc, down to the window procedure. The tree functions follow parent handles through
 * the window table to find origins, visibility and the region a window may draw in. They look each
 * handle up again and cope with one that is no longer there.
 */
#include "platform/user/detail/state.h"

#include <algorithm>

#include "platform/user/headless_backend.h"
#include "platform/user/window.h"

namespace user {

namespace {
// One value for each thread, so a failure on one thread does not disturb another's.
thread_local uint32_t t_lastError = 0;
} // namespace

uint32_t GetLastError() {
    return t_lastError;
}
void SetLastError(uint32_t code) {
    t_lastError = code;
}

namespace detail {

WindowSystem& System() {
    // Never destroyed: windows may be touched from static destructors of other layers.
    static WindowSystem* system = [] {
        auto* made = new WindowSystem;
        // Set at once, so CurrentBackend can dereference it without a check.
        made->backend = std::make_unique<HeadlessBackend>();
        return made;
    }();
    return *system;
}

Backend& CurrentBackend() {
    return *System().backend;
}

std::shared_ptr<Window> Find(HWND hwnd) {
    std::shared_ptr<Window> window = System().windows.Get(hwnd);
    if (!window)
        SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

void SetLastErrorCode(uint32_t code) {
    t_lastError = code;
}

namespace {

// Where DefSubclassProc continues: the window and how many subclass procedures lie below.
struct ChainFrame {
    std::shared_ptr<Window> window;
    size_t remaining;
};
// The subclass calls now running on this thread, innermost last. Each CallFrom that runs a
// subclass adds a frame and takes it off again.
thread_local std::vector<ChainFrame> t_chain;

// Runs the procedure with `remaining` subclasses left. With three installed, it calls index 2 and
// records 2; DefSubclassProc then calls index 1, then 0, and with none left the window procedure.
LRESULT CallFrom(const std::shared_ptr<Window>& window, size_t remaining, UINT message, WPARAM wParam,
                 LPARAM lParam) {
    // A subclass may have been removed while one above it was running, leaving the list shorter
    // than the recorded count.
    remaining = std::min(remaining, window->subclasses.size());
    if (remaining > 0) {
        // A copy, because the procedure may add or remove subclasses and so move the list's
        // elements.
        Subclass subclass = window->subclasses[remaining - 1];
        t_chain.push_back(ChainFrame{window, remaining - 1});
        LRESULT result =
            subclass.proc(window->handle, message, wParam, lParam, subclass.id, subclass.refData);
        t_chain.pop_back();
        return result;
    }
    if (window->proc)
        return window->proc(window->handle, message, wParam, lParam);
    return DefWindowProc(window->handle, message, wParam, lParam);
}

} // namespace

LRESULT CallProcedureChain(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam,
                           LPARAM lParam) {
    std::shared_ptr<Window> keepAlive = window;
    return CallFrom(keepAlive, keepAlive->subclasses.size(), message, wParam, lParam);
}

} // namespace detail

LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace detail;
    // Searches from the innermost call outwards and by handle, since a subclass may have sent a
    // message to another window whose frames now lie on top.
    for (auto frame = t_chain.rbegin(); frame != t_chain.rend(); ++frame) {
        if (frame->window->handle == hwnd) {
            // Copied out of the frame first: CallFrom may push onto t_chain, which can move its
            // storage and leave the iterator invalid.
            std::shared_ptr<Window> window = frame->window;
            size_t remaining = frame->remaining;
            return CallFrom(window, remaining, message, wParam, lParam);
        }
    }
    // Not inside a subclass procedure of this window: the window procedure.
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    // 0 skips the subclasses, so the message goes straight to the window procedure.
    return CallFrom(window, 0, message, wParam, lParam);
}

namespace detail {

// Hands out the live list, so changes to it change the z-order. The reference into a parent's
// children holds only while that parent exists.
std::vector<HWND>& SiblingList(const Window& window) {
    if (window.parent) {
        if (std::shared_ptr<Window> parent = System().windows.Get(window.parent))
            return parent->children;
    }
    return System().topLevels;
}

HWND TopLevelOf(HWND hwnd) {
    std::shared_ptr<Window> window = System().windows.Get(hwnd);
    // Bounded by the depth of the tree, which SetParent keeps free of cycles.
    while (window && window->parent) {
        std::shared_ptr<Window> parent = System().windows.Get(window->parent);
        if (!parent)
            break;
        window = parent;
    }
    return window ? window->handle : 0;
}

// Adds up the rects below the top-level window, whose own rect is left out because its framebuffer
// starts at its corner. A window at (10, 20) inside a child at (5, 5) gives (15, 25); with the
// top-level window at (100, 100), OriginOnScreen gives (115, 125).
POINT OriginInTopLevel(const Window& window) {
    POINT origin;
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (current->parent) {
        origin.x += current->rect.left;
        origin.y += current->rect.top;
        // The holder keeps the parent alive while `current` points into it.
        holder = System().windows.Get(current->parent);
        if (!holder)
            break;
        current = holder.get();
    }
    return origin;
}

POINT OriginOnScreen(const Window& window) {
    POINT origin = OriginInTopLevel(window);
    std::shared_ptr<Window> top = System().windows.Get(TopLevelOf(window.handle));
    if (top) {
        origin.x += top->rect.left;
        origin.y += top->rect.top;
    }
    return origin;
}

bool IsShownOnScreen(const Window& window) {
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (true) {
        if (!(current->style & WS_VISIBLE))
            return false;
        if (!current->parent)
            return true;
        holder = System().windows.Get(current->parent);
        // A window whose parent is gone counts as hidden.
        if (!holder)
            return false;
        current = holder.get();
    }
}

namespace {
RECT ClientAreaAt(const Window& window, POINT origin) {
    return RECT{origin.x, origin.y, origin.x + window.rect.Width(), origin.y + window.rect.Height()};
}

// Takes the first `count` windows of a topmost-first list out of the region. Their rects are in
// the parent's client coordinates, and `origin` shifts them into the framebuffer's.
void SubtractVisibleWindows(RectRegion& region, const std::vector<HWND>& windows, size_t count,
                            POINT origin) {
    for (size_t index = 0; index < count && index < windows.size(); ++index) {
        std::shared_ptr<Window> sibling = System().windows.Get(windows[index]);
        if (!sibling || !(sibling->style & WS_VISIBLE))
            continue;
        RECT area = sibling->rect;
        OffsetRect(&area, origin.x, origin.y);
        region.Subtract(area);
    }
}
} // namespace

RectRegion VisibleRegionOf(const Window& window) {
    if (!IsShownOnScreen(window))
        return {};
    POINT origin = OriginInTopLevel(window);
    RectRegion region(ClientAreaAt(window, origin));
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    // Each step up clips to the parent and removes what lies in front of the current branch. Other
    // top-level windows are not subtracted, as each draws into a framebuffer of its own.
    while (current->parent) {
        holder = System().windows.Get(current->parent);
        if (!holder)
            return {};
        const Window& parent = *holder;
        POINT parentOrigin = OriginInTopLevel(parent);
        region.Intersect(ClientAreaAt(parent, parentOrigin));
        auto position = std::find(parent.children.begin(), parent.children.end(), current->handle);
        // The index in z-order is also the number of siblings in front: at index 2, the two before
        // it cover this window.
        size_t above = static_cast<size_t>(position - parent.children.begin());
        SubtractVisibleWindows(region, parent.children, above, parentOrigin);
        current = &parent;
    }
    // By now `current` is the top-level window, whose area starts at 0, 0 in its framebuffer.
    region.Intersect(RECT{0, 0, current->rect.Width(), current->rect.Height()});
    if (window.style & WS_CLIPCHILDREN) {
        SubtractVisibleWindows(region, window.children, window.children.size(), origin);
    } else {
        for (HWND childHandle : window.children) {
            std::shared_ptr<Window> child = System().windows.Get(childHandle);
            if (child && (child->exStyle & WS_EX_CLIPPEDFROMPARENT))
                SubtractVisibleWindows(region, {childHandle}, 1, origin);
        }
    }
    return region;
}

std::vector<HWND> SubtreeOf(HWND hwnd) {
    // Depth first, parents before children, children topmost first.
    std::vector<HWND> order;
    // Children are pushed in reverse so that the topmost is popped next, and its whole subtree is
    // listed before the sibling below it. A handle with no window is still listed, without
    // children.
    std::vector<HWND> stack{hwnd};
    while (!stack.empty()) {
        HWND next = stack.back();
        stack.pop_back();
        order.push_back(next);
        if (std::shared_ptr<Window> window = System().windows.Get(next))
            stack.insert(stack.end(), window->children.rbegin(), window->children.rend());
    }
    return order;
}

} // namespace detail
} // namespace user
