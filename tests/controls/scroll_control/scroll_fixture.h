#pragma once
// Fixture bars of the scroll tests: pictures of known sizes made in memory and a 24-bit composite
// for the engine to draw into.
//
// Vertical bar at (20, 30): ruler 10 x 100 (colour kRulerColour), arrows 10 x 10 (overlays in
// kArrowColour), thumb 10 x 20 (kThumbColour) as frame 3: track 100 - (10 + 20 + 10) = 60.
// Horizontal bar at (20, 30): ruler 100 x 10, arrows 10 x 10, thumb 20 x 14 (taller, so the
// ruler is centred on it at y 32): track 60.

#include "controls/scroll_control/scroll_engine.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/kavro_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace scroll_test {

using controls::RectXYWH;

constexpr base::ColorRef kMagenta = 0xFF00FF;
constexpr base::ColorRef kRulerColour = 0x00AA00;
constexpr base::ColorRef kThumbColour = 0x0000CC;
constexpr base::ColorRef kArrowColour = 0xCC0000;
constexpr base::ColorRef kBackground = 0x404040;
constexpr int32_t kBarX = 20;
constexpr int32_t kBarY = 30;

// A locked 24-bit frame whose pixel (x, y), counted from the top row, is colour(x, y).
inline imaging::GlobalPtr<imaging::PackedDib>
MakePicture(int32_t width, int32_t height, const std::function<base::ColorRef(int, int)>& colour) {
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

inline imaging::GlobalPtr<imaging::PackedDib> Solid(int32_t width, int32_t height, base::ColorRef colour) {
    return MakePicture(width, height, [colour](int, int) { return colour; });
}

// A 24-bit composite of 200 x 200 pixels in a surface set of its own.
class Composite {
public:
    Composite() {
        base::Result<imaging::GlobalPtr<imaging::PackedDib>> blank = imaging::CreateBlankDib(200, 200, 24);
        if (!blank)
            return;
        ok = set.InitSurfaceSet(1) &&
             set.CreateSurfaceFromDib(blank->get(), imaging::DibBits(blank->get()), nullptr);
        ok = ok && imaging::FillSurfaceRect(set, 0, RectXYWH{0, 0, 200, 200}, kBackground);
    }
    controls::SurfaceInfo Info() const {
        controls::SurfaceInfo info;
        const imaging::Surface* entry = set.Entry(0);
        info.dc = entry->dc;
        info.palette = entry->palette;
        info.header = entry->header;
        info.bits = entry->bits;
        info.bitmap = entry->bitmap;
        return info;
    }
    base::ColorRef Pixel(int32_t x, int32_t y) {
        (void)set.SelectSurface(0);
        base::Result<base::ColorRef> colour = imaging::PixelColor(set, x, y);
        return colour ? *colour : 0xFFFFFFFF;
    }

    imaging::SurfaceSet set;
    bool ok = false;
};

struct BarSizes {
    int32_t rulerWidth, rulerHeight, arrowWidth, arrowHeight, thumbWidth, thumbHeight;
};
constexpr BarSizes kVerticalBar{10, 100, 10, 10, 10, 20};
constexpr BarSizes kHorizontalBar{100, 10, 10, 10, 20, 14};

// Loads a bar into an engine that has the composite and sits at (kBarX, kBarY).
inline void LoadBar(controls::ScrollEngine& engine, Composite& composite, const BarSizes& sizes,
                    bool arrows = true) {
    ASSERT_TRUE(composite.ok);
    controls::SurfaceInfo info = composite.Info();
    engine.FaceSetSurface(&info);
    engine.FaceSetPosition(kBarX, kBarY);
    if (arrows) {
        ASSERT_EQ(engine.StoreFrame(Solid(sizes.arrowWidth, sizes.arrowHeight, kArrowColour), 0).Error(), 0);
        ASSERT_EQ(engine.StoreFrame(Solid(sizes.arrowWidth, sizes.arrowHeight, kArrowColour), 1).Error(), 0);
    }
    ASSERT_EQ(engine.StoreFrame(Solid(sizes.rulerWidth, sizes.rulerHeight, kRulerColour), 2).Error(), 0);
    ASSERT_EQ(engine.StoreFrame(Solid(sizes.thumbWidth, sizes.thumbHeight, kThumbColour), 3).Error(), 0);
    ASSERT_TRUE(engine.Ready());
}

} // namespace scroll_test
