// The colours page's sample on a small 24-bit surface: the back colour (a system colour drawn as
// the scheme's), the word in the text colour, and a link's bevel in light and shadow with its fill.
#include "hypertext/property_pages/colors_sample.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"

#include <gtest/gtest.h>

namespace hypertext {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 40;

class SampleSurface {
public:
    SampleSurface() {
        gdi::BitmapInfo info;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = kHeight;
        info.bmiHeader.biBitCount = 24;
        m_dc = gdi::CreateCompatibleDC(gdi::HDC());
        void* bits = nullptr;
        m_bitmap = gdi::CreateDIBSection(m_dc, info, gdi::DIB_RGB_COLORS, &bits);
        m_old = gdi::SelectObject(m_dc, m_bitmap);
    }
    ~SampleSurface() {
        gdi::SelectObject(m_dc, m_old);
        gdi::DeleteObject(m_bitmap);
        gdi::DeleteDC(m_dc);
    }
    gdi::HDC Dc() const { return m_dc; }
    base::ColorRef At(int x, int y) const { return gdi::GetPixel(m_dc, x, y); }
    int Count(base::ColorRef colour) const {
        return CountWhere([colour](base::ColorRef pixel) { return pixel == colour; });
    }
    template <class Test> int CountWhere(Test test) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }

private:
    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HGDIOBJ m_old;
};

constexpr gdi::Rect kArea{0, 0, kWidth, kHeight};

TEST(ColorsSample, TheWordInTheTextColourOnTheBackColourWithoutABevel) {
    SampleSurface surface;
    DrawColorsSample(surface.Dc(), kArea, SampleColours{0x80000005, 0x0000C0, std::nullopt});
    base::ColorRef window = gdi::GetSysColor(base::COLOR_WINDOW);
    EXPECT_EQ(surface.At(0, 0), window);
    EXPECT_EQ(surface.At(kWidth - 1, kHeight - 1), window);
    // The glyphs' edges are smoothed: their pixels lean to the text colour's red.
    EXPECT_GT(surface.CountWhere([window](base::ColorRef pixel) {
        return pixel != window && base::RedOf(pixel) > base::GreenOf(pixel) + 40;
    }),
              20);
    // Centred: the middle column lies inside the word's extent, the edges outside it.
    EXPECT_EQ(surface.At(4, kHeight / 2), window);
    EXPECT_EQ(surface.At(kWidth - 5, kHeight / 2), window);
}

TEST(ColorsSample, ALinkColourDrawsABevelOfThreePixelsAroundTheWordWithItsFill) {
    SampleSurface surface;
    constexpr base::ColorRef kBack = 0xFFFFFF;
    constexpr SampleLink kLink{0x00FF00, 0xFF0000, 0x000080};
    DrawColorsSample(surface.Dc(), kArea, SampleColours{kBack, 0x000000, kLink});
    EXPECT_EQ(surface.At(0, 0), kBack);
    int middle = kHeight / 2;
    int first = 0;
    while (first < kWidth && surface.At(first, middle) == kBack)
        ++first;
    int last = kWidth - 1;
    while (last > 0 && surface.At(last, middle) == kBack)
        --last;
    ASSERT_LT(first, last);
    for (int step = 0; step < kColorsSampleBevel; ++step) {
        EXPECT_EQ(surface.At(first + step, middle), kLink.light) << step;
        EXPECT_EQ(surface.At(last - step, middle), kLink.shadow) << step;
    }
    EXPECT_NE(surface.At(first + kColorsSampleBevel, middle), kLink.light);
    EXPECT_GT(surface.Count(kLink.fill), 20);
    EXPECT_GT(surface.CountWhere([&kLink](base::ColorRef pixel) {
        return pixel != kBack && pixel != kLink.fill && pixel != kLink.light && pixel != kLink.shadow;
    }),
              20); // the word over the fill
}

} // namespace
} // namespace hypertext
