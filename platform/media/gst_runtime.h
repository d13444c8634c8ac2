#pragma once
// The GStreamer engine of the process: started once, on first use, and asked once whether this
// machine has a sound device. Any thread.

#include <gst/gst.h>

namespace media {

// False when GStreamer cannot start.
bool StartGstreamer();

// The sink a new graph plays its sound into: the machine's sound device, or, when there is
// none, a sink that consumes the sound in step with the clock, so playback still advances at its
// normal pace. The first time there is none, one line on stderr says so. The caller owns the
// element (a floating reference).
GstElement* MakeAudioSink();

} // namespace media
