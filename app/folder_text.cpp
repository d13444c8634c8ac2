/*
 * Tidies folder text for joining with a file name. Only spaces are trimmed, not tabs.
 */
#include "app/folder_text.h"

namespace app {

std::string TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::string AddTrailingBackslash(std::string_view folder) {
    std::string trimmed = TrimBlanks(folder);
    // Empty text is tested first because back() needs a character; it becomes a lone backslash.
    if (trimmed.empty() || trimmed.back() != '\\')
        trimmed += '\\';
    return trimmed;
}

} // namespace app
