#pragma once
// The optical drives of this machine, lettered the way the system expects drive letters: the
// CD/DVD devices (/sys/block/sr*, by number) and then every other ISO 9660 or UDF mount (a
// loop-mounted disc image, say, by mount point), given the letters D, E, F ... in that order, so
// the same machine gives the same letters on every run. A drive that is mounted gets its mount
// point in base's drive table, so paths on it ("E:\VIDEOS\LESSON1.AVI") resolve.

#include "platform/base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Where the scan looks; tests point it at files of their own.
struct DriveSources {
    std::string blockFolder = "/sys/block";
    std::string mountTable = "/proc/self/mounts";
    std::string deviceFolder = "/dev";
    std::string labelLinkFolder = "/dev/disk/by-label";
};

struct OpticalDrive {
    char letter = 0;
    std::string device;                    // "/dev/sr0", or the mount's source
    std::optional<std::string> mountPoint; // none while no disc is mounted
};

class OpticalDrives {
public:
    // Letters go from D to Z; drives beyond Z get none and are left out.
    static OpticalDrives Scan(const DriveSources& sources = {});

    const std::vector<OpticalDrive>& Drives() const { return m_drives; }
    // Puts each mounted drive's mount point in base's drive table.
    void MapMountPoints() const;
    // Every drive letter, in A to Z order ("" when there is none).
    std::string GetCDROMDrives() const;
    // The label of the drive whose letter is the first non-blank character of `drive`: the
    // disc's volume identifier, else its udev label link. kLabelUnreadable when the drive is not
    // one of these, has no disc or neither can be read.
    [[nodiscard]] base::Result<std::string> GetVolumeLabel(std::string_view drive) const;

private:
    std::vector<OpticalDrive> m_drives;
    std::string m_labelLinkFolder;
};

} // namespace shell
