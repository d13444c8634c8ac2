#pragma once
// The part of a face's surface set that every child control handles alike: entry 0 is a borrowed
// view of the backdrop's composite, the entries after it are the control's own pictures.
//
// Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "imaging/surfaces/surface_set.h"

namespace controls {

// Makes entry 0 a borrowed view of the composite the backdrop handed over (request 256); it is
// re-attached only when the composite changed. Without a usable surface, entry 0 is released and
// the answer is false.
bool AttachComposite(imaging::SurfaceSet& set, const SurfaceInfo* surface);
// Frees every entry but the composite.
void FreeFrameEntries(imaging::SurfaceSet& set);

} // namespace controls
