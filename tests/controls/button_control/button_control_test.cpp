// The button control hosted in the test container over a fake backdrop: the event sequences of
// presses, drags and latching, keys, the frame members and their checks, the caption, Clear and
// persistence.

#include "controls/button_control/button_control.h"
#include "imaging/kavro_error.h"
#include "platform/com/property_bag.h"
#include "platform/com/stock_font.h"
#include "tests/controls/image_control/image_fixture.h"

namespace {

using controls::KavroButton;
using image_test::Point;

// A ColorRef has red in its low byte, so the up picture is a dark red and the down picture a dark
// blue; a pixel or a failure message tells which one was drawn.
constexpr base::ColorRef kUp = 0x0000C0;
constexpr base::ColorRef kDown = 0xC00000;

// Puts the button and a fake backdrop into one container. Tests drive the button by dispatch id or
// by window messages, then compare three records: the events in the container's recorder, the
// requests the fake backdrop received, and the state of the button's face engine.
class ButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        // The rectangle is 400 wide and 300 high (500 - 100 and 400 - 100), the same size as the
        // fake backdrop made below.
        auto made = container::TestContainer::Create(user::RECT{100, 100, 500, 400});
        ASSERT_TRUE(made);
        host = std::move(*made);
        auto fake = fake_backdrop::FakeBackdrop::Create(host->Window(), 400, 300);
        ASSERT_TRUE(fake);
        backdrop = *fake;
        // The composite has to exist before SendComposite can hand it to the button at the end of
        // SetUp.
        ASSERT_TRUE(backdrop->MakeComposite(image_test::kBackground));
        button = com::ComPtr<KavroButton>(new KavroButton());
        // The name "button" is used again by the tests: the recorder is queried with it, and the
        // caption takes it over as the ambient display name.
        auto added =
            host->Add("button", static_cast<controls::IKavroTalk*>(button.Get()), com::Rect{20, 30, 60, 50});
        ASSERT_TRUE(added);
        hosted = *added;
        dispatch = hosted->Dispatch();
        // This comes after hosting and gives the button the composite on which its face is drawn.
        ASSERT_EQ(backdrop->SendComposite(button.Get()), base::S_OK);
    }
    void TearDown() override {
        // The references to the button go before the container, and the fake backdrop, which was
        // created on the container's window, is released after it.
        button = nullptr;
        dispatch = nullptr;
        host.reset();
        backdrop = nullptr;
        user::testing::ResetWindowSystem();
    }
    // Reduces the Result to a plain HRESULT, so a test can compare success and a particular error
    // code in the same way.
    base::HRESULT Put(com::DispId dispid, const com::Variant& value) {
        base::Result<void> put = com::PutProperty(*dispatch, dispid, value);
        return put ? base::S_OK : put.Error();
    }
    base::HRESULT Call(com::DispId dispid, std::vector<com::Variant> arguments = {}) {
        base::Result<com::Variant> result = com::CallMethod(*dispatch, dispid, arguments);
        return result ? base::S_OK : result.Error();
    }
    // Up picture 40 by 20 as frame 0, down picture as frame 1.
    void LoadPictures() {
        // The handle travels as a 32-bit integer argument. No frame number is passed: the picture
        // lands in the current frame, which is 0 on a new button.
        ASSERT_EQ(Call(controls::kButtonLoadFrameHandle,
                       {com::Variant::FromI4(int32_t(image_test::SolidFrame(40, 20, kUp)))}),
                  base::S_OK);
        // LoadFrameHandle stores into CurrentFrame, so it must move to 1 first or the second
        // picture would replace the first. It is still 1 when this helper returns.
        ASSERT_EQ(Put(controls::kButtonCurrentFrame, com::Variant::FromI2(1)), base::S_OK);
        ASSERT_EQ(Call(controls::kButtonLoadFrameHandle,
                       {com::Variant::FromI4(int32_t(image_test::SolidFrame(40, 20, kDown)))}),
                  base::S_OK);
        // Guards the tests that follow, since a face that is not ready answers presses with a
        // different event sequence.
        ASSERT_TRUE(button->ButtonFaceEngine().FaceReady());
    }
    void Send(user::UINT message, user::WPARAM wParam, int32_t x, int32_t y) {
        // The message goes straight to the window procedure, not through the queue, so its events
        // are recorded by the time this returns. The coordinates are packed into lParam; key
        // messages pass 0, 0.
        user::SendMessage(button->Hwnd(), message, wParam, Point(x, y));
    }
    std::vector<std::string> PressEvents() const {
        std::vector<std::string> events = host->Recorder().EventNames("button");
        // Enter and leave depend on where earlier messages left the pointer, so they are dropped
        // to keep the expected lists about the press itself.
        std::erase_if(events,
                      [](const std::string& name) { return name == "MouseEnter" || name == "MouseLeave"; });
        return events;
    }
    // Counts since the last ClearCalls on the fake backdrop, so a test clears the calls right
    // before the step it measures.
    size_t RepaintsSent() const {
        size_t count = 0;
        for (const auto& call : backdrop->Calls())
            count += call.request == controls::TalkRepaint ? 1 : 0;
        return count;
    }

    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<fake_backdrop::FakeBackdrop> backdrop;
    com::ComPtr<KavroButton> button;
    com::ComPtr<com::IDispatch> dispatch;
    container::HostedControl* hosted = nullptr;
};

