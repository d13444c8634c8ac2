/*
 * Brings a frame into the pixel format of a target image, and builds the colour table for showing
 * a frame on an 8-bit surface. ConvertDibToSurface first asks whether the formats agree, a test
 * that may rewrite the source's static colours, and then writes either into the destination or
 * into a newly made frame. When the formats differ both routes go through ConvertInto, which sends
 * 8-bit targets to ReduceTo8Bit, 8-bit sources to ExpandFrom8Bit and the rest to the 16- and
 * 24-bit row kernels. Rows are passed apart from their header, so the pixels need not follow it in
 * memory.
 */
#include "imaging/conversion/convert_dib.h"

#include "imaging/blits/copy_dib_rect.h"
#include "imaging/conversion/colour_tools.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "platform/codec/codec_error.h"
#include "platform/codec/expansion.h"
#include "platform/codec/palette_optimiser.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace imaging {
namespace {

// Entries 0-9 and 246-255 belong to the static colours. The 236 entries between them (245 - 10 +
// 1) are free for a picture's own colours, so the three constants must change together.
constexpr int kFirstFreeEntry = 10;
constexpr int kLastFreeEntry = 245;
constexpr int kOptimisedColours = 236;

// The fourth byte of an entry is left out, so tables that differ only there count as equal.
bool SameColour(const RgbQuad& a, const RgbQuad& b) {
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

bool TablesEqual(const RgbQuad* a, const RgbQuad* b, int first, int last) {
    for (int index = first; index <= last; ++index) {
        if (!SameColour(a[index], b[index]))
            return false;
    }
    return true;
}

// The source's static-colour pixels take the destination entry nearest to their colour; then
// the source takes the destination's table.
void RemapStaticColours(const PackedDib* destination, PackedDib* source, uint8_t* sourceRows) {
    std::span<const RgbQuad, 256> destinationTable(DibColorTable(destination), 256);
    RgbQuad* sourceTable = DibColorTable(source);
    std::array<uint8_t, 256> map;
    // The whole map is built from the source's old table before a pixel or that table changes.
    // Entries 10-245 map to themselves because the caller has already found them equal. If source
    // entry 7 is a grey that the destination first holds at 248, the distance there is 0 and
    // map[7] becomes 248.
    for (int value = 0; value < 256; ++value) {
        if (value >= kFirstFreeEntry && value <= kLastFreeEntry) {
            map[value] = static_cast<uint8_t>(value);
            continue;
        }
        const RgbQuad& colour = sourceTable[value];
        map[value] = static_cast<uint8_t>(
            NearestTableIndex(destinationTable, colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
    }
    int32_t width = DibWidth(source);
    int32_t height = DibHeight(source);
    uint64_t stride = DibRowStride(source);
    // Memory order is enough here, since a pixel's new value does not depend on its row. Padding
    // bytes past the width are left alone.
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* pixels = sourceRows + static_cast<uint64_t>(row) * stride;
        for (int32_t x = 0; x < width; ++x)
            pixels[x] = map[pixels[x]];
    }
    // With the destination's table in place the remapped indexes show their colours again, and a
    // later conversion to the same table finds the two equal and does not remap a second time.
    std::memcpy(sourceTable, DibColorTable(destination), kColorTableSize);
}

// Equal formats need no per-pixel work. An 8-bit pair whose tables differ only in the static
// colours is made equal by the remap.
bool FormatsEqual(const PackedDib* destination, PackedDib* source, uint8_t* sourceRows) {
    int depth = DibDepth(destination);
    if (depth != DibDepth(source))
        return false;
    if (depth == 24)
        return true;
    // Masks are compared, not compression values, so a plain 16-bit image equals one with bit
    // fields that stores the 5-5-5 masks.
    if (depth == 16)
        return MasksOf(destination) == MasksOf(source);
    const RgbQuad* destinationTable = DibColorTable(destination);
    const RgbQuad* sourceTable = DibColorTable(source);
    if (TablesEqual(destinationTable, sourceTable, 0, 255))
        return true;
    // A difference in the free entries calls for a real conversion, and the source is still
    // unchanged when this answer is given.
    if (!TablesEqual(destinationTable, sourceTable, kFirstFreeEntry, kLastFreeEntry))
        return false;
    RemapStaticColours(destination, source, sourceRows);
    return true;
}

// Writes the source into the destination, whose format differs, over their common area.
void ConvertInto(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                 const uint8_t* sourceRows, codec::Dither dither) {
    int destinationDepth = DibDepth(destination);
    int sourceDepth = DibDepth(source);
    int32_t width = std::min(DibWidth(destination), DibWidth(source));
    int32_t height = std::min(DibHeight(destination), DibHeight(source));
    if (width <= 0 || height <= 0)
        return;
    // The 8-bit destination is tested first, so that an 8-bit source with another table is matched
    // to the new table by the reduction. The expansion below only writes 16 and 24 bits.
    if (destinationDepth == 8) {
        ReduceTo8Bit(destination, destinationRows, source, sourceRows, dither);
        return;
    }
    if (sourceDepth == 8) {
        // Both images are there and the destination is 16 or 24 bits: the expansion cannot fail.
        (void)ExpandFrom8Bit(destination, destinationRows, source, sourceRows);
        return;
    }
    // 16 and 24 bits: row by row over the common area, top row first, whatever the row orders.
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = DibRow(destination, destinationRows, y);
        const uint8_t* in = DibRow(source, sourceRows, y);
        // Each call handles a single row, so there is no next row to step to and the strides can
        // be 0.
        if (destinationDepth == 16 && sourceDepth == 24)
            Convert24To16(width, 1, out, in, 0, 0, MasksOf(destination));
        else if (destinationDepth == 24 && sourceDepth == 16)
            Convert16To24(width, 1, out, in, 0, 0, MasksOf(source));
        else if (destinationDepth == 16 && sourceDepth == 16)
            Convert16To16(width, 1, out, in, 0, 0, MasksOf(destination), MasksOf(source));
    }
}

} // namespace

base::Result<GlobalPtr<PackedDib>> ConvertDibToSurface(PackedDib* destination, uint8_t* destinationRows,
                                                       PackedDib* source, uint8_t* sourceRows,
                                                       ConvertMode mode, codec::Dither dither) {
    // Missing input answers with an empty frame and no failure, just as equal formats do.
    // Destination rows are required only in place: replacing reads no more of the destination than
    // its header and the table or masks behind it.
    if (!destination || !source || !sourceRows || (mode == ConvertMode::InPlace && !destinationRows))
        return GlobalPtr<PackedDib>();
    // This call can change the source's pixels and table, even when the mode is ReplaceSource and
    // the answer is an empty frame.
    if (FormatsEqual(destination, source, sourceRows)) {
        // Equal depths, both images there: the copy cannot fail.
        if (mode == ConvertMode::InPlace)
            (void)CopyDibRect(destination, destinationRows, source, sourceRows, 0, 0, DibWidth(source),
                              DibHeight(source), 0, 0);
        return GlobalPtr<PackedDib>();
    }
    if (mode == ConvertMode::InPlace) {
        ConvertInto(destination, destinationRows, source, sourceRows, dither);
        return GlobalPtr<PackedDib>();
    }
    base::Result<GlobalPtr<PackedDib>> made =
        NewFrameLike(source, DibWidth(source), DibHeight(source), DibDepth(destination),
                     destination->bmiHeader.biCompression, MasksOf(destination));
    if (!made)
        return made;
    PackedDib* converted = made->get();
    // NewFrameLike takes a table only from its model, which is the source here. The destination's
    // table must be in the new frame before ConvertInto runs, because the reduction picks its
    // indexes from the table of the image it writes.
    if (DibDepth(destination) == 8)
        std::memcpy(DibColorTable(converted), DibColorTable(destination), kColorTableSize);
    ConvertInto(converted, DibBits(converted), source, sourceRows, dither);
    return made;
}

base::Result<void> BuildOptimizedPalette(const PackedDib* frame, std::span<RgbQuad, 256> table) {
    if (!frame)
        return base::Failure{ErrBadParameter};
    if (DibDepth(frame) == 8) {
        std::memcpy(table.data(), DibColorTable(frame), kColorTableSize);
        return {};
    }
    base::Result<std::vector<codec::RgbQuad>> colours =
        codec::OptimisedPalette(ViewOf(frame, DibBits(frame)), kOptimisedColours);
    if (!colours)
        return base::Failure{colours.Error() == codec::kOutOfMemory ? ErrOutOfMemory : ErrInvalidDib};
    // The codec may return fewer than 236 colours, and FillStaticColors leaves the table alone on
    // deeper displays, so whatever neither of them writes has to be black already.
    std::fill(table.begin(), table.end(), RgbQuad{0, 0, 0, 0});
    size_t count = std::min<size_t>(colours->size(), kOptimisedColours);
    for (size_t index = 0; index < count; ++index) {
        const codec::RgbQuad& colour = (*colours)[index];
        // Colour 0 goes to entry 10 and colour 235 to entry 245, which is why the count is capped
        // at 236.
        table[kFirstFreeEntry + index] = RgbQuad{colour.blue, colour.green, colour.red, 0};
    }
    FillStaticColors(table);
    return {};
}

void ReduceTo8Bit(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                  const uint8_t* sourceRows, codec::Dither dither) {
    if (!destination || !destinationRows || !source || !sourceRows || DibDepth(destination) != 8)
        return;
    int32_t width = std::min(DibWidth(destination), DibWidth(source));
    int32_t height = std::min(DibHeight(destination), DibHeight(source));
    if (width <= 0 || height <= 0)
        return;
    // The table's bytes are read directly as the codec's own entry type, so the two RgbQuad types
    // must keep the same size and field order.
    std::span<const codec::RgbQuad, 256> table(
        reinterpret_cast<const codec::RgbQuad*>(DibColorTable(destination)), 256);
    // A failed reduction writes nothing: the destination keeps what it held, as documented.
    (void)codec::ReduceToTable(ViewOf(source, sourceRows, width, height), table,
                               MutableViewOf(destination, destinationRows, width, height), dither);
}

base::Result<void> ExpandFrom8Bit(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                                  const uint8_t* sourceRows) {
    if (!destination || !destinationRows || !source || !sourceRows)
        return base::Failure{ErrBadParameter};
    if (DibDepth(source) != 8)
        return base::Failure{ErrUnsupportedColorDepth};
    int32_t width = std::min(DibWidth(destination), DibWidth(source));
    int32_t height = std::min(DibHeight(destination), DibHeight(source));
    if (width <= 0 || height <= 0)
        return {};
    if (DibDepth(destination) == 24) {
        // Both views are the same size and 8 and 24 bits: the codec's expansion cannot refuse them.
        (void)codec::ExpandTo24(ViewOf(source, sourceRows, width, height),
                                MutableViewOf(destination, destinationRows, width, height));
        return {};
    }
    if (DibDepth(destination) != 16)
        return base::Failure{ErrUnsupportedColorDepth};
    bool is565 = Is565(destination);
    const RgbQuad* sourceTable = DibColorTable(source);
    std::array<uint16_t, 256> pixels;
    // Each table colour is packed once, so a pixel costs only a lookup. Red 255, green 128, blue 8
    // gives 31, 32 and 1 in 5-6-5, that is 0xFC01, and 31, 16 and 1 in 5-5-5, that is 0x7E01.
    for (int index = 0; index < 256; ++index) {
        uint32_t red = sourceTable[index].rgbRed;
        uint32_t green = sourceTable[index].rgbGreen;
        uint32_t blue = sourceTable[index].rgbBlue;
        pixels[index] = static_cast<uint16_t>(is565 ? (red >> 3 << 11) | (green >> 2 << 5) | (blue >> 3)
                                                    : (red >> 3 << 10) | (green >> 3 << 5) | (blue >> 3));
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = DibRow(destination, destinationRows, y);
        const uint8_t* in = DibRow(source, sourceRows, y);
        // Copying two bytes puts no alignment demand on the destination row.
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(out + 2 * x, &pixels[in[x]], 2);
    }
    return {};
}

} // namespace imaging
