// The image control on a fake backdrop: frames and AutoSize, CurrentFrame and MaxFrames, the
// picture's and hot spots' event orders, highlight pixels, PixelColor, MoveFrame and its refusals.

#include "tests/controls/image_control/image_fixture.h"

#include "imaging/kavro_error.h"
#include "platform/com/property_bag.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace image_test {
namespace {

using controls::kImageCurrentFrame;
using controls::kImageMaxFrames;

// These tests drive one image control through property puts, method calls and mouse messages, and
// judge it by what comes out: return codes, events recorded by the host, requests received by the
// backdrop and pixels of the painted composite. ImagePictureTest starts each of its tests with a
// loaded 20 by 20 picture whose left columns are transparent, which the pointer, hot spot,
// highlight and MoveFrame tests rely on. Expected errors are built with Code, which turns a number
// into the failure the control's interface returns. Logs are cleared after the preparing steps,
// since those leave entries too.
constexpr base::HRESULT Code(int code) {
    return base::InterfaceError(code);
}

TEST_F(ImageTest, LoadFrameHandleSizesTheControlToThePictureAndRepaints) {
    AddImage();
    backdrop->ClearCalls();
    // Colours are written as 0x00BBGGRR, so 0x0000FF is red. AutoSize isn't set here: it is on by
    // default.
    ASSERT_EQ(LoadFrame(SolidFrame(16, 12, 0x0000FF)), base::S_OK);
    // Only the size follows the picture; the corner stays at (20, 30), where the control was
    // added.
    EXPECT_EQ(image->ControlRect(), (RectXYWH{20, 30, 16, 12}));
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 16);
    EXPECT_EQ(Get(controls::kImageFrameHeight).AsI4(), 12);
    std::vector<fake_backdrop::BackdropCall> repaints = CallsOf(controls::TalkRepaint);
    ASSERT_FALSE(repaints.empty());
    // Loading may ask for more than one repaint. The last one must cover the control at its new
    // size.
    EXPECT_EQ(repaints.back().rect, (RectXYWH{20, 30, 16, 12}));
    // Painting draws the frame into the composite at the control's place.
    ASSERT_EQ(backdrop->SendPaint(image.Get(), RectXYWH{0, 0, 400, 300}), base::S_OK);
    EXPECT_EQ(backdrop->CompositePixel(20, 30), 0x0000FFu);
    // The last pixel inside is (20 + 16 - 1, 30 + 12 - 1) = (35, 41). Column 36 and column 19 are
    // the first ones outside on either side.
    EXPECT_EQ(backdrop->CompositePixel(35, 41), 0x0000FFu);
    EXPECT_EQ(backdrop->CompositePixel(36, 41), kBackground);
    EXPECT_EQ(backdrop->CompositePixel(19, 30), kBackground);
}

TEST_F(ImageTest, RefusedFramesAreFreedAndReported) {
    AddImage();
    EXPECT_EQ(LoadFrame(0), Code(imaging::ErrInvalidDib));
    base::HGLOBAL wrongDepth = SolidFrame(4, 4, 0x00FF00);
    {
        auto* header = static_cast<imaging::PackedDib*>(base::GlobalLock(wrongDepth));
        // Changing the depth in the header of a block that would otherwise load leaves the depth
        // as the one reason for the refusal.
        header->bmiHeader.biBitCount = 32;
        base::GlobalUnlock(wrongDepth);
    }
    EXPECT_EQ(LoadFrame(wrongDepth), Code(imaging::ErrInvalidDib));
    // The control owns the block from the moment it is passed in, even when it refuses it. A
    // caller that freed it after an error would free it twice.
    EXPECT_EQ(base::GlobalSize(wrongDepth), 0u) << "the refused block was not freed";
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 0);

    // Frame numbers outside the table free the block and touch no frame.
    base::HGLOBAL frame = SolidFrame(4, 4, 0x00FF00);
    void* locked = base::GlobalLock(frame);
    // No MaxFrames was put, so index 1 already lies past the table. The block goes in locked, and
    // its owner FramePtr must release it on this path as well.
    EXPECT_EQ(image->SetFrameDib(controls::FramePtr(static_cast<imaging::PackedDib*>(locked)), 1),
              base::E_FAIL);
    EXPECT_EQ(base::GlobalSize(frame), 0u);
}

