// Show, hide, move and size: the messages and their order, and what the receiver may change.
#include "platform/user/paint.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Shows, moves, sizes, enables and hides windows, then compares the logged messages, their
// parameters and the resulting state. SetUp makes a visible parent and child and empties the log,
// so a test sees only what its own calls caused. Entries pile up in the one shared log and are
// often read by index, so tests clear it between steps. Some tests also install a handler on the
// child that edits a position change while it is under way.
class WindowPositionTest : public WindowTest {
protected:
    // The base SetUp must come first, since it resets the window system and registers the classes
    // the two windows need. Pending messages are dispatched before the log is cleared so that none
    // left from creation turn up in a test.
    void SetUp() override {
        WindowTest::SetUp();
        top = CreateLogWindow(RECT{0, 0, 200, 200}, WS_VISIBLE);
        child = CreateLogChild(top, RECT{10, 10, 60, 60}, WS_VISIBLE);
        DispatchPendingMessages();
        log.Clear();
    }
    HWND top = 0;
    HWND child = 0;
};

TEST_F(WindowPositionTest, HideAndShowSendShowWindowThenPositionMessages) {
    // ShowWindow returns whether the window was visible before, not whether the call worked: true
    // here, then false for both calls below.
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_THAT(Messages(child), ElementsAre(WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED));
    // Entries() is not filtered by window, unlike Messages(), so these indexes hold only while the
    // child's messages come first in the log.
    EXPECT_EQ(log.Entries()[0].wParam, 0u);
    EXPECT_TRUE(log.Entries()[1].windowPosFlags & SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(child));
    log.Clear();
    EXPECT_FALSE(ShowWindow(child, SW_HIDE)); // no change, no message
    EXPECT_TRUE(Messages(child).empty());
    EXPECT_FALSE(ShowWindow(child, SW_SHOWNA));
    EXPECT_THAT(Messages(child), ElementsAre(WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED));
    EXPECT_EQ(log.Entries()[0].wParam, 1u);
    log.Clear();
    // Every change of visibility announces itself, whichever call makes it.
    SetWindowPos(child, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_THAT(Messages(child), ElementsAre(WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED));
}

TEST_F(WindowPositionTest, MoveAndSizeReportOnlyWhatChanged) {
    struct Case {
        const char* name;
        int x, y, width, height;
        UINT flags;
        std::vector<UINT> expected;
        RECT after;
    };
    // The rows run in order on the same child, each starting where the one before ended. "size"
    // keeps the left and top of 20 and 30 from "move", and "nothing" repeats the values of "both",
    // so reordering the rows changes the expected results.
    const Case cases[] = {
        {"move",
         20,
         30,
         0,
         0,
         SWP_NOSIZE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE},
         {20, 30, 70, 80}},
        {"size",
         0,
         0,
         40,
         45,
         SWP_NOMOVE | SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE},
         {20, 30, 60, 75}},
        {"both",
         1,
         2,
         3,
         4,
         SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
         {1, 2, 4, 6}},
        {"nothing", 1, 2, 3, 4, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, {1, 2, 4, 6}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        log.Clear();
        ASSERT_TRUE(SetWindowPos(child, 0, row.x, row.y, row.width, row.height, row.flags));
        EXPECT_EQ(Messages(child), row.expected);
        RECT rect;
        // GetWindowRect gives screen coordinates; they equal the child's coordinates in its parent
        // because the parent is at (0,0).
        GetWindowRect(child, &rect);
        EXPECT_EQ(rect, row.after);
    }
    log.Clear();
    MoveWindow(child, 5, 6, 7, 8, true);
    // ASSERT rather than EXPECT, because the lines below index up to entry 3.
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[2].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(log.Entries()[3].lParam, MAKELPARAM(7, 8));
    EXPECT_EQ(log.Entries()[3].wParam, SIZE_RESTORED);
}

TEST_F(WindowPositionTest, ReceiverMayChangeTheFlagsAndThePlace) {
    struct Case {
        const char* name;
        bool addNoRedraw;
        // Moving the child uncovers part of the parent, so a plain move leaves both windows with
        // something to repaint.
        bool parentInvalid;
    };
    for (const Case& row : {Case{"plain move repaints", false, true}, Case{"no-redraw added", true, false}}) {
        SCOPED_TRACE(row.name);
        // Both windows start with nothing to repaint, so an update area found later comes from the
        // move alone.
        ValidateRect(top, nullptr);
        ValidateRect(child, nullptr);
        // The handler holds row by reference, so it must be replaced before a message reaches the
        // child after the loop; the next SetHandler does that.
        log.SetHandler(child, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_WINDOWPOSCHANGING && row.addNoRedraw)
                reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOREDRAW;
            return std::nullopt;
        });
        SetWindowPos(child, 0, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(GetUpdateRect(top, nullptr, false), row.parentInvalid);
        EXPECT_EQ(GetUpdateRect(child, nullptr, false), row.parentInvalid);
        // Puts the child back at (10,10), so that the next pass moves it again.
        SetWindowPos(child, 0, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    }
    log.SetHandler(child, [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->x = 77;
        return std::nullopt;
    });
    SetWindowPos(child, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT rect;
    GetWindowRect(child, &rect);
    // Only x was overwritten by the handler; y keeps the 40 that was asked for.
    EXPECT_EQ(rect.left, 77);
    EXPECT_EQ(rect.top, 40);
}

TEST_F(WindowPositionTest, EnableSendsCancelModeAndEnable) {
    // EnableWindow returns whether the window was disabled before: false, then true twice.
    // WM_CANCELMODE comes only with disabling, and a call that changes nothing sends no message.
    EXPECT_FALSE(EnableWindow(child, false));
    EXPECT_THAT(Messages(child), ElementsAre(WM_CANCELMODE, WM_ENABLE));
    EXPECT_FALSE(IsWindowEnabled(child));
    log.Clear();
    EXPECT_TRUE(EnableWindow(child, false));
    EXPECT_TRUE(Messages(child).empty());
    EXPECT_TRUE(EnableWindow(child, true));
    EXPECT_THAT(Messages(child), ElementsAre(WM_ENABLE));
    EXPECT_EQ(log.Entries()[0].wParam, 1u);
}

TEST_F(WindowPositionTest, HidingTheFocusReturnsItToTheParent) {
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
    // A new visible top-level window becomes active without a further call.
    HWND second = CreateLogWindow(RECT{300, 0, 400, 100}, WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), second);
    ShowWindow(second, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), top); // the next visible window takes over
}

} // namespace
} // namespace user::testing
