#pragma once
// The five property pages of the graphics controls, as the library's class table takes them:
// each entry names the page's class (ProgID "<Page>.<Page>.1", description "<Page> Class"), how
// to create one and its registration.

#include "platform/com/module.h"

namespace controls {

com::ClassEntry KavroScrollPropsEntry();
com::ClassEntry KavroBackdropPropsEntry();
com::ClassEntry KavroLabelPropsEntry();
com::ClassEntry KavroButtonPropsEntry();
com::ClassEntry KavroImagePropsEntry();

} // namespace controls
