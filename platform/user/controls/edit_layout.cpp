/*
 * Turns a text and a table of byte widths into a list of lines, then answers caret questions
 * against that list. WrapText finds each paragraph and WrapParagraph appends its lines in text
 * order, so their starts rise and LineOf can search them by halving. The lines hold byte indexes
 * and no text, so a caller has to wrap again after the text, the width or the font changes.
 */
#include "platform/user/controls/edit_layout.h"

#include <algorithm>

namespace user::controls {
namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// The length of the line break at `at` (0 when there is none).
size_t BreakLength(std::string_view text, size_t at) {
    if (at >= text.size() || !IsBreak(text[at]))
        return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// The cast matters where char is signed: byte 0xE9 would otherwise be a negative index.
int AdvanceOf(const Advances& advances, char c) {
    return advances[static_cast<unsigned char>(c)];
}

// Wraps one paragraph [from, to) and adds its lines; the last takes `afterBreak` as its next.
void WrapParagraph(std::string_view text, size_t from, size_t to, size_t afterBreak, const Advances& advances,
                   int width, std::vector<EditLine>& lines) {
    size_t start = from;
    // Bounded: every pass but the last takes at least one byte.
    while (true) {
        int x = 0;
        size_t at = start;
        size_t afterBlanks = start; // past the last run of blanks, where a wrap may go
        while (at < to) {
            char c = text[at];
            if (c == ' ') {
                x += AdvanceOf(advances, c);
                afterBlanks = ++at;
                continue;
            }
            // The first byte of a line is taken even when it is wider than the width, so each pass
            // moves forward.
            if (at > start && x + AdvanceOf(advances, c) > width)
                break;
            x += AdvanceOf(advances, c);
            ++at;
        }
        if (at >= to) {
            lines.push_back(EditLine{start, to, afterBreak});
            return;
        }
        // With advances of 10 and a width of 50, "abc defgh" overflows at the "e", and the line
        // ends at 4, after the blank. Without a blank it ends at the overflow itself.
        size_t end = afterBlanks > start ? afterBlanks : at;
        lines.push_back(EditLine{start, end, end});
        start = end;
    }
}

} // namespace

std::vector<EditLine> WrapText(std::string_view text, const Advances& advances, int width) {
    std::vector<EditLine> lines;
    size_t from = 0;
    while (true) {
        size_t to = from;
        while (to < text.size() && !IsBreak(text[to]))
            ++to;
        // "a" with a CR LF gives the lines {0, 1, 3} and {3, 3, 3}; an empty text gives one empty
        // line.
        size_t breakLength = BreakLength(text, to);
        WrapParagraph(text, from, to, to + breakLength, advances, width, lines);
        if (breakLength == 0)
            return lines;
        from = to + breakLength;
    }
}

int TextAdvance(std::string_view text, const Advances& advances) {
    int width = 0;
    for (char c : text)
        width += AdvanceOf(advances, c);
    return width;
}

size_t LineOf(const std::vector<EditLine>& lines, size_t position, bool atLineEnd) {
    if (lines.empty())
        return 0;
    // The line before the first one that starts past the position holds it.
    auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                  [](size_t value, const EditLine& line) { return value < line.start; });
    size_t line = after == lines.begin() ? 0 : static_cast<size_t>(after - lines.begin()) - 1;
    if (atLineEnd && line > 0 && lines[line - 1].Wraps() && lines[line - 1].end == position)
        return line - 1;
    return line;
}

size_t PositionOnLine(std::string_view text, const EditLine& line, const Advances& advances, int x) {
    int left = 0;
    for (size_t at = line.start; at < line.end; ++at) {
        int right = left + AdvanceOf(advances, text[at]);
        // Doubling x avoids rounding the middle: for a character from 10 to 17, x = 13 falls
        // before it and 14 after.
        if (2 * x < left + right)
            return at;
        left = right;
    }
    return line.end;
}

size_t PreviousPosition(std::string_view text, size_t position) {
    position = std::min(position, text.size());
    if (position == 0)
        return 0;
    if (position >= 2 && text[position - 2] == '\r' && text[position - 1] == '\n')
        return position - 2;
    return position - 1;
}

size_t NextPosition(std::string_view text, size_t position) {
    if (position >= text.size())
        return text.size();
    return position + std::max<size_t>(1, BreakLength(text, position));
}

} // namespace user::controls
