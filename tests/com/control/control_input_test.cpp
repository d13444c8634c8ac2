// Input through the headless window system reaching the container as events, a handler that
// removes the control while it fires, and the modal About box.
#include "platform/base/display.h"
#include "platform/com/control/about_box.h"
#include "platform/user/input.h"
#include "tests/com/control/control_test_fixture.h"

namespace com::testing {
namespace {

using ::testing::ElementsAre;

class ControlInputTest : public ControlTest {
protected:
    // The base SetUp comes first because it makes the host and the sample that AddSample joins.
    // Whatever activation queued or recorded is drained and cleared at the end, so a test sees
    // only what its own input causes.
    void SetUp() override {
        ControlTest::SetUp();
        hosted = AddSample(Rect{40, 30, 140, 90});
        ASSERT_NE(hosted, nullptr);
        window = hosted->Window();
        user::DispatchPendingMessages();
        host->Recorder().Clear();
    }
    // Takes client coordinates of the control's window. Injected input waits in the queue until it
    // is dispatched, so dispatching here means the events are recorded by the time this returns.
    void Click(int x, int y) {
        user::InjectClick(user::MouseButton::Left, OnScreen(window, x, y));
        user::DispatchPendingMessages();
    }

    container::HostedControl* hosted = nullptr;
    user::HWND window = 0;
};

TEST_F(ControlInputTest, AnInjectedClickReachesTheContainerAsEvents) {
    user::InjectKey(user::VK_SHIFT, true);
    Click(10, 5);
    user::InjectKey(user::VK_SHIFT, false);
    const auto& events = host->Recorder().Events();
    ASSERT_THAT(host->Recorder().EventNames("sample"), ElementsAre("MouseDown", "Click", "MouseUp"));
    // The mouse events sit at 0 and 2; Click, at 1, carries no arguments. The release still
    // reports button 1 because OnRelease adds the left-button flag, which a button-up message no
    // longer carries.
    for (size_t index : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(events[index].name);
        ASSERT_EQ(events[index].arguments.size(), 4u);
        EXPECT_EQ(events[index].arguments[0], Variant::FromI2(1));  // left button
        EXPECT_EQ(events[index].arguments[1], Variant::FromI2(1));  // Shift
        EXPECT_EQ(events[index].arguments[2], Variant::FromI4(10)); // the control window's pixels
        EXPECT_EQ(events[index].arguments[3], Variant::FromI4(5));
    }
}

// Both clicks hit the same point and the fake clock moves only 100 between them, so the second
// press arrives as a double-click message. OnPress marks it, and the release then fires DblClick
// in place of Click.
TEST_F(ControlInputTest, ADoubleClickBecomesDblClickBecauseTheControlAskedForIt) {
    Click(10, 10);
    clock.Advance(100);
    Click(10, 10);
    EXPECT_THAT(host->Recorder().EventNames("sample"),
                ElementsAre("MouseDown", "Click", "MouseUp", "MouseDown", "DblClick", "MouseUp"));
}

// In design mode OnPress returns before it takes the capture, so no window holds it afterwards.
TEST_F(ControlInputTest, DesignModeIgnoresTheMouse) {
    host->SetUserMode(false);
    Click(10, 10);
    EXPECT_TRUE(host->Recorder().Events().empty());
    EXPECT_EQ(user::GetCapture(), 0u);
}

// The control is 100 pixels wide (40 to 140), so x = 150 lies outside it. The capture still brings
// the release to the control, which skips Click and reports the point in its own pixels.
TEST_F(ControlInputTest, AReleaseOutsideTheControlFiresOnlyMouseUp) {
    user::InjectMouseButton(user::MouseButton::Left, true, OnScreen(window, 10, 10));
    user::DispatchPendingMessages(); // the press takes the capture before the release arrives
    user::InjectMouseButton(user::MouseButton::Left, false, OnScreen(window, 150, 10));
    user::DispatchPendingMessages();
    EXPECT_THAT(host->Recorder().EventNames("sample"), ElementsAre("MouseDown", "MouseUp"));
    EXPECT_EQ(host->Recorder().Events()[1].arguments[2], Variant::FromI4(150));
}

// The handler drops the container's reference in the middle of OnPress, which still writes to its
// log afterwards. The object lasts until that message is handled, and then its destructor sets the
// flag. The release finds no window, so MouseDown stays the only event.
TEST_F(ControlInputTest, AHandlerThatRemovesTheControlDoesNotFreeItWhileItFires) {
    bool destroyed = false;
    sample->WatchDestruction(&destroyed);
    sample = nullptr; // the container holds the only reference now
    host->Recorder().onEvent = [this](const container::RecordedEvent& event, std::span<Variant>) {
        if (event.name == "MouseDown")
            host->Remove("sample");
    };
    Click(10, 10);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(user::IsWindow(window));
    EXPECT_THAT(host->Recorder().EventNames("sample"), ElementsAre("MouseDown"));
    EXPECT_EQ(host->Find("sample"), nullptr);
}

// About returns only after the box has closed, so the task that inspects and dismisses the box
// must be posted beforehand. It writes to locals that are checked once the call is over.
TEST_F(ControlInputTest, AboutShowsAModalBoxOverTheActiveWindowUntilOk) {
    struct Seen {
        bool ran = false;
        std::string title;
        user::HWND owner = 0;
        bool ownerEnabled = true;
        std::string buttonText;
    } seen;
    user::HWND box = 0;
    ASSERT_EQ(user::GetActiveWindow(), host->Window());
    // Runs inside the box's modal loop: looks at the box and presses OK with the mouse.
    ASSERT_TRUE(user::PostThreadTask(user::GetCurrentThreadId(), [&seen, &box, this] {
        seen.ran = true;
        for (user::HWND top : user::GetChildWindows(0)) {
            if (user::GetClassName(top) == kAboutBoxClass)
                box = top;
        }
        if (!box)
            return;
        seen.title = user::GetWindowText(box);
        seen.owner = user::GetWindow(box, user::GW_OWNER);
        seen.ownerEnabled = user::IsWindowEnabled(host->Window());
        std::vector<user::HWND> buttons = user::GetChildWindows(box);
        if (buttons.empty())
            return;
        seen.buttonText = user::GetWindowText(buttons[0]);
        user::RECT place;
        user::GetWindowRect(buttons[0], &place);
        user::InjectClick(user::MouseButton::Left, user::POINT{place.left + 5, place.top + 5});
    }));
    auto shown = CallMethod(Dispatch(), "About", {});
    EXPECT_TRUE(shown);
    ASSERT_TRUE(seen.ran);
    ASSERT_NE(box, 0u);
    EXPECT_EQ(seen.title, "About SampleControl");
    EXPECT_EQ(seen.owner, host->Window());
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(seen.buttonText, "OK");
    EXPECT_FALSE(user::IsWindow(box));
    EXPECT_TRUE(user::IsWindowEnabled(host->Window()));
}

// Escape is posted as a task so that the key goes down while the box's own loop runs. It is
// released afterwards so that it does not stay pressed.
TEST_F(ControlInputTest, TheAboutBoxAlsoClosesOnEscape) {
    AboutTemplate content{"About Something", {"Line one", "Line two"}};
    ASSERT_TRUE(
        user::PostThreadTask(user::GetCurrentThreadId(), [] { user::InjectKey(user::VK_ESCAPE, true); }));
    EXPECT_EQ(ShowAboutBox(content, host->Window()), base::S_OK);
    user::InjectKey(user::VK_ESCAPE, false);
    for (user::HWND top : user::GetChildWindows(0))
        EXPECT_NE(user::GetClassName(top), kAboutBoxClass);
}

} // namespace
} // namespace com::testing
