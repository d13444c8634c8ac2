/*
 * Covers two ways for colours to reach a colour table: RiffToColorTable consumes a palette block
 * and hands over a new table, while PaletteToColorTable writes into the table of an 8-bit frame
 * that already exists. The result of the first depends on the current display, so the tests that
 * compare its entries put a ScopedDisplay in place before converting. When a conversion is
 * refused, ownership of the palette comes back in the handover, which the tests follow through
 * Returned() and the count of live blocks.
 */
#include "imaging/frames/riff_palette.h"

#include "frame_fixture.h"
#include "imaging/frames/stock_palette.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace imaging;

namespace {

// Red equals the index, so a misplaced entry shows at once. Blue wraps in eight bits: Colour(100)
// is red 100, green 155, blue 300 - 256 = 44. The flags are non-zero to show that they do not
// reach a table's reserved byte.
base::PaletteEntry Colour(int i) {
    return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0x04};
}

// A RiffPalette block of the given size (at least 1048 to hold the entries) whose entries are
// Colour(i) with flags set, and whose header is all zeros.
RiffPalette* MakeRiffBlock(size_t size = kRiffPaletteSize) {
    // Takes one lock and leaves it held. The raw pointer carries ownership, so the caller must
    // wrap it in a GlobalPtr or free it.
    auto* bytes = static_cast<uint8_t*>(base::GlobalLock(base::GlobalAlloc(size, base::Fill::Zeroed)));
    auto* riff = reinterpret_cast<RiffPalette*>(bytes);
    if (size >= kRiffPaletteSize) {
        for (int i = 0; i < 256; ++i)
            riff->palPalEntry[i] = Colour(i);
    }
    return riff;
}

// A palette display whose static colours are easy to tell from the palette's.
base::DisplayDescription MarkedPaletteDisplay() {
    base::DisplayDescription display = base::DisplayDescription::PaletteDisplay();
    // Green carries the index. Colour(i) has red 0xAB only at 171, outside the static ranges, so a
    // static entry cannot pass for one of the palette's.
    for (int i = 0; i < 256; ++i)
        display.systemPalette[i] = {0xAB, static_cast<uint8_t>(i), 0xCD, 0};
    return display;
}

} // namespace

TEST(RiffToColorTable, KeepsEveryEntryOnDeepDisplays) {
    for (base::DisplayDescription display :
         {base::DisplayDescription{}, base::DisplayDescription::HighColourDisplay(true)}) {
        SCOPED_TRACE(display.bitsPerPixel);
        base::ScopedDisplay scoped(display);
        // Counted before the palette block is made, so one block more at the end stands for the
        // table alone.
        size_t blocksBefore = base::GlobalBlockCount();
        ColorTableHandover table = RiffToColorTable(GlobalPtr<RiffPalette>(MakeRiffBlock()));
        ASSERT_TRUE(table.Ok());
        GlobalPtr<RgbQuad> owned = std::move(table).Value();
        // The palette was taken: only the table is left.
        EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 1);
        EXPECT_EQ(base::GlobalSize(base::GlobalHandle(owned.get())), kColorTableSize);
        for (int i = 0; i < 256; ++i) {
            base::PaletteEntry c = Colour(i);
            // RgbQuad starts with blue: Colour(1), with red 1, green 254 and blue 3, becomes {3,
            // 254, 1, 0}.
            ASSERT_EQ(owned.get()[i], (RgbQuad{c.blue, c.green, c.red, 0})) << "entry " << i;
        }
    }
}

TEST(RiffToColorTable, PaletteDisplayPutsInItsStaticColours) {
    base::DisplayDescription display = MarkedPaletteDisplay();
    base::ScopedDisplay scoped(display);
    ColorTableHandover table = RiffToColorTable(GlobalPtr<RiffPalette>(MakeRiffBlock()));
    ASSERT_TRUE(table.Ok());
    GlobalPtr<RgbQuad> owned = std::move(table).Value();
    for (int i = 0; i < 256; ++i) {
        // Ten entries at either end, 0 to 9 and 246 to 255, come from the display; the 236 between
        // them keep the palette's colours.
        bool isStatic = i < 10 || i >= 246;
        base::PaletteEntry c = isStatic ? display.systemPalette[i] : Colour(i);
        ASSERT_EQ(owned.get()[i], (RgbQuad{c.blue, c.green, c.red, 0})) << "entry " << i;
    }
}

TEST(RiffToColorTable, ZeroHeaderConvertsLikeTheStockPalette) {
    base::ScopedDisplay scoped(MarkedPaletteDisplay());
    RiffPalette* zeroHeader = MakeRiffBlock();
    const RiffPalette* stock = FindPaletteResource(kStockPaletteName, kPaletteResourceType);
    ASSERT_NE(stock, nullptr);
    // Only the entries are copied and the header stays zero, so equal tables show that the
    // conversion does not depend on the tags, sizes or entry count. Both conversions run under the
    // same display.
    std::copy(std::begin(stock->palPalEntry), std::end(stock->palPalEntry), zeroHeader->palPalEntry);
    ColorTableHandover fromZeroHeader = RiffToColorTable(GlobalPtr<RiffPalette>(zeroHeader));
    base::Result<GlobalPtr<RgbQuad>> fromStock = StockPaletteTable();
    ASSERT_TRUE(fromZeroHeader.Ok() && fromStock.Ok());
    GlobalPtr<RgbQuad> a = std::move(fromZeroHeader).Value();
    GlobalPtr<RgbQuad> b = std::move(fromStock).Value();
    EXPECT_EQ(std::memcmp(a.get(), b.get(), kColorTableSize), 0);
}

