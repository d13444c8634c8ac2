#include "hypertext/layout/line_search.h"

#include <algorithm>

namespace hypertext {

int32_t FindLineOfChar(const TextLayout& layout, int32_t character) {
    // Last characters never decrease along the lines: a slice line's is that of the text line
    // before it, so the first line ending at or after the character is a text line.
    auto found =
        std::lower_bound(layout.lines.begin(), layout.lines.end(), character,
                         [](const LineRecord& line, int32_t wanted) { return line.lastCharacter < wanted; });
    if (found == layout.lines.end() || !found->IsText() || found->firstCharacter > character)
        return -1;
    return static_cast<int32_t>(found - layout.lines.begin());
}

} // namespace hypertext
