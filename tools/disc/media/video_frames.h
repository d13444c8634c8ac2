#pragma once
// The pictures of a video recipe: each frame shows its scene's colour and captions (lesson,
// segment, step) and the running time code of the file, with a marker that moves across the
// frame every four seconds, so any two frames a tenth of a second apart differ.

#include "tools/disc/media/media_recipe.h"
#include "tools/disc/pictures/canvas.h"

namespace disc {

// The scene at a time of the file (the last one past its end).
const Scene& SceneAt(const MediaRecipe& recipe, double seconds);

// "mm:ss.t" of a time in seconds.
std::string TimeCode(double seconds);

// Draws frame number index of the recipe on the canvas, which has the recipe's frame size.
void DrawVideoFrame(Canvas& canvas, const MediaRecipe& recipe, int64_t index);

} // namespace disc
