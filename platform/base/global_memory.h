#pragma once
// Movable global memory blocks: the blocks that frames, colour tables and text bundles travel
// in between the libraries and the application. A block is reached through its handle; locking
// gives the address of its first byte and counts the locks. Ownership passes with the handle:
// whoever holds a handle that was handed over frees it.

#include "platform/base/handle_table.h"

#include <cstddef>
#include <cstdint>

namespace base {

using HGLOBAL = Handle;

enum class Fill { Uninitialised, Zeroed };

// Blocks above this size are refused, as an allocation failure.
constexpr size_t kMaxGlobalBlockSize = size_t{1} << 30;

// A new unlocked block, or 0 when no memory. The caller owns the block.
[[nodiscard]] HGLOBAL GlobalAlloc(size_t size, Fill fill = Fill::Uninitialised);
// Address of the block's first byte and one more lock; null for an invalid handle. A zero-size
// block locks to a valid, unique address that must not be read.
[[nodiscard]] void* GlobalLock(HGLOBAL block);
// One lock less. Returns true while the block is still locked afterwards.
bool GlobalUnlock(HGLOBAL block);
uint32_t GlobalLockCount(HGLOBAL block);
// Size in bytes; 0 for an invalid handle.
size_t GlobalSize(HGLOBAL block);
// Resizes an unlocked block (contents kept up to the smaller size; new bytes zeroed when asked).
// Returns the same handle, or 0 when the block is locked, invalid or no memory (the block is
// then unchanged).
[[nodiscard]] HGLOBAL GlobalReAlloc(HGLOBAL block, size_t newSize, Fill fill = Fill::Uninitialised);
// Frees the block whatever its lock count. Returns 0 on success, the handle when invalid.
HGLOBAL GlobalFree(HGLOBAL block);
// The block whose first byte is at this address, or 0. Never reads the memory behind the
// pointer, so any pointer value is safe to ask about.
HGLOBAL GlobalHandle(const void* pointer);
// Number of live blocks, for leak checks in tests.
size_t GlobalBlockCount();

// Owns a block until it is handed on; frees it on destruction.
class GlobalBlock {
public:
    GlobalBlock() = default;
    explicit GlobalBlock(HGLOBAL block) : m_block(block) {}
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    GlobalBlock(GlobalBlock&& other) noexcept : m_block(other.Release()) {}
    GlobalBlock& operator=(GlobalBlock&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~GlobalBlock() { Reset(); }

    static GlobalBlock Allocate(size_t size, Fill fill = Fill::Uninitialised) {
        return GlobalBlock(GlobalAlloc(size, fill));
    }

    HGLOBAL Get() const { return m_block; }
    explicit operator bool() const { return m_block != 0; }
    // Hands the block on: the caller now owns it.
    [[nodiscard]] HGLOBAL Release() {
        HGLOBAL block = m_block;
        m_block = 0;
        return block;
    }
    void Reset(HGLOBAL block = 0) {
        if (m_block)
            GlobalFree(m_block);
        m_block = block;
    }

private:
    HGLOBAL m_block = 0;
};

// Locks a block for the lifetime of the guard.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL block) : m_block(block), m_data(GlobalLock(block)) {}
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    ~GlobalLockGuard() {
        if (m_data)
            GlobalUnlock(m_block);
    }

    void* Data() const { return m_data; }
    uint8_t* Bytes() const { return static_cast<uint8_t*>(m_data); }
    size_t Size() const { return m_data ? GlobalSize(m_block) : 0; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    HGLOBAL m_block;
    void* m_data;
};

} // namespace base
