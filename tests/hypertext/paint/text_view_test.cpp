// The control's view over the engine, without a window: the paint anchor, the internal scroll
// bar's requests and what the view asks of its control.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/paint/text_view.h"
#include "hypertext/paint/vertical_positions.h"
#include "platform/user/constants.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::TextView;

// Writes the view's callbacks as strings, so a test can compare their order and number with one
// vector. SetScrollBar is the exception: it adds no entry and just keeps the last values, so a bar
// that moves without being redrawn does not show in the call lists.
class RecordingHost final : public hypertext::TextViewHost {
public:
    std::vector<std::string> calls;
    // Starts at -1, which is no line, so a test that expects 0 also proves that the view reported
    // a position.
    int32_t position = -1;
    int32_t maximum = -1;

    void SendRepaintRequest(const imaging::RectXYWH& area) override {
        calls.push_back("521 " + std::to_string(area.left) + "," + std::to_string(area.top) + "," +
                        std::to_string(area.width) + "," + std::to_string(area.height));
    }
    void UpdateWindow() override { calls.push_back("update window"); }
    void RepaintScrollBar() override { calls.push_back("repaint scroll bar"); }
    void ShowScrollBar(bool shown) override {
        calls.push_back(shown ? "show scroll bar" : "hide scroll bar");
    }
    void SetScrollBar(int32_t minimum, int32_t max, int32_t pos) override {
        maximum = max;
        position = pos;
    }
};

// Ten lines, three shown.
struct ViewFixture {
    // The order of the members matters: view is built from engine and host, so both must be
    // declared before it. A line is 16 pixels high, so three take 48 of the 50 pixels, and a width
    // of 24 has no room for a second word, which puts each word on its own line.
    TestEngine engine{24, 50};
    RecordingHost host;
    TextView view{*engine, host, 16, 24};
    ViewFixture() { engine.Load(DocumentBuilder("l0 l1 l2 l3 l4 l5 l6 l7 l8 l9")); }
    int32_t Top() const { return (*engine).Layout().topLine; }
    int32_t Bottom() const { return (*engine).Layout().bottomLine; }
};

