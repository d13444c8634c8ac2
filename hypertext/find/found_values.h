#pragma once
// What a search of the text control leaves in its found properties (FoundStart, FoundEnd,
// FoundUserID, FoundLinkType). Every search starts from these values: -1 for none.

#include <cstdint>

namespace hypertext {

struct FoundValues {
    int32_t start = -1;
    int32_t end = -1;
    int32_t userId = -1;
    int16_t linkType = -1;

    bool operator==(const FoundValues&) const = default;
};

} // namespace hypertext
