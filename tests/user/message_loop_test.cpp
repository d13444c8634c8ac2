// Posting and sending across threads, timers by id, dispatching what is pending, modal loops.
#include <atomic>
#include <thread>

#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

class MessageLoopTest : public WindowTest {};

TEST_F(MessageLoopTest, PostsFromAnotherThreadArriveInOrderAndWakeTheLoop) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    DispatchPendingMessages();
    log.Clear();
    constexpr int kCount = 200;
    const ThreadId interfaceThread = GetCurrentThreadId();
    std::atomic<ThreadId> taskThread{0};
    std::thread poster([&] {
        for (int index = 0; index < kCount; ++index)
            PostMessage(top, WM_APP, static_cast<WPARAM>(index), 0);
        // Posted ahead of the last message, so the task has run on the interface thread by the
        // time the loop ends and taskThread is checked.
        PostThreadTask(interfaceThread, [&] { taskThread = GetCurrentThreadId(); });
        PostMessage(top, WM_APP + 1, 0, 0);
    });
    MSG msg;
    int received = 0;
    bool ordered = true;
    // GetMessage waits for the other thread; the last message ends the loop.
    while (GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(msg);
        if (msg.message == WM_APP) {
            // The number of messages received so far is also the index expected next: 0 for the
            // first, 199 for the last.
            ordered = ordered && msg.wParam == static_cast<WPARAM>(received);
            ++received;
        }
        if (msg.message == WM_APP + 1)
            break;
    }
    poster.join();
    EXPECT_EQ(received, kCount);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(taskThread.load(), interfaceThread);
    EXPECT_EQ(Messages(top, {WM_APP}).size(), static_cast<size_t>(kCount));
    // No window has this handle, so the post must report failure.
    EXPECT_FALSE(PostMessage(0x40FFFFFF, WM_APP, 0, 0));
}

TEST_F(MessageLoopTest, SendFromAnotherThreadRunsOnTheOwnerThread) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    const ThreadId interfaceThread = GetCurrentThreadId();
    // A plain variable is enough here, because the handler runs on this same thread. The answer
    // and the done flag cross threads and are atomic.
    ThreadId ranOn = 0;
    log.SetHandler(top, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_APP)
            return std::nullopt;
        ranOn = GetCurrentThreadId();
        return static_cast<LRESULT>(wParam * 2);
    });
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> done{false};
    std::thread sender([&] {
        answer = SendMessage(top, WM_APP, 21, 0);
        done = true;
    });
    // The sender is blocked until this thread has run the handler, so the queue must be served
    // before the join; joining first would leave both threads waiting for each other. The guard
    // limits the number of rounds.
    for (int guard = 0; guard < 5000 && !done; ++guard)
        WaitMessage(10), DispatchPendingMessages();
    sender.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(ranOn, interfaceThread);
}

TEST_F(MessageLoopTest, WindowTimersByIdFollowTheClock) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    DispatchPendingMessages();
    ASSERT_NE(SetTimer(top, 7, 100, nullptr), 0u);
    ASSERT_NE(SetTimer(top, 9, 250, nullptr), 0u);
    // Dispatches whatever is due at the current clock time and returns the ids of the timers that
    // ticked, in order of arrival. The log is cleared first, so earlier ticks are not counted
    // again.
    auto ticks = [&] {
        std::vector<WPARAM> ids;
        log.Clear();
        DispatchPendingMessages();
        for (const LoggedMessage& entry : log.Entries()) {
            if (entry.message == WM_TIMER)
                ids.push_back(entry.wParam);
        }
        return ids;
    };
    EXPECT_TRUE(ticks().empty());
    clock.Advance(100);
    EXPECT_THAT(ticks(), ElementsAre(7u));
    // The clock is now at 250: timer 7 has been due since 200, timer 9 only since this moment.
    clock.Advance(150);
    EXPECT_THAT(ticks(), ElementsAre(7u, 9u)); // both due; the one due longer goes first
    clock.Advance(1000);
    // At 1250 several periods of both timers have gone by, yet each gives a single tick.
    EXPECT_THAT(ticks(), ElementsAre(7u, 9u)); // ticks never pile up
    EXPECT_TRUE(KillTimer(top, 7));
    EXPECT_FALSE(KillTimer(top, 7));
    clock.Advance(250);
    EXPECT_THAT(ticks(), ElementsAre(9u));
    // Setting an id again restarts it.
    clock.Advance(200);
    // The last tick was at 1500, so the next would have come at 1750. Setting the timer again at
    // 1700 moves it to 1950: nothing ticks at 1800, and the tick comes at 1950.
    SetTimer(top, 9, 250, nullptr);
    clock.Advance(100);
    EXPECT_TRUE(ticks().empty());
    clock.Advance(150);
    EXPECT_THAT(ticks(), ElementsAre(9u));
    // Periods below the minimum are raised to it; destroying the window ends its timers.
    SetTimer(top, 3, 1, nullptr);
    // The minimum is 10 ms: a period of 1 gives nothing after 9 ms and ticks after 10.
    clock.Advance(9);
    EXPECT_TRUE(ticks().empty());
    clock.Advance(1);
    EXPECT_THAT(ticks(), ElementsAre(3u));
    DestroyWindow(top);
    clock.Advance(1000);
    EXPECT_TRUE(ticks().empty());
}

// The timer procedure is a plain function pointer, so its lambda can capture nothing and has to
// count in a global.
int g_threadTimerCalls = 0;

