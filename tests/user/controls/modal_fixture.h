#pragma once
// The fixture of tests that drive modal dialogs: steps that run inside whatever modal loop is
// running, once the loop has handled all the input and painting before them. Each step is a
// thread timer that is due at once (timers come last in the queue's order); it injects input and
// returns, and the loop handles what it injected.

#include <deque>
#include <functional>
#include <vector>

#include "platform/user/controls/dialog.h"
#include "platform/user/timer.h"
#include "tests/user/controls/controls_fixture.h"

namespace user::testing {

// The visible top-level dialog windows, topmost first.
inline std::vector<HWND> ShownDialogs() {
    std::vector<HWND> dialogs;
    for (HWND top : GetChildWindows(0)) {
        if (GetClassName(top) == kDialogClass && IsWindowVisible(top))
            dialogs.push_back(top);
    }
    return dialogs;
}

inline POINT CentreOnScreen(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return POINT{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

inline std::deque<std::function<void()>>& IdleSteps() {
    static std::deque<std::function<void()>> steps;
    return steps;
}

inline void RunIdleStep(HWND, UINT, uintptr_t timerId, uint32_t) {
    KillTimer(0, timerId);
    if (IdleSteps().empty())
        return;
    std::function<void()> step = std::move(IdleSteps().front());
    IdleSteps().pop_front();
    step();
}

class ModalTest : public ControlTest {
protected:
    void TearDown() override {
        IdleSteps().clear();
        ControlTest::TearDown();
    }
    void Idle(std::function<void()> step) {
        IdleSteps().push_back(std::move(step));
        ASSERT_NE(SetTimer(0, 0, USER_TIMER_MINIMUM, RunIdleStep), 0u);
        clock.Advance(USER_TIMER_MINIMUM);
    }
    static void Stroke(int virtualKey) {
        InjectKey(virtualKey, true);
        InjectKey(virtualKey, false);
    }
    static void ClickItem(HWND dialog, int id) {
        InjectClick(MouseButton::Left, CentreOnScreen(GetDlgItem(dialog, id)));
    }
};

} // namespace user::testing
