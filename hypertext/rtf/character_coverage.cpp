/*
 * Builds the filler run that AppendCoveringRun needs to keep runs contiguous when records leave a
 * gap.
 */
#include "hypertext/rtf/character_coverage.h"

namespace hypertext {

TextRun RunOverGap(int32_t first, int32_t last, const TextRun& next) {
    TextRun gap{};
    gap.firstCharacter = first;
    gap.lastCharacter = last;
    gap.colorIndex = next.colorIndex;
    gap.fontIndex = 0;
    gap.hidden = next.hidden;
    return gap;
}

} // namespace hypertext
