// Creation, destruction, the tree, z-order, coordinates, properties and subclassing.
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Builds small window trees, changes them through the public calls, and checks the result through
// tree queries, return values and the message log. Siblings follow one rule throughout: a newly
// created window goes on top, and GetChildWindows lists from top to bottom. Where a failing call's
// error code matters, GetLastError is read straight after it. The subclassing test adds a second
// record, g_calls, because it has to tell the subclass procedures apart from the window procedure
// behind them.
class WindowTreeTest : public WindowTest {};

TEST_F(WindowTreeTest, CreationSendsItsMessagesInOrder) {
    HWND top = CreateLogWindow(RECT{10, 10, 110, 110}, WS_VISIBLE);
    ASSERT_TRUE(IsWindow(top));
    // Size and position are reported before the window is shown, and activation and focus come
    // last. The child created below gets the same list without those two, as a new child does not
    // take activation.
    EXPECT_THAT(Messages(top),
                ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                            WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS))
        << log.Describe();
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);

    // Clearing here makes entries 2 and 3 the child's WM_SIZE and WM_MOVE.
    log.Clear();
    HWND child = CreateLogChild(top, RECT{5, 6, 25, 36}, WS_VISIBLE);
    EXPECT_THAT(Messages(child), ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                             WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED));
    const LoggedMessage& size = log.Entries()[2];
    // The rectangle (5,6)-(25,36) is 20 wide and 30 high; WM_MOVE then carries the corner (5,6)
    // relative to the parent.
    EXPECT_EQ(size.lParam, MAKELPARAM(20, 30));
    const LoggedMessage& move = log.Entries()[3];
    EXPECT_EQ(move.lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowTreeTest, CreateRefusedByTheWindowLeavesNoWindow) {
    HWND top = CreateLogWindow(RECT{0, 0, 50, 50});
    WNDCLASS refusing;
    refusing.lpszClassName = "Refusing";
    refusing.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // This class does not use the log's own window procedure, so it records its messages
        // itself. The test needs them to learn the handle of a window that creation never returns.
        MessageLog::Current().Record(LoggedMessage{hwnd, message, wParam, lParam, 0});
        if (message == WM_CREATE)
            return -1;
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    ASSERT_NE(RegisterClass(refusing), 0);
    log.Clear();
    // The class was registered as "Refusing"; the lower-case name finds it too.
    HWND refusedHandle = CreateWindowEx(0, "refusing", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    EXPECT_EQ(refusedHandle, 0u);
    ASSERT_GE(log.Entries().size(), 4u);
    // CreateWindowEx returned 0, so the handle comes from the first logged message. With it the
    // test can show that the half-made window got both destroy messages and is gone.
    HWND made = log.Entries()[0].hwnd;
    EXPECT_THAT(Messages(made), ElementsAre(WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY));
    EXPECT_FALSE(IsWindow(made));
    EXPECT_TRUE(GetChildWindows(top).empty());
    // Unregistering works only when no window of the class is left, so this also confirms the
    // cleanup.
    EXPECT_TRUE(UnregisterClass("Refusing"));
}

TEST_F(WindowTreeTest, CreationErrors) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // WS_CHILD without a parent is refused.
    EXPECT_EQ(CreateWindowEx(0, kLogClass, "", WS_CHILD, 0, 0, 1, 1, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    WNDCLASS again;
    again.lpszClassName = "logwindow"; // names compare without regard to case
    EXPECT_EQ(RegisterClass(again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    // One live window is enough to keep its class registered, even though that window is not
    // visible.
    EXPECT_FALSE(UnregisterClass(kLogClass));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(SetWindowPos(top, 0, 1, 1, 1, 1, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTreeTest, DestroySendsDestroyParentsFirstAndNcDestroyChildrenFirst) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND first = CreateLogChild(top, RECT{0, 0, 50, 50}, WS_VISIBLE);
    HWND inner = CreateLogChild(first, RECT{0, 0, 10, 10}, WS_VISIBLE);
    HWND second = CreateLogChild(top, RECT{50, 50, 90, 90}, WS_VISIBLE);
    // The last argument makes top the owner, not the parent: the new window is top-level, yet it
    // is destroyed along with top.
    HWND owned = CreateLogWindow(RECT{200, 0, 250, 50}, WS_VISIBLE, kLogClass, top);
    log.Clear();
    ASSERT_TRUE(DestroyWindow(top));
    // Keeps only the two destroy messages, across all windows, in the order sent. Within the tree
    // WM_DESTROY goes top, second, first, inner, and WM_NCDESTROY comes back in exactly the
    // reverse order, so a parent is still there while its children finish.
    std::vector<std::pair<UINT, HWND>> order;
    for (const LoggedMessage& entry : log.Entries()) {
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY)
            order.emplace_back(entry.message, entry.hwnd);
    }
    // The owned window goes first; then children in z-order (the later child is on top).
    EXPECT_THAT(order, ElementsAre(std::pair{WM_DESTROY, owned}, std::pair{WM_NCDESTROY, owned},
                                   std::pair{WM_DESTROY, top}, std::pair{WM_DESTROY, second},
                                   std::pair{WM_DESTROY, first}, std::pair{WM_DESTROY, inner},
                                   std::pair{WM_NCDESTROY, inner}, std::pair{WM_NCDESTROY, first},
                                   std::pair{WM_NCDESTROY, second}, std::pair{WM_NCDESTROY, top}));
    // A visible window is hidden before it is destroyed.
    EXPECT_THAT(Messages(top, {WM_SHOWWINDOW, WM_DESTROY}), ElementsAre(WM_SHOWWINDOW, WM_DESTROY));
    for (HWND gone : {top, first, inner, second, owned})
        EXPECT_FALSE(IsWindow(gone));
    // Active window and focus must not go on naming a destroyed window.
    EXPECT_EQ(GetActiveWindow(), 0u);
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(WindowTreeTest, ZOrderFollowsSetWindowPos) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100});
    HWND a = CreateLogChild(top, RECT{0, 0, 10, 10});
    HWND b = CreateLogChild(top, RECT{0, 0, 10, 10});
    HWND c = CreateLogChild(top, RECT{0, 0, 10, 10});
    EXPECT_THAT(GetChildWindows(top), ElementsAre(c, b, a)); // a new window goes on top
    // With these flags the zero coordinates and sizes passed below are ignored, so that only the
    // z-order can change.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    struct Step {
        const char* name;
        HWND window;
        // The window that ends up directly above the moved one, or HWND_TOP or HWND_BOTTOM.
        HWND after;
        UINT flags;
        std::vector<HWND> expected;
    };
    // Each step starts from the order the last one left. From c, b, a: c to the bottom gives b, a,
    // c; back to the top gives c, b, a; a below c gives c, a, b. The remaining steps leave that
    // order alone. The last one names the parent, which is not a sibling, and still reports
    // success.
    const Step steps[] = {
        {"to the bottom", c, HWND_BOTTOM, keep, {b, a, c}},
        {"to the top", c, HWND_TOP, keep, {c, b, a}},
        {"below a sibling", a, c, keep, {c, a, b}},
        {"below the one above it", b, a, keep, {c, a, b}},
        {"no z-order flag", b, HWND_TOP, keep | SWP_NOZORDER, {c, a, b}},
        {"not a sibling", b, top, keep, {c, a, b}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(SetWindowPos(step.window, step.after, 0, 0, 0, 0, step.flags));
        EXPECT_EQ(GetChildWindows(top), step.expected);
    }
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
    // b is at the bottom, so it has no next window and the result is 0.
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), 0u);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDLAST), b);
}