TEST(TextView, TheScrollBarRequestsMoveTheView) {
    using namespace user;
    struct Row {
        const char* name;
        int32_t startTop;
        int request;
        int32_t track;
        int32_t top;
        int32_t bottom;
    } rows[] = {
        {"line up", 3, SB_LINEUP, 0, 2, 4},
        {"line up at the top", 0, SB_LINEUP, 0, 0, 2},
        {"line down", 3, SB_LINEDOWN, 0, 4, 6},
        {"line down at the last line", 9, SB_LINEDOWN, 0, 9, 9},
        {"page up: the old top becomes the bottom", 6, SB_PAGEUP, 0, 5, 6},
        {"page up at the top", 0, SB_PAGEUP, 0, 0, 2},
        {"page down: the old bottom becomes the top", 3, SB_PAGEDOWN, 0, 5, 7},
        {"page down with the last line shown goes to it", 7, SB_PAGEDOWN, 0, 9, 9},
        {"page down when only the last line is shown", 9, SB_PAGEDOWN, 0, 9, 9},
        {"thumb track", 0, SB_THUMBTRACK, 4, 4, 6},
        {"thumb position past the end", 0, SB_THUMBPOSITION, 99, 9, 9},
        {"end of scrolling changes nothing", 2, SB_ENDSCROLL, 0, 2, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row, so no row starts from the anchor or bar position that the
        // row before it left.
        ViewFixture fixture;
        fixture.view.SetTopLine(row.startTop);
        fixture.view.OnVerticalScroll(row.request, row.track);
        EXPECT_EQ(fixture.Top(), row.top);
        EXPECT_EQ(fixture.Bottom(), row.bottom);
        EXPECT_EQ(fixture.host.position, row.top);
    }
}

TEST(TextView, ScrollBarRequestsNeedRunModeAndAFormattedText) {
    ViewFixture fixture;
    fixture.view.SetRunMode(false);
    fixture.view.OnVerticalScroll(user::SB_LINEDOWN, 0);
    EXPECT_EQ(fixture.Top(), 0);
    // Run mode is back on, so in the second half the missing text is the one reason left for the
    // request to do nothing. Without a document the top line is -1, and the request must leave it
    // there.
    fixture.view.SetRunMode(true);
    (*fixture.engine).FreeDocument();
    fixture.view.OnVerticalScroll(user::SB_LINEDOWN, 0);
    EXPECT_EQ(fixture.Top(), -1);
}

TEST(TextView, PageDownNeverGoesBackWhenNothingFits) {
    TestEngine engine(24, 10);
    RecordingHost host;
    TextView view(*engine, host, 16, 24);
    ASSERT_TRUE(engine.Load(DocumentBuilder("l0 l1 l2 l3")));
    view.SetTopLine(2);
    EXPECT_EQ(engine->Layout().bottomLine, 1);
    view.OnVerticalScroll(user::SB_PAGEDOWN, 0);
    EXPECT_EQ(engine->Layout().topLine, 3);
}

TEST(TextView, OnABackdropTheAnchorKeepsTheViewThroughEveryRecomposition) {
    ViewFixture fixture;
    fixture.view.SetOnBackdrop(true);
    fixture.view.SetControlRect(imaging::RectXYWH{100, 50, 24, 50});
    fixture.view.SetTopLine(6);
    // The setup calls above may have been recorded too; clearing here leaves just what the page up
    // causes.
    fixture.host.calls.clear();
    fixture.view.OnVerticalScroll(user::SB_PAGEUP, 0);
    // Positioned at once without drawing, then painted when the backdrop asks.
    EXPECT_EQ(fixture.Top(), 5);
    EXPECT_EQ(fixture.host.calls,
              (std::vector<std::string>{"repaint scroll bar", "521 100,50,24,50", "repaint scroll bar"}));
    // Page up fixes the old top line at the bottom, so the anchor is held by its bottom end.
    EXPECT_EQ(fixture.view.Anchor().end, hypertext::AnchorEnd::Bottom);
    // Another control makes the backdrop recompose: the view stays, drawn twice.
    hypertext::ScrollToTop(*fixture.engine, 0, hypertext::Draw::No);
    fixture.view.PaintAtAnchor();
    EXPECT_EQ(fixture.Top(), 5);
    EXPECT_EQ(fixture.Bottom(), 6);
    // Painting again from the same anchor must not let the view drift.
    fixture.view.PaintAtAnchor();
    EXPECT_EQ(fixture.Top(), 5);

    // Character anchors follow the character.
    fixture.view.SetTopIndex(12); // "l4"
    fixture.view.PaintAtAnchor();
    EXPECT_EQ(fixture.Top(), 4);
    fixture.view.SetBottomIndex(22); // "l7"
    EXPECT_EQ(fixture.Bottom(), 7);
    fixture.view.SetBottomLine(3);
    EXPECT_EQ(fixture.Top(), 2);
    EXPECT_EQ(fixture.Bottom(), 3);
}

TEST(TextView, ScrollMovesTheTopLineAndTheAnchorFollows) {
    ViewFixture fixture;
    fixture.view.SetTopLine(1);
    EXPECT_EQ(fixture.view.Scroll(-3), 1);
    EXPECT_EQ(fixture.Top(), 0);
    EXPECT_EQ(fixture.view.Scroll(4), 4);
    EXPECT_EQ(fixture.view.Anchor().topLine, 4);
    EXPECT_EQ(fixture.view.Scroll(0), 0);
    // The smallest 32-bit value has no positive counterpart in 32 bits, so negating it directly
    // would overflow. The result is still the 4 lines there were above.
    EXPECT_EQ(fixture.view.Scroll(-2147483647 - 1), 4);
    EXPECT_EQ(fixture.Top(), 0);
}

TEST(TextView, RepaintRequestsFollowUpdatesAndWhereTheControlSits) {
    ViewFixture fixture;
    // Stand-alone: the window is updated.
    fixture.host.calls.clear();
    fixture.view.RequestRepaint();
    EXPECT_EQ(fixture.host.calls, (std::vector<std::string>{"repaint scroll bar", "update window"}));
    // Nothing while Updates is off.
    fixture.view.SetUpdates(false);
    fixture.host.calls.clear();
    fixture.view.RequestRepaint();
    // The new top line is taken even with updates off, as the bar position of 2 checked below
    // shows; what is missing is the window update.
    fixture.view.SetTopLine(2);
    EXPECT_TRUE(fixture.host.calls.size() == 1 && fixture.host.calls[0] == "repaint scroll bar");
    fixture.view.SetUpdates(true);

    // On a backdrop the request leaves out the scroll bar when it is shown.
    fixture.view.SetOnBackdrop(true);
    fixture.view.SetControlRect(imaging::RectXYWH{10, 20, 60, 50});
    fixture.view.SetClientWidth(60);
    fixture.host.calls.clear();
    fixture.view.SetScrollbar(true);
    EXPECT_TRUE(fixture.view.ScrollbarShown());
    EXPECT_EQ(fixture.host.calls,
              (std::vector<std::string>{"show scroll bar", "521 10,20,44,50", "repaint scroll bar"}));
    // The maximum is the index of the last line, 9, not the count of 10.
    EXPECT_EQ(fixture.host.maximum, 9);
    EXPECT_EQ(fixture.host.position, 2);

    // Too narrow for the text and the bar: the bar hides.
    fixture.host.calls.clear();
    // Beside the 16-pixel bar, 39 leaves 23 pixels for the text, which is too few. With the least
    // width lowered to 20, the same 39 pixels are enough and the bar returns without another
    // change of size.
    fixture.view.SetClientWidth(39);
    EXPECT_FALSE(fixture.view.ScrollbarShown());
    EXPECT_EQ(fixture.host.calls, (std::vector<std::string>{"hide scroll bar"}));
    fixture.view.SetLeastWidth(20);
    EXPECT_TRUE(fixture.view.ScrollbarShown());

    // A load puts line 0 at the top and the bar at 0.
    fixture.view.AfterLoad();
    EXPECT_EQ(fixture.view.Anchor().topLine, 0);
    EXPECT_EQ(fixture.host.position, 0);
}

} // namespace
} // namespace hypertext_test
