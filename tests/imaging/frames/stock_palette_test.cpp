/*
 * Pins down the built-in 256-colour palette and the colour tables made from it. Stock() reads the
 * palette in place, and the table tests use it as the reference for what StockPaletteTable
 * returns. Those tests set a ScopedDisplay first, since a palette display replaces the entries at
 * both ends with its own static colours. The tables are blocks owned by the caller, and converting
 * does not use up the palette itself.
 */
#include "imaging/frames/stock_palette.h"

#include "imaging/frames/global_ptr.h"
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace imaging;

namespace {

// Packs the colour as 0xRRGGBB and leaves out the flags: entry 9, with red 0xA4, green 0xC8 and
// blue 0xF0, gives 0xA4C8F0.
uint32_t RgbOf(const base::PaletteEntry& entry) {
    return (uint32_t{entry.red} << 16) | (uint32_t{entry.green} << 8) | entry.blue;
}

const RiffPalette& Stock() {
    const RiffPalette* stock = FindPaletteResource("STOCKPAL", "PALETTE");
    EXPECT_NE(stock, nullptr);
    return *stock;
}

} // namespace

TEST(StockPalette, HeaderAsInAPaletteFile) {
    const RiffPalette& stock = Stock();
    EXPECT_EQ(std::memcmp(stock.riffTag, "RIFF", 4), 0);
    // The data chunk holds 4 bytes of version and count plus 256 × 4 of entries, 1028 in all;
    // riffSize adds the form type and the chunk's tag and size, 4 + 8 + 1028 = 1040.
    EXPECT_EQ(stock.riffSize, 1040u);
    EXPECT_EQ(std::memcmp(stock.formType, "PAL ", 4), 0);
    EXPECT_EQ(std::memcmp(stock.dataTag, "data", 4), 0);
    EXPECT_EQ(stock.dataSize, 1028u);
    EXPECT_EQ(stock.palVersion, 0x300);
    EXPECT_EQ(stock.palNumEntries, 256);
    // Name and type must both match; one of them alone finds nothing.
    EXPECT_EQ(FindPaletteResource("STOCKPAL", "BITMAP"), nullptr);
    EXPECT_EQ(FindPaletteResource("OTHERPAL", "PALETTE"), nullptr);
}

TEST(StockPalette, FixedEntriesFlagsAndDistinctColours) {
    struct Row {
        int index;
        uint32_t rgb;
    };
    const Row rows[] = {
        {0, 0x000000},   {1, 0xBF0000},   {2, 0x00BF00},   {3, 0xBFBF00},   {4, 0x0000BF},   {5, 0xBF00BF},
        {6, 0x00BFBF},   {7, 0xC0C0C0},   {8, 0xC0DCC0},   {9, 0xA4C8F0},   {10, 0x818181},  {11, 0x818182},
        {244, 0x818183}, {245, 0x818184}, {246, 0xFFFBF0}, {247, 0xA0A0A4}, {248, 0x808080}, {249, 0xFF0000},
        {250, 0x00FF00}, {251, 0xFFFF00}, {252, 0x0000FF}, {253, 0xFF00FF}, {254, 0x00FFFF}, {255, 0xFFFFFF},
        {12, 0x190020},  {13, 0x000060},  {14, 0x000D40},  {15, 0x001A00},  {16, 0x001F00},  {17, 0x190500},
        {18, 0x4C0000},  {19, 0x4C0100},  {128, 0xFFFFC4}, {129, 0xFFFDE4}, {130, 0xFFEAFF}, {131, 0xFFF7C4},
        {132, 0xF2F2F2}, {133, 0xF2E5FF}, {134, 0xD8F8FF}, {135, 0xD8FFD1}, {236, 0x000001}, {237, 0x000040},
        {238, 0x000620}, {239, 0x001300}, {240, 0x000C00}, {241, 0x190000}, {242, 0x330000}, {243, 0x320000},
    };
    const RiffPalette& stock = Stock();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(RgbOf(stock.palPalEntry[row.index]), row.rgb);
    }
    // A set drops duplicates, so two equal colours would leave fewer than 256. Entries 10, 11, 244
    // and 245 differ in their blue value alone.
    std::set<uint32_t> colours;
    for (const base::PaletteEntry& entry : stock.palPalEntry) {
        EXPECT_EQ(entry.flags, 0);
        colours.insert(RgbOf(entry));
    }
    EXPECT_EQ(colours.size(), 256u);
}

TEST(StockPaletteTable, ConvertsAFreshCopyEachTime) {
    base::ScopedDisplay scoped(base::DisplayDescription{});
    size_t blocksBefore = base::GlobalBlockCount();
    base::Result<GlobalPtr<RgbQuad>> first = StockPaletteTable();
    base::Result<GlobalPtr<RgbQuad>> second = StockPaletteTable();
    ASSERT_TRUE(first.Ok() && second.Ok());
    GlobalPtr<RgbQuad> a = std::move(first).Value();
    GlobalPtr<RgbQuad> b = std::move(second).Value();
    EXPECT_NE(a.get(), b.get());
    // Only the two tables are left; the copies of the palette were freed.
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 2);
    const RiffPalette& stock = Stock();
    for (int i = 0; i < 256; ++i) {
        const base::PaletteEntry& c = stock.palPalEntry[i];
        ASSERT_EQ(a.get()[i], (RgbQuad{c.blue, c.green, c.red, 0})) << "entry " << i;
    }
    EXPECT_EQ(std::memcmp(a.get(), b.get(), kColorTableSize), 0);
}

TEST(StockPaletteTable, PaletteDisplayGivesItsStaticColours) {
    base::DisplayDescription display = base::DisplayDescription::PaletteDisplay();
    base::ScopedDisplay scoped(display);
    base::Result<GlobalPtr<RgbQuad>> table = StockPaletteTable();
    ASSERT_TRUE(table.Ok());
    GlobalPtr<RgbQuad> owned = std::move(table).Value();
    // The system palette's static colours differ from the stock palette's at entry 1.
    EXPECT_EQ(owned.get()[1], (RgbQuad{0x00, 0x00, 0x80, 0}));
    EXPECT_EQ(owned.get()[9], (RgbQuad{0xF0, 0xCA, 0xA6, 0}));
    // Entry 128 lies outside the ten static entries at either end, so it keeps the stock colour on
    // a palette display too.
    const base::PaletteEntry& middle = Stock().palPalEntry[128];
    EXPECT_EQ(owned.get()[128], (RgbQuad{middle.blue, middle.green, middle.red, 0}));
}
