#pragma once
// Everything the content folder says, read and parsed, before anything is checked or made:
//
//   db/schema.txt        the database's tables (tools/dbwriter's schema text)
//   db/*.rows            their rows (tools/dbwriter's rows text), read in name order
//   library.manifest     the library's groups and objects (tools/library's manifest), naming
//                        picture recipes, texts and palettes
//   media/*.media        the video and music recipes, one file each
//
// A file that does not parse stops the load with its path and line.

#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/content_rows.h"
#include "tools/disc/content/library_plan.h"
#include "tools/disc/media/media_recipe.h"

#include "tools/dbwriter/database_writer.h"

#include "platform/base/result.h"

#include <memory>
#include <string>
#include <vector>

namespace disc {

struct MediaSource {
    std::string path;
    // The recipe's text: what the media cache is keyed by.
    std::string text;
    MediaRecipe recipe;
};

struct DiscContent {
    dbwriter::Schema schema;
    std::vector<dbwriter::TableRows> tables;
    // Views into tables.
    std::unique_ptr<ContentRows> rows;
    LibraryPlan library;
    std::vector<MediaSource> media;

    const MediaSource* FindMedia(std::string_view fileName) const;
};

[[nodiscard]] base::Result<std::unique_ptr<DiscContent>> LoadContent(ContentFolder& folder,
                                                                     std::string& diagnostic);

} // namespace disc
