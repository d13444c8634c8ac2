/*
 * Hands out finished media files from a cache folder, making those it lacks. MediaKey turns the
 * maker's version and the recipe's text into the entry's name; Provide returns a file already
 * there, or has it written into a scratch folder that then becomes the entry.
 */
#include "tools/disc/media/media_cache.h"

#include "tools/disc/media/media_writer.h"

#include "platform/base/hresult.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace disc {
namespace {

// Takes the running hash as an argument, so several pieces can be chained into one key.
uint64_t Fnv1a(uint64_t hash, std::string_view bytes) {
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    // Sixteen digits and the closing zero; padding keeps the names one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

uint64_t MediaKey(const MediaSource& source) {
    uint64_t hash = Fnv1a(0xCBF29CE484222325ull, kMediaMakerVersion);
    hash = Fnv1a(hash, "\n");
    return Fnv1a(hash, source.text);
}

base::Result<std::string> MediaCache::Provide(const MediaSource& source, bool& made,
                                              std::string& diagnostic) {
    namespace fs = std::filesystem;
    made = false;
    const fs::path entry = fs::path(m_folder) / Hex(MediaKey(source));
    const fs::path file = entry / source.recipe.fileName;
    std::error_code error;
    if (fs::is_regular_file(file, error))
        return file.string();

    // The process id keeps two builds running at once from writing into the same scratch folder.
    const fs::path scratch =
        fs::path(m_folder) / (Hex(MediaKey(source)) + ".making-" + std::to_string(getpid()));
    fs::remove_all(scratch, error);
    if (!fs::create_directories(scratch, error)) {
        diagnostic = "the media cache folder " + scratch.string() + " cannot be made: " + error.message();
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    base::Result<void> written =
        WriteMediaFile(source.recipe, (scratch / source.recipe.fileName).string(), diagnostic);
    if (!written) {
        fs::remove_all(scratch, error);
        return base::Failure{written.Error()};
    }
    // A folder cannot be renamed onto one that holds files, so an entry lacking the wanted file is
    // cleared first.
    fs::remove_all(entry, error);
    fs::rename(scratch, entry, error);
    if (error) {
        // The message is built before the cleanup, which overwrites error.
        diagnostic = "the media cache entry " + entry.string() + " cannot be stored: " + error.message();
        fs::remove_all(scratch, error);
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    made = true;
    return file.string();
}

} // namespace disc
