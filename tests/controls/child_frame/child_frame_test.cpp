// The shared child-control frame: joining and leaving the backdrop, NotifyBackdrop, mouse
// routing and FireActions' event order, the hover handshake, Enabled, design mode.

#include "tests/controls/child_frame/test_child.h"
#include "tests/support/container/test_container.h"
#include "tests/support/fake_backdrop/fake_backdrop.h"
#include "tests/support/user/message_log.h"

#include "platform/com/property_bag.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace child_frame_test {
namespace {

using controls::RectXYWH;
using fake_backdrop::BackdropCall;
using fake_backdrop::FakeBackdrop;

// Runs a TestChild through hosting, mouse input, hovering and backdrop requests, and checks what
// it reports and which events it fires. Tests that want the child joined call MakeBackdrop before
// AddChild, because joining happens as the child's window is created; otherwise the child works
// alone. Input is sent straight to the child's window and is handled before the call returns.
// Results are read from three logs: the container's recorder for events, the fake backdrop's calls
// for requests, and the face's steps for what the face was asked to do. The face also scripts the
// answers, through its action masks and ready flag.
constexpr user::RECT kContainerRect{100, 100, 500, 400};

// Packs x into the low word and y into the high one: Point(5, 6) is 0x00060005. The masks stop a
// negative x from spilling into y; -1 becomes 0xFFFF.
user::LPARAM Point(int32_t x, int32_t y) {
    return static_cast<user::LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) |
                                     ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

// Holds its own references to the backdrop and the child, so both can be inspected after the
// container has let go of them. hosted is a plain pointer obtained from the container and must not
// be used once the control is removed.
class ChildFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(kContainerRect);
        ASSERT_TRUE(made);
        host = std::move(*made);
    }
    void TearDown() override {
        // Handlers a test set may point at its locals.
        if (backdrop)
            backdrop->onCall = nullptr;
        host->Recorder().onEvent = nullptr;
        // The test's reference goes first, then the container with its controls, and the backdrop
        // last, so a child that detaches while being torn down still has a backdrop to tell.
        child = nullptr;
        host.reset();
        backdrop = nullptr;
        user::testing::ResetWindowSystem();
    }

    // Makes the backdrop inside the container's window and at the same 400 by 300 size, so host
    // must already exist.
    void MakeBackdrop() {
        auto made = FakeBackdrop::Create(host->Window(), 400, 300);
        ASSERT_TRUE(made);
        backdrop = *made;
    }
    // Hosts a TestChild under "child" at (20, 30) 40 by 50.
    void AddChild(const container::AddOptions& options = {}) {
        child = TestChild::Create();
        auto added = host->Add("child", static_cast<controls::IKavroTalk*>(child.Get()),
                               com::Rect{20, 30, 60, 80}, options);
        ASSERT_TRUE(added);
        hosted = *added;
    }
    user::HWND ChildWindow() const { return child->Hwnd(); }
    void Send(user::UINT message, user::WPARAM wParam, int32_t x, int32_t y) {
        user::SendMessage(ChildWindow(), message, wParam, Point(x, y));
    }
    std::vector<std::string> Events() const { return host->Recorder().EventNames("child"); }
    // Searches from the newest event back, so a repeated name gives its latest occurrence. The
    // result refers into the recorder: read it before sending more input or clearing.
    const container::RecordedEvent& LastEvent(std::string_view name) const {
        const auto& events = host->Recorder().Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name)
                return *it;
        // Returned when no such event was recorded. Callers check for four arguments before
        // indexing, so a missing event fails there.
        static container::RecordedEvent none;
        return none;
    }
    // Returns copies in the order they were sent, so a result stays valid after ClearCalls.
    std::vector<BackdropCall> CallsOf(uint32_t request) const {
        std::vector<BackdropCall> calls;
        for (const BackdropCall& call : backdrop->Calls())
            if (call.request == request)
                calls.push_back(call);
        return calls;
    }
    // A failed ASSERT leaves only this helper; the failure is recorded but the calling test goes
    // on.
    void Put(com::DispId dispid, const com::Variant& value) {
        ASSERT_TRUE(com::PutProperty(*hosted->Dispatch(), dispid, value));
    }

    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<FakeBackdrop> backdrop;
    com::ComPtr<TestChild> child;
    container::HostedControl* hosted = nullptr;
};

