// KavroScroll hosted in the test container over a fake backdrop: events and their arguments, the
// auto-repeat timer, the property puts and their checks, Clear, and persistence.

#include "controls/scroll_control/scroll_control.h"
#include "platform/base/clock.h"
#include "platform/base/global_memory.h"
#include "platform/com/dispatch.h"
#include "platform/com/property_bag.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "tests/controls/scroll_control/scroll_fixture.h"
#include "tests/support/container/test_container.h"
#include "tests/support/fake_backdrop/fake_backdrop.h"
#include "tests/support/user/message_log.h"

#include <cstring>
#include <string>

namespace scroll_test {
namespace {

using namespace controls;

// A frame block (unlocked; the caller hands it over) of one colour.
base::HGLOBAL SolidBlock(int32_t width, int32_t height, base::ColorRef colour) {
    imaging::GlobalPtr<imaging::PackedDib> frame = Solid(width, height, colour);
    size_t size = imaging::PackedDibSize(frame.get());
    base::HGLOBAL block = base::GlobalAlloc(size, base::Fill::Zeroed);
    std::memcpy(base::GlobalLock(block), frame.get(), size);
    base::GlobalUnlock(block);
    return block;
}

// Packs a position the way mouse messages carry it, x in the low word and y in the high word: (5,
// 95) gives 0x005F0005. The masks keep the sign bits of a negative x from spilling into y.
user::LPARAM Point(int32_t x, int32_t y) {
    return static_cast<user::LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) |
                                     ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

// Time stands still in these tests until Tick moves it, so the repeat timer can be checked to the
// millisecond. A test calls AddScroll first, then LoadVerticalBar if it needs a bar that can be
// clicked.
class ScrollControlTest : public ::testing::Test {
public:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(user::RECT{100, 100, 500, 400});
        ASSERT_TRUE(made);
        host = std::move(*made);
        // 400 by 300 is the size of the container's rectangle above, so the backdrop covers it.
        auto fake = fake_backdrop::FakeBackdrop::Create(host->Window(), 400, 300);
        ASSERT_TRUE(fake);
        backdrop = *fake;
        ASSERT_TRUE(backdrop->MakeComposite(kBackground));
    }
    void TearDown() override {
        // Unhooked first, so that an event raised during the releases below reaches no callback.
        // The references to the control go next, then the container, the backdrop and last the
        // window system.
        host->Recorder().onEvent = nullptr;
        scroll = nullptr;
        dispatch = nullptr;
        host.reset();
        backdrop = nullptr;
        user::testing::ResetWindowSystem();
    }

