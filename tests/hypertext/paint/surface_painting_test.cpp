// Painting onto real surfaces at 8, 16 and 24 bits: the background styles on the engine's own
// surface and on a backdrop's composite, keyed and opaque frame slices, and nothing written
// outside the rectangle the backdrop asked to be painted.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/paint/background.h"
#include "hypertext/paint/draw_text_line.h"
#include "hypertext/paint/presentation.h"
#include "hypertext/paint/test_composite.h"
#include "hypertext/paint/vertical_positions.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/kavro_error.h"
#include "platform/base/display.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"
#include "support/gdi/recording_device.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

// Every channel is either 0 or 255, so the tests can expect the exact colour back at each display
// depth.
constexpr base::ColorRef kBack = 0xFFFFFF;
constexpr base::ColorRef kGreen = 0x00FF00;
constexpr base::ColorRef kMagenta = 0xFF00FF;
constexpr base::ColorRef kBlue = 0xFF0000;

// A 24-bit frame of one colour, with other pixels set where asked.
imaging::GlobalPtr<imaging::PackedDib> Frame(int32_t width, int32_t height, base::ColorRef colour,
                                             std::vector<std::pair<gdi::Point, base::ColorRef>> pixels = {}) {
    base::Result<imaging::GlobalPtr<imaging::PackedDib>> made = imaging::CreateBlankDib(width, height, 24);
    imaging::GlobalPtr<imaging::PackedDib> frame = std::move(made).Value();
    auto set = [&](int32_t x, int32_t y, base::ColorRef c) {
        // Three bytes a pixel holds only because the frame is made at 24 bits; their order in a
        // DIB is blue, green, red.
        uint8_t* pixel = imaging::DibRow(frame.get(), imaging::DibBits(frame.get()), y) + x * 3;
        pixel[0] = base::BlueOf(c);
        pixel[1] = base::GreenOf(c);
        pixel[2] = base::RedOf(c);
    };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            set(x, y, colour);
    // Runs after the fill, so the listed pixels replace the base colour. Their points must lie
    // inside the frame, as nothing checks them.
    for (const auto& [point, c] : pixels)
        set(point.x, point.y, c);
    return frame;
}

struct Display {
    const char* name;
    base::DisplayDescription description;
};

// A test must put one of these in force before it makes its surfaces, because a composite takes
// its depth from the display at that moment.
std::vector<Display> Displays() {
    return {{"8 bits", base::DisplayDescription::PaletteDisplay()},
            {"16 bits 5-5-5", base::DisplayDescription::HighColourDisplay(false)},
            {"16 bits 5-6-5", base::DisplayDescription::HighColourDisplay(true)},
            {"24 bits", base::DisplayDescription{}}};
}

// An engine on a composite, at (10, 8) within it, 40 x 30, opaque white, one text line and a
// frame slice band below it.
struct BorrowedFixture {
    // Declared before the engine, so it is destroyed after it: the engine draws on this surface
    // and must not outlive it.
    TestComposite composite{80, 60};
    TestEngine engine{200, 100};
    explicit BorrowedFixture(int32_t backStyle) {
        hypertext::BackdropSurface surface = composite.Surface();
        engine->AdoptBackdropSurface(&surface);
        engine->SetEngineOrigin(10, 8);
        engine->SetBackColor(kBack);
        engine->Settings().backStyle = backStyle;
        engine->Settings().imageInset = 0;
        // Replaces the engine's first size of 200 x 100. With the origin at (10, 8) the control
        // then ends at composite x 49 and y 37, well inside the 80 x 60 composite, which leaves
        // canary pixels on all sides.
        engine->ResizeEngine(40, 30);
        (void)engine->SetFrameSlots(1);
        (void)engine->LoadFrameImage(0, Frame(40, 10, kGreen));
        (void)engine->FrameRefs().InsertFrameRef(0, 1, 1, 0);
        engine.Load(DocumentBuilder("ab\r\ncd"));
    }
};

