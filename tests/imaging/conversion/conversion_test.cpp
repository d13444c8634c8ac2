// Colour conversion: the small colour functions, identity palettes, and each branch of
// ConvertDibToSurface in place and replacing the source.

#include "imaging/conversion/colour_tools.h"
#include "imaging/conversion/convert_dib.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/image_fixture.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using testing::GetPixel;
using testing::Layout;
using testing::MakeImage;
using testing::PutPixel;

// A null image is packed as 5-5-5, the same as a 16-bit image without masks.
TEST(ColorTo16Bit, MagentaInBothLayouts) {
    GlobalPtr<PackedDib> wide = MakeImage(1, 1, 16, Layout::Bits565);
    GlobalPtr<PackedDib> narrow = MakeImage(1, 1, 16);
    EXPECT_EQ(ColorTo16Bit(0x00FF00FF, wide.get()), 0xF81Fu);
    EXPECT_EQ(ColorTo16Bit(0x00FF00FF, narrow.get()), 0x7C1Fu);
    EXPECT_EQ(ColorTo16Bit(0x00FF00FF, nullptr), 0x7C1Fu);
    // Three different channels expose a swap that magenta would hide. The low bits are cut, not
    // rounded: 0x12 gives 2, 0xFC gives 63 and 0x80 gives 16, which pack to 0x17F0.
    EXPECT_EQ(ColorTo16Bit(base::Rgb(0x12, 0xFC, 0x80), wide.get()),
              (0x12u >> 3 << 11) | (0xFCu >> 2 << 5) | (0x80u >> 3));
}

TEST(NearestPaletteIndex, SmallestSumOfDifferencesLowerIndexOnATie) {
    GlobalPtr<PackedDib> image = MakeImage(1, 1, 8);
    // The filler colour is far from the colours looked up, at a sum of 290 from (100, 105, 105),
    // so only entries 20, 30 and 40 can win.
    for (int index = 0; index < 256; ++index)
        testing::SetEntry(image.get(), index, 200, 200, 200);
    testing::SetEntry(image.get(), 40, 100, 100, 100);
    testing::SetEntry(image.get(), 30, 100, 100, 110);
    testing::SetEntry(image.get(), 20, 100, 110, 100);
    // Both 30 and 20 are 10 away from (100, 105, 105) in sum; 40 is 10 away too: 20 wins.
    EXPECT_EQ(NearestPaletteIndex(image.get(), base::Rgb(100, 105, 105)), 20);
    // The sums are now 1 for entry 40, 9 for entry 30 and 11 for entry 20, so the closest entry
    // wins although its index is the highest of the three.
    EXPECT_EQ(NearestPaletteIndex(image.get(), base::Rgb(100, 100, 101)), 40);
    // A palette index names its entry whatever its colour; one past the table is entry 0.
    EXPECT_EQ(NearestPaletteIndex(image.get(), gdi::PaletteIndex(40)), 40);
    EXPECT_EQ(NearestPaletteIndex(image.get(), gdi::PaletteIndex(300)), 0);
    GlobalPtr<PackedDib> deep = MakeImage(1, 1, 24);
    // An image without a colour table has nothing to search, and neither has a null one: both
    // answer 0 and not an error, so the caller cannot tell this from a real match at entry 0.
    EXPECT_EQ(NearestPaletteIndex(deep.get(), base::Rgb(1, 2, 3)), 0);
    EXPECT_EQ(NearestPaletteIndex(nullptr, base::Rgb(1, 2, 3)), 0);
}

