/*
 * Makes the records of a bundle fit its text, whose length is the measure for runs, paragraphs and
 * links. Runs and paragraphs have to cover the text without gaps, so both are rebuilt by CoverText
 * and differ only in what fills a gap. Links may leave gaps, so a bad one is simply dropped. Face
 * names are mended in place.
 */
#include "hypertext/bundle/bundle_repair.h"

#include "hypertext/rtf/character_coverage.h"
#include "hypertext/rtf/rtf_paragraphs.h"

#include <algorithm>
#include <cstring>

namespace hypertext {
namespace {

// Sorted by first character, cut to the text, overlaps cut and every gap filled, so the records
// cover characters 0..textLength-1 in order. makeGap(first, last, next) fills a gap before a
// record; makeTail(first, last) the gap after the last one.
template <class Record, class MakeGap, class MakeTail>
std::vector<Record> CoverText(std::vector<Record> records, int32_t textLength, MakeGap makeGap,
                              MakeTail makeTail) {
    std::vector<Record> covering;
    // An empty text has no characters to cover, so whatever records the file held are dropped.
    if (textLength <= 0)
        return covering;
    // Stable, so records with the same start keep their file order and the result is repeatable.
    std::stable_sort(records.begin(), records.end(), [](const Record& left, const Record& right) {
        return left.firstCharacter < right.firstCharacter;
    });
    for (Record record : records) {
        int32_t first = record.firstCharacter;
        int32_t last = record.lastCharacter;
        record.firstCharacter = std::max(first, 0);
        // With length 10, a record 5..20 becomes 5..9, but 12..20 becomes the inverted 12..9,
        // which is left to AppendCovering.
        record.lastCharacter = std::min(last, textLength - 1);
        AppendCovering(covering, record, makeGap);
    }
    // With length 10 and a last record ending at 6, the tail is 7..9; with no records it is 0..9.
    int32_t next = covering.empty() ? 0 : covering.back().lastCharacter + 1;
    if (next < textLength)
        covering.push_back(makeTail(next, textLength - 1));
    return covering;
}

} // namespace

std::vector<TextRun> RepairRuns(std::span<const TextRun> runs, int32_t textLength, int32_t fontCount) {
    std::vector<TextRun> records(runs.begin(), runs.end());
    for (TextRun& run : records) {
        // A bad index falls back to the first font, so the run keeps its other formatting.
        if (run.fontIndex < 0 || run.fontIndex >= fontCount)
            run.fontIndex = 0;
    }
    return CoverText(std::move(records), textLength, RunOverGap, [](int32_t first, int32_t last) {
        // The tail starts from zeros and takes nothing from the run before it.
        TextRun tail{};
        tail.firstCharacter = first;
        tail.lastCharacter = last;
        return tail;
    });
}

std::vector<ParagraphFormat> RepairParagraphs(std::span<const ParagraphFormat> paragraphs,
                                              int32_t textLength) {
    return CoverText(
        std::vector<ParagraphFormat>(paragraphs.begin(), paragraphs.end()), textLength,
        [](int32_t first, int32_t last, const ParagraphFormat&) { return PlainParagraph(first, last); },
        PlainParagraph);
}

std::vector<LinkRecord> RepairLinks(std::span<const BundleLinkRecord> links, int32_t textLength) {
    std::vector<LinkRecord> kept;
    kept.reserve(links.size());
    for (const BundleLinkRecord& link : links) {
        // Types up to 255 pass, so the cast to int16_t below cannot change the value.
        if (link.linkType > 255)
            continue;
        // endIndex is inclusive: a link of one character has equal ends, and in a text of 10 the
        // largest end is 9.
        if (link.startIndex < 0 || link.startIndex > link.endIndex || link.endIndex >= textLength)
            continue;
        kept.push_back(
            LinkRecord{link.startIndex, link.endIndex, link.userId, static_cast<int16_t>(link.linkType)});
    }
    return kept;
}

void RepairFaceNames(std::span<FontRecord> fonts) {
    for (FontRecord& font : fonts) {
        // Only a name that fills the whole array loses its last character.
        if (!std::memchr(font.faceName, 0, sizeof font.faceName))
            font.faceName[sizeof font.faceName - 1] = '\0';
    }
}

} // namespace hypertext