TEST(SurfacePainting, NothingIsWrittenOutsideTheRectangleTheBackdropAskedFor) {
    for (const Display& display : Displays()) {
        SCOPED_TRACE(display.name);
        // Comes before the fixture, whose composite is made at the current display's depth; the
        // depth check below confirms that it was.
        base::ScopedDisplay scoped(display.description);
        BorrowedFixture fixture(hypertext::kBackOpaque);
        ASSERT_TRUE(fixture.engine->Ready());
        ASSERT_EQ(fixture.composite.Depth(), display.description.bitsPerPixel);
        // The control covers composite x 10..49, y 8..37; the backdrop clipped to 20..39, 10..29.
        gdi::IntersectClipRect(fixture.composite.Dc(), 20, 10, 40, 30);
        hypertext::RefreshText(*fixture.engine);
        int changedInside = 0;
        for (int32_t y = 0; y < fixture.composite.Height(); ++y) {
            for (int32_t x = 0; x < fixture.composite.Width(); ++x) {
                // Half-open like the clip rectangle, whose right and bottom edges are not part of
                // it.
                bool inside = x >= 20 && x < 40 && y >= 10 && y < 30;
                if (!inside)
                    ASSERT_TRUE(fixture.composite.Untouched(x, y)) << x << "," << y;
                else if (!fixture.composite.Untouched(x, y))
                    ++changedInside;
            }
        }
        // The clip lies wholly within the control and the control is opaque, so all 400 pixels
        // must lose the canary. A smaller count means that part of the background or of the frame
        // band was left out.
        EXPECT_EQ(changedInside, 20 * 20);
        // The frame band (slice lines at y 16..25 of the control) is green inside the clip.
        EXPECT_EQ(gdi::GetPixel(fixture.composite.Dc(), 25, 8 + 20), kGreen);
        EXPECT_EQ(gdi::GetPixel(fixture.composite.Dc(), 25, 8 + 2), kBack);
    }
}

// Transparent means different things on the two surfaces. On the engine's own there is nothing
// beneath, so the back colour is painted; on a borrowed one the composite must stay as it is
// unless there is a picture. Opaque hides the picture in both cases.
TEST(SurfacePainting, TheBackgroundFollowsBackStyleAndTheBackdropPicture) {
    struct Row {
        const char* name;
        bool borrowed;
        int32_t backStyle;
        bool picture;
        // The pixel at (3, 3) of the control: its colour, or none for an untouched composite.
        std::optional<base::ColorRef> expected;
    } rows[] = {
        {"own, transparent, no picture", false, hypertext::kBackTransparent, false, kBack},
        {"own, transparent, picture", false, hypertext::kBackTransparent, true, kGreen},
        {"own, opaque, picture", false, hypertext::kBackOpaque, true, kBack},
        {"borrowed, transparent, no picture", true, hypertext::kBackTransparent, false, std::nullopt},
        {"borrowed, transparent, picture", true, hypertext::kBackTransparent, true, kGreen},
        {"borrowed, opaque, no picture", true, hypertext::kBackOpaque, false, kBack},
        {"borrowed, opaque, picture", true, hypertext::kBackOpaque, true, kBack},
    };
    for (const Display& display : Displays()) {
        base::ScopedDisplay scoped(display.description);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(display.name) + ": " + row.name);
            TestComposite composite(60, 40);
            TestEngine engine(30, 20);
            if (row.borrowed) {
                hypertext::BackdropSurface surface = composite.Surface();
                engine->AdoptBackdropSurface(&surface);
                engine->SetEngineOrigin(10, 5);
            }
            engine->SetBackColor(kBack);
            engine->Settings().backStyle = row.backStyle;
            if (row.picture) {
                ASSERT_TRUE(engine->SetBackdropPicture(Frame(8, 8, kGreen)));
            }
            hypertext::RedrawBackground(*engine);
            // The control's corner within whichever surface is in use, so that (3, 3) names the
            // same control pixel in every row. It lies inside the 8 x 8 picture.
            gdi::Point at = engine->DrawingOffset();
            if (!row.expected) {
                EXPECT_TRUE(composite.Untouched(at.x + 3, at.y + 3));
            } else {
                EXPECT_EQ(gdi::GetPixel(engine->DrawingDc(), at.x + 3, at.y + 3), *row.expected);
            }
            if (row.borrowed) {
                // The first column to the left of the control and the first row below it, as the
                // control is 20 high and its rows are 0 to 19.
                EXPECT_TRUE(composite.Untouched(at.x - 1, at.y + 3));
                EXPECT_TRUE(composite.Untouched(at.x + 3, at.y + 20));
            }
        }
    }
}

