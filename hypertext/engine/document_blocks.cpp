#include "hypertext/engine/document_blocks.h"

namespace hypertext {
namespace {

class SystemBlockSource final : public BlockSource {
public:
    base::GlobalBlock Allocate(size_t size, base::Fill fill) override {
        return base::GlobalBlock::Allocate(size, fill);
    }
};

} // namespace

BlockSource& SystemBlocks() {
    static SystemBlockSource source;
    return source;
}

imaging::GlobalPtr<uint8_t> AllocateLockedBytes(BlockSource& blocks, size_t size) {
    base::GlobalBlock block = blocks.Allocate(size, base::Fill::Zeroed);
    if (!block)
        return nullptr;
    auto* bytes = static_cast<uint8_t*>(base::GlobalLock(block.Get()));
    if (!bytes)
        return nullptr;
    // From here the pointer owns the block: FreeGlobalPtr finds it by its first byte.
    (void)block.Release();
    return imaging::GlobalPtr<uint8_t>(bytes);
}

} // namespace hypertext
