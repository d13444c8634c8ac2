#pragma once
// Runs and paragraph formats must each cover the text without gaps, in order. The RTF reader
// closes its runs one after the other; the bundle reader repairs the records of a file into that
// shape. Both add their records here.

#include "hypertext/engine/document_records.h"

#include <cstdint>
#include <vector>

namespace hypertext {

// Appends a record to records that cover characters 0 onwards. The part of it that overlaps the
// records before it is cut away (nothing is added when nothing is left); a gap before it, or
// before the first record, is filled by makeGap(first, last, record). May throw std::bad_alloc.
template <class Record, class MakeGap>
void AppendCovering(std::vector<Record>& records, Record record, MakeGap makeGap) {
    int64_t nextCharacter = records.empty() ? 0 : int64_t{records.back().lastCharacter} + 1;
    if (nextCharacter > record.lastCharacter || record.firstCharacter > record.lastCharacter)
        return;
    if (record.firstCharacter < nextCharacter)
        record.firstCharacter = static_cast<int32_t>(nextCharacter);
    if (record.firstCharacter > nextCharacter)
        records.push_back(makeGap(static_cast<int32_t>(nextCharacter), record.firstCharacter - 1, record));
    records.push_back(record);
}

// The run over a gap before `next`: font 0 with the colour and hidden flag of the run after it.
TextRun RunOverGap(int32_t first, int32_t last, const TextRun& next);

inline void AppendCoveringRun(std::vector<TextRun>& runs, TextRun run) {
    AppendCovering(runs, run, RunOverGap);
}

} // namespace hypertext
