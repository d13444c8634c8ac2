#pragma once
// Colour shades the controls of both libraries draw with: the light and dark edges of a raised
// box, a caption's shadow, a link's bevels.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace controls {

// Percent is clamped to -100..100; a negative one darkens each channel to channel * p / -100,
// a positive one lightens it to channel + (255 - channel) * p / 100 (integer, toward zero).
base::ColorRef ShadeColor(base::ColorRef colour, int32_t percent);
// The shade a caption's shadow takes: bright colours are darkened by |percent| (capped at 100),
// dark ones lightened by it.
base::ColorRef ShadeShadowColor(base::ColorRef colour, int32_t percent);

} // namespace controls
