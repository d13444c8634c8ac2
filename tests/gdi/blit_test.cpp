// Transfers between 8, 16 (5-5-5 and 5-6-5) and 24 bits: conversions, raster operations,
// clipping by destination, source and region, origins, stretching and packed DIBs.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "gdi/test_surface.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/regions.h"

namespace {

using gdi_test::Format;
using gdi_test::TestSurface;

// Pixel values are raw, in the layout of their own format. At 24 bits that is 0xRRGGBB, with red
// on top, unlike the 0x00BBGGRR order in which brushes take their colours.
struct Conversion {
    Format from;
    uint32_t source;
    Format to;
    uint32_t expected;
};

// 8-bit surfaces carry a grey ramp with red, green and blue at indexes 1, 2 and 3.
const Conversion kConversions[] = {
    {Format::Bgr24, 0xFF0000, Format::Rgb565, 0xF800},  {Format::Bgr24, 0xFF0000, Format::Rgb555, 0x7C00},
    {Format::Bgr24, 0xFF0000, Format::Index8, 1},       {Format::Bgr24, 0x808080, Format::Rgb565, 0x8410},
    {Format::Bgr24, 0x808080, Format::Rgb555, 0x4210},  {Format::Bgr24, 0x808080, Format::Index8, 128},
    {Format::Bgr24, 0x0000FF, Format::Rgb565, 0x001F},  {Format::Bgr24, 0x0000FF, Format::Index8, 3},
    {Format::Rgb565, 0xF800, Format::Bgr24, 0xFF0000},  {Format::Rgb565, 0xF800, Format::Rgb555, 0x7C00},
    {Format::Rgb565, 0xF800, Format::Index8, 1},        {Format::Rgb565, 0x07E0, Format::Bgr24, 0x00FF00},
    {Format::Rgb565, 0x07E0, Format::Rgb555, 0x03E0},   {Format::Rgb565, 0x8410, Format::Bgr24, 0x848284},
    {Format::Rgb555, 0x7FFF, Format::Bgr24, 0xFFFFFF},  {Format::Rgb555, 0x7FFF, Format::Rgb565, 0xFFFF},
    {Format::Rgb555, 0x7FFF, Format::Index8, 255},      {Format::Rgb555, 0x001F, Format::Rgb565, 0x001F},
    {Format::Index8, 1, Format::Bgr24, 0xFF0000},       {Format::Index8, 1, Format::Rgb565, 0xF800},
    {Format::Index8, 1, Format::Rgb555, 0x7C00},        {Format::Index8, 200, Format::Bgr24, 0xC8C8C8},
    {Format::Index8, 200, Format::Rgb565, 0xCE59},      {Format::Index8, 7, Format::Index8, 7},
    {Format::Bgr24, 0x123456, Format::Bgr24, 0x123456}, {Format::Rgb565, 0x1234, Format::Rgb565, 0x1234},
};

// Narrowing drops low bits: 0x80 becomes 16 in five bits and 32 in six, so 0x808080 turns into
// 0x8410. Widening repeats the top bits in the gap: 16 gives 0x84 and 32 gives 0x82, hence
// 0x848284 on the way back. To 8 bits the colour is looked up in the table: grey 0x80 is found at
// index 128, pure red at index 1.
TEST(GdiBlit, BitBltConvertsBetweenEveryPairOfFormats) {
    for (const Conversion& row : kConversions) {
        SCOPED_TRACE(std::string(gdi_test::Name(row.from)) + " -> " + gdi_test::Name(row.to) + " " +
                     std::to_string(row.source));
        TestSurface source(row.from, 3, 2);
        TestSurface destination(row.to, 3, 2);
        // A pixel away from the corner, so the copy must also get its row and column right.
        source.SetRaw(1, 1, row.source);
        ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 3, 2, source.Dc(), 0, 0, gdi::SRCCOPY));
        EXPECT_EQ(destination.Raw(1, 1), row.expected);
    }
}

// Runs the same table through the stretching path, where one source pixel must fill four
// destination pixels with the same converted value.
TEST(GdiBlit, StretchBltConvertsLikeBitBlt) {
    for (const Conversion& row : kConversions) {
        SCOPED_TRACE(std::string(gdi_test::Name(row.from)) + " -> " + gdi_test::Name(row.to));
        TestSurface source(row.from, 1, 1);
        TestSurface destination(row.to, 2, 2);
        source.SetRaw(0, 0, row.source);
        ASSERT_TRUE(gdi::StretchBlt(destination.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 1, 1, gdi::SRCCOPY));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(destination.Raw(x, y), row.expected);
    }
}

TEST(GdiBlit, SameFormatCopyKeepsEveryByte) {
    for (Format format : {Format::Index8, Format::Rgb555, Format::Rgb565, Format::Bgr24}) {
        SCOPED_TRACE(gdi_test::Name(format));
        TestSurface source(format, 7, 5);
        TestSurface destination(format, 7, 5);
        // A constant seed, so a failing pixel fails again on the next run.
        std::mt19937 random(7);
        // The 16-bit formats share a mask of 15 bits, as bit 15 carries no colour in 5-5-5.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                source.SetRaw(x, y,
                              random() & (format == Format::Index8  ? 0xFF
                                          : format == Format::Bgr24 ? 0xFFFFFF
                                                                    : 0x7FFF));
        ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 7, 5, source.Dc(), 0, 0, gdi::SRCCOPY));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(destination.Raw(x, y), source.Raw(x, y)) << x << "," << y;
    }
}

