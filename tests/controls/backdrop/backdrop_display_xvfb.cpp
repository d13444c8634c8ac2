// A backdrop with two children in a real window (the SDL backend on an X display of the test's
// own): UpdateScreen presents the composition with a transition, and a screenshot of the display
// shows the composed pixels.

#include "controls/backdrop/backdrop_control.h"
#include "platform/base/clock.h"
#include "platform/com/dispatch.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_system.h"
#include "tests/support/container/test_container.h"
#include "tests/support/talk_child/talk_child.h"
#include "tests/support/user/message_log.h"
#include "tests/user/x_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace backdrop_test {
namespace {

using user::testing::WaitForScreen;
using user::testing::XScreenshot;
using user::testing::XvfbServer;

constexpr uint32_t kGreyPixel = 0x808080;
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kBluePixel = 0x0000FF;

TEST(BackdropDisplay, TwoChildrenComposedAndPresentedWithATransition) {
    base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(320, 240);
    ASSERT_TRUE(server.Ok()) << "Xvfb could not be started";
    setenv("DISPLAY", (*server)->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(__SANITIZE_ADDRESS__)
    // The session-bus memory SDL's host libraries keep to the end of the process is not ours.
    __lsan::ScopedDisabler outsideLeaks;
#endif
    user::testing::ResetWindowSystem();
    ASSERT_TRUE(user::InitializeWindowSystem(user::BackendChoice::Automatic).Ok());
    ASSERT_STREQ(user::ActiveBackend().Name(), "sdl");
    // Transitions pace themselves by the clock; each reading moves it on, so they run at once.
    base::FakeClock clock(1000);
    clock.SetStepPerRead(1);
    base::ScopedClock scopedClock(clock);
    {
        auto made = container::TestContainer::Create(user::RECT{20, 30, 180, 150});
        ASSERT_TRUE(made);
        std::unique_ptr<container::TestContainer> host = std::move(*made);
        com::ComPtr<controls::KavroBackdrop> control = com::MakeObject<controls::KavroBackdrop>(nullptr);
        auto hosted = host->Add("Backdrop", control->Unknown(), com::Rect{0, 0, 120, 90});
        ASSERT_TRUE(hosted);
        com::ComPtr<com::IDispatch> backdrop = (*hosted)->Dispatch();
        com::ComPtr<controls::IBackTalk> talk = (*hosted)->As<controls::IBackTalk>();
        ASSERT_TRUE(com::PutProperty(*backdrop, "Updates", com::Variant::FromBool(false)));
        ASSERT_TRUE(com::PutProperty(*backdrop, "BackColor", com::Variant::FromI4(0x808080)));

        auto red = talk_child::TalkChild::Create(0x0000FF);  // COLORREF red
        auto blue = talk_child::TalkChild::Create(0xFF0000); // COLORREF blue
        ASSERT_EQ(red->SendAttach(talk.Get(), {10, 10, 40, 30}, 1), base::S_OK);
        ASSERT_EQ(blue->SendAttach(talk.Get(), {40, 30, 50, 40}, 2), base::S_OK);

        user::POINT origin{0, 0};
        ASSERT_TRUE(user::ClientToScreen((*hosted)->Window(), &origin));
        // The host maps the window asynchronously: present, then look until the pixels are there.
        base::Result<XScreenshot> captured =
            WaitForScreen((*server)->Display(),
                          [&] {
                              ASSERT_TRUE(com::PutProperty(*backdrop, "WipeType",
                                                           com::Variant::FromI2(1))); // left to right
                              ASSERT_TRUE(com::CallMethod(*backdrop, "UpdateScreen", {}));
                              user::DispatchPendingMessages();
                          },
                          [&](const XScreenshot& shot) {
                              return shot.Pixel(origin.x + 15, origin.y + 15) == kRedPixel &&
                                     shot.Pixel(origin.x + 80, origin.y + 60) == kBluePixel;
                          });
        ASSERT_TRUE(captured.Ok());
        const XScreenshot& shot = *captured;
        ASSERT_EQ(shot.Pixel(origin.x + 15, origin.y + 15), kRedPixel);
        ASSERT_EQ(shot.Pixel(origin.x + 80, origin.y + 60), kBluePixel);
        EXPECT_EQ(shot.Pixel(origin.x + 2, origin.y + 2), kGreyPixel) << "the back colour";
        EXPECT_EQ(shot.Pixel(origin.x + 45, origin.y + 35), kBluePixel) << "the higher level on top";
        EXPECT_EQ(shot.Pixel(origin.x + 30, origin.y + 20), kRedPixel) << "the lower child";
        EXPECT_EQ(shot.Pixel(origin.x + 119, origin.y + 89), kGreyPixel) << "the last pixel";
        EXPECT_NE(shot.Pixel(origin.x + 121, origin.y + 91), kGreyPixel) << "outside the backdrop";
        EXPECT_EQ(com::GetProperty(*backdrop, "WipeType")->AsI2(), 0);
        host->Remove("Backdrop");
    }
    user::testing::ResetWindowSystem();
    ASSERT_TRUE(user::InitializeWindowSystem(user::BackendChoice::Headless).Ok());
}

} // namespace
} // namespace backdrop_test
