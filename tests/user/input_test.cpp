// Mouse routing, double clicks, capture and cancel-mode, hooks, keys and focus.
#include "platform/base/display.h"
#include "platform/user/input.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Used as the filter for Messages, so comparisons of button messages are not disturbed by moves,
// focus or painting that the same click may cause.
const std::vector<UINT> kButtons = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                    WM_RBUTTONUP,   WM_MBUTTONDOWN, WM_MBUTTONUP};

class InputTest : public WindowTest {};

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAsk) {
    // Three clicks in a row. The second press turns into the double click in place of its
    // WM_LBUTTONDOWN, and that uses up the pair: the third press is a plain one again, although it
    // follows the second at once.
    const std::vector<UINT> doubled = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK,
                                       WM_LBUTTONUP,   WM_LBUTTONDOWN, WM_LBUTTONUP};
    const std::vector<UINT> single = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDOWN,
                                      WM_LBUTTONUP,   WM_LBUTTONDOWN, WM_LBUTTONUP};
    // The second press was not a double click, so the third one (at once, same place) is.
    const std::vector<UINT> late = {WM_LBUTTONDOWN, WM_LBUTTONUP,     WM_LBUTTONDOWN,
                                    WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    struct Case {
        const char* name;
        const char* className;
        uint32_t gapMs;
        int dx;
        std::vector<UINT> expected;
    };
    const uint32_t time = base::CurrentDisplay()->doubleClickTimeMs;
    // The distance limit is half the width to either side, and it is inclusive: with a width of 4,
    // a shift of 2 still doubles and a shift of 3 does not. The time limit is inclusive in the
    // same way.
    const int half = base::CurrentDisplay()->doubleClickWidth / 2;
    const Case cases[] = {
        {"class asks", kLogClassDoubleClicks, 100, 0, doubled},
        {"class does not ask", kLogClass, 100, 0, single},
        {"at the time and distance limits", kLogClassDoubleClicks, time, half, doubled},
        {"too late", kLogClassDoubleClicks, time + 1, 0, late},
        {"too far", kLogClassDoubleClicks, 100, half + 1, late},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ResetWindowSystem();
        HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE, row.className);
        DispatchPendingMessages();
        log.Clear();
        InjectClick(MouseButton::Left, POINT{50, 50});
        // The clock stands still during a click, so the gap counts from press to press.
        clock.Advance(row.gapMs);
        InjectClick(MouseButton::Left, POINT{50 + row.dx, 50});
        InjectClick(MouseButton::Left, POINT{50 + row.dx, 50});
        DispatchPendingMessages();
        EXPECT_EQ(Messages(top, kButtons), row.expected);
    }
}

TEST_F(InputTest, MouseMessagesCarryClientPointAndKeyFlags) {
    HWND top = CreateLogWindow(RECT{100, 100, 200, 200}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{10, 20, 60, 70}, WS_VISIBLE);
    DispatchPendingMessages();
    log.Clear();
    InjectKey(VK_SHIFT, true);
    // The child's client area starts at screen (100 + 10, 100 + 20) = (110, 120), so the press at
    // (115, 130) must arrive as client point (5, 10).
    InjectMouseButton(MouseButton::Right, true, POINT{115, 130});
    DispatchPendingMessages();
    // This has to be an ASSERT: with no press in the log, the loop below would check nothing and
    // still pass.
    ASSERT_THAT(Messages(child, kButtons), ElementsAre(WM_RBUTTONDOWN));
    for (const LoggedMessage& entry : log.Entries()) {
        if (entry.message == WM_RBUTTONDOWN) {
            // The flags describe the state after the press, so the button that went down is among
            // them.
            EXPECT_EQ(entry.wParam, MK_RBUTTON | MK_SHIFT);
            EXPECT_EQ(GET_X_LPARAM(entry.lParam), 5);
            EXPECT_EQ(GET_Y_LPARAM(entry.lParam), 10);
        }
    }
    // A key that is down has the high bit of its 16-bit state set, which makes the value negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageAndCancelModeGoesToTheLoser) {
    HWND top = CreateLogWindow(RECT{0, 0, 200, 100}, WS_VISIBLE);
    HWND left = CreateLogChild(top, RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND right = CreateLogChild(top, RECT{100, 0, 200, 100}, WS_VISIBLE);
    DispatchPendingMessages();
    log.Clear();
    EXPECT_EQ(SetCapture(left), 0u);
    // This point lies over the right child, but the left one holds the capture and gets the move.
    InjectMouseMove(POINT{150, 10});
    InjectMouseMove(POINT{500, 10}); // far outside every window
    DispatchPendingMessages();
    EXPECT_THAT(Messages(left, {WM_MOUSEMOVE}), ElementsAre(WM_MOUSEMOVE, WM_MOUSEMOVE));
    EXPECT_TRUE(Messages(right, {WM_MOUSEMOVE}).empty());
    // The point is given in the capture window's client coordinates and is not cut to its area.
    // The left child starts at screen x 0, so 500 stays 500.
    EXPECT_EQ(GET_X_LPARAM(log.Entries().back().lParam), 500);

    // The loser releases the capture itself in WM_CANCELMODE, as the controls do.
    log.SetHandler(left, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // This runs while SetCapture(right) is still at work. The nested release must neither take
        // the capture from the new holder nor lead to a second WM_CAPTURECHANGED.
        if (message == WM_CANCELMODE)
            ReleaseCapture();
        return std::nullopt;
    });
    log.Clear();
    // The former holder is returned even though it let go of the capture by itself during the
    // call.
    EXPECT_EQ(SetCapture(right), left);
    EXPECT_EQ(GetCapture(), right);
    EXPECT_THAT(Messages(left), ElementsAre(WM_CANCELMODE, WM_CAPTURECHANGED));
    EXPECT_TRUE(Messages(right).empty());

    log.Clear();
    EXPECT_TRUE(ReleaseCapture());
    // Giving up the capture of one's own accord brings no WM_CANCELMODE; that message is for a
    // holder that loses it to something else.
    EXPECT_THAT(Messages(right), ElementsAre(WM_CAPTURECHANGED));
    EXPECT_EQ(GetCapture(), 0u);

    SetCapture(right);
    log.Clear();
    EnableWindow(top, false); // a disabled window keeps no capture inside it
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_THAT(Messages(right), ElementsAre(WM_CANCELMODE, WM_CAPTURECHANGED));
}

