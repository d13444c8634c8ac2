#pragma once
// The blocks a document reader hands to the engine. Every array of a Document is a locked global
// block owned by its pointer (imaging::GlobalPtr); the readers get their blocks from a
// BlockSource, so that a test can refuse the n-th block and see that a reader frees everything
// it made when memory runs out.

#include "imaging/frames/global_ptr.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace hypertext {

class BlockSource {
public:
    virtual ~BlockSource() = default;
    // A new unlocked block, or an empty one when there is no memory.
    [[nodiscard]] virtual base::GlobalBlock Allocate(size_t size, base::Fill fill) = 0;
};

// The blocks of platform/base.
BlockSource& SystemBlocks();

// A new locked block of `size` bytes, zero-filled; null when there is no memory.
[[nodiscard]] imaging::GlobalPtr<uint8_t> AllocateLockedBytes(BlockSource& blocks, size_t size);

// A new locked block holding a copy of the records. No records give no block (a null pointer);
// the failure is the given out-of-memory code.
template <class Record>
[[nodiscard]] base::Result<imaging::GlobalPtr<Record>>
CopyToLockedBlock(BlockSource& blocks, std::span<const Record> records, base::Code outOfMemory) {
    if (records.empty())
        return imaging::GlobalPtr<Record>();
    imaging::GlobalPtr<uint8_t> bytes = AllocateLockedBytes(blocks, records.size_bytes());
    if (!bytes)
        return base::Failure{outOfMemory};
    std::memcpy(bytes.get(), records.data(), records.size_bytes());
    return imaging::GlobalPtr<Record>(reinterpret_cast<Record*>(bytes.release()));
}

} // namespace hypertext
