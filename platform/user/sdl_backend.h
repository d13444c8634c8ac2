#pragma once
// The SDL backend: each top-level window is an SDL window that shows its framebuffer; SDL's
// mouse, key and window events become input of the layer. The pointer leaving a host window is
// reported as a move to the pointer's place outside, so mouse hooks see it.

#include <memory>
#include <optional>

#include "platform/base/result.h"
#include "platform/user/backend.h"
#include "platform/user/input.h"

namespace user {

// Starts SDL's video; fails with E_FAIL when it cannot (no display). Interface thread.
[[nodiscard]] base::Result<std::unique_ptr<Backend>> CreateSdlBackend();

// The virtual-key code of an SDL key code (whose printable keys carry the X key symbol's
// character), or 0 for a key the program has no code for.
int VirtualKeyFromSdl(int32_t sdlKeycode);
std::optional<MouseButton> MouseButtonFromSdl(uint8_t sdlButton);

} // namespace user
