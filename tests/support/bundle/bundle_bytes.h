#pragma once
// Bundle files built byte by byte, for the bundle tests and the fuzz seeds. The writer knows the
// file's layout on its own and shares no code with the bundle writer, so each checks the other;
// a test can also set any header field to any value afterwards to make a broken file.
//
// Layout: a 3204-byte header, the 32-byte options block, then the runs (20 bytes each), the
// paragraph formats (96), the links (16), the font records (40) and the text, all little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bundle_support {

// Offsets of the header fields.
namespace header_field {
constexpr size_t kMagic = 0;
constexpr size_t kFileSize = 4;
constexpr size_t kHeaderSize = 8;
constexpr size_t kVersion = 10;
constexpr size_t kFontsOffset = 12;
constexpr size_t kFontCount = 16;
constexpr size_t kTextOffset = 20;
constexpr size_t kTextLength = 24;
constexpr size_t kRunsOffset = 28;
constexpr size_t kRunCount = 32;
constexpr size_t kParagraphsOffset = 36;
constexpr size_t kParagraphCount = 40;
constexpr size_t kTextOffsetRepeated = 44;
constexpr size_t kLinksOffset = 52;
constexpr size_t kLinkCount = 56;
constexpr size_t kLightColors = 60;
constexpr size_t kFillColors = 1084;
constexpr size_t kShadowColors = 2108;
constexpr size_t kLeftMargin = 3132;
constexpr size_t kRightMargin = 3134;
constexpr size_t kColorTable = 3140;
constexpr size_t kOptions = 3204;
constexpr size_t kFirstRecord = 3236;
} // namespace header_field

struct FixtureRun {
    int32_t first;
    int32_t last;
    int32_t font;
    uint32_t colour = 0;
    uint8_t hidden = 0;
};

struct FixtureParagraph {
    int32_t first;
    int32_t last;
    uint16_t alignment = 0;
    int16_t leftIndent = 0;
    int16_t firstLineIndent = 0;
    int16_t spaceAfter = 0;
    // Stop k at (k + 1) times this; 0 leaves all 32 at 0.
    int16_t tabStep = 720;
    uint16_t tabKinds = 0;
};

struct FixtureLink {
    int32_t start;
    int32_t end;
    uint16_t type;
    int32_t user;
};

struct FixtureFont {
    // Up to 32 bytes, NUL-padded; 32 bytes leave no NUL.
    std::string face;
    uint8_t points = 12;
    uint16_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t quality = 3;
    uint8_t pitchAndFamily = 0;
};

struct FixtureOptions {
    uint32_t textColor = 0;
    uint32_t backColor = 0xFFFFFF;
    uint32_t shadowColor = 0xC0C0C0;
    uint16_t shadowText = 0;
    uint16_t shadowDepth = 1;
};

struct FixtureLinkColours {
    uint32_t light;
    uint32_t fill;
    uint32_t shadow;
};

class BundleBytes {
public:
    BundleBytes& Text(std::string text);
    BundleBytes& Run(FixtureRun run);
    BundleBytes& Paragraph(FixtureParagraph paragraph);
    BundleBytes& Link(FixtureLink link);
    BundleBytes& Font(FixtureFont font);
    BundleBytes& Colour(size_t index, uint32_t colorref);
    BundleBytes& LinkColours(size_t type, FixtureLinkColours colours);
    BundleBytes& Margins(uint16_t left, uint16_t right);
    BundleBytes& Options(FixtureOptions options);
    BundleBytes& Version(uint16_t version);

    // The whole file, every offset and count filled in.
    std::vector<uint8_t> Build() const;

private:
    std::string m_text;
    std::vector<FixtureRun> m_runs;
    std::vector<FixtureParagraph> m_paragraphs;
    std::vector<FixtureLink> m_links;
    std::vector<FixtureFont> m_fonts;
    std::array<uint32_t, 16> m_colours{};
    std::array<FixtureLinkColours, 255> m_linkColours{};
    uint16_t m_leftMargin = 0;
    uint16_t m_rightMargin = 0;
    FixtureOptions m_options;
    uint16_t m_version = 2;
};

// "Hello" CR LF "world": a run of font 0 and one of font 1 in colour 2, a left and a centred
// paragraph, a link of type 3 and user id 42 over "world", Arial 10 pt and Times New Roman 14 pt
// bold italic, colour 2 red.
BundleBytes TwoParagraphBundle();

void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

} // namespace bundle_support