TEST(SurfacePainting, AStretchedBackdropPictureCoversTheControl) {
    TestEngine engine(30, 20);
    engine->SetBackColor(kBack);
    engine->Settings().stretchBackdrop = true;
    ASSERT_TRUE(engine->SetBackdropPicture(Frame(4, 4, kGreen)));
    hypertext::RedrawBackground(*engine);
    // The last pixel of the 30 x 20 control, far beyond the picture's own 4 x 4.
    EXPECT_EQ(gdi::GetPixel(engine->DrawingDc(), 29, 19), kGreen);
    // A frame that is not a picture is refused and freed; the picture stays.
    size_t blocks = base::GlobalBlockCount();
    imaging::GlobalPtr<imaging::PackedDib> broken = Frame(4, 4, kBlue);
    // A DIB has no 7-bit format, so the header alone is enough to have the frame refused.
    broken->bmiHeader.biBitCount = 7;
    EXPECT_EQ(engine->SetBackdropPicture(std::move(broken)).Error(), imaging::ErrInvalidDib);
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    EXPECT_TRUE(engine->Surfaces().HasBackdropPicture());
    // Null is accepted and takes the picture away, unlike a malformed frame, which leaves the old
    // one in place.
    ASSERT_TRUE(engine->SetBackdropPicture(nullptr));
    EXPECT_FALSE(engine->Surfaces().HasBackdropPicture());
}

TEST(SurfacePainting, FrameSlicesAreKeyedOrOpaqueAsTheFramesAre) {
    for (const Display& display : Displays()) {
        base::ScopedDisplay scoped(display.description);
        for (int32_t style : {hypertext::kBackTransparent, hypertext::kBackOpaque}) {
            SCOPED_TRACE(std::string(display.name) + (style == 1 ? " keyed" : " opaque"));
            TestEngine engine(40, 60);
            engine->SetBackColor(kBack);
            // The control itself is opaque in both passes, so white lies under the slice and any
            // keyed pixel shows it.
            engine->Settings().backStyle = hypertext::kBackOpaque;
            engine->Settings().imageInset = 0;
            engine->SetFramesBackStyle(style);
            ASSERT_TRUE(engine->SetFrameSlots(1));
            // Magenta all over except for one blue pixel at (1, 1), which has to be drawn in both
            // styles.
            ASSERT_TRUE(engine->LoadFrameImage(0, Frame(4, 4, kMagenta, {{{1, 1}, kBlue}})));
            ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 1, 0).Value());
            ASSERT_TRUE(engine.Load(DocumentBuilder("a\r\nb")));
            hypertext::RefreshText(*engine);
            // The slice lies at x 18, y 16 (below the first line).
            ASSERT_EQ(engine->Layout().lines[1].y, 16);
            // The 4 wide frame is centred in 40: (40 - 4) / 2 = 18. Its blue pixel is thus at (19,
            // 17), its magenta corner at (18, 16), and x 17 is the background just left of it.
            // Only the corner differs between the styles: it shows white when keyed and magenta
            // when opaque.
            EXPECT_EQ(gdi::GetPixel(engine->DrawingDc(), 19, 17), kBlue);
            EXPECT_EQ(gdi::GetPixel(engine->DrawingDc(), 18, 16), style == 1 ? kBack : kMagenta);
            EXPECT_EQ(gdi::GetPixel(engine->DrawingDc(), 17, 16), kBack);
        }
    }
}

// The context belongs to the backdrop, which goes on using it after the text is painted. A font,
// pen or brush left selected would also be one that GDI cannot delete properly while the context
// holds it.
TEST(SurfacePainting, TheBackdropsContextIsLeftAsItWas) {
    BorrowedFixture fixture(hypertext::kBackOpaque);
    gdi::HDC dc = fixture.composite.Dc();
    // Painting text needs baseline alignment and a transparent background mode, so these opposite
    // values, with an unusual text colour, would reveal a missing restore.
    gdi::SetTextAlign(dc, gdi::TA_TOP);
    gdi::SetBkMode(dc, gdi::OPAQUE);
    gdi::SetTextColor(dc, 0x123456);
    gdi::HGDIOBJ pen = gdi::GetCurrentObject(dc, gdi::OBJ_PEN);
    gdi::HGDIOBJ brush = gdi::GetCurrentObject(dc, gdi::OBJ_BRUSH);
    gdi::HGDIOBJ font = gdi::GetCurrentObject(dc, gdi::OBJ_FONT);
    hypertext::RefreshText(*fixture.engine);
    EXPECT_EQ(gdi::GetTextAlign(dc), gdi::TA_TOP);
    EXPECT_EQ(gdi::GetBkMode(dc), gdi::OPAQUE);
    // The mapping mode was not set above; it is expected to be the default, MM_TEXT.
    EXPECT_EQ(gdi::GetTextColor(dc), 0x123456u);
    EXPECT_EQ(gdi::GetMapMode(dc), gdi::MM_TEXT);
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_PEN), pen);
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_BRUSH), brush);
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_FONT), font);
}

