#pragma once
// A library's error texts and help file. Each text sits under the code it explains (the string
// table of the library); the graphics library has the codes 1000-1017 and "Kavro200.hlp", and the
// hypertext library brings a catalog of its own codes and help file to the same reporting.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace controls {

struct ErrorString {
    int code;
    std::string_view text;
};

struct ErrorCatalog {
    std::span<const ErrorString> strings;
    std::string_view helpFile;

    // The text under this code, or nothing when the table has none.
    std::optional<std::string_view> Text(int code) const;
};

// What a code without a text reports.
constexpr std::string_view kUnknownErrorText = "Unknown Error";
// Texts are cut to this many bytes, as the string table's loader gives them.
constexpr size_t kMaxErrorTextLength = 1023;

// The graphics library's catalog: codes 1000-1017, help file "Kavro200.hlp".
const ErrorCatalog& KavroErrorCatalog();

} // namespace controls
