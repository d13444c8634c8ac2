#pragma once
// PNG screenshots of top-level windows (8-bit RGB, the framebuffer as it is), for tests and for
// looking at what a screen shows.

#include <string>

#include "platform/base/result.h"
#include "platform/user/framebuffer.h"
#include "platform/user/types.h"

namespace user {

// Fails with E_FAIL when the file cannot be written, E_INVALIDARG for an empty framebuffer.
[[nodiscard]] base::Result<void> WriteFramebufferPng(const Framebuffer& framebuffer, const std::string& path);
// The framebuffer of the window's top-level window; E_HANDLE for a window that is not valid.
[[nodiscard]] base::Result<void> SaveWindowScreenshot(HWND hwnd, const std::string& path);

} // namespace user
