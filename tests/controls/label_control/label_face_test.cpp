// The label's face engine on a composite of its own: the alignment geometry, the box, shadow
// and highlight drawing, and the pointer steps.

#include "controls/label_control/caption_drawing.h"
#include "controls/label_control/label_face.h"
#include "tests/controls/label_control/face_fixture.h"

namespace {

using controls::LabelFace;
using controls::RectXYWH;
using face_test::kBackground;

// Sets up one label face at (10, 20), 100 by 40, with a fake font and a 200 by 120 composite to
// draw on, so the tests can name exact pixels. Tests change properties through the setters, then
// measure with MeasuredRect, paint with FacePaint and read pixels back, or feed pointer positions
// and compare the returned action flags. The face keeps its state between calls, so the order of
// steps inside a test matters. The font is declared first and is therefore destroyed last, after
// the composite and the face that use its handle.
class LabelFaceTest : public ::testing::Test {
public:
    LabelFaceTest() : composite(200, 120) {
        face.SetFont(font.Handle());
        face.SetRect(RectXYWH{10, 20, 100, 40});
        controls::SurfaceInfo info = composite.Info();
        face.FaceSetSurface(&info);
    }
    // Measuring needs the font selected into the composite's DC. The previous font goes back
    // afterwards, so the DC does not keep the fixture's font between measurements.
    gdi::Rect MeasuredRect() {
        gdi::HFONT previous = gdi::SelectObject(composite.Dc(), font.Handle());
        gdi::Rect rect = face.TextRect(composite.Dc(), false);
        gdi::SelectObject(composite.Dc(), previous);
        return rect;
    }

    face_test::FakeFont font;
    face_test::Composite composite;
    LabelFace face;
};

TEST_F(LabelFaceTest, TextRectangleFollowsAlignmentBoxAndHighlight) {
    struct Case {
        const char* name;
        int32_t hAlign;
        int32_t vAlign;
        int32_t backStyle;
        bool hiLite;
        int32_t hiLiteWidth;
        bool wordWrap;
        const char* text;
        gdi::Rect expected;
    };
    // The label is (10, 20) 100 by 40; one line is 16 pixels high, a character 8 wide.
    const Case cases[] = {
        {"top left", 0, 0, 1, false, 2, false, "AB", {10, 20, 108, 36}},
        {"centred: 12 below the top", 0, 2, 1, false, 2, false, "AB", {10, 32, 108, 48}},
        {"bottom", 0, 1, 1, false, 2, false, "AB", {10, 44, 108, 60}},
        {"right ends 2 left of the edge", 1, 0, 1, false, 2, false, "AB", {10, 20, 108, 36}},
        {"opaque box insets by 1", 0, 0, 2, false, 2, false, "AB", {11, 21, 108, 37}},
        {"highlight insets by its width", 0, 0, 2, true, 4, false, "AB", {14, 24, 106, 40}},
        {"word wrap makes two lines", 0, 0, 1, false, 2, true, "AAAA BBBB CCCC DDDD", {10, 20, 108, 52}},
        {"single line stays one line", 0, 0, 1, false, 2, false, "AAAA BBBB CCCC DDDD", {10, 20, 108, 36}},
        {"out-of-range aligns act as left top", 7, 9, 5, false, 2, false, "AB", {10, 20, 108, 36}},
    };
    // One face serves the whole table, so each row sets all seven properties and inherits nothing
    // from the row before. With wrapping, 98 pixels hold 12 characters: "AAAA BBBB" fits, adding "
    // CCCC" makes 14, so the text breaks into two lines and the bottom moves from 36 to 52.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        face.SetHAlign(row.hAlign);
        face.SetVAlign(row.vAlign);
        face.SetBackStyle(row.backStyle);
        // No pointer has entered the label here, yet the highlight row is inset by 4 on the left,
        // top and right: the space is reserved while the highlight is merely enabled.
        face.SetHiLite(row.hiLite);
        face.SetHiLiteWidth(row.hiLiteWidth);
        face.SetWordWrap(row.wordWrap);
        face.SetText(row.text);
        gdi::Rect rect = MeasuredRect();
        EXPECT_EQ(rect.left, row.expected.left);
        EXPECT_EQ(rect.top, row.expected.top);
        EXPECT_EQ(rect.right, row.expected.right);
        EXPECT_EQ(rect.bottom, row.expected.bottom);
    }
}

TEST_F(LabelFaceTest, DrawsRightAlignedTextOverThreeShadowCopies) {
    face.SetHAlign(controls::HAlignRight);
    face.SetWordWrap(false);
    face.SetText("I");
    face.SetTextColor(0x000000);
    face.FacePaint(RectXYWH{0, 0, 200, 120});
    const base::ColorRef shadow = controls::ShadeShadowColor(0x000000, 50);
    // The glyph's box is 8 wide ending at 108, its ink 7 columns from 100; rows 22 to 31.
    EXPECT_EQ(composite.Pixel(100, 22), 0x000000u);
    EXPECT_EQ(composite.Pixel(106, 31), 0x000000u);
    // The first copy covers column 107 too, but starts at row 23, so row 22 still shows the
    // background.
    EXPECT_EQ(composite.Pixel(107, 22), kBackground);
    // Copies at (1, 1), (2, 2) and (3, 3): the last one alone reaches (109, 34).
    EXPECT_EQ(composite.Pixel(109, 34), shadow);
    EXPECT_EQ(composite.Pixel(110, 35), kBackground);
    // Transparent: no box.
    EXPECT_EQ(composite.Pixel(10, 20), kBackground);
}