    // Hosts a scroll under "scroll" at (20, 30) and hands it the composite.
    void AddScroll(const container::AddOptions& options = {}) {
        scroll = com::ComPtr<KavroScroll>(new KavroScroll());
        // The rectangle is 10 wide and 100 high, the size of the ruler frame that LoadVerticalBar
        // loads.
        auto added =
            host->Add("scroll", static_cast<IKavroTalk*>(scroll.Get()), com::Rect{20, 30, 30, 130}, options);
        ASSERT_TRUE(added);
        hosted = *added;
        dispatch = hosted->Dispatch();
        ASSERT_EQ(backdrop->SendComposite(scroll.Get()), base::S_OK);
    }
    // The vertical fixture bar: arrows 10 x 10, ruler 10 x 100, thumb 10 x 20.
    void LoadVerticalBar() {
        // A load goes into the current frame, so CurrentFrame is put before each one. Frames 0 and
        // 1 are the arrows, 2 the ruler and 3 the thumb, which fits the defaults of MaxFrames 4
        // and ThumbFrame 3.
        for (int32_t frame : {0, 1}) {
            ASSERT_EQ(Put(kScrollCurrentFrame, com::Variant::FromI2(int16_t(frame))), base::S_OK);
            ASSERT_EQ(LoadFrame(SolidBlock(10, 10, kArrowColour)), base::S_OK);
        }
        ASSERT_EQ(Put(kScrollCurrentFrame, com::Variant::FromI2(2)), base::S_OK);
        ASSERT_EQ(LoadFrame(SolidBlock(10, 100, kRulerColour)), base::S_OK);
        ASSERT_EQ(Put(kScrollCurrentFrame, com::Variant::FromI2(3)), base::S_OK);
        ASSERT_EQ(LoadFrame(SolidBlock(10, 20, kThumbColour)), base::S_OK);
        ASSERT_TRUE(scroll->Engine().Ready());
        // Drops what loading has recorded, so a test sees just its own events.
        host->Recorder().Clear();
    }
    base::HRESULT Put(com::DispId dispid, const com::Variant& value) {
        base::Result<void> put = com::PutProperty(*dispatch, dispid, value);
        return put ? base::S_OK : put.Error();
    }
    // A failed get comes back as an error variant, so a test can read the code with AsError.
    com::Variant Get(com::DispId dispid) {
        base::Result<com::Variant> got = com::GetProperty(*dispatch, dispid);
        return got ? *got : com::Variant::FromError(got.Error());
    }
    base::HRESULT LoadFrame(base::HGLOBAL block) {
        // The handle travels as a 32-bit integer argument.
        std::vector<com::Variant> arguments = {com::Variant::FromI4(static_cast<int32_t>(block))};
        base::Result<com::Variant> result = com::CallMethod(*dispatch, kScrollLoadFrameHandle, arguments);
        return result ? base::S_OK : result.Error();
    }
    // SendMessage returns after the control has handled the message, so its events are recorded by
    // then. The coordinates count from the control's own corner, while ThumbRect is in the parent:
    // y 10 here is 40 there.
    void Send(user::UINT message, int32_t x, int32_t y, user::WPARAM keys = 0) {
        user::SendMessage(scroll->Hwnd(), message, keys, Point(x, y));
    }
    // Advancing the clock runs nothing by itself; the timer message is delivered by the dispatch
    // that follows.
    void Tick(uint64_t milliseconds) {
        clock.Advance(milliseconds);
        user::DispatchPendingMessages();
    }
    // Events as "Name(arg,arg)".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& event : host->Recorder().Events()) {
            std::string text = event.name;
            // A name that starts with Mouse is listed without its arguments, which these tests do
            // not compare; other arguments are read as integers.
            if (event.name.rfind("Mouse", 0) != 0 && !event.arguments.empty()) {
                text += "(";
                for (size_t i = 0; i < event.arguments.size(); ++i)
                    text += (i ? "," : "") + std::to_string(event.arguments[i].AsI4());
                text += ")";
            }
            out.push_back(text);
        }
        return out;
    }
    // Counts all repaint requests since the backdrop was made, so a test compares a count from
    // before with one from after.
    size_t RepaintCount() const {
        size_t count = 0;
        for (const auto& call : backdrop->Calls())
            count += call.request == TalkRepaint ? 1 : 0;
        return count;
    }
    base::HRESULT ErrorOf(int code) const { return base::InterfaceError(code); }

    // Declared ahead of the objects that may ask for the time: members are destroyed in reverse
    // order, so the clock outlives them.
    base::FakeClock clock{1000};
    base::ScopedClock scopedClock{clock};
    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<fake_backdrop::FakeBackdrop> backdrop;
    com::ComPtr<KavroScroll> scroll;
    com::ComPtr<com::IDispatch> dispatch;
    container::HostedControl* hosted = nullptr;
};

