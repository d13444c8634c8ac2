// The LZW decoder on arbitrary bytes, as a whole object and as a bare code stream into a fixed
// buffer. No crash, no hang, no block left behind; on success the block has the declared size.

#include "imaging/lzw/lzw_decoder.h"
#include "platform/base/global_memory.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Declared sizes are cut to 4 MB: a larger block costs the sanitizers far more time than the
// decoder, whose paths do not depend on the size beyond that.
constexpr uint32_t kMaxDeclaredSize = 1u << 22;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 6) {
        uint32_t declared = uint32_t{bytes[2]} | uint32_t{bytes[3]} << 8 | uint32_t{bytes[4]} << 16 |
                            uint32_t{bytes[5]} << 24;
        declared %= kMaxDeclaredSize;
        for (int index = 0; index < 4; ++index)
            bytes[2 + static_cast<size_t>(index)] = static_cast<uint8_t>(declared >> (8 * index));
    }
    std::span<const uint8_t> input(bytes);
    size_t blocksBefore = base::GlobalBlockCount();
    {
        base::Result<base::GlobalBlock> block = imaging::DecodeLzw(input);
        base::Result<uint32_t> declared = imaging::LzwDeclaredSize(input);
        if (block && base::GlobalSize(block->Get()) != *declared)
            std::abort();
    }
    if (base::GlobalBlockCount() != blocksBefore)
        std::abort();

    std::vector<uint8_t> output(4096, 0xBB);
    base::Result<size_t> written = imaging::DecodeLzwCodes(input, output);
    if (written) {
        for (size_t index = *written; index < output.size(); ++index) {
            if (output[index] != 0)
                std::abort();
        }
    }
    return 0;
}
