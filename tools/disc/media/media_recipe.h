#pragma once
// Media recipes: how the builder makes the disc's video and music files. One recipe a file:
//
//   video TUTOR.OGV 320x240 15                   file name, frame size, frames a second
//   scene 0 8 #2E5A88 440 "Lesson 99" "Segment 9901" "Step 1"
//   scene 8 18 #3A6B2E 494 "Lesson 99" "Segment 9901" "Step 2"
//
//   music ATTRACT.WAV 22050                      file name, samples a second
//   melody 0 0.4 C4 E4 G4 C5 - G4 E4 C4          start, seconds a note, notes ("-" a rest)
//
// A scene runs from its start to its end (seconds of the file; the scenes follow each other
// without gaps from 0) with a background colour, a tone in hertz (0: silence) and one to three
// caption lines. Every frame shows its scene's captions and the running time code of the file,
// so a picture of the screen says which step plays and that it moves. Notes are C, C#, D ... B
// with an octave from 1 to 7 (A4 is 440 Hz); melodies may overlap. The file lasts to the end of
// its last scene or note. File names are plain names: letters, digits, ".", "_" and "-".

#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct Scene {
    double start = 0;
    double end = 0;
    gdi::ColorRef background = 0;
    double toneHertz = 0;
    // Windows-1252.
    std::vector<std::string> captions;
};

struct Note {
    double start = 0;
    double length = 0;
    double hertz = 0;
};

enum class MediaKind { Video, Music };

struct MediaRecipe {
    MediaKind kind = MediaKind::Video;
    std::string fileName;
    // Video only.
    gdi::Size frameSize;
    int framesPerSecond = 15;
    std::vector<Scene> scenes;
    // Music only.
    int samplesPerSecond = 22050;
    std::vector<Note> notes;

    // Seconds: the end of the last scene or note.
    double Duration() const;
};

// True for a plain file name the disc's media folders may hold.
bool IsPlainFileName(std::string_view name);

[[nodiscard]] base::Result<MediaRecipe> ParseMediaRecipe(std::string_view text, std::string& diagnostic);

} // namespace disc
