/*
 * Works out a 256-colour palette at compile time and turns it into a colour table on request.
 * BuildStockPalette places the fixed entries first, then fills the gaps in index order with
 * generated colours, and a static_assert checks the result. FindPaletteResource lends out that
 * constant, which must not be freed or written. StockPaletteTable converts a copy in a block of
 * its own, since RiffToColorTable takes ownership of what it is given.
 */
#include "imaging/frames/stock_palette.h"

#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <array>
#include <cstring>

namespace imaging {
namespace {

struct FixedEntry {
    int index;
    uint32_t rgb; // 0xRRGGBB
};

// The entries whose colours are fixed: the display's static colours at both ends, the four
// near-greys beside them, and three rows of the colour families in between.
constexpr FixedEntry kFixedEntries[] = {
    {0, 0x000000},   {1, 0xBF0000},   {2, 0x00BF00},   {3, 0xBFBF00},   {4, 0x0000BF},   {5, 0xBF00BF},
    {6, 0x00BFBF},   {7, 0xC0C0C0},   {8, 0xC0DCC0},   {9, 0xA4C8F0},   {10, 0x818181},  {11, 0x818182},
    {244, 0x818183}, {245, 0x818184}, {246, 0xFFFBF0}, {247, 0xA0A0A4}, {248, 0x808080}, {249, 0xFF0000},
    {250, 0x00FF00}, {251, 0xFFFF00}, {252, 0x0000FF}, {253, 0xFF00FF}, {254, 0x00FFFF}, {255, 0xFFFFFF},
    {12, 0x190020},  {13, 0x000060},  {14, 0x000D40},  {15, 0x001A00},  {16, 0x001F00},  {17, 0x190500},
    {18, 0x4C0000},  {19, 0x4C0100},  {128, 0xFFFFC4}, {129, 0xFFFDE4}, {130, 0xFFEAFF}, {131, 0xFFF7C4},
    {132, 0xF2F2F2}, {133, 0xF2E5FF}, {134, 0xD8F8FF}, {135, 0xD8FFD1}, {236, 0x000001}, {237, 0x000040},
    {238, 0x000620}, {239, 0x001300}, {240, 0x000C00}, {241, 0x190000}, {242, 0x330000}, {243, 0x320000},
};

constexpr base::PaletteEntry EntryOf(uint32_t rgb) {
    return base::PaletteEntry{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb), 0};
}

// The free entries are filled with colour families: each family is a hue (a mix of red, green and
// blue at weights 0-2) run from dark to light and back down. A colour that is already in the
// palette is passed over, so all 256 entries stay distinct.
constexpr RiffPalette BuildStockPalette() {
    RiffPalette palette{};
    const char riff[4] = {'R', 'I', 'F', 'F'}, pal[4] = {'P', 'A', 'L', ' '}, data[4] = {'d', 'a', 't', 'a'};
    for (int i = 0; i < 4; ++i) {
        palette.riffTag[i] = riff[i];
        palette.formType[i] = pal[i];
        palette.dataTag[i] = data[i];
    }
    palette.riffSize = kRiffPaletteRiffSize;
    palette.dataSize = kRiffPaletteDataSize;
    palette.palVersion = kPaletteVersion;
    palette.palNumEntries = 256;

    // Marks the entries that hold their final colour, fixed or generated; inUse and advance both
    // rely on it.
    std::array<bool, 256> fixed{};
    for (const FixedEntry& entry : kFixedEntries) {
        palette.palPalEntry[entry.index] = EntryOf(entry.rgb);
        fixed[entry.index] = true;
    }
    auto inUse = [&](base::PaletteEntry colour) {
        for (int i = 0; i < 256; ++i) {
            if (fixed[i] && palette.palPalEntry[i] == colour)
                return true;
        }
        return false;
    };

    // Six rising levels, then five falling ones halfway between them, so no level occurs twice in
    // a family.
    constexpr int kLevels[] = {0x20, 0x48, 0x70, 0x98, 0xC0, 0xE8, 0xD4, 0xAC, 0x84, 0x5C, 0x34};
    int next = 0;
    auto advance = [&] {
        while (next < 256 && fixed[next])
            ++next;
    };
    advance();
    // Family 0 is left out: its weights are all 0, which gives only near-blacks. The other 26
    // offer 26 × 11 = 286 colours for the 208 entries that are not fixed, which leaves room to
    // pass some over.
    for (int family = 1; family < 27 && next < 256; ++family) {
        // The family number read as three base-3 digits: 5 gives weights 0, 1, 2.
        int weights[3] = {family / 9, (family / 3) % 3, family % 3};
        for (int level : kLevels) {
            if (next >= 256)
                break;
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                // A channel of weight 0 still gets an eighth of the level. Family 5 at level 0x20
                // (32) gives 4, 16, 32. The largest value is 2 × 232 / 2 = 232, so the cap at 255
                // acts only if a higher level is added.
                int value = weights[c] * level / 2 + (weights[c] == 0 ? level / 8 : 0);
                channel[c] = value > 255 ? 255 : value;
            }
            base::PaletteEntry colour{static_cast<uint8_t>(channel[0]), static_cast<uint8_t>(channel[1]),
                                      static_cast<uint8_t>(channel[2]), 0};
            // next stays where it is, so the following colour takes this entry and no gap is left.
            if (inUse(colour))
                continue;
            palette.palPalEntry[next] = colour;
            fixed[next] = true;
            advance();
        }
    }
    return palette;
}

constexpr RiffPalette kStockPalette = BuildStockPalette();

constexpr bool AllDistinct(const RiffPalette& palette) {
    for (int i = 0; i < 256; ++i) {
        for (int j = i + 1; j < 256; ++j) {
            if (palette.palPalEntry[i] == palette.palPalEntry[j])
                return false;
        }
    }
    return true;
}
// This also proves that every entry was filled: one left at zero would equal entry 0, which is
// black.
static_assert(AllDistinct(kStockPalette), "the stock palette's colours must be distinct");

} // namespace

const RiffPalette* FindPaletteResource(std::string_view name, std::string_view type) {
    if (name == kStockPaletteName && type == kPaletteResourceType)
        return &kStockPalette;
    return nullptr;
}

base::Result<GlobalPtr<RgbQuad>> StockPaletteTable() {
    const RiffPalette* resource = FindPaletteResource(kStockPaletteName, kPaletteResourceType);
    base::Result<GlobalPtr<RiffPalette>> copy = NewLockedBlock<RiffPalette>(kRiffPaletteSize);
    if (!copy)
        return base::Failure{copy.Error()};
    std::memcpy(copy->get(), resource, kRiffPaletteSize);
    ColorTableHandover table = RiffToColorTable(std::move(copy).Value());
    if (!table)
        return base::Failure{table.Error()};
    return std::move(table).Value();
}

} // namespace imaging