TEST_F(ImageTest, LoadBlobSizesMustLieWithinTheString) {
    AddImage();
    std::string notAPicture = "BM";
    // As the backdrop answers: a size beyond the bytes, or below 0, is a bad parameter.
    EXPECT_EQ(Call(controls::kImageLoadBlob,
                   {com::Variant::FromString(notAPicture), com::Variant::FromI4(1 << 30)}),
              Code(imaging::ErrBadParameter));
    EXPECT_EQ(Call(controls::kImageLoadBlob, {com::Variant::FromString(""), com::Variant::FromI4(-5)}),
              Code(imaging::ErrBadParameter));
    // Size 2 matches the string's length, so it passes the size check and the bytes are looked at;
    // the error is now about the picture, not the parameter.
    EXPECT_EQ(
        Call(controls::kImageLoadBlob, {com::Variant::FromString(notAPicture), com::Variant::FromI4(2)}),
        Code(imaging::ErrInvalidDib));
}

TEST_F(ImageTest, CurrentFrameAndMaxFrames) {
    AddImage();
    ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(3)), base::S_OK);
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(2)), base::S_OK);
    // Three frames shrink to two while frame 2 is current: the current frame is pulled back to the
    // last valid index, 1.
    ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(2)), base::S_OK);
    EXPECT_EQ(Get(kImageCurrentFrame).AsI2(), 1);
    EXPECT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(2)), Code(imaging::ErrInvalidFrame));
    // At least one frame must remain, so 0 is refused.
    EXPECT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(0)), Code(imaging::ErrInvalidFrame));
    EXPECT_EQ(Call(controls::kImageAbortFrame, {com::Variant::FromI2(-1)}), Code(imaging::ErrInvalidFrame));
    host->SetUserMode(false);
    // In design mode a bad frame number is ignored instead of refused: the put answers S_OK and
    // the current frame stays 1. AbortFrame below treats -1 the same way.
    EXPECT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(5)), base::S_OK);
    EXPECT_EQ(Get(kImageCurrentFrame).AsI2(), 1);
    EXPECT_EQ(Call(controls::kImageAbortFrame, {com::Variant::FromI2(-1)}), base::S_OK);
}

TEST_F(ImageTest, CurrentFramePutWithAutoSizeRepaintsAtOnce) {
    AddImage();
    ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(2)), base::S_OK);
    ASSERT_EQ(LoadFrame(SolidFrame(10, 10, 0x0000FF)), base::S_OK);
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(1)), base::S_OK);
    // Frame 1 gets another size than frame 0, so switching between them has to resize the control.
    // After this load the control is 20 by 8.
    ASSERT_EQ(LoadFrame(SolidFrame(20, 8, 0x00FF00)), base::S_OK);
    backdrop->ClearCalls();
    // Same size as the control: a repaint; another size: a resize told with 523.
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(1)), base::S_OK);
    // The whole request list is compared: putting the frame that is already shown sends one
    // repaint and nothing else.
    EXPECT_EQ(backdrop->Requests(), (std::vector<uint32_t>{controls::TalkRepaint}));
    backdrop->ClearCalls();
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(0)), base::S_OK);
    EXPECT_EQ(image->ControlRect(), (RectXYWH{20, 30, 10, 10}));
    ASSERT_FALSE(CallsOf(controls::TalkUpdate).empty());
}

