#pragma once
// The part of a face's surface set that every child control handles alike: entry 0 is a borrowed
// view of the backdrop's composite, the entries after it are the control's own pictures.
//
// Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "imaging/surfaces/surface_set.h"

namespace controls {

// Makes entry 0 a borrowed view of the composite the backdrop handed over (TalkSetSurface); it is
// re-attached only when the composite changed. Without a usable surface, entry 0 is released and
// the answer is false.
bool AttachComposite(imaging::SurfaceSet& set, const SurfaceInfo* surface);
// Frees every entry but the composite.
void FreeFrameEntries(imaging::SurfaceSet& set);
// Draws the part of entry `entry` that lies in `area` (composite coordinates) into the composite,
// the entry's picture standing with its top-left corner at (left, top), in the entry's own
// style. False when the copy failed (nothing of the picture is drawn then).
[[nodiscard]] bool CopyIntoComposite(imaging::SurfaceSet& set, int32_t entry, const RectXYWH& area,
                                     int32_t left, int32_t top);

} // namespace controls
