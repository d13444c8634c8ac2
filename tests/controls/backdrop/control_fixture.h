/*
 * Hosts a backdrop in a container and lets a test reach the same object as the concrete class, as
 * IBackTalk and through late-bound dispatch. SetUp resets the window system and makes the
 * container, then HostBackdrop fills the pointers and drains the message queue. Put, Get and Call
 * go through talk, and Shown and Events look at the hosted window and the container's recorder, so
 * they need a HostBackdrop that succeeded. TearDown lets go in the opposite order.
 */
#pragma once
// The fixture of the backdrop control's tests: a KavroBackdrop of 64 x 48 pixels hosted in the
// test container (run mode) on the headless window system with a fake clock, talk children,
// and small helpers for late-bound calls.

#include "controls/backdrop/backdrop_control.h"
#include "engine_fixture.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/error_info.h"
#include "platform/base/global_memory.h"
#include "platform/com/dispatch.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

namespace backdrop_test {

constexpr user::RECT kContainerScreen{100, 100, 300, 250};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        // Each clock reading moves time on by one, so code that waits by reading the clock makes
        // progress without real time passing.
        clock.SetStepPerRead(1);
        auto made = container::TestContainer::Create(kContainerScreen);
        ASSERT_TRUE(made);
        host = std::move(*made);
        HostBackdrop();
    }
    void TearDown() override {
        // The fixture's own references go first, then the container, and the window system is
        // reset last because the container's windows live in it.
        backdrop = nullptr;
        talk = nullptr;
        control = nullptr;
        host.reset();
        user::testing::ResetWindowSystem();
    }
    // A failed ASSERT returns from this helper alone; the caller carries on.
    void HostBackdrop(const container::AddOptions& options = {}) {
        com::ComPtr<controls::KavroBackdrop> made = com::MakeObject<controls::KavroBackdrop>(nullptr);
        auto added = host->Add("Backdrop", made->Unknown(), com::Rect{0, 0, 64, 48}, options);
        ASSERT_TRUE(added);
        hosted = *added;
        control = made;
        backdrop = hosted->As<controls::IBackTalk>();
        talk = hosted->Dispatch();
        ASSERT_TRUE(backdrop && talk);
        // Messages queued while hosting are delivered here, so a test starts with an empty queue.
        Pump();
    }

    base::HRESULT Put(std::string_view name, com::Variant value) {
        // Clearing first means that error information found after the call was left by this call.
        base::ClearThreadErrorInfo();
        auto put = com::PutProperty(*talk, name, value);
        return put ? base::S_OK : put.Error();
    }
    com::Variant Get(std::string_view name) {
        // A failed read records a non-fatal failure and yields an empty Variant, so the test runs
        // on.
        auto got = com::GetProperty(*talk, name);
        EXPECT_TRUE(got) << name;
        return got ? *got : com::Variant();
    }
    base::HRESULT Call(std::string_view name, std::vector<com::Variant> arguments = {}) {
        base::ClearThreadErrorInfo();
        auto called = com::CallMethod(*talk, name, arguments);
        return called ? base::S_OK : called.Error();
    }
    // What the window shows at a client point.
    base::ColorRef Shown(int32_t x, int32_t y) {
        gdi::HDC dc = user::GetDC(hosted->Window());
        // The mask keeps the three colour bytes, so the result compares directly with constants
        // such as kRed.
        base::ColorRef colour = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
        user::ReleaseDC(hosted->Window(), dc);
        return colour;
    }
    // A frame block of one colour as LoadFrameHandle takes it (an unlocked handle).
    static base::HGLOBAL FrameHandle(int32_t width, int32_t height, base::ColorRef colour);
    // The events of the backdrop, without the Paint events that window updates bring.
    std::vector<std::string> Events() {
        std::vector<std::string> names = host->Recorder().EventNames("Backdrop");
        std::erase(names, "Paint");
        return names;
    }
    static void Pump() {
        user::MSG msg;
        // The guard is tested before PeekMessage, so at most 200 messages are taken and a window
        // that keeps posting cannot hang the test.
        for (int guard = 0; guard < 200 && user::PeekMessage(&msg, 0, 0, 0, user::PM_REMOVE); ++guard) {
            user::TranslateMessage(msg);
            user::DispatchMessage(msg);
        }
    }

    // Declaration order matters here: each scoped object is built from the member above it, and
    // destruction runs backwards, so the scope ends before the display or clock it refers to.
    base::DisplayDescription display{};
    base::ScopedDisplay scopedDisplay{display};
    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    std::unique_ptr<container::TestContainer> host;
    container::HostedControl* hosted = nullptr;
    com::ComPtr<controls::KavroBackdrop> control;
    com::ComPtr<controls::IBackTalk> backdrop;
    com::ComPtr<com::IDispatch> talk;
};

inline base::HGLOBAL ControlTest::FrameHandle(int32_t width, int32_t height, base::ColorRef colour) {
    auto made = imaging::CreateBlankDib(width, height, 24);
    EXPECT_TRUE(made);
    // The smart pointer gives up ownership here; whoever receives the returned handle owns the
    // block.
    imaging::PackedDib* frame = made->release(); // handed on by handle
    uint8_t* bits = imaging::DibBits(frame);
    uint64_t stride = imaging::DibStride(width, 24);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red, while a ColorRef has red in its low byte: kBlue,
            // 0xFF0000, is written as 255, 0, 0.
            uint8_t* pixel = bits + y * stride + x * 3;
            pixel[0] = static_cast<uint8_t>(colour >> 16);
            pixel[1] = static_cast<uint8_t>(colour >> 8);
            pixel[2] = static_cast<uint8_t>(colour);
        }
    base::HGLOBAL handle = base::GlobalHandle(frame);
    base::GlobalUnlock(handle);
    return handle;
}

} // namespace backdrop_test
