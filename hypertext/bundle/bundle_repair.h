#pragma once
// A bundle's contents go into indexing (runs name fonts, runs and paragraphs name characters,
// links name characters), so each array is repaired into the shape the engine relies on instead
// of being taken as it lies. Nothing that passed the header check is refused.

#include "hypertext/bundle/bundle_format.h"
#include "hypertext/engine/document_records.h"

#include <cstdint>
#include <span>
#include <vector>

namespace hypertext {

// Runs: a font index outside the table becomes 0; then sorted, cut to the text, overlaps cut,
// and gaps (at the start, between runs and at the end) filled with font 0. A gap takes the colour
// and hidden flag of the run after it; a gap at the end, colour 0 and shown. May throw
// std::bad_alloc.
std::vector<TextRun> RepairRuns(std::span<const TextRun> runs, int32_t textLength, int32_t fontCount);

// Paragraphs: sorted, cut to the text, overlaps cut, and gaps filled with plain paragraphs (no
// indents or spacing, left-aligned, a stop every 720 twips). May throw std::bad_alloc.
std::vector<ParagraphFormat> RepairParagraphs(std::span<const ParagraphFormat> paragraphs,
                                              int32_t textLength);

// Links: those of a type above 255, or not lying within the text, are dropped. May throw
// std::bad_alloc.
std::vector<LinkRecord> RepairLinks(std::span<const BundleLinkRecord> links, int32_t textLength);

// A face name without a NUL keeps its first 31 bytes.
void RepairFaceNames(std::span<FontRecord> fonts);

} // namespace hypertext
