#pragma once
// GUID: the 128-bit identifiers of interfaces and classes, with the braced text form
// "{01234567-89AB-CDEF-0123-456789ABCDEF}".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

    bool IsNull() const { return *this == Guid{}; }
    // Upper-case braced form.
    std::string ToString() const;
    // Accepts the braced form (and the bare 36-character form), any case.
    static std::optional<Guid> Parse(std::string_view text);
};

constexpr Guid kNullGuid{};

struct GuidHash {
    size_t operator()(const Guid& guid) const;
};

} // namespace base
