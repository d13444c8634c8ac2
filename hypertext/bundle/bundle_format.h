#pragma once
// The bundle file: the text control's own document format (see README.md beside this file for
// the layout and a worked example). A 3204-byte header, a 32-byte options block, then the runs,
// the paragraph formats (twips), the links, the font records and the text. Little-endian, with no
// bytes between fields; the header and option records below mirror the file byte for byte.
// Shared by the reader and the writer.

#include "hypertext/engine/document_records.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace hypertext {

static_assert(std::endian::native == std::endian::little,
              "bundle records are read and written as they lie in memory");

constexpr char kBundleMagic[4] = {'T', 'X', 'B', 'N'};
constexpr uint16_t kBundleVersion = 2;
// Link colours are saved for the types 0..254.
constexpr int kBundleLinkTypes = 255;

// What ReadBundle answers.
constexpr int32_t kBundleOutOfMemory = 4008;
constexpr int32_t kInvalidBundle = 4009;
// What WriteBundle answers: no document or no file, and a write that failed or fell short.
constexpr int32_t kBundleNotWritten = -1;
constexpr int32_t kBundleWriteFault = static_cast<int32_t>(0x800A0039u);

#pragma pack(push, 1)

struct BundleHeader {
    char magic[4];
    uint32_t fileSize; // text offset + text length
    uint16_t headerSize;
    uint16_t version;
    uint32_t fontsOffset;
    uint32_t fontCount;
    uint32_t textOffset;
    uint32_t textLength;
    uint32_t runsOffset;
    uint32_t runCount;
    uint32_t paragraphsOffset;
    uint32_t paragraphCount;
    uint32_t textOffsetRepeated;
    uint32_t zero48;
    uint32_t linksOffset;
    uint32_t linkCount;
    uint32_t lightColors[kBundleLinkTypes];
    uint32_t zero1080;
    uint32_t fillColors[kBundleLinkTypes];
    uint32_t zero2104;
    uint32_t shadowColors[kBundleLinkTypes];
    uint32_t zero3128;
    uint16_t leftMargin; // pixels
    uint16_t rightMargin;
    uint32_t zero3136;
    uint32_t colorTable[16];
};

struct BundleOptionsRecord {
    uint32_t textColor; // COLORREF
    uint32_t backColor;
    uint32_t shadowColor;
    uint16_t shadowText; // 0 off
    uint16_t shadowDepth;
    uint8_t reserved[16];
};

struct BundleLinkRecord {
    uint16_t reserved;
    uint16_t linkType;
    int32_t startIndex;
    int32_t endIndex;
    int32_t userId;
};

#pragma pack(pop)

constexpr uint32_t kBundleHeaderSize = 3204;
constexpr uint32_t kBundleOptionsSize = 32;
constexpr uint32_t kBundleRunsOffset = kBundleHeaderSize + kBundleOptionsSize;

static_assert(sizeof(BundleHeader) == kBundleHeaderSize);
static_assert(offsetof(BundleHeader, linkCount) == 56);
static_assert(offsetof(BundleHeader, fillColors) == 1084);
static_assert(offsetof(BundleHeader, shadowColors) == 2108);
static_assert(offsetof(BundleHeader, leftMargin) == 3132);
static_assert(offsetof(BundleHeader, colorTable) == 3140);
static_assert(sizeof(BundleOptionsRecord) == kBundleOptionsSize);
static_assert(sizeof(BundleLinkRecord) == 16);

// The colours a link type is drawn in (COLORREF).
struct LinkColors {
    uint32_t light = 0xC0C0C0;
    uint32_t fill = 0x808080;
    uint32_t shadow = 0x404040;

    bool operator==(const LinkColors&) const = default;
};
using BundleLinkColors = std::array<LinkColors, kBundleLinkTypes>;

// The display options a bundle carries (COLORREF colours).
struct BundleOptions {
    uint32_t textColor = 0;
    uint32_t backColor = 0;
    uint32_t shadowColor = 0xC0C0C0;
    uint16_t shadowText = 0;
    int16_t shadowDepth = 1;

    bool operator==(const BundleOptions&) const = default;
};

// Left and right margins in pixels.
struct BundleMargins {
    uint16_t left = 0;
    uint16_t right = 0;

    bool operator==(const BundleMargins&) const = default;
};

} // namespace hypertext
