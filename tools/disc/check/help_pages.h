#pragma once
// The help the program and the control libraries open. Each help file is a folder of pages, as
// the shell layer's help opener reads it: index.html the contents, <context>.html a topic. The
// content keeps them under help/; the disc carries them beside the program and the libraries.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_folder.h"

#include <string_view>

namespace disc {

struct HelpPage {
    std::string_view folder;
    std::string_view page;
    std::string_view openedBy;
};

inline constexpr HelpPage kHelpPages[] = {
    {"TavHelp.hlp", "index.html", "the options screen's Help button"},
    {"TavHelp.hlp", "1000.html", "the Help button of the display colours message"},
    {"TavHelp.hlp", "2000.html", "the options screen's help topic button"},
    {"Snapvane.hlp", "index.html", "the graphics controls' property pages"},
    {"kavrotxt.hlp", "index.html", "the text control's property pages"},
};

inline constexpr std::string_view kHelpFolder = "help";

void CheckHelpPages(const ContentFolder& folder, Problems& problems);

} // namespace disc
