#pragma once
// GetColorDepth: the screen's bits per pixel, as a device context of the display reports its
// BITSPIXEL capability. The display description of the drawing layer decides it, so tests set
// the depth through base::ScopedDisplay. Interface thread only.

#include <cstdint>

namespace app {

// 0 when no context of the display can be made.
int32_t GetColorDepth();

} // namespace app
