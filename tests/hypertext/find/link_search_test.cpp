/*
 * Checks the search for links by user id and type, first the plain walk over the list and then the
 * wrapper that validates the type and returns found values. Both tests use small lists in
 * ascending start order with one long link at the front, because a link reaching beyond the end of
 * the range stops the walk even when later links would match.
 */
#include "hypertext/find/link_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace hypertext {
namespace {

TEST(SearchUserID, WalksTheListFromStartAndStopsAtTheFirstLinkEndingBeyondEnd) {
    // In the engine's order: ascending start.
    const std::vector<LinkRecord> links{
        {0, 100, 7, 1}, {5, 6, 9, 1}, {10, 12, 9, 2}, {20, 30, 9, 1}, {40, 90, 11, 1}, {50, 55, 9, 3},
    };
    // With start 21 and end 60 the walk passes the link at 20, then meets 40..90, whose end lies
    // beyond 60, and gives up before 50..55. With start 41 the long link begins too early and is
    // passed without its end mattering, so 50 is found.
    struct Case {
        const char* name;
        int32_t userId;
        int32_t linkType;
        int32_t start;
        int32_t end;
        int32_t expectedStart; // -1: nothing found
    } cases[] = {
        {"the first link already ends beyond end", 9, 1, 0, 50, -1},
        {"links starting before start are passed", 9, 1, 1, 50, 5},
        {"the type must match", 9, 2, 1, 50, 10},
        {"any type", 9, -1, 6, 50, 10},
        {"a link ending on end is within", 9, 1, 6, 30, 20},
        {"a longer link stops the walk before a later match", 9, 3, 21, 60, -1},
        {"past the long link", 9, 3, 41, 60, 50},
        {"no such user id", 8, -1, 0, 1000, -1},
        {"an empty range", 9, -1, 60, 50, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::optional<LinkRecord> found = SearchUserID(links, row.userId, row.linkType, row.start, row.end);
        EXPECT_EQ(found ? found->startIndex : -1, row.expectedStart);
    }
    EXPECT_FALSE(SearchUserID({}, 9, -1, 0, 100).has_value());
}

TEST(FindUserID, RefusesLinkTypesOutside1To255AndGivesTheFoundValues) {
    const std::vector<LinkRecord> links{{0, 100, 7, 1}, {5, 6, 9, 1}, {8, 9, 9, 255}};
    // These are the values just outside the accepted range, plus -1, which SearchUserID takes as
    // any type but FindUserID refuses.
    for (int32_t type : {0, -1, 256}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(FindUserID(links, type, 9, 0, 50).Error(), kInvalidArrayIndex);
    }
    // Finding nothing is a success that holds an empty optional, distinct from the error above.
    // Here the search from 0 stops at the first link, since 100 is beyond 50.
    base::Result<std::optional<FoundValues>> none = FindUserID(links, 1, 9, 0, 50);
    ASSERT_TRUE(none.Ok());
    EXPECT_FALSE(none->has_value());

    base::Result<std::optional<FoundValues>> found = FindUserID(links, 1, 9, 1, 50);
    ASSERT_TRUE(found.Ok());
    ASSERT_TRUE(found->has_value());
    // The values are start, end, user id and link type, in that order.
    EXPECT_EQ(**found, (FoundValues{5, 6, 9, 1}));

    // Type 255 is the highest one accepted.
    base::Result<std::optional<FoundValues>> last = FindUserID(links, 255, 9, 1, 50);
    ASSERT_TRUE(last.Ok());
    ASSERT_TRUE(last->has_value());
    EXPECT_EQ(**last, (FoundValues{8, 9, 9, 255}));
}

} // namespace
} // namespace hypertext