// A 20 by 20 picture: red, with a transparent (magenta) left column band x < 5.
class ImagePictureTest : public ImageTest {
public:
    void SetUp() override {
        ImageTest::SetUp();
        AddImage();
        // The magenta columns count as transparent without a TransparentColor put, so the default
        // key applies. Columns 0 to 4 are see-through and 5 to 19 are solid.
        ASSERT_EQ(LoadFrame(MakeFrame(20, 20, [](int x, int) { return x < 5 ? kMagenta : 0x0000FF; })),
                  base::S_OK);
        host->Recorder().Clear();
    }
    // Sets the four values of one hot spot in picture coordinates. NumHotSpots must have been put
    // first with a count above index, or each put is refused.
    void AddHotSpot(int index, RectXYWH rect) {
        std::vector<com::Variant> none;
        auto put = [&](com::DispId dispid, int32_t value) {
            // The index comes first and the value last, the order in which the indexed property
            // takes its arguments.
            com::Variant arguments[] = {com::Variant::FromI4(index), com::Variant::FromI4(value)};
            const com::MemberInfo* member = nullptr;
            (void)member;
            base::Result<void> done = PutIndexed(dispid, arguments);
            ASSERT_TRUE(done);
        };
        put(controls::kImageHotSpotLeft, rect.left);
        put(controls::kImageHotSpotTop, rect.top);
        put(controls::kImageHotSpotWidth, rect.width);
        put(controls::kImageHotSpotHeight, rect.height);
    }
    // Calls Invoke directly, because an indexed put needs two arguments. The failing code is
    // passed on unchanged so that tests can compare it.
    base::Result<void> PutIndexed(com::DispId dispid, std::span<com::Variant> arguments) {
        com::Variant result;
        base::HRESULT hr =
            dispatch->Invoke(dispid, com::InvokeKind::PropertyPut, arguments, &result, nullptr, nullptr);
        if (base::Failed(hr))
            return base::Failure{hr};
        return {};
    }
};

TEST_F(ImagePictureTest, PressAndReleaseOnThePictureAndOffIt) {
    struct Row {
        const char* name;
        int32_t pressX;
        int32_t releaseX;
        std::vector<std::string> events;
    };
    // The picture is 20 wide, solid from x = 5. A release at 12 is on it and clicks; one at 30 is
    // off it, so Click is missing but MouseUp still comes, because the press was taken. A press at
    // 2 hits a transparent pixel and fires MouseDown alone, even though the release at 10 is on a
    // solid one.
    const Row rows[] = {
        // Click comes before the MouseUp of the same release.
        {"on the picture", 10, 12, {"MouseDown", "MouseMove", "Click", "MouseUp"}},
        {"released off it", 10, 30, {"MouseDown", "MouseMove", "MouseUp"}},
        // No press state: neither the move nor the release fires anything.
        {"pressed on a transparent pixel", 2, 10, {"MouseDown"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host->Recorder().Clear();
        Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, row.pressX, 5);
        Send(user::WM_MOUSEMOVE, user::MK_LBUTTON, row.pressX, 6);
        Send(user::WM_LBUTTONUP, 0, row.releaseX, 6);
        std::vector<std::string> events = Events();
        // Hover events depend on where the pointer was before: keep the presses' own.
        std::erase_if(events,
                      [](const std::string& name) { return name == "MouseEnter" || name == "MouseLeave"; });
        EXPECT_EQ(events, row.events);
        // Leave the picture so the next row starts outside.
        Send(user::WM_MOUSEMOVE, 0, 300, 300);
    }
}

TEST_F(ImagePictureTest, HoverEntersOnOpaquePixelsOnlyAndLeavesOnce) {
    Send(user::WM_MOUSEMOVE, 0, 2, 5); // transparent
    // Over a transparent pixel there isn't even a MouseMove: for the pointer the picture isn't
    // there.
    EXPECT_EQ(Events(), (std::vector<std::string>{}));
    backdrop->ClearCalls();
    Send(user::WM_MOUSEMOVE, 0, 10, 5);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseEnter", "MouseMove"}));
    // The control asks the backdrop for hover tracking once, on entering.
    EXPECT_EQ(CallsOf(controls::TalkHoverBegin).size(), 1u);
    host->Recorder().Clear();
    Send(user::WM_MOUSEMOVE, 0, 11, 5);
    ASSERT_EQ(backdrop->SendPointerLeft(image.Get(), controls::kHoverTakenOver), base::S_OK);
    // The second call finds the hover already over, so it adds no second MouseLeave.
    ASSERT_EQ(backdrop->SendPointerLeft(image.Get(), controls::kHoverTakenOver), base::S_OK);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseMove", "MouseLeave"}));
}

TEST_F(ImagePictureTest, DoubleClickOrder) {
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 10, 5);
    Send(user::WM_LBUTTONUP, 0, 10, 5);
    Send(user::WM_LBUTTONDBLCLK, user::MK_LBUTTON, 10, 5);
    Send(user::WM_LBUTTONUP, 0, 10, 5);
    // In the second pair DblClick stands where Click stood in the first, between MouseDown and
    // MouseUp. No move is sent, so no MouseEnter appears.
    EXPECT_EQ(Events(), (std::vector<std::string>{"MouseDown", "Click", "MouseUp", "MouseDown", "DblClick",
                                                  "MouseUp"}));
}