TEST_F(ChildFrameTest, JoinsTheBackdropWhenItsWindowIsCreatedAndLeavesWithItsSite) {
    MakeBackdrop();
    AddChild();
    std::vector<BackdropCall> attaches = CallsOf(controls::TalkAttach);
    ASSERT_EQ(attaches.size(), 1u);
    EXPECT_EQ(attaches[0].child, static_cast<controls::IKavroTalk*>(child.Get()));
    // RectXYWH is position and size, whereas the child was added by its edges: 20, 30, 60, 80
    // becomes 40 wide and 50 high.
    EXPECT_EQ(attaches[0].rect, (RectXYWH{20, 30, 40, 50}));
    EXPECT_EQ(attaches[0].paintNow, 0);
    EXPECT_EQ(attaches[0].revealOld, 0);
    // The backdrop that answered became the window's parent.
    EXPECT_EQ(user::GetParent(ChildWindow()), backdrop->Window());
    EXPECT_TRUE(child->Registered());

    // From here on the log holds only what the removal causes. The test's own reference keeps the
    // child alive, so Registered() can still be asked afterwards.
    backdrop->ClearCalls();
    ASSERT_TRUE(host->Remove("child"));
    std::vector<BackdropCall> detaches = CallsOf(controls::TalkDetach);
    ASSERT_EQ(detaches.size(), 1u);
    EXPECT_EQ(detaches[0].child, static_cast<controls::IKavroTalk*>(child.Get()));
    EXPECT_FALSE(child->Registered());
    // Releasing it afterwards sends nothing more.
    backdrop->ClearCalls();
    child = nullptr;
    EXPECT_TRUE(backdrop->Calls().empty());
}

TEST_F(ChildFrameTest, AChildDestroyedWhileRegisteredDetachesItself) {
    MakeBackdrop();
    AddChild();
    // A second child borrows the first one's site and is released without that site ever
    // being taken away from it.
    com::ComPtr<com::IOleObject> first = hosted->As<com::IOleObject>();
    com::IOleClientSite* site = nullptr;
    ASSERT_EQ(first->GetClientSite(&site), base::S_OK);
    // GetClientSite hands out a counted reference. Adopt takes it over without adding another, so
    // the site is released exactly once.
    com::ComPtr<com::IOleClientSite> siteRef = com::ComPtr<com::IOleClientSite>::Adopt(site);
    com::ComPtr<TestChild> orphan = TestChild::Create();
    // Activating in place creates the orphan's window under the container, which makes it join the
    // backdrop although the container never added it.
    ASSERT_EQ(orphan->DoVerb(com::kVerbInPlaceActivate, site, host->Window(), com::Rect{200, 10, 230, 40}),
              base::S_OK);
    ASSERT_TRUE(orphan->Registered());
    // Kept only to compare with the logged pointer; it must not be followed once the orphan is
    // gone.
    controls::IKavroTalk* identity = orphan.Get();
    backdrop->ClearCalls();
    // Drops the last reference. No site removal precedes it, so the detach has to come from the
    // destruction itself.
    orphan = nullptr;
    std::vector<BackdropCall> detaches = CallsOf(controls::TalkDetach);
    ASSERT_EQ(detaches.size(), 1u);
    EXPECT_EQ(detaches[0].child, identity);
}

TEST_F(ChildFrameTest, AloneTheControlSendsNothingAndStillFiresEvents) {
    AddChild();
    EXPECT_FALSE(child->Registered());
    // The mask is the face's answer to a pointer move and decides which events fire.
    child->face.moveActions = controls::kActionMouseEnter | controls::kActionMouseMove;
    Send(user::WM_MOUSEMOVE, 0, 5, 6);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseEnter", "MouseMove"}));
}

