#pragma once
// The value types of the window layer: handles, message words and the records that travel with
// messages. They keep the shapes and names of the platform the callers were written against, so a
// control's message handler reads as it always did.

#include <cstdint>
#include <string>

#include "platform/gdi/gdi_types.h"

namespace user {

using HWND = uint32_t;    // a window: a 32-bit id of the window table, 0 for none
using HHOOK = uint32_t;   // an installed hook
using HCURSOR = uint32_t; // a cursor shape
using ATOM = uint16_t;    // a registered window class
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ThreadId = uint64_t; // a thread that owns a message queue

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

// A rectangle with exclusive right and bottom edges.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0; // the 32-bit millisecond tick when the message was made
    POINT pt;          // the pointer in screen coordinates when the message was made
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A procedure of a subclass chain: it passes messages on with DefSubclassProc.
using SUBCLASSPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, uintptr_t subclassId, uintptr_t refData);
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND, UINT message, uintptr_t timerId, uint32_t tick);

// Class background: 0 for none, or a system colour index + 1 (COLOR_BTNFACE + 1 and so on).
using HBRUSH = uint32_t;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    std::string lpszClassName;
};

// lParam of WM_NCCREATE and WM_CREATE points to this.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    uintptr_t hMenu = 0; // the control id of a child window
    HWND hwndParent = 0;
    int32_t cy = 0;
    int32_t cx = 0;
    int32_t y = 0;
    int32_t x = 0;
    uint32_t style = 0;
    const char* lpszName = "";
    const char* lpszClass = "";
    uint32_t dwExStyle = 0;
};

// lParam of WM_WINDOWPOSCHANGING (which the receiver may change) and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    UINT flags = 0;
};

// lParam of a WH_MOUSE hook call.
struct MOUSEHOOKSTRUCT {
    POINT pt;      // screen coordinates
    HWND hwnd = 0; // the window the message goes to, 0 when the pointer is over none of ours
    UINT wHitTestCode = 0;
    uintptr_t dwExtraInfo = 0;
};

using HDC = gdi::HDC; // a device context of the drawing layer

struct PAINTSTRUCT {
    HDC hdc;
    bool fErase = false; // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;        // bounding box of the area to paint, client coordinates
};

// Packing helpers for the message words.
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                                                     ((static_cast<uint32_t>(high) & 0xFFFF) << 16)));
}
constexpr uint16_t LOWORD(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
constexpr uint16_t HIWORD(uintptr_t value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}
// The signed coordinates of a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM value) {
    return static_cast<int16_t>(value & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM value) {
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}

} // namespace user
