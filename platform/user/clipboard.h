#pragma once
// The clipboard's text. The layer's text is bytes (Windows-1252) with line breaks as CR LF, the
// form the edit controls keep; the backend holds it in the host's form (UTF-8), so text copied
// here can be pasted into the desktop's other programs and the other way round. The SDL backend
// uses the desktop's clipboard; the headless backend keeps one for the process. Interface
// thread only.

#include <optional>
#include <string>
#include <string_view>

namespace user {

// Puts the text on the clipboard in place of what was there. False when the backend has no
// clipboard or the host refused the text; the clipboard then keeps what it held.
[[nodiscard]] bool SetClipboardText(std::string_view text);
// The clipboard's text, or nullopt when it holds none.
std::optional<std::string> GetClipboardText();

} // namespace user
