#pragma once
// The pixel loops under every transfer and fill: one destination row span at a time, with the
// source read contiguously or through a column map (stretching), converted to the destination's
// format, and combined by a ternary raster operation. Compiled with -O3.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace gdi {

// The low byte of a ternary raster operation: bit (pattern << 2 | source << 1 | destination)
// gives the result bit.
constexpr uint8_t RopCode(uint32_t rop) {
    return static_cast<uint8_t>(rop >> 16);
}
constexpr bool RopUsesSource(uint8_t code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}
constexpr bool RopUsesPattern(uint8_t code) {
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}
constexpr bool RopUsesDestination(uint8_t code) {
    return ((code >> 1) & 0x55) != (code & 0x55);
}
uint32_t ApplyRop(uint8_t code, uint32_t pattern, uint32_t source, uint32_t destination);

// Turns pixels of one surface into pixels of another surface's format.
class SourceConverter {
public:
    SourceConverter(const Surface& source, const Surface& destination);
    // Source pixel values in, destination pixel values out.
    void Convert(const uint32_t* sourcePixels, uint32_t* destinationPixels, int32_t count);
    // 8-bit sources read straight from their rows.
    void ConvertIndexes(const uint8_t* indexes, uint32_t* destinationPixels, int32_t count);
    // Plain copies from an 8-bit source straight into destination bytes; false when the
    // converter has no lookup table.
    bool CopyIndexes(const uint8_t* indexes, uint8_t* destination, PixelFormat format, int32_t count) const;
    // Plain copies between deep formats, straight from source to destination bytes; false when
    // the pair has no direct loop.
    bool CopyDeep(const uint8_t* source, uint8_t* destination, int32_t count) const;
    bool HasDeepLoop() const;
    // True when a source pixel's bytes can be copied as they are.
    bool Identity() const { return m_identity; }

private:
    PixelFormat m_sourceFormat;
    PixelFormat m_destinationFormat;
    bool m_identity = false;
    std::vector<uint32_t> m_lookup; // 8-bit sources: destination pixel of each index
    PixelEncoder m_encoder;
};

// Reads count pixels of row y starting at x (columns == null) or at the listed columns.
void ReadSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, const int32_t* columns,
              uint32_t* out);
// Writes count pixel values into row y from x.
void WriteSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, const uint32_t* pixels);

// One span of a transfer: destination row y, columns x .. x + count - 1, from source row
// sourceY at sourceX onwards (columns == null) or at the mapped columns.
struct SpanTransfer {
    const Surface* destination = nullptr;
    const Surface* source = nullptr; // null for operations without a source
    SourceConverter* converter = nullptr;
    uint8_t rop = 0xCC;
    uint32_t pattern = 0; // the brush's pixel in the destination's format
};
void TransferSpan(const SpanTransfer& transfer, int32_t x, int32_t y, int32_t count, int32_t sourceX,
                  int32_t sourceY, const int32_t* columns);

// The plain copy of a block between two surfaces of one format: destination rows block.top to
// block.bottom - 1, columns block.left onwards, from the source's rows and columns at sourceX,
// sourceY. The block lies inside both surfaces. When the block spans whole rows of two surfaces
// laid out alike, the rows lie back to back in both and go in one move (the padding between them
// comes along, which no one reads).
void CopyBlock(const Surface& destination, const Surface& source, const Rect& block, int32_t sourceX,
               int32_t sourceY);

// Fills count pixels of row y from x with one pixel value (the PATCOPY case, and fills).
void FillSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, uint32_t pixel);

// Blends a coverage mask (0..255 per pixel) of one colour into count pixels of row y.
void BlendSpan(const Surface& surface, int32_t x, int32_t y, int32_t count, const uint8_t* coverage,
               ColorRef colour, uint32_t solidPixel);

} // namespace gdi
