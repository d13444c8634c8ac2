// Region arithmetic, ellipses and clipping by regions.

#include <gtest/gtest.h>

#include "gdi/test_surface.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"

namespace {

using gdi_test::Format;
using gdi_test::TestSurface;

TEST(GdiRegion, CombineModes) {
    // The kind is expected from both CombineRgn and GetRgnBox. The two flags are sampled at (7,
    // 7), which lies in both squares, and at (1, 1), which lies in the first alone.
    struct Row {
        const char* name;
        int mode;
        int kind;
        gdi::Rect box;
        bool containsOverlap;
        bool containsFirstOnly;
    };
    // The squares share 5..10 on both axes. The difference is an L shape whose box is still the
    // whole first square, and "or" and "xor" have the same kind and box, so the sample points are
    // what tell such results apart.
    const Row rows[] = {
        {"and", gdi::RGN_AND, gdi::SIMPLEREGION, {5, 5, 10, 10}, true, false},
        {"or", gdi::RGN_OR, gdi::COMPLEXREGION, {0, 0, 15, 15}, true, true},
        {"diff", gdi::RGN_DIFF, gdi::COMPLEXREGION, {0, 0, 10, 10}, false, true},
        {"xor", gdi::RGN_XOR, gdi::COMPLEXREGION, {0, 0, 15, 15}, false, true},
        {"copy", gdi::RGN_COPY, gdi::SIMPLEREGION, {0, 0, 10, 10}, true, true},
    };
    gdi::HRGN first = gdi::CreateRectRgn(0, 0, 10, 10);
    gdi::HRGN second = gdi::CreateRectRgn(5, 5, 15, 15);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // CombineRgn writes into a region that must already exist, so each row starts with an
        // empty one of its own.
        gdi::HRGN result = gdi::CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(gdi::CombineRgn(result, first, second, row.mode), row.kind);
        gdi::Rect box;
        EXPECT_EQ(gdi::GetRgnBox(result, &box), row.kind);
        EXPECT_EQ(box, row.box);
        EXPECT_EQ(gdi::PtInRegion(result, 7, 7), row.containsOverlap);
        EXPECT_EQ(gdi::PtInRegion(result, 1, 1), row.containsFirstOnly);
        gdi::DeleteObject(result);
    }
    // Disjoint AND is empty; the destination may be a source.
    gdi::HRGN far = gdi::CreateRectRgn(20, 20, 30, 30);
    // Here one handle is both destination and source. 20..30 and 0..10 do not meet, and an empty
    // result is reported as NULLREGION, which is a success and distinct from RGN_ERROR.
    EXPECT_EQ(gdi::CombineRgn(far, far, first, gdi::RGN_AND), gdi::NULLREGION);
    // OR needs both sources, so a null second region is an error, as is an unknown mode such as
    // 99.
    EXPECT_EQ(gdi::CombineRgn(far, first, gdi::HRGN(), gdi::RGN_OR), gdi::RGN_ERROR);
    EXPECT_EQ(gdi::CombineRgn(far, first, second, 99), gdi::RGN_ERROR);
    gdi::DeleteObject(first);
    gdi::DeleteObject(second);
    gdi::DeleteObject(far);
}

TEST(GdiRegion, EllipseIsInscribedAndSymmetric) {
    gdi::HRGN ellipse = gdi::CreateEllipticRgn(0, 0, 20, 10);
    gdi::Rect box;
    EXPECT_EQ(gdi::GetRgnBox(ellipse, &box), gdi::COMPLEXREGION);
    EXPECT_EQ(box, (gdi::Rect{0, 0, 20, 10}));
    EXPECT_TRUE(gdi::PtInRegion(ellipse, 10, 5));
    // The centre falls between rows 4 and 5, so the leftmost column is sampled at row 5 and the
    // rightmost at its mirror image, (19, 4). Right and bottom bounds are exclusive, which puts x
    // = 20 outside.
    EXPECT_TRUE(gdi::PtInRegion(ellipse, 0, 5));
    EXPECT_TRUE(gdi::PtInRegion(ellipse, 19, 4));
    EXPECT_FALSE(gdi::PtInRegion(ellipse, 0, 0));
    EXPECT_FALSE(gdi::PtInRegion(ellipse, 19, 9));
    EXPECT_FALSE(gdi::PtInRegion(ellipse, 20, 5));
    // Each pixel is compared with its half-turn partner about the centre: (0, 0) pairs with (19,
    // 9), and (3, 2) with (16, 7).
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(gdi::PtInRegion(ellipse, x, y), gdi::PtInRegion(ellipse, 19 - x, 9 - y))
                << x << "," << y;
    // A zero-width box still gives a real handle to an empty region, which has to be deleted like
    // any other.
    gdi::HRGN empty = gdi::CreateEllipticRgn(5, 5, 5, 9);
    EXPECT_EQ(gdi::GetRgnBox(empty, &box), gdi::NULLREGION);
    gdi::DeleteObject(ellipse);
    gdi::DeleteObject(empty);
}

TEST(GdiRegion, OffsetSetAndEqual) {
    gdi::HRGN a = gdi::CreateRectRgn(0, 0, 4, 4);
    gdi::HRGN b = gdi::CreateRectRgn(2, 3, 6, 7);
    EXPECT_FALSE(gdi::EqualRgn(a, b));
    EXPECT_EQ(gdi::OffsetRgn(a, 2, 3), gdi::SIMPLEREGION);
    EXPECT_TRUE(gdi::EqualRgn(a, b));
    ASSERT_TRUE(gdi::SetRectRgn(a, 6, 6, 1, 1)); // corners in any order
    gdi::Rect box;
    gdi::GetRgnBox(a, &box);
    EXPECT_EQ(box, (gdi::Rect{1, 1, 6, 6}));
    // Moving the left edge 1 by INT32_MAX exceeds the 32-bit range, and the call must still report
    // a simple region. The resulting coordinates are not examined.
    EXPECT_EQ(gdi::OffsetRgn(a, INT32_MAX, INT32_MIN), gdi::SIMPLEREGION);
    gdi::DeleteObject(a);
    gdi::DeleteObject(b);
    EXPECT_EQ(gdi::OffsetRgn(a, 1, 1), gdi::RGN_ERROR); // deleted handles fail cleanly
}

