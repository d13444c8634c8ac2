#pragma once
// What start-up tells the user when it cannot go on, and the help behind the colour message.

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

inline constexpr int32_t kMinimumColorDepth = 16;

// Names 8-bit colour whatever the depth is.
inline constexpr const char* kColorDepthMessage =
    "This program has been optimized to run at 16-bit or higher colors "
    "and you are currently running at 8-bit color.\r\n\r\n"
    "Please change your color settings before using this program.\r\n\r\n";
// The colour message's Help button: the help file in the current folder, at this topic.
inline constexpr const char* kStartupHelpFile = "TavHelp.hlp";
inline constexpr uint32_t kColorDepthHelpContext = 1000;

inline constexpr const char* kNoCDROMDriveMessage = "Sorry, a CD-ROM drive is required to run Tavelin";
inline constexpr const char* kInsertDiscMessage = "Please press OK and then insert the Tavelin CD-ROM";

// The message for a lesson database that did not open: the file, and in plain words what kept
// it shut (missing, in use, damaged, or not opened by the password setting). `failure` is the
// code OpenDatabaseFile answered. The password itself never appears.
std::string DatabaseOpenMessage(std::string_view databaseFile, base::Code failure);

} // namespace app
