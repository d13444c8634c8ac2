// The SDL backend on an X display of the test's own: an event sent to a window that no longer
// exists (as SDL's wakeup from another thread can be, x11_stale_sends.h) does not end the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "platform/user/window_system.h"
#include "tests/support/user/message_log.h"
#include "tests/user/x_display.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>

namespace user::testing {
namespace {

TEST(SdlDisplay, AnEventSentToAWindowThatIsGoneDoesNotEndTheProgram) {
    std::unique_ptr<XvfbServer> server = StartDisplayForSdl(64, 48);
    ASSERT_TRUE(server) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
    EXPECT_EXIT(
        {
            ResetWindowSystem();
            if (!InitializeWindowSystem(BackendChoice::Sdl).Ok())
                _exit(2);
            // A connection of its own, as SDL's wakeups have.
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                _exit(3);
            Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
            XDestroyWindow(display, gone);
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = gone;
            event.xclient.format = 32;
            XSendEvent(display, gone, False, NoEventMask, &event);
            XSync(display, False); // the server's answer is read here
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace user::testing