TEST_F(WindowTreeTest, SetParentMovesTheWindowAndRefusesCycles) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100});
    HWND other = CreateLogWindow(RECT{200, 0, 300, 100});
    HWND child = CreateLogChild(top, RECT{1, 2, 11, 12});
    HWND grandchild = CreateLogChild(child, RECT{0, 0, 5, 5});
    // SetParent returns the former parent, and 0 when it refuses.
    EXPECT_EQ(SetParent(child, other), top);
    EXPECT_EQ(GetParent(child), other);
    EXPECT_TRUE(GetChildWindows(top).empty());
    EXPECT_THAT(GetChildWindows(other), ElementsAre(child));
    // The grandchild was not moved itself; it goes along with its parent.
    EXPECT_TRUE(IsChild(other, grandchild));
    // Putting a window below its own descendant would close a loop in the tree. The GA_ROOT check
    // at the end shows that the refused call left the tree as it was.
    EXPECT_EQ(SetParent(child, grandchild), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), other);
}

TEST_F(WindowTreeTest, CoordinatesAndWindowFromPoint) {
    HWND top = CreateLogWindow(RECT{100, 50, 300, 250}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{10, 20, 110, 120}, WS_VISIBLE);
    HWND grandchild = CreateLogChild(child, RECT{5, 5, 25, 25}, WS_VISIBLE);
    HWND hidden = CreateLogChild(top, RECT{150, 150, 190, 190});

    POINT point{1, 1};
    ASSERT_TRUE(ClientToScreen(grandchild, &point));
    // Origins add up along the tree: 100 + 10 + 5 = 115 and 50 + 20 + 5 = 75 for the grandchild,
    // so its point (1,1) is (116,76) on the screen. The child starts at (110,70), which turns the
    // same point into (6,6).
    EXPECT_EQ(point, (POINT{116, 76}));
    ASSERT_TRUE(ScreenToClient(child, &point));
    EXPECT_EQ(point, (POINT{6, 6}));
    POINT mapped[2] = {{0, 0}, {3, 4}};
    ASSERT_TRUE(MapWindowPoints(grandchild, top, mapped, 2));
    // Mapping up to top adds only the two child offsets: 5 + 10 = 15 and 5 + 20 = 25.
    EXPECT_EQ(mapped[0], (POINT{15, 25}));
    EXPECT_EQ(mapped[1], (POINT{18, 29}));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(grandchild, &rect));
    EXPECT_EQ(rect, (RECT{115, 75, 135, 95}));
    ASSERT_TRUE(GetClientRect(child, &rect));
    EXPECT_EQ(rect, (RECT{0, 0, 100, 100}));

    struct Probe {
        const char* name;
        POINT screen;
        HWND expected;
    };
    // Screen points. The hidden child covers (250,200)-(290,240), so (260,210) falls through to
    // top, and (99,50) is one pixel left of the top window.
    const Probe probes[] = {
        {"grandchild", {120, 80}, grandchild},        {"child", {111, 71}, child}, {"top", {101, 51}, top},
        {"hidden child is skipped", {260, 210}, top}, {"outside", {99, 50}, 0},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(WindowFromPoint(probe.screen), probe.expected);
    }
    EnableWindow(child, false);
    EXPECT_EQ(WindowFromPoint(POINT{120, 80}), child); // a disabled window is not searched further
    // This call takes client coordinates of top and looks at direct children only: (20,30) is the
    // same spot as screen (120,80), but the answer is the child, disabled or not. A point over the
    // hidden child gives top itself, and a point outside top gives 0.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{20, 30}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{160, 160}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-1, 0}), 0u);
    (void)hidden;
}

