#pragma once
// Name comparison of the object model: member names, ProgIDs and registry keys match without
// regard to ASCII case, never by the process locale.

#include "platform/base/ascii.h"

#include <string_view>

namespace com {

constexpr bool SameName(std::string_view left, std::string_view right) {
    return base::EqualsIgnoreAsciiCase(left, right);
}

// Orders names case-insensitively (for maps keyed by names).
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const {
        return base::LessIgnoreAsciiCase(left, right);
    }
};

} // namespace com