// Source pixels numbered by position, so a misplaced copy shows.
void Number(TestSurface& surface) {
    // Pixel (2, 1) becomes 0x020003: the row in the top byte, the column in the low one. The row
    // part lies above bit 15, so 8-bit and 16-bit surfaces can tell columns apart but not rows.
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            surface.SetRaw(x, y, static_cast<uint32_t>(0x010000 * (y + 1) + x + 1));
}

TEST(GdiBlit, WholeRowCopiesLandOnTheirRowsOnly) {
    // Copies that span whole rows of surfaces of one width move their rows in one piece; the rows
    // around them keep their canaries.
    struct Case {
        const char* name;
        // y and height choose the destination rows and sourceY the first row read, so that source
        // and destination rows can differ.
        int y, height, sourceY;
    };
    const Case cases[] = {
        {"every row", 0, 6, 0},
        {"middle rows", 2, 3, 1},
        {"first row", 0, 1, 5},
        {"last rows from the first", 4, 2, 0},
    };
    for (Format format : {Format::Index8, Format::Rgb565, Format::Bgr24}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(gdi_test::Name(format)) + " " + row.name);
            TestSurface source(format, 7, 6); // 7 pixels: the rows carry padding at 8 and 24 bits
            // The largest value is 5 * 7 + 6 + 1 = 42, which fits in 8 bits, so rows stay distinct
            // even on the indexed surface, where Number would repeat itself.
            for (int y = 0; y < 6; ++y)       // every pixel distinct in every format
                for (int x = 0; x < 7; ++x)
                    source.SetRaw(x, y, static_cast<uint32_t>(y * 7 + x + 1));
            TestSurface destination(format, 7, 6);
            ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, row.y, 7, row.height, source.Dc(), 0, row.sourceY,
                                    gdi::SRCCOPY));
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 7; ++x) {
                    // For "middle rows", rows 2 to 4 are written. Row 3 must hold source row 1 +
                    // (3 - 2) = 2, while rows 0, 1 and 5 keep their canaries.
                    bool copied = y >= row.y && y < row.y + row.height;
                    uint32_t expected =
                        copied ? source.Raw(x, row.sourceY + (y - row.y)) : destination.Canary();
                    ASSERT_EQ(destination.Raw(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

// Clipping on the left or top must move the source start by the same amount. With the copy placed
// at (-2, -1), destination (0, 0) shows source (2, 1), not source (0, 0).
TEST(GdiBlit, ClipsToTheDestinationAndKeepsPixelsInPlace) {
    TestSurface source(Format::Bgr24, 4, 4);
    Number(source);
    TestSurface destination(Format::Bgr24, 4, 4);
    // Partly left of and above the destination: the same source pixels land where they belong.
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), -2, -1, 4, 4, source.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(destination.Raw(0, 0), source.Raw(2, 1));
    EXPECT_EQ(destination.Raw(1, 2), source.Raw(3, 3));
    // Column 2 would need source column 4, one past the edge, so it is left alone. The same holds
    // for row 3 in the next check.
    EXPECT_EQ(destination.Raw(2, 0), destination.Canary());
    EXPECT_EQ(destination.Raw(0, 3), destination.Canary());
    // Off the far corner: one pixel.
    TestSurface corner(Format::Bgr24, 4, 4);
    ASSERT_TRUE(gdi::BitBlt(corner.Dc(), 3, 3, 4, 4, source.Dc(), 0, 0, gdi::SRCCOPY));
    // Picture draws the surface from the top row down, with # where a pixel was changed and a dot
    // where the canary is still there.
    EXPECT_EQ(corner.Picture(), "....\n....\n....\n...#\n");
    EXPECT_EQ(corner.Raw(3, 3), source.Raw(0, 0));
}

TEST(GdiBlit, ClipsToTheSource) {
    TestSurface source(Format::Rgb565, 4, 4);
    Number(source);
    TestSurface destination(Format::Rgb565, 4, 4);
    // The source rectangle starts at column 2 and row -1. Source columns 2 and 3 fill destination
    // columns 0 and 1, and destination row 0 has no source row, so source row 0 lands on row 1.
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 2, -1, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), "....\n##..\n##..\n##..\n");
    EXPECT_EQ(destination.Raw(0, 1), source.Raw(2, 0));
}

// A blit clipped away entirely still succeeds, so the result is true in these calls. The
// coordinates are chosen so that a sum such as INT32_MAX - 2 + 100 does not fit in 32 bits; if it
// wrapped, the rectangle could come back into view.
TEST(GdiBlit, FarCoordinatesDrawNothingAndDoNotOverflow) {
    TestSurface source(Format::Bgr24, 4, 4);
    TestSurface destination(Format::Bgr24, 4, 4);
    EXPECT_TRUE(gdi::BitBlt(destination.Dc(), INT32_MAX - 2, INT32_MAX - 2, 100, 100, source.Dc(), 0, 0,
                            gdi::SRCCOPY));
    EXPECT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), INT32_MIN + 1, 0, gdi::SRCCOPY));
    EXPECT_TRUE(
        gdi::StretchBlt(destination.Dc(), INT32_MIN, 0, INT32_MAX, 4, source.Dc(), 0, 0, 4, 4, gdi::SRCCOPY));
    // Here the overflow lies in the mapping: the viewport origin and the x coordinate are both
    // INT32_MAX, and their sum needs more than 32 bits.
    gdi::SetViewportOrgEx(destination.Dc(), INT32_MAX, INT32_MAX, nullptr);
    EXPECT_TRUE(gdi::BitBlt(destination.Dc(), INT32_MAX, 0, 4, 4, source.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), "....\n....\n....\n....\n");
}

