/*
 * Turns paragraph formatting into ParagraphFormat records. Add first expands the explicit tab
 * stops to the full set through TabGrid, then compares the new record with the last one and either
 * lengthens that one or appends. Since the stops are expanded before the comparison, a changed
 * default tab width can also keep two paragraphs apart.
 */
#include "hypertext/rtf/rtf_paragraphs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hypertext::rtf {
namespace {

// Everything after the first and last character: indents, spacings, alignment, stops and kinds.
bool SameFormat(const ParagraphFormat& left, const ParagraphFormat& right) {
    // The bytes from leftIndent to the end are compared, so a format field placed before
    // leftIndent would be ignored and its differences merged away.
    constexpr size_t kFormatStart = offsetof(ParagraphFormat, leftIndent);
    return std::memcmp(reinterpret_cast<const uint8_t*>(&left) + kFormatStart,
                       reinterpret_cast<const uint8_t*>(&right) + kFormatStart,
                       sizeof(ParagraphFormat) - kFormatStart) == 0;
}

} // namespace

bool TabGrid::SetWidth(int32_t width) {
    // StopsOf divides by the width, so it has to stay positive.
    if (width <= 0)
        return false;
    m_width = SaturateToInt16(width);
    return true;
}

// With one stop at 1000 and a width of 720, (1000 + 719) / 720 is 2, so the grid goes on at 1440,
// 2160 and so forth. The multiples are computed in 64 bits and then saturated to 16.
TabStops TabGrid::StopsOf(const ParagraphState& paragraph) const {
    TabStops stops{};
    int count = paragraph.tabStopCount;
    int64_t multiple = 1;
    if (count > 0) {
        for (int index = 0; index < count; ++index)
            stops[static_cast<size_t>(index)] = paragraph.tabStops[static_cast<size_t>(index)];
        int64_t last = paragraph.tabStops[static_cast<size_t>(count - 1)];
        // The first multiple not below the last stop; a stop on the grid is met again there.
        multiple = std::max<int64_t>(1, (last + m_width - 1) / m_width);
    }
    for (int index = count; index < kTabStopCount; ++index, ++multiple)
        stops[static_cast<size_t>(index)] = SaturateToInt16(multiple * m_width);
    return stops;
}

ParagraphFormat ParagraphRecordOf(int32_t first, int32_t last, const ParagraphState& paragraph,
                                  const TabGrid& grid) {
    ParagraphFormat record{};
    record.firstCharacter = first;
    record.lastCharacter = last;
    record.leftIndent = paragraph.leftIndent;
    record.rightIndent = paragraph.rightIndent;
    record.firstLineIndent = paragraph.firstLineIndent;
    record.lineSpacing = paragraph.lineSpacing;
    record.spaceAboveLines = 0;
    record.alignment = paragraph.alignment;
    record.spaceAfter = paragraph.spaceAfter;
    record.spaceBefore = paragraph.spaceBefore;
    TabStops stops = grid.StopsOf(paragraph);
    std::memcpy(record.tabStops, stops.data(), sizeof record.tabStops);
    record.tabKinds = paragraph.tabKinds;
    return record;
}

// Merging looks at the last record alone and drops `first`, so calls must come in text order and
// without gaps.
void ParagraphRecords::Add(int32_t first, int32_t last, const ParagraphState& paragraph,
                           const TabGrid& grid) {
    ParagraphFormat record = ParagraphRecordOf(first, last, paragraph, grid);
    if (!m_records.empty() && SameFormat(m_records.back(), record)) {
        m_records.back().lastCharacter = last;
        return;
    }
    m_records.push_back(record);
}

void ParagraphRecords::EndAt(int32_t lastCharacter) {
    if (!m_records.empty())
        m_records.back().lastCharacter = lastCharacter;
}

} // namespace hypertext::rtf

namespace hypertext {

ParagraphFormat PlainParagraph(int32_t first, int32_t last) {
    return rtf::ParagraphRecordOf(first, last, rtf::ParagraphState{}, rtf::TabGrid{});
}

} // namespace hypertext
