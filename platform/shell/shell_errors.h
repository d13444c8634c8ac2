#pragma once
// The failure codes of the shell layer, and the messages the program shows for them.

#include "platform/base/hresult.h"
#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace shell {

// The drive's label cannot be read: no disc, no such drive, or neither its volume descriptor
// nor a label link can be read.
constexpr base::Code kLabelUnreadable = base::Hr(0x80040321);
// The help file (a folder of pages) or its index page does not exist.
constexpr base::Code kHelpFileMissing = base::Hr(0x80040322);
// There is no web address to open.
constexpr base::Code kNoWebAddress = base::Hr(0x80040323);
// The web address is not an http or https address, or holds control characters.
constexpr base::Code kWebAddressRefused = base::Hr(0x80040324);
// The opener program could not be started.
constexpr base::Code kOpenerFailed = base::Hr(0x80040325);

// The message for a help file that cannot be opened, naming it.
std::string HelpFileMessage(std::string_view helpFile);
// The message for a web address that was not opened (kNoWebAddress, kWebAddressRefused,
// kOpenerFailed); control characters of the address show as "?".
std::string WebAddressMessage(base::Code failure, std::string_view address);

} // namespace shell
