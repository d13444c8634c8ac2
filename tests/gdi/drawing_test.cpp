// Fills, rectangles with pens, polygons with the fill rule, lines and single pixels.

#include <gtest/gtest.h>

#include "gdi/test_surface.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"

namespace {

using gdi_test::Format;
using gdi_test::TestSurface;

// GetStockObject returns an untyped handle; this rewraps its value as a brush handle. Stock
// objects need no deletion, so the tests leave them selected.
gdi::HBRUSH Stock(gdi::StockObject which) {
    return gdi::HBRUSH(gdi::GetStockObject(which).value);
}
gdi::HPEN StockPen(gdi::StockObject which) {
    return gdi::HPEN(gdi::GetStockObject(which).value);
}

TEST(GdiDrawing, FillRectExcludesRightAndBottomAtEveryDepth) {
    // Runs the same fill through an indexed, two 16-bit and one 24-bit format. Black is raw 0 in
    // each, so one set of expectations serves them all.
    for (Format format : {Format::Index8, Format::Rgb555, Format::Rgb565, Format::Bgr24}) {
        SCOPED_TRACE(gdi_test::Name(format));
        TestSurface surface(format, 5, 4);
        ASSERT_TRUE(gdi::FillRect(surface.Dc(), gdi::Rect{1, 1, 4, 3}, Stock(gdi::BLACK_BRUSH)));
        EXPECT_EQ(surface.Picture(), ".....\n.###.\n.###.\n.....\n");
        EXPECT_EQ(surface.Raw(1, 1), 0u);
        EXPECT_EQ(gdi::GetPixel(surface.Dc(), 2, 2), 0u);
    }
}

TEST(GdiDrawing, FillRectTakesASystemColourIndexPlusOne) {
    TestSurface surface(Format::Bgr24, 2, 1);
    // The handle's value is not an object but a system colour index plus one. The offset keeps
    // index 0 distinct from a null handle.
    ASSERT_TRUE(gdi::FillRect(surface.Dc(), gdi::Rect{0, 0, 1, 1}, gdi::HBRUSH(base::COLOR_BTNFACE + 1)));
    EXPECT_EQ(gdi::GetPixel(surface.Dc(), 0, 0), base::CurrentDisplay()->systemColours[base::COLOR_BTNFACE]);
}

TEST(GdiDrawing, RectangleWithOnePixelPenAndBrush) {
    TestSurface surface(Format::Bgr24, 6, 5);
    gdi::HBRUSH white = Stock(gdi::WHITE_BRUSH);
    gdi::SelectObject(surface.Dc(), white);
    gdi::SelectObject(surface.Dc(), StockPen(gdi::BLACK_PEN));
    ASSERT_TRUE(gdi::Rectangle(surface.Dc(), 1, 0, 5, 4));
    // The picture marks changed pixels whatever their colour, so the white inside looks the same
    // as the black outline. The pixel checks below tell the two apart.
    EXPECT_EQ(surface.Picture(), ".####.\n.####.\n.####.\n.####.\n......\n");
    EXPECT_EQ(gdi::GetPixel(surface.Dc(), 1, 0), 0u);
    EXPECT_EQ(gdi::GetPixel(surface.Dc(), 4, 3), 0u);
    EXPECT_EQ(gdi::GetPixel(surface.Dc(), 2, 1), 0xFFFFFFu);
    EXPECT_EQ(gdi::GetPixel(surface.Dc(), 3, 2), 0xFFFFFFu);
}

TEST(GdiDrawing, NullPenFillsOnePixelLessAndNullBrushOnlyOutlines) {
    TestSurface filled(Format::Bgr24, 5, 5);
    gdi::SelectObject(filled.Dc(), StockPen(gdi::NULL_PEN));
    gdi::SelectObject(filled.Dc(), Stock(gdi::BLACK_BRUSH));
    // With no outline the last row and column of the rectangle stay unpainted, so 0,0,4,4 fills 3
    // by 3 pixels.
    ASSERT_TRUE(gdi::Rectangle(filled.Dc(), 0, 0, 4, 4));
    EXPECT_EQ(filled.Picture(), "###..\n###..\n###..\n.....\n.....\n");

    // No pen is selected here, so the outline comes from the pen the context starts with.
    TestSurface outlined(Format::Bgr24, 5, 5);
    gdi::SelectObject(outlined.Dc(), Stock(gdi::NULL_BRUSH));
    ASSERT_TRUE(gdi::Rectangle(outlined.Dc(), 0, 0, 5, 5));
    EXPECT_EQ(outlined.Picture(), "#####\n#...#\n#...#\n#...#\n#####\n");
}

TEST(GdiDrawing, InsideFramePenStaysInsideTheRectangle) {
    TestSurface surface(Format::Rgb565, 9, 9);
    // Both pixels of the pen's width fall inside the rectangle 1,1,8,8: rows 1 and 2 at the top, 6
    // and 7 at the bottom, leaving a gap of 3 by 3. The red 0x0000FF is stored as 0xF800, the top
    // five bits of a 565 pixel.
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_INSIDEFRAME, 2, 0x0000FF);
    gdi::SelectObject(surface.Dc(), pen);
    gdi::SelectObject(surface.Dc(), Stock(gdi::NULL_BRUSH));
    ASSERT_TRUE(gdi::Rectangle(surface.Dc(), 1, 1, 8, 8));
    EXPECT_EQ(surface.Picture(), ".........\n"
                                 ".#######.\n"
                                 ".#######.\n"
                                 ".##...##.\n"
                                 ".##...##.\n"
                                 ".##...##.\n"
                                 ".#######.\n"
                                 ".#######.\n"
                                 ".........\n");
    EXPECT_EQ(surface.Raw(2, 2), 0xF800u);
    // A plain wide pen is centred on the outline and reaches outside.
    TestSurface centred(Format::Bgr24, 9, 9);
    // Three wide and centred on the edge at 2, this pen covers 1 to 3, so (1,1) is black although
    // it lies outside the rectangle. The opposite edge at 6 covers 5 to 7, which leaves (4,4)
    // untouched.
    gdi::HPEN wide = gdi::CreatePen(gdi::PS_SOLID, 3, 0);
    gdi::SelectObject(centred.Dc(), wide);
    gdi::SelectObject(centred.Dc(), Stock(gdi::NULL_BRUSH));
    ASSERT_TRUE(gdi::Rectangle(centred.Dc(), 2, 2, 7, 7));
    EXPECT_EQ(centred.Raw(1, 1), 0u);
    EXPECT_EQ(centred.Raw(4, 4), centred.Canary());
    // Stock pens take the place of the created ones, so neither is still selected when it is
    // deleted.
    gdi::SelectObject(surface.Dc(), StockPen(gdi::BLACK_PEN));
    gdi::SelectObject(centred.Dc(), StockPen(gdi::BLACK_PEN));
    gdi::DeleteObject(pen);
    gdi::DeleteObject(wide);
}

