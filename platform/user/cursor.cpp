/*
 * Keeps the program-wide cursor and each window's own cursor, and works out from them the one
 * shape the backend shows. Both setters store the handle, then call UpdateShownCursor, which alone
 * talks to the backend. A handle that is not a stock cursor is stored as 0, which means "none set"
 * and lets the next choice in line apply.
 */
#include "platform/user/cursor.h"

#include "platform/user/detail/state.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace user {

using detail::System;

namespace {

bool IsStockCursor(HCURSOR cursor) {
    return cursor == IDC_ARROW || cursor == IDC_IBEAM || cursor == IDC_WAIT || cursor == IDC_CROSS ||
           cursor == IDC_HAND;
}

// 0 falls to the default, which makes the arrow the last resort.
CursorShape ShapeOf(HCURSOR cursor) {
    switch (cursor) {
    case IDC_IBEAM:
        return CursorShape::IBeam;
    case IDC_WAIT:
        return CursorShape::Wait;
    case IDC_CROSS:
        return CursorShape::Cross;
    case IDC_HAND:
        return CursorShape::Hand;
    default:
        return CursorShape::Arrow;
    }
}

} // namespace

HCURSOR LoadCursor(uintptr_t cursorId) {
    return IsStockCursor(static_cast<HCURSOR>(cursorId)) ? static_cast<HCURSOR>(cursorId) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    detail::WindowSystem& system = System();
    HCURSOR previous = system.globalCursor;
    system.globalCursor = IsStockCursor(cursor) ? cursor : 0;
    detail::UpdateShownCursor();
    return previous;
}

HCURSOR GetCursor() {
    return System().globalCursor;
}

HCURSOR SetWindowCursor(HWND hwnd, HCURSOR cursor) {
    std::shared_ptr<detail::Window> window = detail::Find(hwnd);
    if (!window)
        return 0;
    HCURSOR previous = window->cursor;
    window->cursor = IsStockCursor(cursor) ? cursor : 0;
    detail::UpdateShownCursor();
    return previous;
}

CursorShape ShownCursorShape() {
    return System().shownCursor;
}

namespace detail {

void UpdateShownCursor() {
    WindowSystem& system = System();
    HCURSOR cursor = system.globalCursor;
    if (!cursor) {
        // A window holding the capture decides the shape even while the pointer is over another
        // one.
        HWND under = system.capture ? system.capture : WindowFromPoint(system.cursorPos);
        if (std::shared_ptr<Window> window = system.windows.Get(under))
            cursor = window->cursor ? window->cursor : window->windowClass->cursor;
    }
    CursorShape shape = ShapeOf(cursor);
    // The backend is called only on a real change, so this can be run often at little cost.
    if (shape == system.shownCursor)
        return;
    system.shownCursor = shape;
    CurrentBackend().SetCursorShape(shape);
}

} // namespace detail
} // namespace user
