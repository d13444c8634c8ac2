#pragma once
// Opening a help file at a topic. The window layer only passes the request on: the program installs
// the handler that really opens help files (the shell layer's), and tests install one that records.
// Without a handler the request is refused. Program-wide, as the platform's help engine is one.
//
// Interface thread only.

#include "platform/user/types.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace user {

// Commands of a help request.
constexpr UINT HELP_CONTEXT = 0x0001; // the topic whose context number is the data
constexpr UINT HELP_QUIT = 0x0002;    // the help file is no longer needed
constexpr UINT HELP_FINDER = 0x000B;  // the file's contents

// Answers whether the request was taken.
using HelpHandler = std::function<bool(HWND owner, std::string_view helpFile, UINT command, uintptr_t data)>;

// Installs the handler (an empty one removes it) and answers the one it replaces.
HelpHandler SetHelpHandler(HelpHandler handler);
// Passes the request to the handler; false when none is installed or it refused.
bool WinHelp(HWND owner, std::string_view helpFile, UINT command, uintptr_t data);

} // namespace user
