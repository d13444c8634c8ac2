#pragma once
// Which Debian package usually brings a missing piece of the media engine, from the engine's
// installer detail ("gstreamer|1.0|app|H.264 decoder|decoder-video/x-h264, level=...").

#include <string>
#include <string_view>

namespace media {

std::string DebianPackageFor(std::string_view installerDetail);

} // namespace media
