// DrawText: lines split at CR, LF or CR LF (unless DT_SINGLELINE), words wrapped at blanks with
// DT_WORDBREAK (a word wider than the rectangle keeps a line of its own), each line aligned
// left, centred or right; one line centred vertically (DT_VCENTER) or at the bottom
// (DT_BOTTOM) with DT_SINGLELINE. "&" marks the next character as a prefix (underlined) unless
// DT_NOPREFIX; "&&" is one "&". Lines are drawn top-aligned whatever the context's text
// alignment, in the background mode of the context, clipped to the rectangle unless DT_NOCLIP.

#include <algorithm>
#include <string>

#include "platform/gdi/text.h"
#include "platform/gdi/text_layout.h"

namespace gdi {
namespace {

struct Line {
    std::string text;
    std::vector<int32_t> advances;
    int64_t width = 0;
    int32_t prefixIndex = -1; // the underlined character within the line
};

struct Source {
    std::string text;
    std::vector<int32_t> prefixes; // positions in text of prefixed characters
};

// Removes the prefix marks and records where the marked characters land in the stripped text, not
// in the input. "A&&B &C" becomes "A&B C" with one prefix at 4. A lone "&" at the very end is
// dropped. With keep set, the text stays as it is and no prefixes are recorded.
Source StripPrefixes(std::string_view text, bool keep) {
    Source source;
    if (keep) {
        source.text = std::string(text);
        return source;
    }
    source.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                source.prefixes.push_back(static_cast<int32_t>(source.text.size()));
        } else if (text[i] == '&') {
            continue;
        }
        source.text.push_back(text[i]);
    }
    return source;
}

// Returns the advances with each tab stretched to the next multiple of tabWidth, counted from the
// start of the given text. With tabWidth 40 a tab at x = 52 advances 28, to 80; a tab already on a
// stop advances a full 40. The test for a positive tabWidth also keeps the modulo from dividing by
// zero.
std::vector<int32_t> Measure(FontInstance& font, std::string_view text, bool expandTabs, int32_t tabWidth) {
    std::vector<int32_t> advances = AdvancesOf(font, text);
    if (expandTabs && tabWidth > 0) {
        int64_t x = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\t')
                advances[i] = static_cast<int32_t>(tabWidth - (x % tabWidth));
            x += advances[i];
        }
    }
    return advances;
}

// Appends the half-open range [begin, end) of the stripped text as one line. It is measured
// afresh, so tab stops count from the start of this line and not of the paragraph.
void AddLine(std::vector<Line>& lines, FontInstance& font, const Source& source, size_t begin, size_t end,
             bool expandTabs, int32_t tabWidth) {
    Line line;
    line.text = source.text.substr(begin, end - begin);
    line.advances = Measure(font, line.text, expandTabs, tabWidth);
    line.width = SumOf(line.advances);
    for (int32_t prefix : source.prefixes) {
        if (prefix >= static_cast<int32_t>(begin) && prefix < static_cast<int32_t>(end)) {
            // Rebased to the line: a prefix at 12 in a line beginning at 10 becomes 2. Only the
            // first prefix within a line is kept.
            line.prefixIndex = prefix - static_cast<int32_t>(begin);
            break;
        }
    }
    lines.push_back(std::move(line));
}

// Wraps one paragraph [begin, end) at blanks to the width.
void WrapParagraph(std::vector<Line>& lines, FontInstance& font, const Source& source, size_t begin,
                   size_t end, int64_t width, bool expandTabs, int32_t tabWidth) {
    const std::string& text = source.text;
    size_t lineStart = begin;
    // Each pass takes as many characters as fit and emits one line. At 10 pixels a character and a
    // width of 50, "one two six" overflows at the "w", goes back to the blank at 3 and emits
    // "one"; the next pass starts at the "t".
    while (true) {
        int64_t used = 0;
        size_t position = lineStart;
        size_t lastBreak = std::string::npos; // end of the last whole word that fits
        while (position < end) {
            char c = text[position];
            int32_t advance = font.Advance(static_cast<uint8_t>(c));
            // This has to follow the same tab rule as Measure, or lines would be broken at a
            // different width from the one they are drawn with.
            if (c == '\t' && expandTabs && tabWidth > 0)
                advance = static_cast<int32_t>(tabWidth - (used % tabWidth));
            // A blank never ends the scan itself, so blanks may run past the width; they are
            // trimmed if the line breaks there. The test on position below lets the first
            // character through however wide it is, so every pass moves forward.
            if (c == ' ') {
                lastBreak = position;
            } else if (used + advance > width && position > lineStart) {
                break;
            }
            used += advance;
            ++position;
        }
        // An empty paragraph arrives here at once and still adds a line, which keeps its height in
        // the output.
        if (position >= end) {
            AddLine(lines, font, source, lineStart, end, expandTabs, tabWidth);
            return;
        }
        size_t lineEnd;
        size_t next;
        if (lastBreak != std::string::npos && lastBreak > lineStart) {
            lineEnd = lastBreak;
            next = lastBreak;
        } else {
            // A word wider than the rectangle runs on to its end.
            lineEnd = position;
            while (lineEnd < end && text[lineEnd] != ' ')
                ++lineEnd;
            next = lineEnd;
        }
        // Blanks at the break belong to no line.
        size_t trimmed = lineEnd;
        while (trimmed > lineStart && text[trimmed - 1] == ' ')
            --trimmed;
        AddLine(lines, font, source, lineStart, trimmed, expandTabs, tabWidth);
        while (next < end && text[next] == ' ')
            ++next;
        // Blanks at the end of the paragraph were skipped above, so they do not produce an empty
        // last line.
        if (next >= end)
            return;
        lineStart = next;
    }
}

} // namespace

