#pragma once
// FontInstance: a font realised for drawing and measuring: its text metrics and, for each of the
// 256 byte codes, the integer advance, the ABC widths and the glyph's coverage image. Advances
// are integers and glyph k is placed at the sum of the advances before it, so measuring and
// drawing agree to the pixel. Implementations cache per code; FreeType is asked once per glyph.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace gdi {

struct TextMetric {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 96;
    int32_t tmDigitizedAspectY = 96;
    uint8_t tmFirstChar = 0x20;
    uint8_t tmLastChar = 0xFF;
    uint8_t tmDefaultChar = 0x1F;
    uint8_t tmBreakChar = 0x20;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

struct AbcWidths {
    int32_t abcA = 0;
    uint32_t abcB = 0;
    int32_t abcC = 0;
    friend bool operator==(const AbcWidths&, const AbcWidths&) = default;
};

// Coverage of one glyph, 0..255 per pixel, placed relative to the pen position on the
// baseline: the image's top-left pixel is at (pen.x + left, baseline - top).
struct GlyphImage {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
};

// Where the lines of underline and strike-out lie, in pixels below (underline) and above
// (strike-out) the baseline, with their thickness.
struct DecorationMetrics {
    int32_t underlineOffset = 1;
    int32_t underlineThickness = 1;
    int32_t strikeOutOffset = 4;
    int32_t strikeOutThickness = 1;
};

class FontInstance {
public:
    virtual ~FontInstance() = default;
    // tmItalic, tmUnderlined and tmStruckOut are filled in by the font object from its LOGFONT.
    virtual const TextMetric& Metrics() const = 0;
    virtual DecorationMetrics Decorations() const = 0;
    virtual int32_t Advance(uint8_t code) = 0;
    virtual AbcWidths Abc(uint8_t code) = 0;
    virtual const GlyphImage& Glyph(uint8_t code) = 0;
    // The family and the file of the face that draws (diagnostics and tests).
    virtual std::string FamilyName() const = 0;
    virtual std::string FileName() const = 0;
    // True when it has outline (TrueType-like) metrics.
    virtual bool HasOutlines() const { return true; }
    // Design units per em of the face.
    virtual uint32_t EmSquare() const { return 2048; }

    // What a device that draws outlines itself (a vector page) needs to draw the same glyphs in
    // the same face: the face's index within its file, for each byte the glyph index in the face
    // and the Unicode code point it stands for (0 for a byte that draws nothing), the em size in
    // pixels at the font's dpi, and the styles synthesised because the face lacks them.
    virtual int32_t FaceIndex() const { return 0; }
    virtual uint32_t GlyphIndex(uint8_t code) { return 0; }
    virtual uint32_t CodePoint(uint8_t code) { return 0; }
    virtual double EmSize() const { return Metrics().tmHeight - Metrics().tmInternalLeading; }
    virtual bool SyntheticBold() const { return false; }
    virtual bool SyntheticOblique() const { return false; }
};

} // namespace gdi
