/*
 * Finds the record that holds a character among sorted records, trying a remembered position
 * before a binary search. Runs and paragraph formats share one template, so both follow the same
 * rules for hints and misses.
 */
#include "hypertext/layout/record_lookup.h"

#include <algorithm>

namespace hypertext {
namespace {

template <class Record> bool Holds(const Record& record, int32_t character) {
    return record.firstCharacter <= character && character <= record.lastCharacter;
}

template <class Record> int32_t FindRecord(std::span<const Record> records, int32_t character, size_t* hint) {
    if (records.empty() || character < 0)
        return -1;
    size_t from = 0;
    if (hint && *hint < records.size()) {
        size_t last = *hint;
        if (Holds(records[last], character))
            return static_cast<int32_t>(last);
        if (last + 1 < records.size() && Holds(records[last + 1], character)) {
            *hint = last + 1;
            return static_cast<int32_t>(last + 1);
        }
        // A hint past the character cannot bound the search, which then starts at record 0. With
        // records 0-9, 10-19 and 20-29 and hint 0, character 25 is in neither of the first two,
        // and the search finds record 2.
        if (records[last].firstCharacter <= character)
            from = last;
    }
    // The last record starting at or before the character.
    auto after =
        std::upper_bound(records.begin() + static_cast<ptrdiff_t>(from), records.end(), character,
                         [](int32_t wanted, const Record& record) { return wanted < record.firstCharacter; });
    if (after == records.begin() + static_cast<ptrdiff_t>(from))
        return -1;
    size_t found = static_cast<size_t>(after - records.begin()) - 1;
    // The record found may end before the character when records leave a gap; the hint then keeps
    // its old value.
    if (!Holds(records[found], character))
        return -1;
    if (hint)
        *hint = found;
    return static_cast<int32_t>(found);
}

} // namespace

int32_t FindRun(std::span<const TextRun> runs, int32_t character, size_t* hint) {
    return FindRecord(runs, character, hint);
}

int32_t FindParagraph(std::span<const ParagraphFormat> paragraphs, int32_t character, size_t* hint) {
    return FindRecord(paragraphs, character, hint);
}

} // namespace hypertext
