// Feeds arbitrary bytes, as a block, to the frame and palette readers that take blocks from
// outside: NormalizeDib (and the size and row functions it admits frames to) and RiffToColorTable.
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/frames/riff_palette.h"
#include "platform/base/global_memory.h"

#include <cstring>

namespace {

// The bytes in a locked block of their own, owned.
template <class T> imaging::GlobalPtr<T> CopyToBlock(const uint8_t* data, size_t size) {
    imaging::GlobalPtr<T> block = imaging::LockBlock<T>(base::GlobalBlock::Allocate(size));
    if (block && size)
        std::memcpy(static_cast<void*>(block.get()), data, size);
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (imaging::GlobalPtr<imaging::PackedDib> dib = CopyToBlock<imaging::PackedDib>(data, size)) {
        if (imaging::NormalizeDib(dib.get())) {
            // An admitted frame fits its block: touch its first and last byte.
            size_t frameSize = imaging::PackedDibSize(dib.get());
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(dib.get());
            volatile uint8_t sink = bytes[0] ^ bytes[frameSize - 1];
            (void)sink;
        }
    }
    // The table that comes out, and a refused palette that comes back, go with the answer.
    (void)imaging::RiffToColorTable(CopyToBlock<imaging::RiffPalette>(data, size));
    return 0;
}
