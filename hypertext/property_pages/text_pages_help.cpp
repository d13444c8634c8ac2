/*
 * Places the help file in the module's own folder; without a module path the result is empty.
 */
#include "hypertext/property_pages/text_property_pages.h"

namespace hypertext {

std::string TextPagesHelpPath(const com::Module& module) {
    base::Result<std::filesystem::path> library = module.ModulePath();
    return library ? (library->parent_path() / kTextPagesHelpFile).string() : std::string();
}

} // namespace hypertext
