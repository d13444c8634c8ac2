// DrawText layout with the fake metrics font (advance 8, cell 16, ascent 12; each glyph inks
// columns 0..6 of its cell from 10 pixels above the baseline to the baseline).

#include <gtest/gtest.h>

#include "gdi/test_surface.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "support/gdi/fake_metrics_font.h"

namespace {

using gdi_test::Format;
using gdi_test::TestSurface;

class GdiDrawText : public ::testing::Test {
protected:
    // The face name selects the fake font, and the negative height asks for a character height of
    // 16 rather than a cell height.
    GdiDrawText() : m_surface(Format::Bgr24, 64, 48) {
        gdi::LogFont logFont;
        logFont.SetFaceName(gdi_support::kFakeMetricsFace);
        logFont.lfHeight = -16;
        m_font = gdi::CreateFontIndirect(logFont);
        m_old = gdi::SelectObject(m_surface.Dc(), m_font);
        // An opaque background would paint whole cells, and Ink() would then measure cells instead
        // of glyphs.
        gdi::SetBkMode(m_surface.Dc(), gdi::TRANSPARENT);
    }
    ~GdiDrawText() override {
        gdi::SelectObject(m_surface.Dc(), m_old);
        gdi::DeleteObject(m_font);
    }
    // The rectangle is taken by value, so DrawText writes the measured size into a copy and the
    // caller's stays as it was. DT_CALCRECT makes the call measure without drawing. The optional
    // height receives DrawText's return value.
    gdi::Rect Measure(std::string_view text, gdi::Rect rect, uint32_t format, int32_t* height = nullptr) {
        int32_t result = gdi::DrawText(m_surface.Dc(), text, &rect, format | gdi::DT_CALCRECT);
        if (height)
            *height = result;
        return rect;
    }
    int InkLeft() const { return Ink().left; }
    // Finds the bounding box of the pixels that differ from the canary, with right and bottom one
    // past the last inked pixel. On an untouched surface the box stays inverted, with left at
    // INT32_MAX and right at INT32_MIN, so a comparison with real coordinates fails.
    gdi::Rect Ink() const {
        gdi::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int y = 0; y < m_surface.Height(); ++y)
            for (int x = 0; x < m_surface.Width(); ++x)
                if (m_surface.Raw(x, y) != m_surface.Canary()) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }

    // Members are built in this order and destroyed in reverse, so the fake font is in place
    // before the constructor creates m_font and outlives the surface.
    gdi_support::ScopedFakeMetricsFont m_fake;
    TestSurface m_surface;
    gdi::HFONT m_font;
    gdi::HFONT m_old;
};

TEST_F(GdiDrawText, TheFakeFontHasItsFixedMetrics) {
    gdi::TextMetric metrics;
    ASSERT_TRUE(gdi::GetTextMetrics(m_surface.Dc(), &metrics));
    EXPECT_EQ(metrics.tmHeight, 16);
    EXPECT_EQ(metrics.tmDescent, 4);
    EXPECT_EQ(metrics.tmAscent, 12);
    gdi::Size extent;
    ASSERT_TRUE(gdi::GetTextExtentPoint32(m_surface.Dc(), "abc", &extent));
    EXPECT_EQ(extent, (gdi::Size{24, 16}));
    EXPECT_EQ(gdi::GetTextFace(m_surface.Dc()), gdi_support::kFakeMetricsFace);
}