TEST_F(ButtonTest, PressDragOffAndBackThenReleaseClicks) {
    LoadPictures();
    struct Row {
        const char* name;
        int32_t releaseX;
        bool dragBack;
        std::vector<std::string> events;
    };
    // Click comes before MouseUp, and the row that is dragged back has one more MouseMove because
    // it sends one more move.
    const Row rows[] = {
        {"dragged back on", 10, true, {"MouseDown", "MouseMove", "MouseMove", "Click", "MouseUp"}},
        {"released off", 300, false, {"MouseDown", "MouseMove", "MouseUp"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows use one button, so the events of the previous row have to go.
        host->Recorder().Clear();
        Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 10, 5);
        EXPECT_TRUE(button->ButtonFaceEngine().ShownDown());
        // The picture is 40 pixels wide, so x = 300 is far off it. The button pops up, yet the
        // press goes on, as the later move back shows.
        Send(user::WM_MOUSEMOVE, user::MK_LBUTTON, 300, 5);
        EXPECT_FALSE(button->ButtonFaceEngine().ShownDown());
        if (row.dragBack) {
            Send(user::WM_MOUSEMOVE, user::MK_LBUTTON, 10, 6);
            EXPECT_TRUE(button->ButtonFaceEngine().ShownDown());
        }
        Send(user::WM_LBUTTONUP, 0, row.releaseX, 6);
        EXPECT_EQ(PressEvents(), row.events);
        EXPECT_FALSE(button->ButtonFaceEngine().Pressed());
        // A move without a button held takes the pointer off, so the next row starts from the same
        // state as the first. Whatever it fires is removed by the Clear at the top of the loop.
        Send(user::WM_MOUSEMOVE, 0, 300, 300);
    }
}

TEST_F(ButtonTest, LatchedButtonStaysDownAndUnlatchRepaintsOnce) {
    LoadPictures();
    ASSERT_EQ(Put(controls::kButtonLatchButton, com::Variant::FromBoolValue(1)), base::S_OK);
    // With the latch on, the press reports MouseDown and the release reports neither Click nor
    // MouseUp.
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 10, 5);
    Send(user::WM_LBUTTONUP, 0, 10, 5);
    EXPECT_EQ(PressEvents(), (std::vector<std::string>{"MouseDown"}));
    // The mouse capture ends with the release even though the button still shows down.
    EXPECT_FALSE(button->Captured());
    EXPECT_TRUE(button->ButtonFaceEngine().ShownDown());
    // Repaints from the press are dropped, so the count below belongs to the unlatching.
    backdrop->ClearCalls();
    ASSERT_EQ(Call(controls::kButtonUnlatchButton), base::S_OK);
    EXPECT_FALSE(button->ButtonFaceEngine().ShownDown());
    EXPECT_EQ(RepaintsSent(), 1u);
    // Nothing is latched any more, so the second call succeeds without asking for another repaint
    // and the total stays 1.
    ASSERT_EQ(Call(controls::kButtonUnlatchButton), base::S_OK);
    EXPECT_EQ(RepaintsSent(), 1u);
}

