/*
 * Gives pixel tests a drawing target whose memory they can inspect directly. A format and size
 * become a bitmap header, the header becomes a DIB section, and that stays selected into a memory
 * DC for the object's whole life. Tests draw through the DC and then read the same pixels from
 * memory, where whatever still equals the canary is taken as untouched. The reading and writing
 * helpers rely on the bottom-up row order that the header sets up.
 */
#pragma once
// A memory DC over a small DIB section of one format, pre-filled with canary bytes (0xBB), and
// raw pixel access for pixel tests.

#include <cstring>
#include <string>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"

namespace gdi_test {

// A new format needs a case in Name and MakeInfo. BytesPerPixel and Canary treat whatever is not
// Index8 or Bgr24 as two bytes wide.
enum class Format { Index8, Rgb555, Rgb565, Bgr24 };

inline const char* Name(Format format) {
    switch (format) {
    case Format::Index8:
        return "8";
    case Format::Rgb555:
        return "555";
    case Format::Rgb565:
        return "565";
    case Format::Bgr24:
        return "24";
    }
    return "?";
}

// The grey ramp colour table used by 8-bit test surfaces, with a few pure colours in front.
inline gdi::BitmapInfo MakeInfo(Format format, int width, int height) {
    gdi::BitmapInfo info;
    info.bmiHeader.biWidth = width;
    // A positive height makes the DIB bottom-up, which Raw and SetRaw depend on when they flip y.
    info.bmiHeader.biHeight = height;
    switch (format) {
    case Format::Index8:
        info.bmiHeader.biBitCount = 8;
        // The ramp is written first and entries 1 to 3 are then overwritten with pure colours;
        // index 0 stays black and 255 white.
        for (int i = 0; i < 256; ++i)
            info.bmiColors[i] =
                gdi::RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
        info.bmiColors[1] = gdi::ToRgbQuad(0x0000FF); // red
        info.bmiColors[2] = gdi::ToRgbQuad(0x00FF00); // green
        info.bmiColors[3] = gdi::ToRgbQuad(0xFF0000); // blue
        break;
    case Format::Rgb555:
        // Sixteen bits without masks already means 5-5-5, so nothing more is set; 5-6-5 has to
        // spell out its masks.
        info.bmiHeader.biBitCount = 16;
        break;
    case Format::Rgb565:
        info.bmiHeader.biBitCount = 16;
        info.bmiHeader.biCompression = gdi::BI_BITFIELDS;
        info.SetMasks(0xF800, 0x07E0, 0x001F);
        break;
    case Format::Bgr24:
        info.bmiHeader.biBitCount = 24;
        break;
    }
    return info;
}

// Owns the DC and the bitmap, hence no copying: two copies would release the same handles.
class TestSurface {
public:
    TestSurface(Format format, int width, int height) : m_format(format), m_width(width), m_height(height) {
        gdi::BitmapInfo info = MakeInfo(format, width, height);
        m_dc = gdi::CreateCompatibleDC(gdi::HDC());
        // CreateDIBSection stores the address of the pixels here. The memory belongs to the
        // bitmap, so m_bits is valid just until the bitmap is deleted.
        void* bits = nullptr;
        m_bitmap = gdi::CreateDIBSection(m_dc, info, gdi::DIB_RGB_COLORS, &bits);
        m_bits = static_cast<uint8_t*>(bits);
        m_old = gdi::SelectObject(m_dc, m_bitmap);
        // DIB rows are padded to four bytes: three Bgr24 pixels take 9 bytes but the stride is 12.
        m_stride = static_cast<int>(gdi::DibStride(width, info.bmiHeader.biBitCount));
        std::memset(m_bits, 0xBB, static_cast<size_t>(m_stride) * height);
    }
    ~TestSurface() {
        // The earlier bitmap goes back first, so that ours is no longer selected when it is
        // deleted.
        gdi::SelectObject(m_dc, m_old);
        gdi::DeleteObject(m_bitmap);
        gdi::DeleteDC(m_dc);
    }
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    gdi::HDC Dc() const { return m_dc; }
    gdi::HBITMAP Bitmap() const { return m_bitmap; }
    uint8_t* Bits() const { return m_bits; }
    int Stride() const { return m_stride; }
    int BytesPerPixel() const { return m_format == Format::Index8 ? 1 : m_format == Format::Bgr24 ? 3 : 2; }
    // Raw value of the pixel at (x, y) counted from the top-left; rows are bottom-up in memory.
    uint32_t Raw(int x, int y) const {
        // In a surface 12 rows high, y = 0 is memory row 11. Coordinates are not checked, so
        // callers must stay inside the surface.
        const uint8_t* p = m_bits + static_cast<size_t>(m_height - 1 - y) * m_stride + x * BytesPerPixel();
        uint32_t value = 0;
        // The first byte ends up in the low bits, so a Bgr24 pixel reads as 0xRRGGBB, the reverse
        // of a ColorRef.
        for (int i = 0; i < BytesPerPixel(); ++i)
            value |= uint32_t{p[i]} << (8 * i);
        return value;
    }
    void SetRaw(int x, int y, uint32_t value) {
        uint8_t* p = m_bits + static_cast<size_t>(m_height - 1 - y) * m_stride + x * BytesPerPixel();
        for (int i = 0; i < BytesPerPixel(); ++i)
            p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    // Must equal what Raw returns for a pixel of untouched 0xBB bytes. A pixel drawn with exactly
    // this value looks untouched.
    uint32_t Canary() const {
        return m_format == Format::Index8 ? 0xBB : m_format == Format::Bgr24 ? 0xBBBBBB : 0xBBBB;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // One character per pixel: '.' canary, '#' anything else.
    std::string Picture() const {
        std::string text;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                text += Raw(x, y) == Canary() ? '.' : '#';
            text += '\n';
        }
        return text;
    }

private:
    Format m_format;
    int m_width;
    int m_height;
    int m_stride = 0;
    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HBITMAP m_old;
    uint8_t* m_bits = nullptr;
};

} // namespace gdi_test
