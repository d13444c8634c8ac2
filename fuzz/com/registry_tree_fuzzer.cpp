// Feeds arbitrary bytes to RegistryTree::FromText as a registry store file. A refused file
// must name a line that exists. An accepted tree must be writable, every key must be found by
// its path, and ToText read again must give the same keys (names with their case), default
// values and named values, and write the same text.
#include "fuzz/com/fuzz_check.h"
#include "platform/com/registry_tree.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using com::RegistryKey;
using com::RegistryTree;
using fuzz_com::Check;

bool SameValues(const RegistryKey& left, const RegistryKey& right) {
    if (left.DefaultValue() != right.DefaultValue() || left.Values().size() != right.Values().size())
        return false;
    // Both maps use the same order, so equal maps pair up entry by entry.
    return std::equal(
        left.Values().begin(), left.Values().end(), right.Values().begin(),
        [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; });
}

// Walks both trees together; `path` is the key's path from the root ("" for the root).
void CompareKeys(const RegistryTree& leftTree, const RegistryKey& left, const RegistryKey& right,
                 const std::string& path) {
    Check(leftTree.Find(path) == &left, "a key is not found by its own path");
    Check(SameValues(left, right), "a key's values changed on the round trip");
    std::vector<std::string> leftNames = left.ChildNames();
    Check(leftNames == right.ChildNames(), "a key's subkeys changed on the round trip");
    for (const std::string& name : leftNames) {
        const RegistryKey* leftChild = left.Child(name);
        const RegistryKey* rightChild = right.Child(name);
        Check(leftChild && rightChild, "a listed subkey cannot be opened");
        Check(leftChild->Name() == name, "a subkey lost the case of its name");
        CompareKeys(leftTree, *leftChild, *rightChild, path.empty() ? name : path + "\\" + name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t errorLine = 0;
    auto tree = RegistryTree::FromText(text, &errorLine);
    if (!tree) {
        size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        Check(errorLine >= 1 && errorLine <= lines, "refused file names no line of its own");
        return 0;
    }
    Check(tree->Writable(), "a tree read from text cannot be written");
    std::string written = tree->ToText();
    auto reread = RegistryTree::FromText(written);
    Check(reread.Ok(), "the written text of an accepted tree is refused");
    CompareKeys(*tree, tree->Root(), reread->Root(), "");
    Check(reread->ToText() == written, "the second text differs from the first");
    return 0;
}