TEST_F(ImagePictureTest, TheWindowClassTakesDoubleClicks) {
    user::POINT point{10, 5};
    // Injected input uses screen coordinates, unlike the messages sent straight to the window.
    user::ClientToScreen(Window(), &point);
    user::InjectClick(user::MouseButton::Left, point);
    // Windows turns a second press into a double-click message only for window classes that ask
    // for it. The previous test sends that message itself and would pass without the class style;
    // this one wouldn't.
    user::InjectClick(user::MouseButton::Left, point);
    user::DispatchPendingMessages();
    std::vector<std::string> events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "DblClick"), events.end());
    // The second click is reported as DblClick only, so Click is counted once. The exact list
    // isn't compared, as hover events may be mixed in.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 1);
}

TEST_F(ImagePictureTest, HotSpotsPressMoveAndRelease) {
    // A count of 6 makes 0 to 5 valid. Spot 3 then covers x from 6 to 9 and spot 5 from 11 to 14,
    // both with y from 0 to 3, so x = 10 lies between them.
    ASSERT_EQ(Put(controls::kImageNumHotSpots, com::Variant::FromI2(6)), base::S_OK);
    AddHotSpot(3, RectXYWH{6, 0, 4, 4});
    AddHotSpot(5, RectXYWH{11, 0, 4, 4});
    host->Recorder().Clear();

    // Press on 3, leave it over the picture, release outside every hot spot.
    Send(user::WM_MOUSEMOVE, 0, 7, 1);
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 7, 1);
    host->Recorder().Clear();
    // (8, 10) is on the picture but below both spots. The pressed spot keeps getting the moves:
    // RegionMove(3) comes although the pointer has left it.
    Send(user::WM_MOUSEMOVE, user::MK_LBUTTON, 8, 10);
    EXPECT_EQ(EventsWithRegions(),
              (std::vector<std::string>{"MouseMove", "RegionLeave(3)", "RegionMove(3)"}));
    host->Recorder().Clear();
    // Released outside every spot, the press ends with RegionUp for 3. There is no RegionClick,
    // and no Click for the picture either, since the press began on a spot.
    Send(user::WM_LBUTTONUP, 0, 8, 10);
    EXPECT_EQ(EventsWithRegions(), (std::vector<std::string>{"MouseUp", "RegionLeave(3)", "RegionUp(3)"}));

    // Press on 3, release on 5: RegionClick of 5.
    Send(user::WM_MOUSEMOVE, 0, 7, 1);
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 7, 1);
    host->Recorder().Clear();
    // While 3 is pressed, entering 5 is reported and taken back in the same move, but RegionMove
    // names 5, the spot under the pointer.
    Send(user::WM_MOUSEMOVE, user::MK_LBUTTON, 12, 1);
    EXPECT_EQ(EventsWithRegions(),
              (std::vector<std::string>{"MouseMove", "RegionEnter(5)", "RegionLeave(5)", "RegionMove(5)"}));
    host->Recorder().Clear();
    // The click goes to the spot under the release, not to the one pressed. Spot 3 gets nothing
    // more.
    Send(user::WM_LBUTTONUP, 0, 12, 1);
    EXPECT_EQ(EventsWithRegions(), (std::vector<std::string>{"MouseUp", "RegionClick(5)", "RegionUp(5)"}));

    // A press outside every hot spot, released on the picture, clicks.
    Send(user::WM_MOUSEMOVE, 0, 16, 12);
    Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 16, 12);
    host->Recorder().Clear();
    // With no spot involved the picture's own order applies, Click before MouseUp, and no region
    // event is mixed in.
    Send(user::WM_LBUTTONUP, 0, 16, 12);
    EXPECT_EQ(EventsWithRegions(), (std::vector<std::string>{"Click", "MouseUp"}));
}

