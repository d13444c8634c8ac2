#pragma once
// The registry store: one text file holding the key tree (registry_tree.h). Every change
// reads the file, applies the change and writes a new file under an exclusive lock on
// "<store>.lock", then renames it over the old one, so concurrent writers never lose each
// other's keys and a reader, or a writer that dies half-way, never sees a half-written file.
//
// The file's path comes from KAVRO_REGISTRY; without it, "kavro/registry" in the XDG config
// folder ($XDG_CONFIG_HOME, else ~/.config).

#include "platform/base/hresult.h"
#include "platform/base/result.h"
#include "platform/com/registry_tree.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com {

class RegistryStore {
public:
    explicit RegistryStore(std::filesystem::path path) : m_path(std::move(path)) {}
    // The store of this process: the environment's choice (above).
    static RegistryStore Default() { return RegistryStore(DefaultPath()); }
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return m_path; }

    // The whole tree; a missing file is an empty tree. E_FAIL for a file that is not a store.
    base::Result<RegistryTree> Read() const;
    // Runs `change` on the current tree under the lock and writes the result atomically. When
    // `change` fails, or leaves a tree that could not be read back (RegistryTree::Writable),
    // nothing is written.
    [[nodiscard]] base::Result<void> Update(const std::function<base::Result<void>(RegistryTree&)>& change);

    // Conveniences over Read and Update. An empty value name is the default value.
    base::Result<std::optional<std::string>> QueryValue(std::string_view keyPath,
                                                        std::string_view name = {}) const;
    [[nodiscard]] base::Result<void> SetValue(std::string_view keyPath, std::string_view name,
                                              std::string value);
    [[nodiscard]] base::Result<void> CreateKey(std::string_view keyPath);
    // Deletes the key and all below it; a missing key is no failure.
    [[nodiscard]] base::Result<void> DeleteTree(std::string_view keyPath);
    base::Result<bool> KeyExists(std::string_view keyPath) const;
    base::Result<std::vector<std::string>> EnumerateSubkeys(std::string_view keyPath) const;
    // Named values only, in name order.
    base::Result<std::vector<std::pair<std::string, std::string>>>
    EnumerateValues(std::string_view keyPath) const;

private:
    std::filesystem::path m_path;
};

// Writes `content` to `path` so that `path` holds either its old content or all of the new:
// a temporary file beside it, flushed to disk, then renamed over it.
[[nodiscard]] base::Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                                     std::string_view content);

} // namespace com
