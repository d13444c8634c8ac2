#pragma once
// ASCII case folding for names that the system matches without regard to case (member names,
// ProgIDs, registry keys, field names, keywords). Only A-Z and a-z fold; every other byte, the
// accented letters of the code page included, compares as it is, and the process locale is never
// asked. Text of the code page that folds accented letters too goes through code_page.h instead.

#include <cstddef>
#include <string_view>

namespace base {

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreAsciiCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (LowerAscii(left[i]) != LowerAscii(right[i]))
            return false;
    return true;
}

constexpr bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Orders texts by their folded bytes, a shorter text before a longer one it starts.
constexpr bool LessIgnoreAsciiCase(std::string_view left, std::string_view right) {
    size_t common = left.size() < right.size() ? left.size() : right.size();
    for (size_t i = 0; i < common; ++i) {
        char a = LowerAscii(left[i]);
        char b = LowerAscii(right[i]);
        if (a != b)
            return a < b;
    }
    return left.size() < right.size();
}

} // namespace base
