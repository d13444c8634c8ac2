#pragma once
// Hit testing: a point of the control (client pixels) resolved to the shown line under it, the
// character under it on a text line, the active link holding that character, the word around it,
// or the inserted frame a slice line belongs to.
//
// Interface thread only.

#include "hypertext/layout/character_cells.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hypertext {

class TextEngine;

// Words are digits, or letters (Windows-1252) with "'" and "-"; a word at least as long as
// the buffer is no word.
constexpr int32_t kWordBufferSize = 256;

struct HitResult {
    // The link's or the frame's UserID, -1 when neither was hit.
    int32_t userId = -1;
    int16_t linkType = -1;
    // The link's first and last character, or the frame's first and last slice line.
    int32_t startIndex = -1;
    int32_t endIndex = -1;
    // The text line under the point (none for a slice line).
    int32_t line = -1;
    int32_t character = -1;
    bool isFrame = false;
    // For a frame: the slice line's x, and the y of its first slice when the whole frame is shown
    // (else -1).
    int32_t frameX = -1;
    int32_t frameY = -1;
    std::optional<std::string> word;
    int32_t wordStart = -1;
    int32_t wordEnd = -1;
};

// The shown line covering y: a text line from its baseline - (height - descent) to its
// baseline + descent, a slice from its top over its height. -1 when none.
int32_t LineAtY(const TextEngine& engine, int32_t y);
// The cell of the character under x on a text line; none on a TAB, a gap or past the text.
std::optional<CharacterCell> CharacterAtX(const TextEngine& engine, const LineRecord& line, int32_t x);

// Everything under the point; the word only when wordBufferSize > 0.
HitResult HitTest(const TextEngine& engine, int32_t x, int32_t y, int32_t wordBufferSize = 0);
// Only the active link (not a mark) under the point; frame slices never hit. userId -1 when none.
HitResult HitTestLink(const TextEngine& engine, int32_t x, int32_t y);

} // namespace hypertext
