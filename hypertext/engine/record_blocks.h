#pragma once
// Records copied into a new movable block, the form a document's arrays travel in: the block
// is locked and owned by the pointer it comes back in.

#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstring>
#include <span>

namespace hypertext {

// Nothing (a null pointer) for no records; 1000 when no memory.
template <class Record>
base::Result<imaging::GlobalPtr<Record>> CopyToBlock(std::span<const Record> records) {
    if (records.empty())
        return imaging::GlobalPtr<Record>();
    base::GlobalBlock block = base::GlobalBlock::Allocate(records.size_bytes());
    auto* copy = block ? static_cast<Record*>(base::GlobalLock(block.Get())) : nullptr;
    if (!copy)
        return base::Failure{imaging::ErrOutOfMemory};
    (void)block.Release();
    std::memcpy(static_cast<void*>(copy), records.data(), records.size_bytes());
    return imaging::GlobalPtr<Record>(copy);
}

} // namespace hypertext
