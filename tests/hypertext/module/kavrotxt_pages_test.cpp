// The text control's properties verb on libKavroTxt.so loaded from a folder without registration:
// the frame shows the library's two pages in the control's order, and OK writes a change.

#include "library_fixture.h"

#include "platform/base/clock.h"
#include "platform/com/hosting.h"
#include "platform/user/controls/dialog.h"
#include "tests/user/controls/modal_fixture.h"

namespace kavrotxt_test {
namespace {

constexpr int kTabsId = 0x3020;
constexpr int kTransparentTextItem = 202;

class TextPagesFrameTest : public LibraryTest {
protected:
    void TearDown() override {
        user::testing::IdleSteps().clear();
        LibraryTest::TearDown();
    }
    // A step that runs inside the frame's modal loop once what came before is handled.
    void Idle(std::function<void(user::HWND frame)> step) {
        user::testing::IdleSteps().push_back([step = std::move(step)] {
            user::HWND frame = 0;
            for (user::HWND shown : user::testing::ShownDialogs())
                if (user::GetWindowText(shown).ends_with(" Properties"))
                    frame = shown;
            ASSERT_TRUE(frame);
            step(frame);
        });
        ASSERT_NE(user::SetTimer(0, 0, user::USER_TIMER_MINIMUM, user::testing::RunIdleStep), 0u);
        clock.Advance(user::USER_TIMER_MINIMUM);
    }
    static user::HWND ShownPage(user::HWND frame) {
        for (user::HWND child : user::GetChildWindows(frame))
            if (user::GetClassName(child) == user::kDialogClass && user::IsWindowVisible(child))
                return child;
        return 0;
    }
    static void ClickOn(user::HWND window) {
        user::InjectClick(user::MouseButton::Left, user::testing::CentreOnScreen(window));
    }

    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
};

TEST_F(TextPagesFrameTest, TheVerbShowsTheLibrarysPagesUnregisteredAndOkWritesTheChange) {
    creator = std::make_unique<com::ObjectCreator>(com::RegistryStore(storePath), beside);
    com::ComPtr<com::IDispatch> text =
        AddByName("KAVROTEXTLibCtl.KavroText", "text", com::Rect{10, 10, 110, 60});
    ASSERT_TRUE(text);
    host->SetUserMode(false);
    ASSERT_TRUE(com::PutProperty(*text, "BackStyle", com::Variant::FromI2(1)));
    std::vector<std::string> tabs;
    Idle([&tabs](user::HWND frame) {
        user::HWND strip = user::GetDlgItem(frame, kTabsId);
        auto count = user::SendMessage(strip, user::TCM_GETITEMCOUNT, 0, 0);
        for (int index = 0; index < count; ++index) {
            user::TCITEM tab;
            tab.mask = user::TCIF_TEXT;
            user::SendMessage(strip, user::TCM_GETITEM, static_cast<user::WPARAM>(index),
                              reinterpret_cast<user::LPARAM>(&tab));
            tabs.push_back(tab.pszText);
        }
        user::RECT tab;
        user::SendMessage(strip, user::TCM_GETITEMRECT, 1, reinterpret_cast<user::LPARAM>(&tab));
        user::POINT centre{tab.left + tab.Width() / 2, tab.top + tab.Height() / 2};
        user::ClientToScreen(strip, &centre);
        user::InjectClick(user::MouseButton::Left, centre);
    });
    Idle([](user::HWND frame) { ClickOn(user::GetDlgItem(ShownPage(frame), kTransparentTextItem)); });
    Idle([](user::HWND frame) { ClickOn(user::GetDlgItem(frame, user::IDOK)); });

    auto object = com::QueryAs<com::IOleObject>(text.Get());
    ASSERT_TRUE(object);
    com::ComPtr<com::IOleClientSite> clientSite;
    ASSERT_EQ(
        object->GetClientSite(reinterpret_cast<com::IOleClientSite**>(clientSite.ReleaseAndGetAddress())),
        base::S_OK);
    EXPECT_EQ(object->DoVerb(1, clientSite.Get(), host->Window(), com::Rect{10, 10, 110, 60}), base::S_OK);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Colors", "General"}));
    EXPECT_EQ(com::GetProperty(*text, "BackStyle").Value().ToI4().Value(), 2);
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

} // namespace
} // namespace kavrotxt_test
