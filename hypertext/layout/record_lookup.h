#pragma once
// FindRun and FindParagraph: the record holding a character, among records sorted by their
// first character. Layout asks in increasing order, so with a hint the record found last and
// its successor are tried first, then a binary search from there on; without one the search
// covers all records. Painting and hit testing search without a hint.

#include "hypertext/engine/document_records.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace hypertext {

// The index of the run holding the character, or -1 (past the text, or not covered).
int32_t FindRun(std::span<const TextRun> runs, int32_t character, size_t* hint = nullptr);
// The index of the paragraph format holding the character, or -1.
int32_t FindParagraph(std::span<const ParagraphFormat> paragraphs, int32_t character, size_t* hint = nullptr);

} // namespace hypertext
