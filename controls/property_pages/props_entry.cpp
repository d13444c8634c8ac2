/*
 * Gives the pages their F1 help path as a string, empty when LibraryHelpPath finds none.
 */
#include "controls/property_pages/props_entry.h"

#include "controls/module/kavro200_module.h"

namespace controls {

std::string PagesHelpFile() {
    auto path = LibraryHelpPath();
    return path ? path->string() : std::string();
}

} // namespace controls
