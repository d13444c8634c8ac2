#pragma once
// The dirty list of the backdrop: rectangles still to be recomposed. Entries that overlap or
// touch (XYWHOverlap) are merged into their bounding box, repeatedly, until no two entries of
// the list overlap, so a recomposition of the list composes no pixel twice and every dirty
// pixel once.

#include "imaging/blits/rect_xywh.h"

#include <vector>

namespace controls {

// Adds rect to the list and merges to a fixpoint. Entries emptied by a merge take no further part
// and are removed. Allocation failure drops the rectangle.
void MergeDirtyRect(std::vector<imaging::RectXYWH>& list, const imaging::RectXYWH& rect) noexcept;

} // namespace controls
