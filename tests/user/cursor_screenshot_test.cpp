// The pointer shape, PNG screenshots and the SDL key table.
#include <SDL_keycode.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/base/hresult.h"
#include "platform/user/cursor.h"
#include "platform/user/headless_backend.h"
#include "platform/user/input.h"
#include "platform/user/screenshot.h"
#include "platform/user/sdl_backend.h"
#include "platform/user/window_surface.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

// Checks which pointer shape is shown, that a saved screenshot holds the framebuffer's pixels, and
// how SDL key and button codes are translated; the last test reads system metrics and colours
// under a replaced display description. The cursor and screenshot tests work on windows made by
// the shared fixture, while the key and metrics tests need none.
class CursorTest : public WindowTest {};

TEST_F(CursorTest, ProgramWideCursorWinsOverTheWindowsOwn) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{0, 0, 50, 50}, WS_VISIBLE);
    SetWindowCursor(child, LoadCursor(IDC_HAND));
    InjectMouseMove(POINT{10, 10});
    EXPECT_EQ(ShownCursorShape(), CursorShape::Hand);
    // This point is outside the 50 x 50 child and over the top window, which was given no cursor
    // of its own: the arrow is shown.
    InjectMouseMove(POINT{70, 70});
    EXPECT_EQ(ShownCursorShape(), CursorShape::Arrow);
    // SetCursor returns the previous program-wide cursor, and 0 says there was none.
    EXPECT_EQ(SetCursor(LoadCursor(IDC_WAIT)), 0u);
    EXPECT_EQ(ShownCursorShape(), CursorShape::Wait);
    InjectMouseMove(POINT{10, 10});
    EXPECT_EQ(ShownCursorShape(), CursorShape::Wait);
    EXPECT_EQ(SetCursor(0), IDC_WAIT);
    // Clearing the program-wide cursor brings back the child's hand at once, with no new mouse
    // move, as the pointer still rests at (10, 10).
    EXPECT_EQ(ShownCursorShape(), CursorShape::Hand);
    EXPECT_EQ(ActiveHeadlessBackend()->Cursor(), CursorShape::Hand);
    EXPECT_EQ(LoadCursor(12345), 0u);
}

class ScreenshotTest : public WindowTest {};

TEST_F(ScreenshotTest, PngHoldsTheFramebufferPixels) {
    HWND top = CreateLogWindow(RECT{0, 0, 7, 5}, WS_VISIBLE);
    base::Result<WindowSurface> surface = GetWindowSurface(top);
    ASSERT_TRUE(surface.Ok());
    surface->framebuffer->Fill(surface->framebuffer->Bounds(), 0x102030);
    // Right and bottom are exclusive, so this fills just the bottom right pixel of the 7 x 5
    // window. Its three bytes differ, so swapped colour channels would show.
    surface->framebuffer->Fill(RECT{6, 4, 7, 5}, 0xFF8001);
    std::string path = (std::filesystem::temp_directory_path() / "user_screenshot_test.png").string();
    ASSERT_TRUE(SaveWindowScreenshot(top, path).Ok());

    png_image image{};
    // libpng's simplified API checks the version field, so it must be set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The output format has to be chosen between the two read calls and before PNG_IMAGE_SIZE,
    // which depends on it: 7 * 5 * 3 = 105 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    std::remove(path.c_str());
    EXPECT_EQ(image.width, 7u);
    EXPECT_EQ(image.height, 5u);
    EXPECT_EQ(pixels[0], 0x10);
    EXPECT_EQ(pixels[1], 0x20);
    EXPECT_EQ(pixels[2], 0x30);
    // Row 4, column 6, three bytes a pixel: offset 102, so the last pixel takes bytes 102 to 104.
    size_t last = (4 * 7 + 6) * 3;
    EXPECT_EQ(pixels[last], 0xFF);
    EXPECT_EQ(pixels[last + 1], 0x80);
    EXPECT_EQ(pixels[last + 2], 0x01);

    // A path that can't be written and a null window give different errors.
    EXPECT_EQ(SaveWindowScreenshot(top, "/nonexistent-folder/x.png").Error(), base::E_FAIL);
    EXPECT_EQ(SaveWindowScreenshot(0, path).Error(), base::E_HANDLE);
}

TEST(SdlKeys, MapToVirtualKeyCodes) {
    struct Pair {
        int32_t sdl;
        int virtualKey;
    };
    // Left and right modifier keys share one virtual key, and a key without a mapping gives 0.
    const Pair pairs[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, VK_NUMPAD0 + 9},
        {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_QUOTE, VK_OEM_7},
        {SDLK_APPLICATION, 0},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.sdl);
        EXPECT_EQ(VirtualKeyFromSdl(pair.sdl), pair.virtualKey);
    }
    EXPECT_EQ(MouseButtonFromSdl(1), MouseButton::Left);
    EXPECT_EQ(MouseButtonFromSdl(2), MouseButton::Middle);
    EXPECT_EQ(MouseButtonFromSdl(3), MouseButton::Right);
    // A button number outside the three known ones gives an empty optional instead of some default
    // button.
    EXPECT_FALSE(MouseButtonFromSdl(4).has_value());
}

} // namespace
} // namespace user::testing

#include "platform/user/system_metrics.h"

namespace user::testing {
namespace {

TEST(SystemMetrics, FollowTheDisplayDescription) {
    base::DisplayDescription display;
    display.width = 640;
    display.height = 480;
    display.doubleClickWidth = 6;
    display.systemColours[base::COLOR_BTNFACE] = base::Rgb(1, 2, 3);
    // The description is filled in before it is put in force for the rest of the test.
    base::ScopedDisplay scoped(display);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 6);
    EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), kScrollBarSize);
    // An unknown metric index gives 0, and so does a colour index out of range.
    EXPECT_EQ(GetSystemMetrics(12345), 0);
    EXPECT_EQ(GetSysColor(base::COLOR_BTNFACE), base::Rgb(1, 2, 3));
    EXPECT_EQ(GetSysColor(-1), 0u);
}

} // namespace
} // namespace user::testing
