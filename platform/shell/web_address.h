#pragma once
// Opening a web address in the user's web browser, through the desktop's opener. Only http and
// https addresses are opened, and none that holds a control character: the address comes from
// the lesson database, so nothing else in it may choose what gets started. The address reaches
// the opener as one argument, never through a shell. Interface thread.

#include "platform/base/result.h"
#include "platform/shell/launcher.h"

#include <string_view>

namespace shell {

// Whether the address may be opened: kNoWebAddress for "", kWebAddressRefused for the rest.
[[nodiscard]] base::Result<void> CheckWebAddress(std::string_view address);

// Opens the address; the opener starts in workingFolder (a Windows-style or local path of the
// system, such as AppDir; when it does not resolve, the current folder). Nothing is started when
// the address is refused.
[[nodiscard]] base::Result<void> OpenWebAddress(std::string_view address, std::string_view workingFolder,
                                                Launcher& launcher);

} // namespace shell
