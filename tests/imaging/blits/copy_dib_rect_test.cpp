// Block copies and fills: clipping against both images (canary pixels around each image show any
// stray read or write), keyed copies at every depth, and a seeded random run against a slow
// reference loop.

#include "imaging/blits/copy_dib_rect.h"
#include "imaging/blits/rect_xywh.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/image_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace imaging {
namespace {

using testing::GetPixel;
using testing::Layout;
using testing::MakeImage;
using testing::PutPixel;

TEST(ClipXYWH, Cases) {
    struct Row {
        const char* name;
        RectXYWH rect;
        int result;
        RectXYWH clipped;
    };
    const Row rows[] = {
        {"inside", {1, 1, 3, 3}, 1, {1, 1, 3, 3}},
        {"left of the image", {-2, 1, 4, 2}, 1, {0, 1, 2, 2}},
        {"past the right and bottom", {8, 8, 5, 5}, 1, {8, 8, 2, 2}},
        {"starts at the width", {10, 0, 2, 2}, 0, {10, 0, 2, 2}},
        {"ends above the top", {0, -3, 2, 3}, 0, {0, -3, 2, 3}},
        {"ends at the left edge", {-3, 0, 3, 2}, 1, {0, 0, 0, 2}},
        {"ends left of the image", {-4, 0, 3, 2}, 0, {-4, 0, 3, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RectXYWH rect = row.rect;
        EXPECT_EQ(ClipXYWH(rect, 10, 10), row.result);
        EXPECT_EQ(rect, row.clipped);
    }
}

TEST(RectXYWH, SmallFunctions) {
    EXPECT_EQ(RectToXYWH(2, 3, 7, 11), (RectXYWH{2, 3, 5, 8}));
    EXPECT_EQ(XYWHOverlap({0, 0, 5, 5}, {5, 5, 2, 2}), 1);
    EXPECT_EQ(XYWHOverlap({0, 0, 5, 5}, {6, 0, 2, 2}), 0);
    EXPECT_EQ(XYWHUnion({0, 0, 2, 2}, {5, 6, 1, 1}), (RectXYWH{0, 0, 6, 7}));
    EXPECT_EQ(XYWHIntersect({0, 0, 4, 4}, {2, 1, 5, 5}), (RectXYWH{2, 1, 2, 3}));
    EXPECT_EQ(XYWHEqual({1, 2, 3, 4}, {1, 2, 3, 4}), 1);
    EXPECT_EQ(XYWHContains({0, 0, 4, 4}, 4, 4), 1);
    EXPECT_EQ(XYWHContains({0, 0, 4, 4}, 5, 4), 0);
}

// An 8-bit image of w x h held inside a larger one with a one-pixel canary border: the inside's
// rows are the outer rows 1..h from column 1, and w + 2 pixels give the same stride as w, so a
// stray column or row lands on a canary.
constexpr uint32_t kCanary = 0xBB;

struct Framed {
    GlobalPtr<PackedDib> outer;
    GlobalPtr<PackedDib> inner; // the inside's header (its own rows are unused)
    uint8_t* rows = nullptr;    // the inside's first row in memory, inside the outer image
    Framed(int32_t w, int32_t h, uint32_t fill)
        : outer(MakeImage(w + 2, h + 2, 8)), inner(MakeImage(w, h, 8)) {
        EXPECT_EQ(DibStride(w, 8), DibStride(w + 2, 8));
        for (int32_t y = 0; y < h + 2; ++y)
            for (int32_t x = 0; x < w + 2; ++x)
                PutPixel(outer.get(), x, y, kCanary);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                PutPixel(outer.get(), x + 1, y + 1, fill + y * 16 + x);
        rows = testing::PixelAt(outer.get(), 1, h);
    }
};

TEST(CopyDibRect, ClippingTouchesNoPixelOutsideEitherImage) {
    struct Row {
        const char* name;
        int32_t x, y, width, height, sourceX, sourceY;
    };
    const Row rows[] = {
        {"inside both", 1, 1, 3, 2, 2, 2},
        {"destination clipped left, source not", -2, 0, 5, 2, 3, 1},
        {"source clipped left, destination not", 2, 1, 5, 2, -3, 0},
        {"clipped differently on both axes", -1, 2, 9, 9, 4, -2},
        {"past the destination's right and bottom", 4, 3, 6, 6, 0, 0},
        {"past the source's right", 0, 0, 6, 4, 7, 4},
        {"nothing in common", 0, 0, 3, 3, 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Framed destination(6, 4, 0x40);
        Framed source(10, 6, 0x00);
        std::vector<uint32_t> expected(8 * 6);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x)
                expected[y * 8 + x] = GetPixel(destination.outer.get(), x, y);
        for (int32_t by = 0; by < row.height; ++by) {
            for (int32_t bx = 0; bx < row.width; ++bx) {
                int32_t dx = row.x + bx, dy = row.y + by, sx = row.sourceX + bx, sy = row.sourceY + by;
                if (dx < 0 || dy < 0 || dx >= 6 || dy >= 4 || sx < 0 || sy < 0 || sx >= 10 || sy >= 6)
                    continue;
                expected[(dy + 1) * 8 + dx + 1] = GetPixel(source.outer.get(), sx + 1, sy + 1);
            }
        }
        ASSERT_EQ(CopyDibRect(destination.inner.get(), destination.rows, source.inner.get(), source.rows,
                              row.x, row.y, row.width, row.height, row.sourceX, row.sourceY)
                      .Error(),
                  kNoError);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(GetPixel(destination.outer.get(), x, y), expected[y * 8 + x]) << x << "," << y;
    }
}

TEST(CopyDibRect, DepthsMustMatchAndEmptyBlocksDoNothing) {
    GlobalPtr<PackedDib> deep = MakeImage(2, 2, 24);
    GlobalPtr<PackedDib> indexed = MakeImage(2, 2, 8);
    EXPECT_EQ(
        CopyDibRect(deep.get(), DibBits(deep.get()), indexed.get(), DibBits(indexed.get()), 0, 0, 2, 2, 0, 0)
            .Error(),
        ErrUnsupportedColorDepth);
    EXPECT_EQ(CopyDibRect(deep.get(), DibBits(deep.get()), deep.get(), DibBits(deep.get()), 0, 0, 0, 2, 0, 0)
                  .Error(),
              kNoError);
    EXPECT_EQ(CopyDibRect(nullptr, nullptr, deep.get(), DibBits(deep.get()), 0, 0, 2, 2, 0, 0).Error(),
              kNoError);
}

TEST(CopyDibRect, BottomUpAndTopDownImagesAreAddressedAlike) {
    GlobalPtr<PackedDib> source = MakeImage(2, 3, 8);
    GlobalPtr<PackedDib> destination = MakeImage(2, 3, 8);
    for (int y = 0; y < 3; ++y)
        PutPixel(source.get(), 0, y, 10 + y);
    // The same rows read as top-down: memory row 0 is now the top row.
    GlobalPtr<PackedDib> topDown = MakeImage(2, 3, 8);
    std::memcpy(DibBits(topDown.get()), DibBits(source.get()), DibStride(2, 8) * 3);
    topDown->bmiHeader.biHeight = -3;
    ASSERT_EQ(CopyDibRect(destination.get(), DibBits(destination.get()), topDown.get(),
                          DibBits(topDown.get()), 0, 0, 1, 1, 0, 0)
                  .Error(),
              kNoError);
    EXPECT_EQ(GetPixel(destination.get(), 0, 0), 12u);
}

struct KeyCase {
    const char* name;
    int depth;
    Layout layout;
    uint32_t key;      // as CopyDibRectKeyed takes it
    uint32_t keyPixel; // the stored pixel that is transparent
    uint32_t otherPixel;
};

TEST(CopyDibRectKeyed, SkipsExactlyTheKeyAtEveryDepth) {
    const KeyCase cases[] = {
        {"8-bit", 8, Layout::Rgb, 200, 200, 201},
        {"5-6-5 magenta", 16, Layout::Bits565, 0xF81F, 0xF81F, 0xF81E},
        {"5-5-5 magenta", 16, Layout::Rgb, 0x7C1F, 0x7C1F, 0x7C00},
        {"24-bit magenta", 24, Layout::Rgb, 0x00FF00FF, 0xFF00FF, 0xFF00FE},
        // COLORREF red is 0x000000FF; in memory order (blue lowest) the pixel reads 0xFF0000. The
        // pixel 0x0000FF is pure blue and must be copied.
        {"24-bit red", 24, Layout::Rgb, 0x000000FF, 0xFF0000, 0x0000FF},
    };
    for (const KeyCase& row : cases) {
        SCOPED_TRACE(row.name);
        // 5 pixels a row, so a 24-bit row ends at byte 15 and the stride pads only one byte:
        // the last pixel is compared without reading past the row.
        GlobalPtr<PackedDib> source = MakeImage(5, 2, row.depth, row.layout);
        GlobalPtr<PackedDib> destination = MakeImage(5, 2, row.depth, row.layout);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 5; ++x) {
                PutPixel(source.get(), x, y, (x + y) % 2 ? row.keyPixel : row.otherPixel);
                PutPixel(destination.get(), x, y, 0x55);
            }
        }
        ASSERT_EQ(CopyDibRectKeyed(destination.get(), DibBits(destination.get()), source.get(),
                                   DibBits(source.get()), 0, 0, 5, 2, 0, 0, row.key)
                      .Error(),
                  kNoError);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(destination.get(), x, y), (x + y) % 2 ? 0x55u : row.otherPixel)
                    << x << "," << y;
    }
}

