#pragma once
// Where fonts come from: the substitution table for the faces the content names, the choice of
// a face file through fontconfig, and the realisation of a LOGFONT into a FontInstance
// (FreeType, or a face registered by tests). Realised fonts are shared between font objects
// that ask for the same thing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font_instance.h"
#include "platform/gdi/logfont.h"

namespace gdi {

// The face a Linux machine has for a face the content names ("Arial" -> "Liberation Sans"),
// or the name itself when the table has no entry.
std::string SubstituteFaceName(std::string_view face);

struct FaceChoice {
    std::string file;
    int index = 0;
    std::string family;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};
// The families of the scalable faces fontconfig offers, sorted, each once.
std::vector<std::string> AvailableFaceNames();

// The face file for a LOGFONT; empty file when fontconfig finds nothing.
FaceChoice ChooseFace(const LogFont& font);

// The font for a LOGFONT at a dpi (never null: a face that cannot be loaded falls back to the
// project's sans face, and to a metrics-only font when even that fails).
std::shared_ptr<FontInstance> RealiseFontInstance(const LogFont& font, int32_t dpi);

// Faces that tests provide under a name of their own (program-wide).
using FontFactory = std::function<std::shared_ptr<FontInstance>(const LogFont& font, int32_t dpi)>;
void RegisterFontFace(const std::string& faceName, FontFactory factory);
void UnregisterFontFace(const std::string& faceName);

} // namespace gdi
