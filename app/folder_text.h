#pragma once
// Text helpers of the shared module: blanks are spaces only, as the run time's Trim has it.

#include <string>
#include <string_view>

namespace app {

// Spaces removed at both ends.
std::string TrimBlanks(std::string_view text);

// The folder with blanks trimmed at both ends and a "\" appended unless it already ends in one;
// an empty folder gives "\".
std::string AddTrailingBackslash(std::string_view folder);

} // namespace app
