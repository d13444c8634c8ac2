// The seams for other devices: a window DC over a plugged-in framebuffer and visible region,
// and the recording device that other modules' tests use.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/text.h"
#include "support/gdi/fake_metrics_font.h"
#include "support/gdi/recording_device.h"

namespace {

// A top-down 32-bit framebuffer with a window whose client area starts at (2, 1) and whose
// right column is covered by another window.
class FakeFramebuffer : public gdi::FramebufferSource {
public:
    // Fills the 8 by 6 pixels with 0xBBBBBBBB, so a probe that still reads this value proves that
    // nothing was drawn there. The surface points into the vector's storage, so the vector must
    // keep its size for as long as the surface is in use.
    FakeFramebuffer() : m_pixels(8 * 6, 0xBBBBBBBB) {
        m_surface.bits = reinterpret_cast<uint8_t*>(m_pixels.data());
        m_surface.width = 8;
        m_surface.height = 6;
        // The stride counts bytes: 8 pixels of 4 bytes each.
        m_surface.stride = 32;
        m_surface.bottomUp = false;
        m_surface.format = gdi::PixelFormat::Bgrx32;
    }
    const gdi::Surface& Framebuffer() override { return m_surface; }
    // Framebuffer coordinates with right and bottom excluded: columns 2 to 6 and rows 1 to 5 can
    // be drawn, column 7 cannot.
    gdi::Region VisibleRegion() override { return gdi::Region(gdi::Rect{2, 1, 7, 6}); }
    gdi::Point ClientOrigin() override { return gdi::Point{2, 1}; }
    uint32_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * 8 + x]; }

private:
    std::vector<uint32_t> m_pixels;
    gdi::Surface m_surface;
};

