/*
 * Answers start-up's questions about the program folder and the optical drives; the two drive
 * queries share one scan, made by whichever comes first.
 */
#include "app/machine_environment.h"

#include "platform/com/object_creator.h"

#include <utility>

namespace app {

MachineEnvironment::MachineEnvironment()
    : MachineEnvironment(com::ObjectCreator::ExecutableFolder().string(), shell::DriveSources{}) {}

MachineEnvironment::MachineEnvironment(std::string programFolder, shell::DriveSources sources)
    : m_programFolder(std::move(programFolder)), m_sources(std::move(sources)) {}

const shell::OpticalDrives& MachineEnvironment::Drives() {
    // Filled on the first call and kept for the object's life; the mount points are mapped in the
    // same step, before a caller gets the drives.
    if (!m_drives) {
        m_drives = shell::OpticalDrives::Scan(m_sources);
        m_drives->MapMountPoints();
    }
    return *m_drives;
}

std::string MachineEnvironment::GetCDROMDrives() {
    return Drives().GetCDROMDrives();
}

base::Result<std::string> MachineEnvironment::GetVolumeLabel(std::string_view drive) {
    return Drives().GetVolumeLabel(drive);
}

} // namespace app
