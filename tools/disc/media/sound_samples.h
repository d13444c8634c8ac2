#pragma once
// The sound of a media recipe as 16-bit mono samples: a video's scenes each hold their tone,
// faded in and out at the scene's ends so cuts do not click; music is its notes, each a
// plucked tone with its octave above, mixed and kept inside the sample range.

#include "tools/disc/media/media_recipe.h"

#include <cstdint>
#include <vector>

namespace disc {

// Samples first..last-1 at the given rate.
std::vector<int16_t> SoundSamples(const MediaRecipe& recipe, int rate, int64_t first, int64_t last);

} // namespace disc
