#pragma once
// Documents made by hand for the text engine's tests, as a reader would hand them over: every
// array in a locked global block of exactly its size. What is not given gets a default: one run
// over the whole text in font 0, one paragraph with the default tab stops, one 12-point font
// of the fake metrics face.

#include "hypertext/engine/document_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hypertext_test {

using hypertext::Document;
using hypertext::FontRecord;
using hypertext::LinkRecord;
using hypertext::ParagraphFormat;
using hypertext::TextRun;

// A paragraph format in twips over first..last: no indents or spacing, stops every 720 twips.
ParagraphFormat Paragraph(int32_t first, int32_t last);
FontRecord Font(const std::string& face, uint8_t points, uint16_t weight = 400);

class DocumentBuilder {
public:
    explicit DocumentBuilder(std::string text) : m_text(std::move(text)) {}

    DocumentBuilder& Run(int32_t first, int32_t last, int32_t font = 0, uint32_t colour = 0,
                         bool hidden = false);
    DocumentBuilder& Paragraph(const ParagraphFormat& paragraph);
    DocumentBuilder& AddFont(const FontRecord& font);
    DocumentBuilder& Link(int32_t start, int32_t end, int32_t userId, int16_t linkType);
    DocumentBuilder& Colors(const hypertext::ColorTable& colors);
    // Leaves the document without any font record.
    DocumentBuilder& NoFonts();

    Document Build() const;

private:
    std::string m_text;
    std::vector<TextRun> m_runs;
    std::vector<ParagraphFormat> m_paragraphs;
    std::vector<FontRecord> m_fonts;
    std::vector<LinkRecord> m_links;
    std::optional<hypertext::ColorTable> m_colors;
    bool m_noFonts = false;
};

} // namespace hypertext_test
