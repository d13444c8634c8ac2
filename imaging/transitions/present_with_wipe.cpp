/*
 * Presents the current surface entry by preparing the context's palette and the step clock, then
 * handing a TransitionSteps to the routine for the entry's transition. The wipe, pan and iris
 * routines draw through Copy and CopyInPlace and pace themselves with Wait. Copy works by
 * overwriting the entry's origin, so TransitionSteps holds the starting one and RestoreOrigin must
 * follow the last copy. The pace rests on lastStep in the shared set, which each wait moves on.
 */
#include "imaging/transitions/present_with_wipe.h"

#include "imaging/blits/surface_ops.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/transitions/transition_steps.h"
#include "platform/base/clock.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace imaging {

TransitionSteps::TransitionSteps(SurfaceSet& set, gdi::HDC dc, const RectXYWH& area)
    : m_set(set), m_dc(dc), m_area(area), m_speed(std::clamp(set.wipeSpeed, 0, 100)),
      m_originX(set.Current()->originX), m_originY(set.Current()->originY) {}

void TransitionSteps::Copy(RectXYWH rect, int32_t originX, int32_t originY) {
    RectXYWH cut = XYWHIntersect(rect, m_area);
    if (cut.width <= 0 || cut.height <= 0)
        return;
    Surface* entry = m_set.Current();
    // What is cut off the left or top must be added to the origin, or the picture would shift: a
    // rect at left 5 with originX 0, in an area at left 10, is cut to left 10 and reads from pixel
    // 5.
    entry->originX = originX + (cut.left - rect.left);
    entry->originY = originY + (cut.top - rect.top);
    BlitSurface(m_set, m_set.CurrentIndex(), m_dc, cut);
}

void TransitionSteps::CopyInPlace(const RectXYWH& rect) {
    Copy(rect, m_originX + (rect.left - m_area.left), m_originY + (rect.top - m_area.top));
}

void TransitionSteps::PaintBlack(RectXYWH rect) {
    RectXYWH cut = XYWHIntersect(rect, m_area);
    // Where the surface lies in window coordinates: its pixel (originX, originY) is at the
    // area's top-left corner.
    const Surface* entry = m_set.Current();
    // The saved origin is used because the entry's own changes with each copy. An area at left 10
    // with origin 40 puts the surface's left edge at -30.
    RectXYWH surface{m_area.left - m_originX, m_area.top - m_originY, DibWidth(entry->header),
                     DibHeight(entry->header)};
    cut = XYWHIntersect(cut, surface);
    if (cut.width <= 0 || cut.height <= 0)
        return;
    gdi::HBRUSH previous = gdi::SelectObject(m_dc, gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH).value));
    gdi::PatBlt(m_dc, cut.left, cut.top, cut.width, cut.height, gdi::PATCOPY);
    if (previous)
        gdi::SelectObject(m_dc, previous);
}

bool TransitionSteps::Wait(int32_t delay) {
    return WaitStep(m_set, delay);
}

void TransitionSteps::RestoreOrigin() {
    Surface* entry = m_set.Current();
    entry->originX = m_originX;
    entry->originY = m_originY;
}

bool WaitStep(SurfaceSet& set, int32_t delay) {
    base::Clock& clock = base::CurrentClock();
    uint32_t wanted = static_cast<uint32_t>(std::max(delay, 0));
    // Elapsed time as an unsigned difference: right across a wrap of the 32-bit tick.
    do {
        set.now = clock.TickCount();
    } while (static_cast<uint32_t>(set.now - set.lastStep) < wanted);
    set.now = clock.TickCount();
    // With a delay of 20, a reading 23 milliseconds after lastStep is on time and one at 24 is
    // late.
    bool late = static_cast<uint32_t>(set.now - set.lastStep) > wanted + 3;
    set.lastStep = set.now;
    return late;
}

void PresentWithWipe(SurfaceSet& set, gdi::HDC dc, const RectXYWH& area) {
    Surface* entry = set.Current();
    if (!HasImage(entry))
        return;
    int32_t type = entry->transition;
    if (type < WipeBlt || type > kLastWipeType || area.width <= 0 || area.height <= 0)
        return;
    gdi::HPALETTE previousPalette;
    if (entry->palette) {
        previousPalette = gdi::SelectPalette(dc, entry->palette, true);
        gdi::RealizePalette(dc);
    }
    // Pacing starts here; an old lastStep would end the first wait at once and report it late.
    set.lastStep = base::CurrentClock().TickCount();
    TransitionSteps steps(set, dc, area);
    switch (type) {
    case WipeBlt:
        steps.CopyInPlace(area);
        break;
    case WipeLtoR:
    case WipeRtoL:
    case WipeTtoB:
    case WipeBtoT:
        RunWipe(steps, type);
        break;
    case WipePLeft:
    case WipePRight:
    case WipePUp:
    case WipePDown:
        RunPan(steps, type);
        break;
    case WipeIOut:
    case WipeIIn:
        RunIris(steps, type);
        break;
    // The range check above leaves only types 11 and 12 for this case.
    default:
        RunDissolve(steps, type);
        break;
    }
    steps.RestoreOrigin();
    if (previousPalette)
        gdi::SelectPalette(dc, previousPalette, true);
}

} // namespace imaging
