// The backdrop's request handling and the hover hand-over, with a host that stands in for the
// control: its window is a real (headless) top-level window.

#include "controls/backdrop/backdrop_talk.h"
#include "controls/backdrop/mouse_leave_hook.h"
#include "engine_fixture.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

#include <gmock/gmock.h>

namespace backdrop_test {
namespace {

using ::testing::ElementsAre;

// A recording host. The presents switch decides whether a request is handled with a device context
// or merely marks areas dirty, and the counters show which calls reached the host.
class FakeHost final : public controls::BackdropTalkHost {
public:
    user::HWND TalkWindow() const override { return window; }
    bool PresentsNow() const override { return presents; }
    void ResetWipeType() override { ++wipeResets; }
    base::HRESULT LoadBegin() override {
        ++loadBegins;
        return base::S_OK;
    }
    base::HRESULT LoadEnd() override {
        ++loadEnds;
        return base::S_OK;
    }
    // S_FALSE differs from the S_OK that the other answers use, so a test can tell that the host's
    // result is passed back and not replaced by a default.
    base::HRESULT LoadProgress(uintptr_t) override { return base::S_FALSE; }

    user::HWND window = 0;
    bool presents = true;
    int wipeResets = 0;
    int loadBegins = 0;
    int loadEnds = 0;
};

// The engine behind an IBackTalk, as the control offers it.
class EngineTalk final : public com::Object<controls::IBackTalk> {
public:
    // Engine and host are held by reference, so this object must be released before either of them
    // is destroyed.
    EngineTalk(controls::BackdropEngine& engine, FakeHost& host) : m_engine(engine), m_host(host) {}
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
        return controls::HandleBackdropRequest(m_engine, m_host, request, data);
    }

private:
    controls::BackdropEngine& m_engine;
    FakeHost& m_host;
};

class TalkTest : public EngineTest {
protected:
    // The window system is reset first so that no window or hook of an earlier test remains, and
    // the host window is created after that. The rectangle spans 64 by 48.
    void SetUp() override {
        user::testing::ResetWindowSystem();
        EngineTest::SetUp();
        auto made = container::TestContainer::Create(user::RECT{100, 100, 164, 148});
        ASSERT_TRUE(made);
        host = std::move(*made);
        fake.window = host->Window();
        backdrop = com::ComPtr<EngineTalk>(new EngineTalk(*engine, fake));
    }
    // The order is the reverse of the dependencies: the talk object refers to the engine and goes
    // first, and the host's window is closed while the window system it belongs to is still in
    // place.
    void TearDown() override {
        backdrop = nullptr;
        EngineTest::TearDown();
        host.reset();
        user::testing::ResetWindowSystem();
    }
    // Dispatches what is queued without waiting for more. The guard stops after 100 messages, so a
    // handler that keeps posting cannot hang the test.
    void Pump() {
        user::MSG msg;
        for (int guard = 0; guard < 100 && user::PeekMessage(&msg, 0, 0, 0, user::PM_REMOVE); ++guard)
            user::DispatchMessage(msg);
    }

