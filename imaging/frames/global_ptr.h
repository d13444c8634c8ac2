#pragma once
// Blocks inside the engine are passed as locked pointers to their first byte. FreeGlobalPtr
// frees such a block given that pointer; GlobalPtr owns one until it is handed on.

#include <memory>

namespace imaging {

// 1 when the block behind the pointer was unlocked and freed; 0 for a null pointer or a pointer
// that is not the start of a block (its memory is never read, so any pointer is safe to pass).
int FreeGlobalPtr(const void* pointer);

struct GlobalPtrDeleter {
    void operator()(const void* pointer) const { FreeGlobalPtr(pointer); }
};

// Owns a locked block by the pointer to its first byte. release() hands it on.
template <class T> using GlobalPtr = std::unique_ptr<T, GlobalPtrDeleter>;

} // namespace imaging
