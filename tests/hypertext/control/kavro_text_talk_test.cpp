// The text control as a child of a (fake) backdrop: joining and leaving, painting into the
// composite, positioning at once while Updates is off, and the order of the mouse, link, word,
// frame and selection events.

#include "text_fixture.h"

#include <algorithm>

namespace text_test {
namespace {

using user::MK_LBUTTON;
using user::MK_RBUTTON;

// The control sits at (20, 30); its margins are 24 pixels, so the first line's cell spans
// y 24..40 (baseline 36) and character i starts at x 24 + 8 i.
constexpr int32_t kLineY = 30;
// The extra 2 lands inside the character's 8-pixel cell instead of on its edge: index 4 gives 24 +
// 32 + 2 = 58, in the cell 56..64.
int32_t CharacterX(int32_t index) {
    return 24 + 8 * index + 2;
}

// The backdrop has to exist before the text is added, because AddText sends the composite only
// when there is one. AddText also clears the recorded events and backdrop calls, so each test
// starts with empty logs.
class TalkTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        MakeBackdrop();
        AddText();
    }
    // The release passes no button flag, since by then the left button is no longer held.
    void Click(int32_t x, int32_t y) {
        Send(user::WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(user::WM_LBUTTONUP, 0, x, y);
    }
    // Both indices are inclusive: Link(3, 6, ...) on "ab link cd" covers exactly "link".
    base::HRESULT Link(int32_t start, int32_t end, int16_t type, int32_t userId) {
        return Call(kTextAddLink, {com::Variant::FromI4(start), com::Variant::FromI4(end),
                                   com::Variant::FromI2(type), com::Variant::FromI4(userId)});
    }
};

// The attach call is not looked for in the log, because AddText clears it; the join shows only in
// the two registration states. The fixture's own reference keeps the control alive after Remove,
// so it can still be asked whether it is registered.
TEST_F(TextTest, TheControlJoinsTheBackdropWhenItsWindowIsMadeAndLeavesWithItsSite) {
    MakeBackdrop();
    AddText();
    EXPECT_TRUE(text->Registered());
    ASSERT_EQ(backdrop->Registered().size(), 1u);
    ASSERT_TRUE(host->Remove("text"));
    ASSERT_FALSE(backdrop->Calls().empty());
    EXPECT_EQ(backdrop->Calls().back().request, controls::TalkDetach);
    EXPECT_TRUE(backdrop->Registered().empty());
    EXPECT_FALSE(text->Registered());
}

TEST_F(TalkTest, AWindowMadeAgainLeavesItsOldRegistrationBeforeItJoinsAgain) {
    auto inPlace = hosted->As<com::IOleInPlaceObject>();
    ASSERT_EQ(inPlace->InPlaceDeactivate(), base::S_OK);
    // Clearing after the deactivation means that a detach found below was sent while the window
    // was being made again.
    backdrop->ClearCalls();
    auto object = hosted->As<com::IOleObject>();
    ASSERT_EQ(
        object->DoVerb(com::kVerbInPlaceActivate, nullptr, backdrop->Window(), com::Rect{20, 30, 220, 130}),
        base::S_OK);
    std::vector<uint32_t> requests = backdrop->Requests();
    auto detach = std::find(requests.begin(), requests.end(), controls::TalkDetach);
    auto attach = std::find(requests.begin(), requests.end(), controls::TalkAttach);
    ASSERT_NE(detach, requests.end());
    ASSERT_NE(attach, requests.end());
    // Each search finds the first request of its kind, so this compares the earliest detach with
    // the earliest attach. The single registration below shows that the old one did not stay
    // beside the new one.
    EXPECT_LT(detach - requests.begin(), attach - requests.begin());
    EXPECT_EQ(backdrop->Registered().size(), 1u);
}

TEST_F(TextTest, StandAloneTheHoverEndsWhenThePointerLeavesTheWindow) {
    AddText();
    LoadText("ab cd");
    ASSERT_EQ(Call(kTextAddLink, {com::Variant::FromI4(0), com::Variant::FromI4(1), com::Variant::FromI2(1),
                                  com::Variant::FromI4(5)}),
              base::S_OK);
    host->Recorder().Clear();
    // x 26 is over character 0, inside the link. The next move, at x -3, is outside the window: it
    // fires only the two leave events, the link's first, and no MouseMove.
    Send(user::WM_MOUSEMOVE, 0, 26, 30);
    Send(user::WM_MOUSEMOVE, 0, -3, 30);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"MouseMove", "MouseEnter", "LinkEnter", "LinkLeave", "MouseLeave"}));
    host->Recorder().Clear();
    // x 60 is over character 4, past the link's end at 1, so the pointer enters the control again
    // without entering a link.
    Send(user::WM_MOUSEMOVE, 0, 60, 30);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseMove", "MouseEnter"}));
}

