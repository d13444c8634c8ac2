/*
 * Turns a content folder into a database file and a library file, and returns their paths with a
 * list of the videos. One function runs the chain in order: load, check, write the database, build
 * and write the library, list the videos. The first step that fails ends it with an error.
 */
#include "tests/support/lesson/sample_disc_files.h"

#include "tools/disc/build/disc_build.h"
#include "tools/disc/check/content_check.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/disc_content.h"
#include "tools/disc/database/disc_database.h"
#include "tools/disc/library/disc_library.h"
#include "tools/library/library_writer.h"

#include "platform/base/hresult.h"

#include <memory>

namespace lessonfixtures {

base::Result<SampleDiscFiles> WriteSampleDiscFiles(const std::string& contentFolder,
                                                   const std::string& outFolder, std::string& diagnostic) {
    disc::ContentFolder folder(contentFolder);
    base::Result<std::unique_ptr<disc::DiscContent>> content = disc::LoadContent(folder, diagnostic);
    if (!content)
        return base::Failure{content.Error()};
    // Content that loads can still have problems, so nothing is written until the check finds
    // none.
    const disc::Problems problems = disc::CheckContent(**content, folder);
    if (!problems.Empty()) {
        // Drops what the text held before, so it ends up with one problem per line.
        diagnostic.clear();
        for (const std::string& line : problems.Lines())
            diagnostic += line + "\n";
        return base::Failure{base::E_INVALIDARG};
    }

    SampleDiscFiles files;
    files.databaseFile = outFolder + "/" + disc::kDatabaseFile;
    files.libraryFile = outFolder + "/" + disc::kLibraryFile;
    base::Result<void> database = disc::WriteDiscDatabase(files.databaseFile, **content, diagnostic);
    if (!database)
        return base::Failure{database.Error()};
    // The library is built in memory and written below; the database file is already in the folder
    // by then.
    base::Result<std::vector<uint8_t>> library =
        disc::MakeDiscLibrary((*content)->library, folder, disc::Texts::Included, diagnostic);
    if (!library)
        return base::Failure{library.Error()};
    if (!tools::WriteFileBytes(files.libraryFile, *library)) {
        diagnostic = files.libraryFile + " cannot be written";
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    // Media of other kinds are passed over; the videos keep the content's order.
    for (const disc::MediaSource& source : (*content)->media)
        if (source.recipe.kind == disc::MediaKind::Video)
            files.videos.push_back(DiscVideo{source.recipe.fileName, source.recipe.Duration(),
                                             source.recipe.frameSize.cx, source.recipe.frameSize.cy});
    return files;
}

} // namespace lessonfixtures
