#pragma once
// What start-up asks of the machine besides its files: the folder the program runs from and
// the CD-ROM drives with their labels. The program gives the machine's own
// (machine_environment.h); tests give folders and drives of their own. The display's colour
// depth comes from the drawing layer (color_depth.h), whose display description tests set.
//
// Interface thread only.

#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace app {

class StartupEnvironment {
public:
    virtual ~StartupEnvironment() = default;

    // The program's own folder as the system writes folders: a local folder ("/opt/tavelin") or
    // a drive's folder ("E:\" or "E:\TAVELIN"), with or without a closing backslash.
    virtual std::string ProgramFolder() = 0;

    // The letter of every CD-ROM drive, in A to Z order, concatenated; "" when there is none.
    virtual std::string GetCDROMDrives() = 0;

    // The volume label of the drive whose letter is the first non-blank character of `drive`
    // ("" for a disc without one). A failure when the drive holds no disc or its label cannot be
    // read; the disc search passes such a drive over.
    [[nodiscard]] virtual base::Result<std::string> GetVolumeLabel(std::string_view drive) = 0;
};

} // namespace app
