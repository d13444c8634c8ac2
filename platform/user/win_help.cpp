#include "platform/user/win_help.h"

namespace user {
namespace {

HelpHandler& Handler() {
    static HelpHandler handler;
    return handler;
}

} // namespace

HelpHandler SetHelpHandler(HelpHandler handler) {
    HelpHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool WinHelp(HWND owner, std::string_view helpFile, UINT command, uintptr_t data) {
    // A copy, so a handler that replaces itself while it runs stays alive until it returns.
    HelpHandler handler = Handler();
    return handler && handler(owner, helpFile, command, data);
}

} // namespace user
