// Start-up on the machine's own drive layer: a block folder, a mount table and a disc image that
// the test makes. The drive without a disc is passed over, the mounted disc becomes the media
// root, and paths on it resolve for the library controls.

#include "app/library_control.h"
#include "app/machine_environment.h"
#include "app/procedure.h"
#include "app/screens/frm_startup.h"
#include "platform/base/path_resolver.h"
#include "tests/app/startup/startup_fixture.h"
#include "tests/support/shell/disc_image.h"

namespace startup_test {
namespace {

TEST_F(StartupTest, TheMachinesDriveLayerFindsTheMountedDiscAfterAnEmptyDrive) {
    // sr0 has no disc (no device to open) and becomes D; the mounted image becomes E. The drive
    // table gets E's mount point from the scan; the guard takes it out again.
    base::ScopedDriveMountPoint restoresDriveE('E', "");
    shell::DriveSources sources;
    sources.blockFolder = MakeFolder("sys/block");
    MakeFolder("sys/block/sr0");
    sources.deviceFolder = MakeFolder("dev");
    sources.labelLinkFolder = MakeFolder("dev/disk/by-label");
    const std::string image = MakeFile("images/tutorial.iso", shellfixture::IsoImage("tavelin"));
    const std::string mountPoint = MakeFolder("media/cdrom");
    sources.mountTable = MakeFile("mounts", image + " " + mountPoint + " iso9660 ro 0 0\n");
    WriteLibrary("media/cdrom/TavLib.Lib");
    WriteDatabase("app", kQuietSettings);
    app::MachineEnvironment machine(scratch.File("app"), sources);
    App().Register("frmStartup", [this, &machine](forms::Application& application) {
        return std::make_unique<app::frmStartup>(application, *state, machine);
    });

    RunStartup();

    EXPECT_EQ(state->MediaRoot, "E:\\");
    EXPECT_EQ(base::DriveMountPoint('E'), mountPoint);
    EXPECT_TRUE(AttractShown());
    app::Procedure procedure(*state);
    EXPECT_EQ(state->LibGeneral->NumGroups(procedure), 1) << "E:\\TavLib.Lib resolved on the disc";
    EXPECT_FALSE(state->ErrorHappened);
}

} // namespace
} // namespace startup_test