TEST(RiffToColorTable, NullPaletteAndShortBlocks) {
    ColorTableHandover none = RiffToColorTable(GlobalPtr<RiffPalette>());
    // A null palette counts as success with a null table, so a caller must test the value as well
    // as Ok().
    ASSERT_TRUE(none.Ok());
    EXPECT_EQ(none.Value(), nullptr);

    // A block one byte short of a palette is refused and comes back to the caller.
    size_t blocksBefore = base::GlobalBlockCount();
    RiffPalette* shortBlock = MakeRiffBlock(kRiffPaletteSize - 1);
    ColorTableHandover refused = RiffToColorTable(GlobalPtr<RiffPalette>(shortBlock));
    EXPECT_EQ(refused.Error(), ErrInvalidDib);
    EXPECT_EQ(refused.Returned().get(), shortBlock);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 1);
    EXPECT_EQ(FreeGlobalPtr(refused.Returned().release()), 1);

    // A pointer into a block, and memory that is no block, are refused too; they come back as
    // they went.
    RiffPalette* riff = MakeRiffBlock(2048);
    auto* interior = reinterpret_cast<RiffPalette*>(reinterpret_cast<uint8_t*>(riff) + 4);
    ColorTableHandover intoBlock = RiffToColorTable(GlobalPtr<RiffPalette>(interior));
    EXPECT_EQ(intoBlock.Error(), ErrInvalidDib);
    // release() empties the owner, so riff remains the one pointer through which the block is
    // freed further down.
    EXPECT_EQ(intoBlock.Returned().release(), interior);
    RiffPalette onStack{};
    ColorTableHandover noBlock = RiffToColorTable(GlobalPtr<RiffPalette>(&onStack));
    EXPECT_EQ(noBlock.Error(), ErrInvalidDib);
    EXPECT_EQ(noBlock.Returned().release(), &onStack);
    // The entries of a whole block are there for any reader.
    base::Result<std::span<const base::PaletteEntry, 256>> entries = RiffPaletteEntries(riff);
    ASSERT_TRUE(entries.Ok());
    EXPECT_EQ((*entries)[255], Colour(255));
    EXPECT_EQ(RiffPaletteEntries(interior).Error(), ErrInvalidDib);
    EXPECT_EQ(FreeGlobalPtr(riff), 1);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

namespace {

class FakePalette final : public PaletteSource {
public:
    explicit FakePalette(size_t count) {
        for (size_t i = 0; i < count; ++i)
            m_entries.push_back(Colour(static_cast<int>(i % 256)));
    }
    size_t EntryCount() const override { return m_entries.size(); }
    // Copies from first until either side runs out and returns the number copied: 255 entries read
    // into a span of 256 give 255, and a first at or past the end gives 0.
    size_t Entries(size_t first, std::span<base::PaletteEntry> out) const override {
        size_t copied = 0;
        for (; copied < out.size() && first + copied < m_entries.size(); ++copied)
            out[copied] = m_entries[first + copied];
        return copied;
    }

private:
    std::vector<base::PaletteEntry> m_entries;
};

} // namespace

TEST(PaletteToColorTable, WritesColoursAndKeepsReservedBytes) {
    base::Result<GlobalPtr<PackedDib>> created = CreateBlankDib(2, 2, 8);
    ASSERT_TRUE(created.Ok());
    GlobalPtr<PackedDib> frame = std::move(created).Value();
    RgbQuad* table = DibColorTable(frame.get());
    for (int i = 0; i < 256; ++i)
        table[i].rgbReserved = 0x55;
    // More entries than the table holds; the first 256 are used and the rest are ignored.
    FakePalette palette(300);
    PaletteToColorTable(frame.get(), &palette);
    for (int i = 0; i < 256; ++i) {
        base::PaletteEntry c = Colour(i);
        ASSERT_EQ(table[i], (RgbQuad{c.blue, c.green, c.red, 0x55})) << "entry " << i;
    }
}

TEST(PaletteToColorTable, DoesNothingWhenSomethingIsMissing) {
    base::Result<GlobalPtr<PackedDib>> eight = CreateBlankDib(2, 2, 8);
    base::Result<GlobalPtr<PackedDib>> deep = CreateBlankDib(2, 2, 24);
    ASSERT_TRUE(eight.Ok() && deep.Ok());
    GlobalPtr<PackedDib> eightBit = std::move(eight).Value();
    GlobalPtr<PackedDib> deepFrame = std::move(deep).Value();
    std::vector<uint8_t> deepBefore(reinterpret_cast<uint8_t*>(deepFrame.get()),
                                    reinterpret_cast<uint8_t*>(deepFrame.get()) + 40 + 8 * 2);

    // One entry short of a full table: nothing is written, rather than 255 entries.
    FakePalette small(255);
    PaletteToColorTable(eightBit.get(), &small);
    std::array<base::PaletteEntry, 255> shortSpan{};
    shortSpan.fill({9, 9, 9, 0});
    PaletteToColorTable(eightBit.get(), shortSpan);
    PaletteToColorTable(eightBit.get(), static_cast<const PaletteSource*>(nullptr));
    // One check serves the three calls above, because the table of a blank frame starts all zero
    // and the colours offered to it are not.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(DibColorTable(eightBit.get())[i], (RgbQuad{0, 0, 0, 0})) << "entry " << i;

    FakePalette full(256);
    PaletteToColorTable(deepFrame.get(), &full);
    EXPECT_EQ(std::memcmp(deepBefore.data(), deepFrame.get(), deepBefore.size()), 0);
    PaletteToColorTable(nullptr, &full);
}
