#pragma once
// Faces of font files for vector pages: each file, face index and pair of synthetic styles is
// opened once with FreeType and kept for the process, with the cairo font face drawn from it.
// Interface thread only.

#include <cstdint>
#include <string>

#include <cairo.h>

namespace print {

struct FaceKey {
    std::string path;
    int32_t index = 0;
    bool syntheticBold = false;
    bool syntheticOblique = false;
    friend auto operator<=>(const FaceKey&, const FaceKey&) = default;
};

// The cairo face, owned by the cache; null when the file cannot be opened as a scalable face.
cairo_font_face_t* CairoFaceOf(const FaceKey& key);

} // namespace print
