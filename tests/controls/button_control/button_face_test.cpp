// The button's face engine on a composite of its own: the press, drag-off and drag-back
// sequence, latching, the pictures it shows, the caption with its shadow copies, and the
// readiness that follows the up and down entries.

#include "controls/button_control/button_face.h"
#include "controls/label_control/caption_drawing.h"
#include "tests/controls/label_control/face_fixture.h"

namespace {

using namespace controls;
using face_test::kBackground;
using face_test::kMagenta;

constexpr base::ColorRef kUp = 0x0000C0;
constexpr base::ColorRef kDown = 0xC00000;

// A button at (10, 10) with a 40 by 20 up picture (frame 0) and down picture (frame 1).
class ButtonFaceTest : public ::testing::Test {
public:
    // Frame n is kept in surface entry n + 1, so the two pictures go to entries 1 and 2, where a
    // new face looks for its up and down pictures. The work is done through Store because a fatal
    // gtest assertion cannot stand in a constructor.
    ButtonFaceTest() : composite(120, 80) {
        controls::SurfaceInfo info = composite.Info();
        face.FaceSetSurface(&info);
        face.FaceSetPosition(10, 10);
        Store(face_test::SolidFrame(40, 20, kUp), 0);
        Store(face_test::SolidFrame(40, 20, kDown), 1);
    }
    void Store(imaging::GlobalPtr<imaging::PackedDib> frame, int32_t index) {
        bool changed = false;
        // The face takes over the frame, and changed is not looked at here.
        ASSERT_EQ(face.StoreFrame(std::move(frame), index, changed).Error(), 0);
    }
    MouseActions Step(char kind, int32_t x, int32_t y) {
        // Any kind other than 'p' or 'm' is treated as a release.
        return kind == 'p'   ? face.FacePress(x, y)
               : kind == 'm' ? face.FaceMove(x, y)
                             : face.FaceRelease(x, y);
    }
    void Paint() { face.FacePaint(RectXYWH{0, 0, 120, 80}); }

