// Volume and balance units, and the package named for a missing piece of the engine.
#include "platform/media/audio_units.h"
#include "platform/media/missing_plugins.h"

#include <gtest/gtest.h>

namespace mediatest {
namespace {

// Checks two conversions against fixed expectations: hundredths of a decibel into linear gains and
// stereo panoramas, and a GStreamer installer detail into the Debian package to name. Both work on
// plain values, so no graph, clock or fixture is involved.
TEST(AudioUnits, HundredthsOfADecibelBecomeGainsAndPanoramas) {
    EXPECT_DOUBLE_EQ(media::LinearGain(0), 1.0);
    EXPECT_DOUBLE_EQ(media::LinearGain(-2000), 0.1);
    EXPECT_NEAR(media::LinearGain(-600), 0.501187, 1e-6);
    EXPECT_NEAR(media::LinearGain(media::kSilentVolume), 1e-5, 1e-12);

    EXPECT_DOUBLE_EQ(media::PanoramaForBalance(0), 0.0);
    // 2000 hundredths are 20 dB, a gain of 0.1 for the quieter side, so the panorama is 1 - 0.1 =
    // 0.9. The sign of the balance carries over.
    EXPECT_NEAR(media::PanoramaForBalance(2000), 0.9, 1e-12) << "left kept at a tenth";
    EXPECT_NEAR(media::PanoramaForBalance(-2000), -0.9, 1e-12);
    EXPECT_NEAR(media::PanoramaForBalance(media::kBalanceRightOnly), 1.0, 1e-4);
}

TEST(MissingPlugins, TheUsualDebianPackageComesFromTheInstallerDetail) {
    struct Case {
        const char* detail;
        const char* package;
    };
    const Case cases[] = {
        {"gstreamer|1.0|tavelin|H.264 decoder|decoder-video/x-h264, level=(string)3", "gstreamer1.0-libav"},
        {"gstreamer|1.0|tavelin|JPEG image decoder|decoder-image/jpeg", "gstreamer1.0-plugins-good"},
        {"gstreamer|1.0|tavelin|Vorbis decoder|decoder-audio/x-vorbis", "gstreamer1.0-plugins-base"},
        {"gstreamer|1.0|tavelin|AVI demuxer|element-avidemux", "gstreamer1.0-plugins-good"},
        {"gstreamer|1.0|tavelin|AV1 decoder|decoder-video/x-av1", "gstreamer1.0-plugins-bad"},
        {"gstreamer|1.0|tavelin|something new|encoder-video/x-new", "gstreamer1.0-plugins-bad"},
        {"", "gstreamer1.0-plugins-bad"},
    };
    // AV1, an unknown encoder and an empty detail all expect the same package, so even a detail
    // that cannot be parsed still has to yield a name.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.detail);
        EXPECT_EQ(media::DebianPackageFor(row.detail), row.package);
    }
}

} // namespace
} // namespace mediatest
