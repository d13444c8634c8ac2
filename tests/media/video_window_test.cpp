// The video window on the headless backend: a child of its owner, drawn with its last frame,
// left out of the owner's own drawing, and out of sight once moved past the owner's edge.
#include "platform/base/hresult.h"
#include "platform/media/video_window.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

namespace mediatest {
namespace {

using user::testing::CreateLogWindow;

media::VideoFrame SolidFrame(int width, int height, uint32_t pixel) {
    media::VideoFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), pixel);
    frame.pixels[0] = 0x123456; // the top-left pixel tells where the frame's origin lands
    return frame;
}

class VideoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        user::testing::RegisterLogClasses();
        owner = CreateLogWindow(user::RECT{0, 0, 100, 80}, user::WS_VISIBLE);
        auto made = media::VideoWindow::Create(20, 10);
        ASSERT_TRUE(made.Ok());
        window = std::move(*made);
    }
    void TearDown() override {
        window.reset();
        user::testing::ResetWindowSystem();
    }
    uint32_t OwnerPixel(int x, int y) {
        base::Result<user::WindowSurface> surface = user::GetWindowSurface(owner);
        return surface.Ok() ? surface->framebuffer->Pixel(x, y) : 0xFFFFFFFF;
    }
    // The owner draws everywhere it may, as a backdrop presenting its composite does.
    void OwnerDraws(uint32_t pixel) {
        base::Result<user::WindowSurface> surface = user::GetWindowSurface(owner);
        ASSERT_TRUE(surface.Ok());
        for (const user::RECT& rect : surface->visibleRegion)
            surface->framebuffer->Fill(rect, pixel);
    }

    user::HWND owner = 0;
    std::unique_ptr<media::VideoWindow> window;
};

TEST_F(VideoWindowTest, AnOwnedWindowShowsItsFrameAndTheOwnersDrawingLeavesItOut) {
    ASSERT_TRUE(window->PutStyle(0x06000000).Ok());
    ASSERT_TRUE(window->PutPlace(30, 20, 20, 10).Ok());
    ASSERT_TRUE(window->PutOwner(owner).Ok());
    EXPECT_EQ(user::GetParent(window->Handle()), owner);
    const uint32_t style = static_cast<uint32_t>(user::GetWindowLongPtr(window->Handle(), user::GWL_STYLE));
    EXPECT_EQ(style & (user::WS_CHILD | user::WS_POPUP | 0x06000000u), user::WS_CHILD | 0x06000000u);
    ASSERT_TRUE(window->PutVisible(true).Ok());
    window->ShowFrame(SolidFrame(20, 10, 0x00FF00));

    OwnerDraws(0x808080);
    EXPECT_EQ(OwnerPixel(30, 20), 0x123456u) << "the frame's origin at the window's place";
    EXPECT_EQ(OwnerPixel(49, 29), 0x00FF00u);
    EXPECT_EQ(OwnerPixel(29, 20), 0x808080u);
    EXPECT_EQ(OwnerPixel(50, 30), 0x808080u);

    // Moved past the owner's right edge, the window is clipped away; the owner's next paint
    // covers where it was.
    ASSERT_TRUE(window->PutPlace(700, 20, 20, 10).Ok());
    OwnerDraws(0x808080);
    EXPECT_EQ(OwnerPixel(35, 25), 0x808080u);
    ASSERT_TRUE(window->PutPlace(30, 20, 20, 10).Ok());
    user::DispatchPendingMessages(); // the paint of the uncovered window
    EXPECT_EQ(OwnerPixel(35, 25), 0x00FF00u) << "it repaints its last frame";
}

TEST_F(VideoWindowTest, AFrameOfAnotherSizeIsScaledAndTheWindowCanGoBackToTopLevel) {
    ASSERT_TRUE(window->PutOwner(owner).Ok());
    ASSERT_TRUE(window->PutPlace(0, 0, 40, 20).Ok());
    ASSERT_TRUE(window->PutVisible(true).Ok());
    window->ShowFrame(SolidFrame(20, 10, 0x0000FF));
    EXPECT_EQ(OwnerPixel(1, 1), 0x123456u) << "the frame's first pixel covers two by two";
    EXPECT_EQ(OwnerPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(OwnerPixel(39, 19), 0x0000FFu);

    ASSERT_TRUE(window->PutOwner(0).Ok());
    EXPECT_EQ(user::GetParent(window->Handle()), 0u);
    EXPECT_TRUE(window->Visible());

    // An owner destroyed first takes the window with it; the calls then fail cleanly.
    ASSERT_TRUE(window->PutOwner(owner).Ok());
    user::DestroyWindow(owner);
    EXPECT_EQ(window->Handle(), 0u);
    EXPECT_EQ(window->PutVisible(false).Error(), base::E_HANDLE);
    EXPECT_EQ(window->PutOwner(12345).Error(), base::E_HANDLE);
}

} // namespace
} // namespace mediatest