TEST_F(ButtonTest, KeysFireWithTheirCodesAndAHandlersChangeHasNoEffect) {
    // The handler overwrites with 0 the first argument of every event that passes it by reference.
    // The events that follow must still arrive, carrying the codes that were sent.
    host->Recorder().onEvent = [](const container::RecordedEvent&, std::span<com::Variant> arguments) {
        if (!arguments.empty() && arguments[0].IsByRef())
            arguments[0].SetReferenced(com::Variant::FromI2(0));
    };
    Send(user::WM_KEYDOWN, 0x41, 0, 0);
    user::SendMessage(button->Hwnd(), user::WM_CHAR, 'a', 0);
    Send(user::WM_KEYUP, 0x41, 0, 0);
    // Removed before the checks, so that no later event runs the handler.
    host->Recorder().onEvent = nullptr;
    const auto& events = host->Recorder().Events();
    // An ASSERT, because the lines below index three events and would read past the end if fewer
    // had come.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "KeyDown");
    EXPECT_EQ(events[0].arguments[0].AsI2(), 0x41);
    EXPECT_EQ(events[0].arguments[1].AsI2(), 0);
    EXPECT_EQ(events[1].name, "KeyPress");
    EXPECT_EQ(events[1].arguments[0].AsI2(), 'a');
    EXPECT_EQ(events[2].name, "KeyUp");
}

TEST_F(ButtonTest, FrameMembersAreCheckedInRunModeOnly) {
    const base::HRESULT invalidFrame = base::InterfaceError(imaging::ErrInvalidFrame);
    // Frames are numbered from 0 to MaxFrames - 1. MaxFrames starts at 2, so UpFrame 2 is one too
    // many and DownFrame -1 one too few, while MaxFrames itself may not go down to 1.
    EXPECT_EQ(Put(controls::kButtonMaxFrames, com::Variant::FromI2(1)), invalidFrame);
    EXPECT_EQ(Put(controls::kButtonUpFrame, com::Variant::FromI2(2)), invalidFrame);
    EXPECT_EQ(Put(controls::kButtonDownFrame, com::Variant::FromI2(-1)), invalidFrame);
    EXPECT_EQ(Put(controls::kButtonHiLiteWidth, com::Variant::FromI2(-1)),
              base::InterfaceError(imaging::ErrIndexOutOfRange));
    // In design mode the same put succeeds, but the value is not taken as given: 1 is raised to
    // the minimum of 2.
    host->SetUserMode(false);
    EXPECT_EQ(Put(controls::kButtonMaxFrames, com::Variant::FromI2(1)), base::S_OK);
    EXPECT_EQ(button->MaxFrames(), 2);
    host->SetUserMode(true);
    // Shrinking the frames pulls UpFrame and DownFrame in.
    ASSERT_EQ(Put(controls::kButtonMaxFrames, com::Variant::FromI2(5)), base::S_OK);
    ASSERT_EQ(Put(controls::kButtonUpFrame, com::Variant::FromI2(4)), base::S_OK);
    ASSERT_EQ(Put(controls::kButtonDownFrame, com::Variant::FromI2(3)), base::S_OK);
    // Going from 5 frames to 3 makes frame 2 the last one, so UpFrame 4 and DownFrame 3 both come
    // down to 2.
    ASSERT_EQ(Put(controls::kButtonMaxFrames, com::Variant::FromI2(3)), base::S_OK);
    EXPECT_EQ(button->UpFrame(), 2);
    EXPECT_EQ(button->DownFrame(), 2);
}

