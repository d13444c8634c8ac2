/*
 * Turns a block's data pointer back into its handle, then unlocks and frees it.
 */
#include "imaging/frames/global_ptr.h"

namespace imaging {

bool FreeGlobalPtr(const void* pointer) {
    base::HGLOBAL block = base::GlobalHandle(pointer);
    if (!block)
        return false;
    base::GlobalUnlock(block);
    return base::GlobalFree(block) == 0;
}

} // namespace imaging
