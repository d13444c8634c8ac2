/*
 * Finds the colour-table entry nearest to a colour and puts a small direct-mapped cache in front
 * of that search. Deep formats skip both and are computed from the colour alone.
 */
#include "platform/gdi/pixel_format.h"

#include <limits>

namespace gdi {

uint8_t NearestIndex(std::span<const ColorRef, 256> table, ColorRef colour) {
    int red = base::RedOf(colour), green = base::GreenOf(colour), blue = base::BlueOf(colour);
    int best = 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, so an int holds it and the first
    // entry is taken at once.
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 256; ++i) {
        int dr = base::RedOf(table[i]) - red;
        int dg = base::GreenOf(table[i]) - green;
        int db = base::BlueOf(table[i]) - blue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return static_cast<uint8_t>(best);
}

PixelEncoder::PixelEncoder(PixelFormat format, std::span<const ColorRef, 256> table) : m_format(format) {
    std::copy(table.begin(), table.end(), m_table.begin());
    // An impossible key marks every slot empty.
    m_cacheKey.fill(0xFFFFFFFF);
}

PixelEncoder::PixelEncoder(PixelFormat format) : m_format(format) {
    m_cacheKey.fill(0xFFFFFFFF);
}

uint32_t PixelEncoder::Encode(ColorRef colour) {
    // Clearing the top byte also keeps a colour from matching the empty key 0xFFFFFFFF.
    colour &= 0x00FFFFFF;
    if (m_format != PixelFormat::Index8)
        return EncodeDeep(m_format, colour);
    uint32_t slot = (colour ^ (colour >> 10) ^ (colour >> 20)) & (kCacheSize - 1);
    // A colliding colour simply replaces the slot's earlier answer.
    if (m_cacheKey[slot] != colour) {
        m_cacheKey[slot] = colour;
        m_cacheValue[slot] = NearestIndex(m_table, colour);
    }
    return m_cacheValue[slot];
}

} // namespace gdi
