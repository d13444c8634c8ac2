// The tab strip: items, selection by click and by key with the parent's say, the page area, and
// how the selected tab is drawn.
#include "tests/user/controls/controls_fixture.h"
#include "tests/user/controls/key_strokes.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Drives a tab strip through its TCM_ messages, mouse clicks and key strokes, and checks the
// selection, the geometry and the drawn pixels. The parent's WM_NOTIFY handler writes each notice
// down with the selection at that moment and can refuse a change, so the list shows both the order
// of the notices and when the selection really moved. Tests that read pixels first bring the
// window up to date, then read its surface.
constexpr int kStripId = 50;

class TabStripTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        strip = Make(kTabStripClass, WS_TABSTOP, RECT{10, 10, 290, 190}, kStripId);
        // Messages other than WM_NOTIFY get nullopt, which means the handler has no answer of its
        // own for them.
        log.SetHandler(parent, [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_NOTIFY)
                return std::nullopt;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            EXPECT_EQ(header->hwndFrom, strip);
            EXPECT_EQ(header->idFrom, static_cast<uintptr_t>(kStripId));
            // Current() asks the strip while it is still sending the notice, so "changing" carries
            // the old index and "change" the new one: a move from 0 to 2 gives "changing 0",
            // "change 2".
            notices.push_back(header->code == TCN_SELCHANGING ? "changing " + Current()
                                                              : "change " + Current());
            // A result of 1 to TCN_SELCHANGING keeps the old tab; the result for TCN_SELCHANGE is
            // 0 whatever refuse says.
            return header->code == TCN_SELCHANGING && refuse ? 1 : 0;
        });
    }
    // The default index of 1000 lies past the end, and the strip then appends the tab; the result
    // is the index it really got.
    int Add(const char* text, LPARAM param, int at = 1000) {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = text;
        item.lParam = param;
        return static_cast<int>(
            SendMessage(strip, TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
    }
    std::string Current() const { return std::to_string(SendMessage(strip, TCM_GETCURSEL, 0, 0)); }
    // The rectangle is in the strip's own client coordinates, so its centre can go straight to
    // Click.
    RECT TabRect(int index) const {
        RECT rect;
        EXPECT_TRUE(
            SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    POINT Centre(const RECT& rect) const {
        return POINT{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
    }

    HWND strip = 0;
    std::vector<std::string> notices;
    bool refuse = false;
};

TEST_F(TabStripTest, ItemsKeepTextAndDataAndTheFirstIsSelected) {
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(Add("General", 11), 0);
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Add("Colors", 22), 1);
    // Inserting at 0 shifts "General" from 0 to 1, and the selected index follows it; "Colors" is
    // now at 2.
    EXPECT_EQ(Add("Font", 33, 0), 0); // in front: the selection moves with its tab
    EXPECT_EQ(SendMessage(strip, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), 1);
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    ASSERT_TRUE(SendMessage(strip, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.pszText, "Colors");
    EXPECT_EQ(item.lParam, 22);
    EXPECT_FALSE(SendMessage(strip, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&item)));
    // Selecting by message tells nobody; a tab not there is refused.
    EXPECT_EQ(SendMessage(strip, TCM_SETCURSEL, 2, 0), 1);
    // A refused index gives -1 and leaves the selection at 2, where the call before had put it.
    EXPECT_EQ(SendMessage(strip, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(notices.empty());
    // Taking a tab away before the selection moves it; taking the selected one leaves none.
    EXPECT_TRUE(SendMessage(strip, TCM_DELETEITEM, 0, 0));
    // Removing tab 0 moves the selected "Colors" from 2 to 1, so the next deletion takes the
    // selected tab itself.
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(SendMessage(strip, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_TRUE(SendMessage(strip, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(strip, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabStripTest, ClicksAndKeysAskTheParentFirst) {
    Add("General", 0);
    Add("Colors", 0);
    Add("Font", 0);
    Click(strip, Centre(TabRect(2)));
    // The click must leave the focus on the strip, since the strokes further down go to the
    // focused window.
    EXPECT_EQ(GetFocus(), strip);
    EXPECT_THAT(notices, ElementsAre("changing 0", "change 2"));
    // A click on the selected tab changes nothing.
    notices.clear();
    Click(strip, Centre(TabRect(2)));
    EXPECT_TRUE(notices.empty());
    // Keys: Left, Home, End; Right at the last tab stays.
    struct Case {
        const char* keys;
        const char* selected;
    };
    // The rows go on from each other, starting at tab 2: Left to 1, Home to 0, End to 2, and Right
    // stays at 2.
    const Case cases[] = {{"Left", "1"}, {"Home", "0"}, {"End", "2"}, {"Right", "2"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.keys);
        InjectStrokes(row.keys, Pump);
        EXPECT_EQ(Current(), row.selected);
    }
    // Three moves give three pairs; Right at the last tab adds nothing, not even a question to the
    // parent.
    EXPECT_THAT(notices,
                ElementsAre("changing 2", "change 1", "changing 1", "change 0", "changing 0", "change 2"));
    // The parent may keep the tab it has.
    notices.clear();
    // Now the click and the key each ask once and are refused, so two "changing 2" notices come
    // with no "change" after them.
    refuse = true;
    Click(strip, Centre(TabRect(0)));
    InjectStrokes("Left", Pump);
    EXPECT_EQ(Current(), "2");
    EXPECT_THAT(notices, ElementsAre("changing 2", "changing 2"));
}

TEST_F(TabStripTest, PagesGoBelowTheTabsAndTheRectAdjustsBothWays) {
    Add("General", 0);
    // This local hides the member of the same name, hence this->strip below. It holds the
    // control's rectangle in the parent's coordinates, while TabRect counts from the strip's
    // corner, so strip.top is added to compare them.
    RECT strip{10, 10, 290, 190};
    RECT page = strip;
    SendMessage(this->strip, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&page));
    EXPECT_GT(page.left, strip.left);
    EXPECT_GE(page.top, strip.top + TabRect(0).bottom);
    EXPECT_LT(page.right, strip.right);
    EXPECT_LT(page.bottom, strip.bottom);
    RECT back = page;
    // A wParam of 0 turns the strip's rectangle into the page area and 1 goes the other way; the
    // round trip must lose no pixel.
    SendMessage(this->strip, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back, strip);
}

TEST_F(TabStripTest, TabsTooWideForTheStripAreNarrowedToFit) {
    // The strip is 280 px wide, so twelve tabs get about 23 px each at most, too little for this
    // title.
    for (int index = 0; index < 12; ++index)
        Add("A rather long page title", index);
    RECT client;
    GetClientRect(strip, &client);
    int previousRight = 0;
    for (int index = 0; index < 12; ++index) {
        RECT tab = TabRect(index);
        // Starting from 0, each tab must begin at or after the end of the one before, so narrowing
        // may not make them overlap.
        EXPECT_GE(tab.left, previousRight);
        EXPECT_GT(tab.Width(), 0);
        previousRight = tab.right;
    }
    EXPECT_LE(previousRight, client.right);
}

TEST_F(TabStripTest, TheSelectedTabStandsTallerAndJoinsThePanel) {
    Add("General", 0);
    Add("Colors", 0);
    UpdateWindow(strip);
    base::Result<WindowSurface> surface = GetWindowSurface(strip);
    ASSERT_TRUE(surface.Ok());
    // Takes client coordinates; the surface's origin is added because the framebuffer is addressed
    // from its own corner.
    auto pixel = [&](int x, int y) {
        return surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y);
    };
    RECT selected = TabRect(0);
    RECT other = TabRect(1);
    int middle = (selected.left + selected.right) / 2;
    // The selected tab's top edge is two pixels above the others'.
    EXPECT_EQ(pixel(middle, selected.top - 2), PixelFromColorRef(GetSysColor(base::COLOR_BTNHIGHLIGHT)));
    // The same height above the other tab is still background; that tab's highlight starts at its
    // own top.
    EXPECT_EQ(pixel((other.left + other.right) / 2, other.top - 2),
              PixelFromColorRef(GetSysColor(base::COLOR_BTNFACE)));
    EXPECT_EQ(pixel((other.left + other.right) / 2, other.top),
              PixelFromColorRef(GetSysColor(base::COLOR_BTNHIGHLIGHT)));
    // Below the selected tab the panel's top edge is open; below the other it is drawn.
    EXPECT_EQ(pixel(middle, selected.bottom), PixelFromColorRef(GetSysColor(base::COLOR_BTNFACE)));
    EXPECT_EQ(pixel((other.left + other.right) / 2, other.bottom),
              PixelFromColorRef(GetSysColor(base::COLOR_BTNHIGHLIGHT)));
}

} // namespace
} // namespace user::testing
