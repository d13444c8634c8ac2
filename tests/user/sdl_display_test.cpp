// The SDL backend on an X display of the test's own: a window drawn into through a window DC
// shows its pixels in a screenshot of the display, at the place it was given while hidden; the
// display description has the desktop's size; a window that never shows makes no window on the
// desktop; a termination signal ends the program.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/display.h"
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

// Last: Xlib's macros (Bool, Status, None) would rename words of the headers above.
#include <X11/Xlib.h>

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

// The big-endian header word of an XWD file.
void PutXwdWord(std::vector<uint8_t>& bytes, size_t word, uint32_t value) {
    bytes[word * 4] = static_cast<uint8_t>(value >> 24);
    bytes[word * 4 + 1] = static_cast<uint8_t>(value >> 16);
    bytes[word * 4 + 2] = static_cast<uint8_t>(value >> 8);
    bytes[word * 4 + 3] = static_cast<uint8_t>(value);
}

// The 100-byte header of a true-colour ZPixmap XWD file with no name and no colour entries.
std::vector<uint8_t> XwdHeader(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                               uint32_t bytesPerLine) {
    std::vector<uint8_t> bytes(100, 0);
    PutXwdWord(bytes, 0, 100);
    PutXwdWord(bytes, 1, 7);
    PutXwdWord(bytes, 2, 2);
    PutXwdWord(bytes, 4, width);
    PutXwdWord(bytes, 5, height);
    PutXwdWord(bytes, 11, bitsPerPixel);
    PutXwdWord(bytes, 12, bytesPerLine);
    PutXwdWord(bytes, 13, 4);
    PutXwdWord(bytes, 14, 0xFF0000);
    PutXwdWord(bytes, 15, 0xFF00);
    PutXwdWord(bytes, 16, 0xFF);
    return bytes;
}

TEST(SdlDisplay, WindowPixelsReachTheXDisplay) {
    std::unique_ptr<XvfbServer> server = StartDisplayForSdl(320, 240);
    ASSERT_TRUE(server) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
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
        server->Display(),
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

// The program's screens are made hidden at the screen's top-left corner, take their size, centre
// themselves and only then show: the window must come up where it was put, on a screen whose
// size the display description gives.
TEST(SdlDisplay, AWindowPlacedWhileHiddenShowsWhereItWasPut) {
    std::unique_ptr<XvfbServer> server = StartDisplayForSdl(400, 300);
    ASSERT_TRUE(server) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler outsideLeaks; // SDL's session bus, as above
#endif
    const base::DisplayDescription before = *base::CurrentDisplay();
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Sdl).Ok());
    EXPECT_EQ(base::CurrentDisplay()->width, 400);
    EXPECT_EQ(base::CurrentDisplay()->height, 300);

    HWND top = CreateLogWindow(RECT{0, 0, 64, 48});
    ASSERT_TRUE(MoveWindow(top, 150, 120, 100, 60, true));
    ShowWindow(top, SW_SHOW);
    base::Result<XScreenshot> shot = WaitForScreen(
        server->Display(),
        [&] {
            DispatchPendingMessages();
            PaintThroughDc(top, base::Rgb(255, 0, 0));
        },
        [](const XScreenshot& shot) {
            return shot.Pixel(150, 120) == 0xFF0000 && shot.Pixel(249, 179) == 0xFF0000;
        });
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot->Pixel(150, 120), 0xFF0000u) << "the window's first pixel";
    EXPECT_EQ(shot->Pixel(249, 179), 0xFF0000u) << "the window's last pixel";
    EXPECT_NE(shot->Pixel(149, 119), 0xFF0000u) << "outside the window";
    EXPECT_NE(shot->Pixel(250, 180), 0xFF0000u) << "outside the window";
    EXPECT_NE(shot->Pixel(5, 5), 0xFF0000u) << "where the window was made";

    ResetWindowSystem();
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Headless).Ok());
    EXPECT_EQ(base::CurrentDisplay()->width, before.width) << "the display description before SDL";
    EXPECT_EQ(base::CurrentDisplay()->height, before.height);
}