TEST(GdiDrawing, PolygonExcludesRightAndBottomEdges) {
    TestSurface surface(Format::Index8, 6, 6);
    gdi::SelectObject(surface.Dc(), StockPen(gdi::NULL_PEN));
    gdi::SelectObject(surface.Dc(), Stock(gdi::BLACK_BRUSH));
    const gdi::Point square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    ASSERT_TRUE(gdi::Polygon(surface.Dc(), square));
    EXPECT_EQ(surface.Picture(), "......\n.####.\n.####.\n.####.\n......\n......\n");
    // A triangle: each row covers the pixels whose centres lie inside.
    TestSurface triangle(Format::Bgr24, 6, 4);
    gdi::SelectObject(triangle.Dc(), StockPen(gdi::NULL_PEN));
    gdi::SelectObject(triangle.Dc(), Stock(gdi::BLACK_BRUSH));
    // The slanted edge is at x = 6 - 1.5y. Taken at the row centres 0.5, 1.5, 2.5 and 3.5 it lies
    // at 5.25, 3.75, 2.25 and 0.75, which has 5, 4, 2 and 1 pixel centres to its left.
    const gdi::Point points[] = {{0, 0}, {6, 0}, {0, 4}};
    ASSERT_TRUE(gdi::Polygon(triangle.Dc(), points));
    EXPECT_EQ(triangle.Picture(), "#####.\n####..\n##....\n#.....\n");
}

TEST(GdiDrawing, PolygonFillModes) {
    // A five-pointed star drawn in one stroke: its centre is outside by the alternate rule and
    // inside by the winding rule.
    const gdi::Point star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {gdi::ALTERNATE, gdi::WINDING}) {
        SCOPED_TRACE(mode);
        TestSurface surface(Format::Bgr24, 20, 20);
        gdi::SelectObject(surface.Dc(), StockPen(gdi::NULL_PEN));
        gdi::SelectObject(surface.Dc(), Stock(gdi::BLACK_BRUSH));
        // The call returns the mode it replaces. Each pass makes a new surface, so this is the
        // starting mode, ALTERNATE, both times.
        EXPECT_EQ(gdi::SetPolyFillMode(surface.Dc(), mode), gdi::ALTERNATE);
        ASSERT_TRUE(gdi::Polygon(surface.Dc(), star));
        // Compares two truth values: the centre must be black under the winding rule and must not
        // be under the alternate rule.
        EXPECT_EQ(surface.Raw(10, 10) == 0, mode == gdi::WINDING);
        EXPECT_EQ(surface.Raw(10, 3), 0u); // top point
        // The corner lies left of the star's lower-left point at (4,19), so it stays blank in both
        // modes.
        EXPECT_EQ(surface.Raw(0, 19), surface.Canary());
    }
}

TEST(GdiDrawing, PolygonOutlineUsesThePen) {
    TestSurface surface(Format::Bgr24, 5, 5);
    gdi::SelectObject(surface.Dc(), Stock(gdi::NULL_BRUSH));
    // Four points are enough, as the outline is closed from the last back to the first. Unlike a
    // fill, the pen does draw the edges at x = 4 and y = 4.
    const gdi::Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ASSERT_TRUE(gdi::Polygon(surface.Dc(), square));
    EXPECT_EQ(surface.Picture(), "#####\n#...#\n#...#\n#...#\n#####\n");
}

