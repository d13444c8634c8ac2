/*
 * Moves, converts, combines and fills pixels one row span at a time, treating each pixel as a
 * 32-bit value whose low bytes are the stored ones. TransferSpan is the hub: it tries a byte move,
 * then a direct conversion loop, then a constant fill, and otherwise works in chunks that are
 * read, converted by the SourceConverter, combined by ApplyRop and written back. The span
 * functions do no clipping, so callers must pass spans that lie inside the surfaces. A
 * SourceConverter is built for one pair of surfaces and takes its colour tables at that moment, so
 * it must be rebuilt when either table changes.
 */
#include "platform/gdi/pixel_kernels.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// Pixels handled per round in TransferSpan; its three stack buffers of this length take 3 KB
// together.
constexpr int32_t kChunk = 256;

// The bits a pixel value may carry in each format. Inverting operations set all 32 bits, and this
// trims them: ~0 becomes 0x7FFF in Rgb555, leaving the unused top bit clear.
uint32_t PixelMask(PixelFormat format) {
    switch (format) {
    case PixelFormat::Index8:
        return 0xFF;
    case PixelFormat::Rgb555:
        return 0x7FFF;
    case PixelFormat::Rgb565:
        return 0xFFFF;
    case PixelFormat::Bgr24:
    case PixelFormat::Bgrx32:
        return 0xFFFFFF;
    }
    return 0xFFFFFFFF;
}

// The compiler builds an AVX2 and a plain version of each such loop, and the one that suits the
// processor is chosen at run time. The table must have 256 entries, because any byte may serve as
// an index.
__attribute__((target_clones("avx2", "default"))) void LookUp(const uint8_t* indexes, const uint32_t* table,
                                                              uint32_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = table[indexes[i]];
}

__attribute__((target_clones("avx2", "default"))) void
Expand8To24(const uint8_t* indexes, const uint32_t* table, uint8_t* out, int32_t count) {
    // Four bytes are stored per pixel (the fourth is overwritten by the next pixel), so the
    // last pixel is written byte by byte.
    int32_t i = 0;
    // The pixels must be written in ascending order, since each store spills one byte into the
    // next pixel. With count 3, the stores cover bytes 0-3 and 3-6, and the loop below writes
    // bytes 6-8, so nothing lands past the ninth byte.
    for (; i + 1 < count; ++i) {
        uint32_t value = table[indexes[i]];
        std::memcpy(out + 3 * i, &value, 4);
    }
    for (; i < count; ++i) {
        uint32_t value = table[indexes[i]];
        out[3 * i] = static_cast<uint8_t>(value);
        out[3 * i + 1] = static_cast<uint8_t>(value >> 8);
        out[3 * i + 2] = static_cast<uint8_t>(value >> 16);
    }
}

__attribute__((target_clones("avx2", "default"))) void
Expand8To16(const uint8_t* indexes, const uint32_t* table, uint8_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint16_t value = static_cast<uint16_t>(table[indexes[i]]);
        // memcpy is used because a span may start at an address that is not aligned for a 16-bit
        // store.
        std::memcpy(out + 2 * i, &value, 2);
    }
}

__attribute__((target_clones("avx2", "default"))) void Pack24To565(const uint8_t* in, uint8_t* out,
                                                                   int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t b = in[3 * i], g = in[3 * i + 1], r = in[3 * i + 2];
        // Red 255, green 128 and blue 8 become 31, 32 and 1, which pack to 0xF800 | 0x0400 |
        // 0x0001 = 0xFC01. This has to agree with EncodeDeep, or the direct loop and the chunked
        // path would give different pixels.
        uint16_t value = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        std::memcpy(out + 2 * i, &value, 2);
    }
}

__attribute__((target_clones("avx2", "default"))) void Pack24To555(const uint8_t* in, uint8_t* out,
                                                                   int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t b = in[3 * i], g = in[3 * i + 1], r = in[3 * i + 2];
        uint16_t value = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        std::memcpy(out + 2 * i, &value, 2);
    }
}

} // namespace

