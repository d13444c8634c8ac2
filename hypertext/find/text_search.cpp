#include "hypertext/find/text_search.h"

#include "platform/base/code_page.h"

#include <algorithm>
#include <array>

namespace hypertext {
namespace {

// For the byte just after a candidate, how far the next candidate lies: the pattern length when
// the byte is not in the pattern, else the distance that lines it up with its last place there.
std::array<size_t, 256> ShiftTable(std::span<const uint8_t> pattern, MatchCase matchCase) {
    std::array<size_t, 256> shift;
    size_t length = pattern.size();
    shift.fill(length);
    for (size_t index = 0; index < length; ++index) {
        uint8_t byte = pattern[index];
        if (matchCase == MatchCase::Yes) {
            shift[byte] = length - index;
        } else {
            shift[base::ToUpper1252(byte)] = length - index;
            shift[base::ToLower1252(byte)] = length - index;
        }
    }
    return shift;
}

bool MatchesAt(std::span<const uint8_t> text, size_t candidate, std::span<const uint8_t> pattern,
               MatchCase matchCase) {
    for (size_t index = 0; index < pattern.size(); ++index) {
        uint8_t textByte = text[candidate + index];
        uint8_t patternByte = pattern[index];
        if (matchCase == MatchCase::No) {
            textByte = base::ToUpper1252(textByte);
            patternByte = base::ToUpper1252(patternByte);
        }
        if (textByte != patternByte)
            return false;
    }
    return true;
}

bool IsWordByte(uint8_t byte) {
    return base::IsLetter1252(base::ToUpper1252(byte));
}

// A byte that is not there, before the text or after it, is a boundary.
bool StandsAlone(std::span<const uint8_t> text, size_t candidate, size_t length) {
    if (candidate > 0 && IsWordByte(text[candidate - 1]))
        return false;
    size_t after = candidate + length;
    return after >= text.size() || !IsWordByte(text[after]);
}

} // namespace

std::optional<int32_t> SearchText(std::span<const uint8_t> text, int32_t start, int32_t end,
                                  MatchCase matchCase, WholeWords wholeWords,
                                  std::span<const uint8_t> pattern) {
    size_t length = pattern.size();
    if (length == 0 || start < 0 || static_cast<size_t>(start) >= text.size() || end < start)
        return std::nullopt;
    // The window is start..min(end, last character), inclusive; windowEnd is one past it.
    size_t windowEnd = std::min(static_cast<size_t>(end), text.size() - 1) + 1;
    std::array<size_t, 256> shift = ShiftTable(pattern, matchCase);
    size_t candidate = static_cast<size_t>(start);
    while (candidate + length <= windowEnd) {
        if (MatchesAt(text, candidate, pattern, matchCase) &&
            (wholeWords == WholeWords::No || StandsAlone(text, candidate, length)))
            return static_cast<int32_t>(candidate);
        // No further candidate fits when the byte after this one's stretch is past the window.
        if (candidate + length >= windowEnd)
            break;
        candidate += shift[text[candidate + length]];
    }
    return std::nullopt;
}

FoundValues FindText(std::span<const uint8_t> text, Formatted formatted, int32_t startIndex, int32_t endIndex,
                     MatchCase matchCase, WholeWords wholeWords, std::span<const uint8_t> pattern) {
    FoundValues found;
    if (formatted == Formatted::No || startIndex < 0 || startIndex > endIndex)
        return found;
    std::optional<int32_t> index = SearchText(text, startIndex, endIndex, matchCase, wholeWords, pattern);
    if (index) {
        found.start = *index;
        found.end = *index + static_cast<int32_t>(pattern.size()) - 1;
    }
    return found;
}

} // namespace hypertext
