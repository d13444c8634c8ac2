#pragma once
// The volume label of a disc: the 32-byte volume identifier of its ISO 9660 primary volume
// descriptor, which begins at byte 32768 (sector 16 of 2048 bytes) with type 1 and "CD001"; the
// identifier lies at byte 32808. Trailing and leading blanks are trimmed.

#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace shell {

// Reads the label from a device or an image file. kLabelUnreadable when it cannot be opened (no
// disc in the drive), is too short, or has no primary volume descriptor.
[[nodiscard]] base::Result<std::string> ReadIsoVolumeLabel(const std::string& deviceOrImage);

// The label that udev's label links give the device: the name of the link in labelLinkFolder
// ("/dev/disk/by-label") that leads to it, with udev's "\x20" escapes decoded.
[[nodiscard]] base::Result<std::string> LabelFromLinks(const std::string& device,
                                                       const std::string& labelLinkFolder);

} // namespace shell
