#pragma once
// ReadRtf: turns an RTF document held in memory into a text document (see README.md beside this
// file for the subset it reads and a worked example). It reads character formatting, paragraph
// formatting with tab stops, the font and colour tables and a few special characters; every
// other keyword is ignored, and the groups of the known destinations it does not show (header,
// info, pict, ...) are skipped.
//
// RTF is outside input: the reader never reads past the bytes it is given, and refuses what it
// cannot read as 1007 (not RTF, unbalanced braces, a bad hex digit, a keyword over 31 letters or
// a parameter over 19 characters, a 257th font key, a 1025th font table entry). 1000 means a
// block could not be allocated. Nothing the reader made stays allocated when it fails.

#include "hypertext/engine/document_blocks.h"
#include "hypertext/engine/document_records.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace hypertext {

// The point size of a font whose size the document never set.
constexpr int kRtfDefaultPointSize = 12;
constexpr int16_t kRtfDefaultTabWidth = 720;

struct RtfDocument {
    // The text block is zero-filled past the last character, in steps of 2048 bytes; the links
    // are always empty.
    Document document;
    int16_t defaultTabWidth = kRtfDefaultTabWidth; // twips
    // False when the document defines no font: its font records then name no face.
    bool hasFontTable = false;
};

// Reads the bytes; they stay the caller's. Any thread: the reader takes the process-wide RTF
// lock itself, so one document is read at a time in the process.
[[nodiscard]] base::Result<RtfDocument> ReadRtf(std::span<const uint8_t> rtf,
                                                int defaultPointSize = kRtfDefaultPointSize,
                                                BlockSource& blocks = SystemBlocks());

// Reads the first `length` bytes of the block (no more than it holds) and frees the block,
// whatever the outcome.
[[nodiscard]] base::Result<RtfDocument> ReadRtf(base::GlobalBlock input, size_t length,
                                                int defaultPointSize = kRtfDefaultPointSize,
                                                BlockSource& blocks = SystemBlocks());

} // namespace hypertext
