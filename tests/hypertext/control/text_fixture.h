#pragma once
// The fixture of the text control's tests: a CKavroText hosted in the test container, on a fake
// backdrop that hands it a 24-bit composite when the test asks for one, with the fake metrics face
// as its font (8-pixel advances, 16-pixel cells), and the calls tests make on it.

#include "hypertext/control/kavro_text.h"
#include "platform/base/error_info.h"
#include "platform/base/global_memory.h"
#include "platform/com/dispatch.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "support/gdi/fake_metrics_font.h"
#include "tests/support/container/test_container.h"
#include "tests/support/fake_backdrop/fake_backdrop.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace text_test {

using namespace hypertext;

inline user::LPARAM Point(int32_t x, int32_t y) {
    return static_cast<user::LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) |
                                     ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

// A movable block holding the bytes (unlocked; the caller owns it).
inline base::HGLOBAL BlockOf(const std::vector<uint8_t>& bytes, size_t size = 0) {
    base::HGLOBAL block = base::GlobalAlloc(size ? size : bytes.size(), base::Fill::Zeroed);
    void* data = base::GlobalLock(block);
    std::memcpy(data, bytes.data(), std::min(bytes.size(), size ? size : bytes.size()));
    base::GlobalUnlock(block);
    return block;
}

inline bool BlockLives(base::HGLOBAL block) {
    return base::GlobalSize(block) > 0;
}

class TextTest : public ::testing::Test {
public:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(user::RECT{100, 100, 500, 400});
        ASSERT_TRUE(made);
        host = std::move(*made);
    }
    void TearDown() override {
        host->Recorder().onEvent = nullptr;
        if (backdrop)
            backdrop->onCall = nullptr;
        text = nullptr;
        dispatch = nullptr;
        host.reset();
        backdrop = nullptr;
        user::testing::ResetWindowSystem();
    }

    // A fake backdrop over the container's window, with a composite of `colour`.
    void MakeBackdrop(base::ColorRef colour = 0x404040) {
        auto fake = fake_backdrop::FakeBackdrop::Create(host->Window(), 400, 300);
        ASSERT_TRUE(fake);
        backdrop = *fake;
        ASSERT_TRUE(backdrop->MakeComposite(colour));
    }
    // Hosts a text control under "text" at (20, 30), 200 by 100 pixels, its font the fake face;
    // on a backdrop it gets the composite.
    void AddText(const container::AddOptions& options = {}, com::Rect rect = com::Rect{20, 30, 220, 130}) {
        text = com::MakeObject<CKavroText>(nullptr);
        auto added = host->Add("text", text->Unknown(), rect, options);
        ASSERT_TRUE(added);
        hosted = *added;
        dispatch = hosted->Dispatch();
        com::ComPtr<com::IDispatch> font = Get(kTextFont).AsObject()
                                               ? com::QueryAs<com::IDispatch>(Get(kTextFont).AsObject())
                                               : com::ComPtr<com::IDispatch>();
        ASSERT_TRUE(font);
        ASSERT_TRUE(com::PutProperty(*font, "Name", com::Variant::FromString(gdi_support::kFakeMetricsFace)));
        if (backdrop) {
            ASSERT_EQ(backdrop->SendComposite(text.Get()), base::S_OK);
        }
        host->Recorder().Clear();
        if (backdrop)
            backdrop->ClearCalls();
    }
    // The put's own answer (S_FALSE included).
    base::HRESULT Put(com::DispId dispid, const com::Variant& value) {
        std::vector<com::Variant> arguments = {value};
        return dispatch->Invoke(dispid, com::InvokeKind::PropertyPut, arguments, nullptr, nullptr, nullptr);
    }
    com::Variant Get(com::DispId dispid) {
        base::Result<com::Variant> got = com::GetProperty(*dispatch, dispid);
        return got ? *got : com::Variant::FromError(got.Error());
    }
    // The method's own answer; its result in lastResult.
    base::HRESULT Call(com::DispId dispid, std::vector<com::Variant> arguments = {}) {
        lastResult = com::Variant();
        return dispatch->Invoke(dispid, com::InvokeKind::Method, arguments, &lastResult, nullptr, nullptr);
    }
    // The plain text as the document.
    void LoadText(const std::string& content) {
        ASSERT_EQ(Put(kTextText, com::Variant::FromString(content)), base::S_OK);
    }
    user::HWND Window() const { return text->Hwnd(); }
    void Send(user::UINT message, user::WPARAM wParam, int32_t x, int32_t y) {
        user::SendMessage(Window(), message, wParam, Point(x, y));
    }
    std::vector<std::string> Events() const { return host->Recorder().EventNames("text"); }
    const container::RecordedEvent* LastEvent(const std::string& name) const {
        const container::RecordedEvent* found = nullptr;
        for (const auto& event : host->Recorder().Events())
            if (event.name == name)
                found = &event;
        return found;
    }
    int Count(uint32_t request) const {
        int count = 0;
        for (const auto& call : backdrop->Calls())
            count += call.request == request ? 1 : 0;
        return count;
    }

    gdi_support::ScopedFakeMetricsFont face;
    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<fake_backdrop::FakeBackdrop> backdrop;
    com::ComPtr<CKavroText> text;
    com::ComPtr<com::IDispatch> dispatch;
    container::HostedControl* hosted = nullptr;
    com::Variant lastResult;
};

} // namespace text_test