TEST_F(WindowTreeTest, PropertiesByName) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    EXPECT_TRUE(SetProp(top, "ABC", 0x1234));
    EXPECT_TRUE(SetProp(top, "Other", 7));
    // Setting a name again replaces its value, so two properties remain and not three.
    EXPECT_TRUE(SetProp(top, "ABC", 0x5678));
    EXPECT_EQ(GetProp(top, "ABC"), 0x5678u);
    // Property names are case-sensitive, unlike class names.
    EXPECT_EQ(GetProp(top, "abc"), 0u);
    auto all = EnumProps(top);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "ABC");
    EXPECT_EQ(RemoveProp(top, "ABC"), 0x5678u);
    EXPECT_EQ(GetProp(top, "ABC"), 0u);
    // A missing property reads as 0, and so does removing it twice.
    EXPECT_EQ(RemoveProp(top, "ABC"), 0u);
    HWND gone = CreateLogWindow(RECT{0, 0, 1, 1});
    DestroyWindow(gone);
    EXPECT_FALSE(SetProp(gone, "ABC", 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Collects the subclass calls in order. It is global because the subclass procedures are plain
// functions and cannot capture a local, and it outlives a test, so it has to be cleared before
// use.
std::vector<std::string> g_calls;

// Records the refData given at installation. For wParam 1 it returns without calling
// DefSubclassProc, which ends the chain: neither the inner subclass nor the window procedure sees
// the message.
LRESULT OuterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uintptr_t id,
                      uintptr_t refData) {
    if (message == WM_APP) {
        g_calls.push_back("outer:" + std::to_string(refData));
        if (wParam == 1)
            return 99; // swallowed
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Passes every message on, so it shows whether the chain got this far.
LRESULT InnerSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uintptr_t id,
                      uintptr_t refData) {
    if (message == WM_APP)
        g_calls.push_back("inner");
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTreeTest, SubclassChainRunsLastInstalledFirst) {
    g_calls.clear();
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    ASSERT_TRUE(SetWindowSubclass(top, InnerSubclass, 1, 0));
    ASSERT_TRUE(SetWindowSubclass(top, OuterSubclass, 2, 5));
    log.Clear();
    SendMessage(top, WM_APP, 0, 0);
    EXPECT_THAT(g_calls, ElementsAre("outer:5", "inner"));
    EXPECT_THAT(Messages(top), ElementsAre(WM_APP)); // then the window procedure
    g_calls.clear();
    log.Clear();
    EXPECT_EQ(SendMessage(top, WM_APP, 1, 0), 99);
    EXPECT_THAT(g_calls, ElementsAre("outer:5"));
    EXPECT_TRUE(Messages(top).empty());
    // A subclass is removed by its procedure and id together; the second attempt finds nothing and
    // returns false.
    ASSERT_TRUE(RemoveWindowSubclass(top, OuterSubclass, 2));
    EXPECT_FALSE(RemoveWindowSubclass(top, OuterSubclass, 2));
    g_calls.clear();
    // The same wParam that was swallowed before now reaches the inner subclass, as the outer one
    // is gone.
    SendMessage(top, WM_APP, 1, 0);
    EXPECT_THAT(g_calls, ElementsAre("inner"));

    // The procedure slot: the old procedure stays callable.
    auto replacement = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_APP)
            return 7;
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    // The unary plus turns the captureless lambda into a plain function pointer, which can then be
    // cast to an integer. The call returns the procedure that was in the slot before.
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<uintptr_t>(+replacement)));
    ASSERT_NE(old, nullptr);
    // The inner subclass was installed before the swap and is removed after it. The replacement
    // must stay in force, which the answer 7 shows.
    ASSERT_TRUE(RemoveWindowSubclass(top, InnerSubclass, 1));
    EXPECT_EQ(SendMessage(top, WM_APP, 0, 0), 7);
    log.Clear();
    // Calls the old procedure directly, past the replacement; it still logs the message.
    CallWindowProc(old, top, WM_APP, 0, 0);
    EXPECT_THAT(Messages(top), ElementsAre(WM_APP));
}

TEST_F(WindowTreeTest, ClassStyleChangesForTheClass) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    EXPECT_EQ(GetClassLongPtr(top, GCL_STYLE), 0u);
    // SetClassLongPtr returns the previous value, hence 0.
    EXPECT_EQ(SetClassLongPtr(top, GCL_STYLE, CS_DBLCLKS), 0u);
    WNDCLASS info;
    // The style is set through a window but read back by class name, which shows that it belongs
    // to the class.
    ASSERT_TRUE(GetClassInfo(kLogClass, &info));
    EXPECT_EQ(info.style, CS_DBLCLKS);
    SetClassLongPtr(top, GCL_STYLE, 0);
    EXPECT_EQ(GetClassName(top), kLogClass);
}

} // namespace
} // namespace user::testing
