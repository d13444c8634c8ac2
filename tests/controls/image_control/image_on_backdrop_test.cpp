// An image on a real backdrop: it joins it, its picture is composited into what the backdrop's
// window shows, and its clicks and hover events reach the container.

#include "controls/backdrop/backdrop_class.h"
#include "controls/image_control/image_control.h"
#include "platform/base/clock.h"
#include "platform/base/display.h"
#include "platform/com/dispatch.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "tests/controls/image_control/image_fixture.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const com::LibraryInfo kTestLibrary{com::kLibidKavro200, "KAVRO200Lib", 1, 0, "", {}, {}};
com::Module& TestModule() {
    // Constructed on first use and then shared by the tests in this process, so it outlives each
    // fixture.
    static com::Module module(kTestLibrary, {});
    return module;
}

// Red at three quarters strength, since red is the low byte.
constexpr base::ColorRef kPicture = 0x0000C0;

// A 64 by 48 backdrop hosted in run mode at the container's top-left, with no picture, and a 20
// by 10 image on it at (10, 10) showing one opaque colour.
class ImageOnBackdropTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(user::RECT{100, 100, 300, 250});
        ASSERT_TRUE(made);
        host = std::move(*made);
        auto created = controls::CreateKavroBackdrop(TestModule());
        ASSERT_TRUE(created);
        auto added = host->Add("Backdrop", created->Get(), com::Rect{0, 0, 64, 48});
        ASSERT_TRUE(added);
        backdropWindow = (*added)->Window();
        // Messages posted while the backdrop was being hosted are delivered before the image is
        // added.
        Pump();

        image = com::ComPtr<controls::KavroImage>(new controls::KavroImage());
        auto addedImage =
            host->Add("Image", static_cast<controls::IKavroTalk*>(image.Get()), com::Rect{10, 10, 30, 20});
        ASSERT_TRUE(addedImage);
        dispatch = (*addedImage)->Dispatch();
        Pump();
        // No composite is handed over by hand here: the image has to have joined the backdrop by
        // itself once the queue is drained. Stopping here separates a failed join from a drawing
        // error in the tests.
        ASSERT_TRUE(image->Registered());
        // The frame has exactly the control's size, 30 - 10 by 20 - 10, so the picture covers it
        // to the last pixel.
        std::vector<com::Variant> arguments{
            com::Variant::FromI4(static_cast<int32_t>(image_test::SolidFrame(20, 10, kPicture)))};
        ASSERT_TRUE(com::CallMethod(*dispatch, controls::kImageLoadFrameHandle, arguments));
        Pump();
        // Events fired during set-up are discarded, so the tests count from zero.
        host->Recorder().Clear();
    }
    void TearDown() override {
        // The fixture's own references go before the container that hosts the controls, and the
        // window system is reset once both are gone.
        dispatch = nullptr;
        image = nullptr;
        host.reset();
        user::testing::ResetWindowSystem();
    }
    static void Pump() {
        user::MSG msg;
        // PeekMessage returns at once when the queue is empty, which ends the loop. The limit of
        // 200 messages keeps a window that goes on posting to itself from hanging the test.
        for (int guard = 0; guard < 200 && user::PeekMessage(&msg, 0, 0, 0, user::PM_REMOVE); ++guard) {
            user::TranslateMessage(msg);
            user::DispatchMessage(msg);
        }
    }
    base::ColorRef Shown(int32_t x, int32_t y) {
        gdi::HDC dc = user::GetDC(backdropWindow);
        // Reads what the window shows rather than the composite in memory. The mask keeps the 24
        // colour bits, so the value compares directly with the constants.
        base::ColorRef colour = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
        user::ReleaseDC(backdropWindow, dc);
        return colour;
    }
    // Moves the host pointer to a point of the backdrop's client area and delivers what follows.
    void MoveTo(int32_t x, int32_t y) {
        user::POINT point{x, y};
        // Injected pointer positions are in screen coordinates, so the client point is converted
        // first. Pumping afterwards means the events have been recorded by the time this returns.
        ASSERT_TRUE(user::ClientToScreen(backdropWindow, &point));
        user::InjectMouseMove(point);
        Pump();
    }
    std::vector<std::string> Events() const { return host->Recorder().EventNames("Image"); }

    // Declaration order matters from here on: the display and the clock must exist before the
    // scoped objects that take them, and all four are built before SetUp creates a window and
    // destroyed after the host.
    base::DisplayDescription display{};
    base::ScopedDisplay scopedDisplay{display};
    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    std::unique_ptr<container::TestContainer> host;
    user::HWND backdropWindow;
    com::ComPtr<controls::KavroImage> image;
    com::ComPtr<com::IDispatch> dispatch;
};

// Samples the first pixel, the middle and the last pixel of the image, then the backdrop around
// it. The right edge is exclusive: 10 + 20 = 30 is the first column showing the button face colour
// again.
TEST_F(ImageOnBackdropTest, ThePictureShowsInTheBackdropsComposite) {
    base::ColorRef face = gdi::GetSysColor(base::COLOR_BTNFACE) & 0xFFFFFF;
    EXPECT_EQ(Shown(10, 10), kPicture);
    EXPECT_EQ(Shown(20, 15), kPicture);
    EXPECT_EQ(Shown(29, 19), kPicture);
    EXPECT_EQ(Shown(30, 15), face);
    EXPECT_EQ(Shown(50, 40), face);
}

TEST_F(ImageOnBackdropTest, AClickFiresDownClickUpThroughTheContainer) {
    user::SendMessage(image->Hwnd(), user::WM_LBUTTONDOWN, user::MK_LBUTTON, image_test::Point(5, 5));
    Pump();
    user::SendMessage(image->Hwnd(), user::WM_LBUTTONUP, 0, image_test::Point(5, 5));
    Pump();
    std::vector<std::string> events = Events();
    // Hover events depend on pointer tracking and may come in between, so they are removed and the
    // order of the click events is compared alone. Click is expected before MouseUp.
    std::erase_if(events, [](const std::string& name) {
        return name == "MouseEnter" || name == "MouseLeave" || name == "MouseMove";
    });
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
}

TEST_F(ImageOnBackdropTest, EveryMouseEnterIsPairedWithOneMouseLeave) {
    // Reads the recorder afresh on each use, so the counts are running totals since SetUp, not per
    // move.
    auto count = [&](const char* name) {
        std::vector<std::string> events = Events();
        return std::count(events.begin(), events.end(), name);
    };
    MoveTo(50, 40); // on the backdrop, off the image
    EXPECT_EQ(count("MouseEnter"), 0);
    MoveTo(15, 15); // onto the picture
    // A second move inside the image must not count as another entry.
    MoveTo(16, 15);
    EXPECT_EQ(count("MouseEnter"), 1);
    EXPECT_EQ(count("MouseLeave"), 0);
    MoveTo(50, 40); // back onto the backdrop: the image is left
    EXPECT_EQ(count("MouseLeave"), 1);
    MoveTo(55, 42);
    // This point lies outside the 64 by 48 backdrop but inside the 200 by 150 container. The image
    // was already left two moves earlier, so both totals must stay at 1.
    MoveTo(150, 120); // off the backdrop: nothing more to leave
    EXPECT_EQ(count("MouseEnter"), 1);
    EXPECT_EQ(count("MouseLeave"), 1);
    std::vector<std::string> events = Events();
    // Both names are known to be present by now, so comparing the positions shows that the entry
    // was recorded before the leave.
    EXPECT_LT(std::find(events.begin(), events.end(), "MouseEnter"),
              std::find(events.begin(), events.end(), "MouseLeave"));
}

} // namespace
