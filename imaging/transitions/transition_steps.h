#pragma once
// What every transition family works with: the set, the context, the area and where the
// picture's pixels start; and the copies they make. Copies are cut to the area being presented,
// with the origin moved by what was cut, so no transition draws outside it.

#include "imaging/blits/rect_xywh.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/gdi/gdi_types.h"

namespace imaging {

class TransitionSteps {
public:
    TransitionSteps(SurfaceSet& set, gdi::HDC dc, const RectXYWH& area);

    const RectXYWH& Area() const { return m_area; }
    // wipeSpeed limited to 0-100.
    int32_t Speed() const { return m_speed; }
    // The origin the entry had when the transition started.
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }

    // Copies rect of the area taking the surface's pixels from (originX, originY).
    void Copy(RectXYWH rect, int32_t originX, int32_t originY);
    // Copies rect with the surface's own pixels for that place.
    void CopyInPlace(const RectXYWH& rect);
    // Paints rect black (cut to the area and to where the surface lies).
    void PaintBlack(RectXYWH rect);
    // True when the step came late.
    bool Wait(int32_t delay);
    // Puts the entry's origin back.
    void RestoreOrigin();

    SurfaceSet& Set() { return m_set; }
    gdi::HDC Context() const { return m_dc; }

private:
    SurfaceSet& m_set;
    gdi::HDC m_dc;
    RectXYWH m_area;
    int32_t m_speed;
    int32_t m_originX;
    int32_t m_originY;
};

// The families, each given the transition type it runs.
void RunWipe(TransitionSteps& steps, int32_t type);     // 1-4
void RunPan(TransitionSteps& steps, int32_t type);      // 5-8
void RunIris(TransitionSteps& steps, int32_t type);     // 9, 10
void RunDissolve(TransitionSteps& steps, int32_t type); // 11, 12

} // namespace imaging
