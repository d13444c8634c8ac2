// Reduction to a given table: without dithering each pixel takes its nearest entry; with
// Floyd-Steinberg an area keeps its mean colour.

#include "platform/codec/codec_error.h"
#include "platform/codec/colour_reduction.h"
#include "tests/support/codec/test_image.h"

#include <gtest/gtest.h>

#include <random>

namespace codec {
namespace {

using namespace fixtures;

// The view borrows the image's pixels, so the image must outlive it. Its rows are packed without
// padding, top row first.
ImageView View24(const TestImage& image) {
    ImageView view;
    view.width = image.width;
    view.height = image.height;
    view.bitCount = 24;
    view.rows = image.pixels.data();
    view.stride = size_t(image.width) * 3;
    view.topFirst = true;
    return view;
}

// An 8-bit destination that owns its pixels, packed at one byte each with no row padding. The view
// points into this object's own buffer, so a copied Target would still write to the original's
// pixels. The 0xBB fill makes untouched bytes recognisable.
struct Target {
    std::vector<uint8_t> pixels;
    MutableImageView view;
    Target(int width, int height) : pixels(size_t(width) * size_t(height), 0xBB) {
        view.width = width;
        view.height = height;
        view.bitCount = 8;
        view.rows = pixels.data();
        view.stride = size_t(width);
    }
};

// The yardstick for the fast searches: it tries all 256 entries by squared distance. The strict
// comparison keeps the lower index on a tie, and the starting value lies well above the largest
// possible distance, 3 * 255 * 255 = 195075.
int SlowNearest(const ColourTable& table, RgbQuad colour) {
    int best = 1 << 30;
    int index = 0;
    for (int i = 0; i < 256; ++i) {
        int dr = table[size_t(i)].red - colour.red;
        int dg = table[size_t(i)].green - colour.green;
        int db = table[size_t(i)].blue - colour.blue;
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

TEST(CodecColourReduction, UnditheredPixelsTakeTheirNearestEntry) {
    // The fixed seed gives the same table on every run, so a failing pixel can be reproduced.
    std::mt19937 random(12345);
    ColourTable table;
    for (auto& entry : table)
        entry = RgbQuad{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    // Equal entries: the lower index wins.
    table[200] = table[17];
    table[201] = RgbQuad{0, 0, 0, 0};
    table[202] = RgbQuad{0, 0, 0, 0};
    TestImage image = PhotoLike(97, 61, 99);
    Target target(97, 61);
    ASSERT_TRUE(ReduceToTable(View24(image), table, target.view, Dither::No).Ok());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* bgr = image.Row(y) + 3 * x;
            int want = SlowNearest(table, RgbQuad{bgr[0], bgr[1], bgr[2], 0});
            // The target is bottom-up.
            ASSERT_EQ(target.pixels[size_t(image.height - 1 - y) * 97 + size_t(x)], want) << x << "," << y;
        }
    }
}

// Floyd-Steinberg as plainly as it can be written: a full error image in sixteenths, each wanted
// colour clamped and matched against every entry.
std::vector<uint8_t> ReferenceDither(const TestImage& image, const ColourTable& table) {
    const int width = image.width;
    const int height = image.height;
    // The spare column on each side takes the error pushed to x - 1 at the left edge and x + 1 at
    // the right edge, and the spare row takes what the last row pushes down. These cells are
    // written but never read, so the loop needs no edge tests.
    std::vector<int> error(size_t(width + 2) * size_t(height + 1) * 3, 0);
    auto at = [&](int x, int y, int c) -> int& {
        return error[(size_t(y) * size_t(width + 2) + size_t(x + 1)) * 3 + size_t(c)];
    };
    std::vector<uint8_t> indexes(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* bgr = image.Row(y) + 3 * x;
            int wanted[3];
            // Channel 0 is red here while the pixels are stored blue first, hence the index 2 - c.
            // The division rounds towards zero for both signs: a stored error of 100 adds 6 and
            // one of -100 takes away 6, where a right shift would take away 7.
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(bgr[2 - c] + at(x, y, c) / 16, 0, 255);
            int index =
                SlowNearest(table, RgbQuad{uint8_t(wanted[2]), uint8_t(wanted[1]), uint8_t(wanted[0]), 0});
            indexes[size_t(y) * size_t(width) + size_t(x)] = uint8_t(index);
            const int got[3] = {table[size_t(index)].red, table[size_t(index)].green,
                                table[size_t(index)].blue};
            for (int c = 0; c < 3; ++c) {
                // The difference is taken from the clamped colour, so what the clamp cuts off is
                // not passed on. A level of 250 with an error of 160 sixteenths wants 260, is
                // clamped to 255, and spreads nothing if the entry is 255.
                int difference = wanted[c] - got[c];
                // The weights 7, 3, 5 and 1 add up to 16, so the whole difference is handed on: a
                // difference of 10 stores 70, 30, 50 and 10, which is 160 sixteenths. Nothing is
                // divided until the error is read.
                at(x + 1, y, c) += difference * 7;
                at(x - 1, y + 1, c) += difference * 3;
                at(x, y + 1, c) += difference * 5;
                at(x + 1, y + 1, c) += difference;
            }
        }
    }
    return indexes;
}

TEST(CodecColourReduction, DitheredPixelsMatchThePlainDiffusion) {
    std::mt19937 random(777);
    struct Case {
        const char* name;
        TestImage image;
        ColourTable table;
    };
    ColourTable scattered;
    for (auto& entry : scattered)
        entry = RgbQuad{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    scattered[9] = scattered[200]; // equal entries: the lower index wins
    ColourTable clustered{};
    // Blue stays within 90 to 98, green within 100 to 104, and red takes 0, 60, 120 or 180, so
    // many entries lie close together. The pattern repeats after 180 entries, which makes entry
    // 180 equal to entry 0 and tests the tie rule as well.
    for (int i = 0; i < 256; ++i)
        clustered[size_t(i)] = RgbQuad{uint8_t(90 + i % 9), uint8_t(100 + i / 9 % 5), uint8_t(i % 4 * 60), 0};
    ColourTable few{}; // one white entry among 255 blacks
    few[128] = RgbQuad{255, 255, 255, 0};
    // The sizes matter as much as the tables. In a picture one column wide, the shares to either
    // side fall off the edge and only the 5/16 straight below reaches another pixel.
    const Case cases[] = {
        {"photograph, scattered table", PhotoLike(97, 61, 3), scattered},
        {"photograph, clustered table", PhotoLike(64, 40, 4), clustered},
        {"one column, scattered table", PhotoLike(1, 30, 5), scattered},
        {"narrower than rows run apart, three rows over", PhotoLike(5, 11, 6), scattered},
        {"just wider than rows run apart, three rows", PhotoLike(7, 3, 2), clustered},
        {"gradient, black and white", Gradient24(50, 20), few},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Target target(row.image.width, row.image.height);
        ASSERT_TRUE(ReduceToTable(View24(row.image), row.table, target.view, Dither::Yes).Ok());
        // The reference lists its rows from the top while the target holds them from the bottom,
        // so the comparison below flips y for the target alone.
        std::vector<uint8_t> want = ReferenceDither(row.image, row.table);
        for (int y = 0; y < row.image.height; ++y)
            for (int x = 0; x < row.image.width; ++x)
                ASSERT_EQ(
                    target.pixels[size_t(row.image.height - 1 - y) * size_t(row.image.width) + size_t(x)],
                    want[size_t(y) * size_t(row.image.width) + size_t(x)])
                    << x << "," << y;
    }
}

TEST(CodecColourReduction, NearestEntryByCellAndByBlockAgreeWithEveryEntry) {
    std::mt19937 random(4242);
    ColourTable table;
    // Blue stays below 64 and red at 200 or above, while the queries range over the whole colour
    // cube. Many of them therefore lie far from every entry, where a search that looks only nearby
    // would miss the answer.
    for (auto& entry : table)
        entry = RgbQuad{uint8_t(random() % 64), uint8_t(random()), uint8_t(200 + random() % 56), 0};
    // For a colour nearest to this pair, both searches must answer 3 and not 31.
    table[31] = table[3];
    NearestColourFinder finder(table);
    // Each method gets its own finder, so neither can lean on anything the other's look-ups may
    // have left behind.
    NearestColourFinder onceFinder(table);
    for (int i = 0; i < 20000; ++i) {
        RgbQuad colour{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
        int want = SlowNearest(table, colour);
        ASSERT_EQ(finder.Nearest(colour.red, colour.green, colour.blue), want) << i;
        ASSERT_EQ(onceFinder.NearestOnce(colour.red, colour.green, colour.blue), want) << i;
    }
}

TEST(CodecColourReduction, DitheredGreyBetweenBlackAndWhiteIsHalfOfEach) {
    ColourTable table{};
    table[1] = RgbQuad{255, 255, 255, 0};
    TestImage grey = FromColours(64, 64, {RgbQuad{128, 128, 128, 0}});
    Target undithered(64, 64);
    ASSERT_TRUE(ReduceToTable(View24(grey), table, undithered.view, Dither::No).Ok());
    // Level 128 is 127 away from white and 128 away from black, so without dithering every pixel
    // turns white.
    EXPECT_EQ(std::count(undithered.pixels.begin(), undithered.pixels.end(), 1), 64 * 64);

    Target dithered(64, 64);
    ASSERT_TRUE(ReduceToTable(View24(grey), table, dithered.view, Dither::Yes).Ok());
    long white = std::count(dithered.pixels.begin(), dithered.pixels.end(), 1);
    long black = std::count(dithered.pixels.begin(), dithered.pixels.end(), 0);
    // Entries 2 to 255 are black too, so this sum also shows that ties went to index 0.
    EXPECT_EQ(white + black, 64 * 64);
    // The expected share is about 0.502, and the margin of 0.02 allows roughly 1974 to 2138 white
    // pixels out of 4096.
    EXPECT_NEAR(double(white) / (64 * 64), 128.0 / 255.0, 0.02);
    // Spread out, not in blocks: every row has both.
    for (int y = 0; y < 64; ++y) {
        auto row = dithered.pixels.begin() + y * 64;
        EXPECT_GT(std::count(row, row + 64, 1), 20);
    }
}

TEST(CodecColourReduction, DitheringKeepsAGradientsMeanPerColumn) {
    // A 16-grey table and a smooth ramp: the mean of each column of the result is near the
    // ramp's level there.
    ColourTable table{};
    // Steps of 17 spread the 16 greys evenly from 0 to 15 * 17 = 255.
    for (int i = 0; i < 16; ++i)
        table[size_t(i)] = RgbQuad{uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17), 0};
    // The unused entries repeat black, which adds no new level and loses the tie to index 0.
    for (int i = 16; i < 256; ++i)
        table[size_t(i)] = table[0];
    TestImage ramp{256, 32, 24, {}, std::vector<uint8_t>(256 * 32 * 3)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c)
                ramp.Row(y)[3 * x + c] = uint8_t(x);
    Target target(256, 32);
    ASSERT_TRUE(ReduceToTable(View24(ramp), table, target.view, Dither::Yes).Ok());
    // Eight columns at each end are left out. At x = 24 the neighbouring greys are 17 and 34, so
    // about 13 of the 32 rows must take 34 to reach the mean. Without dithering the whole column
    // would be 17, which is 7 off and outside the margin of 6.
    for (int x = 8; x < 248; x += 8) {
        double sum = 0;
        // A column's mean does not depend on row order, so the bottom-up target needs no flip
        // here.
        for (int y = 0; y < 32; ++y)
            sum += table[target.pixels[size_t(y) * 256 + size_t(x)]].red;
        EXPECT_NEAR(sum / 32, x, 6.0) << x;
    }
}

TEST(CodecColourReduction, SixteenBitSourceThroughItsMasks) {
    // 5-6-5 pixels: pure red, pure green, white.
    std::vector<uint8_t> pixels = {0x00, 0xF8, 0xE0, 0x07, 0xFF, 0xFF, 0, 0};
    ImageView source;
    source.width = 3;
    source.height = 1;
    source.bitCount = 16;
    // The masks apply to pixels stored low byte first: the bytes 00 F8 form 0xF800, which is pure
    // red.
    source.redMask = 0xF800;
    source.greenMask = 0x07E0;
    source.blueMask = 0x001F;
    source.rows = pixels.data();
    // Three pixels take six bytes; the two zero bytes after them pad the row to eight.
    source.stride = 8;
    ColourTable table{};
    // RgbQuad lists blue first, so this entry is red and the next one green.
    table[1] = RgbQuad{0, 0, 255, 0};
    table[2] = RgbQuad{0, 255, 0, 0};
    table[3] = RgbQuad{255, 255, 255, 0};
    Target target(3, 1);
    ASSERT_TRUE(ReduceToTable(source, table, target.view, Dither::No).Ok());
    EXPECT_EQ(target.pixels, (std::vector<uint8_t>{1, 2, 3}));
}

// Rows of other depths are converted as they are read and kept while the dithering runs several
// rows together: a 32-bit copy of a picture dithers exactly as the picture does.
TEST(CodecColourReduction, DitheringA32BitSourceMatchesIts24BitPicture) {
    TestImage image = PhotoLike(45, 9, 8);
    std::vector<uint8_t> wide;
    for (size_t i = 0; i < image.pixels.size(); i += 3)
        wide.insert(wide.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], 0x55});
    // Width, height and row order carry over from the 24-bit view; only the depth, the pixels and
    // the stride change. The fourth byte of each pixel is 0x55, so the results match only if it
    // plays no part.
    ImageView source = View24(image);
    source.bitCount = 32;
    source.rows = wide.data();
    source.stride = size_t(image.width) * 4;
    std::mt19937 random(31);
    ColourTable table;
    for (auto& entry : table)
        entry = RgbQuad{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    Target fromWide(image.width, image.height);
    Target fromPicture(image.width, image.height);
    ASSERT_TRUE(ReduceToTable(source, table, fromWide.view, Dither::Yes).Ok());
    ASSERT_TRUE(ReduceToTable(View24(image), table, fromPicture.view, Dither::Yes).Ok());
    EXPECT_EQ(fromWide.pixels, fromPicture.pixels);
}

TEST(CodecColourReduction, MismatchedViewsAreRefused) {
    TestImage image = Gradient24(8, 8);
    ColourTable table{};
    Target small(7, 8);
    EXPECT_EQ(ReduceToTable(View24(image), table, small.view, Dither::No).Error(), kBadParameter);
    Target target(8, 8);
    // The sizes agree this time, so the depth of the target alone causes the refusal.
    target.view.bitCount = 24;
    EXPECT_EQ(ReduceToTable(View24(image), table, target.view, Dither::Yes).Error(), kBadParameter);
    // The first byte still holds its fill value, so the refusal came before anything was written
    // there.
    EXPECT_EQ(small.pixels[0], 0xBB);
}

} // namespace
} // namespace codec
