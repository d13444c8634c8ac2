// A button and a label on a real backdrop: they join it, are composited into what its window
// shows, and fire their events through the container.

#include "controls/backdrop/backdrop_class.h"
#include "controls/button_control/button_control.h"
#include "controls/label_control/label_control.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/clock.h"
#include "platform/base/display.h"
#include "platform/base/global_memory.h"
#include "platform/com/dispatch.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/window_dc.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A module of no classes of its own: the backdrop is made through its creation function.
const com::LibraryInfo kTestLibrary{com::kLibidKavro200, "KAVRO200Lib", 1, 0, "", {}, {}};
// Built on the first call and kept until the program ends, so it outlives each fixture whose
// backdrop was created through it.
com::Module& TestModule() {
    static com::Module module(kTestLibrary, {});
    return module;
}

// A 64 by 48 backdrop hosted in run mode at the container's top-left, with no picture (its
// composite shows the button-face colour).
class ChildrenOnBackdropTest : public ::testing::Test {
protected:
    // The window system is reset before the container is made, so no window of an earlier test can
    // affect this one. A failed ASSERT returns from here and gtest then skips the test body, so
    // the tests may rely on host and backdropWindow.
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
        // Lets the messages left over from siting the backdrop run before a test adds its child.
        Pump();
    }
    // The container goes first, so its controls are torn down while the window system still knows
    // their windows.
    void TearDown() override {
        host.reset();
        user::testing::ResetWindowSystem();
    }
    // Runs queued messages, paints among them, until the queue is empty. The limit of 200 keeps a
    // window that goes on posting or invalidating from hanging the test.
    static void Pump() {
        user::MSG msg;
        for (int guard = 0; guard < 200 && user::PeekMessage(&msg, 0, 0, 0, user::PM_REMOVE); ++guard) {
            user::TranslateMessage(msg);
            user::DispatchMessage(msg);
        }
    }
    // What the backdrop's window shows at a client point.
    base::ColorRef Shown(int32_t x, int32_t y) {
        gdi::HDC dc = user::GetDC(backdropWindow);
        // The mask drops the top byte, leaving a plain 0x00BBGGRR value that can be compared with
        // the colour constants.
        base::ColorRef colour = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
        user::ReleaseDC(backdropWindow, dc);
        return colour;
    }
    // A frame block of one colour as LoadFrameHandle takes it (an unlocked handle).
    static base::HGLOBAL FrameHandle(int32_t width, int32_t height, base::ColorRef colour) {
        auto made = imaging::CreateBlankDib(width, height, 24);
        EXPECT_TRUE(made);
        // release() gives up ownership, so leaving this function does not free the block the
        // returned handle refers to.
        imaging::PackedDib* frame = made->release(); // handed on by handle
        uint8_t* bits = imaging::DibBits(frame);
        // Rows of a DIB are padded to four bytes, so they are stepped by stride and not by width *
        // 3: 20 pixels take exactly 60 bytes, but 21 would take 63 and be padded to 64.
        uint64_t stride = imaging::DibStride(width, 24);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* pixel = bits + y * stride + x * 3;
                // A ColorRef holds blue in its third byte and red in its lowest, while a 24-bit
                // DIB pixel is stored blue, green, red. So 0x0000C0 is written as 00 00 C0, which
                // is red.
                pixel[0] = static_cast<uint8_t>(colour >> 16);
                pixel[1] = static_cast<uint8_t>(colour >> 8);
                pixel[2] = static_cast<uint8_t>(colour);
            }
        base::HGLOBAL handle = base::GlobalHandle(frame);
        base::GlobalUnlock(handle);
        return handle;
    }

    // Members are built in this order and destroyed in reverse: each scope needs the display or
    // clock declared before it, and both are in place before SetUp makes a window.
    base::DisplayDescription display{};
    base::ScopedDisplay scopedDisplay{display};
    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    std::unique_ptr<container::TestContainer> host;
    user::HWND backdropWindow;
};