TEST_F(MessageLoopTest, ThreadTimersCallTheirProcedure) {
    g_threadTimerCalls = 0;
    // Without a window the timer belongs to the thread, and the id passed in is not the one to use
    // later: KillTimer needs the returned one.
    uintptr_t id = SetTimer(0, 0, 50, [](HWND, UINT message, uintptr_t, uint32_t) {
        if (message == WM_TIMER)
            ++g_threadTimerCalls;
    });
    ASSERT_NE(id, 0u);
    clock.Advance(50);
    DispatchPendingMessages();
    EXPECT_EQ(g_threadTimerCalls, 1);
    EXPECT_TRUE(KillTimer(0, id));
}

TEST_F(MessageLoopTest, DispatchPendingReturnsAndKeepsQuitForTheOuterLoop) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10});
    DispatchPendingMessages();
    PostMessage(top, WM_APP, 0, 0);
    PostMessage(top, WM_APP, 1, 0);
    // The result is the number of messages dispatched, so an idle queue gives 0.
    EXPECT_EQ(DispatchPendingMessages(), 2);
    EXPECT_EQ(DispatchPendingMessages(), 0);
    PostQuitMessage(3);
    PostMessage(top, WM_APP, 2, 0);
    // The quit was posted first but waits behind the posted message. It is neither counted nor
    // removed, so the PeekMessage below still finds it with its exit code 3.
    EXPECT_EQ(DispatchPendingMessages(), 1); // posted messages come before the quit
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

// Gives each test an owner, a hidden dialog owned by it, and an unrelated top-level window that a
// modal loop has to disable as well. The queue is emptied at the end of the set-up, so the tests
// begin without creation messages.
class ModalLoopTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        owner = CreateLogWindow(RECT{0, 0, 200, 200}, WS_VISIBLE);
        bystander = CreateLogWindow(RECT{300, 0, 400, 100}, WS_VISIBLE);
        dialog = CreateLogWindow(RECT{50, 50, 150, 150}, 0, kLogClass, owner);
        DispatchPendingMessages();
    }
    HWND owner = 0;
    HWND bystander = 0;
    HWND dialog = 0;
};

TEST_F(ModalLoopTest, EndsWhenTheDialogClosesAndGivesTheOtherWindowsBack) {
    bool ownerEnabledDuring = true;
    bool bystanderEnabledDuring = true;
    log.SetHandler(dialog, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) {
            ownerEnabledDuring = IsWindowEnabled(owner);
            bystanderEnabledDuring = IsWindowEnabled(bystander);
            // The point is inside the owner but outside the dialog, which starts at (50, 50).
            InjectClick(MouseButton::Left, POINT{10, 10}); // on the disabled owner
            // Posted and not sent, so the dialog is destroyed only after this handler has
            // returned.
            PostMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        return std::nullopt;
    });
    // Posted before the loop starts; the handler therefore runs inside RunModalLoop, where the
    // other windows are already disabled.
    PostMessage(dialog, WM_APP, 0, 0);
    log.Clear();
    // The dialog was closed without EndModalLoop giving a result, so the loop returns 0.
    EXPECT_EQ(RunModalLoop(dialog), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_FALSE(bystanderEnabledDuring);
    EXPECT_TRUE(Messages(owner, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    // The owner gets this once, from being disabled when the loop starts.
    EXPECT_THAT(Messages(owner, {WM_CANCELMODE}), ElementsAre(WM_CANCELMODE));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(bystander));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(ModalLoopDepth(), 0);
}

TEST_F(ModalLoopTest, NestedLoopsEndInnerFirstWithTheirResults) {
    HWND inner = CreateLogWindow(RECT{60, 60, 100, 100}, 0, kLogClass, dialog);
    std::vector<int> results;
    int depthInside = 0;
    log.SetHandler(dialog, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) {
            PostMessage(inner, WM_APP, 0, 0);
            // The handler stays in this call until the inner loop ends, so 9 is stored before the
            // outer loop can return its 5.
            results.push_back(RunModalLoop(inner));
            EXPECT_TRUE(IsWindowEnabled(hwnd)); // the inner loop gave it back
            EndModalLoop(hwnd, 5);
            return 0;
        }
        return std::nullopt;
    });
    log.SetHandler(inner, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) {
            depthInside = ModalLoopDepth();
            EXPECT_FALSE(IsWindowEnabled(dialog));
            EndModalLoop(hwnd, 9);
            return 0;
        }
        return std::nullopt;
    });
    PostMessage(dialog, WM_APP, 0, 0);
    results.push_back(RunModalLoop(dialog));
    EXPECT_THAT(results, ElementsAre(9, 5));
    EXPECT_EQ(depthInside, 2);
    EXPECT_TRUE(IsWindow(dialog)); // ended, not destroyed
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalLoopTest, EndsWhenATaskEndsItAndThenPumpsTheQueue) {
    // The task runs while the loop retrieves, ends the loop and pumps (a DoEvents), which takes the
    // loop's wake-up message: the loop must still see that it has ended.
    PostThreadTask(GetCurrentThreadId(), [&] {
        EndModalLoop(dialog, 6);
        DispatchPendingMessages();
    });
    EXPECT_EQ(RunModalLoop(dialog), 6);
    EXPECT_EQ(ModalLoopDepth(), 0);
}

TEST_F(ModalLoopTest, QuitEndsTheLoopAndIsPostedAgain) {
    PostQuitMessage(4);
    // The quit ends the loop without a result from the dialog, so 0 comes back. The exit code 4
    // travels on in the reposted WM_QUIT for the loop outside, and the owner is enabled again on
    // this path too.
    EXPECT_EQ(RunModalLoop(dialog), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

} // namespace
} // namespace user::testing
