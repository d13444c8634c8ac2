// The SDL backend on an X display of the test's own: a window drawn into through a window DC
// shows its pixels in a screenshot of the display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/hresult.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_surface.h"
#include "platform/user/window_system.h"
#include "tests/support/user/message_log.h"
#include "tests/user/x_display.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace user::testing {
namespace {

// Fills the client area through a window DC, which shows the pixels as they are drawn.
void PaintThroughDc(HWND hwnd, base::ColorRef colour) {
    HDC dc = GetDC(hwnd);
    ASSERT_TRUE(dc);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    RECT client;
    GetClientRect(hwnd, &client);
    gdi::FillRect(dc, gdi::Rect{client.left, client.top, client.right, client.bottom}, brush);
    gdi::DeleteObject(gdi::HGDIOBJ(brush.value));
    ReleaseDC(hwnd, dc);
}

TEST(SdlDisplay, WindowPixelsReachTheXDisplay) {
    base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(320, 240);
    ASSERT_TRUE(server.Ok()) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", (*server)->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(__SANITIZE_ADDRESS__)
    // SDL opens a session-bus connection whose memory the bus library keeps to the end of the
    // process (and unloads the library first, so its frames cannot be named); that is not ours
    // to mend. The layer's own code runs leak-checked in the headless tests.
    __lsan::ScopedDisabler outsideLeaks;
#endif
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Automatic).Ok());
    ASSERT_STREQ(ActiveBackend().Name(), "sdl");

    HWND top = CreateLogWindow(RECT{20, 30, 84, 78}, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = CreateLogChild(top, RECT{8, 8, 40, 40}, WS_VISIBLE);
    ASSERT_TRUE(IsWindow(child));

    // The host maps the window asynchronously: draw, then look until the pixels are there.
    base::Result<XScreenshot> shot = WaitForScreen(
        (*server)->Display(),
        [&] {
            DispatchPendingMessages();
            PaintThroughDc(child, base::Rgb(0, 0, 255));
            PaintThroughDc(top, base::Rgb(255, 0, 0)); // the child is not drawn over: WS_CLIPCHILDREN
        },
        [](const XScreenshot& shot) {
            return shot.Pixel(22, 32) == 0xFF0000 && shot.Pixel(35, 45) == 0x0000FF;
        });
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot->Pixel(22, 32), 0xFF0000u) << "the parent";
    EXPECT_EQ(shot->Pixel(35, 45), 0x0000FFu) << "the child";
    EXPECT_EQ(shot->Pixel(83, 77), 0xFF0000u) << "the window's last pixel";
    EXPECT_NE(shot->Pixel(84, 78), 0xFF0000u) << "outside the window";
    EXPECT_NE(shot->Pixel(10, 10), 0xFF0000u) << "outside the window";

    ResetWindowSystem();
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Headless).Ok()); // SDL lets go of the display
}

TEST(XwdReader, RefusesShortAndInconsistentFiles) {
    std::vector<uint8_t> bytes(100, 0);
    EXPECT_FALSE(ReadXwd(bytes).Ok());
    EXPECT_FALSE(ReadXwd({}).Ok());
    auto put = [&](size_t word, uint32_t value) {
        bytes[word * 4] = static_cast<uint8_t>(value >> 24);
        bytes[word * 4 + 1] = static_cast<uint8_t>(value >> 16);
        bytes[word * 4 + 2] = static_cast<uint8_t>(value >> 8);
        bytes[word * 4 + 3] = static_cast<uint8_t>(value);
    };
    put(0, 100);
    put(1, 7);
    put(2, 2);
    put(4, 2);
    put(5, 1);
    put(11, 32);
    put(12, 8);
    put(13, 4);
    put(14, 0xFF0000);
    put(15, 0xFF00);
    put(16, 0xFF);
    EXPECT_FALSE(ReadXwd(bytes).Ok()); // no pixel bytes
    for (uint8_t byte : {0x30, 0x20, 0x10, 0x00, 0x01, 0x80, 0xFF, 0x00})
        bytes.push_back(byte);
    base::Result<XScreenshot> shot = ReadXwd(bytes);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot->Pixel(0, 0), 0x102030u);
    EXPECT_EQ(shot->Pixel(1, 0), 0xFF8001u);
    put(19, 0x10000000); // colour entries far past the end
    EXPECT_FALSE(ReadXwd(bytes).Ok());
}

} // namespace
} // namespace user::testing
