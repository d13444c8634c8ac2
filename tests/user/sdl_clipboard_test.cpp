// The SDL backend's clipboard on an X display of the test's own: text put there by the layer
// reaches the desktop as UTF-8 with LF line breaks, and the desktop's text comes back as the
// layer's bytes with CR LF.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/user/clipboard.h"
#include "platform/user/window_system.h"
#include "tests/support/user/message_log.h"
#include "tests/user/x_display.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace user::testing {
namespace {

TEST(SdlClipboard, TextCrossesToTheDesktopAndBack) {
    base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(320, 240);
    ASSERT_TRUE(server.Ok()) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", (*server)->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(__SANITIZE_ADDRESS__)
    // As in sdl_display_test.cpp: SDL's session-bus connection is kept to the end of the process.
    __lsan::ScopedDisabler outsideLeaks;
#endif
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Sdl).Ok());

    ASSERT_TRUE(SetClipboardText("caf\xE9\r\nline two"));
    char* host = SDL_GetClipboardText();
    ASSERT_NE(host, nullptr);
    EXPECT_STREQ(host, "caf\xC3\xA9\nline two");
    SDL_free(host);

    ASSERT_EQ(SDL_SetClipboardText("\xE2\x82\xAC 5\nnext"), 0);
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>("\x80 5\r\nnext"));

    ResetWindowSystem();
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Headless).Ok());
}

} // namespace
} // namespace user::testing