TEST(GdiWindowDc, DrawsAtTheClientOriginInsideTheVisibleRegion) {
    auto framebuffer = std::make_shared<FakeFramebuffer>();
    gdi::HDC dc = gdi::CreateWindowDC(framebuffer);
    ASSERT_TRUE(dc);
    // The rectangle is larger than the window on purpose. Moved by the client origin it would span
    // (2,1) to (12,11), so the visible region has to cut it. The probes below take the first and
    // last pixels inside and neighbours to the left, above and right.
    ASSERT_TRUE(
        gdi::FillRect(dc, gdi::Rect{0, 0, 10, 10}, gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH).value)));
    EXPECT_EQ(framebuffer->At(1, 1), 0xBBBBBBBBu);
    EXPECT_EQ(framebuffer->At(2, 0), 0xBBBBBBBBu);
    EXPECT_EQ(framebuffer->At(2, 1), 0u);
    EXPECT_EQ(framebuffer->At(6, 5), 0u);
    EXPECT_EQ(framebuffer->At(7, 3), 0xBBBBBBBBu);
    // Clip regions are relative to the client area.
    gdi::HRGN clip = gdi::CreateRectRgn(0, 0, 1, 1);
    gdi::SelectClipRgn(dc, clip);
    // A colour value keeps red in its low byte, while the framebuffer keeps blue there, so
    // 0x0000FF is stored as 0xFF0000.
    EXPECT_EQ(gdi::SetPixel(dc, 0, 0, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(framebuffer->At(2, 1), 0xFF0000u);
    // Client pixel (1,0) lies in the visible region but outside the one-pixel clip, so the clip
    // alone causes the failure.
    EXPECT_EQ(gdi::SetPixel(dc, 1, 0, 0x0000FF), gdi::CLR_INVALID);
    gdi::Rect box;
    gdi::GetClipBox(dc, &box);
    EXPECT_EQ(box, (gdi::Rect{0, 0, 1, 1}));
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), 0x0000FFu);
    gdi::DeleteObject(clip);
    // A 24-bit section blitted onto the 32-bit framebuffer.
    gdi::SelectClipRgn(dc, gdi::HRGN());
    // The null region above lifts the clip; with it still in place the blit at (3,3) would draw
    // nothing.
    gdi::HDC memory = gdi::CreateCompatibleDC(dc);
    gdi::BitmapInfo info;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    gdi::HBITMAP section = gdi::CreateDIBSection(memory, info, gdi::DIB_RGB_COLORS, &bits);
    // The three bytes are blue, green and red, which read as 0x332211 in a 32-bit pixel. Client
    // point (3,3) plus the origin (2,1) gives framebuffer pixel (5,4).
    static_cast<uint8_t*>(bits)[0] = 0x11;
    static_cast<uint8_t*>(bits)[1] = 0x22;
    static_cast<uint8_t*>(bits)[2] = 0x33;
    gdi::HGDIOBJ old = gdi::SelectObject(memory, gdi::HGDIOBJ(section));
    ASSERT_TRUE(gdi::BitBlt(dc, 3, 3, 1, 1, memory, 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(framebuffer->At(5, 4), 0x332211u);
    // The earlier bitmap goes back first, so the section is no longer selected when it is deleted.
    gdi::SelectObject(memory, old);
    gdi::DeleteObject(section);
    gdi::DeleteDC(memory);
    EXPECT_TRUE(gdi::DeleteDC(dc));
    EXPECT_FALSE(gdi::DeleteDC(dc));
}

TEST(GdiRecordingDevice, LogsOperationsInDevicePixels) {
    // Declared first so that the fake face exists before a font is created by its name, and is
    // removed last.
    gdi_support::ScopedFakeMetricsFont fake;
    auto device = std::make_shared<gdi_support::RecordingDevice>(100, 50);
    gdi::HDC dc = gdi_support::CreateRecordingDC(device);
    // This origin shows up in each logged coordinate: the fill 0,0,4,2 becomes 10,5,14,7 and the
    // text point (1,20) becomes (11,25).
    gdi::SetViewportOrgEx(dc, 10, 5, nullptr);
    gdi::HBRUSH red = gdi::CreateSolidBrush(0x0000FF);
    gdi::FillRect(dc, gdi::Rect{0, 0, 4, 2}, red);
    gdi::LogFont logFont;
    logFont.SetFaceName(gdi_support::kFakeMetricsFace);
    logFont.lfHeight = -16;
    logFont.lfUnderline = 1;
    gdi::HFONT font = gdi::CreateFontIndirect(logFont);
    gdi::HFONT oldFont = gdi::SelectObject(dc, font);
    gdi::SetTextColor(dc, 0x00FF00);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    // With baseline alignment y names the baseline itself, so the logged 25 is 20 + 5 with no
    // ascent added.
    gdi::SetTextAlign(dc, gdi::TA_BASELINE);
    gdi::TextOut(dc, 1, 20, "Hi");
    gdi::MoveToEx(dc, 0, 0, nullptr);
    gdi::LineTo(dc, 5, 0);
    const gdi::Point triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    // The line above used the pen the context started with, hence its black, one-wide entry. The
    // null pen now keeps an outline out of the polygon entry.
    gdi::SelectObject(dc, gdi::HPEN(gdi::GetStockObject(gdi::NULL_PEN).value));
    gdi::SelectObject(dc, red);
    gdi::Polygon(dc, triangle);
    const std::vector<std::string> expected = {
        "fill 10,5,14,7 #FF0000 rop F0",
        "text (11,25) \"Hi\" face \"Fake Metrics\" h -16 #00FF00 underline",
        "line (10,5)-(15,5) w 1 #000000",
        "polygon (10,5) (14,5) (10,9) #FF0000",
    };
    EXPECT_EQ(device->Log(), expected);
    // A vector device is no transfer source; transfers onto it are logged.
    gdi::HDC memory = gdi::CreateCompatibleDC(gdi::HDC());
    EXPECT_FALSE(gdi::BitBlt(memory, 0, 0, 1, 1, dc, 0, 0, gdi::SRCCOPY));
    // Empties the log so that the comparison below sees the transfer alone.
    device->Clear();
    // Only the destination is moved by the viewport origin; the source rectangle belongs to the
    // memory context, which has none set.
    ASSERT_TRUE(gdi::BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(device->Log(), (std::vector<std::string>{"transfer 10,5,11,6 <- 0,0,1,1 rop CC"}));
    gdi::DeleteDC(memory);
    gdi::SelectObject(dc, oldFont);
    gdi::SelectObject(dc, gdi::HBRUSH(gdi::GetStockObject(gdi::WHITE_BRUSH).value));
    gdi::DeleteObject(font);
    gdi::DeleteObject(red);
    gdi::DeleteDC(dc);
}

} // namespace
