#pragma once
// The layout of an "MM1 " library object: the two characters "C1", the expanded size as a
// little-endian u32, then a stream of 9- to 15-bit codes packed most significant bit first.
// Shared by the decoder here and the encoder of the library builder, so both agree on every
// number.

#include <cstddef>
#include <cstdint>

namespace imaging {

constexpr uint8_t kLzwSignature[2] = {'C', '1'};
// "C1" and the u32 expanded size come before the first code.
constexpr size_t kLzwHeaderSize = 6;

constexpr uint32_t kLzwEndCode = 256;
// Every following code is one bit wider; no dictionary entry is made for it.
constexpr uint32_t kLzwWidenCode = 257;
// The dictionary and the width start again.
constexpr uint32_t kLzwClearCode = 258;
constexpr uint32_t kLzwFirstEntry = 259;

constexpr int kLzwStartWidth = 9;
constexpr int kLzwMaxWidth = 15;
// Codes 0 to 19660: the encoder clears before it would number entry 19661.
constexpr uint32_t kLzwDictionaryCapacity = 19661;

} // namespace imaging
