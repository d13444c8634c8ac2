/*
 * Turns a LOGFONT into a FontInstance that callers share. RealiseFontInstance first looks for a
 * registered factory under the requested face name; failing that, ChooseFace picks a font file
 * through MatchFamily, and the FreeType font for that file is taken from the cache or opened. One
 * mutex guards the fontconfig configuration and another guards the factories and the cache.
 * ChooseFace runs with the registry mutex released, so a slow first font scan does not block
 * threads that only need the registry.
 */
#include "platform/gdi/font_library.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>

#include <fontconfig/fontconfig.h>

#include "platform/gdi/freetype_font.h"

namespace gdi {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can have.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The face must be written in lower case, since SubstituteFaceName lowers the request and compares
// it with the entry as it stands. The replacement keeps its spelling.
struct Substitution {
    const char* face;
    const char* replacement;
};

// The faces the content and the controls name, and the faces of the project's font packages
// that stand in for them (metric-compatible where such a face exists).
constexpr Substitution kSubstitutions[] = {
    {"arial", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"small fonts", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"symbol", "DejaVu Sans"},
    {"wingdings", "DejaVu Sans"},
    {"wingdings 2", "DejaVu Sans"},
    {"wingdings 3", "DejaVu Sans"},
};

// The face for a LOGFONT whose face is empty or unknown: by its pitch and family.
const char* FaceForHint(uint8_t pitchAndFamily) {
    // The low two bits hold the pitch and the high four the family. Fixed pitch is tested first
    // and so outranks the family: FIXED_PITCH with FF_ROMAN gives the mono face, not the serif
    // one. A value of 0 falls through to the sans face.
    uint8_t family = pitchAndFamily & 0xF0;
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
        return "Liberation Mono";
    if (family == FF_ROMAN)
        return "Liberation Serif";
    return "Liberation Sans";
}

// A configuration of our own over the system font folders and font caches: the faces the
// project installs are found by family name, the substitution table above does the aliasing,
// and the machine's configuration files are not read (their parser keeps memory it never
// frees, and their aliases would make the choice depend on the machine).
constexpr char kFontconfigSetup[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

struct FontconfigState {
    std::mutex mutex;
    FcConfig* config = nullptr;
    bool ready = false;
    // The flag ready turns true only after all steps succeed. When one fails it stays false, and
    // MatchFamily and AvailableFaceNames then return empty results instead of using a half-built
    // configuration.
    FontconfigState() {
        config = FcConfigCreate();
        if (!config)
            return;
        // The folders come from the parsed text, so parsing has to precede FcConfigBuildFonts,
        // which scans them.
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontconfigSetup),
                                            FcFalse) ||
            !FcConfigBuildFonts(config))
            return;
        ready = true;
    }
};

FontconfigState& Fontconfig() {
    // Initialisation of a local static is thread-safe, so the first caller builds the font list
    // while others wait. The object is never deleted, which keeps it usable during program exit.
    static FontconfigState* state = new FontconfigState(); // lives for the process
    return *state;
}

// Asks fontconfig for a family; file empty when the match is not that family (fontconfig
// always answers with some face).
FaceChoice MatchFamily(const std::string& family, bool bold, bool italic, bool requireFamily) {
    FaceChoice choice;
    FontconfigState& state = Fontconfig();
    std::lock_guard lock(state.mutex);
    if (!state.ready)
        return choice;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitution calls, in this order;
    // without them its choice is not reliable.
    FcConfigSubstitute(state.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(state.config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return choice;
    FcChar8* matchedFamily = nullptr;
    bool familyMatches = false;
    // A face can carry several family names, for example in different languages, so every one is
    // compared, ignoring case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(family)) {
            familyMatches = true;
            break;
        }
    }
    // The family is reported even when it is not the one asked for. Callers therefore judge
    // success by the file, never by the family.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
        choice.family = reinterpret_cast<const char*>(matchedFamily);
    FcChar8* file = nullptr;
    int index = 0;
    // These defaults stand when the match lacks the property, so a face without a recorded weight
    // counts as regular and one without a slant as upright.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    if ((familyMatches || !requireFamily) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        choice.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        choice.index = index;
        // Bold is synthesised only when it was asked for and the face is lighter than demibold, so
        // a true bold face is not thickened twice. Likewise an oblique face already counts as
        // slanted.
        choice.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        choice.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    }
    // The strings read above belong to the match, so they must have been copied into the choice
    // before this call.
    FcPatternDestroy(match);
    return choice;
}

// When the cache holds this many fonts it is emptied before the next is added. Fonts still in use
// survive, because their holders have their own shared_ptr.
constexpr size_t kCachedFonts = 256;