TEST(GdiBlit, HonoursTheClipRegion) {
    TestSurface source(Format::Index8, 4, 4);
    Number(source);
    TestSurface destination(Format::Index8, 4, 4);
    // The right and bottom edges are exclusive, so this covers pixels 1 and 2 in both directions.
    gdi::HRGN clip = gdi::CreateRectRgn(1, 1, 3, 3);
    EXPECT_EQ(gdi::SelectClipRgn(destination.Dc(), clip), gdi::SIMPLEREGION);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), "....\n.##.\n.##.\n....\n");
    // The clip is a copy: changing the region afterwards changes nothing.
    ASSERT_TRUE(gdi::SetRectRgn(clip, 0, 0, 4, 4));
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), "....\n.##.\n.##.\n....\n");
    // A null region removes the clip, and the whole surface can be drawn on again. The result is
    // still SIMPLEREGION, since the surface is one rectangle.
    EXPECT_EQ(gdi::SelectClipRgn(destination.Dc(), gdi::HRGN()), gdi::SIMPLEREGION);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), "####\n####\n####\n####\n");
    // Selecting copied the region, so the handle still belongs to the test and has to be deleted
    // here.
    gdi::DeleteObject(clip);
}

TEST(GdiBlit, ViewportAndWindowOriginsMoveTheDestination) {
    TestSurface source(Format::Bgr24, 2, 2);
    Number(source);
    TestSurface destination(Format::Bgr24, 5, 4);
    // Filled with 9 so that the expected (0, 0) can only have been written by the call.
    gdi::Point previous{9, 9};
    ASSERT_TRUE(gdi::SetViewportOrgEx(destination.Dc(), 3, 2, &previous));
    EXPECT_EQ(previous, (gdi::Point{0, 0}));
    // Device position is logical minus window origin plus viewport origin. Logical (0, 0)
    // therefore lands on x = 0 - 1 + 3 = 2 and y = 0 - 0 + 2 = 2.
    ASSERT_TRUE(gdi::SetWindowOrgEx(destination.Dc(), 1, 0, nullptr));
    // The clip region stays in device pixels.
    gdi::HRGN clip = gdi::CreateRectRgn(0, 0, 3, 4);
    // The copy covers device columns 2 and 3, and the clip ends before column 3, so one column is
    // left. Had the clip moved with the origins, both columns would be drawn.
    gdi::SelectClipRgn(destination.Dc(), clip);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), ".....\n.....\n..#..\n..#..\n");
    EXPECT_EQ(destination.Raw(2, 2), source.Raw(0, 0));
    // The source context's origins apply to the source.
    gdi::SelectClipRgn(destination.Dc(), gdi::HRGN());
    // Puts the destination's origins back to zero, so that the next copy depends on the source's
    // origin alone.
    gdi::SetViewportOrgEx(destination.Dc(), 0, 0, nullptr);
    gdi::SetWindowOrgEx(destination.Dc(), 0, 0, nullptr);
    // With this origin, logical (1, 1) of the source is its device pixel (0, 0).
    gdi::SetWindowOrgEx(source.Dc(), 1, 1, nullptr);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 1, 1, gdi::SRCCOPY));
    EXPECT_EQ(destination.Raw(0, 0), source.Raw(0, 0));
    gdi::DeleteObject(clip);
}

TEST(GdiBlit, RasterOperationsWithoutASource) {
    struct Row {
        const char* name;
        Format format;
        uint32_t rop;
        // Raw value of the pixel in the row's format. A surface starts out filled with canary
        // bytes 0xBB, which is why inverting gives 0x44 bytes; 5-5-5 keeps just the low 15 bits of
        // that.
        uint32_t expected;
    };
    const Row rows[] = {
        {"patcopy 24", Format::Bgr24, gdi::PATCOPY, 0xFF0000},
        {"patcopy 565", Format::Rgb565, gdi::PATCOPY, 0xF800},
        {"patcopy 8", Format::Index8, gdi::PATCOPY, 1},
        {"dstinvert 24", Format::Bgr24, gdi::DSTINVERT, 0x444444},
        {"dstinvert 8", Format::Index8, gdi::DSTINVERT, 0x44},
        {"dstinvert 555", Format::Rgb555, gdi::DSTINVERT, 0x4444 & 0x7FFF},
        {"blackness", Format::Bgr24, gdi::BLACKNESS, 0},
        {"whiteness 24", Format::Bgr24, gdi::WHITENESS, 0xFFFFFF},
        {"whiteness 565", Format::Rgb565, gdi::WHITENESS, 0xFFFF},
        {"patinvert", Format::Bgr24, gdi::PATINVERT, 0xBBBBBB ^ 0xFF0000},
    };
    // Brush colours have red in the low byte, so this is red: 0xFF0000 as a 24-bit pixel, 0xF800
    // in 5-6-5, and index 1 on the 8-bit surface.
    gdi::HBRUSH red = gdi::CreateSolidBrush(0x0000FF);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestSurface surface(row.format, 3, 3);
        gdi::SelectObject(surface.Dc(), red);
        // One pixel in the middle, so that its neighbours can show whether the operation spilled
        // over.
        ASSERT_TRUE(gdi::PatBlt(surface.Dc(), 1, 1, 1, 1, row.rop));
        EXPECT_EQ(surface.Raw(1, 1), row.expected);
        EXPECT_EQ(surface.Raw(0, 0), surface.Canary());
        EXPECT_EQ(surface.Raw(2, 2), surface.Canary());
        // Takes the red brush out of the context again, because it is shared by the rows and
        // deleted after the loop; a brush should not be deleted while selected.
        gdi::SelectObject(surface.Dc(), gdi::HBRUSH(gdi::GetStockObject(gdi::WHITE_BRUSH).value));
    }
    gdi::DeleteObject(red);
}

