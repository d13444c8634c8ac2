#pragma once
// The LZW encoder for "MM1 " library objects, the counterpart of imaging/lzw/lzw_decoder.h: codes
// start 9 bits wide, packed most significant bit first; the encoder sends 257 to widen the code
// just before a code needs the extra bit, clears with 258 before it would number entry 19661,
// and ends with 256.

#include <cstdint>
#include <span>
#include <vector>

namespace tools {

// Packs codes of any width from 1 to 16 bits, most significant bit first.
class LzwBitWriter {
public:
    void Put(uint32_t code, int width);
    // The packed bytes; the last byte's unused low bits are 0.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_accumulator = 0;
    int m_bits = 0;
};

// What an encoding did, for tests that must reach the far ends of the code space.
struct LzwEncodeStats {
    int widestCode = 9;
    int clears = 0;
    uint32_t highestEntry = 0;
    size_t codes = 0;
};

// The code stream of data, ending with 256.
std::vector<uint8_t> EncodeLzwCodes(std::span<const uint8_t> data, LzwEncodeStats* stats = nullptr);

// A whole "MM1 " object: "C1", the size of data as a little-endian u32, the code stream.
std::vector<uint8_t> MakeCompressedObject(std::span<const uint8_t> data, LzwEncodeStats* stats = nullptr);

} // namespace tools
