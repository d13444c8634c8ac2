#pragma once
// The document a text engine shows: the text, runs, paragraph formats, font records and colour
// table a reader handed over, kept in the blocks they came in, and a pixel copy of the
// paragraph formats for layout. The text always carries a zero byte after its last character,
// so readers of the text can stop at it.
//
// Interface thread only.

#include "hypertext/engine/document_records.h"
#include "platform/base/result.h"

#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

namespace hypertext {

class DocumentContent {
public:
    explicit DocumentContent(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_paragraphsPixels(memory) {}

    // Checks a document on its way in: no negative count, and every array with a count present
    // and as large as its count says. 1017 otherwise.
    [[nodiscard]] static base::Result<void> Check(const Document& document);

    // Takes the arrays of a checked document (its links stay in it) and makes the pixel copy of
    // its paragraph formats at the given dpi. 1000 when no memory: the document then keeps all
    // it had.
    [[nodiscard]] static base::Result<DocumentContent> Take(Document& document, int32_t dpiX, int32_t dpiY,
                                                            std::pmr::memory_resource* memory);

    bool Empty() const { return m_textLength == 0; }
    int32_t TextLength() const { return m_textLength; }
    std::string_view Text() const {
        return m_text ? std::string_view(reinterpret_cast<const char*>(m_text.get()), m_textLength)
                      : std::string_view();
    }
    std::span<const TextRun> Runs() const { return {m_runs.get(), static_cast<size_t>(m_runCount)}; }
    // The formats as the document gave them (twips), and the pixel copy layout uses.
    std::span<const ParagraphFormat> ParagraphsTwips() const {
        return {m_paragraphsTwips.get(), static_cast<size_t>(m_paragraphCount)};
    }
    std::span<const ParagraphFormat> ParagraphsPixels() const { return m_paragraphsPixels; }
    std::span<const FontRecord> FontRecords() const {
        return {m_fontRecords.get(), static_cast<size_t>(m_fontCount)};
    }
    const ColorTable& Colors() const { return m_colors; }

private:
    imaging::GlobalPtr<uint8_t> m_text;
    int32_t m_textLength = 0;
    imaging::GlobalPtr<TextRun> m_runs;
    int32_t m_runCount = 0;
    imaging::GlobalPtr<ParagraphFormat> m_paragraphsTwips;
    int32_t m_paragraphCount = 0;
    std::pmr::vector<ParagraphFormat> m_paragraphsPixels;
    imaging::GlobalPtr<FontRecord> m_fontRecords;
    int32_t m_fontCount = 0;
    ColorTable m_colors{};
};

// The pixel copy of one format: indents and tab stops at the horizontal dpi, the spacings at
// the vertical dpi; positions and alignment unchanged.
ParagraphFormat ParagraphInPixels(const ParagraphFormat& twips, int32_t dpiX, int32_t dpiY);

} // namespace hypertext