TEST_F(LabelFaceTest, OpaqueBoxAndHighlight) {
    const base::ColorRef back = 0x808080;
    face.SetBackStyle(2);
    face.SetBackColor(back);
    face.SetShadowText(false);
    face.FacePaint(RectXYWH{0, 0, 200, 120});
    // The right and bottom edges are exclusive: 10 + 100 and 20 + 40 make (109, 59) the last pixel
    // inside the box. The top left corner takes the lighter shade, the bottom right the darker
    // one.
    EXPECT_EQ(composite.Pixel(10, 20), controls::ShadeColor(back, 40));
    EXPECT_EQ(composite.Pixel(109, 59), controls::ShadeColor(back, -40));
    EXPECT_EQ(composite.Pixel(50, 40), back);

    face.SetHiLite(true);
    face.SetHiLiteWidth(3);
    face.SetHiLiteColor(0x0000FF);
    // Entering asks for a repaint because the highlight is on; the same entry in PointerSteps,
    // with it off, does not. This move must come before the second paint, which draws the lit
    // state it leaves.
    EXPECT_EQ(face.FaceMove(50, 40),
              controls::kActionRepaint | controls::kActionMouseEnter | controls::kActionMouseMove);
    EXPECT_TRUE(face.Lit());
    face.FacePaint(RectXYWH{0, 0, 200, 120});
    EXPECT_EQ(composite.Pixel(12, 40), 0x0000FFu);
    // A width of 3 fills columns 10 to 12, and column 13 is plain back colour again, with no
    // shaded edge inside the highlight.
    EXPECT_EQ(composite.Pixel(13, 40), back);
}

TEST_F(LabelFaceTest, PointerSteps) {
    using namespace controls;
    struct Step {
        const char* name;
        char kind; // p press, m move, r release
        int32_t x;
        int32_t y;
        MouseActions expected;
    };
    // The steps form one sequence, each starting from the hover and press state left by the last.
    // A move outside is reported while the button is down and gives 0 once it is up. Leaving
    // during a press cancels the click; a press and release both made outside, with no leave
    // between them, still gives one.
    const Step steps[] = {
        {"enter", 'm', 10, 20, kActionMouseEnter | kActionMouseMove},
        {"move inside", 'm', 109, 59, kActionMouseMove},
        {"press inside", 'p', 50, 40, kActionMouseDown},
        {"leave while pressed", 'm', 111, 40, kActionMouseLeave | kActionMouseMove},
        {"move outside while pressed", 'm', 150, 90, kActionMouseMove},
        {"release outside: no click", 'r', 150, 90, kActionMouseUp},
        {"move outside, not pressed", 'm', 150, 91, 0},
        {"press outside", 'p', 150, 91, kActionMouseDown},
        {"release of a press outside", 'r', 150, 91, kActionClick | kActionMouseUp},
        {"enter again", 'm', 20, 30, kActionMouseEnter | kActionMouseMove},
        {"press", 'p', 20, 30, kActionMouseDown},
        {"release inside clicks", 'r', 20, 30, kActionClick | kActionMouseUp},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A kind other than 'p' or 'm' falls through to FaceRelease.
        MouseActions actions = step.kind == 'p'   ? face.FacePress(step.x, step.y)
                               : step.kind == 'm' ? face.FaceMove(step.x, step.y)
                                                  : face.FaceRelease(step.x, step.y);
        EXPECT_EQ(actions, step.expected);
    }
}

TEST_F(LabelFaceTest, WithoutCompositeIsNotReady) {
    face.FaceSetSurface(nullptr);
    EXPECT_FALSE(face.FaceReady());
    // The point lies inside the label, but without a surface the move carries no enter flag. Press
    // and release keep their usual flags, click included.
    EXPECT_EQ(face.FaceMove(20, 30), controls::kActionMouseMove);
    EXPECT_EQ(face.FacePress(20, 30), controls::kActionMouseDown);
    EXPECT_EQ(face.FaceRelease(20, 30), controls::kActionClick | controls::kActionMouseUp);
}

TEST(CaptionDrawingTest, Shades) {
    struct Case {
        const char* name;
        base::ColorRef colour;
        int32_t percent;
        base::ColorRef shade;
        base::ColorRef shadow;
    };
    // A positive percent moves each channel that far towards 255: 200 at 50 gives 200 + 27 = 227,
    // or 0xE3. A negative one leaves that share of the channel: 128 at -40 gives 51, or 0x33. The
    // shadow shade ignores the sign and picks the direction from the brightness, so grey gives
    // 0xB2B2B2 for both 40 and -40.
    const Case cases[] = {
        // ShadeShadowColor: black is dark, so it lightens; white is bright, so it darkens.
        {"black 50", 0x000000, 50, 0x7F7F7F, 0x7F7F7F},
        {"white -50", 0xFFFFFF, -50, 0x7F7F7F, 0x7F7F7F},
        {"grey 40", 0x808080, 40, 0xB2B2B2, 0xB2B2B2},
        {"grey -40", 0x808080, -40, 0x333333, 0xB2B2B2},
        {"percent clamped", 0x102030, 250, 0xFFFFFF, 0xFFFFFF},
        {"bright green darkens", 0x00C800, 50, 0x7FE37F, 0x006400},
        {"most negative percent", 0x000000, INT32_MIN, 0x000000, 0xFFFFFF},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(controls::ShadeColor(row.colour, row.percent), row.shade);
        EXPECT_EQ(controls::ShadeShadowColor(row.colour, row.percent), row.shadow);
    }
    EXPECT_EQ(controls::ShadowCopies(16), 3);
    EXPECT_EQ(controls::ShadowCopies(3), 0);
    EXPECT_EQ(controls::ShadowCopies(0), 0);
}

} // namespace