TEST(GdiDrawing, LineToLeavesOutItsLastPointAndMovesTheCurrentPosition) {
    TestSurface surface(Format::Bgr24, 6, 4);
    // Starts at a value that is not the expected answer, so reading (0,0) afterwards proves that
    // MoveToEx wrote the old position.
    gdi::Point previous{7, 7};
    ASSERT_TRUE(gdi::MoveToEx(surface.Dc(), 1, 1, &previous));
    EXPECT_EQ(previous, (gdi::Point{0, 0}));
    ASSERT_TRUE(gdi::LineTo(surface.Dc(), 5, 1));
    // The first line stops at column 4, and this one starts by drawing the (5,1) it left out, so
    // the corner has no gap. Its own end at (5,3) stays blank.
    ASSERT_TRUE(gdi::LineTo(surface.Dc(), 5, 3));
    EXPECT_EQ(surface.Picture(), "......\n.#####\n.....#\n......\n");
    // A diagonal covers one pixel per step.
    TestSurface diagonal(Format::Bgr24, 4, 4);
    gdi::MoveToEx(diagonal.Dc(), 0, 0, nullptr);
    // The end point lies just off the surface, and as the last point it would be left out anyway;
    // the steps 0 to 3 fill the diagonal.
    gdi::LineTo(diagonal.Dc(), 4, 4);
    EXPECT_EQ(diagonal.Picture(), "#...\n.#..\n..#.\n...#\n");
    // The null pen draws nothing, but the position moves.
    TestSurface none(Format::Bgr24, 4, 1);
    gdi::SelectObject(none.Dc(), StockPen(gdi::NULL_PEN));
    gdi::MoveToEx(none.Dc(), 0, 0, nullptr);
    gdi::LineTo(none.Dc(), 4, 0);
    EXPECT_EQ(none.Picture(), "....\n");
    // Used here to read the position: the last argument receives where the null-pen line ended.
    gdi::MoveToEx(none.Dc(), 0, 0, &previous);
    EXPECT_EQ(previous, (gdi::Point{4, 0}));
}

TEST(GdiDrawing, VeryLongLinesCostOnlyTheirVisiblePart) {
    TestSurface surface(Format::Bgr24, 4, 4);
    // The ends are 4,000,000,000 apart, more than a signed 32-bit integer holds, so the length
    // cannot be computed in that type. Stepping through each pixel would also make the test very
    // slow.
    gdi::MoveToEx(surface.Dc(), -2000000000, 1, nullptr);
    ASSERT_TRUE(gdi::LineTo(surface.Dc(), 2000000000, 1));
    EXPECT_EQ(surface.Picture(), "....\n####\n....\n....\n");
}

TEST(GdiDrawing, SetPixelAnswersTheColourTheDeviceShows) {
    TestSurface palette(Format::Index8, 2, 1);
    // Nearest entry of the grey ramp.
    EXPECT_EQ(gdi::SetPixel(palette.Dc(), 0, 0, base::Rgb(100, 102, 101)), base::Rgb(101, 101, 101));
    EXPECT_EQ(palette.Raw(0, 0), 101u);
    TestSurface high(Format::Rgb555, 2, 1);
    EXPECT_EQ(gdi::SetPixel(high.Dc(), 1, 0, base::Rgb(255, 0, 0)), base::Rgb(255, 0, 0));
    // Full red is five set bits at positions 10 to 14, and the answer above widens them back to
    // 255.
    EXPECT_EQ(high.Raw(1, 0), 0x7C00u);
    // Column 2 is one past the end of a surface two pixels wide, and the next check uses column
    // -1. Both are answered with CLR_INVALID.
    EXPECT_EQ(gdi::SetPixel(high.Dc(), 2, 0, 0), gdi::CLR_INVALID);
    EXPECT_EQ(gdi::GetPixel(high.Dc(), -1, 0), gdi::CLR_INVALID);
}

TEST(GdiDrawing, DeletingASelectedObjectKeepsDrawingSafe) {
    TestSurface surface(Format::Bgr24, 2, 1);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(0x00FF00);
    gdi::SelectObject(surface.Dc(), brush);
    // Deletion succeeds while the brush is still selected. The handle stops naming an object at
    // once, yet the context goes on painting with the brush, as the green pixel below shows.
    EXPECT_TRUE(gdi::DeleteObject(brush));
    EXPECT_EQ(gdi::GetObjectType(brush), 0u);
    EXPECT_TRUE(gdi::PatBlt(surface.Dc(), 0, 0, 1, 1, gdi::PATCOPY));
    EXPECT_EQ(surface.Raw(0, 0), 0x00FF00u);
    // Stock objects are never deleted.
    EXPECT_TRUE(gdi::DeleteObject(gdi::GetStockObject(gdi::BLACK_BRUSH)));
    EXPECT_EQ(gdi::GetObjectType(gdi::GetStockObject(gdi::BLACK_BRUSH)), gdi::OBJ_BRUSH);
}

} // namespace