TEST_F(ButtonTest, UpFrameOntoAnEmptyFrameLeavesTheButtonNotReady) {
    LoadPictures();
    // A third frame is added without a picture, so frame 2 is a valid number for UpFrame but has
    // nothing to show.
    ASSERT_EQ(Put(controls::kButtonMaxFrames, com::Variant::FromI2(3)), base::S_OK);
    ASSERT_EQ(Put(controls::kButtonUpFrame, com::Variant::FromI2(2)), base::S_OK);
    EXPECT_FALSE(button->ButtonFaceEngine().FaceReady());
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 10, 5);
    Send(user::WM_LBUTTONUP, 0, 10, 5);
    // A face that is not ready: MouseDown for the press, Click and MouseUp for the release.
    EXPECT_EQ(PressEvents(), (std::vector<std::string>{"MouseDown", "Click", "MouseUp"}));
    // Frame 0 still holds its picture, so pointing back at it is enough to make the face ready
    // again without loading anything.
    ASSERT_EQ(Put(controls::kButtonUpFrame, com::Variant::FromI2(0)), base::S_OK);
    EXPECT_TRUE(button->ButtonFaceEngine().FaceReady());
}

TEST_F(ButtonTest, CaptionPutAsksTheContainerAndClearEmptiesIt) {
    // Siting gave the caption the ambient display name.
    EXPECT_EQ(button->CaptionText(), "button");
    // A container that refuses the edit leaves the caption as it was, while the put itself still
    // reports S_OK. A caller cannot tell a refusal from the result.
    hosted->SetRefuseEdits(true);
    ASSERT_EQ(Put(controls::kButtonCaption, com::Variant::FromString("Go")), base::S_OK);
    EXPECT_EQ(button->CaptionText(), "button");
    hosted->SetRefuseEdits(false);
    // Empties the recorder so that the list of notices checked below holds those of the accepted
    // put alone.
    host->Recorder().Clear();
    // The two UTF-8 bytes C3 A9 are one accented letter. The face engine holds it as the single
    // byte E9, so the text is converted on its way in.
    ASSERT_EQ(Put(controls::kButtonCaption, com::Variant::FromString("Caf\xc3\xa9")), base::S_OK);
    EXPECT_EQ(button->ButtonFaceEngine().Caption(), "Caf\xe9");
    EXPECT_EQ(host->Recorder().NoticeIds("button", container::NoticeKind::Changed),
              (std::vector<com::DispId>{controls::kButtonCaption}));
    // Pictures are loaded first to give Clear something to remove; otherwise the readiness check
    // would pass on a button that never had any.
    LoadPictures();
    ASSERT_EQ(Call(controls::kButtonClear), base::S_OK);
    EXPECT_EQ(button->CaptionText(), "");
    EXPECT_FALSE(button->ButtonFaceEngine().FaceReady());
    EXPECT_EQ(button->UpFrame(), 0);
}

