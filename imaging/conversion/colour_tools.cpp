/*
 * Turns colours into pixel values, converts rows between 16 and 24 bits, finds nearest palette
 * entries and builds palettes that fit the display. The row converters describe each mask as a
 * shift and a bit count, widen channels to 8 bits with Unpack and put them into the target layout
 * with Pack; 24-bit rows going to 565 or 555 take a faster path of four pixels at a time. The
 * palette functions ask the display through a memory context that lives only for the call. No
 * state is kept here between calls.
 */
#include "imaging/conversion/colour_tools.h"

#include "platform/gdi/gdi.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

// On a big-endian machine the bytes of PackRow's words and of the 16-bit pixels would come out in
// the wrong order.
static_assert(std::endian::native == std::endian::little,
              "the row kernels load and store words little-endian");

// A memory context compatible with the screen, for asking about the display.
class ScreenContext {
public:
    // A null HDC asks for a context compatible with the screen. Creation can fail, so the
    // destructor tests before deleting; copying is barred because two owners would delete the same
    // context.
    ScreenContext() : m_dc(gdi::CreateCompatibleDC(gdi::HDC())) {}
    ~ScreenContext() {
        if (m_dc)
            gdi::DeleteDC(m_dc);
    }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    gdi::HDC Get() const { return m_dc; }

private:
    gdi::HDC m_dc;
};

// shift is the position of the mask's lowest bit and bits its width. With 0 bits the layout has no
// such channel, and Pack and Unpack return 0 for it.
struct Channel {
    int shift = 0;
    int bits = 0;
};

