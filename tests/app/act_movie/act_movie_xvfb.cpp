// A lesson clip plays into its video window on a real backdrop, in a real window on an X display
// of the test's own: the screenshot shows the clip's colour where the window was placed and the
// backdrop's colour around it, also after the backdrop presents itself again.

#include "app/act_movie.h"
#include "controls/backdrop/backdrop_control.h"
#include "platform/base/clock.h"
#include "platform/com/dispatch.h"
#include "platform/media/gst_graph_factory.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_system.h"
#include "support/db/fixture_database.h"
#include "support/db/recording_message_box.h"
#include "tests/support/container/test_container.h"
#include "tests/support/media/clip_writer.h"
#include "tests/support/user/message_log.h"
#include "tests/user/x_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace actmovie {
namespace {

using mediatest::NearColour;
using user::testing::CaptureRootWindow;
using user::testing::XScreenshot;
using user::testing::XvfbServer;

constexpr uint32_t kGreyPixel = 0x808080;
constexpr uint32_t kDarkGreyPixel = 0x606060;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

TEST(ActMovieDisplay, AClipPlaysIntoItsWindowOnABackdrop) {
    dbfixture::ScratchFolder folder;
    mediatest::ClipSpec spec;
    spec.colours = {kRed, kRed, kGreen, kGreen, kGreen};
    spec.width = 40;
    spec.height = 30;
    const std::string clip = folder.File("LESSON1.AVI");
    ASSERT_TRUE(mediatest::WriteClip(clip, spec).Ok());

    base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(320, 240);
    ASSERT_TRUE(server.Ok()) << "Xvfb could not be started";
    setenv("DISPLAY", (*server)->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    user::testing::ResetWindowSystem();
    ASSERT_TRUE(user::InitializeWindowSystem(user::BackendChoice::Automatic).Ok());
    ASSERT_STREQ(user::ActiveBackend().Name(), "sdl");
    {
        auto made = container::TestContainer::Create(user::RECT{20, 30, 180, 150});
        ASSERT_TRUE(made);
        std::unique_ptr<container::TestContainer> host = std::move(*made);
        com::ComPtr<controls::KavroBackdrop> control = com::MakeObject<controls::KavroBackdrop>(nullptr);
        auto hosted = host->Add("kbaBackdrop", control->Unknown(), com::Rect{0, 0, 120, 90});
        ASSERT_TRUE(hosted);
        com::ComPtr<com::IDispatch> backdrop = (*hosted)->Dispatch();
        ASSERT_TRUE(com::PutProperty(*backdrop, "BackColor", com::Variant::FromI4(0x808080)));
        ASSERT_TRUE(com::CallMethod(*backdrop, "UpdateScreen", {}));

        dbfixture::RecordingMessageBox messages;
        app::ProgramState state{messages};
        media::GstGraphFactory graphs(20000);
        app::ActMovie movie(state, graphs);
        movie.OpenMovie(clip);
        ASSERT_FALSE(state.ErrorHappened) << (messages.shown.empty() ? "" : messages.shown.front());
        movie.PlaceVideoWindow(300, 225, (*hosted)->Window()); // 20, 15 pixels
        ASSERT_FALSE(state.ErrorHappened);
        movie.SetMovieStopTime(2.5);
        movie.PlayMovie(0);
        ASSERT_FALSE(state.ErrorHappened);

        user::POINT origin{0, 0};
        ASSERT_TRUE(user::ClientToScreen((*hosted)->Window(), &origin));
        XScreenshot shot;
        // Presents the backdrop again, runs the queue (frames arrive through it) and looks until
        // the screen shows what is asked for.
        auto lookFor = [&](uint32_t colour) {
            base::SystemClock clock;
            const uint64_t end = clock.MonotonicMs() + 20000;
            while (clock.MonotonicMs() < end) {
                EXPECT_TRUE(com::CallMethod(*backdrop, "UpdateScreen", {}));
                user::DispatchPendingMessages();
                user::WaitMessage(20);
                base::Result<XScreenshot> captured = CaptureRootWindow((*server)->Display());
                if (!captured.Ok())
                    return false;
                shot = std::move(*captured);
                if (NearColour(shot.Pixel(origin.x + 40, origin.y + 30), colour) &&
                    shot.Pixel(origin.x + 10, origin.y + 10) == kGreyPixel)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(lookFor(kRed)) << "the first second's colour in the window";
        ASSERT_TRUE(lookFor(kGreen)) << "the clip plays on";

        // Held at the stop time no frame comes any more: what the window shows after the backdrop
        // presented itself again is the window's own last frame, never the backdrop's drawing.
        base::SystemClock clock;
        const uint64_t end = clock.MonotonicMs() + 20000;
        while (movie.GetMoviePosition() != 2.5 && clock.MonotonicMs() < end) {
            user::DispatchPendingMessages();
            user::WaitMessage(20);
        }
        ASSERT_EQ(movie.GetMoviePosition(), 2.5);
        ASSERT_TRUE(lookFor(kGreen));
        // UpdateChanges draws at once and repaints no child window: the backdrop's drawing must
        // leave the window's pixels alone.
        ASSERT_TRUE(com::PutProperty(*backdrop, "Updates", com::Variant::FromBool(false)));
        ASSERT_TRUE(com::PutProperty(*backdrop, "BackColor", com::Variant::FromI4(0x606060)));
        ASSERT_TRUE(com::CallMethod(*backdrop, "UpdateChanges", {}));
        base::Result<XScreenshot> captured = CaptureRootWindow((*server)->Display());
        ASSERT_TRUE(captured.Ok());
        shot = std::move(*captured);
        EXPECT_TRUE(NearColour(shot.Pixel(origin.x + 20, origin.y + 15), kGreen))
            << "the window's first pixel";
        EXPECT_TRUE(NearColour(shot.Pixel(origin.x + 59, origin.y + 44), kGreen)) << "its last";
        EXPECT_EQ(shot.Pixel(origin.x + 19, origin.y + 15), kDarkGreyPixel) << "the backdrop left of it";
        EXPECT_EQ(shot.Pixel(origin.x + 60, origin.y + 45), kDarkGreyPixel) << "and below right";
        EXPECT_EQ(shot.Pixel(origin.x + 119, origin.y + 89), kDarkGreyPixel);

        movie.CloseMovie();
        EXPECT_FALSE(state.ErrorHappened);
        host->Remove("kbaBackdrop");
    }
    user::testing::ResetWindowSystem();
    ASSERT_TRUE(user::InitializeWindowSystem(user::BackendChoice::Headless).Ok());
}

} // namespace
} // namespace actmovie
