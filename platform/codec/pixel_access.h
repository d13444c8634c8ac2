#pragma once
// Reading one pixel of any view as red, green and blue, for the colour tools. 16-bit pixels are
// unpacked through the view's masks, each channel widened to 8 bits by repeating its top bits.

#include "platform/codec/image_view.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace codec {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline uint32_t PackRgb(Rgb colour) {
    return (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | colour.blue;
}

// One channel of a masked pixel.
class MaskChannel {
public:
    MaskChannel() = default;
    explicit MaskChannel(uint32_t mask) {
        if (mask == 0)
            return;
        m_shift = std::countr_zero(mask);
        m_width = std::popcount(mask >> m_shift);
        if (m_width > 8) {
            m_shift += m_width - 8;
            m_width = 8;
        }
    }
    uint8_t operator()(uint32_t pixel) const {
        if (m_width == 0)
            return 0;
        uint32_t value = (pixel >> m_shift) & ((1u << m_width) - 1);
        uint32_t widened = value << (8 - m_width);
        for (int filled = m_width; filled < 8; filled += m_width)
            widened |= value << (8 - m_width) >> filled;
        return uint8_t(widened);
    }

private:
    int m_shift = 0;
    int m_width = 0;
};

class PixelReader {
public:
    explicit PixelReader(const ImageView& view)
        : m_view(view), m_red(view.redMask), m_green(view.greenMask), m_blue(view.blueMask) {}

    Rgb operator()(const uint8_t* row, int x) const {
        switch (m_view.bitCount) {
        case 8: {
            const RgbQuad& entry = m_view.colourTable[row[x]];
            return Rgb{entry.red, entry.green, entry.blue};
        }
        case 16: {
            uint32_t pixel = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
            return Rgb{m_red(pixel), m_green(pixel), m_blue(pixel)};
        }
        case 24:
            return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        default:
            return Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
        }
    }

private:
    ImageView m_view;
    MaskChannel m_red;
    MaskChannel m_green;
    MaskChannel m_blue;
};

// A view's rows as blue, green, red bytes, for loops that read many pixels: 24-bit rows as they
// are, rows of the other depths converted one at a time into rows of its own. A converted row
// stays valid until rowsKept more rows have been asked for.
class BgrRows {
public:
    explicit BgrRows(const ImageView& source, int rowsKept = 1) : m_source(source), m_read(source) {
        if (source.bitCount != 24) {
            m_rowBytes = size_t(source.width) * 3;
            m_converted.resize(m_rowBytes * size_t(rowsKept > 1 ? rowsKept : 1));
        }
    }
    const uint8_t* Row(int y) {
        const uint8_t* row = m_source.Row(y);
        if (m_converted.empty())
            return row;
        uint8_t* converted = m_converted.data() + m_next * m_rowBytes;
        m_next = (m_next + 1) % (m_converted.size() / m_rowBytes);
        for (int x = 0; x < m_source.width; ++x) {
            Rgb colour = m_read(row, x);
            converted[size_t(x) * 3] = colour.blue;
            converted[size_t(x) * 3 + 1] = colour.green;
            converted[size_t(x) * 3 + 2] = colour.red;
        }
        return converted;
    }

private:
    ImageView m_source;
    PixelReader m_read;
    std::vector<uint8_t> m_converted;
    size_t m_rowBytes = 0;
    size_t m_next = 0;
};

// Bytes a row of the view must at least hold (no padding asked for: views may be packed).
inline uint64_t MinimumStride(int bitCount, int width) {
    return width > 0 ? (uint64_t(width) * uint64_t(bitCount) + 7) / 8 : 0;
}

// True for a view the colour tools can read: a known depth, rows present, a table at 8 bits,
// and rows long enough for the width.
inline bool IsReadableView(const ImageView& view) {
    if (view.width <= 0 || view.height <= 0 || !view.rows)
        return false;
    if (view.bitCount != 8 && view.bitCount != 16 && view.bitCount != 24 && view.bitCount != 32)
        return false;
    if (view.bitCount == 8 && !view.colourTable)
        return false;
    return view.stride >= MinimumStride(view.bitCount, view.width);
}

} // namespace codec