TEST_F(TalkTest, TheTextIsPaintedIntoTheCompositeAtTheControlsPlace) {
    ASSERT_EQ(Put(kTextTextColor, com::Variant::FromI4(0x0000FF)), base::S_OK);
    LoadText("ab");
    ASSERT_EQ(backdrop->SendPaint(text.Get(), RectXYWH{0, 0, 400, 300}), base::S_OK);
    // Ink of "a": from 10 above the baseline (30 + 36) to it, seven columns from x 20 + 24.
    EXPECT_EQ(backdrop->CompositePixel(45, 60), 0x0000FFu);
    // Row 50 is above the line's cell, which starts at 30 + 24 = 54, and x 19 is one pixel left of
    // the control. Both keep the composite's own colour.
    EXPECT_EQ(backdrop->CompositePixel(45, 50), 0x404040u);
    EXPECT_EQ(backdrop->CompositePixel(19, 60), 0x404040u);
}

TEST_F(TalkTest, PositionsTakeEffectAtOnceWhileUpdatesIsOffAndRepaintLater) {
    std::string content;
    for (int i = 0; i < 10; ++i)
        content += "line\r\n";
    LoadText(content);
    ASSERT_EQ(Put(kTextUpdates, com::Variant::FromBool(false)), base::S_OK);
    // From here on the log holds only what the position change and the return of Updates cause.
    backdrop->ClearCalls();
    ASSERT_EQ(Put(kTextTopLine, com::Variant::FromI4(4)), base::S_OK);
    EXPECT_EQ(Get(kTextTopLine).AsI4(), 4);
    // The height of 100 less two margins of 24 leaves 52 pixels, room for three whole 16-pixel
    // lines: 4, 5 and 6.
    EXPECT_EQ(Get(kTextBottomLine).AsI4(), 6);
    EXPECT_EQ(Count(controls::TalkRepaint), 0);
    ASSERT_EQ(Put(kTextUpdates, com::Variant::FromBool(true)), base::S_OK);
    ASSERT_GE(Count(controls::TalkRepaint), 1);
    // The first call since the log was cleared must carry the control's whole area, given as
    // position and size, not as right and bottom edges.
    EXPECT_EQ(backdrop->Calls().front().rect, (RectXYWH{20, 30, 200, 100}));
}