TEST_F(ScrollControlTest, DefaultsAndTheirChecks) {
    AddScroll();
    EXPECT_EQ(Get(kScrollMinValue).AsI4(), 0);
    EXPECT_EQ(Get(kScrollMaxValue).AsI4(), 100);
    EXPECT_EQ(Get(kScrollLineInc).AsI4(), 1);
    EXPECT_EQ(Get(kScrollPageInc).AsI4(), 10);
    EXPECT_EQ(Get(kScrollMaxFrames).AsI2(), 4);
    EXPECT_EQ(Get(kScrollThumbFrame).AsI2(), 3);
    EXPECT_EQ(Get(kScrollAnimStartFrame).AsI2(), 3);
    EXPECT_EQ(Get(kScrollTransparentColor).AsI4(), 0xFF00FF);
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 0);
    // Frame numbers.
    EXPECT_EQ(Put(kScrollMaxFrames, com::Variant::FromI2(3)), ErrorOf(1012));
    EXPECT_EQ(Put(kScrollMaxFrames, com::Variant::FromI2(963)), ErrorOf(1012)); // beyond a surface set
    EXPECT_EQ(Get(kScrollMaxFrames).AsI2(), 4);
    // The thumb may use frames 3 to MaxFrames - 1. With four frames 4 is too high, and 2 in the
    // next line is the ruler's frame.
    EXPECT_EQ(Put(kScrollThumbFrame, com::Variant::FromI2(4)), ErrorOf(1012));
    EXPECT_EQ(Put(kScrollThumbFrame, com::Variant::FromI2(2)), ErrorOf(1012));
    EXPECT_EQ(Put(kScrollCurrentFrame, com::Variant::FromI2(4)), ErrorOf(1012));
    EXPECT_EQ(Put(kScrollMaxFrames, com::Variant::FromI2(6)), base::S_OK);
    EXPECT_EQ(Put(kScrollThumbFrame, com::Variant::FromI2(5)), base::S_OK);
    // The engine counts its entries from 1, so frame 5 is entry 6.
    EXPECT_EQ(scroll->Engine().ThumbEntry(), 6);
    EXPECT_EQ(Put(kScrollMaxFrames, com::Variant::FromI2(5)), base::S_OK);
    // Frame 5 no longer exists with five frames, so the put of MaxFrames has lowered ThumbFrame to
    // the last one, 4, without an error.
    EXPECT_EQ(Get(kScrollThumbFrame).AsI2(), 4);
    // ThumbPosition outside the range fails in both modes and changes nothing.
    EXPECT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(150)), ErrorOf(1005));
    host->SetUserMode(false);
    EXPECT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(150)), ErrorOf(1005));
    EXPECT_EQ(Put(kScrollMaxFrames, com::Variant::FromI2(2)), base::S_OK); // ignored in design mode
    // The S_OK of the ignored put says nothing about the value, so it is read back.
    EXPECT_EQ(Get(kScrollMaxFrames).AsI2(), 5);
    EXPECT_EQ(Get(kScrollThumbPosition).AsError(), base::E_FAIL); // no get in design mode
    // Read from the engine, because the property itself cannot be read in this mode.
    EXPECT_EQ(scroll->Engine().Value(), 0);
}

TEST_F(ScrollControlTest, ArrowClickAndHeldArrowRepeatOnTheTimer) {
    AddScroll();
    LoadVerticalBar();
    // The control is 100 high and the arrows are 10 each, so the second arrow covers y 90 to 99.
    Send(user::WM_LBUTTONDOWN, 5, 95, user::MK_LBUTTON); // the second arrow
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "LineDown(1,1)", "ThumbChange(1,1)"}));
    // The first wait is longer than the later ones, so that a short click makes a single step.
    EXPECT_EQ(scroll->RepeatDelay(), 400);
    host->Recorder().Clear();
    // One millisecond short of the delay; the next Tick(1) completes it.
    Tick(399);
    EXPECT_TRUE(Events().empty());
    Tick(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LineDown(2,1)", "ThumbChange(2,1)"}));
    EXPECT_EQ(scroll->RepeatDelay(), 50);
    // Ticks every 50 ms: 15 more steps of 1, then steps of 2.
    for (int tick = 0; tick < 16; ++tick)
        Tick(50);
    // The value stood at 2 before the loop. Fifteen ticks add 1 each, giving 17, and the sixteenth
    // adds 2, giving 19.
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 2 + 15 + 2);
    host->Recorder().Clear();
    Tick(50);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LineDown(21,2)", "ThumbChange(21,2)"}));
    Send(user::WM_LBUTTONUP, 5, 95);
    EXPECT_EQ(scroll->RepeatDelay(), 0);
    host->Recorder().Clear();
    // Twice the repeat interval passes, so a timer left running would show here.
    Tick(100);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ScrollControlTest, HeldArrowAtTheEndKeepsReportingWithIncrementZero) {
    AddScroll();
    LoadVerticalBar();
    // Starts at the maximum, where a step down has no room.
    ASSERT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(100)), base::S_OK);
    host->Recorder().Clear();
    Send(user::WM_LBUTTONDOWN, 5, 95, user::MK_LBUTTON);
    Tick(400);
    Tick(50);
    // The three LineDown events come from the press, the first repeat after 400 ms and the next
    // after 50 ms. The value does not move, so no ThumbChange goes with them.
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "LineDown(100,0)", "LineDown(100,0)",
                                                  "LineDown(100,0)"}));
    // WM_CANCELMODE stops the repeat too.
    user::SendMessage(scroll->Hwnd(), user::WM_CANCELMODE, 0, 0);
    EXPECT_EQ(scroll->RepeatDelay(), 0);
}

