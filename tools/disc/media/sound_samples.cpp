/*
 * Computes samples from their absolute index, with no state between calls, so a caller may cut a
 * file into ranges anywhere and the pieces join seamlessly. Video takes the tone of the one scene
 * at that time; music adds up its notes.
 */
#include "tools/disc/media/sound_samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace disc {
namespace {

constexpr double kToneLevel = 0.12;
constexpr double kNoteLevel = 0.22;
constexpr double kFade = 0.02;

double SceneSample(const MediaRecipe& recipe, double t) {
    for (const Scene& scene : recipe.scenes) {
        if (t < scene.start || t >= scene.end)
            continue;
        if (scene.toneHertz <= 0)
            return 0;
        // Distance to the nearer end of the scene: 5 ms after the start gives a fade of 0.25.
        const double edge = std::min(t - scene.start, scene.end - t);
        const double fade = std::min(1.0, edge / kFade);
        return kToneLevel * fade * std::sin(2 * std::numbers::pi * scene.toneHertz * t);
    }
    return 0;
}

double NoteSample(const Note& note, double t) {
    const double age = t - note.start;
    // Also keeps a note of zero length away from the divisions below.
    if (age < 0 || age >= note.length)
        return 0;
    const double attack = std::min(1.0, age / kFade);
    const double release = std::min(1.0, (note.length - age) / kFade);
    // Falls to about 5% of the start level by the note's end.
    const double decay = std::exp(-3.0 * age / note.length);
    const double phase = 2 * std::numbers::pi * note.hertz * age;
    return kNoteLevel * attack * release * decay * (std::sin(phase) + 0.3 * std::sin(2 * phase));
}

} // namespace

std::vector<int16_t> SoundSamples(const MediaRecipe& recipe, int rate, int64_t first, int64_t last) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(std::max<int64_t>(0, last - first)));
    for (int64_t index = first; index < last; ++index) {
        const double t = static_cast<double>(index) / rate;
        double value = 0;
        if (recipe.kind == MediaKind::Video) {
            value = SceneSample(recipe, t);
        } else {
            for (const Note& note : recipe.notes)
                value += NoteSample(note, t);
        }
        // Overlapping notes can add up past 1, which would not fit 16 bits.
        value = std::clamp(value, -1.0, 1.0);
        samples.push_back(static_cast<int16_t>(std::lround(value * 32767)));
    }
    return samples;
}

} // namespace disc