TEST_F(TalkTest, ClicksFireTheirEventsInOrder) {
    LoadText("ab link cd");
    ASSERT_EQ(Link(3, 6, 1, 7), base::S_OK);
    host->Recorder().Clear();
    struct Case {
        const char* name;
        int32_t x;
        int32_t y;
        std::vector<std::string> expected;
    };
    // The target decides one event: a link wins over the word it consists of, and Click comes only
    // where there is neither. LineClick follows whenever the point is on a line; y 90 is below the
    // only line, so it is missing there.
    const Case cases[] = {
        {"on a link", CharacterX(4), kLineY, {"MouseDown", "MouseUp", "LinkClick", "LineClick"}},
        {"on a word", CharacterX(9), kLineY, {"MouseDown", "MouseUp", "WordClick", "LineClick"}},
        {"on a blank of the line", CharacterX(2), kLineY, {"MouseDown", "MouseUp", "Click", "LineClick"}},
        {"below the text", 30, 90, {"MouseDown", "MouseUp", "Click"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        host->Recorder().Clear();
        Click(row.x, row.y);
        EXPECT_EQ(Events(), row.expected);
    }
    // The last row clicked below the text, so the link is clicked again to have its arguments at
    // hand.
    Click(CharacterX(4), kLineY);
    const container::RecordedEvent* link = LastEvent("LinkClick");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->arguments[0].AsI4(), 7);
    EXPECT_EQ(link->arguments[2].AsI4(), 3);
    EXPECT_EQ(link->arguments[3].AsI4(), 6);
    EXPECT_EQ(link->arguments[4].AsI2(), 1);
    Click(CharacterX(9), kLineY);
    const container::RecordedEvent* word = LastEvent("WordClick");
    ASSERT_NE(word, nullptr);
    // The click hits "d" at index 9, yet the event gives the whole word and its first index, 8.
    EXPECT_EQ(word->arguments[0].AsString(), "cd");
    EXPECT_EQ(word->arguments[1].AsI4(), 8);
}

TEST_F(TalkTest, OtherButtonsDoubleClicksAndInteractiveModeTwoFireOnlyMouseEvents) {
    LoadText("ab link cd");
    ASSERT_EQ(Link(3, 6, 1, 7), base::S_OK);
    host->Recorder().Clear();
    Send(user::WM_RBUTTONDOWN, MK_RBUTTON, CharacterX(4), kLineY);
    Send(user::WM_RBUTTONUP, 0, CharacterX(4), kLineY);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "MouseUp"}));
    // The release was sent with no button flag, so the 2 for the right button has to come from the
    // message itself.
    EXPECT_EQ(host->Recorder().Events()[0].arguments[0].AsI2(), 2);
    EXPECT_EQ(host->Recorder().Events()[1].arguments[0].AsI2(), 2);

    host->Recorder().Clear();
    Send(user::WM_LBUTTONDBLCLK, MK_LBUTTON, CharacterX(4), kLineY);
    EXPECT_EQ(Events(), std::vector<std::string>{"DblClick"});

    ASSERT_EQ(Put(kTextInteractiveMode, com::Variant::FromI2(2)), base::S_OK);
    host->Recorder().Clear();
    Click(CharacterX(4), kLineY);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "MouseUp"}));

    // A disabled control still reports its links.
    ASSERT_EQ(Put(kTextInteractiveMode, com::Variant::FromI2(0)), base::S_OK);
    ASSERT_EQ(Put(kTextEnabled, com::Variant::FromBool(false)), base::S_OK);
    host->Recorder().Clear();
    Click(CharacterX(4), kLineY);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "MouseUp", "LinkClick", "LineClick"}));
}

TEST_F(TalkTest, APressReleasedOutsideIsForgottenOnTheNextMove) {
    LoadText("ab link cd");
    Send(user::WM_LBUTTONDOWN, MK_LBUTTON, CharacterX(4), kLineY);
    // The button went up outside the window; the next move comes without it.
    Send(user::WM_MOUSEMOVE, 0, CharacterX(4), kLineY);
    // Clearing after the move leaves only the release to be judged; without a remembered press it
    // fires nothing, not even MouseUp.
    host->Recorder().Clear();
    Send(user::WM_LBUTTONUP, 0, CharacterX(4), kLineY);
    EXPECT_TRUE(Events().empty());
    Send(user::WM_LBUTTONDOWN, MK_LBUTTON, CharacterX(4), kLineY);
    // Cancelling the mode is the second way to drop a press, this time with no mouse move in
    // between.
    user::SendMessage(Window(), user::WM_CANCELMODE, 0, 0);
    host->Recorder().Clear();
    Send(user::WM_LBUTTONUP, 0, CharacterX(4), kLineY);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TalkTest, TheHoverEntersOnceFollowsTheLinksAndLeavesWithTheBackdropsRequest) {
    LoadText("ab cd ef");
    ASSERT_EQ(Link(0, 1, 1, 1), base::S_OK);
    ASSERT_EQ(Link(3, 4, 1, 2), base::S_OK);
    host->Recorder().Clear();
    backdrop->ClearCalls();
    Send(user::WM_MOUSEMOVE, 0, CharacterX(0), kLineY);
    Send(user::WM_MOUSEMOVE, 0, CharacterX(1), kLineY);
    // From one link straight onto the next.
    Send(user::WM_MOUSEMOVE, 0, CharacterX(3), kLineY);
    // The move from character 0 to 1 stays on the same link and adds only a MouseMove. Going to
    // character 3 leaves the old link before it enters the new one.
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseMove", "MouseEnter", "LinkEnter", "MouseMove",
                                                  "MouseMove", "LinkLeave", "LinkEnter"}));
    // Three moves make one hover, so the backdrop is asked only once.
    EXPECT_EQ(Count(controls::TalkHoverBegin), 1);
    host->Recorder().Clear();
    ASSERT_EQ(backdrop->SendPointerLeft(text.Get(), controls::PackTalkPoint(0, 0)), base::S_OK);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LinkLeave", "MouseLeave"}));
    // The leave event names the link being left, the second one, with user id 2.
    EXPECT_EQ(host->Recorder().Events()[0].arguments[0].AsI4(), 2);
    host->Recorder().Clear();
    Send(user::WM_MOUSEMOVE, 0, CharacterX(6), kLineY);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseMove", "MouseEnter"}));
}

