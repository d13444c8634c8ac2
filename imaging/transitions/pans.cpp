// Pans (Pan Left, Pan Right, Pan Up, Pan Down): the picture slides in from one edge. A strip at
// that edge grows by v pixels a step (v = the larger of 2 and wipeSpeed / 10, one more after a
// late step) and shows the picture's leading part; the whole area is copied at the end.

#include "imaging/transitions/transition_steps.h"
#include "imaging/transitions/wipe_type.h"

#include <algorithm>

namespace imaging {
namespace {

// Pan Left and Pan Up: the strip sits at the far edge (right or bottom), shows the picture from
// its near edge and grows back towards the near edge.
void PanFromFarEdge(TransitionSteps& steps, bool vertical) {
    const RectXYWH& area = steps.Area();
    int32_t length = vertical ? area.height : area.width;
    int32_t step = std::max(2, steps.Speed() / 10);
    int32_t delay = 25 - steps.Speed() / 4;
    int32_t size = step;
    steps.Wait(1);
    int32_t remaining = length;
    auto strip = [&]() -> RectXYWH {
        if (vertical)
            return {area.left, area.top + length - size, area.width, size};
        return {area.left + length - size, area.top, size, area.height};
    };
    while (remaining >= step) {
        steps.Copy(strip(), steps.OriginX(), steps.OriginY());
        if (steps.Wait(delay))
            ++step;
        size += step;
        remaining -= step;
    }
    steps.CopyInPlace(area);
}

// Pan Right and Pan Down: the strip sits at the near edge (left or top) and shows the picture's
// far part; the origin starts at the far edge and moves back by v before each copy.
void PanFromNearEdge(TransitionSteps& steps, bool vertical) {
    const RectXYWH& area = steps.Area();
    int32_t length = vertical ? area.height : area.width;
    int32_t step = std::max(2, steps.Speed() / 10);
    int32_t delay = 25 - steps.Speed() / 4;
    int32_t size = step;
    int32_t remaining = length;
    int32_t origin = (vertical ? steps.OriginY() : steps.OriginX()) + length;
    while (remaining >= step) {
        if (steps.Wait(delay))
            ++step;
        origin -= step;
        if (vertical)
            steps.Copy({area.left, area.top, area.width, size}, steps.OriginX(), origin);
        else
            steps.Copy({area.left, area.top, size, area.height}, origin, steps.OriginY());
        remaining -= step;
        size += step;
    }
    steps.CopyInPlace(area);
}

} // namespace

void RunPan(TransitionSteps& steps, int32_t type) {
    switch (type) {
    case WipePLeft:
        PanFromFarEdge(steps, false);
        break;
    case WipePUp:
        PanFromFarEdge(steps, true);
        break;
    case WipePRight:
        PanFromNearEdge(steps, false);
        break;
    default:
        PanFromNearEdge(steps, true);
        break;
    }
}

} // namespace imaging