TEST(GdiRegion, ClipOfAnEllipseMinusARectangleAtEveryDepth) {
    for (Format format : {Format::Index8, Format::Rgb555, Format::Rgb565, Format::Bgr24}) {
        SCOPED_TRACE(gdi_test::Name(format));
        TestSurface surface(format, 16, 12);
        gdi::HRGN ellipse = gdi::CreateEllipticRgn(0, 0, 16, 12);
        gdi::HRGN hole = gdi::CreateRectRgn(6, 4, 10, 8);
        gdi::HRGN clip = gdi::CreateRectRgn(0, 0, 0, 0);
        ASSERT_EQ(gdi::CombineRgn(clip, ellipse, hole, gdi::RGN_DIFF), gdi::COMPLEXREGION);
        gdi::SelectClipRgn(surface.Dc(), clip);
        gdi::Rect box;
        EXPECT_EQ(gdi::GetClipBox(surface.Dc(), &box), gdi::COMPLEXREGION);
        // The hole lies wholly inside the ellipse, so it makes the region complex without
        // shrinking its box.
        EXPECT_EQ(box, (gdi::Rect{0, 0, 16, 12}));
        // Black is stored as 0 in all four formats, so a filled pixel cannot be confused with the
        // 0xBB canary.
        ASSERT_TRUE(gdi::FillRect(surface.Dc(), gdi::Rect{0, 0, 16, 12},
                                  gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH).value)));
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The expected clip is rebuilt pixel by pixel from the two source regions, so
                // filling and hit testing have to agree on every edge pixel.
                bool inside = gdi::PtInRegion(ellipse, x, y) && !gdi::PtInRegion(hole, x, y);
                EXPECT_EQ(surface.Raw(x, y) != surface.Canary(), inside) << x << "," << y;
            }
        }
        EXPECT_EQ(surface.Raw(8, 6), surface.Canary()); // the hole
        EXPECT_EQ(surface.Raw(0, 0), surface.Canary()); // outside the ellipse
        EXPECT_NE(surface.Raw(8, 1), surface.Canary());
        gdi::DeleteObject(ellipse);
        gdi::DeleteObject(hole);
        gdi::DeleteObject(clip);
    }
}

TEST(GdiRegion, ClipBoxIsLogicalAndClipRectsNarrowIt) {
    TestSurface surface(Format::Bgr24, 10, 10);
    gdi::Rect box;
    EXPECT_EQ(gdi::GetClipBox(surface.Dc(), &box), gdi::SIMPLEREGION);
    EXPECT_EQ(box, (gdi::Rect{0, 0, 10, 10}));
    // A logical coordinate is the device coordinate minus the viewport origin, so the device box
    // 0..10 by 0..10 reads as -2..8 by -3..7.
    gdi::SetViewportOrgEx(surface.Dc(), 2, 3, nullptr);
    gdi::GetClipBox(surface.Dc(), &box);
    EXPECT_EQ(box, (gdi::Rect{-2, -3, 8, 7}));
    EXPECT_EQ(gdi::IntersectClipRect(surface.Dc(), 0, 0, 4, 4), gdi::SIMPLEREGION);
    gdi::GetClipBox(surface.Dc(), &box);
    EXPECT_EQ(box, (gdi::Rect{0, 0, 4, 4}));
    // The excluded strip covers the full height of the 4 by 4 clip, so what remains is one
    // rectangle. A shorter strip would leave an L shape and a complex region.
    EXPECT_EQ(gdi::ExcludeClipRect(surface.Dc(), 0, 0, 2, 4), gdi::SIMPLEREGION);
    gdi::GetClipBox(surface.Dc(), &box);
    EXPECT_EQ(box, (gdi::Rect{2, 0, 4, 4}));
    gdi::HRGN copy = gdi::CreateRectRgn(0, 0, 0, 0);
    // The clip is copied into an existing region. The result is 1 when a clip is set and 0 when
    // there is none, as after the null selection below.
    EXPECT_EQ(gdi::GetClipRgn(surface.Dc(), copy), 1);
    // Logical (2, 0, 4, 4) shifted by the origin (2, 3) gives (4, 3, 6, 7).
    gdi::GetRgnBox(copy, &box);
    EXPECT_EQ(box, (gdi::Rect{4, 3, 6, 7})); // device pixels
    gdi::SelectClipRgn(surface.Dc(), gdi::HRGN());
    EXPECT_EQ(gdi::GetClipRgn(surface.Dc(), copy), 0);
    gdi::DeleteObject(copy);
}

TEST(GdiRegion, FillRgnUsesLogicalCoordinates) {
    TestSurface surface(Format::Bgr24, 4, 3);
    gdi::HRGN region = gdi::CreateRectRgn(0, 0, 2, 1);
    // The region covers logical (0, 0) to (2, 1). With the origin at (1, 1) that becomes device
    // pixels (1, 1) and (2, 1), the two marks in the middle row.
    gdi::SetViewportOrgEx(surface.Dc(), 1, 1, nullptr);
    ASSERT_TRUE(gdi::FillRgn(surface.Dc(), region, gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH).value)));
    EXPECT_EQ(surface.Picture(), "....\n.##.\n....\n");
    gdi::DeleteObject(region);
}

} // namespace