TEST_F(ImagePictureTest, OverlappingHotSpotsTheLowerIndexWins) {
    ASSERT_EQ(Put(controls::kImageNumHotSpots, com::Variant::FromI2(2)), base::S_OK);
    AddHotSpot(0, RectXYWH{6, 0, 10, 10});
    AddHotSpot(1, RectXYWH{6, 0, 10, 10});
    host->Recorder().Clear();
    // (8, 2) lies in both spots. Only spot 0 hears of it, after the picture's own enter and move.
    Send(user::WM_MOUSEMOVE, 0, 8, 2);
    EXPECT_EQ(EventsWithRegions(),
              (std::vector<std::string>{"MouseEnter", "MouseMove", "RegionEnter(0)", "RegionMove(0)"}));
}

TEST_F(ImagePictureTest, HotSpotIndexesAreChecked) {
    com::Variant arguments[] = {com::Variant::FromI4(0), com::Variant::FromI4(3)};
    // No count has been put yet, so even index 0 is outside.
    base::Result<void> noTable = PutIndexed(controls::kImageHotSpotLeft, arguments);
    ASSERT_FALSE(noTable);
    EXPECT_EQ(noTable.Error(), Code(imaging::ErrIndexOutOfRange));
    // After Clear the count stays but the table is gone: refused, never read.
    ASSERT_EQ(Put(controls::kImageNumHotSpots, com::Variant::FromI2(2)), base::S_OK);
    ASSERT_EQ(Call(controls::kImageClear, {}), base::S_OK);
    EXPECT_EQ(Get(controls::kImageNumHotSpots).AsI2(), 2);
    // Index 0 is below the count of 2, so a check against the count alone would let it through to
    // a table that no longer exists.
    base::Result<void> cleared = PutIndexed(controls::kImageHotSpotLeft, arguments);
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.Error(), Code(imaging::ErrIndexOutOfRange));
}

TEST_F(ImagePictureTest, TheHighlightIsDrawnInsideThePicturesEdge) {
    ASSERT_EQ(Put(controls::kImageHiLite, com::Variant::FromBool(true)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageHiLiteColor, com::Variant::FromI4(0x00FF00)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageHiLiteWidth, com::Variant::FromI2(2)), base::S_OK);
    backdrop->ClearCalls();
    // The highlight belongs to the hover, so the pointer is moved on to the picture before
    // painting. The move itself must ask for a repaint.
    Send(user::WM_MOUSEMOVE, 0, 10, 5);
    EXPECT_FALSE(CallsOf(controls::TalkRepaint).empty());
    ASSERT_EQ(backdrop->SendPaint(image.Get(), RectXYWH{0, 0, 400, 300}), base::S_OK);
    // The picture sits at (20, 30), 20 by 20.
    EXPECT_EQ(backdrop->CompositePixel(20, 30), 0x00FF00u);
    // A width of 2 covers columns 20 and 21. The band is drawn over transparent pixels too, since
    // the picture's columns 0 and 1 are see-through.
    EXPECT_EQ(backdrop->CompositePixel(21, 40), 0x00FF00u);
    EXPECT_EQ(backdrop->CompositePixel(39, 49), 0x00FF00u);
    EXPECT_EQ(backdrop->CompositePixel(30, 40), 0x0000FFu);
    // Column 26 is x = 6 in the picture, right beside the transparent band, and stays red: the
    // highlight follows the picture's rectangle, not the outline of its solid part.
    EXPECT_EQ(backdrop->CompositePixel(26, 40), 0x0000FFu);
    EXPECT_EQ(backdrop->CompositePixel(23, 40), kBackground); // a transparent pixel
    EXPECT_EQ(backdrop->CompositePixel(40, 40), kBackground);
    // A huge width is bounded and draws without trouble.
    ASSERT_EQ(Put(controls::kImageHiLiteWidth, com::Variant::FromI2(32767)), base::S_OK);
    ASSERT_EQ(backdrop->SendPaint(image.Get(), RectXYWH{0, 0, 400, 300}), base::S_OK);
    // The centre is green now: a width larger than the picture fills it completely.
    EXPECT_EQ(backdrop->CompositePixel(30, 40), 0x00FF00u);
}