TEST_F(ChildFrameTest, PressAndReleaseFireInTheOrderOfTheMask) {
    MakeBackdrop();
    AddChild();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 5, 6);
    // The press takes the mouse capture, so the release reaches this window even if the pointer
    // has left it.
    EXPECT_EQ(user::GetCapture(), ChildWindow());
    Send(user::WM_LBUTTONUP, 0, 5, 6);
    EXPECT_EQ(user::GetCapture(), 0u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
    // Face steps take parent client coordinates.
    ASSERT_GE(child->face.steps.size(), 2u);
    // The last two steps are the press and then the release, so the press is second from the end.
    // Its point is the message's (5, 6) plus the child's position (20, 30), giving (25, 36).
    const FaceStep& press = child->face.steps[child->face.steps.size() - 2];
    EXPECT_EQ(press.name, "press");
    EXPECT_EQ(press.x, 25);
    EXPECT_EQ(press.y, 36);
    // The release carries the released button's flag and the message's point.
    const container::RecordedEvent& up = LastEvent("MouseUp");
    ASSERT_EQ(up.arguments.size(), 4u);
    // The release was sent with no button flag, yet the event reports 1 for the left button.
    // Unlike the face's steps, its coordinates stay relative to the child.
    EXPECT_EQ(up.arguments[0].AsI2(), 1);
    EXPECT_EQ(up.arguments[2].AsI4(), 5);
    EXPECT_EQ(up.arguments[3].AsI4(), 6);
}

TEST_F(ChildFrameTest, ADoubleClickTurnsTheSecondClickIntoDblClick) {
    AddChild();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 5, 6);
    Send(user::WM_LBUTTONUP, 0, 5, 6);
    // Windows sends the double-click message in place of the second button-down, so it must count
    // as a press too and fire MouseDown.
    Send(user::WM_LBUTTONDBLCLK, user::MK_LBUTTON, 5, 6);
    Send(user::WM_LBUTTONUP, 0, 5, 6);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "Click", "MouseUp", "MouseDown", "DblClick",
                                                  "MouseUp"}));
}

TEST_F(ChildFrameTest, ADoublePressReleasedElsewhereLeavesTheNextClickPlain) {
    AddChild();
    child->face.releaseActions = controls::kActionMouseUp; // released off the picture
    // The double press leaves a DblClick pending and this release yields no click to use it up. If
    // the release did not clear it, the next ordinary click would be reported as DblClick.
    Send(user::WM_LBUTTONDBLCLK, user::MK_LBUTTON, 5, 6);
    Send(user::WM_LBUTTONUP, 0, 500, 600);
    child->face.releaseActions = controls::kActionClick | controls::kActionMouseUp;
    host->Recorder().Clear();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 5, 6);
    Send(user::WM_LBUTTONUP, 0, 5, 6);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
}

