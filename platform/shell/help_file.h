#pragma once
// Opening the help file. A help file here is a folder of HTML pages named as the help file is
// ("TavHelp.hlp"): "index.html" is its contents page and "<context>.html" the page of a topic.
// The page opens in the user's browser through the desktop's opener. Interface thread.

#include "platform/base/result.h"
#include "platform/shell/launcher.h"

#include <cstdint>
#include <string_view>

namespace shell {

enum class HelpCommand {
    Context, // the topic's page, or the contents page when the topic has none
    Finder,  // the contents page
};

// helpFile is a Windows-style or local path (a bare name is looked for in the current folder).
// Fails with kHelpFileMissing when the folder or its contents page does not exist; nothing is
// started then.
[[nodiscard]] base::Result<void> OpenHelpFile(std::string_view helpFile, HelpCommand command,
                                              uint32_t context, Launcher& launcher);

} // namespace shell
