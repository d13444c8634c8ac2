/*
 * Turns the manifest's statements into a LibraryPlan, settling what each object is made from
 * before any bytes are made. PlanLibrary reads and parses the manifest, then hands each object to
 * PlanObject, which fixes the kind, holds it against the stored type and resolves the recipe or
 * link list. The first problem ends the plan; its reason travels up through why and gains the
 * manifest line on the way. FindGroup and Find search a finished plan by packed name tag.
 */
#include "tools/disc/content/library_plan.h"

#include "tools/library/library_manifest.h"

#include "imaging/library/name_tag.h"
#include "platform/base/hresult.h"

namespace disc {
namespace {

// The size test has to come first: for a text shorter than the ending the subtraction would wrap
// and substr would throw. The comparison is case-sensitive, so "A.PIC" does not count as ".pic"
// and is planned as a stored file.
bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Names count as equal when their packed tags are equal, so differences the tag does not hold are
// ignored.
bool SameTag(std::string_view a, std::string_view b) {
    return imaging::PackNameTag(a) == imaging::PackNameTag(b);
}

base::Result<void> PlanObject(PlannedObject& object, ContentFolder& folder, std::string& why) {
    // The path is judged before the folder is asked for anything, whatever the kind.
    if (!IsContentPath(object.file)) {
        why = "'" + object.file + "' is not a path inside the content folder";
        return base::Failure{base::E_INVALIDARG};
    }
    const bool compressed = tools::IsCompressedType(object.type);
    if (EndsWith(object.file, ".pic")) {
        object.kind = ObjectKind::Picture;
        if (!compressed) {
            why = "a picture recipe is stored as type MM1";
            return base::Failure{base::E_INVALIDARG};
        }
        base::Result<const RecipeFile*> recipes = folder.Recipes(object.file, why);
        if (!recipes)
            return base::Failure{recipes.Error()};
        // The object's name doubles as the code looked up in the recipe file.
        std::optional<RecipeChoice> choice = FindRecipe(**recipes, object.name);
        if (!choice) {
            why = object.file + " has no picture or button for " + object.name;
            return base::Failure{base::E_INVALIDARG};
        }
        // The choice points into recipe files held by the folder, so the folder has to outlive the
        // plan.
        object.recipe = *choice;
        return {};
    }
    if (EndsWith(object.file, ".rtf")) {
        object.kind = ObjectKind::Text;
        if (!compressed) {
            why = "a text is stored as type MM1";
            return base::Failure{base::E_INVALIDARG};
        }
        // Only the presence of the text is tested here; its contents are read when the library is
        // made.
        if (!folder.Exists(object.file)) {
            why = object.file + ": cannot be read";
            return base::Failure{base::STG_E_FILENOTFOUND};
        }
        // Swaps the four characters of ".rtf" for the new ending: "texts/a.rtf" gives
        // "texts/a.links".
        const std::string linksPath = object.file.substr(0, object.file.size() - 4) + ".links";
        // A text without a link list is valid and keeps its empty links.
        if (folder.Exists(linksPath)) {
            base::Result<std::string> text = folder.ReadText(linksPath, why);
            if (!text)
                return base::Failure{text.Error()};
            // The parser's reason goes into its own string so that the list's path can be put
            // before it.
            std::string linkWhy;
            base::Result<std::vector<LinkSpec>> links = ParseLinkList(*text, linkWhy);
            if (!links) {
                why = linksPath + ": " + linkWhy;
                return base::Failure{links.Error()};
            }
            object.links = std::move(*links);
        }
        return {};
    }
    if (EndsWith(object.file, ".pal")) {
        object.kind = ObjectKind::Palette;
        if (object.type != "PAL") {
            why = "a palette is stored as type PAL";
            return base::Failure{base::E_INVALIDARG};
        }
        // Loaded only so that a bad palette stops the plan; the table is dropped, and the library
        // step asks the folder for it again.
        base::Result<ColourTable> palette = folder.Palette(object.file, why);
        if (!palette)
            return base::Failure{palette.Error()};
        return {};
    }
    object.kind = ObjectKind::Stored;
    if (!folder.Exists(object.file)) {
        why = object.file + ": cannot be read";
        return base::Failure{base::STG_E_FILENOTFOUND};
    }
    return {};
}

} // namespace

// The first match in manifest order wins. The pointer leads into groups, so it lasts only while
// the plan lives and that vector is unchanged.
const PlannedGroup* LibraryPlan::FindGroup(std::string_view group) const {
    for (const PlannedGroup& planned : groups) {
        if (SameTag(planned.name, group))
            return &planned;
    }
    return nullptr;
}

// Searches only the group FindGroup returns; a later group with the same tag is not looked at.
const PlannedObject* LibraryPlan::Find(std::string_view group, std::string_view object) const {
    const PlannedGroup* planned = FindGroup(group);
    if (!planned)
        return nullptr;
    for (const PlannedObject& entry : planned->objects) {
        if (SameTag(entry.name, object))
            return &entry;
    }
    return nullptr;
}

base::Result<LibraryPlan> PlanLibrary(ContentFolder& folder, std::string& diagnostic) {
    const std::string manifestPath(kManifestPath);
    base::Result<std::string> text = folder.ReadText(manifestPath, diagnostic);
    if (!text)
        return base::Failure{text.Error()};
    tools::ManifestStatements statements = tools::ParseManifest(*text);
    if (!statements.Ok()) {
        diagnostic = manifestPath + " " + statements.error;
        return base::Failure{base::E_INVALIDARG};
    }
    LibraryPlan plan;
    plan.options = statements.options;
    for (const tools::ManifestGroupStatement& group : statements.groups) {
        PlannedGroup planned{group.name, {}};
        for (const tools::ManifestObjectStatement& statement : group.objects) {
            PlannedObject object;
            object.group = group.name;
            object.name = statement.name;
            object.type = statement.type;
            object.file = statement.file;
            object.manifestLine = static_cast<size_t>(statement.line);
            std::string why;
            base::Result<void> plannedObject = PlanObject(object, folder, why);
            if (!plannedObject) {
                diagnostic = manifestPath + " line " + std::to_string(statement.line) + " (" +
                             object.Label() + "): " + why;
                return base::Failure{plannedObject.Error()};
            }
            planned.objects.push_back(std::move(object));
        }
        plan.groups.push_back(std::move(planned));
    }
    return plan;
}

} // namespace disc
