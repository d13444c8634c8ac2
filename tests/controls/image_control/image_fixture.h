/*
 * Supplies a test with an image control wired to a recording container and a recording backdrop,
 * plus helpers that drive it from outside. SetUp builds the container and the composite but no
 * image, so a test must call AddImage before using the property, method or mouse helpers, which go
 * through the dispatch and window it provides. Property and method traffic runs through late-bound
 * dispatch calls, while mouse input is sent straight to the control's window. Results come back by
 * way of the host's event recorder and the backdrop's call list, which the query helpers filter.
 */
#pragma once
// The fixture of the image control's tests: a KavroImage hosted in the test container over a
// fake backdrop that hands it a 24-bit composite, and frames made in memory.

#include "controls/image_control/image_control.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/global_memory.h"
#include "platform/com/dispatch.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "tests/support/container/test_container.h"
#include "tests/support/fake_backdrop/fake_backdrop.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace image_test {

using controls::RectXYWH;

constexpr base::ColorRef kMagenta = 0xFF00FF;
constexpr base::ColorRef kBackground = 0x404040;

// A 24-bit frame block (unlocked; the caller owns it) whose pixel (x, y), counted from the top
// row, is colour(x, y).
inline base::HGLOBAL MakeFrame(int32_t width, int32_t height,
                               const std::function<base::ColorRef(int, int)>& colour, int bitCount = 24) {
    // The stride is computed for 24 bits whatever bitCount says: that argument changes the header
    // alone, so the pixels keep three bytes each. DIB rows are padded to four bytes, so a row 5
    // pixels wide takes 16 bytes, not 15.
    uint64_t stride = imaging::DibStride(width, 24);
    size_t size = 40 + size_t(stride) * size_t(height);
    base::HGLOBAL block = base::GlobalAlloc(size, base::Fill::Zeroed);
    auto* bytes = static_cast<uint8_t*>(base::GlobalLock(block));
    imaging::BitmapInfoHeader header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<uint16_t>(bitCount);
    header.biSizeImage = static_cast<uint32_t>(stride * uint64_t(height));
    std::memcpy(bytes, &header, sizeof(header));
    for (int y = 0; y < height; ++y) {
        // A positive biHeight means the rows are stored bottom-up, so the top row goes last: with
        // height 3, y = 0 lands two strides past the 40-byte header and y = 2 directly behind it.
        uint8_t* row = bytes + 40 + size_t(stride) * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            base::ColorRef c = colour(x, y);
            // A ColorRef keeps red in its low byte, but a DIB pixel starts with blue. 0x0000C0 is
            // therefore stored as 00 00 C0.
            row[x * 3] = uint8_t(c >> 16);
            row[x * 3 + 1] = uint8_t(c >> 8);
            row[x * 3 + 2] = uint8_t(c);
        }
    }
    base::GlobalUnlock(block);
    return block;
}

inline base::HGLOBAL SolidFrame(int32_t width, int32_t height, base::ColorRef colour) {
    return MakeFrame(width, height, [colour](int, int) { return colour; });
}

// Packs the coordinates as a mouse message carries them, x in the low word and y in the high word.
// The masks stop a negative x from spilling into y: Point(-1, 5) gives 0x0005FFFF.
inline user::LPARAM Point(int32_t x, int32_t y) {
    return static_cast<user::LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) |
                                     ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

