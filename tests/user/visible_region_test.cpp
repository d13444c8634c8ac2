// The visible region of windows, and drawing through the window surface.
#include "platform/user/headless_backend.h"
#include "platform/user/window_surface.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

// Checks which part of a window counts as visible, and that filling that part leaves the pixels of
// other windows alone. Most tests build a small window tree, ask GetWindowSurface for a window's
// visible rectangles, and then either total them with AreaOf or fill them with FillVisible and
// probe single pixels. A child draws into the framebuffer of its top-level window and its
// rectangles are in that frame's coordinates, which is why one window's fill can be checked
// against another's. The last test follows a present call through to the backend.
int64_t AreaOf(const std::vector<RECT>& rects) {
    RectRegion region;
    for (const RECT& rect : rects)
        region.Add(rect);
    return region.Area();
}

// A failed lookup is recorded as a test failure but does not stop the test, so an empty list is
// returned instead of reading a result that is not there. A hidden window is a different case: its
// lookup succeeds and its list is empty.
std::vector<RECT> VisibleOf(HWND hwnd) {
    base::Result<WindowSurface> surface = GetWindowSurface(hwnd);
    EXPECT_TRUE(surface.Ok());
    return surface.Ok() ? surface->visibleRegion : std::vector<RECT>{};
}

// Fills the window's visible region the way a window device context draws.
void FillVisible(HWND hwnd, uint32_t pixel) {
    base::Result<WindowSurface> surface = GetWindowSurface(hwnd);
    // ASSERT_TRUE leaves only this helper; the calling test goes on.
    ASSERT_TRUE(surface.Ok());
    for (const RECT& rect : surface->visibleRegion)
        surface->framebuffer->Fill(rect, pixel);
}

class VisibleRegionTest : public WindowTest {};

TEST_F(VisibleRegionTest, SiblingsAboveAreCutOutAndChildrenWhenTheStyleSays) {
    for (bool clipChildren : {false, true}) {
        SCOPED_TRACE(clipChildren ? "clip children" : "no clip children");
        // SetUp runs once per test, not once per pass, so the second pass needs its own reset to
        // start without the first pass's windows.
        ResetWindowSystem();
        HWND top = CreateLogWindow(RECT{50, 50, 150, 150}, WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0));
        HWND below = CreateLogChild(top, RECT{10, 10, 50, 50}, WS_VISIBLE);
        HWND above = CreateLogChild(top, RECT{30, 30, 70, 70}, WS_VISIBLE);
        // Both children are 40 x 40. They share (30,30)-(50,50), 400 pixels, which belong to the
        // later child because it is on top.
        EXPECT_EQ(AreaOf(VisibleOf(below)), 1600 - 400);
        EXPECT_EQ(AreaOf(VisibleOf(above)), 1600);
        // With WS_CLIPCHILDREN the parent loses the union of its children: 1600 + 1600 - 400 =
        // 2800, which leaves 7200 of 10000.
        EXPECT_EQ(AreaOf(VisibleOf(top)), clipChildren ? 10000 - (1600 + 1600 - 400) : 10000);

        base::Result<WindowSurface> surface = GetWindowSurface(below);
        ASSERT_TRUE(surface.Ok());
        // The origin is counted from the top-level window's corner, not the screen's: (10,10)
        // although the window is at (60,60) on the screen.
        EXPECT_EQ(surface->origin, (POINT{10, 10}));
        EXPECT_EQ(surface->clientArea, (RECT{10, 10, 50, 50}));
        EXPECT_EQ(surface->framebuffer->Width(), 100);
    }
}

