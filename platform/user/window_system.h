#pragma once
// Choosing the backend. The program calls InitializeWindowSystem on its interface thread before
// it makes windows; without the call the layer starts headless on first use, which is what tests
// want.

#include <memory>

#include "platform/base/result.h"
#include "platform/user/backend.h"

namespace user {

enum class BackendChoice : uint8_t {
    Automatic, // SDL when a display is there (DISPLAY or WAYLAND_DISPLAY set and SDL starts), else headless
    Headless,
    Sdl,
};

// Interface thread. Fails with E_FAIL when SDL was asked for and there is no display (neither
// DISPLAY nor WAYLAND_DISPLAY set, nor a driver named in SDL_VIDEODRIVER), when SDL cannot start
// or starts only on a driver that shows nothing, or when windows already exist.
[[nodiscard]] base::Result<void> InitializeWindowSystem(BackendChoice choice);
// Puts a backend of the caller's in (tests). Fails when windows exist.
[[nodiscard]] base::Result<void> InstallBackend(std::unique_ptr<Backend> backend);
// The backend in force; its name is "headless" or "sdl".
Backend& ActiveBackend();

} // namespace user
