#include "platform/user/window_dc.h"

#include <map>

#include "platform/gdi/device.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "platform/user/window.h"

namespace user {

namespace {

// What a window DC draws on: the window's surface, looked up again at every drawing call, so a
// DC kept across a move, a restack or a resize draws where the window is now.
class WindowFramebufferSource final : public gdi::FramebufferSource {
public:
    WindowFramebufferSource(HWND hwnd, SurfaceClip clip) : m_hwnd(hwnd), m_clip(clip) {}

    const gdi::Surface& Framebuffer() override {
        Refresh();
        return m_pixels;
    }
    gdi::Region VisibleRegion() override {
        Refresh();
        return m_region;
    }
    gdi::Point ClientOrigin() override {
        Refresh();
        return m_origin;
    }

    // Each drawing operation shows what it touched at once, and no more: the part of the area
    // that lies in the window's visible region as the operation found it, rectangle by
    // rectangle, so that what covers the window is not copied to the screen again.
    void Changed(const gdi::Rect& area) override {
        if (!m_framebuffer)
            return;
        for (const gdi::Rect& part : m_region.Intersect(area).Rects())
            PresentWindowArea(m_hwnd, RECT{part.left, part.top, part.right, part.bottom});
    }

private:
    void Refresh() {
        base::Result<WindowSurface> surface = GetWindowSurface(m_hwnd, m_clip);
        if (!surface.Ok()) {
            // The window went away: nothing may be drawn.
            m_pixels = gdi::Surface{};
            m_region = gdi::Region();
            m_framebuffer.reset();
            return;
        }
        m_framebuffer = surface->framebuffer;
        m_pixels.bits = reinterpret_cast<uint8_t*>(m_framebuffer->Pixels());
        m_pixels.width = m_framebuffer->Width();
        m_pixels.height = m_framebuffer->Height();
        m_pixels.stride = int64_t{m_framebuffer->Stride()} * 4;
        m_pixels.bottomUp = false;
        m_pixels.format = gdi::PixelFormat::Bgrx32; // 0x00RRGGBB, little-endian
        std::vector<gdi::Rect> rects;
        rects.reserve(surface->visibleRegion.size());
        for (const RECT& rect : surface->visibleRegion)
            rects.push_back(gdi::Rect{rect.left, rect.top, rect.right, rect.bottom});
        m_region = gdi::Region::FromRects(rects);
        m_origin = gdi::Point{surface->origin.x, surface->origin.y};
    }

    HWND m_hwnd;
    SurfaceClip m_clip;
    std::shared_ptr<user::Framebuffer> m_framebuffer;
    gdi::Surface m_pixels;
    gdi::Region m_region;
    gdi::Point m_origin;
};

struct HandedOut {
    HWND hwnd = 0;
    std::shared_ptr<WindowFramebufferSource> source;
};

std::map<base::Handle, HandedOut>& HandedOutDcs() {
    static std::map<base::Handle, HandedOut> dcs;
    return dcs;
}

} // namespace

namespace detail {

HDC AcquireWindowDc(HWND hwnd, SurfaceClip clip) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return HDC{};
    }
    auto source = std::make_shared<WindowFramebufferSource>(hwnd, clip);
    HDC hdc = gdi::CreateWindowDC(source);
    if (hdc)
        HandedOutDcs()[hdc.value] = HandedOut{hwnd, std::move(source)};
    return hdc;
}

} // namespace detail

HDC GetDC(HWND hwnd) {
    return detail::AcquireWindowDc(hwnd, SurfaceClip::Visible);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    auto& dcs = HandedOutDcs();
    auto found = dcs.find(hdc.value);
    if (found == dcs.end() || found->second.hwnd != hwnd)
        return 0;
    // Everything the DC drew was shown as it was drawn, so nothing is left to present.
    dcs.erase(found);
    gdi::DeleteDC(hdc);
    return 1;
}

} // namespace user
