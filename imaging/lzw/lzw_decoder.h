#pragma once
// DecodeLzw: expands the stored bytes of an "MM1 " library object (see README.md beside this
// file for the layout and a worked example) into a new movable block of the declared size.
//
// The stream is outside input, so the decoder bounds everything by it: it is told the stream's
// length and stops at its end, it never writes past the declared size, and a code the dictionary
// cannot hold (a code above the next entry, an entry beyond 19660, a first code that is not a
// byte, a width beyond 15 bits) makes the object corrupt (1002). Whatever a stream leaves
// unwritten, because it ends early or ends with code 256 before the declared size, is zero.

#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace imaging {

// The expanded size an "MM1 " object declares, or 1002 when the bytes are shorter than the
// six-byte header or do not begin with "C1".
[[nodiscard]] base::Result<uint32_t> LzwDeclaredSize(std::span<const uint8_t> object);

// Decodes the code stream (the bytes after the six-byte header) into output, which is filled
// completely: decoding stops when output is full, and the bytes after the last one written are
// zeroed. Returns the number of bytes the stream produced (at most output.size()), 1002 for a
// corrupt stream (output then holds what was decoded before the fault) or 1000 when the
// dictionary cannot be allocated.
[[nodiscard]] base::Result<size_t> DecodeLzwCodes(std::span<const uint8_t> codes, std::span<uint8_t> output);

// Expands a whole "MM1 " object. Gives a new unlocked block of exactly the declared size, which
// the caller owns; 1002 for a bad header or a corrupt stream, 1000 when the block or the
// dictionary cannot be allocated. Nothing stays allocated on failure. The object's bytes stay
// the caller's.
[[nodiscard]] base::Result<base::GlobalBlock> DecodeLzw(std::span<const uint8_t> object);

} // namespace imaging