TEST_F(ImagePictureTest, PixelColor) {
    // -1 is no colour, so a correct value afterwards shows that the call wrote it.
    int32_t colour = -1;
    EXPECT_EQ(PixelAt(10, 3, colour), base::S_OK);
    EXPECT_EQ(colour, 0x0000FF);
    // Columns run from 0 to 19, so 20 is the first one refused. The result is then set to 0 and
    // doesn't keep the red of the call before.
    EXPECT_EQ(PixelAt(20, 3, colour), Code(imaging::ErrBadParameter));
    EXPECT_EQ(colour, 0);
}

TEST_F(ImagePictureTest, MoveFrameRefusesWithoutLosingThePicture) {
    ASSERT_EQ(Put(kImageMaxFrames, com::Variant::FromI2(3)), base::S_OK);
    struct Row {
        const char* name;
        int16_t destination;
        int16_t width;
        int16_t height;
        base::HRESULT expected;
    };
    // Frame 0 is current and holds the picture, frame 1 exists but is empty, and 3 is the first
    // index past a table of three. The sizes are good in each row, so only the destination can
    // cause the refusal.
    const Row rows[] = {
        {"the current frame", 0, 20, 20, Code(imaging::ErrInvalidFrame)},
        {"an empty destination", 1, 20, 20, Code(imaging::ErrInvalidFrame)},
        {"outside the table", 3, 20, 20, Code(imaging::ErrInvalidFrame)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            Call(controls::kImageMoveFrame,
                 {com::Variant::FromI2(row.destination), com::Variant::FromI2(0), com::Variant::FromI2(0),
                  com::Variant::FromI2(row.width), com::Variant::FromI2(row.height)}),
            row.expected);
        // Checked after each refusal: the move takes the source picture away, so it must not do so
        // before all checks have passed.
        EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 20);
    }
    // A destination with a picture of its own: sizes of 0 are refused, then the move works.
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(1)), base::S_OK);
    // Frame 1 is larger than the moved picture, so green is left around it to look at afterwards.
    ASSERT_EQ(LoadFrame(SolidFrame(30, 30, 0x00FF00)), base::S_OK);
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(0)), base::S_OK);
    EXPECT_EQ(Call(controls::kImageMoveFrame,
                   {com::Variant::FromI2(1), com::Variant::FromI2(0), com::Variant::FromI2(0),
                    com::Variant::FromI2(0), com::Variant::FromI2(5)}),
              Code(imaging::ErrBadParameter));
    // The refused size came with a valid destination, and the source is still whole.
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 20);
    // The arguments are the destination frame, x, y, width and height: the 20 by 20 picture goes
    // to (2, 3) in the 30 by 30 frame.
    ASSERT_EQ(Call(controls::kImageMoveFrame,
                   {com::Variant::FromI2(1), com::Variant::FromI2(2), com::Variant::FromI2(3),
                    com::Variant::FromI2(20), com::Variant::FromI2(20)}),
              base::S_OK);
    // Moved, not copied: the current frame is empty now.
    int32_t colour = -1;
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 0);
    ASSERT_EQ(Put(kImageCurrentFrame, com::Variant::FromI2(1)), base::S_OK);
    // (12, 3) in frame 1 is (10, 0) of the moved picture, a solid red pixel. (1, 1) lies left of
    // and above the moved area and keeps its green.
    EXPECT_EQ(PixelAt(12, 3, colour), base::S_OK);
    EXPECT_EQ(colour, 0x0000FF);
    EXPECT_EQ(PixelAt(1, 1, colour), base::S_OK);
    EXPECT_EQ(colour, 0x00FF00);
}

