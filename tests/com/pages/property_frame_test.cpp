// The runtime's property frame, opened by the sample control's properties verb: a tab per page in
// the control's order, Apply enabled while a page is dirty, OK and Cancel, a page that refuses
// its values keeping the frame open, and Tab running through the frame and the page.
#include "platform/com/control/property_frame.h"

#include "platform/com/control/table_page.h"
#include "platform/com/stock_classes.h"
#include "platform/user/controls/message_box.h"
#include "tests/com/control/sample_control.h"
#include "tests/com/pages/page_fixture.h"

namespace com {
namespace {

using ::testing::ElementsAre;
using testing::kDispIdAutoSize;
using testing::kDispIdLevel;
using testing::SampleControl;

// Control ids within the page's dialog. The tests use them both to aim clicks and typing and, in
// the Tab test, as the expected focus order.
constexpr int kEnabledItem = 401;
constexpr int kLevelItem = 402;

std::string_view FrameStrings(int id) {
    return id == 1 ? "Sample" : "";
}

constexpr PageItem kItems[] = {
    CheckItem(kEnabledItem, "Enabled", kDispIdEnabled, 0, PageCell(0, 0)),
    NumberItem(kLevelItem, "Level", kDispIdLevel, 0, PageCell(0, 1)),
};
// Apply writes in this order, so the OK test expects the control's change notices as Enabled, then
// Level.
constexpr DispId kOrder[] = {kDispIdEnabled, kDispIdLevel};
// Title id 1 goes through FrameStrings and comes back as "Sample", which is the text the frame
// puts on this page's tab.
constexpr PageTable kPageTable{
    .dispatchIid = testing::ISampleControl::kIid,
    .titleId = 1,
    .strings = &FrameStrings,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = {},
};

// Hosts one sample control in design mode and opens the frame on it. Steps passed to RunFrame act
// while the frame is up, and the lines after RunFrame look at what the control was left with.
class PropertyFrameTest : public pagetest::PageTest {
protected:
    // The page class has to be registered before a frame opens, because the frame creates its
    // pages from class ids.
    void SetUp() override {
        PageTest::SetUp();
        // The sample's own page is a class of this program; the colour page is the runtime's.
        AddStockClass(testing::kSamplePageClsid, [](const Clsid&) -> base::Result<ComPtr<IUnknown>> {
            return ComPtr<IUnknown>(MakeObject<TablePage>(nullptr, kPageTable, "")->Unknown());
        });
        sample = SampleControl::Create();
        auto added = host->Add("sample", sample->Unknown(), Rect{300, 300, 340, 340});
        ASSERT_TRUE(added);
        hosted = *added;
        host->SetUserMode(false);
    }
    // Takes the page class out again so that the next test's SetUp can add it afresh. The sample
    // reference is dropped last, so the control outlives the base teardown.
    void TearDown() override {
        RemoveStockClass(testing::kSamplePageClsid);
        PageTest::TearDown();
        sample = nullptr;
    }
    // Opens the frame with the properties verb; the steps run inside it.
    HRESULT RunFrame(std::vector<std::function<void(user::HWND frame)>> steps) {
        return PageTest::RunFrame(hosted->Object(), sample->PositionRect(), std::move(steps));
    }
    // Reads the Apply button's state, which stands for "some page is dirty" as the frame sees it.
    static bool ApplyEnabled(user::HWND frame) {
        return user::IsWindowEnabled(user::GetDlgItem(frame, pagetest::kFrameApplyId));
    }
    // Reads the control's own property and not the page's field, so a value that was typed but not
    // applied does not show here.
    int16_t Level() { return GetProperty(*hosted->Dispatch(), kDispIdLevel).Value().AsI2(); }