// The steps build on each other, so their order matters. Per byte: 0xBB & 0x0F is 0x0B, 0x0B |
// 0x0F is 0x0F, 0x0F ^ 0x0F is 0, and the inverted source is 0xF0 whatever was there before.
TEST(GdiBlit, SourceRasterOperationsCombineBits) {
    TestSurface source(Format::Bgr24, 1, 1);
    TestSurface destination(Format::Bgr24, 1, 1);
    source.SetRaw(0, 0, 0x0F0F0F);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, gdi::SRCAND));
    EXPECT_EQ(destination.Raw(0, 0), 0x0B0B0Bu);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, gdi::SRCPAINT));
    EXPECT_EQ(destination.Raw(0, 0), 0x0F0F0Fu);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, gdi::SRCINVERT));
    EXPECT_EQ(destination.Raw(0, 0), 0u);
    ASSERT_TRUE(gdi::BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, gdi::NOTSRCCOPY));
    EXPECT_EQ(destination.Raw(0, 0), 0xF0F0F0u);
}

TEST(GdiBlit, OverlappingCopyWithinOneSurface) {
    TestSurface surface(Format::Bgr24, 4, 4);
    Number(surface);
    uint32_t topLeft = surface.Raw(0, 0);
    // Saved before the copy, since the copy overwrites (1, 1).
    uint32_t middle = surface.Raw(1, 1);
    ASSERT_TRUE(gdi::BitBlt(surface.Dc(), 1, 1, 3, 3, surface.Dc(), 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(surface.Raw(1, 1), topLeft);
    // Moving down and right must not read pixels already written. A plain loop from the top would
    // put topLeft at (1, 1) and then carry it on to (2, 2), where the old middle pixel belongs.
    EXPECT_EQ(surface.Raw(2, 2), middle);
}

TEST(GdiBlit, StretchBltSamplesColourOnColour) {
    TestSurface source(Format::Bgr24, 2, 1);
    source.SetRaw(0, 0, 0x000001);
    source.SetRaw(1, 0, 0x000002);
    TestSurface wide(Format::Bgr24, 4, 2);
    gdi::SetStretchBltMode(wide.Dc(), gdi::COLORONCOLOR);
    // Twice as wide and twice as high: each source pixel covers two columns, and the single row
    // appears twice. The values 1 and 2 must come through unmixed; blending would give something
    // else or shift the border.
    ASSERT_TRUE(gdi::StretchBlt(wide.Dc(), 0, 0, 4, 2, source.Dc(), 0, 0, 2, 1, gdi::SRCCOPY));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(wide.Raw(0, y), 1u);
        EXPECT_EQ(wide.Raw(1, y), 1u);
        EXPECT_EQ(wide.Raw(2, y), 2u);
        EXPECT_EQ(wide.Raw(3, y), 2u);
    }
    // Shrinking keeps whole source pixels.
    TestSurface big(Format::Bgr24, 6, 6);
    Number(big);
    TestSurface small(Format::Bgr24, 3, 3);
    ASSERT_TRUE(gdi::StretchBlt(small.Dc(), 0, 0, 3, 3, big.Dc(), 0, 0, 6, 6, gdi::SRCCOPY));
    // Sampling is at the middle of each destination pixel: column 0 reads (2 * 0 + 1) * 6 / (2 *
    // 3) = 1 and column 2 reads 5. Row 1 likewise reads source row 3.
    EXPECT_EQ(small.Raw(0, 0), big.Raw(1, 1));
    EXPECT_EQ(small.Raw(2, 1), big.Raw(5, 3));
}

TEST(GdiBlit, StretchedSourcePartlyOutsideDrawsOnlyWhatExists) {
    TestSurface source(Format::Bgr24, 2, 2);
    Number(source);
    TestSurface destination(Format::Bgr24, 4, 4);
    // The source rectangle runs from (1, 1) to (3, 3), but the surface ends at 2, so one source
    // pixel exists. The scale of 2 still comes from the full rectangle, and that pixel covers 2 by
    // 2 destination pixels.
    ASSERT_TRUE(gdi::StretchBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 1, 1, 2, 2, gdi::SRCCOPY));
    EXPECT_EQ(destination.Picture(), "##..\n##..\n....\n....\n");
    EXPECT_EQ(destination.Raw(1, 1), source.Raw(1, 1));
}

