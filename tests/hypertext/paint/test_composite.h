#pragma once
// A stand-in for a backdrop's composite: a section at the display's depth made the way the
// backdrop makes its composite, every byte a 0xBB canary, so a test sees exactly which pixels
// painting touched.

#include "hypertext/engine/engine_surfaces.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/stock_palette.h"
#include "imaging/surfaces/surface_set.h"

#include <cstring>
#include <stdexcept>

namespace hypertext_test {

class TestComposite {
public:
    TestComposite(int32_t width, int32_t height) : m_width(width), m_height(height) {
        if (!m_set.InitSurfaceSet(1))
            throw std::runtime_error("no surface set");
        imaging::PackedDib model{};
        model.bmiHeader.biSize = 40;
        model.bmiHeader.biWidth = width;
        model.bmiHeader.biHeight = height;
        model.bmiHeader.biPlanes = 1;
        model.bmiHeader.biBitCount = 24;
        base::Result<imaging::GlobalPtr<imaging::RgbQuad>> table = imaging::StockPaletteTable();
        imaging::GlobalPtr<imaging::RgbQuad> owned = table ? std::move(table).Value() : nullptr;
        if (!m_set.CreateSurfaceFromDib(&model, nullptr, owned.get()))
            throw std::runtime_error("no composite");
        const imaging::Surface& entry = *m_set.Entry(0);
        std::memset(entry.bits, 0xBB, Stride() * static_cast<size_t>(height));
    }

    hypertext::BackdropSurface Surface() const {
        const imaging::Surface& entry = *m_set.Entry(0);
        return hypertext::BackdropSurface{entry.dc, entry.palette, entry.header, entry.bits, entry.bitmap};
    }
    gdi::HDC Dc() const { return m_set.Entry(0)->dc; }
    int32_t Depth() const { return imaging::DibDepth(m_set.Entry(0)->header); }
    size_t Stride() const { return static_cast<size_t>(imaging::DibRowStride(m_set.Entry(0)->header)); }
    // True while no byte of the pixel was written.
    bool Untouched(int32_t x, int32_t y) const {
        const uint8_t* row = m_set.Entry(0)->bits + Stride() * static_cast<size_t>(m_height - 1 - y);
        size_t bytes = static_cast<size_t>(Depth() / 8);
        for (size_t i = 0; i < bytes; ++i) {
            if (row[static_cast<size_t>(x) * bytes + i] != 0xBB)
                return false;
        }
        return true;
    }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    imaging::SurfaceSet m_set;
    int32_t m_width;
    int32_t m_height;
};

} // namespace hypertext_test
