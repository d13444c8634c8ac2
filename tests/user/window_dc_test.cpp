// Window device contexts: drawing through the drawing layer lands in the framebuffer at the
// window's place, never over a sibling above, and over children only where the parent's style
// allows.
#include <map>
#include <memory>

#include "platform/gdi/blit.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/user/headless_backend.h"
#include "platform/user/paint.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_system.h"
#include "tests/gdi/test_surface.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

constexpr uint32_t kCanary = 0xBBBBBB;

// Fills the window's whole client area through a window DC.
void PaintThroughDc(HWND hwnd, base::ColorRef colour) {
    HDC dc = GetDC(hwnd);
    ASSERT_TRUE(dc);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_TRUE(gdi::FillRect(dc, gdi::Rect{client.left, client.top, client.right, client.bottom}, brush));
    gdi::DeleteObject(gdi::HGDIOBJ(brush.value));
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
}

class WindowDcTest : public WindowTest {
protected:
    Framebuffer& PixelsOf(HWND hwnd) {
        base::Result<WindowSurface> surface = GetWindowSurface(hwnd);
        EXPECT_TRUE(surface.Ok());
        m_keep = surface->framebuffer;
        return *m_keep;
    }
    std::shared_ptr<Framebuffer> m_keep;
};

TEST_F(WindowDcTest, SiblingsAboveAndClippedChildrenAreNeverDrawnOver) {
    struct Probe {
        int x, y;
        uint32_t clipChildren; // expected pixel when the parent has WS_CLIPCHILDREN
        uint32_t plain;        // and when it has not
    };
    // Parent 60x40 at (100, 100); `below` (0,0)-(30,30); `above` (20,10)-(50,40) on top of it.
    const Probe probes[] = {
        {5, 5, 0xFF0000, 0x00FF00},   // below alone
        {25, 15, 0x0000FF, 0x00FF00}, // overlap: the window above keeps it
        {45, 35, 0x0000FF, 0x00FF00}, // above alone
        {55, 5, 0x00FF00, 0x00FF00},  // parent only
    };
    for (bool clipChildren : {true, false}) {
        SCOPED_TRACE(clipChildren ? "clip children" : "no clip children");
        ResetWindowSystem();
        HWND top =
            CreateLogWindow(RECT{100, 100, 160, 140}, WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0));
        HWND below = CreateLogChild(top, RECT{0, 0, 30, 30}, WS_VISIBLE);
        HWND above = CreateLogChild(top, RECT{20, 10, 50, 40}, WS_VISIBLE);
        Framebuffer& pixels = PixelsOf(top);
        pixels.Fill(pixels.Bounds(), kCanary);
        PaintThroughDc(above, base::Rgb(0, 0, 255));
        PaintThroughDc(below, base::Rgb(255, 0, 0));
        PaintThroughDc(top, base::Rgb(0, 255, 0));
        for (const Probe& probe : probes) {
            SCOPED_TRACE(::testing::Message() << probe.x << "," << probe.y);
            EXPECT_EQ(pixels.Pixel(probe.x, probe.y), clipChildren ? probe.clipChildren : probe.plain);
        }
    }
}

TEST_F(WindowDcTest, DrawsAtTheWindowsClientOriginAndFollowsItsMoves) {
    HWND top = CreateLogWindow(RECT{0, 0, 50, 50}, WS_VISIBLE);
    HWND panel = CreateLogChild(top, RECT{10, 10, 40, 40}, WS_VISIBLE);
    HWND spot = CreateLogChild(panel, RECT{5, 5, 10, 10}, WS_VISIBLE);
    Framebuffer& pixels = PixelsOf(top);
    pixels.Fill(pixels.Bounds(), kCanary);
    HDC dc = GetDC(spot);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(base::Rgb(1, 2, 3));
    ASSERT_TRUE(gdi::FillRect(dc, gdi::Rect{0, 0, 1, 1}, brush));
    EXPECT_EQ(pixels.Pixel(15, 15), 0x010203u);
    EXPECT_EQ(pixels.Pixel(14, 15), kCanary);
    // Drawing outside the window's client area is cut off.
    ASSERT_TRUE(gdi::FillRect(dc, gdi::Rect{-5, -5, 100, 0}, brush));
    EXPECT_EQ(pixels.Pixel(15, 14), kCanary);
    // A DC kept across a move draws where the window is now.
    MoveWindow(panel, 20, 20, 30, 30, false);
    ASSERT_TRUE(gdi::FillRect(dc, gdi::Rect{0, 0, 1, 1}, brush));
    EXPECT_EQ(pixels.Pixel(25, 25), 0x010203u);
    // And nothing once the window is hidden.
    ShowWindow(spot, SW_HIDE);
    gdi::FillRect(dc, gdi::Rect{1, 1, 2, 2}, brush);
    EXPECT_EQ(pixels.Pixel(26, 26), kCanary);
    gdi::DeleteObject(gdi::HGDIOBJ(brush.value));
    EXPECT_EQ(ReleaseDC(top, dc), 0); // not that window's
    EXPECT_EQ(ReleaseDC(spot, dc), 1);
    EXPECT_EQ(ReleaseDC(spot, dc), 0);
    EXPECT_FALSE(GetDC(0x40FFFFFF));
}

