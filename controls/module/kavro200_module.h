#pragma once
// The module of libKavro200.so: the library description KAVRO200Lib, the class table (what
// DllGetClassObject can create and DllRegisterServer registers, in table order) and the help
// file of the property pages beside the library.

#include "platform/base/result.h"
#include "platform/com/module.h"

#include <filesystem>
#include <string_view>

namespace controls {

constexpr std::string_view kKavro200LibraryName = "KAVRO200Lib";
constexpr std::string_view kKavro200HelpString = "Kavro Tessaform Controls V2.0";
constexpr std::string_view kPropertyPagesHelpFile = "Snapvane.hlp";

com::Module& Kavro200Module();

// The property pages' help file: "Snapvane.hlp" in the folder the library was loaded from.
[[nodiscard]] base::Result<std::filesystem::path> LibraryHelpPath();

} // namespace controls
