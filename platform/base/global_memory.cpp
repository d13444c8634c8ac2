/*
 * Implements movable memory blocks over the C heap. A handle table leads from handle to block, and
 * a map leads back from a block's address to its handle. One mutex guards both, with the lock
 * counts, so each operation changes them together. The table's own mutex is always taken inside
 * this one.
 */
#include "platform/base/global_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace base {
namespace {

struct Block {
    uint8_t* data = nullptr;
    size_t size = 0;
    uint32_t locks = 0;

    // The bytes go with the last reference to the block, which also covers an allocation whose
    // handle could not be inserted.
    ~Block() { std::free(data); }
};

// The process's one table of blocks; every library of the process shares it through the
// runtime library, so handles pass freely between them.
struct BlockTable {
    std::mutex mutex;
    HandleTable<Block> handles{HandleKind::GlobalMemory};
    std::unordered_map<const void*, HGLOBAL> byAddress;
};

BlockTable& Table() {
    static BlockTable table;
    return table;
}

uint8_t* AllocateBytes(size_t size, Fill fill) {
    // A zero-size block still gets an address of its own so GlobalHandle can find it.
    size_t bytes = size == 0 ? 1 : size;
    void* data = fill == Fill::Zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    return static_cast<uint8_t*>(data);
}

} // namespace

HGLOBAL GlobalAlloc(size_t size, Fill fill) {
    if (size > kMaxGlobalBlockSize)
        return 0;
    auto block = std::make_shared<Block>();
    block->data = AllocateBytes(size, fill);
    if (!block->data)
        return 0;
    block->size = size;
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    HGLOBAL id = table.handles.Insert(block);
    if (id)
        table.byAddress[block->data] = id;
    return id;
}

void* GlobalLock(HGLOBAL id) {
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = table.handles.Get(id);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->data;
}

bool GlobalUnlock(HGLOBAL id) {
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = table.handles.Get(id);
    if (!block)
        return false;
    // The count stops at zero, so a surplus unlock cannot wrap it. After two locks the first
    // unlock returns true and the second false.
    if (block->locks > 0)
        --block->locks;
    return block->locks > 0;
}

uint32_t GlobalLockCount(HGLOBAL id) {
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = table.handles.Get(id);
    return block ? block->locks : 0;
}

size_t GlobalSize(HGLOBAL id) {
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = table.handles.Get(id);
    return block ? block->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL id, size_t newSize, Fill fill) {
    if (newSize > kMaxGlobalBlockSize)
        return 0;
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = table.handles.Get(id);
    // Resizing moves the bytes, which would leave pointers from GlobalLock dangling, so a locked
    // block is refused.
    if (!block || block->locks > 0)
        return 0;
    // The new buffer is obtained before the old one is touched, so a failure leaves the block
    // intact. Growing 4 bytes to 10 with Zeroed copies bytes 0-3 and leaves 4-9 zero.
    uint8_t* data = AllocateBytes(newSize, fill);
    if (!data)
        return 0;
    std::memcpy(data, block->data, std::min(block->size, newSize));
    table.byAddress.erase(block->data);
    std::free(block->data);
    block->data = data;
    block->size = newSize;
    table.byAddress[data] = id;
    return id;
}

HGLOBAL GlobalFree(HGLOBAL id) {
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = table.handles.Remove(id);
    if (!block)
        return id;
    // The address entry must go before the bytes are freed, since the heap may give the same
    // address to a later block.
    table.byAddress.erase(block->data);
    return 0;
}

HGLOBAL GlobalHandle(const void* pointer) {
    if (!pointer)
        return 0;
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Matches first-byte addresses only; a pointer into the middle of a block gives 0.
    auto found = table.byAddress.find(pointer);
    return found == table.byAddress.end() ? 0 : found->second;
}

size_t GlobalBlockCount() {
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.handles.Count();
}

} // namespace base
