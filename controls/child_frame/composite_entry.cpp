/*
 * Ties entry 0 of a surface set to the backdrop's composite and copies a control's pictures into
 * it. Attach, free and origin calls act on whichever entry is selected, so each step first selects
 * its entry and is skipped when that fails.
 */
#include "controls/child_frame/composite_entry.h"

#include "imaging/blits/surface_ops.h"

namespace controls {

bool AttachComposite(imaging::SurfaceSet& set, const SurfaceInfo* surface) {
    if (!surface || !surface->bits || !surface->dc || !surface->header) {
        if (set.SelectSurface(kCompositeEntry))
            set.FreeSurface();
        return false;
    }
    imaging::Surface* entry = set.Entry(kCompositeEntry);
    auto* header = static_cast<imaging::PackedDib*>(const_cast<void*>(surface->header));
    if (entry && !(entry->dc == surface->dc && entry->header == header && entry->bits == surface->bits)) {
        // The view is complete (dc, header and bits were checked above), so the attach is taken.
        if (set.SelectSurface(kCompositeEntry))
            (void)set.AttachSurface(surface->dc, header, surface->bits, surface->palette);
    }
    return true;
}

void FreeFrameEntries(imaging::SurfaceSet& set) {
    for (int32_t index = 1; index < set.Count(); ++index) {
        if (set.SelectSurface(index))
            set.FreeSurface();
    }
}

bool CopyIntoComposite(imaging::SurfaceSet& set, int32_t entry, const RectXYWH& area, int32_t left,
                       int32_t top) {
    if (!set.SelectSurface(kCompositeEntry))
        return false;
    set.SetSurfaceOrigin(area.left, area.top);
    if (!set.SelectSurface(entry))
        return false;
    // The entry is selected last and becomes the source. Its origin is the area's corner in
    // picture coordinates: with area.left 30 and left 10 the copy reads from picture column 20 and
    // writes to composite column 30.
    set.SetSurfaceOrigin(area.left - left, area.top - top);
    return imaging::CopySurface(set, kCompositeEntry, area.width, area.height, imaging::kStyleOfEntry).Ok();
}

} // namespace controls
