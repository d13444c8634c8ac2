/*
 * Converts clipboard text between the callers' Windows-1252 and the backend's UTF-8, passing on a
 * refused write as false and absent text as nullopt.
 */
#include "platform/user/clipboard.h"

#include "platform/base/code_page.h"
#include "platform/user/window_system.h"

namespace user {

bool SetClipboardText(std::string_view text) {
    return ActiveBackend().SetClipboardText(base::Utf8FromWindows1252(text));
}

std::optional<std::string> GetClipboardText() {
    std::optional<std::string> held = ActiveBackend().ClipboardText();
    if (!held)
        return std::nullopt;
    return base::Windows1252FromUtf8(*held);
}

} // namespace user
