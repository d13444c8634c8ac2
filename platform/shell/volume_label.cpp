/*
 * Finds a disc's label either in the volume descriptor on the device or image, or in the name of a
 * link that leads to the device. Both ways end in TrimBlanks, so a label of nothing but blanks is
 * a success with an empty string.
 */
#include "platform/shell/volume_label.h"

#include "platform/shell/shell_errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

constexpr off_t kDescriptorOffset = 16 * 2048;
constexpr size_t kIdentifierOffset = 40; // within the descriptor: byte 32808 of the disc
constexpr size_t kIdentifierLength = 32;

// Zero bytes count as blanks at both ends; those inside the text stay.
std::string TrimBlanks(std::string_view text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\0'))
        ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    return std::string(text.substr(start, end - start));
}

int HexValue(char character) {
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

std::string DecodeUdevEscapes(std::string_view name) {
    std::string decoded;
    for (size_t index = 0; index < name.size(); ++index) {
        if (name[index] == '\\' && index + 3 < name.size() && name[index + 1] == 'x' &&
            HexValue(name[index + 2]) >= 0 && HexValue(name[index + 3]) >= 0) {
            // "\x20" gives 2 * 16 + 0 = 32, a space. The loop's own step then passes the fourth
            // character.
            decoded += static_cast<char>(HexValue(name[index + 2]) * 16 + HexValue(name[index + 3]));
            index += 3;
            continue;
        }
        decoded += name[index];
    }
    return decoded;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    // Failure is an empty string, so a link that leads nowhere never equals a real target.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

} // namespace

base::Result<std::string> ReadIsoVolumeLabel(const std::string& deviceOrImage) {
    // O_NONBLOCK keeps the open from waiting on the drive. An empty drive may therefore open and
    // fail only at the read.
    const int descriptor = ::open(deviceOrImage.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return base::Failure{kLabelUnreadable};
    // 40 + 32 = 72 bytes, so a single read covers the type, the signature and the identifier.
    std::array<char, kIdentifierOffset + kIdentifierLength> header{};
    const ssize_t got = ::pread(descriptor, header.data(), header.size(), kDescriptorOffset);
    ::close(descriptor);
    // A failed read (-1) and a short one both differ from 72, so the header is looked at only when
    // it is complete.
    if (got != static_cast<ssize_t>(header.size()) || header[0] != 1 ||
        std::memcmp(header.data() + 1, "CD001", 5) != 0)
        return base::Failure{kLabelUnreadable};
    return TrimBlanks(std::string_view(header.data() + kIdentifierOffset, kIdentifierLength));
}

base::Result<std::string> LabelFromLinks(const std::string& device, const std::string& labelLinkFolder) {
    const std::string target = RealPath(device);
    // An unresolvable device stops here, because an empty target would match every dangling link.
    DIR* folder = target.empty() ? nullptr : ::opendir(labelLinkFolder.c_str());
    if (!folder)
        return base::Failure{kLabelUnreadable};
    std::string label;
    bool found = false;
    // Bounded by the folder's entries; the first link in name order wins, so the answer does not
    // depend on the folder's order.
    while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (RealPath(labelLinkFolder + "/" + name) != target)
            continue;
        if (!found || name < label) {
            label = name;
            found = true;
        }
    }
    ::closedir(folder);
    if (!found)
        return base::Failure{kLabelUnreadable};
    // Decoding comes first so that escaped blanks at the ends are trimmed too.
    return TrimBlanks(DecodeUdevEscapes(label));
}

} // namespace shell