TEST_F(ChildFrameTest, ButtonAndShiftArguments) {
    AddChild();
    struct Row {
        const char* name;
        user::UINT down;
        user::UINT up;
        user::WPARAM flags;
        int16_t button;
        int16_t shift;
    };
    // Buttons are reported as 1 left, 2 right and 4 middle, one at a time even when two flags are
    // set. The shift argument adds 1 for Shift and 2 for Ctrl, so both together give 3.
    const Row rows[] = {
        {"left", user::WM_LBUTTONDOWN, user::WM_LBUTTONUP, user::MK_LBUTTON, 1, 0},
        {"right", user::WM_RBUTTONDOWN, user::WM_RBUTTONUP, user::MK_RBUTTON, 2, 0},
        {"middle", user::WM_MBUTTONDOWN, user::WM_MBUTTONUP, user::MK_MBUTTON, 4, 0},
        {"right wins over left", user::WM_RBUTTONDOWN, user::WM_RBUTTONUP,
         user::MK_RBUTTON | user::MK_LBUTTON, 2, 0},
        {"middle wins over left", user::WM_MBUTTONDOWN, user::WM_MBUTTONUP,
         user::MK_MBUTTON | user::MK_LBUTTON, 4, 0},
        {"shift", user::WM_LBUTTONDOWN, user::WM_LBUTTONUP, user::MK_LBUTTON | user::MK_SHIFT, 1, 1},
        {"ctrl", user::WM_LBUTTONDOWN, user::WM_LBUTTONUP, user::MK_LBUTTON | user::MK_CONTROL, 1, 2},
        {"shift and ctrl", user::WM_RBUTTONDOWN, user::WM_RBUTTONUP,
         user::MK_RBUTTON | user::MK_SHIFT | user::MK_CONTROL, 2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host->Recorder().Clear();
        Send(row.down, row.flags, 1, 2);
        const container::RecordedEvent& down = LastEvent("MouseDown");
        ASSERT_EQ(down.arguments.size(), 4u);
        EXPECT_EQ(down.arguments[0].AsI2(), row.button);
        EXPECT_EQ(down.arguments[1].AsI2(), row.shift);
        // The release adds the released button's own flag.
        Send(row.up, row.flags & ~(user::MK_LBUTTON | user::MK_RBUTTON | user::MK_MBUTTON), 1, 2);
        const container::RecordedEvent& up = LastEvent("MouseUp");
        ASSERT_EQ(up.arguments.size(), 4u);
        EXPECT_EQ(up.arguments[1].AsI2(), row.shift);
    }
}

TEST_F(ChildFrameTest, AltComesFromTheKeyboard) {
    AddChild();
    // Mouse messages carry flags for Shift and Ctrl but none for Alt, so the key state itself has
    // to change. The injected key counts only once its message has been dispatched.
    user::InjectKey(user::VK_MENU, true);
    user::DispatchPendingMessages();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON | user::MK_SHIFT, 1, 2);
    // Alt is let go before the first ASSERT, so a failing check cannot leave the key held down.
    user::InjectKey(user::VK_MENU, false);
    user::DispatchPendingMessages();
    const container::RecordedEvent& down = LastEvent("MouseDown");
    ASSERT_EQ(down.arguments.size(), 4u);
    // Shift gives 1 and Alt 4, together 5.
    EXPECT_EQ(down.arguments[1].AsI2(), 5);
}