// A backend with a screen of its own: what is presented is copied out of the framebuffer, so
// the screen shows only what was presented.
class ScreenCopyBackend final : public Backend {
public:
    const char* Name() const override { return "screen-copy"; }
    void Present(HWND window, const Framebuffer& framebuffer, const RECT& area) override {
        Framebuffer& screen =
            m_screens.try_emplace(window, framebuffer.Width(), framebuffer.Height()).first->second;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                screen.Row(y)[x] = framebuffer.Pixel(x, y);
        ++presentCount;
        lastPresented = area;
    }
    uint32_t ScreenPixel(HWND window, int x, int y) const {
        auto found = m_screens.find(window);
        return found == m_screens.end() ? 0 : found->second.Pixel(x, y);
    }
    uint64_t presentCount = 0;
    RECT lastPresented;

private:
    std::map<HWND, Framebuffer> m_screens;
};

TEST_F(WindowDcTest, EachDrawingCallReachesTheScreenBeforeReleaseDc) {
    ResetWindowSystem();
    auto owned = std::make_unique<ScreenCopyBackend>();
    ScreenCopyBackend* backend = owned.get();
    ASSERT_TRUE(InstallBackend(std::move(owned)).Ok());
    HWND top = CreateLogWindow(RECT{0, 0, 20, 20}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{4, 4, 16, 16}, WS_VISIBLE);
    HDC dc = GetDC(child);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(base::Rgb(9, 8, 7));
    uint64_t before = backend->presentCount;
    // No time passes between the steps, as when a transition draws its steps back to back.
    ASSERT_TRUE(gdi::FillRect(dc, gdi::Rect{0, 0, 2, 2}, brush));
    EXPECT_EQ(backend->ScreenPixel(top, 4, 4), 0x090807u);
    EXPECT_EQ(backend->lastPresented, (RECT{4, 4, 6, 6})); // just the area drawn
    EXPECT_EQ(gdi::SetPixel(dc, 5, 5, base::Rgb(1, 2, 3)), base::Rgb(1, 2, 3));
    EXPECT_EQ(backend->ScreenPixel(top, 9, 9), 0x010203u);
    EXPECT_EQ(backend->presentCount, before + 2);
    // Drawing clipped away entirely shows nothing.
    ASSERT_TRUE(gdi::FillRect(dc, gdi::Rect{-10, -10, -5, -5}, brush));
    EXPECT_EQ(backend->presentCount, before + 2);
    // Everything drawn is already on the screen: releasing shows nothing more.
    EXPECT_EQ(ReleaseDC(child, dc), 1);
    EXPECT_EQ(backend->presentCount, before + 2);
    gdi::DeleteObject(gdi::HGDIOBJ(brush.value));
    ResetWindowSystem();
    ASSERT_TRUE(InstallBackend(std::make_unique<HeadlessBackend>()).Ok());
}

TEST_F(WindowDcTest, ASmallUpdatePresentsASmallArea) {
    // A 640 x 480 window whose top-right corner is covered by a sibling window above it (the
    // newer sibling is on top).
    HWND top = CreateLogWindow(RECT{0, 0, 640, 480}, WS_VISIBLE);
    HWND backdrop = CreateLogChild(top, RECT{0, 0, 640, 480}, WS_VISIBLE);
    HWND cover = CreateLogChild(top, RECT{600, 0, 640, 40}, WS_VISIBLE);
    ASSERT_TRUE(IsWindow(cover));
    DispatchPendingMessages();
    HeadlessBackend* backend = ActiveHeadlessBackend();
    ASSERT_NE(backend, nullptr);
    // A 64 x 64 picture in a memory DC, as a backdrop's composite would hand over.
    gdi_test::TestSurface picture(gdi_test::Format::Bgr24, 64, 64);
    struct Case {
        const char* name;
        int x, y;
        uint64_t pixels; // presented by the copy and its release together
    };
    const Case cases[] = {
        {"in the open", 100, 200, 64 * 64},
        {"half under the cover", 570, 10, 64 * 64 - 34 * 30}, // 600-634 x 10-40 is covered
        {"past the window's edge", 610, 450, 30 * 30},        // 610-640 x 450-480 is inside
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const uint64_t before = backend->Record(top)->presentedPixels;
        HDC dc = GetDC(backdrop);
        ASSERT_TRUE(gdi::BitBlt(dc, row.x, row.y, 64, 64, picture.Dc(), 0, 0, gdi::SRCCOPY));
        EXPECT_EQ(ReleaseDC(backdrop, dc), 1);
        const uint64_t presented = backend->Record(top)->presentedPixels - before;
        EXPECT_EQ(presented, row.pixels);
    }
}

TEST_F(WindowDcTest, PaintDcIsClippedToTheAreaBeingPainted) {
    HWND top = CreateLogWindow(RECT{0, 0, 40, 40}, WS_VISIBLE);
    DispatchPendingMessages();
    Framebuffer& pixels = PixelsOf(top);
    pixels.Fill(pixels.Bounds(), kCanary);
    RECT area{10, 10, 20, 20};
    InvalidateRect(top, &area, false);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(top, &paint);
    ASSERT_TRUE(dc);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(base::Rgb(0, 0, 255));
    gdi::FillRect(dc, gdi::Rect{0, 0, 40, 40}, brush);
    EndPaint(top, paint);
    gdi::DeleteObject(gdi::HGDIOBJ(brush.value));
    EXPECT_EQ(pixels.Pixel(15, 15), 0x0000FFu);
    EXPECT_EQ(pixels.Pixel(5, 5), kCanary);
    EXPECT_EQ(pixels.Pixel(20, 20), kCanary);
}

} // namespace
} // namespace user::testing
