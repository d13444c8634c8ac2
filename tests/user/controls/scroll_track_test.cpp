// The standard scroll bar's requests (lines, pages and thumb tracking, with auto-repeat on the
// program's clock) and the track bar's moves.
#include "platform/user/controls/control_constants.h"
#include "platform/user/system_metrics.h"
#include "tests/user/controls/controls_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

class ScrollBarTest : public ControlTest {
protected:
    // A vertical bar 16 x 116: arrows of 16, a track of 84 between them.
    HWND MakeBar(int minimum, int maximum, UINT page) {
        HWND bar = Make(kScrollBarClass, SBS_VERT, RECT{10, 10, 10 + kScrollBarSize, 126}, 0);
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = minimum;
        info.nMax = maximum;
        info.nPage = page;
        info.nPos = minimum;
        SetScrollInfo(bar, SB_CTL, info, true);
        log.Clear();
        return bar;
    }
    static ScrollNotice V(int request, int position = 0) {
        return ScrollNotice{WM_VSCROLL, request, position};
    }
};

TEST_F(ScrollBarTest, ArrowsRepeatWhileHeldAndTheBarNeverMovesItself) {
    HWND bar = MakeBar(0, 10, 0);
    Press(bar, POINT{8, 110}); // the down arrow
    EXPECT_THAT(ScrollNotices(), ElementsAre(V(SB_LINEDOWN)));
    clock.Advance(399);
    Pump();
    EXPECT_EQ(ScrollNotices().size(), 1u);
    clock.Advance(1); // 400 ms: the first repeat, then every 50 ms
    Pump();
    clock.Advance(50);
    Pump();
    Release(bar, POINT{8, 110});
    EXPECT_THAT(ScrollNotices(),
                ElementsAre(V(SB_LINEDOWN), V(SB_LINEDOWN), V(SB_LINEDOWN), V(SB_ENDSCROLL)));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    // After the release nothing repeats.
    clock.Advance(500);
    Pump();
    EXPECT_EQ(ScrollNotices().size(), 4u);
}

TEST_F(ScrollBarTest, PagesRepeatUntilTheThumbReachesThePointer) {
    HWND bar = MakeBar(0, 100, 10);
    // Track 16..100 (84 px), thumb 84 * 10 / 101 = 8 px at the top.
    Press(bar, POINT{8, 40});
    for (int tick = 0; tick < 20; ++tick) {
        clock.Advance(50);
        Pump();
        // The parent follows the requests, as the text control does.
        const std::vector<ScrollNotice> notices = ScrollNotices();
        if (!notices.empty() && notices.back().request == SB_PAGEDOWN) {
            SetScrollPos(bar, SB_CTL, GetScrollPos(bar, SB_CTL) + 10, true);
            log.Clear();
        }
    }
    Release(bar, POINT{8, 40});
    // The thumb (8 px over 76 px of travel for positions 0..91) stops under the pointer at y 40.
    int position = GetScrollPos(bar, SB_CTL);
    EXPECT_GE(position, 20);
    EXPECT_LE(position, 30);
    EXPECT_EQ(ScrollNotices().back(), V(SB_ENDSCROLL));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndReleasesAtTheTrackPosition) {
    HWND bar = MakeBar(0, 84 - 16, 0);
    // Thumb of 16 px (the arrow's length) over 68 px of travel: one position a pixel.
    Press(bar, POINT{8, 20});
    MoveTo(bar, POINT{8, 30});
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
    EXPECT_EQ(info.nTrackPos, 10);
    EXPECT_EQ(info.nPos, 0);
    MoveTo(bar, POINT{8, 500}); // far past the end: the last position
    Release(bar, POINT{8, 500});
    EXPECT_THAT(ScrollNotices(), ElementsAre(V(SB_THUMBTRACK, 10), V(SB_THUMBTRACK, 68),
                                             V(SB_THUMBPOSITION, 68), V(SB_ENDSCROLL)));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(ScrollBarTest, RangePageAndPositionAreKeptInBounds) {
    HWND bar = MakeBar(0, 9, 0);
    struct Case {
        const char* name;
        UINT mask;
        int minimum, maximum;
        UINT page;
        int position;
        int expectedPosition;
        UINT expectedPage;
    };
    const Case cases[] = {
        {"position past the end", SIF_POS, 0, 0, 0, 50, 9, 0},
        {"below the start", SIF_POS, 0, 0, 0, -5, 0, 0},
        {"a page lowers the last position", SIF_PAGE | SIF_POS, 0, 0, 4, 9, 6, 4},
        {"a page larger than the range", SIF_PAGE, 0, 0, 50, 0, 0, 10},
        {"a new range moves the position in", SIF_RANGE | SIF_PAGE | SIF_POS, 5, 7, 0, 0, 5, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SCROLLINFO info;
        info.fMask = row.mask;
        info.nMin = row.minimum;
        info.nMax = row.maximum;
        info.nPage = row.page;
        info.nPos = row.position;
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, info, false), row.expectedPosition);
        SCROLLINFO read;
        read.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
        EXPECT_EQ(read.nPos, row.expectedPosition);
        EXPECT_EQ(read.nPage, row.expectedPage);
    }
    int minimum = -1, maximum = -1;
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 9, false));
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 9);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 4, false), 5); // the previous position
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
    EXPECT_FALSE(GetScrollRange(parent, SB_CTL, &minimum, &maximum)); // not a scroll bar
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionSaysAndGrowsWithThePage) {
    HWND bar = MakeBar(0, 83, 42); // track 84 px: a thumb of 84 * 42 / 84 = 42 px
    base::Result<WindowSurface> surface = GetWindowSurface(bar);
    ASSERT_TRUE(surface.Ok());
    auto pixel = [&](int y) {
        return surface->framebuffer->Pixel(surface->origin.x + 8, surface->origin.y + y);
    };
    const uint32_t face = PixelFromColorRef(GetSysColor(base::COLOR_BTNFACE));
    const uint32_t track = PixelFromColorRef(GetSysColor(base::COLOR_SCROLLBAR));
    UpdateWindow(bar);
    EXPECT_EQ(pixel(16 + 20), face);     // inside the thumb at the top
    EXPECT_EQ(pixel(16 + 60), track);    // the track below it
    SetScrollPos(bar, SB_CTL, 42, true); // the last position: the thumb at the bottom
    UpdateWindow(bar);
    EXPECT_EQ(pixel(16 + 20), track);
    EXPECT_EQ(pixel(16 + 60), face);
}

