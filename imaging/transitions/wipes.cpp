// Wipes (Left to Right, Right to Left, Top to Bottom, Bottom to Top): a strip, 2 pixels to
// start with, runs across the area showing the picture in place; a late step widens the strip
// by one pixel.

#include "imaging/transitions/transition_steps.h"
#include "imaging/transitions/wipe_type.h"

namespace imaging {
namespace {

struct Axis {
    bool vertical;
    int32_t Start(const RectXYWH& area) const { return vertical ? area.top : area.left; }
    int32_t Length(const RectXYWH& area) const { return vertical ? area.height : area.width; }
    RectXYWH Strip(const RectXYWH& area, int32_t position, int32_t size) const {
        if (vertical)
            return {area.left, position, area.width, size};
        return {position, area.top, size, area.height};
    }
};

} // namespace

void RunWipe(TransitionSteps& steps, int32_t type) {
    const RectXYWH& area = steps.Area();
    Axis axis{type == WipeTtoB || type == WipeBtoT};
    int32_t delay = 20 - steps.Speed() / 5;
    int64_t start = axis.Start(area);
    int64_t end = start + axis.Length(area);
    int32_t size = 2;
    if (type == WipeLtoR || type == WipeTtoB) {
        for (int64_t position = start; position <= end; position += size) {
            if (steps.Wait(delay))
                ++size;
            steps.CopyInPlace(axis.Strip(area, static_cast<int32_t>(position), size));
        }
        return;
    }
    int64_t position = end;
    while (position >= start) {
        if (steps.Wait(delay))
            ++size;
        steps.CopyInPlace(axis.Strip(area, static_cast<int32_t>(position), size));
        position -= size;
    }
    // The last strip overshot the start: it is drawn once more at the start.
    steps.CopyInPlace(axis.Strip(area, static_cast<int32_t>(start), size));
}

} // namespace imaging