TEST_F(ImagePictureTest, NoSurfaceEmptiesTheFrames) {
    ASSERT_EQ(backdrop->SendNoSurface(image.Get()), base::S_OK);
    EXPECT_EQ(Get(controls::kImageFrameWidth).AsI4(), 0);
    // Only the ready bit is looked at; other bits of the state may be set.
    EXPECT_EQ(image->ImageFaceEngine().FaceState() & controls::kFaceReady, 0u);
}

TEST_F(ImageTest, DisabledImageFiresNothing) {
    AddImage();
    ASSERT_EQ(LoadFrame(SolidFrame(20, 20, 0x0000FF)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageEnabled, com::Variant::FromBool(false)), base::S_OK);
    // Loading and disabling may fire events of their own, so the log is cleared before the click.
    host->Recorder().Clear();
    user::POINT point{5, 5};
    user::ClientToScreen(Window(), &point);
    // The click goes through the input queue as a user's would. (5, 5) is a solid pixel of the
    // picture, so being disabled is the one reason for silence.
    user::InjectClick(user::MouseButton::Left, point);
    user::DispatchPendingMessages();
    EXPECT_TRUE(Events().empty());
}

TEST_F(ImageTest, PersistenceRoundTripInMapOrder) {
    AddImage();
    // Two values are set apart from the rest so that the copy can be told from a freshly made
    // control.
    ASSERT_EQ(Put(controls::kImageZLevel, com::Variant::FromI4(4)), base::S_OK);
    ASSERT_EQ(Put(controls::kImageHiLiteWidth, com::Variant::FromI2(3)), base::S_OK);
    com::ComPtr<com::MemoryPropertyBag> bag(new com::MemoryPropertyBag());
    com::ComPtr<com::IPersistPropertyBag> persist = hosted->As<com::IPersistPropertyBag>();
    // The last argument asks for all properties, including those still at their default, so the
    // full list of names can be compared.
    ASSERT_EQ(persist->Save(bag.Get(), true, true), base::S_OK);
    std::vector<std::string> names;
    for (const auto& entry : bag->Entries())
        names.push_back(entry.name);
    // Order matters as well as content: a property added, dropped or moved in the map changes what
    // is saved and fails here. CurrentFrame and FrameFile are not among the saved names.
    EXPECT_EQ(names, (std::vector<std::string>{"Enabled",          "ZLevel",       "AutoStretch", "MaxFrames",
                                               "TransparentColor", "ClickStyle",   "BackStyle",   "HiLite",
                                               "HiLiteColor",      "HiLiteWidth",  "NumHotSpots", "AutoSize",
                                               "Dither",           "AnimEnabled",  "AnimRate",    "AnimLoop",
                                               "AnimStartFrame",   "AnimEndFrame", "Updates",     "Thumbnail",
                                               "StretchMode"}));
    container::AddOptions options;
    // The bag is handed over with the add, so the copy is loaded from it while it is being placed,
    // with no separate load call.
    options.bag = bag.Get();
    com::ComPtr<controls::KavroImage> copy(new controls::KavroImage());
    auto added =
        host->Add("copy", static_cast<controls::IKavroTalk*>(copy.Get()), com::Rect{0, 0, 10, 10}, options);
    ASSERT_TRUE(added);
    EXPECT_EQ(copy->ZLevel(), 4);
    EXPECT_EQ(com::GetProperty(*(*added)->Dispatch(), controls::kImageHiLiteWidth)->AsI2(), 3);
}

} // namespace
} // namespace image_test