class ImageTest : public ::testing::Test {
public:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(user::RECT{100, 100, 500, 400});
        ASSERT_TRUE(made);
        host = std::move(*made);
        auto fake = fake_backdrop::FakeBackdrop::Create(host->Window(), 400, 300);
        ASSERT_TRUE(fake);
        backdrop = *fake;
        ASSERT_TRUE(backdrop->MakeComposite(kBackground));
    }
    void TearDown() override {
        // The framework runs TearDown even after a fatal failure in SetUp, so backdrop is still
        // null here if its creation failed. Both callbacks are dropped before anything is
        // released, because they may capture locals of a test body that has already ended.
        if (backdrop)
            backdrop->onCall = nullptr;
        host->Recorder().onEvent = nullptr;
        image = nullptr;
        dispatch = nullptr;
        host.reset();
        backdrop = nullptr;
        user::testing::ResetWindowSystem();
    }

    // Hosts an image under "image" at (20, 30), 40 by 50, and hands it the composite.
    void AddImage(const container::AddOptions& options = {}) {
        // The rectangle given to the host holds edges, not sizes. A failed assertion in here
        // returns from AddImage alone, so the calling test carries on.
        image = com::ComPtr<controls::KavroImage>(new controls::KavroImage());
        auto added = host->Add("image", static_cast<controls::IKavroTalk*>(image.Get()),
                               com::Rect{20, 30, 60, 80}, options);
        ASSERT_TRUE(added);
        hosted = *added;
        dispatch = hosted->Dispatch();
        ASSERT_EQ(backdrop->SendComposite(image.Get()), base::S_OK);
    }
    base::HRESULT Put(com::DispId dispid, const com::Variant& value) {
        base::Result<void> put = com::PutProperty(*dispatch, dispid, value);
        return put ? base::S_OK : put.Error();
    }
    // A failure comes back as an error variant, so a test can compare the outcome without
    // unwrapping a Result.
    com::Variant Get(com::DispId dispid) {
        base::Result<com::Variant> got = com::GetProperty(*dispatch, dispid);
        return got ? *got : com::Variant::FromError(got.Error());
    }
    base::HRESULT Call(com::DispId dispid, std::vector<com::Variant> arguments) {
        base::Result<com::Variant> result = com::CallMethod(*dispatch, dispid, arguments);
        // Stored after the call, on failure as well, so a test can look at the arguments as the
        // call left them.
        lastArguments = arguments;
        return result ? base::S_OK : result.Error();
    }
    // PixelColor(x, y, Color): the colour through the by-reference argument (-1 when unset).
    base::HRESULT PixelAt(int16_t x, int16_t y, int32_t& colour) {
        // No 24-bit colour equals -1, so an argument that was not written cannot be mistaken for
        // black, which is 0.
        com::Variant out = com::Variant::FromI4(-1);
        base::HRESULT result =
            Call(controls::kImagePixelColor,
                 {com::Variant::FromI2(x), com::Variant::FromI2(y), com::Variant::ByRef(out)});
        colour = out.AsI4();
        return result;
    }
    base::HRESULT LoadFrame(base::HGLOBAL block) {
        return Call(controls::kImageLoadFrameHandle, {com::Variant::FromI4(static_cast<int32_t>(block))});
    }
    user::HWND Window() const { return image->Hwnd(); }
    // Mouse messages in the control's window coordinates.
    void Send(user::UINT message, user::WPARAM wParam, int32_t x, int32_t y) {
        // SendMessage returns after the window has handled the message, so the resulting state can
        // be checked without pumping a queue.
        user::SendMessage(Window(), message, wParam, Point(x, y));
    }
    std::vector<std::string> Events() const { return host->Recorder().EventNames("image"); }
    // Event names with the region index where the event has one.
    std::vector<std::string> EventsWithRegions() const {
        std::vector<std::string> names;
        // Unlike Events(), this does not filter by control name, so events of other hosted
        // controls would be listed too.
        for (const auto& event : host->Recorder().Events()) {
            std::string name = event.name;
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test. A matching event whose first argument is 2 gets "(2)" appended.
            if (name.rfind("Region", 0) == 0 && !event.arguments.empty())
                name += "(" + std::to_string(event.arguments[0].AsI2()) + ")";
            names.push_back(name);
        }
        return names;
    }
    std::vector<fake_backdrop::BackdropCall> CallsOf(uint32_t request) const {
        std::vector<fake_backdrop::BackdropCall> calls;
        for (const auto& call : backdrop->Calls())
            if (call.request == request)
                calls.push_back(call);
        return calls;
    }

    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<fake_backdrop::FakeBackdrop> backdrop;
    com::ComPtr<controls::KavroImage> image;
    com::ComPtr<com::IDispatch> dispatch;
    // Null until AddImage succeeds. It is a plain pointer and keeps nothing alive.
    container::HostedControl* hosted = nullptr;
    std::vector<com::Variant> lastArguments;
};

} // namespace image_test
