#pragma once
// Name comparison of the object model: member names, ProgIDs and registry keys match without
// regard to ASCII case, never by the process locale.

#include <string>
#include <string_view>

namespace com {

constexpr char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool SameName(std::string_view left, std::string_view right) {
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (FoldCase(left[i]) != FoldCase(right[i]))
            return false;
    return true;
}

// Orders names case-insensitively (for maps keyed by names).
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const {
        size_t n = left.size() < right.size() ? left.size() : right.size();
        for (size_t i = 0; i < n; ++i) {
            char a = FoldCase(left[i]), b = FoldCase(right[i]);
            if (a != b)
                return a < b;
        }
        return left.size() < right.size();
    }
};

} // namespace com
