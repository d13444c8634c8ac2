#pragma once
// The module of libKavroTxt.so: the library description KAVROTEXTLib and the class table (what
// DllGetClassObject can create and DllRegisterServer registers).

#include "platform/com/module.h"

#include <string_view>

namespace hypertext {

constexpr std::string_view kKavroTextLibraryName = "KAVROTEXTLib";
constexpr std::string_view kKavroTextLibraryHelpString = "KavroText Control V2.0 Type Library";

com::Module& KavroTxtModule();

} // namespace hypertext
