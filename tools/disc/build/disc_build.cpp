/*
 * Turns a content folder into a disc folder in one pass that stops at the first failing step.
 * BuildDisc loads and checks the content, then opens a scratch folder through DiscFolder and fills
 * it with the database, the library, the media, the help and, if asked, the program files.
 * Committing comes last, so until then the old disc stays in place. A failing step hands back its
 * reason as text, and Refuse adds it to the report that the steps share.
 */
#include "tools/disc/build/disc_build.h"

#include "tools/disc/build/disc_binaries.h"
#include "tools/disc/build/disc_folder.h"
#include "tools/disc/check/content_check.h"
#include "tools/disc/check/help_pages.h"
#include "tools/disc/check/settings_rows.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/disc_content.h"
#include "tools/disc/database/disc_database.h"
#include "tools/disc/media/media_cache.h"
#include "tools/disc/texts/text_bundle.h"

#include "tools/library/library_writer.h"

#include "platform/base/hresult.h"

#include <filesystem>

namespace disc {
namespace {

namespace fs = std::filesystem;

// Failure converts to whichever Result the caller returns, so a step can record its reason and
// leave in one statement.
base::Failure Refuse(DiscReport& report, const std::string& why, base::Code code) {
    report.problems.push_back(why);
    return base::Failure{code};
}

// A hard link when the cache lies on the same file system, else a copy.
bool PlaceMediaFile(const std::string& cached, const fs::path& target, std::string& diagnostic) {
    std::error_code error;
    // An error here is not tested, because the next call overwrites it; without the folder both
    // the link and the copy fail, and the copy's message is the one reported.
    fs::create_directories(target.parent_path(), error);
    // A linked file is the cache's own file under a second name, so writing into the disc's media
    // in place would change the cache too.
    fs::create_hard_link(cached, target, error);
    if (!error)
        return true;
    fs::copy_file(cached, target, fs::copy_options::overwrite_existing, error);
    if (!error)
        return true;
    diagnostic = "cannot place " + target.string() + ": " + error.message();
    return false;
}

base::Result<void> WriteMedia(const DiscContent& content, const DiscOptions& options, const fs::path& scratch,
                              DiscReport& report) {
    const MediaFolders folders = DiscMediaFolders(*content.rows);
    // With outFolder "disc" the default cache is "disc.media-cache", outside the folder that gets
    // replaced, so it outlives each build.
    MediaCache cache(options.mediaCacheFolder.empty() ? options.outFolder + ".media-cache"
                                                      : options.mediaCacheFolder);
    for (const MediaSource& source : content.media) {
        bool made = false;
        std::string why;
        base::Result<std::string> cached = cache.Provide(source, made, why);
        if (!cached)
            return Refuse(report, why, cached.Error());
        const std::string folder = source.recipe.kind == MediaKind::Video ? folders.videos : folders.audio;
        if (!PlaceMediaFile(*cached, scratch / folder / source.recipe.fileName, why))
            return Refuse(report, why, base::STG_E_WRITEFAULT);
        report.notes.push_back(folder + "/" + source.recipe.fileName +
                               (made ? ": made" : ": from the media cache"));
    }
    return {};
}

// Every help folder of the content goes to the disc's top, beside the program and libraries.
bool CopyHelp(const ContentFolder& folder, const fs::path& scratch, std::string& diagnostic) {
    std::error_code error;
    const fs::path help = folder.FullPath(std::string(kHelpFolder));
    if (!fs::is_directory(help, error))
        return true;
    for (const fs::directory_entry& entry : fs::directory_iterator(help, error)) {
        if (!entry.is_directory())
            continue;
        // Only the folder's own name is kept, so TavHelp.hlp lands directly in the scratch folder;
        // loose files next to it are skipped.
        fs::copy(entry.path(), scratch / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) {
            diagnostic = "cannot copy the help " + entry.path().filename().string() + ": " + error.message();
            return false;
        }
    }
    return true;
}

} // namespace

base::Result<void> BuildDisc(const DiscOptions& options, DiscReport& report) {
    ContentFolder folder(options.contentFolder);
    std::string why;
    base::Result<std::unique_ptr<DiscContent>> content = LoadContent(folder, why);
    if (!content)
        return Refuse(report, why, content.Error());
    Problems problems = CheckContent(**content, folder);
    if (!problems.Empty()) {
        report.problems = problems.Lines();
        return base::Failure{base::E_INVALIDARG};
    }
    // Missing bundle support is only a note when checking but refuses a real build, and it does so
    // before the scratch folder exists.
    const bool textsMissing = options.texts == Texts::Included && !TextBundlesAvailable();
    if (options.checkOnly) {
        if (textsMissing)
            report.notes.push_back(
                "the texts could not be made into bundles yet: the hypertext engine's RTF reader "
                "and bundle writer are not built into this builder");
        return {};
    }
    if (textsMissing)
        return Refuse(
            report,
            "the texts cannot be made into bundles: the hypertext engine's RTF reader and bundle writer "
            "are not built into this builder yet (--leave-out-texts builds a disc without texts, for tests)",
            base::E_NOTIMPL);

    // From here on an early return destroys disc, whose destructor deletes the scratch folder with
    // what was written so far.
    base::Result<DiscFolder> disc = DiscFolder::Begin(options.outFolder, why);
    if (!disc)
        return Refuse(report, why, disc.Error());
    const fs::path scratch = disc->Scratch();

    base::Result<void> database = WriteDiscDatabase((scratch / kDatabaseFile).string(), **content, why);
    if (!database)
        return Refuse(report, std::string(kDatabaseFile) + ": " + why, database.Error());
    base::Result<std::vector<uint8_t>> library =
        MakeDiscLibrary((*content)->library, folder, options.texts, why);
    if (!library)
        return Refuse(report, why, library.Error());
    if (!tools::WriteFileBytes((scratch / kLibraryFile).string(), *library))
        return Refuse(report, std::string(kLibraryFile) + ": cannot be written", base::STG_E_WRITEFAULT);
    if (options.texts == Texts::LeftOut)
        report.notes.push_back("texts left out: the library holds no text bundles");

    base::Result<void> media = WriteMedia(**content, options, scratch, report);
    // WriteMedia has already recorded its reason; going through Refuse again would list it twice.
    if (!media)
        return media;
    if (!CopyHelp(folder, scratch, why))
        return Refuse(report, why, base::STG_E_WRITEFAULT);

    if (!options.binariesFolder.empty()) {
        base::Result<CopiedBinaries> binaries =
            CopyDiscBinaries(options.binariesFolder, scratch.string(), why);
        if (!binaries)
            return Refuse(report, why, binaries.Error());
        for (const std::string& file : binaries->copied)
            report.notes.push_back(file + ": copied");
        // A file not built yet is a note, so a disc can be made without it.
        for (const std::string& file : binaries->missing)
            report.notes.push_back(file + ": not built yet, so not on the disc");
    }

    // Must stay last: it moves the scratch folder away, so a later write to scratch would miss the
    // new disc.
    base::Result<void> committed = disc->Commit(why);
    if (!committed)
        return Refuse(report, why, committed.Error());
    return {};
}

} // namespace disc
