#pragma once
// Paragraph records of an RTF document: one per paragraph as it ends, merged with the record
// before it when the format is the same, so each ParagraphFormat covers a stretch of paragraphs.

#include "hypertext/engine/document_records.h"
#include "hypertext/rtf/rtf_state.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hypertext::rtf {

constexpr int16_t kDefaultTabWidth = 720;

using TabStops = std::array<int16_t, kTabStopCount>;

// The default tab stops: every width twips, 32 of them.
class TabGrid {
public:
    TabGrid() { SetWidth(kDefaultTabWidth); }
    // A width of 0 or less is ignored (false).
    bool SetWidth(int32_t width);
    int16_t Width() const { return m_width; }

    // The 32 stops of a paragraph: its explicit stops and then the grid, continuing from the first
    // multiple of the width not below the last explicit stop; the grid alone when it has none.
    TabStops StopsOf(const ParagraphState& paragraph) const;

private:
    int16_t m_width = kDefaultTabWidth;
};

// The record of characters first..last with this format.
ParagraphFormat ParagraphRecordOf(int32_t first, int32_t last, const ParagraphState& paragraph,
                                  const TabGrid& grid);

class ParagraphRecords {
public:
    // Records characters first..last with this format. May throw std::bad_alloc.
    void Add(int32_t first, int32_t last, const ParagraphState& paragraph, const TabGrid& grid);
    // The last record ends at the text's last character.
    void EndAt(int32_t lastCharacter);
    const std::vector<ParagraphFormat>& Records() const { return m_records; }

private:
    std::vector<ParagraphFormat> m_records;
};

} // namespace hypertext::rtf

namespace hypertext {

// A paragraph with the default format: no indents or spacing, left-aligned, a tab stop every 720
// twips. What the RTF reader makes after \pard, and what fills a gap between paragraph formats.
ParagraphFormat PlainParagraph(int32_t first, int32_t last);

} // namespace hypertext
