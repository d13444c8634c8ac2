// Window device contexts: drawing through the drawing layer lands in the framebuffer at the
// window's place, never over a sibling above, and over children only where the parent's style
// allows.
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/user/headless_backend.h"
#include "platform/user/paint.h"
#include "platform/user/window_dc.h"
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

TEST_F(WindowDcTest, ReleaseShowsTheDrawingAndAFrameLaterDrawingShowsAsItGoes) {
    HWND top = CreateLogWindow(RECT{0, 0, 20, 20}, WS_VISIBLE);
    HeadlessBackend* backend = ActiveHeadlessBackend();
    ASSERT_NE(backend, nullptr);
    uint64_t start = backend->Record(top)->presentCount;
    HDC dc = GetDC(top);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(base::Rgb(9, 9, 9));
    gdi::FillRect(dc, gdi::Rect{0, 0, 5, 5}, brush);
    EXPECT_EQ(backend->Record(top)->presentCount, start); // within one frame: not yet
    clock.Advance(10);                                    // the caller waits between two steps
    gdi::FillRect(dc, gdi::Rect{5, 5, 10, 10}, brush);
    EXPECT_GT(backend->Record(top)->presentCount, start);
    uint64_t stepped = backend->Record(top)->presentCount;
    ReleaseDC(top, dc);
    EXPECT_EQ(backend->Record(top)->presentCount, stepped + 1);
    EXPECT_EQ(backend->Record(top)->lastPresented, (RECT{0, 0, 20, 20}));
    gdi::DeleteObject(gdi::HGDIOBJ(brush.value));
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