bool SourceConverter::CopyIndexes(const uint8_t* indexes, uint8_t* destination, PixelFormat format,
                                  int32_t count) const {
    // The lookup table is empty for deep sources and for 8-bit sources whose indexes pass
    // unchanged.
    if (m_lookup.empty())
        return false;
    switch (format) {
    case PixelFormat::Bgr24:
        Expand8To24(indexes, m_lookup.data(), destination, count);
        return true;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        Expand8To16(indexes, m_lookup.data(), destination, count);
        return true;
    // Index8 and Bgrx32 destinations have no direct loop here; false sends TransferSpan on to its
    // chunked path, and nothing has been written yet.
    default:
        return false;
    }
}

bool SourceConverter::HasDeepLoop() const {
    return m_sourceFormat == PixelFormat::Bgr24 &&
           (m_destinationFormat == PixelFormat::Rgb565 || m_destinationFormat == PixelFormat::Rgb555);
}

bool SourceConverter::CopyDeep(const uint8_t* source, uint8_t* destination, int32_t count) const {
    if (!HasDeepLoop())
        return false;
    if (m_destinationFormat == PixelFormat::Rgb565) {
        Pack24To565(source, destination, count);
        return true;
    }
    if (m_destinationFormat == PixelFormat::Rgb555) {
        Pack24To555(source, destination, count);
        return true;
    }
    return false;
}

// Combines whole pixel values bit by bit. The result can have bits set above the pixel's width, so
// callers mask it with PixelMask before storing.
uint32_t ApplyRop(uint8_t code, uint32_t pattern, uint32_t source, uint32_t destination) {
    // These codes are shortcuts for common operations and give the same result as the loop below.
    switch (code) {
    case 0xCC:
        return source;
    case 0xF0:
        return pattern;
    case 0x55:
        return ~destination;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFFFF;
    case 0x33:
        return ~source;
    case 0x66:
        return source ^ destination;
    case 0x88:
        return source & destination;
    case 0xEE:
        return source | destination;
    case 0x5A:
        return pattern ^ destination;
    default:
        break;
    }
    // Each set bit of the code adds the positions where pattern, source and destination have one
    // particular combination. For 0xB8, bits 3, 4, 5 and 7 are set: 3 and 7 together give source &
    // destination, 4 and 5 give pattern & ~source, so the source selects between destination and
    // pattern.
    uint32_t result = 0;
    for (int minterm = 0; minterm < 8; ++minterm) {
        if (!(code & (1u << minterm)))
            continue;
        uint32_t p = (minterm & 4) ? pattern : ~pattern;
        uint32_t s = (minterm & 2) ? source : ~source;
        uint32_t d = (minterm & 1) ? destination : ~destination;
        result |= p & s & d;
    }
    return result;
}

SourceConverter::SourceConverter(const Surface& source, const Surface& destination)
    : m_sourceFormat(source.format), m_destinationFormat(destination.format),
      m_encoder(destination.format, destination.colourTable) {
    if (source.format == PixelFormat::Index8) {
        // Equal tables keep indexes as they are, so identical duplicates never collapse.
        if (destination.format == PixelFormat::Index8 && source.colourTable == destination.colourTable) {
            // Returning here leaves the lookup table empty, which ConvertIndexes takes as the sign
            // to pass indexes through.
            m_identity = true;
            return;
        }
        // All 256 indexes are encoded once here, so for 8-bit sources the colour search is not
        // repeated per pixel.
        m_lookup.resize(256);
        for (int i = 0; i < 256; ++i)
            m_lookup[i] = m_encoder.Encode(source.colourTable[i]);
        return;
    }
    // Identity concerns pixel values, not their size in memory: Bgr24 and Bgrx32 both hold red <<
    // 16 | green << 8 | blue. Code that moves raw bytes must therefore also check that the formats
    // are equal.
    m_identity = source.format == destination.format ||
                 (BytesPerPixel(source.format) >= 3 && BytesPerPixel(destination.format) >= 3);
}