// A packed 8-bit DIB: header, 256 colours (or 256 palette indexes), rows bottom-up.
struct PackedDib {
    // Header() and Bits() point into this vector, so their results hold only as long as it is not
    // resized.
    std::vector<uint8_t> bytes;
    gdi::BitmapInfoHeader* Header() { return reinterpret_cast<gdi::BitmapInfoHeader*>(bytes.data()); }
    // 1064 is the 40-byte header plus 256 colours of four bytes.
    uint8_t* Bits() { return bytes.data() + 1064; }
};

// Makes a zeroed picture whose colour table and pixels the caller fills in. Rows are padded to
// four bytes, so a width of 2 gives a stride of 4 and two rows take 1064 + 8 bytes. Header fields
// not set here keep the defaults of their type.
PackedDib MakeDib8(int width, int height) {
    PackedDib dib;
    int stride = static_cast<int>(gdi::DibStride(width, 8));
    dib.bytes.assign(1064 + static_cast<size_t>(stride) * height, 0);
    gdi::BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 8;
    std::memcpy(dib.bytes.data(), &header, sizeof header);
    return dib;
}

TEST(GdiBlit, StretchDibitsWithRgbColoursCountsRowsFromTheTop) {
    PackedDib dib = MakeDib8(2, 2);
    gdi::RgbQuad red = gdi::ToRgbQuad(0x0000FF), blue = gdi::ToRgbQuad(0xFF0000);
    // Colour n lies at 40 + 4 * n. Entries 5 and 6 are used, so a pixel read wrongly as 0 shows up
    // as black.
    std::memcpy(dib.bytes.data() + 40 + 4 * 5, &red, 4);
    std::memcpy(dib.bytes.data() + 40 + 4 * 6, &blue, 4);
    int stride = 4;
    // The bottom row comes first in memory: it is blue; the top row is red.
    dib.Bits()[0] = 6;
    dib.Bits()[1] = 6;
    dib.Bits()[stride] = 5;
    dib.Bits()[stride + 1] = 5;
    TestSurface destination(Format::Bgr24, 2, 2);
    // Source row 0 means the top row of the picture, which is the second row in memory. The result
    // is the number of rows drawn, one here.
    EXPECT_EQ(gdi::StretchDIBits(destination.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Header(),
                                 gdi::DIB_RGB_COLORS, gdi::SRCCOPY),
              1);
    EXPECT_EQ(destination.Raw(0, 0), 0xFF0000u); // red as a blue, green, red pixel value
    EXPECT_EQ(destination.Raw(0, 1), destination.Canary());
    // Source row 1 is the first row in memory; it goes to destination row 1 and must be blue.
    EXPECT_EQ(gdi::StretchDIBits(destination.Dc(), 0, 1, 2, 1, 0, 1, 2, 1, dib.Bits(), dib.Header(),
                                 gdi::DIB_RGB_COLORS, gdi::SRCCOPY),
              1);
    EXPECT_EQ(destination.Raw(1, 1), 0x0000FFu);
}

TEST(GdiBlit, StretchDibitsWithPaletteColoursUsesTheSelectedPalette) {
    gdi::LogPalette logical;
    for (int i = 0; i < 256; ++i)
        logical.palPalEntry.push_back(
            base::PaletteEntry{static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0});
    gdi::HPALETTE palette = gdi::CreatePalette(logical);
    ASSERT_TRUE(palette);
    PackedDib dib = MakeDib8(2, 1);
    // With palette colours the table holds 16-bit palette indexes instead of colours. Entry i
    // names palette entry i, so a pixel value is also its palette index. The table fills just 512
    // bytes, but the pixels stay at 1064, where Bits() points.
    for (int i = 0; i < 256; ++i) {
        uint16_t index = static_cast<uint16_t>(i);
        std::memcpy(dib.bytes.data() + 40 + 2 * i, &index, 2);
    }
    dib.Bits()[0] = 10;
    dib.Bits()[1] = 250;

    TestSurface deep(Format::Bgr24, 2, 1);
    gdi::SelectPalette(deep.Dc(), palette, true);
    EXPECT_EQ(gdi::StretchDIBits(deep.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Header(),
                                 gdi::DIB_PAL_COLORS, gdi::SRCCOPY),
              1);
    // Palette entry 10 is red 10 and blue 245, or 0x0A00F5; entry 250 is red 250 and blue 5.
    EXPECT_EQ(deep.Raw(0, 0), 0x0A00F5u);
    EXPECT_EQ(deep.Raw(1, 0), 0xFA0005u);

    // An 8-bit section whose table is the palette keeps the indexes.
    gdi::BitmapInfo info = gdi_test::MakeInfo(Format::Index8, 2, 1);
    // The same colours as the palette, written in the order of RgbQuad, where blue comes first.
    for (int i = 0; i < 256; ++i)
        info.bmiColors[i] = gdi::RgbQuad{static_cast<uint8_t>(255 - i), 0, static_cast<uint8_t>(i), 0};
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC());
    void* bits = nullptr;
    gdi::HBITMAP section = gdi::CreateDIBSection(dc, info, gdi::DIB_RGB_COLORS, &bits);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, gdi::HGDIOBJ(section));
    gdi::SelectPalette(dc, palette, true);
    gdi::StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Header(), gdi::DIB_PAL_COLORS,
                       gdi::SRCCOPY);
    // Index 10 comes out as 10: going through the colour must find its own entry again, which
    // works because the 256 colours differ.
    EXPECT_EQ(static_cast<uint8_t*>(bits)[0], 10);
    EXPECT_EQ(static_cast<uint8_t*>(bits)[1], 250);
    // Cleaning up in this order matters: the section leaves the context before it is deleted, and
    // the palette goes last, once the context that had it selected is gone.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(section);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(palette);
}

