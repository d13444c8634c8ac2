#pragma once
// The fixture of the composition engine's tests: an engine with a 64 x 48 composite on a 24-bit
// display, a fake clock, a 64 x 48 "window" (a memory context on a 24-bit section) that
// presentations go to, and talk children that paint solid colours.

#include "controls/backdrop/backdrop_engine.h"
#include "imaging/blits/surface_ops.h"
#include "platform/base/clock.h"
#include "platform/base/display.h"
#include "platform/gdi/gdi.h"
#include "tests/support/talk_child/talk_child.h"

#include <gtest/gtest.h>

#include <memory>

namespace backdrop_test {

using controls::RectXYWH;
using talk_child::TalkChild;

constexpr base::ColorRef kRed = 0x0000FF;
constexpr base::ColorRef kGreen = 0x00FF00;
constexpr base::ColorRef kBlue = 0xFF0000;
constexpr base::ColorRef kGrey = 0x808080;
constexpr base::ColorRef kCanary = 0xBBBBBB;

// A target for presentations: a 24-bit section in a memory context, filled with the canary.
class Screen {
public:
    Screen(int32_t width, int32_t height) : m_width(width), m_height(height) {
        m_dc = gdi::CreateCompatibleDC(gdi::HDC());
        gdi::BitmapInfoHeader header;
        header.biWidth = width;
        header.biHeight = height;
        header.biBitCount = 24;
        void* bits = nullptr;
        m_bitmap = gdi::CreateDIBSection(m_dc, &header, 0, &bits);
        m_old = gdi::SelectObject(m_dc, m_bitmap);
        Fill(kCanary);
    }
    ~Screen() {
        gdi::SelectObject(m_dc, m_old);
        gdi::DeleteObject(m_bitmap);
        gdi::DeleteDC(m_dc);
    }
    void Fill(base::ColorRef colour) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        gdi::FillRect(m_dc, gdi::Rect{0, 0, m_width, m_height}, brush);
        gdi::DeleteObject(brush);
    }
    gdi::HDC Dc() const { return m_dc; }
    base::ColorRef Pixel(int32_t x, int32_t y) const { return gdi::GetPixel(m_dc, x, y) & 0xFFFFFF; }

private:
    int32_t m_width;
    int32_t m_height;
    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HBITMAP m_old;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<controls::BackdropEngine>();
        engine->SetUpdates(1);
        engine->SetBackColor(kGrey);
        ASSERT_EQ(engine->CreateComposite(64, 48).Error(), 0);
    }
    void TearDown() override { engine.reset(); }

    // The composite's pixel (what the backdrop shows).
    base::ColorRef Composite(int32_t x, int32_t y) {
        (void)engine->Surfaces().SelectSurface(controls::kCompositeEntry);
        base::Result<base::ColorRef> colour = imaging::PixelColor(engine->Surfaces(), x, y);
        EXPECT_TRUE(colour.Ok());
        return colour.Ok() ? *colour & 0xFFFFFF : 0xFFFFFF;
    }
    void Attach(TalkChild* child, RectXYWH rect, int32_t zLevel, int32_t visible = 1, gdi::HDC dc = {}) {
        controls::ChildState state{child, &rect, zLevel, visible, 0, 0};
        engine->AttachChild(dc, state);
    }
    void RecomposeAll() {
        RectXYWH whole = engine->CompositeRect();
        engine->RepaintBackdrop(screen.Dc(), &whole);
    }

    base::DisplayDescription display{};
    base::ScopedDisplay scopedDisplay{display};
    base::FakeClock clock{5000};
    base::ScopedClock scopedClock{clock};
    // Transitions pace themselves by the clock: every reading moves it on.
    bool stepping = (clock.SetStepPerRead(1), true);
    Screen screen{64, 48};
    std::unique_ptr<controls::BackdropEngine> engine;
};

} // namespace backdrop_test
