#pragma once

#include <array>
#include <cstddef>

namespace app {

// A screen's table made of its own entries followed by shared ones (the navigation bar's controls,
// the picture buttons' routes), in that order.
template <class Entry, size_t First, size_t Second>
constexpr std::array<Entry, First + Second> JoinTables(const std::array<Entry, First>& first,
                                                       const std::array<Entry, Second>& second) {
    std::array<Entry, First + Second> joined{};
    for (size_t index = 0; index < First; ++index)
        joined[index] = first[index];
    for (size_t index = 0; index < Second; ++index)
        joined[First + index] = second[index];
    return joined;
}

} // namespace app
