#pragma once
// The window classes of the host's own windows (forms, picture boxes), registered once per
// process on first use. Interface thread only.

#include "platform/user/types.h"

namespace forms {

// True when the class exists (registered now or before).
bool EnsureWindowClass(const char* className, user::WNDPROC procedure);

} // namespace forms
