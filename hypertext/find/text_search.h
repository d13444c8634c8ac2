#pragma once
// Finding a string in the document's characters (Windows-1252 bytes): a quick search that shifts
// by a table of the byte just after the compared stretch. Case-insensitive comparison and the
// whole-word test use the code page's fixed case and letter tables, never the locale.

#include "hypertext/find/found_values.h"

#include <cstdint>
#include <optional>
#include <span>

namespace hypertext {

enum class MatchCase : bool { No, Yes };
// Yes: a match counts only where the bytes before and after it are not letters (digits and
// punctuation are boundaries, and so are the ends of the text).
enum class WholeWords : bool { No, Yes };
enum class Formatted : bool { No, Yes };

// The index of the first match lying wholly within characters start..end, both inclusive (end is
// cut to the text's last character), or none. None for an empty pattern and for a start outside
// the text. Reads no byte outside the text.
std::optional<int32_t> SearchText(std::span<const uint8_t> text, int32_t start, int32_t end,
                                  MatchCase matchCase, WholeWords wholeWords,
                                  std::span<const uint8_t> pattern);

// The control's FindText: the found start and end of the first match (or -1, -1), when the text
// is formatted and 0 <= startIndex <= endIndex. The caller makes the line holding the found start
// its current line.
FoundValues FindText(std::span<const uint8_t> text, Formatted formatted, int32_t startIndex, int32_t endIndex,
                     MatchCase matchCase, WholeWords wholeWords, std::span<const uint8_t> pattern);

} // namespace hypertext
