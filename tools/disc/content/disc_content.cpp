/*
 * Loads the whole content folder into one DiscContent: the schema, the database rows, the library
 * plan and the media recipes, in that order. Rows are parsed against the schema, so it has to come
 * first, and the row index is built once all tables are in. The first failure ends the load with
 * its error code and a diagnostic, and the partly filled object is discarded.
 */
#include "tools/disc/content/disc_content.h"

#include "platform/base/code_page.h"
#include "platform/base/hresult.h"

namespace disc {

// Answers the first match. LoadContent refuses a second recipe for the same name, so there is at
// most one among the media it loads. The pointer leads into the media list and must not be kept
// while that list grows.
const MediaSource* DiscContent::FindMedia(std::string_view fileName) const {
    // The program finds media files without regard to case, as its paths are resolved.
    for (const MediaSource& source : media) {
        if (base::EqualsIgnoreCaseUtf8(source.recipe.fileName, fileName))
            return &source;
    }
    return nullptr;
}

// Tables follow the sorted order of the row files, and within a file the order of the text, so the
// same folder gives the same sequence each time.
base::Result<std::unique_ptr<DiscContent>> LoadContent(ContentFolder& folder, std::string& diagnostic) {
    // Held on the heap from the start, so handing the result to the caller does not move the
    // tables that the row index points into.
    auto content = std::make_unique<DiscContent>();
    base::Result<std::string> schemaText = folder.ReadText("db/schema.txt", diagnostic);
    if (!schemaText)
        return base::Failure{schemaText.Error()};
    std::string why;
    base::Result<dbwriter::Schema> schema = dbwriter::ParseSchema(*schemaText, why);
    if (!schema) {
        diagnostic = "db/schema.txt: " + why;
        return base::Failure{schema.Error()};
    }
    // Moved into place before any rows are read, because ParseRows takes the schema from the
    // content object.
    content->schema = std::move(*schema);

    base::Result<std::vector<std::string>> rowFiles = folder.ListFiles("db", ".rows", diagnostic);
    if (!rowFiles)
        return base::Failure{rowFiles.Error()};
    for (const std::string& path : *rowFiles) {
        base::Result<std::string> text = folder.ReadText(path, diagnostic);
        if (!text)
            return base::Failure{text.Error()};
        base::Result<std::vector<dbwriter::TableRows>> parsed =
            dbwriter::ParseRows(*text, content->schema, why);
        if (!parsed) {
            diagnostic = path + ": " + why;
            return base::Failure{parsed.Error()};
        }
        for (dbwriter::TableRows& table : *parsed)
            content->tables.push_back(std::move(table));
    }
    // The index keeps pointers to rows inside content->tables, so it is built after the last file
    // has been added. Changing the tables later would leave those pointers stale.
    content->rows = std::make_unique<ContentRows>(content->schema, content->tables);

    base::Result<LibraryPlan> library = PlanLibrary(folder, diagnostic);
    if (!library)
        return base::Failure{library.Error()};
    content->library = std::move(*library);

    base::Result<std::vector<std::string>> mediaFiles = folder.ListFiles("media", ".media", diagnostic);
    if (!mediaFiles)
        return base::Failure{mediaFiles.Error()};
    for (const std::string& path : *mediaFiles) {
        base::Result<std::string> text = folder.ReadText(path, diagnostic);
        if (!text)
            return base::Failure{text.Error()};
        base::Result<MediaRecipe> recipe = ParseMediaRecipe(*text, why);
        if (!recipe) {
            diagnostic = path + ": " + why;
            return base::Failure{recipe.Error()};
        }
        // Tested before the recipe is added, since it would otherwise find itself. Names that
        // differ only in case, such as "A.avi" and "a.AVI", count as the same file and are
        // refused.
        if (content->FindMedia(recipe->fileName)) {
            diagnostic = path + ": a second recipe for " + recipe->fileName;
            return base::Failure{base::E_INVALIDARG};
        }
        // The recipe's source text is kept beside the parsed form. The name test above must come
        // first, because this line moves the recipe away.
        content->media.push_back(MediaSource{path, std::move(*text), std::move(*recipe)});
    }
    return content;
}

} // namespace disc
