#pragma once
// Framebuffer: the 32-bit pixels of one top-level window, in memory. Every window of that
// top-level draws into it (clipped to its visible region), and the backend shows it: the SDL
// backend copies it into the host window, the headless backend keeps it for tests and screenshots.
// Pixels are 0x00RRGGBB, rows top-down with no padding. Interface thread only.

#include <cstdint>
#include <vector>

#include "platform/user/types.h"

namespace user {

class Framebuffer {
public:
    // Largest side a framebuffer takes; bigger windows keep only this much of their pixels.
    static constexpr int kMaxSide = 16384;

    Framebuffer(int width, int height, uint32_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }
    // Pixels per row.
    int Stride() const { return m_width; }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint32_t* Row(int y) const {
        return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
    }
    // 0 outside the framebuffer.
    uint32_t Pixel(int x, int y) const;
    // Fills the part of the rectangle that lies inside the framebuffer.
    void Fill(const RECT& rect, uint32_t pixel);
    // New size; the pixels that still fit keep their place, new ones take the fill.
    void Resize(int width, int height, uint32_t fill = 0);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// A COLORREF (0x00BBGGRR) as a framebuffer pixel (0x00RRGGBB).
constexpr uint32_t PixelFromColorRef(uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace user