// The names of the X display's top-level windows, from a connection of the test's own.
std::vector<std::string> TopLevelNames(const std::string& display) {
    std::vector<std::string> names;
    ::Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return names;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(connection, children[i], &name) && name) {
                names.emplace_back(name);
                XFree(name);
            }
        }
        XFree(children);
    }
    XCloseDisplay(connection);
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The program keeps hidden top-level windows that never show (the start-up form that holds the
// libraries, tool tips); on a desktop each host window is listed by the window manager.
TEST(SdlDisplay, OnlyAWindowThatShowsGetsAWindowOnTheDesktop) {
    std::unique_ptr<XvfbServer> server = StartDisplayForSdl(200, 100);
    ASSERT_TRUE(server) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler outsideLeaks; // SDL's session bus, as above
#endif
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Sdl).Ok());
    HWND hidden = CreateLogWindow(RECT{0, 0, 120, 40});
    SetWindowText(hidden, "never shown");
    HWND shown = CreateLogWindow(RECT{10, 10, 60, 40});
    SetWindowText(shown, "shown"); // named while it has no host window yet
    ShowWindow(shown, SW_SHOW);

    std::vector<std::string> names;
    const auto deadline = std::chrono::steady_clock::now() + kDisplayWaitBound;
    while (!Holds(names = TopLevelNames(server->Display()), "shown") &&
           std::chrono::steady_clock::now() < deadline) {
        DispatchPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(Holds(names, "shown")) << "the shown window under its name";
    EXPECT_FALSE(Holds(names, "never shown"));

    ResetWindowSystem();
    ASSERT_TRUE(InitializeWindowSystem(BackendChoice::Headless).Ok());
}

TEST(SdlDisplay, ATerminationSignalEndsTheProgram) {
    std::unique_ptr<XvfbServer> server = StartDisplayForSdl(64, 48);
    ASSERT_TRUE(server) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
    EXPECT_EXIT(
        {
            ResetWindowSystem();
            if (!InitializeWindowSystem(BackendChoice::Sdl).Ok())
                _exit(2);
            std::raise(SIGTERM);
            _exit(0); // the signal was swallowed
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(XwdReader, RefusesShortAndInconsistentFiles) {
    std::vector<uint8_t> bytes(100, 0);
    EXPECT_FALSE(ReadXwd(bytes).Ok());
    EXPECT_FALSE(ReadXwd({}).Ok());
    bytes = XwdHeader(2, 1, 32, 8);
    EXPECT_FALSE(ReadXwd(bytes).Ok()); // no pixel bytes
    for (uint8_t byte : {0x30, 0x20, 0x10, 0x00, 0x01, 0x80, 0xFF, 0x00})
        bytes.push_back(byte);
    base::Result<XScreenshot> shot = ReadXwd(bytes);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot->Pixel(0, 0), 0x102030u);
    EXPECT_EQ(shot->Pixel(1, 0), 0xFF8001u);
    PutXwdWord(bytes, 19, 0x10000000); // colour entries far past the end
    EXPECT_FALSE(ReadXwd(bytes).Ok());
}

// With windows mapped on a server of more than one visual at the root's depth (Xvfb has true and
// direct colour), xwd -root writes three bytes a pixel in lines padded to the root's 32-bit line
// length. Read as four bytes a pixel, such a file shows the screen squeezed into the left three
// quarters of its width.
TEST(XwdReader, ReadsThreeBytesAPixelInPaddedLines) {
    std::vector<uint8_t> bytes = XwdHeader(2, 2, 24, 8);
    for (uint8_t byte :
         {0x30, 0x20, 0x10, 0x01, 0x80, 0xFF, 0xEE, 0xEE, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE})
        bytes.push_back(byte);
    base::Result<XScreenshot> shot = ReadXwd(bytes);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot->Pixel(0, 0), 0x102030u);
    EXPECT_EQ(shot->Pixel(1, 0), 0xFF8001u);
    EXPECT_EQ(shot->Pixel(0, 1), 0x010203u) << "the second line starts after the padding";
    EXPECT_EQ(shot->Pixel(1, 1), 0xFFFFFFu);
}

} // namespace
} // namespace user::testing