TEST(SurfacePainting, OnAPrinterAFrameIsStretchedWhole) {
    TestEngine engine(100, 100);
    engine->Settings().imageInset = 0;
    ASSERT_TRUE(engine->SetFrameSlots(1));
    ASSERT_TRUE(engine->LoadFrameImage(0, Frame(40, 20, kGreen)));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 1, 0).Value());
    ASSERT_TRUE(engine.Load(DocumentBuilder("a\r\nb")));
    auto printer = std::make_shared<gdi_support::RecordingDevice>(1000, 1000);
    gdi::HDC dc = gdi_support::CreateRecordingDC(printer);
    hypertext::DrawTarget target;
    target.dc = dc;
    target.device = hypertext::FontDevice::Printer;
    target.frameScaleX = 6.25;
    target.frameScaleY = 6.25;
    // A copy is moved to the place on the page, so the layout keeps its own coordinates. The
    // pieces are still looked up with the layout's record.
    hypertext::LineRecord slice = engine->Layout().lines[1];
    slice.x = 10;
    slice.y = 50;
    hypertext::DrawTextLine(*engine, slice, engine->Layout().PiecesOf(engine->Layout().lines[1]), target);
    // One transfer takes the whole 40 x 20 frame. At a scale of 6.25 it becomes 250 x 125, so from
    // (10, 50) the target ends at (260, 175); the log gives edges, not sizes.
    EXPECT_EQ(printer->Log(), (std::vector<std::string>{"transfer 10,50,260,175 <- 0,0,40,20 rop CC"}));
    // COLORONCOLOR drops or repeats pixels instead of merging them, which keeps the frame's
    // colours unmixed.
    EXPECT_EQ(gdi::GetStretchBltMode(dc), gdi::COLORONCOLOR);
    gdi::DeleteDC(dc);
}

// Both composites are declared before the engine so that they outlive it.
TEST(SurfacePainting, ANewCompositeWithTheSameContextIsTakenUp) {
    TestComposite first(40, 30);
    TestComposite second(40, 30);
    TestEngine engine(20, 20);
    hypertext::BackdropSurface surface = first.Surface();
    engine->AdoptBackdropSurface(&surface);
    ASSERT_TRUE(engine->Ready());
    EXPECT_FALSE(engine->DrawingSurfaceIsOwn());
    // The backdrop made a new composite image but kept its context.
    hypertext::BackdropSurface changed = second.Surface();
    // The handle is now the same in both surfaces and only the image differs, so a comparison of
    // contexts alone would keep the old bits.
    changed.dc = surface.dc;
    engine->AdoptBackdropSurface(&changed);
    ASSERT_TRUE(engine->Surfaces().Borrowed());
    EXPECT_EQ(engine->Surfaces().Borrowed()->bits, second.Surface().bits);
    // No surface: not ready.
    engine->AdoptBackdropSurface(nullptr);
    // Null takes the surface away, and the engine does not fall back to one of its own.
    EXPECT_FALSE(engine->Ready());
}

TEST(SurfacePainting, TheOwnSurfaceIsPresentedLessTheScrollBar) {
    TestEngine engine(30, 20);
    engine->SetBackColor(kGreen);
    hypertext::RedrawBackground(*engine);
    TestComposite window(40, 30);
    // The last argument is the width kept free for the scroll bar: of 30 columns 20 are copied, x
    // 0 to 19. The window is larger than the engine both ways, so copying too much would overwrite
    // the canary at x 20 or y 20.
    hypertext::PaintToDC(*engine, window.Dc(), 10);
    EXPECT_EQ(gdi::GetPixel(window.Dc(), 19, 19), kGreen);
    EXPECT_TRUE(window.Untouched(20, 5));
    EXPECT_TRUE(window.Untouched(5, 20));
}

} // namespace
} // namespace hypertext_test
