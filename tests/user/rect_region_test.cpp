/*
 * Checks the region arithmetic by area and by single points, so the tests do not depend on how a
 * region is split into rectangles. Rectangles are half-open throughout: left and top belong to
 * them, right and bottom do not.
 */
#include <gtest/gtest.h>

#include "platform/user/rect_region.h"

namespace user {
namespace {

TEST(RectRegion, SubtractCutsHolesAndKeepsTheRestDisjoint) {
    struct Case {
        const char* name;
        RECT hole;
        int64_t area;
    };
    const Case cases[] = {
        {"middle", {25, 25, 75, 75}, 10000 - 2500}, {"corner", {-10, -10, 10, 10}, 10000 - 100},
        {"outside", {200, 200, 300, 300}, 10000},   {"touching edge only", {100, 0, 120, 100}, 10000},
        {"covers all", {-5, -5, 105, 105}, 0},      {"empty hole", {50, 50, 50, 60}, 10000},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RectRegion region(RECT{0, 0, 100, 100});
        region.Subtract(row.hole);
        EXPECT_EQ(region.Area(), row.area);
        for (size_t a = 0; a < region.Rects().size(); ++a) {
            // Area() alone could hide an overlap, so each pair of rectangles is compared once.
            for (size_t b = a + 1; b < region.Rects().size(); ++b)
                EXPECT_FALSE(IntersectRect(nullptr, region.Rects()[a], region.Rects()[b]));
        }
    }
    RectRegion punched(RECT{0, 0, 100, 100});
    punched.Subtract(RECT{25, 25, 75, 75});
    EXPECT_FALSE(punched.Contains(POINT{50, 50}));
    EXPECT_TRUE(punched.Contains(POINT{24, 50}));
    // The hole ends before x = 75, so that column is still in the region.
    EXPECT_TRUE(punched.Contains(POINT{75, 74}));
}

TEST(RectRegion, AddNeverCountsOverlapTwice) {
    RectRegion region;
    region.Add(RECT{0, 0, 10, 10});
    region.Add(RECT{5, 5, 15, 15});
    region.Add(RECT{0, 0, 10, 10});
    EXPECT_EQ(region.Area(), 100 + 100 - 25);
    EXPECT_EQ(region.Bounds(), (RECT{0, 0, 15, 15}));
    region.Intersect(RECT{8, 8, 20, 20});
    // The second rectangle leaves 8 to 15 both ways, 7 x 7 = 49; what is left of the first lies
    // inside it.
    EXPECT_EQ(region.Area(), 49);
}

TEST(RectRegion, RectHelpers) {
    RECT out;
    // Sharing the edge x = 10 is no overlap, and the output is emptied.
    EXPECT_FALSE(IntersectRect(&out, RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10}));
    EXPECT_TRUE(out.Empty());
    EXPECT_TRUE(UnionRect(&out, RECT{}, RECT{1, 2, 3, 4}));
    EXPECT_EQ(out, (RECT{1, 2, 3, 4}));
    EXPECT_TRUE(PtInRect(RECT{0, 0, 10, 10}, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(RECT{0, 0, 10, 10}, POINT{10, 9}));
}

} // namespace
} // namespace user
