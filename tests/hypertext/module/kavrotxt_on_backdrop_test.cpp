// A text control on a real backdrop, both made by the names the screens use and found beside the
// executable: the text joins the backdrop through the container, is composed into the backdrop's
// picture, and a click on its link fires the events in order.

#include "library_fixture.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "support/gdi/fake_metrics_font.h"

namespace kavrotxt_test {
namespace {

user::LPARAM Point(int32_t x, int32_t y) {
    return static_cast<user::LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) |
                                     ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

class OnBackdropTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        creator = std::make_unique<com::ObjectCreator>(com::RegistryStore(storePath), beside);
        backdrop = AddByName("KAVRO200LibCtl.KavroBackdrop", "backdrop", com::Rect{0, 0, 300, 200});
        ASSERT_TRUE(backdrop);
        ASSERT_TRUE(com::PutProperty(*backdrop, "BackColor", com::Variant::FromI4(0x404040)));
        text = AddByName("KAVROTEXTLibCtl.KavroText", "text", com::Rect{20, 30, 220, 130});
        ASSERT_TRUE(text);
        com::ComPtr<com::IDispatch> font =
            com::QueryAs<com::IDispatch>(com::GetProperty(*text, "Font").Value().AsObject());
        ASSERT_TRUE(font);
        ASSERT_TRUE(com::PutProperty(*font, "Name", com::Variant::FromString(gdi_support::kFakeMetricsFace)));
    }
    void TearDown() override {
        text = nullptr;
        backdrop = nullptr;
        LibraryTest::TearDown();
    }
    user::HWND Window(com::IDispatch& control, const char* property) {
        return static_cast<user::HWND>(
            static_cast<uint32_t>(com::GetProperty(control, property).Value().AsI4()));
    }
    base::ColorRef Pixel(int16_t x, int16_t y) {
        com::Variant colour = com::Variant::FromI4(-1);
        std::vector<com::Variant> arguments = {com::Variant::FromI2(x), com::Variant::FromI2(y),
                                               com::Variant::ByRef(colour)};
        EXPECT_TRUE(com::CallMethod(*backdrop, "PixelColor", arguments));
        return static_cast<base::ColorRef>(colour.AsI4());
    }

    gdi_support::ScopedFakeMetricsFont face;
    com::ComPtr<com::IDispatch> backdrop;
    com::ComPtr<com::IDispatch> text;
};

TEST_F(OnBackdropTest, TheTextIsComposedIntoTheBackdropAndItsLinkClicks) {
    user::HWND backdropWindow = Window(*backdrop, "hWnd");
    user::HWND textWindow = Window(*text, "Window");
    ASSERT_NE(textWindow, 0u);
    EXPECT_EQ(user::GetParent(textWindow), backdropWindow) << "joined through the container's objects";

    ASSERT_TRUE(com::PutProperty(*text, "TextColor", com::Variant::FromI4(0x0000FF)));
    ASSERT_TRUE(com::PutProperty(*text, "Text", com::Variant::FromString("ab link cd")));
    std::vector<com::Variant> link = {com::Variant::FromI4(3), com::Variant::FromI4(6),
                                      com::Variant::FromI2(1), com::Variant::FromI4(7)};
    ASSERT_TRUE(com::CallMethod(*text, "AddLink", link));
    std::vector<com::Variant> none;
    ASSERT_TRUE(com::CallMethod(*backdrop, "UpdateScreen", none));
    // "a" inks from 10 above the baseline (30 + 24 + 12) down to it, from x 20 + 24.
    EXPECT_EQ(Pixel(45, 62), 0x0000FFu);
    EXPECT_EQ(Pixel(45, 40), 0x404040u);
    // The link's bevel fill (type 1's default grey) shows in the column between two letters.
    EXPECT_EQ(Pixel(20 + 24 + 3 * 8 + 7, 30 + 24 + 8), 0x808080u);

    host->Recorder().Clear();
    user::SendMessage(textWindow, user::WM_LBUTTONDOWN, user::MK_LBUTTON, Point(24 + 4 * 8 + 2, 30));
    user::SendMessage(textWindow, user::WM_LBUTTONUP, 0, Point(24 + 4 * 8 + 2, 30));
    EXPECT_EQ(host->Recorder().EventNames("text"),
              (std::vector<std::string>{"MouseDown", "MouseUp", "LinkClick", "LineClick"}));
}

} // namespace
} // namespace kavrotxt_test
