// Optical drives, their letters and labels, on a block folder, a mount table, device files and
// label links that the test makes.
#include "platform/base/path_resolver.h"
#include "platform/shell/mount_table.h"
#include "platform/shell/optical_drives.h"
#include "platform/shell/shell_errors.h"
#include "platform/shell/volume_label.h"
#include "support/db/fixture_database.h"
#include "tests/support/shell/disc_image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace shelltest {
namespace {

// The stream flushes and closes at the end of this function, so the next statement of a test can
// already read the whole file.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

using shellfixture::IsoImage;

// The doubled backslashes reach the parser as single ones, so it sees octal escapes as the kernel
// writes them: \040 is 32, a space; \134 is 92, a backslash; \011 is 9, a tab.
TEST(MountTable, FieldsAreSplitAndTheirEscapesDecoded) {
    const std::vector<shell::MountEntry> entries =
        shell::ParseMountTable("/dev/sr0 /media/user/My\\040Disc iso9660 ro,nosuid 0 0\n"
                               "\n"
                               "broken-line\n"
                               "/dev/loop3 /mnt/back\\134slash\\011tab udf ro 0 0\n"
                               "/dev/sda1 / ext4 rw 0 0");
    // Five lines give three entries: the empty line and the one-word line are passed over, and the
    // last line counts though no newline ends it.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].device, "/dev/sr0");
    EXPECT_EQ(entries[0].mountPoint, "/media/user/My Disc");
    EXPECT_EQ(entries[0].type, "iso9660");
    EXPECT_EQ(entries[1].mountPoint, "/mnt/back\\slash\ttab");
    EXPECT_EQ(entries[2].type, "ext4");
    // An escape needs three octal digits: \04b has two, 9 is not octal, and nothing follows the
    // last backslash, so the text comes back unchanged.
    EXPECT_EQ(shell::DecodeMountEscapes("a\\04b\\999\\"), "a\\04b\\999\\") << "not escapes";
}

TEST(VolumeLabel, TheIdentifierOfThePrimaryDescriptorTrimmedElseUnreadable) {
    dbfixture::ScratchFolder folder;
    WriteFile(folder.File("disc.iso"), IsoImage("  TAVELIN"));
    // ISO 9660 puts the first volume descriptor at sector 16, byte 16 * 2048 = 32768. This file
    // ends before it; the next one, of 40000 bytes, reaches past it but holds no descriptor there.
    WriteFile(folder.File("short.iso"), std::string(1000, '\0'));
    WriteFile(folder.File("plain.img"), std::string(40000, 'x'));
    EXPECT_EQ(*shell::ReadIsoVolumeLabel(folder.File("disc.iso")), "TAVELIN");
    EXPECT_EQ(shell::ReadIsoVolumeLabel(folder.File("short.iso")).Error(), shell::kLabelUnreadable);
    EXPECT_EQ(shell::ReadIsoVolumeLabel(folder.File("plain.img")).Error(), shell::kLabelUnreadable);
    EXPECT_EQ(shell::ReadIsoVolumeLabel(folder.File("absent")).Error(), shell::kLabelUnreadable);
}

TEST(OpticalDrives, DevicesThenDiscMountsGetLettersFromDAndTheirLabels) {
    dbfixture::ScratchFolder folder;
    shell::DriveSources sources;
    sources.blockFolder = folder.File("block");
    sources.deviceFolder = folder.File("dev");
    sources.mountTable = folder.File("mounts");
    sources.labelLinkFolder = folder.File("by-label");
    // mkdir makes one level at a time, so "block" comes before its entries. They are made out of
    // order on purpose, and sda is there to be left out of the result.
    for (const char* name : {"block", "block/sr1", "block/sr0", "block/sda", "block/sr10", "dev", "by-label"})
        ASSERT_EQ(::mkdir(folder.File(name).c_str(), 0755), 0) << name;
    // sr0 has no disc (no device file to open); sr1 holds the tutorial's disc, mounted; sr10 a
    // disc without a volume descriptor that udev labelled; an image is mounted as UDF.
    WriteFile(folder.File("dev/sr1"), IsoImage("tavelin"));
    WriteFile(folder.File("dev/sr10"), std::string(40000, '\0'));
    WriteFile(folder.File("image.udf"), std::string(40000, '\0'));
    // The link's name carries the space as \x20, which is not the mount table's octal form; drive
    // F below must come out as "Old Disc".
    ASSERT_EQ(::symlink(folder.File("dev/sr10").c_str(), folder.File("by-label/Old\\x20Disc").c_str()), 0);
    ASSERT_EQ(::symlink(folder.File("image.udf").c_str(), folder.File("by-label/IMAGE").c_str()), 0);
    // sr1 is both a block device and a mounted disc but may take only one letter. The ext4 line
    // must take none.
    WriteFile(sources.mountTable, folder.File("dev/sr1") + " /media/user/My\\040Disc iso9660 ro 0 0\n" +
                                      folder.File("image.udf") + " /mnt/image udf ro 0 0\n" +
                                      "/dev/sda1 / ext4 rw 0 0\n");

    shell::OpticalDrives drives = shell::OpticalDrives::Scan(sources);
    // Three sr devices and the one mount that is not among them make four drives, D to G. This has
    // to hold before found[0] to found[3] are read.
    ASSERT_EQ(drives.GetCDROMDrives(), "DEFG");
    const std::vector<shell::OpticalDrive>& found = drives.Drives();
    EXPECT_EQ(found[0].device, folder.File("dev/sr0"));
    EXPECT_FALSE(found[0].mountPoint.has_value());
    EXPECT_EQ(found[1].device, folder.File("dev/sr1"));
    EXPECT_EQ(found[1].mountPoint, "/media/user/My Disc");
    EXPECT_EQ(found[2].device, folder.File("dev/sr10")) << "by number, not by name";
    EXPECT_EQ(found[3].device, folder.File("image.udf"));

    struct Case {
        const char* drive;
        const char* label; // null: unreadable
    };
    // " e:\" checks that blanks, lower case, colon and backslash still lead to E. H is one past
    // the last drive, and a blank name matches no drive.
    const Case cases[] = {{"D", nullptr}, {" e:\\", "tavelin"}, {"F", "Old Disc"},
                          {"G", "IMAGE"}, {"H", nullptr},       {"   ", nullptr}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.drive);
        base::Result<std::string> label = drives.GetVolumeLabel(row.drive);
        if (row.label)
            EXPECT_EQ(*label, row.label);
        else
            EXPECT_EQ(label.Error(), shell::kLabelUnreadable);
    }

    // The mount points are kept outside the drives object, so they are cleared here against
    // leftovers and again below for the tests that follow.
    base::ClearDriveMountPoints();
    drives.MapMountPoints();
    EXPECT_EQ(base::DriveMountPoint('E'), "/media/user/My Disc");
    EXPECT_EQ(base::DriveMountPoint('G'), "/mnt/image");
    // sr0 has no mount point, so mapping leaves its letter without an entry.
    EXPECT_FALSE(base::DriveMountPoint('D').has_value());
    base::ClearDriveMountPoints();

    // With neither a block folder nor a mount table to read, the scan still succeeds and finds no
    // drives.
    shell::DriveSources nothing = sources;
    nothing.blockFolder = folder.File("absent");
    nothing.mountTable = folder.File("absent");
    EXPECT_EQ(shell::OpticalDrives::Scan(nothing).GetCDROMDrives(), "");
}

} // namespace
} // namespace shelltest
