/*
 * Merges the block device folder and the mount table into one ordered list, whose positions decide
 * the letters; the other methods look drives up in it. Mount points are those found by Scan, so a
 * disc mounted later needs a new scan, while a label is read afresh on each call. MapMountPoints
 * must run before paths on these drives can resolve through the mount points found here.
 */
#include "platform/shell/optical_drives.h"

#include "platform/base/path_resolver.h"
#include "platform/shell/mount_table.h"
#include "platform/shell/shell_errors.h"
#include "platform/shell/volume_label.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace shell {

namespace {

constexpr char kFirstLetter = 'D';
constexpr size_t kMaxMountTableBytes = 1 << 20;

// sr0, sr1, ... by number.
std::vector<std::string> OpticalDevices(const DriveSources& sources) {
    // The number is kept beside the path so that sr2 sorts before sr10, which an order by name
    // would reverse. A folder that cannot be opened gives no devices.
    std::vector<std::pair<long, std::string>> found;
    if (DIR* folder = ::opendir(sources.blockFolder.c_str())) {
        while (dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            // The length limit leaves at most six digits, so std::stol cannot overflow. The test
            // for three characters comes first because the later ones look past "sr".
            if (name.size() < 3 || name.compare(0, 2, "sr") != 0 ||
                !std::all_of(name.begin() + 2, name.end(),
                             [](unsigned char c) { return std::isdigit(c) != 0; }) ||
                name.size() > 8)
                continue;
            found.emplace_back(std::stol(name.substr(2)), sources.deviceFolder + "/" + name);
        }
        ::closedir(folder);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> devices;
    for (auto& [number, device] : found)
        devices.push_back(std::move(device));
    return devices;
}

std::vector<MountEntry> DiscMounts(const DriveSources& sources) {
    std::ifstream file(sources.mountTable, std::ios::binary);
    std::string text;
    if (file) {
        // Files under /proc report a size of zero, so the read goes into a buffer of fixed size,
        // which is then cut to the bytes that arrived. Text beyond 1 MiB is not read.
        text.resize(kMaxMountTableBytes);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(file.gcount()));
    }
    std::vector<MountEntry> mounts;
    for (MountEntry& entry : ParseMountTable(text)) {
        if (entry.type == "iso9660" || entry.type == "udf")
            mounts.push_back(std::move(entry));
    }
    return mounts;
}

} // namespace

OpticalDrives OpticalDrives::Scan(const DriveSources& sources) {
    OpticalDrives drives;
    drives.m_labelLinkFolder = sources.labelLinkFolder;
    std::vector<MountEntry> mounts = DiscMounts(sources);
    std::vector<OpticalDrive> found;
    for (const std::string& device : OpticalDevices(sources)) {
        OpticalDrive drive{0, device, std::nullopt};
        auto mounted = std::find_if(mounts.begin(), mounts.end(),
                                    [&](const MountEntry& entry) { return entry.device == device; });
        if (mounted != mounts.end()) {
            // The mount point is copied before the erase, which invalidates mounted. What stays in
            // mounts are candidates for drives of their own.
            drive.mountPoint = mounted->mountPoint;
            mounts.erase(mounted);
        }
        found.push_back(std::move(drive));
    }
    // Sorting frees the letters from the order of mounting. For a source mounted twice, the first
    // mount point in this order is the one kept.
    std::sort(mounts.begin(), mounts.end(),
              [](const MountEntry& a, const MountEntry& b) { return a.mountPoint < b.mountPoint; });
    for (const MountEntry& mount : mounts) {
        // A disc mounted twice is one drive.
        if (std::any_of(found.begin(), found.end(),
                        [&](const OpticalDrive& drive) { return drive.device == mount.device; }))
            continue;
        found.push_back(OpticalDrive{0, mount.device, mount.mountPoint});
    }
    // With sr0, sr1 and one mounted image the letters are D, E and F. D to Z is room for 23
    // drives.
    char letter = kFirstLetter;
    for (OpticalDrive& drive : found) {
        if (letter > 'Z')
            break;
        drive.letter = letter++;
        drives.m_drives.push_back(std::move(drive));
    }
    return drives;
}

void OpticalDrives::MapMountPoints() const {
    for (const OpticalDrive& drive : m_drives) {
        if (drive.mountPoint)
            base::SetDriveMountPoint(drive.letter, *drive.mountPoint);
    }
}

std::string OpticalDrives::GetCDROMDrives() const {
    std::string letters;
    for (const OpticalDrive& drive : m_drives)
        letters += drive.letter;
    return letters;
}

base::Result<std::string> OpticalDrives::GetVolumeLabel(std::string_view drive) const {
    const size_t first = drive.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return base::Failure{kLabelUnreadable};
    // " e:\VIDEOS" gives 'E'. The cast to unsigned char is needed because std::toupper is
    // undefined for negative values.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[first])));
    auto found = std::find_if(m_drives.begin(), m_drives.end(),
                              [letter](const OpticalDrive& candidate) { return candidate.letter == letter; });
    if (found == m_drives.end())
        return base::Failure{kLabelUnreadable};
    // The links are tried only when the descriptor cannot be read; a blank label on the disc
    // counts as read and is returned empty.
    if (base::Result<std::string> label = ReadIsoVolumeLabel(found->device); label.Ok())
        return label;
    return LabelFromLinks(found->device, m_labelLinkFolder);
}

} // namespace shell
