#pragma once
// The machine as start-up sees it: the folder of the running executable, and the optical drives
// of the shell layer, scanned once when start-up first asks for them. The scan also puts each
// mounted disc's place in the drive table, so that paths on the disc ("E:\VIDEOS\...") resolve.
//
// Interface thread only.

#include "app/startup_environment.h"
#include "platform/shell/optical_drives.h"

#include <optional>
#include <string>

namespace app {

class MachineEnvironment final : public StartupEnvironment {
public:
    // The executable's folder and the machine's drive sources.
    MachineEnvironment();
    // A folder and drive sources of the caller's.
    MachineEnvironment(std::string programFolder, shell::DriveSources sources);

    std::string ProgramFolder() override { return m_programFolder; }
    std::string GetCDROMDrives() override;
    [[nodiscard]] base::Result<std::string> GetVolumeLabel(std::string_view drive) override;

private:
    const shell::OpticalDrives& Drives();

    std::string m_programFolder;
    shell::DriveSources m_sources;
    std::optional<shell::OpticalDrives> m_drives;
};

} // namespace app