    ComPtr<SampleControl> sample;
    // Points at the entry host->Add returned. The fixture does not own it.
    container::HostedControl* hosted = nullptr;
};

TEST_F(PropertyFrameTest, ShowsATabPerPageAndEnablesApplyWhileAPageIsDirty) {
    std::vector<std::string> tabs;
    HRESULT shown = RunFrame({
        [&](user::HWND frame) {
            EXPECT_EQ(user::GetWindowText(frame), "SampleControl Properties");
            tabs = pagetest::TabTexts(frame);
            EXPECT_FALSE(ApplyEnabled(frame));
            // Enabled starts out true, so this click clears the box. That is why the property
            // reads false once Apply has run.
            InjectClickOn(pagetest::ShownPage(frame), kEnabledItem);
        },
        [&](user::HWND frame) {
            EXPECT_TRUE(ApplyEnabled(frame));
            // Apply writes the page and leaves the frame open: the next step still runs in it and
            // finds the button disabled again.
            InjectClickOn(frame, pagetest::kFrameApplyId);
        },
        [&](user::HWND frame) {
            EXPECT_FALSE(ApplyEnabled(frame));
            EXPECT_FALSE(GetProperty(*hosted->Dispatch(), kDispIdEnabled).Value().AsBool());
            pagetest::InjectTabClick(frame, 1);
        },
        [&](user::HWND frame) {
            // The colour page now: the sample has no colour property to list.
            user::HWND page = pagetest::ShownPage(frame);
            ASSERT_TRUE(page);
            // The first page's check box must be absent from the page now shown, which proves that
            // the tab click really changed pages.
            EXPECT_FALSE(user::GetDlgItem(page, kEnabledItem));
            InjectClickOn(frame, user::IDCANCEL);
        },
    });
    // Cancelling is still a successful showing: the frame returns S_OK whichever way the user
    // leaves it here.
    EXPECT_EQ(shown, base::S_OK);
    EXPECT_THAT(tabs, ElementsAre("Sample", "Color"));
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

TEST_F(PropertyFrameTest, OkWritesTheDirtyPagesAndCancelWritesNothing) {
    RunFrame({[](user::HWND frame) { InjectTyping(pagetest::ShownPage(frame), kLevelItem, "6"); },
              [](user::HWND frame) { InjectClickOn(frame, user::IDCANCEL); }});
    EXPECT_EQ(Level(), 0);
    // Level still being 0 could hide a write of the old value, so the absence of change notices is
    // checked as well.
    EXPECT_TRUE(host->Recorder().NoticeIds("sample", container::NoticeKind::Changed).empty());
    RunFrame({[](user::HWND frame) { InjectTyping(pagetest::ShownPage(frame), kLevelItem, "6"); },
              [](user::HWND frame) { InjectClickOn(frame, user::IDOK); }});
    EXPECT_EQ(Level(), 6);
    // Only Level was typed, yet Enabled is announced too: a dirty page writes all its fields, not
    // just the changed ones.
    EXPECT_THAT(host->Recorder().NoticeIds("sample", container::NoticeKind::Changed),
                ElementsAre(kDispIdEnabled, kDispIdLevel));
}

TEST_F(PropertyFrameTest, OkStaysOpenWhileAPageRefusesItsValues) {
    bool stillOpen = false;
    // The typed keys make 40000, which parses as a number but is above 32767, the most a 16-bit
    // Level holds. OK must therefore fail, raise the page's message and keep the frame.
    RunFrame({
        [](user::HWND frame) { InjectTyping(pagetest::ShownPage(frame), kLevelItem, "4 0 0 0 0"); },
        [](user::HWND frame) { InjectClickOn(frame, user::IDOK); },
        [](user::HWND) {
            std::vector<user::HWND> shown =
                user::testing::ShownDialogs(); // the page's message over the frame
            ASSERT_EQ(shown.size(), 2u);
            // The message box is at the front of the list with the frame behind it. It has to be
            // dismissed here before the next step can work on the frame.
            user::HWND box = shown.front();
            ASSERT_NE(box, pagetest::ShownFrame());
            InjectClickOn(box, user::IDOK);
        },
        [&](user::HWND frame) {
            stillOpen = user::IsWindowVisible(frame);
            // The refused page is still dirty, so Apply stays on offer for a corrected value.
            EXPECT_TRUE(ApplyEnabled(frame));
            InjectClickOn(frame, user::IDCANCEL);
        },
    });
    EXPECT_TRUE(stillOpen);
    // 40000 cut to 16 bits would have shown up here as -25536.
    EXPECT_EQ(Level(), 0);
}

TEST_F(PropertyFrameTest, TabRunsThroughTheFrameAndThePageAndEscapeCancels) {
    std::vector<int> focusOrder;
    // A step that notes where the focus is, then strikes the key.
    auto stroke = [&focusOrder](int key, bool shift = false) {
        // The key and shift are copied because stroke() has returned long before the step runs.
        // The list can be held by reference, as it lives until RunFrame is done.
        return [&focusOrder, key, shift](user::HWND) {
            focusOrder.push_back(user::GetDlgCtrlID(user::GetFocus()));
            // Shift is held around this one stroke and released after it, so the Escape that
            // follows is not struck with Shift down.
            if (shift)
                user::InjectKey(user::VK_SHIFT, true);
            InjectStroke(key);
            if (shift)
                user::InjectKey(user::VK_SHIFT, false);
        };
    };
    // Each stroke notes the focus before moving it. Four Tabs note the tabs, Enabled, Level and OK
    // and end on Cancel; Shift+Tab notes Cancel and returns to OK, where Escape is struck. That
    // makes six entries.
    RunFrame({
        [](user::HWND frame) { user::SetFocus(user::GetDlgItem(frame, pagetest::kFrameTabsId)); },
        stroke(user::VK_TAB),
        stroke(user::VK_TAB),
        stroke(user::VK_TAB),
        stroke(user::VK_TAB),
        stroke(user::VK_TAB, true),
        stroke(user::VK_ESCAPE),
    });
    // Apply is disabled and passed over; Shift+Tab goes back; Escape on the frame's button cancels.
    EXPECT_THAT(focusOrder, ElementsAre(pagetest::kFrameTabsId, kEnabledItem, kLevelItem, user::IDOK,
                                        user::IDCANCEL, user::IDOK));
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

TEST_F(PropertyFrameTest, EnterAndEscapeInThePageAreTheFramesButtons) {
    RunFrame({
        [](user::HWND frame) { InjectTyping(pagetest::ShownPage(frame), kLevelItem, "3"); },
        [](user::HWND) { InjectStroke(user::VK_RETURN); },
    });
    // Enter in the page's edit field acted as OK, so 3 was written. The second run types 8 over
    // it, and Escape must leave the 3 in place.
    EXPECT_EQ(Level(), 3);
    RunFrame({
        [](user::HWND frame) { InjectTyping(pagetest::ShownPage(frame), kLevelItem, "8"); },
        [](user::HWND) { InjectStroke(user::VK_ESCAPE); },
    });
    EXPECT_EQ(Level(), 3);
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

TEST_F(PropertyFrameTest, FailsWithoutAWindowWhenNoPageCanBeMade) {
    PropertyFrameRequest request;
    request.owner = host->Window();
    request.caption = "Nothing";
    // No class is registered under this id, so the page list ends up empty. The creation error
    // must come back to the caller, with no frame left on screen.
    request.pages = {Clsid{0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}}};
    EXPECT_EQ(PresentPropertyFrame(request), base::REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

} // namespace
} // namespace com
