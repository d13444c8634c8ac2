// The tool-tip popup: shown after the pointer rests over a tool, gone when it leaves, on a press
// and after the auto-pop delay.
#include "platform/user/controls/tool_tip.h"
#include "tests/user/controls/controls_fixture.h"

namespace user::testing {
namespace {

class ToolTipTest : public ControlTest {
protected:
    void Wait(uint32_t ms) {
        clock.Advance(ms);
        Pump();
    }
};

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayAndGoesWhenThePointerLeaves) {
    HWND pause = CreateLogChild(parent, RECT{10, 10, 40, 40}, WS_VISIBLE);
    HWND play = CreateLogChild(parent, RECT{50, 10, 80, 40}, WS_VISIBLE);
    HWND inner = CreateLogChild(play, RECT{5, 5, 20, 20}, WS_VISIBLE);
    std::unique_ptr<ToolTip> tip = ToolTip::Create(parent);
    ASSERT_TRUE(tip);
    tip->SetToolText(pause, "Pause");
    tip->SetToolText(play, "Play");
    MoveTo(pause, POINT{5, 5});
    Wait(ToolTip::kInitialDelayMs - 1);
    EXPECT_FALSE(tip->Showing());
    Wait(1);
    EXPECT_TRUE(tip->Showing());
    EXPECT_EQ(tip->ShownText(), "Pause");
    RECT shown;
    GetWindowRect(tip->Window(), &shown);
    EXPECT_EQ(shown.left, 115);
    EXPECT_EQ(shown.top, 115 + 20); // below the pointer
    // Straight to another tool (over a window inside it): the new tip after a fifth of the delay.
    MoveTo(inner, POINT{2, 2});
    EXPECT_FALSE(tip->Showing());
    Wait(ToolTip::kInitialDelayMs / 5);
    EXPECT_EQ(tip->ShownText(), "Play");
    // Off every tool: gone, and nothing comes back.
    MoveTo(parent, POINT{200, 150});
    EXPECT_FALSE(tip->Showing());
    Wait(ToolTip::kInitialDelayMs);
    EXPECT_FALSE(tip->Showing());
}

TEST_F(ToolTipTest, APressOrTheAutoPopHidesItUntilThePointerLeaves) {
    HWND pause = CreateLogChild(parent, RECT{10, 10, 40, 40}, WS_VISIBLE);
    std::unique_ptr<ToolTip> tip = ToolTip::Create(parent);
    ASSERT_TRUE(tip);
    tip->SetToolText(pause, "Pause");
    MoveTo(pause, POINT{5, 5});
    Wait(ToolTip::kInitialDelayMs);
    ASSERT_TRUE(tip->Showing());
    Press(pause, POINT{5, 5});
    Release(pause, POINT{5, 5});
    EXPECT_FALSE(tip->Showing());
    Wait(ToolTip::kInitialDelayMs);
    EXPECT_FALSE(tip->Showing());
    // Leave and come back: it shows again, and pops after the auto-pop delay.
    MoveTo(parent, POINT{200, 150});
    MoveTo(pause, POINT{6, 6});
    Wait(ToolTip::kInitialDelayMs);
    ASSERT_TRUE(tip->Showing());
    Wait(ToolTip::kAutoPopDelayMs);
    EXPECT_FALSE(tip->Showing());
    // Removing the tool's text removes the tool.
    tip->SetToolText(pause, "");
    MoveTo(parent, POINT{200, 150});
    MoveTo(pause, POINT{5, 5});
    Wait(ToolTip::kInitialDelayMs);
    EXPECT_FALSE(tip->Showing());
}

TEST_F(ToolTipTest, PassesTheMouseHookChainOn) {
    static int s_seen = 0;
    s_seen = 0;
    HHOOK earlier = SetWindowsHookEx(
        WH_MOUSE,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            ++s_seen;
            return CallNextHookEx(0, code, wParam, lParam);
        },
        0);
    ASSERT_TRUE(earlier);
    std::unique_ptr<ToolTip> tip = ToolTip::Create(parent);
    MoveTo(parent, POINT{5, 5});
    EXPECT_GT(s_seen, 0);
    tip.reset();
    UnhookWindowsHookEx(earlier);
}

} // namespace
} // namespace user::testing