TEST_F(ScrollControlTest, DragFiresGrabTrackChangeThenMouseUpAndRelease) {
    AddScroll();
    LoadVerticalBar();
    Send(user::WM_LBUTTONDOWN, 5, 15, user::MK_LBUTTON); // the thumb (40 to 60 in the parent)
    // The thumb can travel 60 pixels, 80 of track less its own 20, over the values 0 to 100, so 30
    // pixels give 30 * 100 / 60 = 50.
    Send(user::WM_MOUSEMOVE, 5, 45, user::MK_LBUTTON);   // 30 pixels down the track
    // 84 pixels from the press are held to the 60 available, which gives 100. The next move, at
    // 83, gives 100 again and therefore no ThumbTrack.
    Send(user::WM_MOUSEMOVE, 5, 99, user::MK_LBUTTON);   // past the end
    Send(user::WM_MOUSEMOVE, 5, 98, user::MK_LBUTTON);   // still past: nothing more
    // Far outside the control: the release ends the drag wherever the pointer is, and the value
    // keeps its last position.
    Send(user::WM_LBUTTONUP, 300, 300);
    std::vector<std::string> events = Events();
    std::vector<std::string> expected = {"MouseDown", "ThumbGrab(0)",    "MouseEnter",
                                         "MouseMove", "ThumbTrack(50)",  "ThumbChange(50,50)",
                                         "MouseMove", "ThumbTrack(100)", "ThumbChange(100,50)",
                                         "MouseMove", "MouseUp",         "ThumbRelease(100)"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(scroll->RepeatDelay(), 0); // a drag never repeats
}

TEST_F(ScrollControlTest, RangePutsReclampAndRepaint) {
    AddScroll();
    LoadVerticalBar();
    ASSERT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(80)), base::S_OK);
    // A direct put of the position reports a change of 0, while the range put below reports the
    // real difference, 50 - 80 = -30.
    EXPECT_EQ(Events(), (std::vector<std::string>{"ThumbChange(80,0)"}));
    host->Recorder().Clear();
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(50)), base::S_OK);
    EXPECT_EQ(Events(), (std::vector<std::string>{"ThumbChange(50,-30)"}));
    // A range that moves the thumb but not the value: no event, but a repaint.
    host->Recorder().Clear();
    // Taken just before the put, since loading and the earlier puts may have asked for repaints
    // too.
    size_t before = RepaintCount();
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(200)), base::S_OK);
    EXPECT_TRUE(Events().empty());
    EXPECT_GT(RepaintCount(), before);
    // The thumb was at the bottom, at 100, for 50 of 50. With 50 of 200 it stands 15 pixels below
    // the top of the track, at 55.
    EXPECT_EQ(scroll->Engine().ThumbRect().top, 40 + 50 * 60 / 200);
    // An empty range (a one-step lesson): the thumb at the start, no division.
    ASSERT_EQ(Put(kScrollMinValue, com::Variant::FromI4(1)), base::S_OK);
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(1)), base::S_OK);
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 1);
    EXPECT_EQ(scroll->Engine().ThumbRect().top, 40);
}

