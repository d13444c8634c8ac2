// The text control's properties verb on libKavroTxt.so loaded from a folder without registration:
// the frame shows the library's two pages in the control's order, and OK writes a change.

#include "library_fixture.h"

#include "platform/base/clock.h"
#include "tests/com/pages/page_fixture.h"

namespace kavrotxt_test {
namespace {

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
            user::HWND frame = pagetest::ShownFrame();
            ASSERT_TRUE(frame);
            step(frame);
        });
        ASSERT_NE(user::SetTimer(0, 0, user::USER_TIMER_MINIMUM, user::testing::RunIdleStep), 0u);
        clock.Advance(user::USER_TIMER_MINIMUM);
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
        tabs = pagetest::TabTexts(frame);
        pagetest::InjectTabClick(frame, 1);
    });
    Idle([](user::HWND frame) {
        ClickOn(user::GetDlgItem(pagetest::ShownPage(frame), kTransparentTextItem));
    });
    Idle([](user::HWND frame) { ClickOn(user::GetDlgItem(frame, user::IDOK)); });

    EXPECT_EQ(pagetest::DoPropertiesVerb(text.Get(), host->Window(), com::Rect{10, 10, 110, 60}), base::S_OK);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Colors", "General"}));
    EXPECT_EQ(com::GetProperty(*text, "BackStyle").Value().ToI4().Value(), 2);
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

} // namespace
} // namespace kavrotxt_test