TEST(FillStaticColors, OnlyOnAnEightBitDisplay) {
    std::array<RgbQuad, 256> table;
    // A marker colour: an entry that still holds it afterwards was not written.
    table.fill(RgbQuad{9, 9, 9, 0});
    {
        // The inner block ends this display before the palette display is installed.
        base::ScopedDisplay display(testing::TrueColourDisplay(24));
        FillStaticColors(table);
        EXPECT_EQ(table[0], (RgbQuad{9, 9, 9, 0}));
    }
    base::ScopedDisplay display(base::DisplayDescription::PaletteDisplay());
    gdi::ResetSystemPalette();
    FillStaticColors(table);
    const auto& system = base::CurrentDisplay()->systemPalette;
    // The static colours are the first ten and the last ten entries. These four indexes are the
    // ends of both ranges, and 10 and 245 below are their free neighbours, which must keep the
    // marker.
    for (int index : {0, 9, 246, 255}) {
        SCOPED_TRACE(index);
        // The system palette stores red first and RgbQuad blue first, so the channels are matched
        // by name and not by position.
        EXPECT_EQ(table[index], (RgbQuad{system[index].blue, system[index].green, system[index].red, 0}));
    }
    EXPECT_EQ(table[10], (RgbQuad{9, 9, 9, 0}));
    EXPECT_EQ(table[245], (RgbQuad{9, 9, 9, 0}));
}

// Reads all 256 entries back for comparison. The count is checked with EXPECT because a fatal
// assertion cannot be used in a function that returns a value.
std::array<base::PaletteEntry, 256> PaletteEntries(gdi::HPALETTE palette) {
    std::array<base::PaletteEntry, 256> entries{};
    EXPECT_EQ(gdi::GetPaletteEntries(palette, 0, entries), 256u);
    return entries;
}

TEST(CreateIdentityPalette, PaletteDeviceWithStaticColours) {
    base::ScopedDisplay display(base::DisplayDescription::PaletteDisplay());
    gdi::ResetSystemPalette();
    std::array<RgbQuad, 256> table;
    // Blue 50, green 60, red 70 in RgbQuad order, which becomes {70, 60, 50} in a palette entry.
    // The values differ so that an unswapped copy fails.
    table.fill(RgbQuad{50, 60, 70, 0});
    gdi::HPALETTE palette = CreateIdentityPalette(table);
    ASSERT_TRUE(palette);
    auto entries = PaletteEntries(palette);
    const auto& system = base::CurrentDisplay()->systemPalette;
    EXPECT_EQ(entries[0], (base::PaletteEntry{system[0].red, system[0].green, system[0].blue, 0}));
    EXPECT_EQ(entries[255], (base::PaletteEntry{system[255].red, system[255].green, system[255].blue, 0}));
    EXPECT_EQ(entries[9].flags, 0);
    // Free entries carry PC_NOCOLLAPSE, which asks the system to give the colour a slot of its own
    // and not fold it into an equal colour already there. Static entries have no flag, since they
    // are meant to coincide with the system's.
    EXPECT_EQ(entries[10], (base::PaletteEntry{70, 60, 50, gdi::PC_NOCOLLAPSE}));
    EXPECT_EQ(entries[245].flags, gdi::PC_NOCOLLAPSE);
    EXPECT_EQ(entries[246].flags, 0);
    gdi::DeleteObject(palette);
}