// A range put takes the value into ThumbPosition even when it fires nothing (the bar not ready
// yet), so the steps of a reversed range report from the value the thumb stands at.
TEST_F(ScrollControlTest, ReversedRangeSetBeforeTheFramesReportsItsSteps) {
    AddScroll();
    ASSERT_EQ(Put(kScrollMinValue, com::Variant::FromI4(100)), base::S_OK); // 100..100 pushes 0 to 100
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(0)), base::S_OK);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 100);
    LoadVerticalBar();
    EXPECT_EQ(scroll->Engine().ThumbRect().top, 40); // 100 stands at the top
    struct Click {
        const char* name;
        int32_t y;
        std::vector<std::string> events;
    };
    // The rows build on one another and must keep their order: the value runs 100, 99, 89, 90,
    // 100, 100. At 90 the thumb stands 6 pixels down the track and starts at y 16, which leaves y
    // 11 as track before it.
    const Click clicks[] = {
        {"second arrow", 95, {"MouseDown", "LineDown(99,-1)", "ThumbChange(99,-1)", "MouseUp"}},
        {"track after the thumb", 80, {"MouseDown", "PageDown(89,-10)", "ThumbChange(89,-10)", "MouseUp"}},
        {"first arrow", 5, {"MouseDown", "LineUp(90,1)", "ThumbChange(90,1)", "MouseUp"}},
        {"track before the thumb", 11, {"MouseDown", "PageUp(100,10)", "ThumbChange(100,10)", "MouseUp"}},
        {"first arrow at the top end", 5, {"MouseDown", "LineUp(100,0)", "MouseUp"}},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.name);
        host->Recorder().Clear();
        Send(user::WM_LBUTTONDOWN, 5, click.y, user::MK_LBUTTON);
        // Released at once, so no repeat adds steps between the rows.
        Send(user::WM_LBUTTONUP, 5, click.y);
        EXPECT_EQ(Events(), click.events);
    }
    ASSERT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(0)), base::S_OK);
    // The thumb has gone its whole way: 40 + 60 = 100.
    EXPECT_EQ(scroll->Engine().ThumbRect().top, 100); // 0 stands at the bottom
}

// A range put that pushes the value fires ThumbChange with the change when the bar is ready, and
// moves ThumbPosition silently when it is not; either way the next step reports from there.
TEST_F(ScrollControlTest, RangePutThatMovesTheValueLeavesThumbPositionCurrent) {
    AddScroll();
    ASSERT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(70)), base::S_OK);
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(30)), base::S_OK);
    EXPECT_TRUE(Events().empty());
    // The maximum of 30 pulled the 70 down although the bar has no frames yet.
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 30);
    LoadVerticalBar();
    Send(user::WM_LBUTTONDOWN, 5, 5, user::MK_LBUTTON);
    // The step starts from 30; a stale 70 would have been reported here if the position had not
    // followed the range.
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "LineUp(29,-1)", "ThumbChange(29,-1)"}));
    Send(user::WM_LBUTTONUP, 5, 5);
    // Ready: 40..30 pushes 29 to 30, 40..0 keeps it, 20..0 pushes it to 20.
    host->Recorder().Clear();
    ASSERT_EQ(Put(kScrollMinValue, com::Variant::FromI4(40)), base::S_OK);
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(0)), base::S_OK);
    ASSERT_EQ(Put(kScrollMinValue, com::Variant::FromI4(20)), base::S_OK);
    EXPECT_EQ(Events(), (std::vector<std::string>{"ThumbChange(30,1)", "ThumbChange(20,-10)"}));
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 20);
    // 20 is now the minimum of the range 20 to 0, and the minimum stands at the top.
    EXPECT_EQ(scroll->Engine().ThumbRect().top, 40);
}

TEST_F(ScrollControlTest, ZeroStepsFireTheirEventsWithoutThumbChange) {
    AddScroll();
    LoadVerticalBar();
    ASSERT_EQ(Put(kScrollLineInc, com::Variant::FromI4(0)), base::S_OK);
    ASSERT_EQ(Put(kScrollPageInc, com::Variant::FromI4(0)), base::S_OK);
    Send(user::WM_LBUTTONDOWN, 5, 5, user::MK_LBUTTON);
    Send(user::WM_LBUTTONUP, 5, 5);
    // The thumb is at 0 and ends at y 30, so y 80 is track after it and there is room to move. The
    // zero in PageDown thus comes from PageInc and not from the end of the range.
    Send(user::WM_LBUTTONDOWN, 5, 80, user::MK_LBUTTON);
    Send(user::WM_LBUTTONUP, 5, 80);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "LineUp(0,0)", "MouseUp", "MouseDown",
                                                  "PageDown(0,0)", "MouseUp"}));
}