TEST_F(InputTest, DisabledWindowsGetNoMouseMessages) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{0, 0, 50, 50}, WS_VISIBLE);
    EnableWindow(child, false);
    DispatchPendingMessages();
    log.Clear();
    // The point lies over both windows. The disabled child swallows the click, and it does not
    // fall through to the enabled parent either.
    InjectClick(MouseButton::Left, POINT{10, 10});
    InjectMouseMove(POINT{11, 11});
    DispatchPendingMessages();
    EXPECT_TRUE(Messages(child, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    EXPECT_TRUE(Messages(top, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

struct HookCall {
    // Tells which procedure ran: 1 for FirstHook, 2 for SecondHook.
    int hook;
    UINT message;
    POINT pt;
    HWND hwnd;
};
// Hook procedures are plain functions without a context argument, so the calls, the handles and
// the switches have to be globals. They outlive a test, which must therefore reset them before it
// installs the hooks.
std::vector<HookCall> g_hookCalls;
HHOOK g_firstHook = 0;
HHOOK g_secondHook = 0;
bool g_swallow = false;
bool g_unhookInside = false;

// For a WH_MOUSE hook, wParam is the message and lParam points to the MOUSEHOOKSTRUCT. This one
// records the call and passes it on, so its answer is that of the rest of the chain.
LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    g_hookCalls.push_back(HookCall{1, static_cast<UINT>(wParam), info->pt, info->hwnd});
    return CallNextHookEx(g_firstHook, code, wParam, lParam);
}

// Records the call before it looks at the switches, so swallowed messages are counted too. With
// both switches off it passes the call on, like FirstHook.
LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    g_hookCalls.push_back(HookCall{2, static_cast<UINT>(wParam), info->pt, info->hwnd});
    if (g_unhookInside) {
        UnhookWindowsHookEx(g_secondHook);
        g_secondHook = 0;
        // Returning without CallNextHookEx ends the chain for this message: the older hook does
        // not see it, but zero still lets the message through.
        return 0;
    }
    if (g_swallow)
        return 1;
    return CallNextHookEx(g_secondHook, code, wParam, lParam);
}

TEST_F(InputTest, MouseHookSeesEveryMouseMessageIncludingOutsideAnyWindow) {
    g_hookCalls.clear();
    g_swallow = g_unhookInside = false;
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    DispatchPendingMessages();
    g_firstHook = SetWindowsHookEx(WH_MOUSE, FirstHook, 0);
    g_secondHook = SetWindowsHookEx(WH_MOUSE, SecondHook, 0);
    ASSERT_NE(g_firstHook, 0u);
    log.Clear();
    InjectMouseMove(POINT{10, 10});
    InjectMouseMove(POINT{300, 400}); // over no window of the thread
    DispatchPendingMessages();
    // Two moves times two hooks: entries 0 and 1 belong to the first move, 2 and 3 to the second.
    ASSERT_EQ(g_hookCalls.size(), 4u);
    EXPECT_EQ(g_hookCalls[0].hook, 2); // the last installed first, passing on to the older
    EXPECT_EQ(g_hookCalls[1].hook, 1);
    EXPECT_EQ(g_hookCalls[0].hwnd, top);
    EXPECT_EQ(g_hookCalls[2].hwnd, 0u);
    EXPECT_EQ(g_hookCalls[2].pt, (POINT{300, 400}));
    EXPECT_EQ(g_hookCalls[2].message, WM_MOUSEMOVE);
    EXPECT_THAT(Messages(top, {WM_MOUSEMOVE}), ElementsAre(WM_MOUSEMOVE));

    // A hook that answers non-zero swallows the message.
    g_hookCalls.clear();
    g_swallow = true;
    log.Clear();
    InjectClick(MouseButton::Left, POINT{20, 20});
    DispatchPendingMessages();
    EXPECT_TRUE(Messages(top, kButtons).empty());
    // One call for the press and one for the release, both from SecondHook. It answers before
    // CallNextHookEx, so FirstHook is not reached.
    EXPECT_EQ(g_hookCalls.size(), 2u);

    // A hook may remove itself while it runs; it is not called again.
    g_swallow = false;
    g_unhookInside = true;
    g_hookCalls.clear();
    InjectMouseMove(POINT{30, 30});
    InjectMouseMove(POINT{31, 31});
    DispatchPendingMessages();
    // The first move reaches only SecondHook, which removes itself without passing on; the second
    // move then reaches only FirstHook.
    ASSERT_EQ(g_hookCalls.size(), 2u);
    EXPECT_EQ(g_hookCalls[0].hook, 2);
    EXPECT_EQ(g_hookCalls[1].hook, 1);
    EXPECT_TRUE(UnhookWindowsHookEx(g_firstHook));
    EXPECT_FALSE(UnhookWindowsHookEx(g_firstHook));
    g_hookCalls.clear();
    InjectMouseMove(POINT{32, 32});
    DispatchPendingMessages();
    EXPECT_TRUE(g_hookCalls.empty());
}

TEST_F(InputTest, KeysGoToTheFocusWithKeyStateAndCharacters) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND edit = CreateLogChild(top, RECT{0, 0, 50, 20}, WS_VISIBLE);
    HWND other = CreateLogChild(top, RECT{0, 20, 50, 40}, WS_VISIBLE);
    SetFocus(edit);
    log.Clear();
    EXPECT_EQ(SetFocus(other), edit);
    EXPECT_THAT(Messages(edit), ElementsAre(WM_KILLFOCUS));
    // The loser is told first, then the winner, and wParam names the other window of the pair in
    // both messages.
    EXPECT_EQ(log.Entries()[0].wParam, other);
    EXPECT_THAT(Messages(other), ElementsAre(WM_SETFOCUS));
    EXPECT_EQ(log.Entries()[1].wParam, edit);

    log.Clear();
    InjectKey(VK_SHIFT, true);
    InjectKey('A', true);
    InjectKey('A', false);
    InjectKey(VK_SHIFT, false);
    InjectKey(VK_CONTROL, true);
    DispatchPendingMessages();
    // In order: Shift down, A down, its character, A up, Shift up, Control down. Shift and Control
    // make no character of their own.
    EXPECT_THAT(Messages(other, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
                ElementsAre(WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP, WM_KEYDOWN));
    for (const LoggedMessage& entry : log.Entries()) {
        if (entry.message == WM_CHAR) {
            // Shift was down when the key was pressed, so the character is the capital (65) and
            // not the small letter (97).
            EXPECT_EQ(entry.wParam, static_cast<WPARAM>('A'));
        }
    }
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // Lets go of Control so that the Alt steps start without it. The WM_KEYUP this causes is not
    // in the filter used below.
    InjectKey(VK_CONTROL, false);

    // With Alt held, keys arrive as system keys.
    log.Clear();
    InjectKey(VK_MENU, true);
    InjectKey('X', true);
    DispatchPendingMessages();
    // The press of Alt itself already counts as a system key, hence two messages.
    EXPECT_THAT(Messages(other, {WM_SYSKEYDOWN, WM_KEYDOWN}), ElementsAre(WM_SYSKEYDOWN, WM_SYSKEYDOWN));
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    InjectKey('X', false);
    InjectKey(VK_MENU, false);
    DispatchPendingMessages();
    EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(InputTest, ClickingAnotherTopLevelWindowActivatesIt) {
    HWND first = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND second = CreateLogWindow(RECT{200, 0, 300, 100}, WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), second);
    log.Clear();
    InjectClick(MouseButton::Left, POINT{10, 10});
    // Checked before any dispatching: the activation happens while the click is injected, not when
    // its messages are handled.
    EXPECT_EQ(GetActiveWindow(), first);
    // The clicked window also moves to the front of the top-level windows, ahead of the one
    // created later.
    EXPECT_EQ(GetChildWindows(0).front(), first);
    ASSERT_THAT(Messages(second, {WM_ACTIVATE}), ElementsAre(WM_ACTIVATE));
    for (const LoggedMessage& entry : log.Entries()) {
        if (entry.message == WM_ACTIVATE && entry.hwnd == first) {
            EXPECT_EQ(entry.wParam, WA_CLICKACTIVE);
        }
    }
}

} // namespace
} // namespace user::testing