    FakeHost fake;
    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<EngineTalk> backdrop;
};

// One reset is counted per request handled with a context: attach, move, level, visibility, update
// and repaint make six. Each record field is read back after its request, and the update also
// makes the child visible again.
TEST_F(TalkTest, ChildRequestsReachTheEngineAndResetTheWipeWithAContext) {
    auto child = TalkChild::Create(kRed);
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 3), base::S_OK);
    ASSERT_EQ(engine->Children().size(), 1u);
    EXPECT_EQ(engine->Children()[0].zLevel, 3);
    // With a context the attach paints at once.
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(RectXYWH{0, 0, 10, 10}));
    EXPECT_EQ(fake.wipeResets, 1);

    EXPECT_EQ(child->SendMove(backdrop.Get(), {5, 5, 10, 10}), base::S_OK);
    EXPECT_EQ(engine->Children()[0].rect, (RectXYWH{5, 5, 10, 10}));
    EXPECT_EQ(child->SendZLevel(backdrop.Get(), 7), base::S_OK);
    EXPECT_EQ(engine->Children()[0].zLevel, 7);
    EXPECT_EQ(child->SendVisible(backdrop.Get(), 0), base::S_OK);
    EXPECT_EQ(engine->Children()[0].visible, 0);
    EXPECT_EQ(child->SendUpdate(backdrop.Get(), {1, 1, 4, 4}, 2, 1, 1, 0), base::S_OK);
    EXPECT_EQ(engine->Children()[0].rect, (RectXYWH{1, 1, 4, 4}));
    EXPECT_EQ(engine->Children()[0].zLevel, 2);
    RectXYWH area{0, 0, 2, 2};
    EXPECT_EQ(backdrop->CallControl(controls::TalkRepaint, controls::TalkData(&area)), base::S_OK);
    EXPECT_EQ(fake.wipeResets, 6);

    // Without a context nothing resets the wipe, and repaints only mark.
    fake.presents = false;
    // The list holds this area and nothing else, which also shows that the earlier requests with a
    // context left nothing pending.
    EXPECT_EQ(backdrop->CallControl(controls::TalkRepaint, controls::TalkData(&area)), base::S_OK);
    EXPECT_THAT(engine->DirtyRects(), ElementsAre(area));
    EXPECT_EQ(child->SendDetach(backdrop.Get()), base::S_OK);
    EXPECT_TRUE(engine->Children().empty());
    EXPECT_EQ(fake.wipeResets, 6);

    // Requests about children without a record, and unknown requests, answer S_OK.
    EXPECT_EQ(child->SendMove(backdrop.Get(), {1, 1, 1, 1}), base::S_OK);
    // An unknown request number is not an error to the caller, so a child cannot learn from the
    // result whether its request was understood.
    EXPECT_EQ(backdrop->CallControl(999, 0), base::S_OK);
}

TEST_F(TalkTest, GetWindowRecomposesPendingAreasAndHandsTheContextOn) {
    auto child = TalkChild::Create(kRed);
    // Attaching without a context leaves the child's area pending, which gives the query below
    // something to recompose.
    fake.presents = false;
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 0), base::S_OK);
    EXPECT_TRUE(child->PaintedAreas().empty());
    fake.presents = true;
    controls::WindowQuery query;
    ASSERT_EQ(backdrop->CallControl(controls::TalkGetWindow, controls::TalkData(&query)), base::S_OK);
    EXPECT_EQ(query.window, host->Window());
    ASSERT_TRUE(query.dc);
    // The context in the answer belongs to the caller, who has to release it against the window
    // from the same query.
    EXPECT_EQ(user::ReleaseDC(query.window, query.dc), 1);
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(RectXYWH{0, 0, 10, 10}));
    EXPECT_EQ(Composite(5, 5), kRed);
    // Handing out a context does not reset the wipe, unlike the requests that paint through one.
    EXPECT_EQ(fake.wipeResets, 0);

    // An area in the query is recomposed too; without presenting, no context.
    fake.presents = false;
    child->ClearCalls();
    RectXYWH area{2, 2, 3, 3};
    // A fresh query clears the context released above; otherwise the check that none is handed out
    // could read the old value.
    query = controls::WindowQuery{};
    query.area = &area;
    ASSERT_EQ(backdrop->CallControl(controls::TalkGetWindow, controls::TalkData(&query)), base::S_OK);
    EXPECT_FALSE(query.dc);
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(area));
}

TEST_F(TalkTest, LoadRequestsGoToTheHost) {
    EXPECT_EQ(backdrop->CallControl(controls::TalkLoadBegin, 0), base::S_OK);
    EXPECT_EQ(backdrop->CallControl(controls::TalkLoadEnd, 0), base::S_OK);
    EXPECT_EQ(backdrop->CallControl(controls::TalkLoadProgress, 0), base::S_FALSE);
    EXPECT_EQ(fake.loadBegins, 1);
    EXPECT_EQ(fake.loadEnds, 1);
}

