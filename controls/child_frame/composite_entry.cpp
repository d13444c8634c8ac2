#include "controls/child_frame/composite_entry.h"

namespace controls {

bool AttachComposite(imaging::SurfaceSet& set, const SurfaceInfo* surface) {
    if (!surface || !surface->bits || !surface->dc || !surface->header) {
        if (set.SelectSurface(0) == 0)
            (void)set.FreeSurface();
        return false;
    }
    imaging::Surface* entry = set.Entry(0);
    auto* header = static_cast<imaging::PackedDib*>(const_cast<void*>(surface->header));
    if (entry && !(entry->dc == surface->dc && entry->header == header && entry->bits == surface->bits)) {
        (void)set.SelectSurface(0);
        (void)set.AttachSurface(surface->dc, header, surface->bits, surface->palette);
    }
    return true;
}

void FreeFrameEntries(imaging::SurfaceSet& set) {
    for (int32_t index = 1; index < set.Count(); ++index) {
        if (set.SelectSurface(index) == 0)
            (void)set.FreeSurface();
    }
}

} // namespace controls