TEST_F(ScrollBarTest, AnotherWindowTakingTheCaptureEndsThePressWithoutReports) {
    HWND bar = MakeBar(0, 10, 0);
    Press(bar, POINT{8, 3});
    SetCapture(parent);
    clock.Advance(1000);
    Pump();
    EXPECT_THAT(ScrollNotices(), ElementsAre(V(SB_LINEUP)));
    ReleaseCapture();
}

class TrackBarTest : public ControlTest {
protected:
    static ScrollNotice H(int request, int position = 0) {
        return ScrollNotice{WM_HSCROLL, request, position};
    }
};

TEST_F(TrackBarTest, DragKeysAndPagesMoveTheThumbAndReport) {
    // 271 px wide: 8 px margins leave 255 px of travel for LinkType 0..255, a position a pixel.
    HWND track = Make(kTrackBarClass, TBS_HORZ, RECT{10, 10, 281, 40}, 229);
    SendMessage(track, TBM_SETRANGE, 1, MAKELPARAM(0, 255));
    EXPECT_EQ(SendMessage(track, TBM_GETRANGEMAX, 0, 0), 255);
    log.Clear();
    Press(track, POINT{8, 15}); // on the thumb at position 0
    MoveTo(track, POINT{58, 15});
    Release(track, POINT{58, 15});
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 50);
    Key(VK_RIGHT);
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 51);
    Key(VK_END);
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 255);
    Click(track, POINT{20, 15}); // left of the thumb: a page (255 / 5) back
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 204);
    EXPECT_THAT(ScrollNotices(),
                ElementsAre(H(TB_THUMBTRACK, 50), H(TB_THUMBPOSITION, 50), H(TB_ENDTRACK), H(TB_LINEDOWN),
                            H(TB_ENDTRACK), H(TB_BOTTOM), H(TB_ENDTRACK), H(TB_PAGEUP), H(TB_ENDTRACK)));
    // Setting the position reports nothing and stays in the range.
    log.Clear();
    SendMessage(track, TBM_SETPOS, 1, 300);
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 255);
    SendMessage(track, TBM_SETPOS, 1, -4);
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 0);
    EXPECT_TRUE(ScrollNotices().empty());
}

} // namespace
} // namespace user::testing
