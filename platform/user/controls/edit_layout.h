#pragma once
// How a multi-line edit lays out its text. The text is cut into paragraphs at its line breaks
// (CR LF, or a lone CR or LF) and each paragraph is wrapped to the width: a line takes whole
// words while they fit, the blanks after a word stay at the end of its line even past the edge,
// and a word wider than the whole line is broken between characters. A text that ends with a
// line break has an empty last line. Widths are the sums of the bytes' advances, the way the
// drawing layer places glyphs. Positions are byte indexes into the text. Internal to the
// controls.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace user::controls {

// The advance in pixels of each byte in the edit's font.
using Advances = std::array<int, 256>;

struct EditLine {
    size_t start = 0; // the first byte
    size_t end = 0;   // past the last byte shown (trailing blanks included, the line break not)
    size_t next = 0;  // where the next line starts: `end` where the line wraps, past the break after a break
    bool Wraps() const { return next == end; } // true also for the last line, which ends the text
};

std::vector<EditLine> WrapText(std::string_view text, const Advances& advances, int width);

int TextAdvance(std::string_view text, const Advances& advances);

// The line a caret position is on. A position where a line wraps is both the end of that line
// and the start of the next: it belongs to the next one unless `atLineEnd` asks for the end.
size_t LineOf(const std::vector<EditLine>& lines, size_t position, bool atLineEnd = false);

// The position on the line nearest to x (pixels from the line's left edge).
size_t PositionOnLine(std::string_view text, const EditLine& line, const Advances& advances, int x);

// The position one character before or after, a CR LF counting as one.
size_t PreviousPosition(std::string_view text, size_t position);
size_t NextPosition(std::string_view text, size_t position);

} // namespace user::controls
