// Invalidation, WM_PAINT, erasing and UpdateWindow.
#include "platform/base/display.h"
#include "platform/user/paint.h"
#include "platform/user/window_surface.h"
#include "tests/user/window_test_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

class PaintTest : public WindowTest {};

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndOnlyOnce) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{10, 10, 50, 50}, WS_VISIBLE);
    log.Clear();
    EXPECT_GT(DispatchPendingMessages(), 0);
    std::vector<HWND> painted;
    for (const LoggedMessage& entry : log.Entries()) {
        if (entry.message == WM_PAINT)
            painted.push_back(entry.hwnd);
    }
    // The child lies on top of the parent's area, so a parent that painted later could draw over
    // it.
    EXPECT_THAT(painted, ElementsAre(top, child));
    log.Clear();
    EXPECT_EQ(DispatchPendingMessages(), 0);
    EXPECT_FALSE(GetQueueStatus(QS_PAINT));
}

TEST_F(PaintTest, InvalidateReachesChildrenUnlessTheParentClipsThem) {
    for (bool clipChildren : {false, true}) {
        SCOPED_TRACE(clipChildren ? "clip children" : "no clip children");
        ResetWindowSystem();
        HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0));
        HWND child = CreateLogChild(top, RECT{10, 10, 50, 50}, WS_VISIBLE);
        DispatchPendingMessages();
        RECT area{0, 0, 20, 20};
        InvalidateRect(top, &area, false);
        RECT update;
        EXPECT_TRUE(GetUpdateRect(top, &update, false));
        EXPECT_EQ(update, area);
        EXPECT_EQ(GetUpdateRect(child, &update, false), !clipChildren);
        if (!clipChildren) {
            // The update rectangle is in the child's own client coordinates: the area up to (20,
            // 20) in the parent, less the child's offset of (10, 10), leaves (0, 0) to (10, 10).
            EXPECT_EQ(update, (RECT{0, 0, 10, 10}));
        }
    }
}

TEST_F(PaintTest, UpdateWindowPaintsNowAndHiddenWindowsWait) {
    HWND top = CreateLogWindow(RECT{0, 0, 100, 100}, WS_VISIBLE);
    HWND child = CreateLogChild(top, RECT{10, 10, 50, 50});
    DispatchPendingMessages();
    log.Clear();
    InvalidateRect(top, nullptr, true);
    InvalidateRect(child, nullptr, true);
    ASSERT_TRUE(UpdateWindow(top));
    // WM_ERASEBKGND comes second because BeginPaint sends it from inside the handling of WM_PAINT.
    EXPECT_THAT(Messages(top), ElementsAre(WM_PAINT, WM_ERASEBKGND));
    EXPECT_TRUE(Messages(child).empty()); // hidden: its update region waits
    EXPECT_TRUE(GetUpdateRect(child, nullptr, false));
    ShowWindow(child, SW_SHOW);
    // Updating the parent is enough: the child is visible now, and its waiting region is painted
    // along with it.
    UpdateWindow(top);
    EXPECT_THAT(Messages(child, {WM_PAINT}), ElementsAre(WM_PAINT));
}

TEST_F(PaintTest, AWindowThatDoesNotPaintCannotKeepTheLoopBusy) {
    HWND top = CreateLogWindow(RECT{0, 0, 10, 10}, WS_VISIBLE);
    log.SetHandler(top, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT)
            return 0; // no BeginPaint
        return std::nullopt;
    });
    InvalidateRect(top, nullptr, false);
    // WM_PAINT is made anew as long as an update region is left. If the region stayed after a
    // handler that ignores it, this call would not return; the bound of 10 leaves room for other
    // messages.
    EXPECT_LT(DispatchPendingMessages(), 10);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, false));
}

TEST_F(PaintTest, BeginPaintErasesWithTheClassBackground) {
    WNDCLASS filled;
    filled.lpszClassName = "Filled";
    // A class background may be a system colour index plus one, which keeps index 0 apart from
    // having no background.
    filled.hbrBackground = base::COLOR_BTNFACE + 1;
    filled.lpfnWndProc = DefWindowProc;
    ASSERT_NE(RegisterClass(filled), 0);
    HWND top = CreateWindowEx(0, "Filled", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0);
    HWND child = CreateLogChild(top, RECT{0, 0, 10, 10}, WS_VISIBLE);
    base::Result<WindowSurface> surface = GetWindowSurface(top);
    ASSERT_TRUE(surface.Ok());
    // A marker colour, so that erased pixels can be told from untouched ones.
    surface->framebuffer->Fill(surface->framebuffer->Bounds(), 0xBBBBBB);
    InvalidateRect(top, nullptr, true);
    // With nothing left to paint in the child, only the parent's erase can change the pixel at (5,
    // 5).
    ValidateRect(child, nullptr);
    DispatchPendingMessages();
    // A COLORREF keeps red in its lowest byte, so it has to be converted before it is compared
    // with a framebuffer pixel.
    const uint32_t face = PixelFromColorRef(base::CurrentDisplay()->systemColours[base::COLOR_BTNFACE]);
    EXPECT_EQ(surface->framebuffer->Pixel(15, 15), face);
    // The parent has no WS_CLIPCHILDREN, so its erase covers the child's area too.
    EXPECT_EQ(surface->framebuffer->Pixel(5, 5), face);
    // A class cannot be unregistered while a window of it exists, so the window goes first.
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClass("Filled"));
}

TEST_F(PaintTest, PaintStructTellsWhetherErasingIsLeft) {
    HWND top = CreateLogWindow(RECT{0, 0, 40, 40}, WS_VISIBLE);
    DispatchPendingMessages();
    PAINTSTRUCT paint;
    RECT area{5, 6, 15, 16};
    InvalidateRect(top, &area, true);
    BeginPaint(top, &paint);
    EXPECT_TRUE(paint.fErase); // the log window's class has no background
    EXPECT_EQ(paint.rcPaint, area);
    // Taken between BeginPaint and EndPaint: with the paint clip, the visible region is cut down
    // to the area being painted.
    base::Result<WindowSurface> surface = GetWindowSurface(top, SurfaceClip::Paint);
    ASSERT_TRUE(surface.Ok());
    ASSERT_EQ(surface->visibleRegion.size(), 1u);
    EXPECT_EQ(surface->visibleRegion[0], area);
    EndPaint(top, paint);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, false));
}

} // namespace
} // namespace user::testing