TEST_F(TalkTest, AFrameClickNamesTheFrameAndNoLine) {
    ASSERT_EQ(Put(kTextMaxFrames, com::Variant::FromI2(1)), base::S_OK);
    ASSERT_EQ(Put(kTextImageInset, com::Variant::FromI2(0)), base::S_OK);
    // A 40-byte header and 20 rows of 12 bytes: 4 pixels of 3 bytes each, already a multiple of
    // four, so the rows need no padding.
    base::HGLOBAL frame = base::GlobalAlloc(40 + 12 * 20, base::Fill::Zeroed);
    {
        base::GlobalLockGuard lock(frame);
        imaging::BitmapInfoHeader header{40, 4, 20, 1, 24, 0, 0, 0, 0, 0, 0};
        std::memcpy(lock.Bytes(), &header, sizeof header);
    }
    ASSERT_EQ(Call(kTextLoadFrameHandle, {com::Variant::FromI4(static_cast<int32_t>(frame))}), base::S_OK);
    // The 99 and the 1 passed here come back as the first two arguments of FrameClick.
    ASSERT_EQ(Call(kTextInsertFrame, {com::Variant::FromI2(0), com::Variant::FromI2(1),
                                      com::Variant::FromI4(99), com::Variant::FromI4(0)}),
              base::S_OK);
    EXPECT_EQ(lastResult.AsI2(), 1);
    LoadText("ab\r\ncd");
    host->Recorder().Clear();
    // The frame's slices follow the first line (y 24..40), centred: x 98..102.
    Click(100, 45);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "MouseUp", "FrameClick"}));
    const container::RecordedEvent* click = LastEvent("FrameClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->arguments[0].AsI4(), 99);
    EXPECT_EQ(click->arguments[1].AsI2(), 1);
}

TEST_F(TalkTest, AMarkedSelectionIsReportedOnRelease) {
    LoadText("abcdef");
    ASSERT_EQ(Put(kTextInteractiveMode, com::Variant::FromI2(1)), base::S_OK);
    host->Recorder().Clear();
    // The drag runs backwards, from character 4 to 1, but the event reports the smaller index
    // first. The move must carry the button flag, or the press would be forgotten.
    Send(user::WM_LBUTTONDOWN, MK_LBUTTON, CharacterX(4), kLineY);
    Send(user::WM_MOUSEMOVE, MK_LBUTTON, CharacterX(1), kLineY);
    Send(user::WM_LBUTTONUP, 0, CharacterX(1), kLineY);
    const container::RecordedEvent* selection = LastEvent("Selection");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->arguments[0].AsI4(), 1);
    EXPECT_EQ(selection->arguments[1].AsI4(), 4);
}

TEST_F(TalkTest, TheWindowAnswersWithItsControl) {
    user::LRESULT answer = user::SendMessage(Window(), WM_GETCONTROLUNKNOWN, 0, 0);
    auto* unknown = reinterpret_cast<com::IUnknown*>(answer);
    ASSERT_EQ(unknown, text->Unknown());
    // The answer carries a reference that belongs to the receiver; keeping it would stop the
    // control from being freed.
    unknown->Release();
}

} // namespace
} // namespace text_test
