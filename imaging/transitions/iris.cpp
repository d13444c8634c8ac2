// Iris Out and Iris In: the picture shows through an ellipse around the area's centre that
// grows (out) or through the part of the area outside an ellipse that shrinks (in). The
// ellipse's horizontal radius is v and its vertical radius v x h / w + 1. The context's own clip
// region is kept and intersected with the ellipse's, and put back at the end.

#include "imaging/transitions/transition_steps.h"
#include "imaging/transitions/wipe_type.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstdint>

namespace imaging {
namespace {

int64_t IntegerSquareRoot(int64_t value) {
    if (value <= 0)
        return 0;
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// Clip regions are kept in device pixels: logical coordinates move by the context's origins.
gdi::Point DeviceOffset(gdi::HDC dc) {
    gdi::Point viewport, window;
    gdi::GetViewportOrgEx(dc, &viewport);
    gdi::GetWindowOrgEx(dc, &window);
    return {viewport.x - window.x, viewport.y - window.y};
}

class ClipKeeper {
public:
    explicit ClipKeeper(gdi::HDC dc) : m_dc(dc), m_saved(gdi::CreateRectRgn(0, 0, 0, 0)) {
        m_hadClip = m_saved && gdi::GetClipRgn(dc, m_saved) == 1;
        m_offset = DeviceOffset(dc);
    }
    ~ClipKeeper() {
        gdi::SelectClipRgn(m_dc, m_hadClip ? m_saved : gdi::HRGN());
        if (m_saved)
            gdi::DeleteObject(m_saved);
    }
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;

    // Selects the region (logical coordinates; taken and deleted) as the clip.
    void Select(gdi::HRGN region) {
        gdi::OffsetRgn(region, m_offset.x, m_offset.y);
        if (m_hadClip)
            gdi::CombineRgn(region, region, m_saved, gdi::RGN_AND);
        gdi::SelectClipRgn(m_dc, region);
        gdi::DeleteObject(region);
    }
    void Remove() { gdi::SelectClipRgn(m_dc, m_hadClip ? m_saved : gdi::HRGN()); }

private:
    gdi::HDC m_dc;
    gdi::HRGN m_saved;
    bool m_hadClip = false;
    gdi::Point m_offset;
};

struct Ellipses {
    int64_t centreX;
    int64_t centreY;
    int64_t width;
    int64_t height;
    gdi::HRGN Make(int64_t radius) const {
        int64_t vertical = radius * height / width + 1;
        return gdi::CreateEllipticRgn(
            static_cast<int32_t>(centreX - radius), static_cast<int32_t>(centreY - vertical),
            static_cast<int32_t>(centreX + radius), static_cast<int32_t>(centreY + vertical));
    }
};

} // namespace

void RunIris(TransitionSteps& steps, int32_t type) {
    const RectXYWH& area = steps.Area();
    int64_t w = area.width, h = area.height;
    int64_t halfDiagonal = IntegerSquareRoot(w * w + h * h) / 2;
    if (halfDiagonal < 2) {
        steps.CopyInPlace(area);
        return;
    }
    Ellipses ellipses{area.left + w / 2, area.top + h / 2, w, h};
    int32_t delay = 100 - steps.Speed();
    ClipKeeper clip(steps.Context());
    if (type == WipeIOut) {
        int64_t radius = 1;
        int64_t increment = 1;
        do {
            steps.Wait(delay);
            clip.Select(ellipses.Make(radius));
            steps.CopyInPlace(area);
            radius += increment;
            ++increment;
        } while (radius < halfDiagonal);
    } else {
        // As many steps as additions 0, 1, 2, ... it takes for 1 + 0 + 1 + 2 + ... to reach the
        // half diagonal; the radius then shrinks by n, n - 1, ..., which always reaches 0.
        int64_t count = 0;
        for (int64_t sum = 1; sum < halfDiagonal; ++count)
            sum += count;
        int64_t radius = halfDiagonal;
        while (radius > 0 && count > 0) {
            gdi::HRGN outside =
                gdi::CreateRectRgn(area.left, area.top, area.left + area.width, area.top + area.height);
            gdi::HRGN ellipse = ellipses.Make(radius);
            gdi::CombineRgn(outside, outside, ellipse, gdi::RGN_DIFF);
            gdi::DeleteObject(ellipse);
            clip.Select(outside);
            steps.CopyInPlace(area);
            steps.Wait(delay);
            radius -= count;
            --count;
        }
    }
    clip.Remove();
    steps.CopyInPlace(area);
}

} // namespace imaging