TEST(GdiBlit, StretchDibitsRefusesHeadersItCannotDraw) {
    PackedDib dib = MakeDib8(2, 1);
    TestSurface destination(Format::Bgr24, 2, 1);
    // A header size other than the 40 bytes of this structure is refused. It is put back before
    // the next call, so that the refusal there is due to the 4 bits per pixel alone.
    dib.Header()->biSize = 12;
    EXPECT_EQ(gdi::StretchDIBits(destination.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Header(),
                                 gdi::DIB_RGB_COLORS, gdi::SRCCOPY),
              0);
    dib.Header()->biSize = 40;
    dib.Header()->biBitCount = 4;
    EXPECT_EQ(gdi::StretchDIBits(destination.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Header(),
                                 gdi::DIB_RGB_COLORS, gdi::SRCCOPY),
              0);
    // Refused calls report 0 rows and leave the surface untouched.
    EXPECT_EQ(destination.Picture(), "..\n");
}

TEST(GdiBlit, DibSectionBitsAndDrawingShareBytes) {
    TestSurface surface(Format::Rgb565, 3, 2);
    gdi::DibSection section;
    ASSERT_TRUE(gdi::GetObject(surface.Bitmap(), &section));
    EXPECT_EQ(section.bmBits, surface.Bits());
    // Three pixels of two bytes are 6 bytes, padded to 8.
    EXPECT_EQ(section.bmWidthBytes, 8);
    EXPECT_EQ(section.dsBmih.biCompression, gdi::BI_BITFIELDS);
    // The middle mask is green. Its six bits tell 5-6-5 from 5-5-5, which has the same depth.
    EXPECT_EQ(section.dsBitfields[1], 0x07E0u);
    // Row 0 in memory is the bottom row.
    gdi::HBRUSH green = gdi::CreateSolidBrush(0x00FF00);
    // Fills pixel (0, 1), the left end of the bottom row. Green is 0x07E0, stored low byte first,
    // so the bytes are 0xE0 and 0x07. They are visible without another call because the drawing
    // goes straight into the section's memory.
    gdi::FillRect(surface.Dc(), gdi::Rect{0, 1, 1, 2}, green);
    EXPECT_EQ(surface.Bits()[0], 0xE0);
    EXPECT_EQ(surface.Bits()[1], 0x07);
    gdi::DeleteObject(green);
}

} // namespace

namespace {

// Random blits with random clips and origins against a slow reference of where each source
// pixel must land.
TEST(GdiBlit, RandomBlitsMatchAReferenceLoop) {
    // The seed is constant and the round number is traced, so a failing round can be run again.
    std::mt19937 random(20261218);
    // Both ends are included, so pick(0, 3) reaches the four formats.
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const Format formats[] = {Format::Index8, Format::Rgb555, Format::Rgb565, Format::Bgr24};
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        Format format = formats[pick(0, 3)];
        TestSurface source(format, pick(1, 9), pick(1, 9));
        TestSurface destination(format, pick(1, 9), pick(1, 9));
        // Keeps random values within what the format stores, as otherwise reading a pixel back
        // could differ from what was set.
        uint32_t mask = format == Format::Index8 ? 0xFF : format == Format::Bgr24 ? 0xFFFFFF : 0x7FFF;
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x)
                source.SetRaw(x, y, random() & mask);
        gdi::Point viewport{pick(-3, 3), pick(-3, 3)};
        gdi::SetViewportOrgEx(destination.Dc(), viewport.x, viewport.y, nullptr);
        // The edges are picked independently, so left can exceed right and the region can be
        // empty.
        gdi::Rect clip{pick(-2, 6), pick(-2, 6), pick(0, 11), pick(0, 11)};
        gdi::HRGN region = gdi::CreateRectRgnIndirect(clip);
        gdi::SelectClipRgn(destination.Dc(), region);
        // The reference needs ordered edges for its comparisons, while the region is created from
        // the unordered ones. The test thus also expects region creation to put swapped edges in
        // order.
        clip = gdi::Rect{std::min(clip.left, clip.right), std::min(clip.top, clip.bottom),
                         std::max(clip.left, clip.right), std::max(clip.top, clip.bottom)};
        // Width and height may be 0, in which case no pixel counts as written and the canaries
        // must stay.
        int x = pick(-5, 8), y = pick(-5, 8), width = pick(0, 10), height = pick(0, 10);
        int sourceX = pick(-4, 8), sourceY = pick(-4, 8);
        gdi::BitBlt(destination.Dc(), x, y, width, height, source.Dc(), sourceX, sourceY, gdi::SRCCOPY);
        for (int dy = 0; dy < destination.Height(); ++dy) {
            for (int dx = 0; dx < destination.Width(); ++dx) {
                // Works backwards from the destination pixel. With a viewport of 2, x = 1 and
                // sourceX = 0, device column 4 is logical column 2 and reads source column 1.
                int lx = dx - viewport.x, ly = dy - viewport.y; // logical position
                int sx = sourceX + (lx - x), sy = sourceY + (ly - y);
                // The target rectangle is tested in logical coordinates but the clip in device
                // coordinates, since the viewport does not move the clip. A pixel is written only
                // when it also has a source pixel inside the source surface.
                bool written = lx >= x && lx < x + width && ly >= y && ly < y + height && dx >= clip.left &&
                               dx < clip.right && dy >= clip.top && dy < clip.bottom && sx >= 0 &&
                               sx < source.Width() && sy >= 0 && sy < source.Height();
                uint32_t expected = written ? source.Raw(sx, sy) : destination.Canary();
                // An ASSERT stops at the first wrong pixel, so one bad blit does not report
                // dozens.
                ASSERT_EQ(destination.Raw(dx, dy), expected) << dx << "," << dy;
            }
        }
        gdi::DeleteObject(region);
    }
}

} // namespace

