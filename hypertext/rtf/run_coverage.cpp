/*
 * Looks only at the last stored run to trim or pad the new one, so earlier runs must already be
 * contiguous.
 */
#include "hypertext/rtf/run_coverage.h"

namespace hypertext {

void AppendCoveringRun(std::vector<TextRun>& runs, TextRun run) {
    // Ends are inclusive; 64 bits keep the increment from overflowing at the largest int32_t.
    int64_t nextCharacter = runs.empty() ? 0 : int64_t{runs.back().lastCharacter} + 1;
    if (nextCharacter > run.lastCharacter || run.firstCharacter > run.lastCharacter)
        return;
    if (run.firstCharacter < nextCharacter)
        run.firstCharacter = static_cast<int32_t>(nextCharacter);
    // After a run ending at 9, a run 12–14 gets the filler 10–11.
    if (run.firstCharacter > nextCharacter) {
        TextRun gap{};
        gap.firstCharacter = static_cast<int32_t>(nextCharacter);
        gap.lastCharacter = run.firstCharacter - 1;
        gap.colorIndex = run.colorIndex;
        gap.fontIndex = 0;
        gap.hidden = run.hidden;
        runs.push_back(gap);
    }
    runs.push_back(run);
}

} // namespace hypertext
