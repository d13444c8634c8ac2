/*
 * Parses the text of a video or music recipe into a MediaRecipe. ParseMediaRecipe goes through the
 * statements in order: the header line comes first and fixes the kind, and the kind decides
 * whether scenes or melodies may follow. ReadHeader, ReadScene and ReadMelody each take the words
 * after the keyword, check them and add to the shared recipe. A recipe that ends up with no
 * playing time is refused.
 */
#include "tools/disc/media/media_recipe.h"

#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/code_page.h"
#include "platform/base/hresult.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace disc {
namespace {

// Seconds: the upper bound for scene times and for where a melody may end.
constexpr double kLongestMedia = 3600;

// Equal temperament from A4 = 440 Hz.
std::optional<double> NoteHertz(std::string_view name) {
    // Ordered by semitone from C, so the index is the distance from C. Only sharps are listed; a
    // flat such as "Bb3" is not found.
    constexpr std::string_view kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (name.size() < 2)
        return std::nullopt;
    const char octaveDigit = name.back();
    if (octaveDigit < '1' || octaveDigit > '7')
        return std::nullopt;
    const std::string_view pitch = name.substr(0, name.size() - 1);
    for (int semitone = 0; semitone < 12; ++semitone) {
        if (kNames[semitone] == pitch) {
            // Semitones from A4, which has index 9 in octave 4. A4 gives 0 and 440 Hz; C4 gives -9
            // and about 261.6 Hz; F#3 gives -12 + 6 - 9 = -15 and about 185 Hz.
            const int fromA4 = (octaveDigit - '4') * 12 + semitone - 9;
            return 440.0 * std::pow(2.0, fromA4 / 12.0);
        }
    }
    return std::nullopt;
}

bool ReadHeader(WordReader& reader, MediaRecipe& recipe, MediaKind kind) {
    recipe.kind = kind;
    std::optional<std::string> name = reader.Keyword();
    // The media cache joins this name to a folder path, so it must not bring path parts of its
    // own.
    if (!name || !IsPlainFileName(*name)) {
        reader.Fail("a media file's name is a plain name (letters, digits, '.', '_', '-')");
        return false;
    }
    recipe.fileName = *name;
    if (kind == MediaKind::Video) {
        std::optional<gdi::Size> size = reader.PictureSize("frame size");
        std::optional<int32_t> rate = reader.Integer("frames a second", 1, 60);
        // The values are opened only after this test, since a failed read leaves its optional
        // empty.
        if (reader.Failed())
            return false;
        recipe.frameSize = *size;
        recipe.framesPerSecond = *rate;
    } else {
        std::optional<int32_t> rate = reader.Integer("samples a second", 8000, 48000);
        if (reader.Failed())
            return false;
        recipe.samplesPerSecond = *rate;
    }
    return reader.Finish();
}

bool ReadScene(WordReader& reader, MediaRecipe& recipe) {
    Scene scene;
    std::optional<double> start = reader.Number("start", 0, kLongestMedia);
    std::optional<double> end = reader.Number("end", 0, kLongestMedia);
    std::optional<gdi::ColorRef> background = reader.Colour("background");
    std::optional<double> tone = reader.Number("tone", 0, 20000);
    // Takes however many captions the line has; their number is judged below, once the whole line
    // has been read.
    while (!reader.Failed() && !reader.AtEnd()) {
        if (std::optional<std::string> caption = reader.Quoted("caption"))
            scene.captions.push_back(base::Windows1252FromUtf8(*caption));
    }
    if (!reader.Finish())
        return false;
    // The first scene has to start at 0. Comparing doubles exactly works because both times come
    // from the same number reader: an end of "4.5" and a start of "4.5" give the same value.
    const double expectedStart = recipe.scenes.empty() ? 0.0 : recipe.scenes.back().end;
    if (*start != expectedStart) {
        reader.Fail("a scene starts where the one before ends (" + std::to_string(expectedStart) + ")");
        return false;
    }
    // Together with the check above, this leaves the scenes in rising order with no gaps or
    // overlaps.
    if (*end <= *start) {
        reader.Fail("a scene ends after it starts");
        return false;
    }
    if (scene.captions.empty() || scene.captions.size() > 3) {
        reader.Fail("a scene has one to three caption lines");
        return false;
    }
    scene.start = *start;
    scene.end = *end;
    scene.background = *background;
    scene.toneHertz = *tone;
    recipe.scenes.push_back(std::move(scene));
    return true;
}

// Each melody line has its own start and is not compared with earlier ones, so the notes of two
// lines may overlap.
bool ReadMelody(WordReader& reader, MediaRecipe& recipe) {
    std::optional<double> start = reader.Number("start", 0, kLongestMedia);
    std::optional<double> length = reader.Number("seconds a note", 0.05, 10);
    if (reader.Failed())
        return false;
    // The running time of the next note. With start 2 and 0.5 seconds a note, "C4 - E4" puts notes
    // at 2.0 and 3.0 and ends at 3.5.
    double at = *start;
    while (!reader.AtEnd()) {
        std::optional<std::string> name = reader.Keyword();
        if (!name) {
            reader.Fail("a note is a name such as C4 or F#3, or '-' for a rest");
            return false;
        }
        // A rest adds no note but still moves the time on. A rest at the end therefore does not
        // lengthen Duration(), and a music recipe of nothing but rests is refused as empty.
        if (*name != "-") {
            std::optional<double> hertz = NoteHertz(*name);
            if (!hertz) {
                reader.Fail("'" + *name + "' is not a note (C4, F#3, A5 ...)");
                return false;
            }
            recipe.notes.push_back(Note{at, *length, *hertz});
        }
        at += *length;
        // Tested after the step, so the end of the note or rest counts, not its start.
        if (at > kLongestMedia) {
            reader.Fail("the melody runs past an hour");
            return false;
        }
    }
    return true;
}

} // namespace

