#pragma once
// Test clips made with GStreamer itself: a video of solid colours, one colour per second
// (Motion JPEG in AVI, with or without a sine tone), or a sound file alone (WAV). No GoogleTest
// here.

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

struct ClipSpec {
    // One 0x00RRGGBB colour per second of video; empty for a sound file.
    std::vector<uint32_t> colours;
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    bool withSound = true;
    // Length of a sound file without video.
    double soundSeconds = 2.0;
};

// Writes the clip to path (".avi" for video, ".wav" for sound alone); E_FAIL with the engine's
// complaint on stderr when it cannot.
[[nodiscard]] base::Result<void> WriteClip(const std::string& path, const ClipSpec& spec);

// Whether a pixel shows a clip's colour: JPEG keeps solid colours within a few steps.
bool NearColour(uint32_t pixel, uint32_t colour);

// Puts the JPEG decoders out of the engine's reach (or back), as on a machine that lacks them.
void SetJpegDecodersAvailable(bool available);

} // namespace mediatest