TEST_F(VisibleRegionTest, DrawingNeverCoversASiblingAboveNorAClippedChild) {
    HWND top = CreateLogWindow(RECT{0, 0, 40, 40}, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND below = CreateLogChild(top, RECT{0, 0, 20, 20}, WS_VISIBLE);
    HWND above = CreateLogChild(top, RECT{10, 10, 30, 30}, WS_VISIBLE);
    base::Result<WindowSurface> surface = GetWindowSurface(top);
    ASSERT_TRUE(surface.Ok());
    Framebuffer& pixels = *surface->framebuffer;
    pixels.Fill(pixels.Bounds(), 0xBBBBBB); // canary
    // The topmost window is filled first and the parent last. In the opposite order each later
    // fill would repaint the overlap and hide a region that was not cut out.
    FillVisible(above, 0x0000FF);
    FillVisible(below, 0xFF0000);
    FillVisible(top, 0x00FF00);
    struct Probe {
        const char* name;
        int x, y;
        uint32_t pixel;
    };
    const Probe probes[] = {
        {"below alone", 5, 5, 0xFF0000},     {"overlap stays with the window above", 15, 15, 0x0000FF},
        {"above alone", 25, 25, 0x0000FF},   {"parent outside children", 35, 5, 0x00FF00},
        {"parent corner", 39, 39, 0x00FF00},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(pixels.Pixel(probe.x, probe.y), probe.pixel);
    }
}

TEST_F(VisibleRegionTest, AChildClippedFromItsParentIsLeftOutOfTheParentsDrawingOnly) {
    HWND top = CreateLogWindow(RECT{0, 0, 40, 40}, WS_VISIBLE);
    HWND picture = CreateLogChild(top, RECT{10, 10, 30, 30}, WS_VISIBLE);
    HWND plain = CreateLogChild(top, RECT{0, 30, 10, 40}, WS_VISIBLE);
    // The parent has no WS_CLIPCHILDREN, so this extended style on the one child is all that keeps
    // the parent's fill off it.
    SetWindowLongPtr(picture, GWL_EXSTYLE, WS_EX_CLIPPEDFROMPARENT);
    base::Result<WindowSurface> surface = GetWindowSurface(top);
    ASSERT_TRUE(surface.Ok());
    Framebuffer& pixels = *surface->framebuffer;
    FillVisible(picture, 0x0000FF);
    FillVisible(plain, 0xFF0000);
    FillVisible(top, 0x00FF00);
    EXPECT_EQ(pixels.Pixel(20, 20), 0x0000FFu) << "the clipped child keeps its pixels";
    EXPECT_EQ(pixels.Pixel(5, 35), 0x00FF00u) << "a plain child is still drawn over";
    EXPECT_EQ(pixels.Pixel(35, 5), 0x00FF00u);
    EXPECT_EQ(AreaOf(VisibleOf(top)), 1600 - 400);

    ShowWindow(picture, SW_HIDE);
    EXPECT_EQ(AreaOf(VisibleOf(top)), 1600) << "a hidden child is not left out";
}

TEST_F(VisibleRegionTest, AncestorsClipAndHideTheirDescendants) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND panel = CreateLogChild(top, RECT{10, 10, 60, 60}, WS_VISIBLE);
    HWND inner = CreateLogChild(panel, RECT{40, 40, 80, 80}, WS_VISIBLE); // sticks out of the panel
    HWND cover = CreateLogChild(top, RECT{50, 50, 100, 100}, WS_VISIBLE); // above the panel
    // inner lies at (50,50)-(70,70) of the frame, cut to the panel (50..60) and then by the cover.
    EXPECT_EQ(AreaOf(VisibleOf(inner)), 0);
    ShowWindow(cover, SW_HIDE);
    // Without the cover, the piece of inner inside the panel is left: (50,50)-(60,60), 100 pixels.
    EXPECT_EQ(AreaOf(VisibleOf(inner)), 100);
    ShowWindow(panel, SW_HIDE);
    // inner was not hidden itself; a hidden ancestor is enough to empty its region.
    EXPECT_TRUE(VisibleOf(inner).empty());
    EXPECT_FALSE(GetWindowSurface(0x40FFFFFF).Ok());
}

TEST_F(VisibleRegionTest, PresentReachesTheBackendAtOnce) {
    HWND top = CreateLogWindow(RECT{0, 0, 30, 30}, WS_VISIBLE);
    HeadlessBackend* backend = ActiveHeadlessBackend();
    ASSERT_NE(backend, nullptr);
    uint64_t before = backend->Record(top)->presentCount;
    PresentWindowArea(top, RECT{5, 5, 50, 10});
    EXPECT_EQ(backend->Record(top)->presentCount, before + 1);
    // The right edge is cut from 50 to the window's width of 30.
    EXPECT_EQ(backend->Record(top)->lastPresented, (RECT{5, 5, 30, 10}));
}

} // namespace
} // namespace user::testing
