/*
 * Gives the disc tests content they can break and a media cache that is already full. A test
 * copies the real content to a scratch folder first and may then change a text in the copy, so the
 * original stays whole. Seeding loads the content to learn its media recipes and writes a short
 * text file where each finished medium would stand. It has to run on a folder that already holds
 * content.
 */
#include "content_copy.h"

#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/disc_content.h"
#include "tools/disc/media/media_cache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace disc_test {

namespace fs = std::filesystem;

std::string RealContentFolder() {
    return TAVELIN_CONTENT_FOLDER;
}

void CopyContent(const std::string& folder) {
    fs::copy(RealContentFolder(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool ReplaceInFile(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(file);
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    // The unnamed stream closes at the end of the statement, so the new text is in the file before
    // the caller loads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
}

void SeedMediaCache(const std::string& contentFolder, const std::string& cacheFolder) {
    disc::ContentFolder folder(contentFolder);
    std::string why;
    base::Result<std::unique_ptr<disc::DiscContent>> content = disc::LoadContent(folder, why);
    // Content that does not load leaves the cache unseeded, without a message.
    if (!content)
        return;
    for (const disc::MediaSource& source : (*content)->media) {
        // Sixteen hexadecimal digits and the closing zero; the padded key names the entry's
        // folder.
        char key[17];
        std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(disc::MediaKey(source)));
        const fs::path entry = fs::path(cacheFolder) / key;
        fs::create_directories(entry);
        std::ofstream(entry / source.recipe.fileName, std::ios::binary)
            << "stand-in for " << source.recipe.fileName;
    }
}

} // namespace disc_test