    // Declared before face, so it is destroyed after the face that draws on its surface.
    face_test::Composite composite;
    ButtonFace face;
};

// One pointer message with the complete set of actions it must return. Pressed and hover state
// carry over from step to step, so the order of the rows is part of the test.
struct PointerStep {
    const char* name;
    char kind; // p press, m move, r release
    int32_t x;
    int32_t y;
    MouseActions expected;
    bool shownDown;
};

TEST_F(ButtonFaceTest, PressDragOffDragBackAndRelease) {
    ASSERT_TRUE(face.FaceReady());
    EXPECT_EQ(face.ButtonRect().width, 40);
    // The button covers x 10 to 49 and y 10 to 29, so (49, 29) is its last pixel. While pressed,
    // moves off the button still report MouseMove; unpressed, leaving reports MouseLeave once and
    // then nothing.
    const PointerStep steps[] = {
        {"enter", 'm', 20, 15, kActionMouseEnter | kActionMouseMove, false},
        {"press goes down", 'p', 20, 15, kActionMouseDown | kActionRepaint, true},
        {"drag off pops up", 'm', 100, 70, kActionMouseLeave | kActionMouseMove | kActionRepaint, false},
        {"still off", 'm', 101, 70, kActionMouseMove, false},
        {"drag back goes down", 'm', 49, 29, kActionMouseEnter | kActionMouseMove | kActionRepaint, true},
        {"release on the button clicks", 'r', 49, 29, kActionMouseUp | kActionClick | kActionRepaint, false},
        {"leave unpressed", 'm', 100, 70, kActionMouseLeave, false},
        {"move off unpressed", 'm', 100, 71, 0, false},
    };
    for (const PointerStep& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(Step(step.kind, step.x, step.y), step.expected);
        EXPECT_EQ(face.ShownDown(), step.shownDown);
    }
}

TEST_F(ButtonFaceTest, ReleaseOffTheButtonGivesNoClickAndNoLeave) {
    // With the highlight on, entering changes the look, so it also asks for a repaint.
    face.SetHiLite(true);
    // MouseLeave was already reported by the drag off, so the release does not repeat it. A press
    // that begins off the button reports MouseDown but does not press it, which is why its release
    // returns 0.
    const PointerStep steps[] = {
        {"enter lights", 'm', 20, 15, kActionMouseEnter | kActionMouseMove | kActionRepaint, false},
        {"press", 'p', 20, 15, kActionMouseDown | kActionRepaint, true},
        {"drag off", 'm', 100, 70, kActionMouseLeave | kActionMouseMove | kActionRepaint, false},
        {"release off", 'r', 100, 70, kActionMouseUp, false},
        {"a press off the button", 'p', 100, 70, kActionMouseDown, false},
        {"and its release", 'r', 100, 70, 0, false},
    };
    for (const PointerStep& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(Step(step.kind, step.x, step.y), step.expected);
        EXPECT_EQ(face.ShownDown(), step.shownDown);
    }
}

TEST_F(ButtonFaceTest, LatchedButtonStaysDownUntilUnlatched) {
    face.SetLatch(true);
    EXPECT_EQ(face.FacePress(20, 15), kActionMouseDown | kActionRepaint);
    // A latched release returns no actions at all, and the pressed state stays.
    EXPECT_EQ(face.FaceRelease(20, 15), 0u);
    EXPECT_TRUE(face.Pressed());
    EXPECT_TRUE(face.ShownDown());
    // Moves keep firing MouseMove and never pop it up.
    EXPECT_EQ(face.FaceMove(100, 70), kActionMouseMove);
    EXPECT_TRUE(face.ShownDown());
    // The result tells whether there was a latched press to undo: true now, false on the second
    // call below.
    EXPECT_TRUE(face.Unlatch());
    EXPECT_FALSE(face.Pressed());
    EXPECT_FALSE(face.ShownDown());
    EXPECT_FALSE(face.Unlatch());
}

TEST_F(ButtonFaceTest, ShowsUpAndDownPicturesAndSameFrameForBoth) {
    Paint();
    // The picture starts exactly at the face's position, so (10, 10) is its first pixel and (9,
    // 10) is still background.
    EXPECT_EQ(composite.Pixel(10, 10), kUp);
    EXPECT_EQ(composite.Pixel(9, 10), kBackground);
    (void)face.FacePress(20, 15);
    Paint();
    // The last pixel of a 40 by 20 picture at (10, 10) is 10 + 40 - 1 = 49 across and 10 + 20 - 1
    // = 29 down.
    EXPECT_EQ(composite.Pixel(49, 29), kDown);
    EXPECT_EQ(composite.Pixel(50, 29), kBackground);

    // The button is still pressed and draws its down entry, which now names the up picture.
    face.SetDownEntry(face.UpEntry());
    Paint();
    EXPECT_EQ(composite.Pixel(20, 15), kUp);
}

TEST_F(ButtonFaceTest, TransparentPixelsMissUnderClickStyleOne) {
    Store(face_test::MakeFrame(40, 20, [](int x, int) { return x < 20 ? kMagenta : kUp; }), 0);
    // The left 20 columns are in the key colour. Composite x = 15 is column 5 of the picture, so
    // the press misses and nothing is repainted; x = 35 is column 25 and hits.
    EXPECT_EQ(face.FacePress(15, 15), kActionMouseDown);
    EXPECT_EQ(face.FacePress(35, 15), kActionMouseDown | kActionRepaint);
    (void)face.FaceRelease(35, 15);
    // Under style 2 the whole rectangle counts, so the same keyed point now presses the button.
    face.SetClickStyle(2);
    EXPECT_EQ(face.FacePress(15, 15), kActionMouseDown | kActionRepaint);
    // The keyed half lets the composite through.
    (void)face.FaceRelease(15, 15);
    Paint();
    EXPECT_EQ(composite.Pixel(15, 15), kBackground);
    EXPECT_EQ(composite.Pixel(35, 15), kUp);
}

TEST_F(ButtonFaceTest, UpFrameOntoAnEmptyFrameRecomputesReadinessAndSize) {
    ASSERT_EQ(face.SetFrameCount(3).Error(), 0);
    // Entry 3 is empty, so the rectangle shrinks to width 0. Presses and releases then report
    // MouseDown, Click and MouseUp without a hit test or a repaint.
    face.SetUpEntry(3); // frame 2 holds no picture
    EXPECT_FALSE(face.FaceReady());
    EXPECT_FALSE(face.HasUp());
    EXPECT_EQ(face.ButtonRect().width, 0);
    EXPECT_EQ(face.FacePress(20, 15), kActionMouseDown);
    EXPECT_EQ(face.FaceRelease(20, 15), kActionClick | kActionMouseUp);

    // Storing into the entry that is already the up entry recomputes readiness and size; no new
    // SetUpEntry is needed.
    Store(face_test::SolidFrame(30, 10, kDown), 2);
    EXPECT_TRUE(face.FaceReady());
    EXPECT_EQ(face.ButtonRect().width, 30);
    face.SetUpEntry(1);
    EXPECT_TRUE(face.FaceReady());
    EXPECT_EQ(face.ButtonRect().width, 40);
    EXPECT_EQ(face.ButtonRect().height, 20);
}

TEST_F(ButtonFaceTest, FramesComeAndGo) {
    bool changed = false;
    // A null frame empties the entry. The down picture is still there, but without an up picture
    // the face is not ready.
    EXPECT_EQ(face.StoreFrame(nullptr, 0, changed).Error(), 0);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(face.FaceReady());
    // A frame beyond the table is refused and freed.
    EXPECT_NE(face.StoreFrame(face_test::SolidFrame(4, 4, kUp), 5, changed).Error(), 0);
    // A count of 1 or less keeps three entries.
    ASSERT_EQ(face.SetFrameCount(1).Error(), 0);
    // The table holds one entry more than the frame count, so two frames need 3 entries and a
    // count of 4 gives 5.
    EXPECT_EQ(face.Surfaces().Count(), 3);
    ASSERT_EQ(face.SetFrameCount(4).Error(), 0);
    EXPECT_EQ(face.Surfaces().Count(), 5);
    // Releasing the frames also puts the up and down entries back to 1 and 2.
    face.ReleaseFrames();
    EXPECT_FALSE(face.HasDown());
    EXPECT_EQ(face.UpEntry(), 1);
    EXPECT_EQ(face.DownEntry(), 2);
}

TEST_F(ButtonFaceTest, CaptionIsCentredOverThreeShadowCopiesAndMovesWhenDown) {
    face_test::FakeFont font;
    face.SetFont(font.Handle());
    face.SetCaption("I");
    face.SetShadowText(true);
    face.SetTextColor(0x000000);
    Store(face_test::SolidFrame(40, 40, kUp), 0);
    Paint();
    const base::ColorRef shadow = ShadeShadowColor(0x000000, 50);
    // Measured bottom c = 2 + 16 (the inset counts); top = 10 + 20 - 9 = 21: ink from row 23.
    int32_t left = composite.FindInRow(23, 10, 50, 0x000000);
    ASSERT_GT(left, 10);
    EXPECT_EQ(composite.Pixel(left, 22), kUp);
    // The caption's ink reaches (left + 6, 32). The three shadow copies are each one pixel further
    // right and down, so the last one ends at (left + 9, 35) and (left + 10, 36) is untouched
    // picture.
    EXPECT_EQ(composite.Pixel(left + 6, 32), 0x000000u);
    EXPECT_EQ(composite.Pixel(left + 9, 35), shadow);
    EXPECT_EQ(composite.Pixel(left + 10, 36), kUp);

    (void)face.FacePress(20, 15);
    Paint();
    // Pressed, everything moves by one pixel both ways: the ink starts in row 24 instead of 23,
    // and the last shadow now reaches (left + 10, 36).
    EXPECT_EQ(composite.Pixel(left + 1, 24), 0x000000u);
    EXPECT_EQ(composite.Pixel(left + 10, 36), shadow);
}

TEST_F(ButtonFaceTest, ForcedHighlightOutlinesTheButton) {
    face.SetForceHiLite(true);
    face.SetHiLiteWidth(2);
    face.SetHiLiteColor(0x00FF00);
    Paint();
    // Nothing has entered or pressed the button, yet the outline is drawn. Two pixels wide, it
    // takes columns 10 and 11 on the left, so 12 shows the picture, and 48 and 49 on the right.
    EXPECT_EQ(composite.Pixel(11, 20), 0x00FF00u);
    EXPECT_EQ(composite.Pixel(12, 20), kUp);
    EXPECT_EQ(composite.Pixel(48, 29), 0x00FF00u);
}

} // namespace
