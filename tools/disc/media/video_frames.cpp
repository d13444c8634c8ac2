/*
 * Paints one video frame as a function of its index: the index gives the time, SceneAt the scene
 * and TimeCode the clock text. Nothing carries over between frames, so they can be drawn in any
 * order.
 */
#include "tools/disc/media/video_frames.h"

#include "tools/disc/pictures/shapes.h"

#include <cmath>
#include <cstdio>

namespace disc {
namespace {

constexpr gdi::ColorRef kWhite = 0x00FFFFFF;
constexpr gdi::ColorRef kBlack = 0x00000000;
constexpr double kMarkerPeriod = 4.0;

} // namespace

// Relies on scenes in time order and at least one of them. A scene's end belongs to the next
// scene, as in SceneSample.
const Scene& SceneAt(const MediaRecipe& recipe, double seconds) {
    for (const Scene& scene : recipe.scenes) {
        if (seconds < scene.end)
            return scene;
    }
    return recipe.scenes.back();
}

std::string TimeCode(double seconds) {
    // Rounds down, with a nudge for times a hair under a tenth: 75.34 gives 753 tenths and
    // "01:15.3".
    const int64_t tenths = static_cast<int64_t>(std::floor(seconds * 10 + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>((tenths / 10) % 60), static_cast<long long>(tenths % 10));
    return text;
}

void DrawVideoFrame(Canvas& canvas, const MediaRecipe& recipe, int64_t index) {
    const double seconds = static_cast<double>(index) / recipe.framesPerSecond;
    const Scene& scene = SceneAt(recipe, seconds);
    const gdi::Size size = canvas.Size();
    canvas.Fill(gdi::Rect{0, 0, size.cx, size.cy}, scene.background);
    const gdi::ColorRef band = MixColours(scene.background, kBlack, 80);
    canvas.Fill(gdi::Rect{0, size.cy * 2 / 3, size.cx, size.cy}, band);

    TextStyle caption;
    caption.size = std::max(10, size.cy / 11);
    caption.bold = true;
    caption.ink = kWhite;
    caption.shadow = kBlack;
    // At 240 pixels high the text size is 21 and the step 28, so three captions end at 92, above
    // the band at 160.
    const int32_t lineHeight = caption.size + caption.size / 3;
    for (size_t line = 0; line < scene.captions.size(); ++line)
        canvas.Text(Area{8, 8 + static_cast<int32_t>(line) * lineHeight, size.cx - 16, lineHeight},
                    scene.captions[line], caption);

    TextStyle clock = caption;
    clock.size = std::max(12, size.cy / 6);
    clock.face = "Courier New";
    canvas.Text(Area{0, size.cy * 2 / 3, size.cx, size.cy / 3}, TimeCode(seconds), clock);

    const double phase = std::fmod(seconds, kMarkerPeriod) / kMarkerPeriod;
    const int32_t marker = std::max(4, size.cy / 20);
    // Travels the width less the marker: at 320x240 it is 12 wide and stands at 154 after two
    // seconds.
    const int32_t x = static_cast<int32_t>(phase * (size.cx - marker));
    canvas.Fill(gdi::Rect{x, size.cy * 2 / 3 - marker, x + marker, size.cy * 2 / 3}, kWhite);
}

} // namespace disc
