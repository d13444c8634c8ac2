#pragma once
// Little- and big-endian loads from outside bytes. Callers check the bounds first; these only
// assemble the value.

#include <cstddef>
#include <cstdint>
#include <span>

namespace codec {

inline uint16_t LoadU16LE(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint16_t LoadU16BE(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
inline uint32_t LoadU32LE(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint32_t LoadU32BE(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// True when [offset, offset + count) lies inside data; 64-bit, so no sum can wrap.
inline bool HasBytes(std::span<const uint8_t> data, uint64_t offset, uint64_t count) {
    return offset <= data.size() && count <= data.size() - offset;
}

// How data begins against a signature: not like it, like its first bytes (data is shorter), or
// with all of it.
enum class SignatureMatch { No, Partial, Full };
inline SignatureMatch MatchSignature(std::span<const uint8_t> data, const uint8_t* signature, size_t length) {
    size_t count = data.size() < length ? data.size() : length;
    for (size_t i = 0; i < count; ++i) {
        if (data[i] != signature[i])
            return SignatureMatch::No;
    }
    return count == length ? SignatureMatch::Full : SignatureMatch::Partial;
}

} // namespace codec
