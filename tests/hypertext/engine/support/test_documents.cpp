/*
 * Gathers runs, paragraphs, fonts, links and colours in plain vectors and turns them into a
 * Document whose arrays sit in locked global blocks. The chained setters append to or overwrite
 * the builder's state and check nothing. Build works on copies, fills in defaults for lists left
 * empty, then copies each list into its own block and records its count beside it. Since Build
 * leaves the builder unchanged, one builder can make several separate documents.
 */
#include "hypertext/engine/support/test_documents.h"

#include "hypertext/engine/document_blocks.h"
#include "imaging/kavro_error.h"
#include "support/gdi/fake_metrics_font.h"

#include <cstring>

namespace hypertext_test {
namespace {

// The test's own blocks: allocation does not fail here.
template <class T> imaging::GlobalPtr<T> BlockOf(std::span<const T> records) {
    // The Result is a temporary that lives until the return statement ends, so the block is moved
    // out before its holder is destroyed.
    return std::move(
        hypertext::CopyToLockedBlock(hypertext::SystemBlocks(), records, imaging::ErrOutOfMemory).Value());
}

} // namespace

// Both ends are inclusive character positions, the same convention Build uses for its defaults.
ParagraphFormat Paragraph(int32_t first, int32_t last) {
    ParagraphFormat paragraph{};
    paragraph.firstCharacter = first;
    paragraph.lastCharacter = last;
    // The stops are 720, 1440, 2160 and so on; int16_t holds such multiples up to the 45th stop,
    // 32400.
    for (int stop = 0; stop < hypertext::kTabStopCount; ++stop)
        paragraph.tabStops[stop] = static_cast<int16_t>(720 * (stop + 1));
    return paragraph;
}

FontRecord Font(const std::string& face, uint8_t points, uint16_t weight) {
    FontRecord font{};
    // The record starts zeroed and the copy stops one byte short of the array, so a face name that
    // is too long is cut but still ends in a zero byte.
    std::strncpy(font.faceName, face.c_str(), sizeof font.faceName - 1);
    font.weight = weight;
    font.quality = 2;
    font.pointSize = points;
    return font;
}

DocumentBuilder& DocumentBuilder::Run(int32_t first, int32_t last, int32_t font, uint32_t colour,
                                      bool hidden) {
    TextRun run{};
    run.firstCharacter = first;
    run.lastCharacter = last;
    run.fontIndex = font;
    run.colorIndex = colour;
    run.hidden = hidden ? 1 : 0;
    m_runs.push_back(run);
    return *this;
}

DocumentBuilder& DocumentBuilder::Paragraph(const ParagraphFormat& paragraph) {
    m_paragraphs.push_back(paragraph);
    return *this;
}

DocumentBuilder& DocumentBuilder::AddFont(const FontRecord& font) {
    m_fonts.push_back(font);
    return *this;
}

DocumentBuilder& DocumentBuilder::Link(int32_t start, int32_t end, int32_t userId, int16_t linkType) {
    m_links.push_back(LinkRecord{start, end, userId, linkType});
    return *this;
}

DocumentBuilder& DocumentBuilder::Colors(const hypertext::ColorTable& colors) {
    m_colors = colors;
    return *this;
}

DocumentBuilder& DocumentBuilder::NoFonts() {
    m_noFonts = true;
    return *this;
}

Document DocumentBuilder::Build() const {
    int32_t length = static_cast<int32_t>(m_text.size());
    std::vector<TextRun> runs = m_runs;
    // An empty text gets no default run, because its inclusive last character would be -1. A
    // six-byte text gets 0..5.
    if (runs.empty() && length > 0)
        runs.push_back(TextRun{0, length - 1, 0, 0, 0, {}});
    std::vector<ParagraphFormat> paragraphs = m_paragraphs;
    // The namespace is spelled out because inside the class the plain name finds the builder's own
    // member function, which hides the free one.
    if (paragraphs.empty() && length > 0)
        paragraphs.push_back(hypertext_test::Paragraph(0, length - 1));
    std::vector<FontRecord> fonts = m_fonts;
    // Unlike runs and paragraphs, the default font does not depend on the text, so an empty
    // document still has font 0. NoFonts only holds back this default; fonts given through AddFont
    // stay.
    if (fonts.empty() && !m_noFonts)
        fonts.push_back(Font(gdi_support::kFakeMetricsFace, 12));

    Document document;
    document.text = BlockOf(std::span(reinterpret_cast<const uint8_t*>(m_text.data()), m_text.size()));
    document.textLength = length;
    document.runs = BlockOf(std::span<const TextRun>(runs));
    document.runCount = static_cast<int32_t>(runs.size());
    document.paragraphs = BlockOf(std::span<const ParagraphFormat>(paragraphs));
    document.paragraphCount = static_cast<int32_t>(paragraphs.size());
    document.fonts = BlockOf(std::span<const FontRecord>(fonts));
    document.fontCount = static_cast<int32_t>(fonts.size());
    document.links = BlockOf(std::span<const LinkRecord>(m_links));
    document.linkCount = static_cast<int32_t>(m_links.size());
    // Without a Colors call the document's colour table keeps its initial state; otherwise the
    // block holds exactly one table.
    if (m_colors)
        document.colorTable = BlockOf(std::span(&*m_colors, 1));
    return document;
}

} // namespace hypertext_test
