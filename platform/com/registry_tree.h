#pragma once
// The registry's key tree in memory: each key has an optional default value, named string
// values and subkeys; names of keys and values match without regard to case and keep the
// case they were created with. Paths separate keys with backslashes ("CLSID\{...}\ProgID").
//
// Text form (see README.md beside this file): a header line, then every key in depth-first
// order as "[path]" followed by its values, '@' for the default value:
//   kavro-registry 1
//   [KavroImage.KavroImage]
//   @ = "KavroImage Control V2.0"
//   [KavroImage.KavroImage\CurVer]
//   @ = "KavroImage.KavroImage.1"

#include "platform/base/hresult.h"
#include "platform/base/result.h"
#include "platform/com/names.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com {

class RegistryKey {
public:
    const std::string& Name() const { return m_name; }
    const std::optional<std::string>& DefaultValue() const { return m_default; }
    void SetDefaultValue(std::string value) { m_default = std::move(value); }
    void ClearDefaultValue() { m_default.reset(); }

    // Named values; an empty name means the default value.
    std::optional<std::string> Value(std::string_view name) const;
    void SetValue(std::string_view name, std::string value);
    bool DeleteValue(std::string_view name);
    const std::map<std::string, std::string, NameLess>& Values() const { return m_values; }

    RegistryKey* Child(std::string_view name) const;
    RegistryKey& CreateChild(std::string_view name);
    bool DeleteChild(std::string_view name);
    // Subkey names in order (case-insensitive order).
    std::vector<std::string> ChildNames() const;
    bool Empty() const { return !m_default && m_values.empty() && m_children.empty(); }

private:
    friend class RegistryTree;
    std::string m_name;
    std::optional<std::string> m_default;
    std::map<std::string, std::string, NameLess> m_values;
    std::map<std::string, std::unique_ptr<RegistryKey>, NameLess> m_children;
};

class RegistryTree {
public:
    RegistryTree() = default;
    RegistryTree(RegistryTree&&) = default;
    RegistryTree& operator=(RegistryTree&&) = default;

    RegistryKey& Root() { return m_root; }
    const RegistryKey& Root() const { return m_root; }
    // The key at `path`, or null; "" is the root.
    RegistryKey* Find(std::string_view path) const;
    // Creates every missing key on the way.
    RegistryKey& Create(std::string_view path);
    // Deletes the key and everything below it; false when it was absent. The root is never
    // deleted (its content is cleared instead).
    bool DeleteTree(std::string_view path);

    // True when FromText can read back what ToText writes: every key name is free of control
    // characters and no key lies deeper than the reader accepts.
    bool Writable() const;
    std::string ToText() const;
    // E_FAIL for text that is not a registry store (no header, a malformed line); *errorLine
    // gets its 1-based number.
    static base::Result<RegistryTree> FromText(std::string_view text, size_t* errorLine = nullptr);

private:
    RegistryKey m_root;
};

// Splits "A\B\C" into its names; empty components are dropped.
std::vector<std::string_view> SplitRegistryPath(std::string_view path);

} // namespace com