TEST(CreateIdentityPalette, PaletteDeviceWithoutStaticColours) {
    base::ScopedDisplay display(base::DisplayDescription::PaletteDisplay());
    gdi::ResetSystemPalette();
    gdi::HDC screen = gdi::CreateCompatibleDC(gdi::HDC());
    // The call returns the previous setting, so the assertion also confirms that the test starts
    // from the usual state with static colours.
    ASSERT_EQ(gdi::SetSystemPaletteUse(screen, gdi::SYSPAL_NOSTATIC), gdi::SYSPAL_STATIC);
    std::array<RgbQuad, 256> table;
    table.fill(RgbQuad{50, 60, 70, 0});
    gdi::HPALETTE palette = CreateIdentityPalette(table);
    auto entries = PaletteEntries(palette);
    // Without static colours only the two ends stay reserved, as black and white. Neither is in
    // the table, so they come from the function, and entries 1 to 254 are free.
    EXPECT_EQ(entries[0], (base::PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(entries[255], (base::PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(entries[1], (base::PaletteEntry{70, 60, 50, gdi::PC_NOCOLLAPSE}));
    EXPECT_EQ(entries[254].flags, gdi::PC_NOCOLLAPSE);
    gdi::DeleteObject(palette);
    gdi::DeleteDC(screen);
    // The system palette is shared, not part of the context or palette just deleted, so it is put
    // back for the tests that follow.
    gdi::ResetSystemPalette();
}

TEST(CreateIdentityPalette, OtherDevicesKeepTheTable) {
    base::ScopedDisplay display(testing::TrueColourDisplay(24));
    std::array<RgbQuad, 256> table;
    table.fill(RgbQuad{50, 60, 70, 0});
    gdi::HPALETTE palette = CreateIdentityPalette(table);
    auto entries = PaletteEntries(palette);
    // Off a palette device nothing is reserved: entry 0 comes from the table too, and no entry is
    // flagged.
    EXPECT_EQ(entries[0], (base::PaletteEntry{70, 60, 50, 0}));
    EXPECT_EQ(entries[128], (base::PaletteEntry{70, 60, 50, 0}));
    gdi::DeleteObject(palette);
}

// An 8-bit source of 4 x 2 whose pixels are 0, 5, 9, 10, 100, 245, 246, 255 and a destination with
// the same table.
struct IndexedPair {
    GlobalPtr<PackedDib> source = MakeImage(4, 2, 8);
    GlobalPtr<PackedDib> destination = MakeImage(4, 2, 8);
    // The values sit on the edges of the ranges: 0, 5, 9 and 246, 255 are static entries, while
    // 10, 100 and 245 are free ones. Value i lies at (i % 4, i / 4), so 100 is at (0, 1).
    static constexpr uint8_t kValues[8] = {0, 5, 9, 10, 100, 245, 246, 255};
    IndexedPair() {
        testing::FillDistinctTable(source.get());
        testing::FillDistinctTable(destination.get());
        for (int i = 0; i < 8; ++i)
            PutPixel(source.get(), i % 4, i / 4, kValues[i]);
    }
    // The image handed back by the last successful Convert. It is empty when the conversion
    // succeeded without needing a new image.
    GlobalPtr<PackedDib> copy;
    // Converts source towards destination without dithering. The result is reduced to an error
    // code so that tests can compare it directly, while the returned image is kept in copy.
    base::Result<void> Convert(ConvertMode mode) {
        base::Result<GlobalPtr<PackedDib>> converted =
            ConvertDibToSurface(destination.get(), DibBits(destination.get()), source.get(),
                                DibBits(source.get()), mode, codec::Dither::No);
        if (!converted)
            return base::Failure{converted.Error()};
        copy = std::move(converted).Value();
        return {};
    }
};

TEST(ConvertDibToSurface, EqualTablesCopyInPlaceAndChangeNothingOtherwise) {
    IndexedPair pair;
    EXPECT_EQ(pair.Convert(ConvertMode::ReplaceSource).Error(), kNoError);
    // Equal tables leave nothing to convert, so replacing succeeds with no copy. The destination
    // is not written either: (0, 1) is still 0 where the source has 100.
    EXPECT_FALSE(pair.copy);
    EXPECT_EQ(GetPixel(pair.destination.get(), 0, 1), 0u);
    EXPECT_EQ(pair.Convert(ConvertMode::InPlace).Error(), kNoError);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetPixel(pair.destination.get(), i % 4, i / 4), IndexedPair::kValues[i]);
}

TEST(ConvertDibToSurface, TablesDifferingInAStaticColourAreRemapped) {
    IndexedPair pair;
    // Entry 3 of the destination differs; the source's colour of value 5 is the destination's
    // entry 200's colour, and values 10-245 are never touched.
    testing::SetEntry(pair.destination.get(), 3, 1, 2, 3);
    // Taken by value from the destination and then given to the source's entry 5. A pixel of 5
    // therefore finds its exact colour at 200, while 0, 9, 246 and 255 find theirs under their old
    // index.
    RgbQuad moved = DibColorTable(pair.destination.get())[200];
    DibColorTable(pair.source.get())[5] = moved;
    EXPECT_EQ(pair.Convert(ConvertMode::InPlace).Error(), kNoError);
    const uint8_t expected[8] = {0, 200, 9, 10, 100, 245, 246, 255};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The source is checked as well because this branch remaps its pixels too. Its table has
        // to follow, as the last check shows, or the new indexes would name the wrong colours.
        EXPECT_EQ(GetPixel(pair.source.get(), i % 4, i / 4), expected[i]);
        EXPECT_EQ(GetPixel(pair.destination.get(), i % 4, i / 4), expected[i]);
    }
    EXPECT_EQ(DibColorTable(pair.source.get())[3], DibColorTable(pair.destination.get())[3]);
}

TEST(ConvertDibToSurface, TablesDifferingInAFreeEntryAreReduced) {
    IndexedPair pair;
    // The destination has no entry 100 colour any more: pixel 100 goes to the entry nearest to it.
    RgbQuad old = DibColorTable(pair.source.get())[100];
    // Entry 100 is a free one, so remapping the static values alone cannot settle the difference.
    // The old colour was saved from the source first, since it is what the pixel must be matched
    // by.
    testing::SetEntry(pair.destination.get(), 100, 0, 0, 0);
    EXPECT_EQ(pair.Convert(ConvertMode::InPlace).Error(), kNoError);
    uint32_t value = GetPixel(pair.destination.get(), 0, 1);
    std::span<const codec::RgbQuad, 256> table(
        reinterpret_cast<const codec::RgbQuad*>(DibColorTable(pair.destination.get())), 256);
    // The expected index is worked out with the codec's own nearest-colour search over the
    // destination's table and not written as a number, so it follows the table that the fixture
    // fills in.
    codec::NearestColourFinder nearest(table);
    EXPECT_NE(value, 100u);
    EXPECT_EQ(value, nearest.Nearest(old.rgbRed, old.rgbGreen, old.rgbBlue));
    // Pixels whose colours are still in the table keep their index.
    EXPECT_EQ(GetPixel(pair.destination.get(), 1, 1), 245u);
}

struct DeepCase {
    const char* name;
    int sourceDepth;
    Layout sourceLayout;
    // Pixels here and in expected are stored values in the layout beside them, not ColorRefs.
    uint32_t sourcePixel;
    int destinationDepth;
    Layout destinationLayout;
    uint32_t expected;
};

TEST(ConvertDibToSurface, DeepFormatsInPlace) {
    // Narrowing cuts low bits, and widening repeats the high ones: a 5-bit 16 becomes 0x80 | 4 =
    // 0x84, and 31 becomes 0xFF. Between the 16-bit layouts green gains a bit the same way, so
    // 0x7FFF turns into 0xFFFF and not 0xFFDF.
    const DeepCase cases[] = {
        {"24 to 5-6-5", 24, Layout::Rgb, 0x12FC80, 16, Layout::Bits565,
         (0x12u >> 3 << 11) | (0xFCu >> 2 << 5) | (0x80u >> 3)},
        {"24 to 5-5-5", 24, Layout::Rgb, 0x12FC80, 16, Layout::Rgb,
         (0x12u >> 3 << 10) | (0xFCu >> 3 << 5) | (0x80u >> 3)},
        {"5-6-5 to 24", 16, Layout::Bits565, 0xF81F, 24, Layout::Rgb, 0xFF00FF},
        {"5-5-5 to 24", 16, Layout::Rgb, 0x7C00 | 0x10, 24, Layout::Rgb, 0xFF0084},
        {"5-5-5 to 5-6-5", 16, Layout::Rgb, 0x7FFF, 16, Layout::Bits565, 0xFFFF},
        {"5-6-5 to 5-5-5", 16, Layout::Bits565, 0xF81F, 16, Layout::Rgb, 0x7C1F},
        {"5-5-5 with masks to 5-5-5", 16, Layout::Bits555, 0x1234, 16, Layout::Rgb, 0x1234},
        {"24 to 24", 24, Layout::Rgb, 0xABCDEF, 24, Layout::Rgb, 0xABCDEF},
    };
    for (const DeepCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Three pixels make rows that need padding to four bytes: 9 bytes become 12 at 24 bits,
        // and 6 become 8 at 16 bits. The marked pixel is the last of the second row, so a wrong
        // stride would miss it.
        GlobalPtr<PackedDib> source = MakeImage(3, 2, row.sourceDepth, row.sourceLayout);
        GlobalPtr<PackedDib> destination = MakeImage(3, 2, row.destinationDepth, row.destinationLayout);
        PutPixel(source.get(), 2, 1, row.sourcePixel);
        ASSERT_EQ(ConvertDibToSurface(destination.get(), DibBits(destination.get()), source.get(),
                                      DibBits(source.get()), ConvertMode::InPlace, codec::Dither::No)
                      .Error(),
                  kNoError);
        EXPECT_EQ(GetPixel(destination.get(), 2, 1), row.expected);
        EXPECT_EQ(GetPixel(destination.get(), 0, 0), 0u);
    }
}

TEST(ConvertDibToSurface, EightBitExpandsToSixteenAndTwentyFour) {
    GlobalPtr<PackedDib> source = MakeImage(2, 2, 8);
    // The three channels differ at each width. Entry 7 packs to 0xFC01 in 5-6-5 and to 0x7E01 in
    // 5-5-5, and stays 0xFF8008 at 24 bits.
    testing::SetEntry(source.get(), 7, 0xFF, 0x80, 0x08);
    PutPixel(source.get(), 1, 0, 7);
    for (auto [depth, layout, expected] :
         {std::tuple{16, Layout::Bits565, (0xFFu >> 3 << 11) | (0x80u >> 2 << 5) | (0x08u >> 3)},
          std::tuple{16, Layout::Rgb, (0xFFu >> 3 << 10) | (0x80u >> 3 << 5) | (0x08u >> 3)},
          std::tuple{24, Layout::Rgb, 0xFF8008u}}) {
        SCOPED_TRACE(depth);
        GlobalPtr<PackedDib> destination = MakeImage(2, 2, depth, layout);
        ASSERT_EQ(ConvertDibToSurface(destination.get(), DibBits(destination.get()), source.get(),
                                      DibBits(source.get()), ConvertMode::InPlace, codec::Dither::No)
                      .Error(),
                  kNoError);
        EXPECT_EQ(GetPixel(destination.get(), 1, 0), expected);
    }
    GlobalPtr<PackedDib> deep = MakeImage(2, 2, 24);
    GlobalPtr<PackedDib> target = MakeImage(2, 2, 24);
    // Called directly, the expansion accepts only an 8-bit source. A 24-bit one has no indexes to
    // look up and is refused.
    EXPECT_EQ(ExpandFrom8Bit(target.get(), DibBits(target.get()), deep.get(), DibBits(deep.get())).Error(),
              ErrUnsupportedColorDepth);
}

TEST(ConvertDibToSurface, DeepSourceReducedToTheDestinationsTable) {
    GlobalPtr<PackedDib> source = MakeImage(2, 1, 24);
    GlobalPtr<PackedDib> destination = MakeImage(2, 1, 8);
    testing::SetEntry(destination.get(), 42, 0x10, 0x20, 0x30);
    testing::SetEntry(destination.get(), 43, 0xF0, 0xE0, 0xD0);
    for (int index = 0; index < 256; ++index) {
        if (index != 42 && index != 43)
            testing::SetEntry(destination.get(), index, 0x80, 0x00, 0x80);
    }
    // Each pixel is one step per channel away from its entry, so it has no exact match and must go
    // to the nearest: 0x112131 to entry 42 and 0xEFDFCF to entry 43.
    PutPixel(source.get(), 0, 0, 0x112131);
    PutPixel(source.get(), 1, 0, 0xEFDFCF);
    ASSERT_EQ(ConvertDibToSurface(destination.get(), DibBits(destination.get()), source.get(),
                                  DibBits(source.get()), ConvertMode::InPlace, codec::Dither::No)
                  .Error(),
              kNoError);
    EXPECT_EQ(GetPixel(destination.get(), 0, 0), 42u);
    EXPECT_EQ(GetPixel(destination.get(), 1, 0), 43u);
}

TEST(ConvertDibToSurface, ReplacingHandsBackACopyAndKeepsTheSource) {
    GlobalPtr<PackedDib> destination = MakeImage(2, 2, 24);
    GlobalPtr<PackedDib> original = MakeImage(2, 2, 16, Layout::Bits565);
    PutPixel(original.get(), 0, 1, 0x07E0);
    size_t blocks = base::GlobalBlockCount();
    base::Result<GlobalPtr<PackedDib>> converted =
        ConvertDibToSurface(destination.get(), nullptr, original.get(), DibBits(original.get()),
                            ConvertMode::ReplaceSource, codec::Dither::No);
    ASSERT_TRUE(converted.Ok());
    // Success alone is not enough, since a conversion that has nothing to do also succeeds, with
    // an empty pointer.
    ASSERT_TRUE(*converted);
    PackedDib* copy = converted->get();
    EXPECT_EQ(copy->bmiHeader.biBitCount, 24);
    EXPECT_EQ(copy->bmiHeader.biCompression, kBiRgb);
    EXPECT_EQ(GetPixel(copy, 0, 1), 0x00FF00u);
    // The source is untouched and still there; only the copy is new.
    EXPECT_EQ(GetPixel(original.get(), 0, 1), 0x07E0u);
    EXPECT_EQ(base::GlobalBlockCount(), blocks + 1);
}

TEST(ConvertDibToSurface, ReplacingIntoEightBitsCarriesTheTable) {
    GlobalPtr<PackedDib> destination = MakeImage(2, 2, 8);
    testing::FillDistinctTable(destination.get());
    GlobalPtr<PackedDib> source = MakeImage(2, 2, 16, Layout::Bits565);
    base::Result<GlobalPtr<PackedDib>> converted =
        ConvertDibToSurface(destination.get(), nullptr, source.get(), DibBits(source.get()),
                            ConvertMode::ReplaceSource, codec::Dither::Yes);
    ASSERT_TRUE(converted.Ok());
    GlobalPtr<PackedDib> copy = std::move(converted).Value();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->bmiHeader.biBitCount, 8);
    // The copy's pixels are indexes into the destination's table, so the copy must carry that
    // table to be readable by itself.
    EXPECT_EQ(DibColorTable(copy.get())[77], DibColorTable(destination.get())[77]);
}

TEST(BuildOptimizedPalette, OwnTableOrTheImagesColoursAmongTheFreeEntries) {
    base::ScopedDisplay display(testing::TrueColourDisplay(24));
    std::array<RgbQuad, 256> table{};
    GlobalPtr<PackedDib> indexed = MakeImage(1, 1, 8);
    testing::FillDistinctTable(indexed.get());
    ASSERT_EQ(BuildOptimizedPalette(indexed.get(), table).Error(), kNoError);
    EXPECT_EQ(table[33], DibColorTable(indexed.get())[33]);
    GlobalPtr<PackedDib> deep = MakeImage(2, 1, 24);
    PutPixel(deep.get(), 0, 0, 0x102030);
    PutPixel(deep.get(), 1, 0, 0x405060);
    // Every byte is set to 1, including the reserved one, so entries left over from the first call
    // or never written cannot pass for the expected black ends.
    table.fill(RgbQuad{1, 1, 1, 1});
    ASSERT_EQ(BuildOptimizedPalette(deep.get(), table).Error(), kNoError);
    // No static colours on a 24-bit display: the ends are black.
    EXPECT_EQ(table[0], (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(table[255], (RgbQuad{0, 0, 0, 0}));
    bool first = false, second = false;
    // The place of a colour among the free entries is not fixed, so both are searched for. Blue
    // comes first in RgbQuad, which makes pixel 0x102030 the entry {0x30, 0x20, 0x10, 0}.
    for (int index = 10; index <= 245; ++index) {
        first |= table[index] == RgbQuad{0x30, 0x20, 0x10, 0};
        second |= table[index] == RgbQuad{0x60, 0x50, 0x40, 0};
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

} // namespace
} // namespace imaging
