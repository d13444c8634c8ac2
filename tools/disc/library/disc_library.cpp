/*
 * Makes the bytes of the library file from a finished plan. MakeDiscLibrary walks groups and
 * objects in the plan's order, gets each object's plain bytes from MakeObjectBytes, compresses
 * them where the type asks for it and passes the whole set to the library writer. The first object
 * that cannot be made ends the work, with its label in the diagnostic.
 */
#include "tools/disc/library/disc_library.h"

#include "tools/disc/pictures/picture_drawing.h"
#include "tools/disc/texts/text_bundle.h"

#include "tools/library/library_manifest.h"
#include "tools/library/lzw_encoder.h"

#include "platform/base/hresult.h"

namespace disc {
namespace {

// A library palette object: 256 entries of red, green, blue and flags (0).
std::vector<uint8_t> PaletteObject(const ColourTable& table) {
    std::vector<uint8_t> bytes;
    // Four bytes an entry, so 256 entries give 1024 bytes.
    bytes.reserve(table.size() * 4);
    for (const gdi::RgbQuad& entry : table) {
        // Written field by field because a GDI RGBQUAD keeps blue first in memory, while the
        // object wants red first.
        bytes.push_back(entry.rgbRed);
        bytes.push_back(entry.rgbGreen);
        bytes.push_back(entry.rgbBlue);
        bytes.push_back(0);
    }
    return bytes;
}

// Returns the bytes before compression. The reasons it reports do not name the object; the caller
// puts the label in front.
base::Result<std::vector<uint8_t>> MakeObjectBytes(const PlannedObject& object, ContentFolder& folder,
                                                   std::string& diagnostic) {
    switch (object.kind) {
    case ObjectKind::Picture:
        return DrawRecipe(object.recipe, folder, diagnostic);
    case ObjectKind::Text: {
        base::Result<std::string> rtf = folder.ReadText(object.file, diagnostic);
        if (!rtf)
            return base::Failure{rtf.Error()};
        return MakeTextBundle(
            TextSource{object.file, std::vector<uint8_t>(rtf->begin(), rtf->end()), object.links},
            diagnostic);
    }
    case ObjectKind::Palette: {
        base::Result<ColourTable> table = folder.Palette(object.file, diagnostic);
        if (!table)
            return base::Failure{table.Error()};
        return PaletteObject(*table);
    }
    case ObjectKind::Stored: {
        base::Result<std::string> bytes = folder.ReadText(object.file, diagnostic);
        if (!bytes)
            return base::Failure{bytes.Error()};
        // Copied by range, so a zero byte inside the file does not cut it short.
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    }
    }
    // Each case above returns, so this is reached only by a kind outside the enumeration.
    return base::Failure{base::E_UNEXPECTED};
}

} // namespace

base::Result<std::vector<uint8_t>> MakeDiscLibrary(const LibraryPlan& plan, ContentFolder& folder,
                                                   Texts texts, std::string& diagnostic) {
    std::vector<tools::LibraryGroupSource> groups;
    for (const PlannedGroup& group : plan.groups) {
        tools::LibraryGroupSource source{group.name, {}};
        for (const PlannedObject& object : group.objects) {
            // Only the object is skipped: its group is still written, even when nothing else is in
            // it.
            if (object.kind == ObjectKind::Text && texts == Texts::LeftOut)
                continue;
            std::string why;
            base::Result<std::vector<uint8_t>> bytes = MakeObjectBytes(object, folder, why);
            if (!bytes) {
                diagnostic = object.Label() + ": " + why;
                return base::Failure{bytes.Error()};
            }
            tools::LibraryObjectSource made{object.name, object.type, {}};
            // The stored type alone decides on compression, not the kind, so a stored file of a
            // compressed type is packed just like a picture. The plain bytes are moved out
            // otherwise and not used again.
            made.stored = tools::IsCompressedType(object.type) ? tools::MakeCompressedObject(*bytes)
                                                               : std::move(*bytes);
            source.objects.push_back(std::move(made));
        }
        groups.push_back(std::move(source));
    }
    // Problems found from here on concern the library as a whole, so the diagnostic carries no
    // object label.
    tools::WrittenLibrary library = tools::BuildLibrary(groups, plan.options);
    if (!library.Ok()) {
        diagnostic = "the library: " + library.error;
        return base::Failure{base::E_INVALIDARG};
    }
    // The bytes are a member of a local, which a return would copy without the explicit move.
    return std::move(library.bytes);
}

} // namespace disc