// Looks through all notes instead of taking the last, as melody lines may stand in any order of
// time. An empty recipe gives 0.
double MediaRecipe::Duration() const {
    double end = 0;
    for (const Scene& scene : scenes)
        end = std::max(end, scene.end);
    for (const Note& note : notes)
        end = std::max(end, note.start + note.length);
    return end;
}

// With no slash allowed and no dot in front, the name stays a single path part and cannot mean the
// parent folder.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.' || name == "." || name == "..")
        return false;
    // Spelled-out ranges keep the answer independent of the locale, which isalnum would not.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

base::Result<MediaRecipe> ParseMediaRecipe(std::string_view text, std::string& diagnostic) {
    MediaRecipe recipe;
    bool headerSeen = false;
    base::Result<void> parsed =
        ForEachStatement(text, diagnostic, [&](size_t, const std::vector<Word>& words, std::string& why) {
            // A quoted first word never counts as a keyword: after the header, a line starting
            // with "scene" in quotes ends as an unknown statement.
            const std::string keyword = words[0].quoted ? std::string() : words[0].text;
            std::string readWhy;
            // Reading starts at word 1, past the keyword.
            WordReader reader(words, 1, readWhy);
            bool read = false;
            if (keyword == "video" || keyword == "music") {
                if (headerSeen) {
                    why = "one 'video' or 'music' line a recipe";
                    return false;
                }
                headerSeen = true;
                read = ReadHeader(reader, recipe, keyword == "video" ? MediaKind::Video : MediaKind::Music);
            } else if (!headerSeen) {
                why = "a recipe starts with its 'video' or 'music' line";
                return false;
            } else if (keyword == "scene" && recipe.kind == MediaKind::Video) {
                // The kind is part of the test, so a 'scene' in a music recipe or a 'melody' in a
                // video falls through to the unknown statement.
                read = ReadScene(reader, recipe);
            } else if (keyword == "melody" && recipe.kind == MediaKind::Music) {
                read = ReadMelody(reader, recipe);
            } else {
                why = "unknown statement '" + words[0].text + "'";
                return false;
            }
            // Puts the keyword before the reader's reason, as in "scene: a scene ends after it
            // starts".
            why = keyword + ": " + readWhy;
            return read;
        });
    if (!parsed)
        return base::Failure{parsed.Error()};
    // Catches what no single statement shows: a text without statements, and a header with nothing
    // that plays after it.
    if (!headerSeen || recipe.Duration() <= 0) {
        diagnostic = "a media recipe needs its 'video' or 'music' line and at least one scene or note";
        return base::Failure{base::E_INVALIDARG};
    }
    return recipe;
}

} // namespace disc