TEST_F(ButtonTest, PersistenceRoundTripInMapOrder) {
    ASSERT_EQ(Put(controls::kButtonCaption, com::Variant::FromString("Next")), base::S_OK);
    ASSERT_EQ(Put(controls::kButtonHiLiteWidth, com::Variant::FromI2(5)), base::S_OK);
    // The control's own font object is changed in place through its dispatch interface, with no
    // put of the Font property. The copy loaded below shows that such changes are saved too.
    com::ComPtr<com::IDispatch> font =
        com::QueryAs<com::IDispatch>(com::GetProperty(*dispatch, controls::kButtonFont)->AsObject());
    ASSERT_TRUE(com::PutProperty(*font, "Name", com::Variant::FromString("Arial")));
    ASSERT_TRUE(com::PutProperty(*font, "Size", com::Variant::FromI4(12)));
    ASSERT_TRUE(com::PutProperty(*font, "Italic", com::Variant::FromBool(true)));
    com::ComPtr<com::MemoryPropertyBag> bag(new com::MemoryPropertyBag());
    // The last argument asks for all properties, including those still at their defaults, so the
    // full list of names can be compared.
    ASSERT_EQ(hosted->As<com::IPersistPropertyBag>()->Save(bag.Get(), true, true), base::S_OK);
    std::vector<std::string> names;
    for (const auto& entry : bag->Entries())
        names.push_back(entry.name);
    // The vectors are compared element by element, so a property that is moved, added or dropped
    // in the saving order fails here.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Caption",          "Font",        "Enabled",    "ZLevel",         "BackStyle",
                         "ClickStyle",       "TextColor",   "HiLite",     "HiLiteColor",    "HiLiteWidth",
                         "TransparentColor", "LatchButton", "ShadowText", "MaxFrames",      "UpFrame",
                         "DownFrame",        "ForceHiLite", "AutoSize",   "AutoStretch",    "Dither",
                         "AnimEnabled",      "AnimRate",    "AnimLoop",   "AnimStartFrame", "AnimEndFrame",
                         "StretchMode"}));
    container::AddOptions options;
    // With a bag in the options, the new control is loaded from it while being added.
    options.bag = bag.Get();
    com::ComPtr<KavroButton> copy(new KavroButton());
    auto added =
        host->Add("copy", static_cast<controls::IKavroTalk*>(copy.Get()), com::Rect{0, 0, 10, 10}, options);
    ASSERT_TRUE(added);
    // The control is hosted under the name "copy", so reading "Next" shows that the loaded caption
    // wins over the ambient display name.
    EXPECT_EQ(copy->CaptionText(), "Next");
    EXPECT_EQ(com::GetProperty(*(*added)->Dispatch(), controls::kButtonHiLiteWidth)->AsI2(), 5);
    // The font comes back as it was saved.
    com::ComPtr<com::IDispatch> loadedFont = com::QueryAs<com::IDispatch>(
        com::GetProperty(*(*added)->Dispatch(), controls::kButtonFont)->AsObject());
    ASSERT_TRUE(loadedFont);
    EXPECT_EQ(com::GetProperty(*loadedFont, "Name")->AsString(), "Arial");
    EXPECT_EQ(com::GetProperty(*loadedFont, "Size")->AsI4(), 12);
    EXPECT_TRUE(com::GetProperty(*loadedFont, "Italic")->AsBoolValue());
    // Bold was never set by this test; it is true on a new button's font and has to survive the
    // round trip as well.
    EXPECT_TRUE(com::GetProperty(*loadedFont, "Bold")->AsBoolValue());
}

TEST_F(ButtonTest, FontIsAnObjectOfItsOwnAndAPutFontIsCopied) {
    base::Result<com::Variant> got = com::GetProperty(*dispatch, controls::kButtonFont);
    ASSERT_TRUE(got);
    // This reference is taken before the put and read again after it, which is how the test sees
    // that the control changes its font object instead of replacing it.
    com::ComPtr<com::IDispatch> font = com::QueryAs<com::IDispatch>(got->AsObject());
    ASSERT_TRUE(font);
    EXPECT_EQ(com::GetProperty(*font, "Name")->AsString(), "MS Sans Serif");
    EXPECT_EQ(com::GetProperty(*font, "Size")->AsI4(), 8);
    EXPECT_TRUE(com::GetProperty(*font, "Bold")->AsBoolValue());
    // Weight and Bold describe the same thing: 700 is the weight of a bold font.
    EXPECT_EQ(com::GetProperty(*font, "Weight")->AsI2(), 700);

    com::ComPtr<com::StockFont> other = com::MakeObject<com::StockFont>();
    ASSERT_TRUE(com::PutProperty(*other, "Name", com::Variant::FromString("Arial")));
    ASSERT_TRUE(com::PutProperty(*other, "Size", com::Variant::FromI4(12)));
    ASSERT_TRUE(com::PutProperty(*other, "Italic", com::Variant::FromBool(true)));
    host->Recorder().Clear();
    // The cast picks the font's dispatch interface for the Variant.
    ASSERT_EQ(Put(controls::kButtonFont, com::Variant::FromObject(static_cast<com::IFontDisp*>(other.Get()))),
              base::S_OK);
    EXPECT_EQ(host->Recorder().NoticeIds("button", container::NoticeKind::Changed),
              (std::vector<com::DispId>{controls::kButtonFont}));
    // The control keeps its own object, now described as the given one.
    EXPECT_EQ(com::GetProperty(*font, "Name")->AsString(), "Arial");
    EXPECT_EQ(com::GetProperty(*font, "Size")->AsI4(), 12);
    EXPECT_TRUE(com::GetProperty(*font, "Italic")->AsBoolValue());
    // A number is not a font, so the put has to fail.
    EXPECT_NE(Put(controls::kButtonFont, com::Variant::FromI4(3)), base::S_OK);
}

} // namespace