TEST(CopyDibRectKeyed, TwentyFourBitRowsEndingTheBlockAreReadNoFurther) {
    // Four pixels fill a row of 12 bytes exactly, and the block ends with the row: reading four
    // bytes at the last pixel would run past the block (the sanitizer build sees it).
    GlobalPtr<PackedDib> source = MakeImage(4, 1, 24);
    GlobalPtr<PackedDib> destination = MakeImage(4, 1, 24);
    ASSERT_EQ(PackedDibSize(source.get()), 40u + 12u);
    PutPixel(source.get(), 3, 0, 0x123456);
    ASSERT_EQ(CopyDibRectKeyed(destination.get(), DibBits(destination.get()), source.get(),
                               DibBits(source.get()), 0, 0, 4, 1, 0, 0, 0x00000000)
                  .Error(),
              kNoError);
    EXPECT_EQ(GetPixel(destination.get(), 3, 0), 0x123456u);
}

TEST(CopyDibRectKeyed, RandomBlocksMatchAReferenceLoop) {
    std::mt19937 random(1234);
    for (int depth : {8, 16, 24}) {
        SCOPED_TRACE(depth);
        int bytes = depth / 8;
        GlobalPtr<PackedDib> source = MakeImage(37, 23, depth);
        GlobalPtr<PackedDib> destination = MakeImage(29, 31, depth);
        // Few distinct values, so the key turns up often.
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                PutPixel(source.get(), x, y, random() % 4 * (depth == 8 ? 1u : 0x010101u));
        for (int round = 0; round < 200; ++round) {
            int32_t x = int32_t(random() % 50) - 10, y = int32_t(random() % 50) - 10;
            int32_t sx = int32_t(random() % 50) - 10, sy = int32_t(random() % 50) - 10;
            int32_t w = int32_t(random() % 40) - 2, h = int32_t(random() % 40) - 2;
            uint32_t keyPixel = random() % 4 * (depth == 8 ? 1u : depth == 16 ? 0x0101u : 0x010101u);
            bool keyed = round % 2;
            std::vector<uint32_t> expected(29 * 31);
            for (int yy = 0; yy < 31; ++yy)
                for (int xx = 0; xx < 29; ++xx)
                    expected[yy * 29 + xx] = GetPixel(destination.get(), xx, yy);
            for (int32_t by = 0; by < h; ++by) {
                for (int32_t bx = 0; bx < w; ++bx) {
                    int32_t dx = x + bx, dy = y + by, px = sx + bx, py = sy + by;
                    if (dx < 0 || dy < 0 || dx >= 29 || dy >= 31 || px < 0 || py < 0 || px >= 37 || py >= 23)
                        continue;
                    uint32_t value = GetPixel(source.get(), px, py);
                    if (!keyed || value != keyPixel)
                        expected[dy * 29 + dx] = value;
                }
            }
            uint32_t key = keyPixel;
            if (bytes == 3) // COLORREF order for 24 bits: the grey keys are symmetric anyway
                key = ((keyPixel & 0xFF) << 16) | (keyPixel & 0xFF00) | (keyPixel >> 16);
            base::Result<void> result =
                keyed ? CopyDibRectKeyed(destination.get(), DibBits(destination.get()), source.get(),
                                         DibBits(source.get()), x, y, w, h, sx, sy, key)
                      : CopyDibRect(destination.get(), DibBits(destination.get()), source.get(),
                                    DibBits(source.get()), x, y, w, h, sx, sy);
            ASSERT_EQ(result.Error(), kNoError);
            for (int yy = 0; yy < 31; ++yy)
                for (int xx = 0; xx < 29; ++xx)
                    ASSERT_EQ(GetPixel(destination.get(), xx, yy), expected[yy * 29 + xx])
                        << "round " << round;
            // Keep the destination changing for the next round.
            PutPixel(destination.get(), round % 29, round % 31, 3);
        }
    }
}

TEST(FillDibRect, WritesEachDepthsPixel) {
    for (auto [depth, value, stored] : {std::tuple{8, 0x1234u, 0x34u}, std::tuple{16, 0xF81Fu, 0xF81Fu},
                                        std::tuple{24, 0x00112233u, 0x332211u}}) {
        SCOPED_TRACE(depth);
        GlobalPtr<PackedDib> image = MakeImage(5, 4, depth);
        // The block (1, 1)-(3, 2): its first row in memory is picture row 2.
        FillDibRect(testing::PixelAt(image.get(), 1, 2), depth, 3, 2, 5, value);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(image.get(), x, y), x >= 1 && x <= 3 && y >= 1 && y <= 2 ? stored : 0u)
                    << x << "," << y;
    }
}

} // namespace
} // namespace imaging