TEST_F(ScrollControlTest, PressOutsideTheRulerFiresNothing) {
    AddScroll();
    LoadVerticalBar();
    Send(user::WM_LBUTTONDOWN, 5, 105, user::MK_LBUTTON); // below the ruler
    Send(user::WM_LBUTTONUP, 5, 105);
    // Not even MouseDown is fired, though the message went straight to the control's window.
    EXPECT_TRUE(Events().empty());
}

TEST_F(ScrollControlTest, ClearThenReloadMakesTheBarReadyAgain) {
    AddScroll();
    LoadVerticalBar();
    ASSERT_EQ(Put(kScrollThumbPosition, com::Variant::FromI4(30)), base::S_OK);
    std::vector<com::Variant> none;
    ASSERT_TRUE(com::CallMethod(*dispatch, kScrollClear, none));
    // Clear takes the frames away and with them the readiness, but the position survives.
    EXPECT_FALSE(scroll->Engine().Ready());
    EXPECT_EQ(Get(kScrollThumbPosition).AsI4(), 30);
    LoadVerticalBar();
    host->Recorder().Clear();
    Send(user::WM_LBUTTONDOWN, 5, 95, user::MK_LBUTTON);
    // The step goes from the kept 30 to 31; a position reset by Clear or by the reload would show
    // here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "LineDown(31,1)", "ThumbChange(31,1)"}));
}

TEST_F(ScrollControlTest, PropertyBagKeepsTheMappedValues) {
    AddScroll();
    ASSERT_EQ(Put(kScrollMinValue, com::Variant::FromI4(-5)), base::S_OK);
    ASSERT_EQ(Put(kScrollMaxValue, com::Variant::FromI4(500)), base::S_OK);
    ASSERT_EQ(Put(kScrollPageInc, com::Variant::FromI4(25)), base::S_OK);
    ASSERT_EQ(Put(kScrollMaxFrames, com::Variant::FromI2(7)), base::S_OK);
    // Put after MaxFrames, since frame 6 is valid only once there are seven frames.
    ASSERT_EQ(Put(kScrollThumbFrame, com::Variant::FromI2(6)), base::S_OK);
    com::ComPtr<com::MemoryPropertyBag> bag(new com::MemoryPropertyBag());
    com::ComPtr<com::IPersistPropertyBag> persist = hosted->As<com::IPersistPropertyBag>();
    // The last argument asks for all properties, so those still at their defaults are written too.
    ASSERT_EQ(persist->Save(bag.Get(), true, true), base::S_OK);
    std::vector<std::string> names;
    for (const auto& entry : bag->Entries())
        names.push_back(entry.name);
    // The order is part of the check. ThumbPosition and CurrentFrame are not among the saved
    // names.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "Enabled",          "MinValue",    "MaxValue",        "LineInc",         "PageInc",
                  "RulerStyle",       "ThumbStyle",  "RulerClickStyle", "ThumbClickStyle", "ZLevel",
                  "TransparentColor", "MaxFrames",   "ThumbFrame",      "Dither",          "AutoSize",
                  "AutoStretch",      "AnimEnabled", "AnimRate",        "AnimLoop",        "AnimStartFrame",
                  "AnimEndFrame",     "StretchMode"}));
    container::AddOptions options;
    options.bag = bag.Get();
    // A fresh control under another name, so the values read below can come only from the bag.
    scroll = com::ComPtr<KavroScroll>(new KavroScroll());
    auto added =
        host->Add("copy", static_cast<IKavroTalk*>(scroll.Get()), com::Rect{60, 30, 70, 130}, options);
    ASSERT_TRUE(added);
    // Get reads through this pointer, so it has to move to the copy; otherwise the checks would
    // read the first control and pass without proving anything. The values checked all differ from
    // the defaults.
    dispatch = (*added)->Dispatch();
    EXPECT_EQ(Get(kScrollMinValue).AsI4(), -5);
    EXPECT_EQ(Get(kScrollMaxValue).AsI4(), 500);
    EXPECT_EQ(Get(kScrollPageInc).AsI4(), 25);
    EXPECT_EQ(Get(kScrollMaxFrames).AsI2(), 7);
    EXPECT_EQ(Get(kScrollThumbFrame).AsI2(), 6);
}

} // namespace
} // namespace scroll_test