int32_t DrawText(HDC dc, std::string_view text, Rect* rect, uint32_t format) {
    auto context = LookupContext(dc);
    if (!context || !rect)
        return 0;
    auto font = context->Font();
    if (!font)
        return 0;
    const TextMetric& metrics = font->Metrics();
    int32_t lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    bool single = format & DT_SINGLELINE;
    if (text.empty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = single ? rect->top + lineHeight : rect->top;
        }
        return 0;
    }
    bool expandTabs = format & DT_EXPANDTABS;
    // Tab stops stand eight average character widths apart.
    int32_t tabWidth = 8 * metrics.tmAveCharWidth;
    Source source = StripPrefixes(text, format & DT_NOPREFIX);
    std::vector<Line> lines;
    if (single) {
        AddLine(lines, *font, source, 0, source.text.size(), expandTabs, tabWidth);
    } else {
        size_t begin = 0;
        const std::string& all = source.text;
        // The comparison admits an empty string: a text of just "&" is stripped to nothing and
        // still yields one empty line.
        while (begin <= all.size()) {
            size_t end = all.find_first_of("\r\n", begin);
            size_t stop = end == std::string::npos ? all.size() : end;
            if (format & DT_WORDBREAK)
                WrapParagraph(lines, *font, source, begin, stop, rect->Width(), expandTabs, tabWidth);
            else
                AddLine(lines, *font, source, begin, stop, expandTabs, tabWidth);
            if (end == std::string::npos)
                break;
            begin = end + 1;
            // CR LF counts as one break, while LF CR counts as two.
            if (all[end] == '\r' && begin < all.size() && all[begin] == '\n')
                ++begin;
            // A break at the very end opens no further line: "a\n" is one line, but "a\n\nb" is
            // three.
            if (begin >= all.size())
                break;
        }
    }

    int64_t totalHeight = static_cast<int64_t>(lineHeight) * static_cast<int64_t>(lines.size());
    int64_t top = rect->top;
    // A line taller than the rectangle gets a negative offset here and sticks out evenly above and
    // below.
    if (single && (format & DT_VCENTER))
        top = rect->top + (int64_t{rect->Height()} - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = int64_t{rect->bottom} - lineHeight;
    int32_t result = static_cast<int32_t>(std::min<int64_t>(totalHeight, INT32_MAX));
    // With vertical alignment the result is the distance from the rectangle's top to the bottom of
    // the line. For a rectangle from 20 to 50 and a line height of 16, top is 27 and the result
    // 23.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)) && !(format & DT_CALCRECT))
        result =
            static_cast<int32_t>(std::clamp<int64_t>(top + lineHeight - rect->top, INT32_MIN, INT32_MAX));

    // Measuring draws nothing and moves only the right and bottom edges. The right edge follows
    // the widest line, so it can shrink, or grow when one word is wider than the rectangle.
    if (format & DT_CALCRECT) {
        int64_t widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        rect->right = static_cast<int32_t>(std::min<int64_t>(int64_t{rect->left} + widest, INT32_MAX));
        rect->bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{rect->top} + totalHeight, INT32_MAX));
        return result;
    }

    Region clip = context->EffectiveClip();
    if (!(format & DT_NOCLIP))
        clip = clip.Intersect(context->ToDevice(*rect));
    int64_t y = top;
    for (const Line& line : lines) {
        // Stopping at half the int32_t range leaves room for the ascent and the underline offset
        // added to y below.
        if (y > INT32_MAX / 2)
            break;
        int64_t x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (int64_t{rect->Width()} - line.width) / 2;
        else if (format & DT_RIGHT)
            x = int64_t{rect->right} - line.width;
        int32_t left = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
        int32_t baseline = static_cast<int32_t>(y) + metrics.tmAscent;
        if (!line.text.empty())
            DrawRun(*context, *font, left, baseline, line.text, line.advances, clip);
        if (line.prefixIndex >= 0) {
            // The underline starts after the advances of all characters before the prefixed one,
            // so stretched tabs are counted too.
            int64_t offset = 0;
            for (int32_t i = 0; i < line.prefixIndex; ++i)
                offset += line.advances[i];
            DecorationMetrics decorations = font->Decorations();
            Point start = context->ToDevice(
                Point{static_cast<int32_t>(left + offset), baseline + decorations.underlineOffset});
            // Width and thickness are added after the mapping, which shifts a point by the origins
            // and does not scale it.
            Rect bar{start.x, start.y, start.x + line.advances[line.prefixIndex],
                     start.y + decorations.underlineThickness};
            context->device->FillArea(clip.Intersect(bar),
                                      Paint{context->Resolve(context->textColour), 0xF0});
        }
        y += lineHeight;
    }
    return result;
}

} // namespace gdi
