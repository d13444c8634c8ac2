/*
 * Holds the key tree's lookups, edits and its text form. FromText turns each section line into a
 * key through Create and hands the value lines below it to that key, while ToText goes the other
 * way by walking the tree recursively through WriteKey. Path arguments are cut into names by
 * SplitRegistryPath, so reading, finding, creating and deleting agree on what a path means. Edits
 * check neither names nor depth, so a caller has to ask Writable before it stores the output of
 * ToText.
 */
#include "platform/com/registry_tree.h"

#include "platform/com/quoted_text.h"

#include <cstdio>

namespace com {
namespace {

constexpr std::string_view kHeader = "kavro-registry 1";
// Deeper trees than this are refused when read, so walking them can never exhaust the stack.
constexpr size_t kMaxDepth = 64;

// A backslash would split the name in two when read back, and a line break would end its section
// line early. The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and
// being refused where char is signed.
bool ValidKeyName(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The root is depth 0, so keys at depth 64 pass and one at 65 fails, the same limit FromText puts
// on the number of path parts. The depth test comes before the loop, so the check itself never
// recurses further.
bool KeysWritable(const RegistryKey& key, size_t depth) {
    if (depth > kMaxDepth)
        return false;
    for (const std::string& child : key.ChildNames())
        if (!ValidKeyName(child) || !KeysWritable(*key.Child(child), depth + 1))
            return false;
    return true;
}

// The empty path stands for the root, which has no section line. Any other key gets one even
// without values, or an empty key would vanish on the next read.
void WriteKey(const RegistryKey& key, const std::string& path, std::string& text) {
    if (!path.empty()) {
        text += "[" + path + "]\n";
        if (key.DefaultValue())
            text += "@ = " + QuoteText(*key.DefaultValue()) + "\n";
        for (const auto& [name, value] : key.Values())
            text += QuoteText(name) + " = " + QuoteText(value) + "\n";
    }
    for (const std::string& child : key.ChildNames())
        WriteKey(*key.Child(child), path.empty() ? child : path + "\\" + child, text);
}

} // namespace

// Repeated, leading and trailing backslashes add nothing: "\A\\B\" gives "A" and "B". The parts
// are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitRegistryPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('\\');
        std::string_view part = path.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        // The last part has no backslash after it; going on would add 1 to npos, wrap to 0, remove
        // nothing and loop forever.
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::optional<std::string> RegistryKey::Value(std::string_view name) const {
    if (name.empty())
        return m_default;
    auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void RegistryKey::SetValue(std::string_view name, std::string value) {
    if (name.empty()) {
        m_default = std::move(value);
        return;
    }
    // Assigning to the found entry keeps the name's first spelling: setting "PATH" after "Path"
    // changes the value but still lists "Path".
    auto it = m_values.find(name);
    if (it != m_values.end())
        it->second = std::move(value);
    else
        m_values.emplace(std::string(name), std::move(value));
}

bool RegistryKey::DeleteValue(std::string_view name) {
    if (name.empty()) {
        bool had = m_default.has_value();
        m_default.reset();
        return had;
    }
    auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

RegistryKey* RegistryKey::Child(std::string_view name) const {
    auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second.get();
}

// An existing key of that name in any case is returned with its content. The key lives on the
// heap, so the reference stays valid while siblings come and go.
RegistryKey& RegistryKey::CreateChild(std::string_view name) {
    if (RegistryKey* existing = Child(name))
        return *existing;
    auto key = std::make_unique<RegistryKey>();
    key->m_name = std::string(name);
    // Taken before the move below, which leaves the local pointer null.
    RegistryKey& made = *key;
    m_children.emplace(std::string(name), std::move(key));
    return made;
}

// Erasing the entry destroys the whole subtree it owns, so pointers from Find into it must not be
// used afterwards.
bool RegistryKey::DeleteChild(std::string_view name) {
    auto it = m_children.find(name);
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

std::vector<std::string> RegistryKey::ChildNames() const {
    std::vector<std::string> names;
    names.reserve(m_children.size());
    for (const auto& [name, key] : m_children)
        names.push_back(key->m_name);
    return names;
}

RegistryKey* RegistryTree::Find(std::string_view path) const {
    const RegistryKey* key = &m_root;
    for (std::string_view part : SplitRegistryPath(path)) {
        key = key->Child(part);
        if (!key)
            return nullptr;
    }
    return const_cast<RegistryKey*>(key);
}

RegistryKey& RegistryTree::Create(std::string_view path) {
    RegistryKey* key = &m_root;
    for (std::string_view part : SplitRegistryPath(path))
        key = &key->CreateChild(part);
    return *key;
}

// A path without names means the root, which is replaced by an empty key; the result then tells
// whether it held anything.
bool RegistryTree::DeleteTree(std::string_view path) {
    auto parts = SplitRegistryPath(path);
    if (parts.empty()) {
        bool had = !m_root.Empty();
        m_root = RegistryKey();
        return had;
    }
    RegistryKey* parent = &m_root;
    // Stops one part early, because the key must be erased from its parent's map: for "A\B\C" the
    // parent ends up as "A\B". A gap on the way means the key was absent.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = parent->Child(parts[i]);
        if (!parent)
            return false;
    }
    return parent->DeleteChild(parts.back());
}

bool RegistryTree::Writable() const {
    return KeysWritable(m_root, 0);
}

std::string RegistryTree::ToText() const {
    std::string text = std::string(kHeader) + "\n";
    WriteKey(m_root, "", text);
    return text;
}

// One pass over the lines, with `current` as the key of the latest section line; a value line
// before the first section therefore fails.
base::Result<RegistryTree> RegistryTree::FromText(std::string_view text, size_t* errorLine) {
    RegistryTree tree;
    RegistryKey* current = nullptr;
    size_t lineNumber = 0;
    bool sawHeader = false;
    auto fail = [&]() -> base::Result<RegistryTree> {
        if (errorLine)
            *errorLine = lineNumber;
        return base::Failure{base::E_FAIL};
    };
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines count too, so the reported number matches what an editor shows.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        if (!sawHeader) {
            if (line != kHeader)
                return fail();
            sawHeader = true;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']')
                return fail();
            // A lone "[" has already failed the test for "]", so the line has at least two
            // characters and the length cannot wrap.
            std::string_view path = line.substr(1, line.size() - 2);
            auto parts = SplitRegistryPath(path);
            if (parts.empty() || parts.size() > kMaxDepth)
                return fail();
            for (std::string_view part : parts)
                if (!ValidKeyName(part))
                    return fail();
            // A section that appears twice reopens the same key, and its later values replace
            // earlier ones.
            current = &tree.Create(path);
            continue;
        }
        if (!current)
            return fail();
        std::string name;
        bool isDefault = false;
        if (line.front() == '@') {
            isDefault = true;
            line.remove_prefix(1);
        } else {
            auto quoted = TakeQuotedText(line);
            // An empty quoted name is refused since SetValue would take it for the default value,
            // which is written only as '@'.
            if (!quoted || quoted->empty())
                return fail();
            name = std::move(*quoted);
        }
        line = TrimBlanks(line);
        if (line.empty() || line.front() != '=')
            return fail();
        line = TrimBlanks(line.substr(1));
        auto value = TakeQuotedText(line);
        // Only blanks may follow the closing quote.
        if (!value || !TrimBlanks(line).empty())
            return fail();
        if (isDefault)
            current->SetDefaultValue(std::move(*value));
        else
            current->SetValue(name, std::move(*value));
    }
    // A file of no lines (or only comments) is an empty store.
    return tree;
}

} // namespace com
