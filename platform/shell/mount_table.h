#pragma once
// The mount table (/proc/self/mounts): one mount per line, "device mount-point type options
// dump pass", the fields separated by blanks, blanks and backslashes inside a field written as
// three-digit octal escapes ("\040" for a space).

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string type;
};

// Lines that do not have three fields are skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);
// "\040" and the like become their bytes; anything else stays as it is.
std::string DecodeMountEscapes(std::string_view field);

} // namespace shell
