#include "controls/backdrop/dirty_rects.h"

#include <cstddef>
#include <new>

namespace controls {

using imaging::RectXYWH;

namespace {

bool Emptied(const RectXYWH& rect) {
    return rect.width == 0 && rect.height == 0;
}

} // namespace

void MergeDirtyRect(std::vector<RectXYWH>& list, const RectXYWH& rect) noexcept {
    // Grow the first entry that overlaps the new rectangle; with none, append it.
    size_t grown = list.size();
    for (size_t index = 0; index < list.size(); ++index) {
        if (!Emptied(list[index]) && imaging::XYWHOverlap(list[index], rect)) {
            list[index] = imaging::XYWHUnion(list[index], rect);
            grown = index;
            break;
        }
    }
    if (grown == list.size()) {
        try {
            list.push_back(rect);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    // A grown entry may now overlap others: fold them into it, and go on until nothing moves.
    // Each pass removes at least one entry, so the loop ends after at most list.size() passes.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t other = 0; other < list.size(); ++other) {
            if (other == grown || Emptied(list[other]))
                continue;
            if (imaging::XYWHOverlap(list[grown], list[other])) {
                list[grown] = imaging::XYWHUnion(list[grown], list[other]);
                list[other] = RectXYWH{list[other].left, list[other].top, 0, 0};
                merged = true;
            }
        }
    }
    std::erase_if(list, [](const RectXYWH& entry) { return Emptied(entry); });
}

} // namespace controls