// The set bits must be adjacent, since they are only counted: 0x07E0 gives shift 5 and bits 6. A
// zero mask is caught first because it has 32 trailing zeros, too large a shift for a 32-bit
// value.
Channel ChannelOf(uint32_t mask) {
    if (mask == 0)
        return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

// Low bits are cut, not rounded: 200 in a 5-bit channel at shift 11 becomes 25 << 11.
uint32_t Pack(uint8_t value, Channel channel) {
    if (channel.bits == 0)
        return 0;
    int bits = channel.bits > 8 ? 8 : channel.bits;
    return (uint32_t{value} >> (8 - bits)) << channel.shift;
}

// The channel's value widened to 8 bits by repeating its top bits.
uint8_t Unpack(uint32_t pixel, Channel channel) {
    if (channel.bits == 0)
        return 0;
    int bits = channel.bits > 8 ? 8 : channel.bits;
    uint32_t value = (pixel >> (channel.shift + channel.bits - bits)) & ((1u << bits) - 1);
    uint32_t wide = value << (8 - bits);
    // Five bits 10101 start as 10101000, and one pass adds the same pattern moved down by 5,
    // giving 10101101 (173). So 0 stays 0 and a full channel becomes 255. Narrower channels take
    // more passes; a single bit takes seven.
    for (int filled = bits; filled < 8; filled += bits)
        wide |= value << (8 - bits) >> filled;
    return static_cast<uint8_t>(wide);
}

// Copied with memcpy because a pixel in a byte row need not be aligned for uint16_t, and a cast
// pointer would break the aliasing rules.
uint16_t Load16(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

void Store16(uint8_t* at, uint32_t value) {
    auto narrow = static_cast<uint16_t>(value);
    std::memcpy(at, &narrow, 2);
}

// The two common 16-bit layouts: where red starts and how many bits green keeps.
struct Layout565 {
    static constexpr int kRedShift = 11;
    static constexpr int kGreenBits = 6;
};
struct Layout555 {
    static constexpr int kRedShift = 10;
    static constexpr int kGreenBits = 5;
};

// The result is 64 bits wide so that PackRow can shift a pixel up by 48 without losing it.
// Arguments must be 0 to 255, as nothing is masked here.
template <class Layout> constexpr uint64_t PackBgr(uint32_t blue, uint32_t green, uint32_t red) {
    return (red >> 3 << Layout::kRedShift) | (green >> (8 - Layout::kGreenBits) << 5) | (blue >> 3);
}

// One row of 24-bit pixels packed into 16 bits, four pixels at a time: their twelve bytes come in
// as three 32-bit words and the four results go out as one 64-bit word. The pixels past the last
// whole group go one at a time.
template <class Layout>
inline __attribute__((always_inline)) void PackRow(const uint8_t* in, uint8_t* out, int32_t width) {
    int32_t x = 0;
    // Each pass reads exactly 12 bytes and writes 8, so it stays within the row's pixels. Width 10
    // takes two passes and leaves two pixels to the loop below.
    for (; x + 4 <= width; x += 4, in += 12, out += 8) {
        uint32_t a, b, c;
        std::memcpy(&a, in, 4);
        std::memcpy(&b, in + 4, 4);
        std::memcpy(&c, in + 8, 4);
        // From the low byte up the words hold B0 G0 R0 B1, G1 R1 B2 G2 and R2 B3 G3 R3, so pixels
        // 1 and 2 each straddle two words. Pixel 0 goes into the lowest 16 bits, which are stored
        // first.
        const uint64_t packed = PackBgr<Layout>(a & 0xFF, a >> 8 & 0xFF, a >> 16 & 0xFF) |
                                PackBgr<Layout>(a >> 24, b & 0xFF, b >> 8 & 0xFF) << 16 |
                                PackBgr<Layout>(b >> 16 & 0xFF, b >> 24, c & 0xFF) << 32 |
                                PackBgr<Layout>(c >> 8 & 0xFF, c >> 16 & 0xFF, c >> 24) << 48;
        std::memcpy(out, &packed, sizeof packed);
    }
    for (; x < width; ++x, in += 3, out += 2)
        Store16(out, static_cast<uint32_t>(PackBgr<Layout>(in[0], in[1], in[2])));
}

// Each layout's row as a function of its own, built for wider vectors too: multi-versioned
// functions cannot be templates.
__attribute__((target_clones("avx2", "default"))) void PackRow565(const uint8_t* in, uint8_t* out,
                                                                  int32_t width) {
    // PackRow is forced inline so that its loop is compiled inside each clone; as a separate
    // function it would not get the wider instructions.
    PackRow<Layout565>(in, out, width);
}

__attribute__((target_clones("avx2", "default"))) void PackRow555(const uint8_t* in, uint8_t* out,
                                                                  int32_t width) {
    PackRow<Layout555>(in, out, width);
}

} // namespace

uint32_t ColorTo16Bit(base::ColorRef colour, const PackedDib* header) {
    uint32_t red = base::RedOf(colour);
    uint32_t green = base::GreenOf(colour);
    uint32_t blue = base::BlueOf(colour);
    // Green keeps 6 bits only for a header with explicit 565 masks; any other header, or null,
    // gets 555. Red 64, green 128, blue 255 gives 8 << 11 | 32 << 5 | 31 = 17439 here and 8735
    // below.
    if (header && header->bmiHeader.biCompression == kBiBitFields && Is565(header))
        return (red >> 3 << 11) | (green >> 2 << 5) | (blue >> 3);
    return (red >> 3 << 10) | (green >> 3 << 5) | (blue >> 3);
}

// The distance is the sum of the three channel differences, at most 765, so entry 0 always
// replaces the starting INT32_MAX and the result is a valid index.
int32_t NearestTableIndex(std::span<const RgbQuad, 256> table, uint8_t red, uint8_t green, uint8_t blue) {
    int32_t best = 0;
    int bestDistance = INT32_MAX;
    for (int32_t index = 0; index < 256; ++index) {
        const RgbQuad& entry = table[index];
        int distance =
            std::abs(entry.rgbRed - red) + std::abs(entry.rgbGreen - green) + std::abs(entry.rgbBlue - blue);
        // Strictly less, so among equally near entries the lowest index wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

int32_t NearestPaletteIndex(const PackedDib* header, base::ColorRef colour) {
    if (!header || DibDepth(header) != 8)
        return 0;
    // A palette-index colour names its entry, as a device context with this table would read it.
    if ((colour >> 24) == 0x01) {
        // The low 16 bits are the index: 0x01000005 gives 5 without any colour search, and an
        // index past the table gives 0.
        uint32_t index = colour & 0xFFFF;
        return index < kColorTableEntries ? static_cast<int32_t>(index) : 0;
    }
    std::span<const RgbQuad, 256> table(DibColorTable(header), 256);
    return NearestTableIndex(table, base::RedOf(colour), base::GreenOf(colour), base::BlueOf(colour));
}

void FillStaticColors(std::span<RgbQuad, 256> table) {
    // On any other display depth the table is left untouched.
    if (base::CurrentDisplay()->bitsPerPixel != 8)
        return;
    ScreenContext screen;
    // Half of the static colours lie at each end of the system palette: a count of 20 gives
    // indices 0 to 9 and 246 to 255. Above 128 the two ends would overlap.
    int32_t staticCount = gdi::GetDeviceCaps(screen.Get(), gdi::NUMCOLORS) / 2;
    if (staticCount <= 0 || staticCount > 128)
        return;
    std::array<gdi::PaletteEntry, 256> system{};
    // A short read would leave zeroed entries that look like black, so anything but all 256 falls
    // back to the display's stored palette.
    if (gdi::GetSystemPaletteEntries(screen.Get(), 0, system) != 256)
        system = base::CurrentDisplay()->systemPalette;
    auto put = [&](int index) {
        table[index] = RgbQuad{system[index].blue, system[index].green, system[index].red, 0};
    };
    for (int index = 0; index < staticCount; ++index) {
        put(index);
        put(255 - index);
    }
}

// Aims to have entry i of the table land on entry i of the system palette, so that 8-bit pixels
// need no translation. On a device without a palette the table goes in unchanged. The caller owns
// the palette returned and has to delete it.
gdi::HPALETTE CreateIdentityPalette(std::span<const RgbQuad, 256> table) {
    gdi::LogPalette logical;
    logical.palVersion = gdi::kPaletteVersion;
    logical.palPalEntry.resize(256);
    for (int index = 0; index < 256; ++index)
        logical.palPalEntry[index] = {table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue, 0};
    ScreenContext screen;
    if (gdi::GetDeviceCaps(screen.Get(), gdi::RASTERCAPS) & gdi::RC_PALETTE) {
        if (gdi::GetSystemPaletteUse(screen.Get()) == gdi::SYSPAL_NOSTATIC) {
            // In this mode the system reserves only black and white, so the two end entries are
            // forced to them, whatever the table holds there.
            logical.palPalEntry[0] = {0, 0, 0, 0};
            logical.palPalEntry[255] = {255, 255, 255, 0};
            // PC_NOCOLLAPSE asks GDI for a free system entry instead of a match with an equal
            // colour already present, which would break the one-to-one order of the indices.
            for (int index = 1; index < 255; ++index)
                logical.palPalEntry[index].flags = gdi::PC_NOCOLLAPSE;
        } else {
            int32_t staticCount = gdi::GetDeviceCaps(screen.Get(), gdi::NUMCOLORS) / 2;
            // With an unusable count no entry is taken from the system and all 256 are marked
            // PC_NOCOLLAPSE.
            if (staticCount < 0 || staticCount > 128)
                staticCount = 0;
            std::array<gdi::PaletteEntry, 256> system{};
            gdi::GetSystemPaletteEntries(screen.Get(), 0, system);
            for (int index = 0; index < 256; ++index) {
                // The ends repeat the system's own static colours, which a palette cannot replace
                // in this mode; the table's colours at those indices are given up.
                if (index < staticCount || index >= 256 - staticCount)
                    logical.palPalEntry[index] = {system[index].red, system[index].green, system[index].blue,
                                                  0};
                else
                    logical.palPalEntry[index].flags = gdi::PC_NOCOLLAPSE;
            }
        }
    }
    return gdi::CreatePalette(logical);
}

// Rows are taken in memory order on both sides, so source and destination must have the same row
// order or the picture comes out upside down. Padding after the last pixel of a row is not
// written.
void Convert24To16(int32_t width, int32_t rows, uint8_t* destination, const uint8_t* source,
                   uint64_t destinationStride, uint64_t sourceStride, DibMasks masks) {
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* in = source + static_cast<uint64_t>(row) * sourceStride;
        uint8_t* out = destination + static_cast<uint64_t>(row) * destinationStride;
        if (masks == kMasks565) {
            PackRow565(in, out, width);
        } else if (masks == kMasks555) {
            PackRow555(in, out, width);
        } else {
            // Any other masks go pixel by pixel, with the source bytes in the order blue, green,
            // red.
            Channel red = ChannelOf(masks.red), green = ChannelOf(masks.green), blue = ChannelOf(masks.blue);
            for (int32_t x = 0; x < width; ++x, in += 3, out += 2)
                Store16(out, Pack(in[2], red) | Pack(in[1], green) | Pack(in[0], blue));
        }
    }
}

// The masks must describe the source's real layout, as the pixels carry no hint of it. With 565
// masks 0xF800 becomes the bytes 0, 0, 255.
void Convert16To24(int32_t width, int32_t rows, uint8_t* destination, const uint8_t* source,
                   uint64_t destinationStride, uint64_t sourceStride, DibMasks sourceMasks) {
    Channel red = ChannelOf(sourceMasks.red), green = ChannelOf(sourceMasks.green);
    Channel blue = ChannelOf(sourceMasks.blue);
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* in = source + static_cast<uint64_t>(row) * sourceStride;
        uint8_t* out = destination + static_cast<uint64_t>(row) * destinationStride;
        for (int32_t x = 0; x < width; ++x, in += 2, out += 3) {
            uint32_t pixel = Load16(in);
            out[0] = Unpack(pixel, blue);
            out[1] = Unpack(pixel, green);
            out[2] = Unpack(pixel, red);
        }
    }
}

void Convert16To16(int32_t width, int32_t rows, uint8_t* destination, const uint8_t* source,
                   uint64_t destinationStride, uint64_t sourceStride, DibMasks destinationMasks,
                   DibMasks sourceMasks) {
    Channel inRed = ChannelOf(sourceMasks.red), inGreen = ChannelOf(sourceMasks.green);
    Channel inBlue = ChannelOf(sourceMasks.blue);
    Channel outRed = ChannelOf(destinationMasks.red), outGreen = ChannelOf(destinationMasks.green);
    Channel outBlue = ChannelOf(destinationMasks.blue);
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* in = source + static_cast<uint64_t>(row) * sourceStride;
        uint8_t* out = destination + static_cast<uint64_t>(row) * destinationStride;
        for (int32_t x = 0; x < width; ++x, in += 2, out += 2) {
            uint32_t pixel = Load16(in);
            // Going through 8 bits lets any two layouts meet. Green 16 of 31 widens to 132 and
            // packs to 33 of 63; on the way back 33 widens to 134 and packs to 16 again.
            Store16(out, Pack(Unpack(pixel, inRed), outRed) | Pack(Unpack(pixel, inGreen), outGreen) |
                             Pack(Unpack(pixel, inBlue), outBlue));
        }
    }
}

} // namespace imaging
