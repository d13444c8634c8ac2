/*
 * Finds the Debian package for a missing plugin from the last field of GStreamer's installer
 * detail. The field is compared with the start texts of a fixed table, and the scan stops at the
 * first match, so specific rows stand above the catch-all rows for decoders and elements.
 */
#include "platform/media/missing_plugins.h"

#include <array>

namespace media {

namespace {

// A new decoder row has to go above the plain "decoder-" row, which would otherwise catch it
// first; the same holds for "element-".
struct PackageRow {
    std::string_view need; // the start of the detail's last field
    std::string_view package;
};

// Checked in order; the first row whose text starts the need wins.
constexpr std::array kPackages{
    PackageRow{"decoder-video/x-theora", "gstreamer1.0-plugins-base"},
    PackageRow{"decoder-audio/x-vorbis", "gstreamer1.0-plugins-base"},
    PackageRow{"decoder-audio/x-opus", "gstreamer1.0-plugins-base"},
    PackageRow{"decoder-image/jpeg", "gstreamer1.0-plugins-good"},
    PackageRow{"decoder-image/png", "gstreamer1.0-plugins-good"},
    PackageRow{"decoder-video/x-vp8", "gstreamer1.0-plugins-good"},
    PackageRow{"decoder-video/x-vp9", "gstreamer1.0-plugins-good"},
    PackageRow{"decoder-audio/x-flac", "gstreamer1.0-plugins-good"},
    PackageRow{"decoder-audio/x-wav", "gstreamer1.0-plugins-good"},
    PackageRow{"decoder-video/x-av1", "gstreamer1.0-plugins-bad"},
    PackageRow{"decoder-", "gstreamer1.0-libav"},
    PackageRow{"element-avidemux", "gstreamer1.0-plugins-good"},
    PackageRow{"element-qtdemux", "gstreamer1.0-plugins-good"},
    PackageRow{"element-matroskademux", "gstreamer1.0-plugins-good"},
    PackageRow{"element-wavparse", "gstreamer1.0-plugins-good"},
    PackageRow{"element-autoaudiosink", "gstreamer1.0-plugins-good"},
    PackageRow{"element-audiopanorama", "gstreamer1.0-plugins-good"},
    PackageRow{"element-", "gstreamer1.0-plugins-base"},
    PackageRow{"urisource-", "gstreamer1.0-plugins-base"},
};

} // namespace

std::string DebianPackageFor(std::string_view installerDetail) {
    const size_t bar = installerDetail.rfind('|');
    // A detail ending in "|H.264 decoder|decoder-video/x-h264, level=4" leaves
    // "decoder-video/x-h264, level=4", which falls through to "decoder-" and gives
    // gstreamer1.0-libav. Text without a bar is taken whole.
    std::string_view need = bar == std::string_view::npos ? installerDetail : installerDetail.substr(bar + 1);
    for (const PackageRow& row : kPackages) {
        // substr stops at the end of a need shorter than the row's text, so the two simply compare
        // unequal.
        if (need.substr(0, row.need.size()) == row.need)
            return std::string(row.package);
    }
    return "gstreamer1.0-plugins-bad";
}

} // namespace media