TEST_F(ChildFrameTest, OtherButtonsArePressedOnlyWithoutCaptureAndReleasedOnlyWithIt) {
    AddChild();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 1, 2);
    // The second press comes while the left button holds the capture and fires nothing. Of the two
    // releases that follow, only one finds the capture, so four messages give just three events.
    Send(user::WM_RBUTTONDOWN, user::MK_RBUTTON | user::MK_LBUTTON, 1, 2);
    Send(user::WM_RBUTTONUP, user::MK_LBUTTON, 1, 2);
    Send(user::WM_LBUTTONUP, 0, 1, 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
    host->Recorder().Clear();
    // With no capture held, a lone release has no press to end and is ignored.
    Send(user::WM_MBUTTONUP, 0, 1, 2);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ChildFrameTest, CancelModeDropsThePressQuietly) {
    AddChild();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 1, 2);
    host->Recorder().Clear();
    user::SendMessage(ChildWindow(), user::WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(child->Captured());
    EXPECT_EQ(child->face.steps.back().name, "release");
    // The face is told of a release far off the picture, so it can drop its pressed state. Its
    // answer fires nothing, and the button-up sent afterwards finds no capture.
    EXPECT_EQ(child->face.steps.back().x, -65535);
    EXPECT_TRUE(Events().empty());
    Send(user::WM_LBUTTONUP, 0, 1, 2);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ChildFrameTest, HoverSendsItsRecordBeforeMouseEnterAndThePointerLeftEndsIt) {
    MakeBackdrop();
    AddChild();
    std::vector<std::string> order;
    // Requests and events normally go to separate logs. Both handlers append to one list so that
    // their relative order can be checked.
    backdrop->onCall = [&](const BackdropCall& call) {
        order.push_back("request " + std::to_string(call.request));
    };
    host->Recorder().onEvent = [&](const container::RecordedEvent& event, std::span<com::Variant>) {
        order.push_back(event.name);
    };
    child->face.moveActions = controls::kActionMouseEnter | controls::kActionMouseMove;
    Send(user::WM_MOUSEMOVE, 0, 5, 6);
    // 513 is the number of TalkHoverBegin. It must go out before MouseEnter, so the backdrop knows
    // of the hover by the time a handler runs.
    EXPECT_EQ(order, (std::vector<std::string>{"request 513", "MouseEnter", "MouseMove"}));
    std::vector<BackdropCall> hovers = CallsOf(controls::TalkHoverBegin);
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0].hover.child, static_cast<controls::IKavroTalk*>(child.Get()));
    // The hover record carries the child's rectangle in screen coordinates, so it is compared with
    // the window rectangle and not with the position in the parent.
    user::RECT window;
    user::GetWindowRect(ChildWindow(), &window);
    EXPECT_EQ(hovers[0].hover.left, window.left);
    EXPECT_EQ(hovers[0].hover.top, window.top);
    EXPECT_EQ(hovers[0].hover.right, window.right);
    EXPECT_EQ(hovers[0].hover.bottom, window.bottom);

    // The backdrop reports the leave; of the face's answer only the leave and repaint count.
    order.clear();
    child->face.moveActions =
        controls::kActionMouseLeave | controls::kActionMouseMove | controls::kActionClick;
    ASSERT_EQ(backdrop->SendPointerLeft(child.Get(), controls::kHoverTakenOver), base::S_OK);
    EXPECT_EQ(order, (std::vector<std::string>{"MouseLeave"}));
    // The take-over point lands far outside the control.
    EXPECT_GT(child->face.steps.back().x, 1000);
    // A real screen point is mapped into the parent's client coordinates.
    user::POINT origin{0, 0};
    // Finds where the backdrop's client origin lies on the screen. Adding (7, 9) to it must come
    // back as (7, 9) after mapping, wherever the window sits.
    user::ClientToScreen(backdrop->Window(), &origin);
    ASSERT_EQ(backdrop->SendPointerLeft(child.Get(), controls::PackTalkPoint(origin.x + 7, origin.y + 9)),
              base::S_OK);
    EXPECT_EQ(child->face.steps.back().x, 7);
    EXPECT_EQ(child->face.steps.back().y, 9);
}

TEST_F(ChildFrameTest, AChildThatNeverRegisteredSendsNoHoverRecord) {
    AddChild();
    // A backdrop that appears later is found, but the control never joined it.
    MakeBackdrop();
    child->face.moveActions = controls::kActionMouseEnter;
    Send(user::WM_MOUSEMOVE, 0, 5, 6);
    // Finding a backdrop is not enough; the record is held back until the child has registered.
    // The event to the container does not depend on that.
    EXPECT_TRUE(CallsOf(controls::TalkHoverBegin).empty());
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseEnter"}));
}

