/*
 * Keeps a window's pixels in one row-by-row array and clips access through Pixel and Fill to its
 * bounds. Sides are clamped to 0..kMaxSide before the array is sized, so a negative side gives an
 * empty framebuffer.
 */
#include "platform/user/framebuffer.h"

#include <algorithm>

#include "platform/user/rect_region.h"

namespace user {

namespace {
int ClampSide(int side) {
    return std::clamp(side, 0, Framebuffer::kMaxSide);
}
} // namespace

Framebuffer::Framebuffer(int width, int height, uint32_t fill)
    : m_width(ClampSide(width)), m_height(ClampSide(height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill) {}

uint32_t Framebuffer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return Row(y)[x];
}

void Framebuffer::Fill(const RECT& rect, uint32_t pixel) {
    RECT area;
    if (!IntersectRect(&area, rect, Bounds()))
        return;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(Row(y) + area.left, Row(y) + area.right, pixel);
}

void Framebuffer::Resize(int width, int height, uint32_t fill) {
    width = ClampSide(width);
    height = ClampSide(height);
    if (width == m_width && height == m_height)
        return;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    int keepWidth = std::min(width, m_width);
    int keepHeight = std::min(height, m_height);
    // Going from 4x3 to 6x2 copies 4 pixels in each of rows 0 and 1; columns 4 and 5 keep the
    // fill. Row() uses the old m_width, so the members may change only after this loop.
    for (int y = 0; y < keepHeight; ++y)
        std::copy(Row(y), Row(y) + keepWidth, pixels.data() + static_cast<size_t>(y) * width);
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
}

} // namespace user
