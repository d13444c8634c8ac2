#pragma once
// The content folder: the sources of the sample disc, read through one door. Every path a
// source names is relative to the folder and must stay inside it (no absolute path, no ".."),
// so a manifest or recipe can never make the builder read elsewhere. Parsed recipe files,
// palettes and charts are kept after their first read.

#include "tools/disc/pictures/picture_drawing.h"
#include "tools/disc/recipes/picture_recipe.h"

#include "platform/base/result.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace disc {

// True for a relative path of plain components (no "..", ".", empty or absolute part).
bool IsContentPath(const std::string& path);

class ContentFolder : public DrawingResources {
public:
    explicit ContentFolder(std::string root) : m_root(std::move(root)) {}

    const std::string& Root() const { return m_root; }
    // The full path of a content path (not checked).
    std::string FullPath(const std::string& path) const;

    [[nodiscard]] base::Result<std::string> ReadText(const std::string& path, std::string& diagnostic) const;
    // The content paths of the files directly in a folder whose names end in suffix, sorted.
    [[nodiscard]] base::Result<std::vector<std::string>>
    ListFiles(const std::string& folder, const std::string& suffix, std::string& diagnostic) const;
    bool Exists(const std::string& path) const;

    [[nodiscard]] base::Result<const RecipeFile*> Recipes(const std::string& path, std::string& diagnostic);
    [[nodiscard]] base::Result<ColourTable> Palette(const std::string& path,
                                                    std::string& diagnostic) override;
    [[nodiscard]] base::Result<const StitchChart*> Chart(const std::string& path,
                                                         std::string& diagnostic) override;

private:
    // The file's text parsed by parse(text, why); a failure names the file.
    template <class T, class Parse>
    [[nodiscard]] base::Result<T> ReadParsed(const std::string& path, Parse parse,
                                             std::string& diagnostic) const;

    std::string m_root;
    std::map<std::string, std::unique_ptr<RecipeFile>> m_recipes;
    std::map<std::string, ColourTable> m_palettes;
    std::map<std::string, std::unique_ptr<StitchChart>> m_charts;
};

} // namespace disc