void SourceConverter::Convert(const uint32_t* sourcePixels, uint32_t* destinationPixels, int32_t count) {
    if (m_identity) {
        // The two buffers may be the same one, in which case there is nothing to do, but they must
        // not overlap partly because memcpy does not allow it.
        if (sourcePixels != destinationPixels)
            std::memcpy(destinationPixels, sourcePixels, sizeof(uint32_t) * count);
        return;
    }
    if (!m_lookup.empty()) {
        for (int32_t i = 0; i < count; ++i)
            destinationPixels[i] = m_lookup[sourcePixels[i] & 0xFF];
        return;
    }
    // The remaining pairs go through a plain colour. With an Index8 destination this updates the
    // encoder's cache, which is why the method is not const.
    for (int32_t i = 0; i < count; ++i)
        destinationPixels[i] = m_encoder.Encode(DecodeDeep(m_sourceFormat, sourcePixels[i]));
}

void SourceConverter::ConvertIndexes(const uint8_t* indexes, uint32_t* destinationPixels, int32_t count) {
    if (!m_lookup.empty()) {
        LookUp(indexes, m_lookup.data(), destinationPixels, count);
        return;
    }
    // Reached for equal colour tables, where the index already is the destination pixel and only
    // needs widening.
    for (int32_t i = 0; i < count; ++i)
        destinationPixels[i] = indexes[i];
}

void ReadSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, const int32_t* columns,
              uint32_t* out) {
    const uint8_t* row = surface.Row(y);
    int bytes = BytesPerPixel(surface.format);
    for (int32_t i = 0; i < count; ++i) {
        // A column map replaces x entirely, and its entries are absolute columns that may repeat
        // or skip. The byte offset is computed in 64 bits.
        const uint8_t* p = row + int64_t{columns ? columns[i] : x + i} * bytes;
        switch (bytes) {
        case 1:
            out[i] = p[0];
            break;
        case 2:
            out[i] = uint32_t{p[0]} | (uint32_t{p[1]} << 8);
            break;
        // Covers three and four bytes per pixel; the unused byte of Bgrx32 is dropped, so it never
        // enters a raster operation.
        default:
            out[i] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
            break;
        }
    }
}

void WriteSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, const uint32_t* pixels) {
    uint8_t* p = surface.PixelAddress(x, y);
    switch (surface.format) {
    case PixelFormat::Index8:
        for (int32_t i = 0; i < count; ++i)
            p[i] = static_cast<uint8_t>(pixels[i]);
        break;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        for (int32_t i = 0; i < count; ++i) {
            p[2 * i] = static_cast<uint8_t>(pixels[i]);
            p[2 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        }
        break;
    case PixelFormat::Bgr24:
        for (int32_t i = 0; i < count; ++i) {
            p[3 * i] = static_cast<uint8_t>(pixels[i]);
            p[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            p[3 * i + 2] = static_cast<uint8_t>(pixels[i] >> 16);
        }
        break;
    case PixelFormat::Bgrx32:
        for (int32_t i = 0; i < count; ++i) {
            // The unused fourth byte is stored as zero, as FillSpan also does.
            uint32_t value = pixels[i] & 0xFFFFFF;
            std::memcpy(p + 4 * i, &value, 4);
        }
        break;
    }
}

void TransferSpan(const SpanTransfer& transfer, int32_t x, int32_t y, int32_t count, int32_t sourceX,
                  int32_t sourceY, const int32_t* columns) {
    const Surface& destination = *transfer.destination;
    const Surface* source = transfer.source;
    uint8_t rop = transfer.rop;
    // An operation that needs a source but has none sees zeros in its place.
    bool useSource = source && RopUsesSource(rop);
    bool useDestination = RopUsesDestination(rop);
    int bytes = BytesPerPixel(destination.format);

    // The plain copy between equal formats moves bytes.
    if (useSource && rop == 0xCC && !columns && source->format == destination.format &&
        transfer.converter->Identity()) {
        // memmove rather than memcpy, because source and destination may be overlapping parts of
        // one row.
        std::memmove(destination.PixelAddress(x, y), source->PixelAddress(sourceX, sourceY),
                     static_cast<size_t>(count) * bytes);
        return;
    }
    if (useSource && rop == 0xCC && !columns) {
        const uint8_t* from = source->PixelAddress(sourceX, sourceY);
        uint8_t* to = destination.PixelAddress(x, y);
        // Both direct loops write the finished bytes in one pass and return false for pairs they
        // don't handle, which then fall through to the chunks.
        if (source->format == PixelFormat::Index8 &&
            transfer.converter->CopyIndexes(from, to, destination.format, count))
            return;
        if (transfer.converter->CopyDeep(from, to, count))
            return;
    }
    // The result depends at most on the pattern, so it is the same for the whole span. With code
    // 0x0F and pattern 0x1F in Rgb565, ~0x1F masked to 0xFFFF gives 0xFFE0 for every pixel.
    if (!useSource && !useDestination) {
        uint32_t value = ApplyRop(rop, transfer.pattern, 0, 0) & PixelMask(destination.format);
        FillSpan(destination, x, y, count, value);
        return;
    }

    uint32_t mask = PixelMask(destination.format);
    uint32_t sourcePixels[kChunk];
    uint32_t pixels[kChunk];
    uint32_t destinationPixels[kChunk];
    for (int32_t done = 0; done < count; done += kChunk) {
        // A span of 600 pixels runs as 256, 256 and 88.
        int32_t n = std::min(kChunk, count - done);
        if (useSource) {
            // ConvertIndexes reads neighbouring bytes, so 8-bit sources with a column map have to
            // be gathered by ReadSpan first.
            if (source->format == PixelFormat::Index8 && !columns) {
                transfer.converter->ConvertIndexes(source->PixelAddress(sourceX + done, sourceY), pixels, n);
            } else {
                ReadSpan(*source, sourceX + done, sourceY, n, columns ? columns + done : nullptr,
                         sourcePixels);
                transfer.converter->Convert(sourcePixels, pixels, n);
            }
        }
        // Without a source this code has already left through the constant fill, so the pixels
        // buffer is filled here.
        if (rop == 0xCC) {
            WriteSpan(destination, x + done, y, n, pixels);
            continue;
        }
        if (useDestination)
            ReadSpan(destination, x + done, y, n, nullptr, destinationPixels);
        for (int32_t i = 0; i < n; ++i) {
            uint32_t s = useSource ? pixels[i] : 0;
            uint32_t d = useDestination ? destinationPixels[i] : 0;
            // The buffer holds the converted source before this line and the combined result after
            // it; each entry is read before it is replaced.
            pixels[i] = ApplyRop(rop, transfer.pattern, s, d) & mask;
        }
        WriteSpan(destination, x + done, y, n, pixels);
    }
}

void CopyBlock(const Surface& destination, const Surface& source, const Rect& block, int32_t sourceX,
               int32_t sourceY) {
    const int32_t rows = block.Height();
    // A zero or negative size must stop here, because the size_t conversions below would turn it
    // into a huge byte count.
    if (rows <= 0 || block.Width() <= 0)
        return;
    const size_t rowBytes = size_t(block.Width()) * size_t(BytesPerPixel(destination.format));
    // Only the vertical position may differ between the two sides; any difference in width, stride
    // or row order would misplace every row after the first.
    const bool wholeRows = block.left == 0 && sourceX == 0 && block.Width() == destination.width &&
                           block.Width() == source.width && destination.stride == source.stride &&
                           destination.bottomUp == source.bottomUp;
    if (wholeRows) {
        // The block's first row in memory: its bottom row when the rows are stored bottom-up.
        const int32_t lastRow = rows - 1;
        const uint8_t* from = destination.bottomUp ? source.Row(sourceY + lastRow) : source.Row(sourceY);
        uint8_t* to =
            destination.bottomUp ? destination.Row(block.top + lastRow) : destination.Row(block.top);
        // The last row contributes only its pixels, not its padding. Four rows of 10 Bgr24 pixels
        // with stride 32 move 3 * 32 + 30 = 126 bytes.
        std::memmove(to, from, size_t(lastRow) * size_t(destination.stride) + rowBytes);
        return;
    }
    // Rows go in the order they lie in the destination's memory, which the prefetchers follow best.
    for (int32_t step = 0; step < rows; ++step) {
        const int32_t row = destination.bottomUp ? rows - 1 - step : step;
        std::memmove(destination.PixelAddress(block.left, block.top + row),
                     source.PixelAddress(sourceX, sourceY + row), rowBytes);
    }
}

void FillSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, uint32_t pixel) {
    uint8_t* p = surface.PixelAddress(x, y);
    switch (surface.format) {
    case PixelFormat::Index8:
        // The pixel value must already be in the surface's format; bits above its width are cut
        // off in every branch.
        std::memset(p, static_cast<int>(pixel & 0xFF), static_cast<size_t>(count));
        break;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: {
        uint16_t value = static_cast<uint16_t>(pixel);
        for (int32_t i = 0; i < count; ++i)
            std::memcpy(p + 2 * i, &value, 2);
        break;
    }
    case PixelFormat::Bgr24: {
        uint8_t b = static_cast<uint8_t>(pixel), g = static_cast<uint8_t>(pixel >> 8),
                r = static_cast<uint8_t>(pixel >> 16);
        for (int32_t i = 0; i < count; ++i) {
            p[3 * i] = b;
            p[3 * i + 1] = g;
            p[3 * i + 2] = r;
        }
        break;
    }
    case PixelFormat::Bgrx32: {
        uint32_t value = pixel & 0xFFFFFF;
        for (int32_t i = 0; i < count; ++i)
            std::memcpy(p + 4 * i, &value, 4);
        break;
    }
    }
}

void BlendSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, const uint8_t* coverage,
               ColorRef colour, uint32_t solidPixel) {
    int red = base::RedOf(colour), green = base::GreenOf(colour), blue = base::BlueOf(colour);
    // Built without a colour table, which is enough because Index8 pixels never reach Encode
    // below.
    PixelEncoder encoder(surface.format);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t alpha = coverage[i];
        if (alpha == 0)
            continue;
        // Palette surfaces take the glyph's nearest index where it covers at least half a pixel.
        if (surface.format == PixelFormat::Index8) {
            if (alpha >= 128)
                WritePixel(surface, x + i, y, solidPixel);
            continue;
        }
        // Full coverage stores the ready-made pixel, so solidPixel must be the same colour encoded
        // for this surface.
        if (alpha == 255) {
            WritePixel(surface, x + i, y, solidPixel);
            continue;
        }
        ColorRef under = PixelColour(surface, ReadPixel(surface, x + i, y));
        auto mix = [alpha](int top, int bottom) {
            // Adding 127 before dividing by 255 rounds to the nearest value. Covering 100 with 200
            // at alpha 64 gives (12800 + 19100 + 127) / 255 = 125.
            return static_cast<uint8_t>((top * alpha + bottom * (255 - alpha) + 127) / 255);
        };
        ColorRef blended = base::Rgb(mix(red, base::RedOf(under)), mix(green, base::GreenOf(under)),
                                     mix(blue, base::BlueOf(under)));
        WritePixel(surface, x + i, y, encoder.Encode(blended));
    }
}

} // namespace gdi
