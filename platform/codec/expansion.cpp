#include "platform/codec/expansion.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

#include <bit>
#include <cstring>

namespace codec {
namespace {

static_assert(std::endian::native == std::endian::little, "the row kernel stores its words little-endian");

// Each entry's blue, green and red bytes in the low three bytes of a word, in storage order.
using ExpansionTable = uint64_t[kColourTableEntries];

// One row, eight pixels at a time: their eight entries shift together into three words, which
// are stored whole, so a group costs eight lookups and three stores. The pixels past the last
// whole group go one at a time.
__attribute__((target_clones("avx2", "default"))) void ExpandRow(const uint8_t* in, uint8_t* out, int width,
                                                                 const ExpansionTable& colours) {
    int x = 0;
    for (; x + 8 <= width; x += 8, out += 24) {
        const uint64_t p0 = colours[in[x]], p1 = colours[in[x + 1]], p2 = colours[in[x + 2]];
        const uint64_t p3 = colours[in[x + 3]], p4 = colours[in[x + 4]], p5 = colours[in[x + 5]];
        const uint64_t p6 = colours[in[x + 6]], p7 = colours[in[x + 7]];
        const uint64_t first = p0 | p1 << 24 | p2 << 48;
        const uint64_t second = p2 >> 16 | p3 << 8 | p4 << 32 | p5 << 56;
        const uint64_t third = p5 >> 8 | p6 << 16 | p7 << 40;
        std::memcpy(out, &first, 8);
        std::memcpy(out + 8, &second, 8);
        std::memcpy(out + 16, &third, 8);
    }
    for (; x < width; ++x, out += 3) {
        const uint64_t colour = colours[in[x]];
        out[0] = uint8_t(colour);
        out[1] = uint8_t(colour >> 8);
        out[2] = uint8_t(colour >> 16);
    }
}

} // namespace

base::Result<void> ExpandTo24(const ImageView& source, const MutableImageView& destination) {
    if (source.bitCount != 8)
        return base::Failure{kUnsupportedDepth};
    if (!IsReadableView(source) || destination.bitCount != 24 || !destination.rows ||
        destination.width != source.width || destination.height != source.height ||
        destination.stride < MinimumStride(24, destination.width))
        return base::Failure{kBadParameter};
    ExpansionTable colours;
    for (int index = 0; index < kColourTableEntries; ++index) {
        const RgbQuad& entry = source.colourTable[index];
        colours[index] = uint64_t{entry.blue} | uint64_t{entry.green} << 8 | uint64_t{entry.red} << 16;
    }
    for (int y = 0; y < source.height; ++y)
        ExpandRow(source.Row(y), destination.Row(y), source.width, colours);
    return {};
}

} // namespace codec