namespace {

TEST(GdiDib, PackedDibViewChecksSizesAndLayouts) {
    struct Row {
        const char* name;
        int bits;
        uint32_t compression;
        int32_t height;
        int extra; // bytes beyond the exact size (negative: short)
        bool valid;
        // Where the pixels begin: 40 after a plain header, 52 after three masks of four bytes,
        // 1064 after 256 colours. Refused rows carry a 0 that is not compared.
        int64_t bitsOffset;
    };
    const Row rows[] = {
        {"8-bit exact", 8, gdi::BI_RGB, 2, 0, true, 1064},
        {"8-bit one byte short", 8, gdi::BI_RGB, 2, -1, false, 0},
        {"16-bit masks", 16, gdi::BI_BITFIELDS, 2, 0, true, 52},
        {"16-bit plain", 16, gdi::BI_RGB, 2, 0, true, 40},
        {"24-bit larger block", 24, gdi::BI_RGB, 2, 9, true, 40},
        {"top-down", 24, gdi::BI_RGB, -2, 0, true, 40},
        {"4-bit", 4, gdi::BI_RGB, 2, 0, false, 0},
        {"zero height", 24, gdi::BI_RGB, 0, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gdi::BitmapInfoHeader header;
        header.biWidth = 3;
        header.biHeight = row.height;
        header.biBitCount = static_cast<uint16_t>(row.bits);
        header.biCompression = row.compression;
        // Rows are padded to four bytes: three pixels take 4 bytes at 8 bits, 8 at 16 bits and 12
        // at 24 bits. The exact block for the 24-bit row of height 2 is therefore 40 + 2 * 12 = 64
        // bytes.
        int64_t stride = gdi::DibStride(3, row.bits);
        int64_t offset = row.bits == 8 ? 1064 : row.compression == gdi::BI_BITFIELDS ? 52 : 40;
        // A negative height marks a top-down picture and needs as many bytes as the positive one,
        // hence the absolute value.
        std::vector<uint8_t> bytes(static_cast<size_t>(offset + stride * std::abs(row.height) + row.extra),
                                   0);
        std::memcpy(bytes.data(), &header, sizeof header);
        if (row.compression == gdi::BI_BITFIELDS) {
            const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
            std::memcpy(bytes.data() + 40, masks, sizeof masks);
        }
        auto view = gdi::ViewPackedDib(bytes);
        ASSERT_EQ(view.has_value(), row.valid);
        // The layout is read just for the rows that are accepted; for the others there is no view
        // to look into.
        if (view) {
            EXPECT_EQ(view->layout.bitsOffset, row.bitsOffset);
            EXPECT_EQ(view->bits, bytes.data() + row.bitsOffset);
            EXPECT_EQ(view->layout.bottomUp, row.height > 0);
        }
    }
    // An empty block has no room even for a header and must be refused before one is read.
    EXPECT_FALSE(gdi::ViewPackedDib(std::span<const uint8_t>()).has_value());

    // A width times height that wraps 64-bit arithmetic must not pass as a small picture.
    gdi::BitmapInfoHeader huge;
    // A row takes about 4.88 * 10^9 bytes, and with this height the product is about 9.5 * 10^18,
    // past the 9.2 * 10^18 a signed 64-bit number holds. The block of 68 bytes has just 28 left
    // for pixels.
    huge.biWidth = 1627389953;
    huge.biHeight = 1952412531;
    huge.biBitCount = 24;
    std::vector<uint8_t> hugeBytes(68, 0);
    std::memcpy(hugeBytes.data(), &huge, sizeof huge);
    EXPECT_FALSE(gdi::ViewPackedDib(hugeBytes).has_value());
    // The absolute value of INT32_MIN does not fit in 32 bits, so the height must be refused or
    // widened before its sign is dropped.
    huge.biHeight = INT32_MIN;
    std::memcpy(hugeBytes.data(), &huge, sizeof huge);
    EXPECT_FALSE(gdi::ViewPackedDib(hugeBytes).has_value());
}

TEST(GdiDib, SectionsRefuseWhatTheyCannotHold) {
    gdi::BitmapInfo info = gdi_test::MakeInfo(Format::Rgb565, 4, 4);
    info.SetMasks(0x00FF, 0xFF00, 0); // not 5-6-5 nor 5-5-5
    EXPECT_FALSE(gdi::CreateDIBSection(gdi::HDC(), info, gdi::DIB_RGB_COLORS, nullptr));
    info = gdi_test::MakeInfo(Format::Bgr24, 4, -4); // sections are bottom-up
    // Starts as a non-null value, so that the null expected below proves the failing call cleared
    // it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_FALSE(gdi::CreateDIBSection(gdi::HDC(), info, gdi::DIB_RGB_COLORS, &bits));
    EXPECT_EQ(bits, nullptr);
    // 70000 pixels of three bytes make rows of 210000 bytes, and 70000 of those come to 14.7 *
    // 10^9.
    info = gdi_test::MakeInfo(Format::Bgr24, 70000, 70000); // past 2^31 bytes
    EXPECT_FALSE(gdi::CreateDIBSection(gdi::HDC(), info, gdi::DIB_RGB_COLORS, nullptr));
    // A bitmap is selected into one context at a time.
    TestSurface surface(Format::Bgr24, 2, 2);
    gdi::HDC other = gdi::CreateCompatibleDC(gdi::HDC());
    // The surface's own context already holds the bitmap, so a second context is refused it.
    EXPECT_FALSE(gdi::SelectObject(other, surface.Bitmap()));
    gdi::DeleteDC(other);
}

} // namespace

namespace {

TEST(GdiBlit, StretchDibitsFarSourceCoordinatesDrawNothing) {
    // A 1 by 1 picture: header, colour table and a single row, padded from one byte to four.
    std::vector<uint8_t> dib(1064 + 4, 0);
    gdi::BitmapInfoHeader header;
    header.biWidth = 1;
    header.biHeight = 1;
    header.biBitCount = 8;
    std::memcpy(dib.data(), &header, sizeof header);
    TestSurface destination(Format::Bgr24, 2, 2);
    // Two values near the ends of the 32-bit range, where adding a width or a scaled offset can
    // overflow, and the two columns directly beside the single source pixel.
    for (int32_t sourceX : {INT32_MAX - 1, INT32_MIN + 1, -1, 1}) {
        SCOPED_TRACE(sourceX);
        gdi::StretchDIBits(destination.Dc(), -1, 0, 2, 2, sourceX, 0, 2, 2, dib.data() + 1064,
                           reinterpret_cast<gdi::BitmapInfoHeader*>(dib.data()), gdi::DIB_RGB_COLORS,
                           gdi::SRCCOPY);
        gdi::StretchDIBits(destination.Dc(), 0, 0, 2, 2, sourceX, sourceX, 1, 1, dib.data() + 1064,
                           reinterpret_cast<gdi::BitmapInfoHeader*>(dib.data()), gdi::DIB_RGB_COLORS,
                           gdi::SRCCOPY);
    }
    // With sourceX = -1 the first call does reach the real pixel and may draw destination (0, 0),
    // so the check is made on (1, 1). The second call covers that place, but with a source pixel
    // outside the picture.
    EXPECT_EQ(destination.Raw(1, 1), destination.Canary());
}

} // namespace

namespace {

TEST(GdiBlit, StretchDibitsReadsBitFieldMasks) {
    // A 2 x 1 5-6-5 packed DIB: header, three masks, one row of two pixels.
    std::vector<uint8_t> dib(52 + 4, 0);
    gdi::BitmapInfoHeader header;
    header.biWidth = 2;
    header.biHeight = 1;
    header.biBitCount = 16;
    header.biCompression = gdi::BI_BITFIELDS;
    std::memcpy(dib.data(), &header, sizeof header);
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    // The masks sit between the 40-byte header and the pixels, which is what moves the pixels to
    // 52.
    std::memcpy(dib.data() + 40, masks, sizeof masks);
    const uint16_t pixels[2] = {0x07E0, 0xF81F};
    std::memcpy(dib.data() + 52, pixels, sizeof pixels);
    TestSurface destination(Format::Bgr24, 2, 1);
    ASSERT_EQ(gdi::StretchDIBits(destination.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.data() + 52,
                                 reinterpret_cast<gdi::BitmapInfoHeader*>(dib.data()), gdi::DIB_RGB_COLORS,
                                 gdi::SRCCOPY),
              1);
    // 0x07E0 has just its six green bits set and 0xF81F the five red and five blue ones; full
    // fields widen to 0xFF, giving pure green and magenta.
    EXPECT_EQ(destination.Raw(0, 0), 0x00FF00u);
    EXPECT_EQ(destination.Raw(1, 0), 0xFF00FFu);
    // The same bits read as 5-5-5 (no masks) give other colours.
    reinterpret_cast<gdi::BitmapInfoHeader*>(dib.data())->biCompression = gdi::BI_RGB;
    // The pixel pointer is passed separately, so the pixels are still found at 52 although a plain
    // 16-bit header would put them at 40.
    gdi::StretchDIBits(destination.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.data() + 52,
                       reinterpret_cast<gdi::BitmapInfoHeader*>(dib.data()), gdi::DIB_RGB_COLORS,
                       gdi::SRCCOPY);
    EXPECT_EQ(destination.Raw(0, 0), 0x08FF00u); // 0x07E0 as 5-5-5: red 1, green 31, blue 0
}

} // namespace
