#pragma once
// The library as the manifest plans it: groups and objects in the manifest's order, each object
// with what its bytes are made from, chosen by its file's ending:
//   .pic   a picture recipe file; the object's code picks the picture or button look (type MM1:
//          the drawn packed DIB, compressed)
//   .rtf   a text: the RTF source with the link list beside it (type MM1: the bundle, compressed)
//   .pal   a palette source (type PAL: its 256 entries of red, green, blue and flags)
//   other  stored as the library builder stores files (MM1 compressed, any other type as is)

#include "tools/disc/content/content_folder.h"
#include "tools/disc/recipes/picture_recipe.h"
#include "tools/disc/texts/link_list.h"

#include "tools/library/library_writer.h"

#include "platform/base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace disc {

enum class ObjectKind { Picture, Text, Palette, Stored };

struct PlannedObject {
    std::string group;
    std::string name;
    std::string type;
    // Content path of the source.
    std::string file;
    size_t manifestLine = 0;
    ObjectKind kind = ObjectKind::Stored;
    // Pictures: the entry the code chooses; it points into the content folder's recipe files.
    RecipeChoice recipe;
    // Texts: the link list ("<source>.links"), empty without one.
    std::vector<LinkSpec> links;

    // "group/name" for messages.
    std::string Label() const { return group + "/" + name; }
};

struct PlannedGroup {
    std::string name;
    std::vector<PlannedObject> objects;
};

struct LibraryPlan {
    tools::LibraryWriteOptions options;
    std::vector<PlannedGroup> groups;

    // By the library's rule: the first four characters of each name, case-sensitive.
    const PlannedGroup* FindGroup(std::string_view group) const;
    const PlannedObject* Find(std::string_view group, std::string_view object) const;
};

// The manifest's path in the content folder.
inline constexpr std::string_view kManifestPath = "library.manifest";

// Reads the manifest and every recipe file and link list it names; a failure says which line
// or file.
[[nodiscard]] base::Result<LibraryPlan> PlanLibrary(ContentFolder& folder, std::string& diagnostic);

} // namespace disc
