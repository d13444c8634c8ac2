/*
 * Puts real controls on a logging parent window and drives them through injected input, so tests
 * see what a program would see. SetUp builds the parent, Make adds a control to it, and the mouse
 * and key helpers inject an event and then pump, so its effects are complete when they return.
 * What the controls report lands in the shared message log, from which Notices and ScrollNotices
 * pick the parent's entries. The log keeps growing, so a test clears it before the action it wants
 * to check.
 */
#pragma once
// The fixture of the standard-control tests: a visible top-level parent window of the logging
// class, controls made on it, input injected at their screen points, and the notifications the
// parent received read back from the message log.

#include <utility>
#include <vector>

#include "platform/user/controls/standard_controls.h"
#include "platform/user/framebuffer.h"
#include "platform/user/paint.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {

struct Notice {
    int id = 0;
    int code = 0;
    friend bool operator==(const Notice&, const Notice&) = default;
};

struct ScrollNotice {
    UINT message = 0;
    int request = 0;
    int position = 0;
    friend bool operator==(const ScrollNotice&, const ScrollNotice&) = default;
};

class ControlTest : public WindowTest {
protected:
    void SetUp() override {
        // The base setup has to come first, and the control classes must be registered before a
        // test can create a control by class name.
        WindowTest::SetUp();
        ASSERT_TRUE(RegisterStandardControls());
        parent = CreateLogWindow(RECT{100, 100, 400, 300}, WS_VISIBLE);
        ASSERT_TRUE(parent);
    }

    // The rectangle is in the parent's client coordinates. Messages caused by the creation are
    // handled before the handle is returned.
    HWND Make(const char* className, uint32_t style, const RECT& rect, int id, const char* text = "") {
        HWND control = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                      rect.Width(), rect.Height(), parent, static_cast<uintptr_t>(id));
        EXPECT_TRUE(control) << className;
        Pump();
        return control;
    }

    static POINT ScreenPoint(HWND hwnd, POINT client) {
        ClientToScreen(hwnd, &client);
        return client;
    }
    void Press(HWND hwnd, POINT client) {
        InjectMouseButton(MouseButton::Left, true, ScreenPoint(hwnd, client));
        Pump();
    }
    void MoveTo(HWND hwnd, POINT client) {
        InjectMouseMove(ScreenPoint(hwnd, client));
        Pump();
    }
    void Release(HWND hwnd, POINT client) {
        InjectMouseButton(MouseButton::Left, false, ScreenPoint(hwnd, client));
        Pump();
    }
    void Click(HWND hwnd, POINT client) {
        Press(hwnd, client);
        Release(hwnd, client);
    }
    void Key(int virtualKey) {
        InjectKey(virtualKey, true);
        InjectKey(virtualKey, false);
        Pump();
    }
    void Type(const std::string& keys) {
        for (char c : keys) {
            // Letter keys have the codes of the capital letters, so 'b' is sent as 'B'; digits and
            // the space already equal their key codes.
            int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            Key(key);
        }
    }
    static void Pump() { DispatchPendingMessages(); }

    // WM_COMMAND notifications the parent received, in order.
    std::vector<Notice> Notices() const {
        std::vector<Notice> notices;
        for (const LoggedMessage& entry : log.Entries()) {
            // A control packs its id into the low word of wParam and the notification code into
            // the high word.
            if (entry.hwnd == parent && entry.message == WM_COMMAND)
                notices.push_back(Notice{LOWORD(entry.wParam), HIWORD(entry.wParam)});
        }
        return notices;
    }
    std::vector<ScrollNotice> ScrollNotices() const {
        std::vector<ScrollNotice> notices;
        for (const LoggedMessage& entry : log.Entries()) {
            // The position travels in 16 bits and is read as signed, so FFFF comes back as -1 and
            // not as 65535.
            if (entry.hwnd == parent && (entry.message == WM_VSCROLL || entry.message == WM_HSCROLL))
                notices.push_back(ScrollNotice{entry.message, LOWORD(entry.wParam),
                                               static_cast<int16_t>(HIWORD(entry.wParam))});
        }
        return notices;
    }

    HWND parent = 0;
};

} // namespace user::testing
