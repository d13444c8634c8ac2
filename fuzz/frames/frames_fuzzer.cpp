// Feeds arbitrary bytes, as a block, to the frame and palette readers that take blocks from
// outside: NormalizeDib (and the size and row functions it admits frames to) and RiffToColorTable.
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/frames/riff_palette.h"
#include "platform/base/global_memory.h"

#include <cstring>

namespace {

void* CopyToBlock(const uint8_t* data, size_t size) {
    base::HGLOBAL block = base::GlobalAlloc(size);
    if (!block)
        return nullptr;
    void* bytes = base::GlobalLock(block);
    if (size)
        std::memcpy(bytes, data, size);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto* dib = static_cast<imaging::PackedDib*>(CopyToBlock(data, size))) {
        if (imaging::NormalizeDib(dib) == 0) {
            // An admitted frame fits its block: touch its first and last byte.
            size_t frameSize = imaging::PackedDibSize(dib);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(dib);
            volatile uint8_t sink = bytes[0] ^ bytes[frameSize - 1];
            (void)sink;
        }
        imaging::FreeGlobalPtr(dib);
    }
    if (auto* riff = static_cast<imaging::RiffPalette*>(CopyToBlock(data, size))) {
        auto table = imaging::RiffToColorTable(riff);
        if (table.Ok()) {
            imaging::FreeGlobalPtr(*table);
        } else {
            imaging::FreeGlobalPtr(riff);
        }
    }
    return 0;
}
