/*
 * Reads files below one root folder and hands them out as text, as sorted lists of paths, or
 * parsed. Recipes, Palette and Chart share one path: look in the map, otherwise let ReadParsed
 * fetch the text through ReadText and parse it, then store the result. Failures carry an error
 * code and fill the caller's diagnostic, and they are not stored, so a later call for the same
 * path reads the file again.
 */
#include "tools/disc/content/content_folder.h"

#include "platform/base/hresult.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace disc {

// Judges the text of the path alone, without looking at the disk. A backslash is refused anywhere,
// so "/" is the sole separator the loop has to split on.
bool IsContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    // getline yields no empty part after a final slash: "a/b/" gives just "a" and "b". The ending
    // therefore needs its own test.
    return path.back() != '/';
}

// Joining with an absolute path would drop the root, which is why ReadText and Exists test the
// path before they call this.
std::string ContentFolder::FullPath(const std::string& path) const {
    return (std::filesystem::path(m_root) / path).string();
}

base::Result<std::string> ContentFolder::ReadText(const std::string& path, std::string& diagnostic) const {
    if (!IsContentPath(path)) {
        diagnostic = "'" + path + "' is not a path inside the content folder";
        return base::Failure{base::E_INVALIDARG};
    }
    // Binary mode keeps the bytes as stored, with no translation of line endings.
    std::ifstream file(FullPath(path), std::ios::binary);
    if (!file) {
        diagnostic = path + ": cannot be read";
        return base::Failure{base::STG_E_FILENOTFOUND};
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the file and not the text stream: an empty file sets the fail state on the text
    // stream, yet it is a valid read that gives an empty string.
    if (file.bad()) {
        diagnostic = path + ": cannot be read";
        return base::Failure{base::STG_E_READFAULT};
    }
    return text.str();
}

base::Result<std::vector<std::string>> ContentFolder::ListFiles(const std::string& folder,
                                                                const std::string& suffix,
                                                                std::string& diagnostic) const {
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code overload a missing folder becomes a failure result instead of an
    // exception.
    std::filesystem::directory_iterator entries(FullPath(folder), error);
    if (error) {
        diagnostic = folder + ": the folder cannot be read";
        return base::Failure{base::STG_E_PATHNOTFOUND};
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the suffix, so a file called just ".rows" is left out.
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            paths.push_back(folder + "/" + name);
    }
    // Directory order is unspecified; sorting makes each run process the files in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ContentFolder::Exists(const std::string& path) const {
    std::error_code error;
    return IsContentPath(path) && std::filesystem::is_regular_file(FullPath(path), error);
}

// When the read fails, the diagnostic from ReadText already names the path and is left alone. Only
// a parser's message gets the path put in front.
template <class T, class Parse>
base::Result<T> ContentFolder::ReadParsed(const std::string& path, Parse parse,
                                          std::string& diagnostic) const {
    base::Result<std::string> text = ReadText(path, diagnostic);
    if (!text)
        return base::Failure{text.Error()};
    std::string why;
    base::Result<T> parsed = parse(*text, why);
    if (!parsed)
        diagnostic = path + ": " + why;
    return parsed;
}

// The recipe file is held by unique_ptr and its entry is not removed, so the pointer stays valid
// for the life of this folder object, whatever is loaded later.
base::Result<const RecipeFile*> ContentFolder::Recipes(const std::string& path, std::string& diagnostic) {
    if (auto found = m_recipes.find(path); found != m_recipes.end())
        return found->second.get();
    base::Result<RecipeFile> parsed = ReadParsed<RecipeFile>(path, ParseRecipeFile, diagnostic);
    if (!parsed)
        return base::Failure{parsed.Error()};
    // The entry is made only after a successful parse; made earlier, a failure would leave a null
    // that the next call would return as found.
    auto& slot = m_recipes[path];
    slot = std::make_unique<RecipeFile>(std::move(*parsed));
    return slot.get();
}

// Answers a copy of the table, unlike Recipes and Chart, so the caller's result does not depend on
// the map.
base::Result<ColourTable> ContentFolder::Palette(const std::string& path, std::string& diagnostic) {
    if (auto found = m_palettes.find(path); found != m_palettes.end())
        return found->second;
    base::Result<ColourTable> parsed = ReadParsed<ColourTable>(path, ParsePalette, diagnostic);
    if (parsed)
        m_palettes[path] = *parsed;
    return parsed;
}

// Keeps and shares charts as Recipes does its files: the pointer belongs to this object, and
// callers must not delete it.
base::Result<const StitchChart*> ContentFolder::Chart(const std::string& path, std::string& diagnostic) {
    if (auto found = m_charts.find(path); found != m_charts.end())
        return found->second.get();
    base::Result<StitchChart> parsed = ReadParsed<StitchChart>(path, ParseStitchChart, diagnostic);
    if (!parsed)
        return base::Failure{parsed.Error()};
    auto& slot = m_charts[path];
    slot = std::make_unique<StitchChart>(std::move(*parsed));
    return slot.get();
}

} // namespace disc