// Red for the raised picture and blue for the pressed one, so a single pixel tells which frame is
// on show.
constexpr base::ColorRef kUp = 0x0000C0;
constexpr base::ColorRef kDown = 0xC00000;

TEST_F(ChildrenOnBackdropTest, ButtonOnABackdropShowsItsPicturesAndClicks) {
    com::ComPtr<controls::KavroButton> button(new controls::KavroButton());
    // The rectangle is left, top, right, bottom, so the button is 20 by 10, the size of the frames
    // loaded below.
    auto added =
        host->Add("Button", static_cast<controls::IKavroTalk*>(button.Get()), com::Rect{10, 10, 30, 20});
    ASSERT_TRUE(added);
    com::ComPtr<com::IDispatch> dispatch = (*added)->Dispatch();
    Pump();
    ASSERT_TRUE(button->Registered());
    // Siting captioned the button with its name; the pictures are checked without it.
    ASSERT_TRUE(com::PutProperty(*dispatch, controls::kButtonCaption, com::Variant::FromString("")));
    // Loading takes two steps: CurrentFrame selects the slot, then LoadFrameHandle fills it from
    // the handle, passed as a 32-bit integer. An ASSERT in here leaves only the lambda, so the
    // test carries on after a failure.
    auto load = [&](int16_t frame, base::ColorRef colour) {
        ASSERT_TRUE(com::PutProperty(*dispatch, controls::kButtonCurrentFrame, com::Variant::FromI2(frame)));
        std::vector<com::Variant> arguments{com::Variant::FromI4(int32_t(FrameHandle(20, 10, colour)))};
        ASSERT_TRUE(com::CallMethod(*dispatch, controls::kButtonLoadFrameHandle, arguments));
    };
    load(0, kUp);
    load(1, kDown);
    ASSERT_TRUE(button->ButtonFaceEngine().FaceReady());
    Pump();
    // Backdrop point (15, 15) is (5, 5) inside the button, whose corner is at (10, 10).
    EXPECT_EQ(Shown(15, 15), kUp);

    // Drops whatever siting and loading recorded, so the list checked at the end holds the click
    // alone.
    host->Recorder().Clear();
    // The last argument packs y in the high word and x in the low one: (5, 5) in the button's own
    // coordinates, the same spot Shown reads at (15, 15). The message is handled at once, but the
    // new picture reaches the window only after Pump.
    user::SendMessage(button->Hwnd(), user::WM_LBUTTONDOWN, user::MK_LBUTTON, 0x00050005);
    Pump();
    EXPECT_EQ(Shown(15, 15), kDown);
    user::SendMessage(button->Hwnd(), user::WM_LBUTTONUP, 0, 0x00050005);
    Pump();
    EXPECT_EQ(Shown(15, 15), kUp);
    EXPECT_EQ(host->Recorder().EventNames("Button"),
              (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
}

TEST_F(ChildrenOnBackdropTest, LabelOnABackdropDrawsItsBox) {
    com::ComPtr<controls::KavroLabel> label(new controls::KavroLabel());
    auto added = host->Add("Label", static_cast<controls::IKavroTalk*>(label.Get()), com::Rect{4, 4, 44, 24});
    ASSERT_TRUE(added);
    com::ComPtr<com::IDispatch> dispatch = (*added)->Dispatch();
    Pump();
    ASSERT_TRUE(label->Registered());
    ASSERT_TRUE(com::PutProperty(*dispatch, controls::kLabelBackColor, com::Variant::FromI4(0x00A000)));
    ASSERT_TRUE(com::PutProperty(*dispatch, controls::kLabelBackStyle, com::Variant::FromI4(2)));
    Pump();
    // The label covers x 4 to 44 and y 4 to 24, so (30, 20) is inside it. The next point, (50,
    // 30), is outside and must still show the bare backdrop.
    EXPECT_EQ(Shown(30, 20), 0x00A000u);
    EXPECT_EQ(Shown(50, 30), gdi::GetSysColor(base::COLOR_BTNFACE) & 0xFFFFFF);
}

} // namespace
