#pragma once
// Makes a media file from its recipe with GStreamer: frames and samples are pushed through
// appsrc elements into encoders of Debian's base and good plugin sets (a video is Theora
// pictures and Vorbis sound in Ogg; music is 16-bit WAV). The file is complete when this
// returns success; on failure nothing is left at path.

#include "tools/disc/media/media_recipe.h"

#include "platform/base/result.h"

#include <string>

namespace disc {

// Starts GStreamer and loads every plugin the media maker uses; fails naming the first element
// that is missing and the Debian package that carries it. WriteMediaFile calls it; a caller may
// call it earlier to learn of a missing plugin before it starts a build.
[[nodiscard]] base::Result<void> PrepareMediaMaker(std::string& diagnostic);

[[nodiscard]] base::Result<void> WriteMediaFile(const MediaRecipe& recipe, const std::string& path,
                                                std::string& diagnostic);

} // namespace disc
