/*
 * Builds the bytes of a bundle in memory from parts that chained setters collect. Build reserves a
 * zeroed header, appends the options, runs, paragraphs, links, fonts and text in that order, and
 * notes where each table starts. Only then does it fill in the header, because the offsets, counts
 * and total size are known once everything is appended. Appending goes through ByteAppender, while
 * PutU16 and PutU32 overwrite bytes that already exist; both store the low byte first.
 */
#include "support/bundle/bundle_bytes.h"

#include <algorithm>
#include <cstring>

namespace bundle_support {
namespace {

// Writes to the end of a vector it does not own, so the vector must outlive it. Build also inserts
// into that vector directly, and the two can be mixed because no position is kept here.
class ByteAppender {
public:
    explicit ByteAppender(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    // The low half goes first, so 0x12345678 becomes 78 56 34 12.
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // The cast keeps the two's complement bits: -1 is stored as FF FF.
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }

private:
    std::vector<uint8_t>& m_bytes;
};

} // namespace

// Replaces the text of an earlier call, whereas Run, Paragraph, Link and Font add one more record
// each, written in the order of the calls.
BundleBytes& BundleBytes::Text(std::string text) {
    m_text = std::move(text);
    return *this;
}
BundleBytes& BundleBytes::Run(FixtureRun run) {
    m_runs.push_back(run);
    return *this;
}
BundleBytes& BundleBytes::Paragraph(FixtureParagraph paragraph) {
    m_paragraphs.push_back(paragraph);
    return *this;
}
BundleBytes& BundleBytes::Link(FixtureLink link) {
    m_links.push_back(link);
    return *this;
}
BundleBytes& BundleBytes::Font(FixtureFont font) {
    m_fonts.push_back(std::move(font));
    return *this;
}
BundleBytes& BundleBytes::Colour(size_t index, uint32_t colorref) {
    // An index outside the table throws std::out_of_range instead of growing it.
    m_colours.at(index) = colorref;
    return *this;
}
BundleBytes& BundleBytes::LinkColours(size_t type, FixtureLinkColours colours) {
    m_linkColours.at(type) = colours;
    return *this;
}
BundleBytes& BundleBytes::Margins(uint16_t left, uint16_t right) {
    m_leftMargin = left;
    m_rightMargin = right;
    return *this;
}
BundleBytes& BundleBytes::Options(FixtureOptions options) {
    m_options = options;
    return *this;
}
BundleBytes& BundleBytes::Version(uint16_t version) {
    m_version = version;
    return *this;
}

std::vector<uint8_t> BundleBytes::Build() const {
    using namespace header_field;
    // Header fields that are not filled in further down stay zero.
    std::vector<uint8_t> bytes(kOptions, 0);
    ByteAppender out(bytes);
    out.U32(m_options.textColor);
    out.U32(m_options.backColor);
    out.U32(m_options.shadowColor);
    out.U16(m_options.shadowText);
    out.U16(m_options.shadowDepth);
    out.Zeros(16);

    // Each offset is taken just before its table is appended, so an empty table still gets one,
    // equal to the start of the next. The options take 32 bytes, a run 20, a paragraph 96, a link
    // 16 and a font 40. For TwoParagraphBundle, counted from kOptions, runs start at 32,
    // paragraphs at 72, links at 264, fonts at 280 and text at 360.
    size_t runsOffset = bytes.size();
    for (const FixtureRun& run : m_runs) {
        out.I32(run.first);
        out.I32(run.last);
        out.U32(run.colour);
        out.I32(run.font);
        out.U8(run.hidden);
        // Pads the single byte of the flag so that the run record ends on a multiple of four.
        out.Zeros(3);
    }
    size_t paragraphsOffset = bytes.size();
    for (const FixtureParagraph& paragraph : m_paragraphs) {
        out.I32(paragraph.first);
        out.I32(paragraph.last);
        out.I16(paragraph.leftIndent);
        out.I16(0);
        out.I16(paragraph.firstLineIndent);
        out.Zeros(6);
        out.I16(0);
        out.I16(0);
        out.U16(paragraph.alignment);
        out.I16(paragraph.spaceAfter);
        out.I16(0);
        // All 32 stops are written, evenly spaced: a step of 100 gives 100, 200 and so on to 3200.
        // A step above 1023 would push the last stop past what 16 bits can hold.
        for (int stop = 1; stop <= 32; ++stop)
            out.I16(static_cast<int16_t>(stop * paragraph.tabStep));
        out.U16(paragraph.tabKinds);
    }
    size_t linksOffset = bytes.size();
    for (const FixtureLink& link : m_links) {
        out.U16(0);
        out.U16(link.type);
        out.I32(link.start);
        out.I32(link.end);
        out.I32(link.user);
    }
    size_t fontsOffset = bytes.size();
    for (const FixtureFont& font : m_fonts) {
        // The name field has a fixed width: "Arial" is followed by 27 zeros, and a name of 32 or
        // more bytes is cut to fill the field with no terminating zero.
        uint8_t face[32] = {};
        std::memcpy(face, font.face.data(), std::min(font.face.size(), sizeof face));
        bytes.insert(bytes.end(), face, face + sizeof face);
        out.U16(font.weight);
        out.U8(font.underline);
        out.U8(font.italic);
        out.U8(font.quality);
        out.U8(font.points);
        out.U8(font.pitchAndFamily);
        out.U8(font.strikeOut);
    }
    size_t textOffset = bytes.size();
    bytes.insert(bytes.end(), m_text.begin(), m_text.end());

    // Copies four characters without the string's terminating zero.
    std::memcpy(bytes.data() + kMagic, "TXBN", 4);
    PutU32(bytes, kFileSize, static_cast<uint32_t>(bytes.size()));
    PutU16(bytes, kHeaderSize, 3204);
    PutU16(bytes, kVersion, m_version);
    PutU32(bytes, kFontsOffset, static_cast<uint32_t>(fontsOffset));
    PutU32(bytes, kFontCount, static_cast<uint32_t>(m_fonts.size()));
    PutU32(bytes, kTextOffset, static_cast<uint32_t>(textOffset));
    PutU32(bytes, kTextLength, static_cast<uint32_t>(m_text.size()));
    PutU32(bytes, kRunsOffset, static_cast<uint32_t>(runsOffset));
    PutU32(bytes, kRunCount, static_cast<uint32_t>(m_runs.size()));
    PutU32(bytes, kParagraphsOffset, static_cast<uint32_t>(paragraphsOffset));
    PutU32(bytes, kParagraphCount, static_cast<uint32_t>(m_paragraphs.size()));
    PutU32(bytes, kTextOffsetRepeated, static_cast<uint32_t>(textOffset));
    PutU32(bytes, kLinksOffset, static_cast<uint32_t>(linksOffset));
    PutU32(bytes, kLinkCount, static_cast<uint32_t>(m_links.size()));
    // The three colours of a type lie in separate tables, not side by side; type 3 is 12 bytes
    // into each.
    for (size_t type = 0; type < m_linkColours.size(); ++type) {
        PutU32(bytes, kLightColors + 4 * type, m_linkColours[type].light);
        PutU32(bytes, kFillColors + 4 * type, m_linkColours[type].fill);
        PutU32(bytes, kShadowColors + 4 * type, m_linkColours[type].shadow);
    }
    PutU16(bytes, kLeftMargin, m_leftMargin);
    PutU16(bytes, kRightMargin, m_rightMargin);
    for (size_t index = 0; index < m_colours.size(); ++index)
        PutU32(bytes, kColorTable + 4 * index, m_colours[index]);
    return bytes;
}

// Positions count the \r and the \n separately and the last one is inclusive, so 0 to 6 is "Hello"
// with its line break and 7 to 11 is "world". The setters return a reference to the temporary, and
// the return copies it before the temporary is destroyed.
BundleBytes TwoParagraphBundle() {
    return BundleBytes()
        .Text("Hello\r\nworld")
        .Run({0, 6, 0})
        .Run({7, 11, 1, 2})
        .Paragraph({0, 6})
        .Paragraph({7, 11, 1})
        .Link({7, 11, 3, 42})
        .Font({"Arial", 10})
        .Font({"Times New Roman", 14, 700, 1})
        .Colour(2, 0x0000FF);
}

// The bytes must already exist: at() throws std::out_of_range past the end, so this cannot
// lengthen the vector.
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    PutU16(bytes, offset, static_cast<uint16_t>(value));
    PutU16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace bundle_support
