#pragma once
// FormatAllLines: lays the whole document of an engine out for the control's width, margins
// and fonts. Before each line, the inserted frames whose text index lies before the line's
// first character become runs of 16-pixel slice lines (so a frame at the index of the last
// line's first character or later is never laid out). Lines are aligned left, centred or right
// within their paragraph's width.

#include "hypertext/engine/document_records.h"
#include "hypertext/layout/layout_records.h"

#include <cstdint>
#include <span>

namespace hypertext {

class TextEngine;

// True when the text was laid out; false for an empty text, a line that cannot be fitted (a
// character wider than the width where it cannot be broken) or no memory: then no lines remain.
bool FormatAllLines(TextEngine& engine);

// Appends the slice lines of one inserted frame at a character index and records them in the
// reference. Only a frame number 0..MaxFrames-1 whose slot holds an image is laid out.
void FormatFrameLine(TextEngine& engine, int32_t frameNumber, int32_t characterIndex, int32_t sliceHeight,
                     FrameRef& reference);

// Moves a line's pieces for its paragraph's alignment (the low 7 bits): centred lines are centred
// within xStart .. xStart + width, right-aligned ones moved by width - used. Nothing when the
// line used no width or all of it.
void AlignPieces(std::span<PieceRecord> pieces, uint16_t alignment, int32_t xStart, int32_t width,
                 int32_t used);

// Grow the engine's layout by one record. They throw std::bad_alloc when no memory.
LineRecord& AppendLine(TextLayout& layout, int32_t firstCharacter);
void AppendPiece(TextLayout& layout, const PieceRecord& piece);

} // namespace hypertext