// The mutex guards both maps, and every access to either has to hold it.
struct Registry {
    std::mutex mutex;
    std::map<std::string, FontFactory> factories; // by lower-case face name
    // Realised FreeType fonts, shared by every font object that asks for the same thing.
    std::map<std::tuple<std::string, int, int32_t, int32_t, int32_t, bool, bool, bool, SymbolEncoding, bool,
                        uint8_t, int32_t>,
             std::shared_ptr<FontInstance>>
        cache;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

std::string SubstituteFaceName(std::string_view face) {
    std::string lower = Lower(face);
    for (const Substitution& entry : kSubstitutions) {
        // The whole name must be equal: "Arial" is replaced, while "Arial Black" comes back
        // unchanged.
        if (lower == entry.face)
            return entry.replacement;
    }
    return std::string(face);
}

std::vector<std::string> AvailableFaceNames() {
    std::vector<std::string> names;
    FontconfigState& state = Fontconfig();
    std::lock_guard lock(state.mutex);
    if (!state.ready)
        return names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(state.config, pattern, wanted);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (!fonts)
        return names;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // Only the first family name of each face is listed, even if it has more.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
            names.emplace_back(reinterpret_cast<const char*>(family));
    }
    FcFontSetDestroy(fonts);
    // std::unique drops only neighbouring duplicates, so the sort has to come first. Regular and
    // bold files of one family would otherwise leave repeated names.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

FaceChoice ChooseFace(const LogFont& font) {
    bool bold = font.lfWeight >= 600;
    bool italic = font.lfItalic != 0;
    std::string requested = font.FaceName();
    if (!requested.empty()) {
        // Requiring the family rejects the nearest face that fontconfig offers for an unknown
        // name, which lets the pitch and family hint decide instead.
        FaceChoice choice = MatchFamily(SubstituteFaceName(requested), bold, italic, true);
        if (!choice.file.empty())
            return choice;
    }
    FaceChoice choice = MatchFamily(FaceForHint(font.lfPitchAndFamily), bold, italic, true);
    if (!choice.file.empty())
        return choice;
    // The generic name accepts whatever face fontconfig picks, so the file is empty here only if
    // fontconfig is not ready or yields no usable match.
    return MatchFamily("sans-serif", bold, italic, false);
}

std::shared_ptr<FontInstance> RealiseFontInstance(const LogFont& font, int32_t dpi) {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        // The lookup uses the requested name before substitution, so a factory registered as
        // "Arial" takes precedence over the table's replacement.
        auto found = registry.factories.find(Lower(font.FaceName()));
        if (found != registry.factories.end()) {
            FontFactory factory = found->second;
            // The factory runs with the registry mutex held, so it must not realise, register or
            // unregister a font itself: the mutex is not recursive. Its result is not put in the
            // cache.
            return factory(font, dpi);
        }
    }
    FreeTypeRequest request;
    request.face = ChooseFace(font);
    request.height = font.lfHeight;
    request.width = font.lfWidth;
    request.weight = font.lfWeight;
    request.italic = font.lfItalic != 0;
    request.symbol = font.lfCharSet == SYMBOL_CHARSET;
    request.symbolEncoding = SymbolEncodingOfFace(font.FaceName());
    request.monochrome = font.lfQuality == NONANTIALIASED_QUALITY;
    request.pitchAndFamily = font.lfPitchAndFamily;
    request.dpi = dpi > 0 ? dpi : 96;
    // The key holds the resolved file instead of the requested name, so "Arial" and "Helvetica"
    // with otherwise equal settings share one instance. Any new request field that changes metrics
    // or glyphs must be added here, or different fonts would be mixed up.
    auto key = std::make_tuple(request.face.file, request.face.index, request.height, request.width,
                               request.weight >= 600 ? 700 : 400, request.face.syntheticBold,
                               request.face.syntheticItalic, request.symbol, request.symbolEncoding,
                               request.monochrome, request.pitchAndFamily, request.dpi);
    std::lock_guard lock(registry.mutex);
    if (auto found = registry.cache.find(key); found != registry.cache.end())
        return found->second;
    // The lock stays held while the file is opened, so two threads cannot open the same font
    // twice. The FreeType lock is taken inside it, which fixes the order: registry first, FreeType
    // second.
    std::shared_ptr<FontInstance> instance = OpenFreeTypeFont(request);
    if (!instance) {
        // The sign of the height is dropped, so -12 and 12 both give an em of 12, and 0 gives 16.
        // This fallback is not cached, so the next request tries the file again.
        int32_t em = font.lfHeight < 0 ? -font.lfHeight : (font.lfHeight > 0 ? font.lfHeight : 16);
        return MetricsOnlyFont(em);
    }
    // Fonts are kept for reuse (controls create their font before each drawing); a bounded
    // cache starts over when it grows past what a screen uses.
    if (registry.cache.size() >= kCachedFonts)
        registry.cache.clear();
    registry.cache[key] = instance;
    return instance;
}

void RegisterFontFace(const std::string& faceName, FontFactory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A second registration under the same name, in any letter case, replaces the first. Fonts
    // already handed out are not affected.
    registry.factories[Lower(faceName)] = std::move(factory);
}

void UnregisterFontFace(const std::string& faceName) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Erasing an unknown name does nothing. Later requests for the name go through ChooseFace
    // again.
    registry.factories.erase(Lower(faceName));
}

} // namespace gdi