TEST_F(ChildFrameTest, NotifyBackdropMergesTheOldAreaWithTheNewOne) {
    MakeBackdrop();
    AddChild();
    // Repaint requests are dropped until the face is ready, so without this each row would see
    // none.
    child->face.ready = true;
    struct Row {
        const char* name;
        com::Rect moveTo;
        std::vector<RectXYWH> repaints;
    };
    // The old area spans x 20 to 60 and y 30 to 80. Moved to x 50 to 90 and y 60 to 110, the union
    // is x 20 to 90 and y 30 to 110, or 70 by 80. In the last row the old right edge and the new
    // left edge are both 60; that still merges, giving 80 by 50.
    const Row rows[] = {
        {"overlapping: one union", com::Rect{50, 60, 90, 110}, {RectXYWH{20, 30, 70, 80}}},
        {"apart: new then old",
         com::Rect{200, 200, 240, 250},
         {RectXYWH{200, 200, 40, 50}, RectXYWH{20, 30, 40, 50}}},
        {"touching edges count as overlapping", com::Rect{60, 30, 100, 80}, {RectXYWH{20, 30, 80, 50}}},
    };
    com::ComPtr<com::IOleInPlaceObject> inPlace = hosted->As<com::IOleInPlaceObject>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the control back at its starting place while Updates is on, so every row begins
        // from the same old area.
        ASSERT_EQ(inPlace->SetObjectRects(com::Rect{20, 30, 60, 80}, com::Rect{0, 0, 400, 300}), base::S_OK);
        // Property 24 is Updates. While it is off, the move below must not repaint; turning it on
        // again sends the repaint that was held back.
        Put(24, com::Variant::FromBool(false));
        backdrop->ClearCalls();
        ASSERT_EQ(inPlace->SetObjectRects(row.moveTo, com::Rect{0, 0, 400, 300}), base::S_OK);
        // While Updates is off the move is told (523, paint-now 0) and nothing is repainted.
        std::vector<BackdropCall> updates = CallsOf(controls::TalkUpdate);
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.back().paintNow, 0);
        // An explicit request is held back too, not just the one the move would have caused.
        child->NotifyBackdrop(controls::TalkRepaint);
        EXPECT_TRUE(CallsOf(controls::TalkRepaint).empty());
        Put(24, com::Variant::FromBool(true));
        std::vector<RectXYWH> repaints;
        for (const BackdropCall& call : CallsOf(controls::TalkRepaint))
            repaints.push_back(call.rect);
        EXPECT_EQ(repaints, row.repaints);
        // The old area is spent: the next repaint is the control's rect alone.
        backdrop->ClearCalls();
        child->NotifyBackdrop(controls::TalkRepaint);
        ASSERT_EQ(CallsOf(controls::TalkRepaint).size(), 1u);
    }
}

TEST_F(ChildFrameTest, RepaintsWaitForAReadyFace) {
    MakeBackdrop();
    AddChild();
    // Joining has already been logged; clearing it lets the next check demand an entirely empty
    // log.
    backdrop->ClearCalls();
    child->NotifyBackdrop(controls::TalkRepaint);
    EXPECT_TRUE(backdrop->Calls().empty());
    child->face.ready = true;
    child->NotifyBackdrop(controls::TalkRepaint);
    ASSERT_EQ(CallsOf(controls::TalkRepaint).size(), 1u);
    EXPECT_EQ(CallsOf(controls::TalkRepaint)[0].rect, (RectXYWH{20, 30, 40, 50}));
}

TEST_F(ChildFrameTest, ZLevelAndVisibilityGoToTheBackdropAsUpdates) {
    MakeBackdrop();
    AddChild();
    backdrop->ClearCalls();
    // Property 1 is the z-level. One put gives one update, which carries the complete state: the
    // new level along with the unchanged visibility.
    Put(1, com::Variant::FromI4(7));
    std::vector<BackdropCall> updates = CallsOf(controls::TalkUpdate);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].zLevel, 7);
    EXPECT_EQ(updates[0].visible, 1);
    EXPECT_EQ(updates[0].paintNow, 1);
    backdrop->ClearCalls();
    user::ShowWindow(ChildWindow(), user::SW_HIDE);
    updates = CallsOf(controls::TalkUpdate);
    // Hiding may send more than one update, so only the last, with the final state, is checked.
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().visible, 0);
    EXPECT_EQ(child->Visible(), 0);
}

