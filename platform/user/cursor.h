#pragma once
// The pointer shape. The shape shown is the program-wide cursor when one is set (the hourglass
// while the program is busy), else the cursor of the window under the pointer (its own, else its
// class's), else the arrow. Interface thread only.

#include <string>

#include "platform/user/backend.h"
#include "platform/user/types.h"

namespace user {

// The stock cursor ids of LoadCursor.
constexpr uintptr_t IDC_ARROW = 32512;
constexpr uintptr_t IDC_IBEAM = 32513;
constexpr uintptr_t IDC_WAIT = 32514;
constexpr uintptr_t IDC_CROSS = 32515;
constexpr uintptr_t IDC_HAND = 32649;

// The stock cursor; 0 for an id that is not one.
HCURSOR LoadCursor(uintptr_t cursorId);
// Sets the program-wide cursor (0: none, so each window shows its own). Answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The window's own cursor (0: its class cursor). Answers the previous one.
HCURSOR SetWindowCursor(HWND hwnd, HCURSOR cursor);
// The shape the backend shows now.
CursorShape ShownCursorShape();

} // namespace user