// Hover rectangles are left, top, right, bottom, in the same coordinates as the injected mouse
// positions. There is one hovered child at a time, so a second begin ends the first child's hover,
// with a marker in place of a mouse position.
TEST_F(TalkTest, HoverHandOverAndTheMouseLeaveHook) {
    auto first = TalkChild::Create(kRed);
    auto second = TalkChild::Create(kGreen);
    ASSERT_EQ(first->SendHoverBegin(backdrop.Get(), 110, 110, 120, 120), base::S_OK);
    EXPECT_EQ(controls::HoveredChild(), first.Get());
    EXPECT_TRUE(controls::MouseLeaveHookInstalled());
    ASSERT_EQ(second->SendHoverBegin(backdrop.Get(), 130, 110, 140, 120), base::S_OK);
    ASSERT_EQ(first->Calls().size(), 1u);
    EXPECT_EQ(first->Calls()[0].request, controls::TalkMouseLeft);
    EXPECT_EQ(first->Calls()[0].data, controls::kHoverTakenOver);
    EXPECT_EQ(controls::HoveredChild(), second.Get());

    // Moves inside (edges count) leave the hover alone; the first move outside ends it once.
    user::InjectMouseMove(user::POINT{140, 120});
    Pump();
    EXPECT_TRUE(second->Calls().empty());
    // At x 150 the mouse is past the right edge, 140, so this move ends the hover and its point is
    // reported. The move to 151 then finds no hovered child, which is why a single call is
    // expected.
    user::InjectMouseMove(user::POINT{150, 125});
    user::InjectMouseMove(user::POINT{151, 125});
    Pump();
    ASSERT_EQ(second->Calls().size(), 1u);
    EXPECT_EQ(second->Calls()[0].request, controls::TalkMouseLeft);
    EXPECT_EQ(second->Calls()[0].data, controls::PackTalkPoint(150, 125));
    EXPECT_EQ(controls::HoveredChild(), nullptr);
    EXPECT_FALSE(controls::MouseLeaveHookInstalled());
}

TEST_F(TalkTest, HoverEndsOnHoverEndDetachAndDestruction) {
    auto child = TalkChild::Create(kRed);
    auto other = TalkChild::Create(kGreen);
    // No attach has taken place: hovering does not depend on the child having a record in the
    // engine.
    ASSERT_EQ(child->SendHoverBegin(backdrop.Get(), 0, 0, 5, 5), base::S_OK);
    // Another child's 514 changes nothing.
    EXPECT_EQ(
        backdrop->CallControl(controls::TalkHoverEnd, controls::TalkData<controls::IKavroTalk>(other.Get())),
        base::S_OK);
    EXPECT_EQ(controls::HoveredChild(), child.Get());
    EXPECT_EQ(
        backdrop->CallControl(controls::TalkHoverEnd, controls::TalkData<controls::IKavroTalk>(child.Get())),
        base::S_OK);
    EXPECT_EQ(controls::HoveredChild(), nullptr);
    EXPECT_FALSE(controls::MouseLeaveHookInstalled());

    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 5, 5}, 0), base::S_OK);
    ASSERT_EQ(child->SendHoverBegin(backdrop.Get(), 0, 0, 5, 5), base::S_OK);
    // Detaching has to end the hover too, as the engine keeps no reference and the hovered pointer
    // could outlive the child.
    ASSERT_EQ(child->SendDetach(backdrop.Get()), base::S_OK);
    EXPECT_EQ(controls::HoveredChild(), nullptr);
    EXPECT_FALSE(controls::MouseLeaveHookInstalled());

    ASSERT_EQ(child->SendHoverBegin(backdrop.Get(), 0, 0, 5, 5), base::S_OK);
    // The talk object is released before the engine it refers to. Destroying the engine then
    // clears the hover and removes the hook.
    backdrop = nullptr;
    engine.reset();
    EXPECT_EQ(controls::HoveredChild(), nullptr);
    EXPECT_FALSE(controls::MouseLeaveHookInstalled());
    // The child is not told that the mouse left when the engine goes away. Its log is not empty,
    // because the attach above sent it requests, so reading the last entry is valid.
    EXPECT_TRUE(child->Calls().back().request != controls::TalkMouseLeft);
}

} // namespace
} // namespace backdrop_test
