/*
 * Builds a path such as help/TavHelp.hlp/1000.html for each listed page and reports those the
 * content folder lacks, naming what opens them.
 */
#include "tools/disc/check/help_pages.h"

namespace disc {

void CheckHelpPages(const ContentFolder& folder, Problems& problems) {
    for (const HelpPage& help : kHelpPages) {
        const std::string path =
            std::string(kHelpFolder) + "/" + std::string(help.folder) + "/" + std::string(help.page);
        if (!folder.Exists(path))
            problems.Add(path, "missing (opened by " + std::string(help.openedBy) + ")");
    }
}

} // namespace disc
