#pragma once
// Screen transitions: presenting an area of the current surface entry to a window's device
// context in steps paced by the millisecond clock, with the entry's transition and the set's
// wipeSpeed (0-100). The pace is kept by busy-waiting on base::CurrentClock(); a step that comes
// late makes the following steps larger. Runs on the thread that paints; the wait holds it for
// the whole transition.

#include "imaging/blits/rect_xywh.h"
#include "imaging/surfaces/surface_set.h"
#include "imaging/transitions/wipe_type.h"
#include "platform/gdi/gdi_types.h"

namespace imaging {

// Copies the area (window coordinates) of the current entry to the context with the entry's
// transition; the entry's origin is the surface pixel that lands on the area's top-left corner.
// The entry's origin, the context's palette and its clip region are as before afterwards. A
// transition outside 0-12, an empty area, or an entry without an image draw nothing.
void PresentWithWipe(SurfaceSet& set, gdi::HDC dc, const RectXYWH& area);

// Busy-waits until delay milliseconds have passed since the set's lastStep, reads the clock
// again and makes that reading the new lastStep. True when the step came late (more than
// delay + 3 milliseconds after the last one). Elapsed time is measured as an unsigned
// difference of 32-bit ticks, so a tick that wraps during the wait does not stop it.
bool WaitStep(SurfaceSet& set, int32_t delay);

} // namespace imaging
