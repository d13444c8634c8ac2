/*
 * Converts GUIDs to and from text and hashes them for unordered containers. Parse checks length,
 * braces and dashes first, so the fixed-offset cuts that it passes to HexValue are always in
 * range.
 */
#include "platform/base/guid.h"

#include <cstdio>
#include <functional>

namespace base {
namespace {

// Each digit shifts the value by four bits, so "1F" gives 1 and then 31. Eight digits are the most
// that fit; Parse passes no more.
std::optional<uint32_t> HexValue(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        value = (value << 4) | digit;
    }
    return value;
}

} // namespace

std::string Guid::ToString() const {
    // The braced form takes 38 characters plus the terminating null.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2,
                  data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}')
            return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    Guid guid;
    auto d1 = HexValue(text.substr(0, 8));
    auto d2 = HexValue(text.substr(9, 4));
    auto d3 = HexValue(text.substr(14, 4));
    if (!d1 || !d2 || !d3)
        return std::nullopt;
    guid.data1 = *d1;
    guid.data2 = static_cast<uint16_t>(*d2);
    guid.data3 = static_cast<uint16_t>(*d3);
    // Positions of the last eight bytes once the braces are off. The step from 21 to 24 skips the
    // dash at 23.
    const size_t offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        auto byte = HexValue(text.substr(offsets[i], 2));
        if (!byte)
            return std::nullopt;
        guid.data4[i] = static_cast<uint8_t>(*byte);
    }
    return guid;
}

// Covers the same fields as operator==, so equal GUIDs hash alike, as unordered containers
// require.
size_t GuidHash::operator()(const Guid& guid) const {
    size_t hash = std::hash<uint32_t>{}(guid.data1);
    hash = hash * 31 + guid.data2;
    hash = hash * 31 + guid.data3;
    for (uint8_t byte : guid.data4)
        hash = hash * 31 + byte;
    return hash;
}

} // namespace base
