#include "imaging/frames/global_ptr.h"

#include "platform/base/global_memory.h"

namespace imaging {

int FreeGlobalPtr(const void* pointer) {
    base::HGLOBAL block = base::GlobalHandle(pointer);
    if (!block)
        return 0;
    base::GlobalUnlock(block);
    return base::GlobalFree(block) == 0 ? 1 : 0;
}

} // namespace imaging
