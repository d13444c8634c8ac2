#pragma once
// What the button and label face tests share: a 24-bit composite in a surface set of its own
// (handed to a face as the backdrop would), frames made in memory, and the fake metrics font
// (16-pixel cells, 8-pixel advances; each glyph inks rows 2 to 11 of its cell and all but the
// last column of its advance).

#include "controls/talk/talk_interfaces.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "tests/support/gdi/fake_metrics_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace face_test {

constexpr base::ColorRef kBackground = 0x404040;
constexpr base::ColorRef kMagenta = 0xFF00FF;

// A composite of width by height filled with kBackground.
class Composite {
public:
    Composite(int32_t width, int32_t height) {
        base::Result<imaging::GlobalPtr<imaging::PackedDib>> blank =
            imaging::CreateBlankDib(width, height, 24);
        EXPECT_TRUE(blank);
        if (!blank)
            return;
        EXPECT_EQ(m_set.InitSurfaceSet(1).Error(), 0);
        EXPECT_EQ(m_set.CreateSurfaceFromDib(blank->get(), imaging::DibBits(blank->get()), nullptr).Error(),
                  0);
        (void)m_set.SelectSurface(0);
        EXPECT_EQ(
            imaging::FillSurfaceRect(m_set, 0, controls::RectXYWH{0, 0, width, height}, kBackground).Error(),
            0);
    }
    controls::SurfaceInfo Info() const {
        controls::SurfaceInfo info;
        const imaging::Surface* entry = m_set.Entry(0);
        info.dc = entry->dc;
        info.palette = entry->palette;
        info.header = entry->header;
        info.bits = entry->bits;
        info.bitmap = entry->bitmap;
        return info;
    }
    gdi::HDC Dc() const { return m_set.Entry(0)->dc; }
    base::ColorRef Pixel(int32_t x, int32_t y) {
        (void)m_set.SelectSurface(0);
        base::Result<base::ColorRef> colour = imaging::PixelColor(m_set, x, y);
        return colour ? *colour : 0xFFFFFFFF;
    }
    // The first column of row y, from `fromX` on, whose pixel is `colour` (-1 for none).
    int32_t FindInRow(int32_t y, int32_t fromX, int32_t toX, base::ColorRef colour) {
        for (int32_t x = fromX; x < toX; ++x) {
            if (Pixel(x, y) == colour)
                return x;
        }
        return -1;
    }

private:
    imaging::SurfaceSet m_set;
};

// A locked 24-bit frame whose pixel (x, y), counted from the top row, is colour(x, y).
inline imaging::GlobalPtr<imaging::PackedDib>
MakeFrame(int32_t width, int32_t height, const std::function<base::ColorRef(int, int)>& colour) {
    base::Result<imaging::GlobalPtr<imaging::PackedDib>> made = imaging::CreateBlankDib(width, height, 24);
    if (!made)
        return nullptr;
    uint8_t* bits = imaging::DibBits(made->get());
    uint64_t stride = imaging::DibStride(width, 24);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bits + stride * uint64_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            base::ColorRef c = colour(x, y);
            row[x * 3] = uint8_t(c >> 16);
            row[x * 3 + 1] = uint8_t(c >> 8);
            row[x * 3 + 2] = uint8_t(c);
        }
    }
    return std::move(made).Value();
}

inline imaging::GlobalPtr<imaging::PackedDib> SolidFrame(int32_t width, int32_t height,
                                                         base::ColorRef colour) {
    return MakeFrame(width, height, [colour](int, int) { return colour; });
}

// The fake metrics font, installed for the test's life, and a font made from it.
class FakeFont {
public:
    FakeFont() {
        gdi::LogFont description;
        description.lfHeight = -16;
        description.SetFaceName(gdi_support::kFakeMetricsFace);
        m_font = gdi::CreateFontIndirect(description);
    }
    ~FakeFont() { gdi::DeleteObject(m_font); }
    gdi::HFONT Handle() const { return m_font; }

private:
    gdi_support::ScopedFakeMetricsFont m_installed;
    gdi::HFONT m_font;
};

} // namespace face_test
