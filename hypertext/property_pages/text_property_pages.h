#pragma once
// The text control's two property pages as libKavroTxt.so's class table takes them: the general
// page (KavroTextPropPage) and the colours page (KavroColorsPropPage). Both open "kavrotxt.hlp"
// in the library's folder on F1.

#include "platform/com/module.h"

#include <string>

namespace hypertext {

constexpr std::string_view kTextPagesHelpFile = "kavrotxt.hlp";

com::ClassEntry KavroTextPropPageEntry();
com::ClassEntry KavroColorsPropPageEntry();

// The file F1 opens: "kavrotxt.hlp" in the folder `module` was loaded from (empty when unknown).
std::string TextPagesHelpPath(const com::Module& module);

} // namespace hypertext