TEST_F(GdiDrawText, CalcRectMeasures) {
    struct Row {
        const char* name;
        const char* text;
        int32_t width;
        uint32_t format;
        gdi::Rect expected;
    };
    // With 8 pixels per character, "aaa bbb" is 56 wide: it fits a width of 60 or of exactly 56,
    // and "ccc" moves to a second line. A word wider than the rectangle is not split but widens
    // the result to 80. In single-line mode the line end takes no width, so "a", "b", "b" give 24.
    // A lone ampersand takes no cell and a doubled one takes one cell, unless DT_NOPREFIX counts
    // both.
    const Row rows[] = {
        {"one line", "abc", 100, gdi::DT_SINGLELINE, {0, 0, 24, 16}},
        {"centred keeps left",
         "abc",
         100,
         gdi::DT_SINGLELINE | gdi::DT_CENTER | gdi::DT_VCENTER,
         {0, 0, 24, 16}},
        {"wrapped", "aaa bbb ccc", 60, gdi::DT_WORDBREAK, {0, 0, 56, 32}},
        {"exact fit", "aaa bbb", 56, gdi::DT_WORDBREAK, {0, 0, 56, 16}},
        {"long word", "abcdefghij kl", 40, gdi::DT_WORDBREAK, {0, 0, 80, 32}},
        {"line ends", "a\r\nbb\nccc", 100, gdi::DT_LEFT, {0, 0, 24, 48}},
        {"single ignores line ends", "a\r\nbb", 100, gdi::DT_SINGLELINE, {0, 0, 24, 16}},
        {"prefix", "&File", 100, gdi::DT_SINGLELINE, {0, 0, 32, 16}},
        {"double ampersand", "a&&b", 100, gdi::DT_SINGLELINE, {0, 0, 24, 16}},
        {"no prefix", "a&&b", 100, gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, {0, 0, 32, 16}},
        {"empty single", "", 100, gdi::DT_SINGLELINE, {0, 0, 0, 16}},
        {"blanks at a break vanish", "aa    bb", 40, gdi::DT_WORDBREAK, {0, 0, 16, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t height = 0;
        // The bottom of 10 is less than one cell, so an expected height of 16 or more must come
        // from the text and not from the input.
        gdi::Rect rect = Measure(row.text, gdi::Rect{0, 0, row.width, 10}, row.format, &height);
        EXPECT_EQ(rect, row.expected);
        // Empty text still measures one cell high in the rectangle, but the return value is 0; the
        // comparison contributes that factor of 0 or 1.
        EXPECT_EQ(height, row.expected.Height() * (row.text[0] != 0));
    }
}

TEST_F(GdiDrawText, HorizontalAlignment) {
    struct Row {
        const char* name;
        uint32_t format;
        int left;
    };
    // The rectangle is 40 wide and "ab" takes 16. Centring puts half of the spare 24 on the left,
    // giving 4 + 12 = 16; right alignment gives 28.
    const Row rows[] = {{"left", gdi::DT_LEFT, 4},
                        {"centre", gdi::DT_CENTER, 4 + (40 - 16) / 2},
                        {"right", gdi::DT_RIGHT, 44 - 16}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Restores the canary bytes, since Ink() would otherwise merge the glyphs of the previous
        // row into its box.
        std::memset(m_surface.Bits(), 0xBB, static_cast<size_t>(m_surface.Stride()) * m_surface.Height());
        gdi::Rect rect{4, 0, 44, 16};
        EXPECT_EQ(gdi::DrawText(m_surface.Dc(), "ab", &rect, row.format | gdi::DT_SINGLELINE), 16);
        gdi::Rect ink = Ink();
        EXPECT_EQ(ink.left, row.left);
        EXPECT_EQ(ink.right, row.left + 15); // two cells less the last blank column
        EXPECT_EQ(ink.top, 2);
        EXPECT_EQ(ink.bottom, 12);
    }
}

TEST_F(GdiDrawText, VerticalCentreAndBottomOnOneLine) {
    gdi::Rect rect{0, 0, 64, 40};
    // The return value runs from the rectangle's top to the bottom of the text: centring leaves
    // (40 - 16) / 2 = 12 above, plus the 16 of the cell makes 28.
    EXPECT_EQ(gdi::DrawText(m_surface.Dc(), "a", &rect, gdi::DT_SINGLELINE | gdi::DT_VCENTER), 28);
    EXPECT_EQ(Ink().top, 12 + 2);
    std::memset(m_surface.Bits(), 0xBB, static_cast<size_t>(m_surface.Stride()) * m_surface.Height());
    EXPECT_EQ(gdi::DrawText(m_surface.Dc(), "a", &rect, gdi::DT_SINGLELINE | gdi::DT_BOTTOM), 40);
    EXPECT_EQ(Ink().bottom, 40 - 4);
}

TEST_F(GdiDrawText, WrappedLinesStackByTheCellHeight) {
    gdi::Rect rect{0, 0, 60, 48};
    EXPECT_EQ(gdi::DrawText(m_surface.Dc(), "aaa bbb ccc", &rect, gdi::DT_WORDBREAK), 32);
    gdi::Rect ink = Ink();
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.bottom, 16 + 12);
    // The wider first line decides this: 56 less the blank last column of its final cell.
    EXPECT_EQ(ink.right, 55);
    // The second line starts at the left with "ccc".
    EXPECT_NE(m_surface.Raw(0, 16 + 5), m_surface.Canary());
    // Column 24 is the first one after the three cells of "ccc", and row 21 lies within the second
    // line's ink, so a longer line would show here.
    EXPECT_EQ(m_surface.Raw(24, 16 + 5), m_surface.Canary());
}

TEST_F(GdiDrawText, PrefixUnderlinesItsCharacter) {
    gdi::Rect rect{0, 0, 64, 16};
    // The ampersand takes no cell, so "b" covers columns 8 to 15. Column 15 is blank in the glyph,
    // and row 13 lies below the ink, so what is found there is the underline.
    gdi::DrawText(m_surface.Dc(), "a&bc", &rect, gdi::DT_SINGLELINE);
    // Under "b" (second cell), one row below the baseline at 12.
    for (int x = 8; x < 16; ++x)
        EXPECT_NE(m_surface.Raw(x, 13), m_surface.Canary()) << x;
    EXPECT_EQ(m_surface.Raw(3, 13), m_surface.Canary());
    EXPECT_EQ(m_surface.Raw(17, 13), m_surface.Canary());
}

TEST_F(GdiDrawText, ClipsToTheRectangleUnlessNoClip) {
    gdi::Rect rect{0, 0, 12, 16};
    gdi::DrawText(m_surface.Dc(), "abcd", &rect, gdi::DT_SINGLELINE);
    EXPECT_EQ(Ink().right, 12);
    // No reset is needed between the two draws, because the second covers more than the first:
    // four cells end at 32, less one blank column.
    gdi::DrawText(m_surface.Dc(), "abcd", &rect, gdi::DT_SINGLELINE | gdi::DT_NOCLIP);
    EXPECT_EQ(Ink().right, 31);
}

TEST_F(GdiDrawText, ExpandTabsToEightAverageWidths) {
    // The tab moves from 8 to the stop at 8 * 8 = 64, and "b" adds 8. Without DT_EXPANDTABS the
    // tab adds no width, leaving two cells.
    gdi::Rect rect = Measure("a\tb", gdi::Rect{0, 0, 200, 16}, gdi::DT_SINGLELINE | gdi::DT_EXPANDTABS);
    EXPECT_EQ(rect.right, 64 + 8);
    rect = Measure("a\tb", gdi::Rect{0, 0, 200, 16}, gdi::DT_SINGLELINE);
    EXPECT_EQ(rect.right, 16);
}

} // namespace