TEST_F(ChildFrameTest, TheBackdropsRequests) {
    MakeBackdrop();
    AddChild();
    controls::SurfaceInfo surface;
    ASSERT_EQ(backdrop->SendSurface(child.Get(), surface), base::S_OK);
    EXPECT_EQ(child->face.steps.back().name, "surface");
    // Emptied so that the two steps of losing the surface can be counted and their order checked:
    // the face is cleared first, then told there is no surface.
    child->face.steps.clear();
    ASSERT_EQ(backdrop->SendNoSurface(child.Get()), base::S_OK);
    ASSERT_EQ(child->face.steps.size(), 2u);
    EXPECT_EQ(child->face.steps[0].name, "clear");
    EXPECT_EQ(child->face.steps[1].name, "no surface");
    ASSERT_EQ(backdrop->SendPaint(child.Get(), RectXYWH{3, 4, 5, 6}), base::S_OK);
    EXPECT_EQ(child->face.steps.back().name, "paint");
    // The paint rectangle reaches the face with its position unchanged, not shifted by the child's
    // own place.
    EXPECT_EQ(child->face.steps.back().x, 3);
    ASSERT_EQ(backdrop->SendUpdates(child.Get(), 0), base::S_OK);
    EXPECT_EQ(child->BackdropUpdates(), 0);
    // A request the child does not know is answered with S_OK, not with an error.
    EXPECT_EQ(child->CallControl(4711, 0), base::S_OK);

    // 517 puts the window at the bottom of its siblings.
    user::HWND sibling =
        user::CreateWindowEx(0, "TestChildWindow", "", user::WS_CHILD, 0, 0, 5, 5, backdrop->Window());
    ASSERT_NE(sibling, 0u);
    ASSERT_EQ(child->CallControl(controls::TalkRestack, 0), base::S_OK);
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the sibling must come
    // first and the control under it.
    EXPECT_EQ(user::GetWindow(backdrop->Window(), user::GW_CHILD), sibling);
    EXPECT_EQ(user::GetWindow(sibling, user::GW_HWNDNEXT), ChildWindow());
}

TEST_F(ChildFrameTest, DesignModeIgnoresTheMouse) {
    // Set before the child is added, so the child is already in design mode when it is sited.
    host->SetUserMode(false);
    AddChild();
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 1, 2);
    Send(user::WM_MOUSEMOVE, 0, 1, 2);
    Send(user::WM_LBUTTONUP, 0, 1, 2);
    EXPECT_TRUE(Events().empty());
    // No capture may be taken either, or the designer would lose the mouse to the control.
    EXPECT_EQ(user::GetCapture(), 0u);
    // Enabled put changes only the value in design mode.
    Put(-514, com::Variant::FromBool(false));
    EXPECT_TRUE(user::IsWindowEnabled(ChildWindow()));
}

TEST_F(ChildFrameTest, EnabledPutDisablesTheWindowInRunMode) {
    AddChild();
    // -514 is the standard Enabled property. In run mode the put reaches the window as well as the
    // stored value.
    Put(-514, com::Variant::FromBool(false));
    EXPECT_FALSE(user::IsWindowEnabled(ChildWindow()));
    EXPECT_EQ(child->Enabled(), 0);
    Put(-514, com::Variant::FromBool(true));
    EXPECT_TRUE(user::IsWindowEnabled(ChildWindow()));
}

TEST_F(ChildFrameTest, APersistedFalseEnabledCreatesTheWindowDisabled) {
    com::ComPtr<com::MemoryPropertyBag> bag(new com::MemoryPropertyBag());
    ASSERT_EQ(bag->Write("Enabled", com::Variant::FromBool(false)), base::S_OK);
    container::AddOptions options;
    // Passed as a plain pointer; the local bag keeps the object alive while AddChild loads from
    // it.
    options.bag = bag.Get();
    AddChild(options);
    EXPECT_EQ(child->Enabled(), 0);
    // Nothing puts Enabled after loading, so the disabled state can come only from the value in
    // the bag.
    EXPECT_FALSE(user::IsWindowEnabled(ChildWindow()));
}

TEST_F(ChildFrameTest, UpdatesTrueWhileOnStillMarksTheOldArea) {
    MakeBackdrop();
    AddChild();
    child->face.ready = true;
    // Updates is already on, so the value does not change, yet the put still records the current
    // rectangle as the old area.
    Put(24, com::Variant::FromBool(true));
    EXPECT_EQ(child->OldArea(), (RectXYWH{20, 30, 40, 50}));
    backdrop->ClearCalls();
    child->NotifyBackdrop(controls::TalkRepaint);
    // The old and the new rectangle are the same here, so they merge into a single repaint.
    ASSERT_EQ(CallsOf(controls::TalkRepaint).size(), 1u);
    // A width of 0 means that no old area is pending; the repaint has used it up.
    EXPECT_EQ(child->OldArea().width, 0);
}

} // namespace
} // namespace child_frame_test
