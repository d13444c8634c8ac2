// The tree, rectangles, coordinates and windows under a point.
#include <algorithm>

#include "platform/user/detail/state.h"
#include "platform/user/window.h"

namespace user {

using detail::Find;
using detail::System;
using detail::Window;

// The WS_CHILD style picks the link that counts: a child answers with its parent, any other window
// with its owner, which is 0 when it has none. A handle that Find does not know gives 0 too.
HWND GetParent(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    if (window->style & WS_CHILD)
        return window->parent;
    return window->owner;
}

// Unlike GetParent, GA_PARENT reads the parent link whatever the style says and never falls back
// to the owner.
HWND GetAncestor(HWND hwnd, UINT flags) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    if (flags == GA_PARENT)
        return window->parent;
    if (flags == GA_ROOT)
        return detail::TopLevelOf(hwnd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    if (relation == GW_CHILD)
        return window->children.empty() ? 0 : window->children.front();
    if (relation == GW_OWNER)
        return window->owner;
    // The remaining relations are answered by place in the list that holds this window. With
    // siblings {A, B, C}, next of A is B, while next of C and previous of A are 0.
    const std::vector<HWND>& siblings = detail::SiblingList(*window);
    auto position = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // The end test has to come first, since position + 1 may not be formed from end().
        return position != siblings.end() && position + 1 != siblings.end() ? *(position + 1) : 0;
    case GW_HWNDPREV:
        return position > siblings.begin() && position != siblings.end() ? *(position - 1) : 0;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd)
        return System().topLevels.empty() ? 0 : System().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

// Climbs the parent links from hwnd, so a grandchild counts as well. A window is not its own
// child, and owner links are not followed.
bool IsChild(HWND parent, HWND hwnd) {
    std::shared_ptr<Window> window = System().windows.Get(hwnd);
    while (window && window->parent) {
        if (window->parent == parent)
            return true;
        window = System().windows.Get(window->parent);
    }
    return false;
}

// Hands out a copy, so a caller may create or destroy windows while looping over it. A 0 handle
// lists the top-level windows.
std::vector<HWND> GetChildWindows(HWND hwnd) {
    if (!hwnd)
        return System().topLevels;
    std::shared_ptr<Window> window = Find(hwnd);
    return window ? window->children : std::vector<HWND>{};
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || !rect)
        return false;
    // The stored rectangle supplies just the size here, because a child's is relative to its
    // parent. A 50 by 20 window with its origin at (110, 70) gives {110, 70, 160, 90}.
    POINT origin = detail::OriginOnScreen(*window);
    *rect = RECT{origin.x, origin.y, origin.x + window->rect.Width(), origin.y + window->rect.Height()};
    return true;
}

// The client area has the full size of the window, with nothing taken off for a frame.
bool GetClientRect(HWND hwnd, RECT* rect) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || !rect)
        return false;
    *rect = RECT{0, 0, window->rect.Width(), window->rect.Height()};
    return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || !point)
        return false;
    POINT origin = detail::OriginOnScreen(*window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool ScreenToClient(HWND hwnd, POINT* point) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || !point)
        return false;
    POINT origin = detail::OriginOnScreen(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

// Adds the origin of from and subtracts that of to; a 0 handle means screen coordinates. From
// (100, 50) to (30, 20) the offset is (70, 30), so (5, 5) becomes (75, 35). Both handles are
// looked up before a point is written, so a failure leaves the array as it was.
bool MapWindowPoints(HWND from, HWND to, POINT* points, size_t count) {
    POINT offset;
    if (from) {
        std::shared_ptr<Window> window = Find(from);
        if (!window)
            return false;
        POINT origin = detail::OriginOnScreen(*window);
        offset.x += origin.x;
        offset.y += origin.y;
    }
    if (to) {
        std::shared_ptr<Window> window = Find(to);
        if (!window)
            return false;
        POINT origin = detail::OriginOnScreen(*window);
        offset.x -= origin.x;
        offset.y -= origin.y;
    }
    for (size_t index = 0; points && index < count; ++index) {
        points[index].x += offset.x;
        points[index].y += offset.y;
    }
    return true;
}

namespace {

// The deepest visible descendant under a point given in the window's client coordinates.
HWND DeepestChildAt(const Window& window, POINT point) {
    if (window.style & WS_DISABLED)
        return window.handle; // a disabled window is found, its children are not searched
    // The first visible child that covers the point wins, so the list order decides between
    // overlapping siblings.
    for (HWND childHandle : window.children) {
        std::shared_ptr<Window> child = System().windows.Get(childHandle);
        if (!child || !(child->style & WS_VISIBLE) || !PtInRect(child->rect, point))
            continue;
        // Child rectangles are in the parent's client coordinates, so the point is shifted at each
        // level: (15, 25) in a child placed at (10, 20) becomes (5, 5).
        return DeepestChildAt(*child, POINT{point.x - child->rect.left, point.y - child->rect.top});
    }
    return window.handle;
}

} // namespace

// Top-level rectangles are compared with the screen point directly. The first visible hit settles
// the search, and windows later in the list are not tried.
HWND WindowFromPoint(POINT screenPoint) {
    for (HWND top : System().topLevels) {
        std::shared_ptr<Window> window = System().windows.Get(top);
        if (!window || !(window->style & WS_VISIBLE) || !PtInRect(window->rect, screenPoint))
            continue;
        return DeepestChildAt(*window,
                              POINT{screenPoint.x - window->rect.left, screenPoint.y - window->rect.top});
    }
    return 0;
}

// Looks one level down and does not descend further. A disabled child is still returned, a hidden
// one is passed over, and a point outside the client area gives 0.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    std::shared_ptr<Window> window = Find(parent);
    if (!window || !PtInRect(RECT{0, 0, window->rect.Width(), window->rect.Height()}, clientPoint))
        return 0;
    for (HWND childHandle : window->children) {
        std::shared_ptr<Window> child = System().windows.Get(childHandle);
        if (child && (child->style & WS_VISIBLE) && PtInRect(child->rect, clientPoint))
            return childHandle;
    }
    return parent;
}

} // namespace user
