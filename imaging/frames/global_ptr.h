#pragma once
// Blocks inside the engine are passed as locked pointers to their first byte. GlobalPtr owns one
// such block until it is handed on; FreeGlobalPtr frees a block given that pointer. A block that
// crosses an interface unlocked (base::GlobalBlock) becomes a GlobalPtr where it enters the
// engine (LockBlock), and a block the engine makes is one from the start (NewLockedBlock).

#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstddef>
#include <memory>

namespace imaging {

// True when the block behind the pointer was unlocked and freed; false for a null pointer or a
// pointer that is not the start of a block (its memory is never read, so any pointer is safe).
bool FreeGlobalPtr(const void* pointer);

struct GlobalPtrDeleter {
    void operator()(const void* pointer) const { (void)FreeGlobalPtr(pointer); }
};

// Owns a locked block by the pointer to its first byte. release() hands it on.
template <class T> using GlobalPtr = std::unique_ptr<T, GlobalPtrDeleter>;

// Locks a block that was handed over and owns it from then on. Empty when there is no block or
// it cannot be locked (an invalid handle: nothing is left to free).
template <class T> GlobalPtr<T> LockBlock(base::GlobalBlock block) {
    void* data = block ? base::GlobalLock(block.Get()) : nullptr;
    if (!data)
        return GlobalPtr<T>();
    (void)block.Release(); // the locked pointer owns it now
    return GlobalPtr<T>(static_cast<T*>(data));
}

// A new block of `size` bytes, locked and owned. 1000 when no memory.
template <class T>
[[nodiscard]] base::Result<GlobalPtr<T>> NewLockedBlock(size_t size, base::Fill fill = base::Fill::Zeroed) {
    GlobalPtr<T> owned = LockBlock<T>(base::GlobalBlock::Allocate(size, fill));
    if (!owned)
        return base::Failure{ErrOutOfMemory};
    return owned;
}

} // namespace imaging
