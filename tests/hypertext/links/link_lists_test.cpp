// The two ordered lists: links by StartIndex (same-start placement, duplicates, removal, the
// two cursors) and frame references by TextIndex.

#include "hypertext/engine/frame_ref_list.h"
#include "hypertext/engine/link_list.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace hypertext {
namespace {

using Link = std::tuple<int32_t, int32_t, int32_t, int16_t>;

// Flattens the records into tuples in list order, so one comparison checks both the order and the
// fields.
std::vector<Link> Contents(const LinkList& list) {
    std::vector<Link> links;
    for (const LinkRecord& link : list.Records())
        links.emplace_back(link.startIndex, link.endIndex, link.userId, link.linkType);
    return links;
}

// Inserts the links one at a time, so the list orders them by its own rules and not by the
// argument's order. Each must be accepted. EXPECT is used because gtest's ASSERT macros need a
// function returning void.
LinkList ListOf(const std::vector<Link>& links) {
    LinkList list;
    for (const auto& [start, end, userId, type] : links)
        EXPECT_TRUE(list.InsertLink(start, end, userId, type).Value());
    return list;
}

// Among links of one start, a new link goes first if it ends no earlier than the current first,
// otherwise right after it. With ends 10, 20, 15 the list grows as 10, then 20 10, then 20 15 10.
// Equal ends count as going first, so the third row comes out in reverse order of insertion.
TEST(LinkList, InsertionKeepsStartOrderAndRefusesOnlyTrueDuplicates) {
    struct Row {
        const char* name;
        std::vector<Link> inserted;
        // Parallel to the inserted links: one answer for each, in the same order.
        std::vector<bool> accepted;
        std::vector<Link> expected;
    } rows[] = {
        {"same start: a longer link goes first, a shorter one right after the first",
         {{5, 10, 1, 1}, {5, 20, 1, 1}, {5, 15, 1, 1}},
         {true, true, true},
         {{5, 20, 1, 1}, {5, 15, 1, 1}, {5, 10, 1, 1}}},
        {"a duplicate behind another link of the same start is refused",
         {{5, 10, 1, 1}, {5, 20, 1, 1}, {5, 10, 1, 1}},
         {true, true, false},
         {{5, 20, 1, 1}, {5, 10, 1, 1}}},
        {"another UserID or type is no duplicate",
         {{5, 10, 1, 1}, {5, 10, 2, 1}, {5, 10, 1, 2}},
         {true, true, true},
         {{5, 10, 1, 2}, {5, 10, 2, 1}, {5, 10, 1, 1}}},
        {"ascending starts",
         {{30, 31, 1, 1}, {2, 3, 1, 1}, {12, 20, 1, 1}},
         {true, true, true},
         {{2, 3, 1, 1}, {12, 20, 1, 1}, {30, 31, 1, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinkList list;
        for (size_t i = 0; i < row.inserted.size(); ++i) {
            const auto& [start, end, userId, type] = row.inserted[i];
            base::Result<bool> inserted = list.InsertLink(start, end, userId, type);
            // Two levels of answer: the Result says whether the call worked, its value whether the
            // link was added. Refusing a duplicate is a successful call with the value false.
            ASSERT_TRUE(inserted);
            EXPECT_EQ(inserted.Value(), row.accepted[i]);
        }
        EXPECT_EQ(Contents(list), row.expected);
    }
}

// Only links lying wholly inside the range are removed. 5-15 starts before 10, so it stays and the
// scan goes on to 12-18.
TEST(LinkList, RemovalByRangeStopsAtTheFirstLinkEndingBeyondIt) {
    LinkList two = ListOf({{5, 15, 1, 1}, {12, 18, 2, 1}});
    EXPECT_EQ(two.RemoveLinkRange(10, 20), 1);
    EXPECT_EQ(Contents(two), (std::vector<Link>{{5, 15, 1, 1}}));

    // 8-30 ends past 20 and stops the scan, so 12-18 is kept although it lies inside the range.
    LinkList blocked = ListOf({{5, 15, 1, 1}, {8, 30, 3, 1}, {12, 18, 2, 1}});
    EXPECT_EQ(blocked.RemoveLinkRange(10, 20), 0);
    EXPECT_EQ(blocked.Count(), 3);

    LinkList all = ListOf({{5, 15, 1, 1}, {6, 7, 2, 1}, {9, 9, 3, 1}});
    EXPECT_EQ(all.RemoveLinkRange(0, 100), 3);
}

TEST(LinkList, RemovalByUserIdAndTypeTakesMinusOneAsAny) {
    // The last link has UserID -1 itself. Since -1 means any UserID, it is picked out by its type,
    // as the row {-1, 0, 1} does.
    const std::vector<Link> links = {{1, 2, 1, 1}, {3, 4, 1, 2}, {5, 6, 2, 1}, {7, 8, -1, 0}};
    struct Row {
        int32_t userId;
        int32_t type;
        int32_t removed;
    } rows[] = {{-1, -1, 4}, {-1, 1, 2}, {1, -1, 2}, {1, 1, 1}, {3, -1, 0}, {-1, 0, 1}, {2, 2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.userId) + "," + std::to_string(row.type));
        // Removal changes the list, so every row starts from a new one.
        LinkList list = ListOf(links);
        EXPECT_EQ(list.RemoveLinks(row.userId, row.type), row.removed);
        EXPECT_EQ(list.Count(), 4 - row.removed);
    }
}

TEST(LinkList, IterationAndScanning) {
    LinkList list = ListOf({{0, 3, 1, 0}, {2, 8, 2, 1}, {5, 6, 3, 2}, {20, 25, 4, 1}});
    EXPECT_FALSE(list.IterationStarted());
    EXPECT_EQ(list.FirstLink()->userId, 1);
    EXPECT_EQ(list.NextLink()->userId, 2);
    EXPECT_EQ(list.NextLink()->userId, 3);
    EXPECT_EQ(list.NextLink()->userId, 4);
    EXPECT_FALSE(list.NextLink());
    // Running off the end resets the iteration to its state before FirstLink.
    EXPECT_FALSE(list.IterationStarted());
    // Positions count from 0, so 4 is already past the end of four links.
    EXPECT_EQ(list.NthLink(2)->userId, 3);
    EXPECT_FALSE(list.NthLink(4));

    // Links overlapping 3..5, marks passed over, continued.
    auto first = list.FindLink(3, 5, false, SkipMarks::Yes);
    // 0-3 also touches 3, but it is a mark (type 0) and is passed over. Continuing finds 5-6 and
    // then nothing, as 20-25 lies outside the range.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->link.userId, 2);
    EXPECT_EQ(list.FindLink(3, 5, true, SkipMarks::Yes)->link.userId, 3);
    EXPECT_FALSE(list.FindLink(3, 5, true, SkipMarks::Yes));
    // Passing false starts again from the front. Ends are inclusive, so 0-3 covers character 3.
    EXPECT_EQ(list.FindLink(3, 3, false, SkipMarks::No)->link.userId, 1);
    EXPECT_FALSE(list.FindLink(9, 19, false, SkipMarks::No));
    EXPECT_EQ(list.FindLink(22, 22, false, SkipMarks::No)->position, 3);
}

TEST(FrameRefList, NewerReferencesGoAheadOfOlderOnesAtTheSameIndex) {
    FrameRefList list;
    // Inserted from 17 down to 1 at one text index, each going ahead of the last, so they end up
    // in ascending order.
    for (int16_t frame = 17; frame >= 1; --frame)
        EXPECT_TRUE(list.InsertFrameRef(frame, 1, 100 + frame, 403).Value());
    ASSERT_TRUE(list.InsertFrameRef(30, 1, 1, 10).Value());
    ASSERT_TRUE(list.InsertFrameRef(31, 1, 1, 500).Value());
    // Guards the indexing below, which goes up to 18.
    ASSERT_EQ(list.Count(), 19);
    EXPECT_EQ(list.References()[0].frameNumber, 30);
    for (int16_t i = 1; i <= 17; ++i)
        EXPECT_EQ(list.References()[static_cast<size_t>(i)].frameNumber, i);
    EXPECT_EQ(list.References()[18].frameNumber, 31);
    // A duplicate is refused wherever it lies among the references at its index.
    EXPECT_FALSE(list.InsertFrameRef(17, 1, 117, 403).Value());
    EXPECT_FALSE(list.InsertFrameRef(1, 1, 101, 403).Value());
    // A different type makes it a new reference. It goes to position 1, behind the one at index
    // 10, and its first slice line is -1 because no layout has placed it.
    EXPECT_TRUE(list.InsertFrameRef(1, 2, 101, 403).Value());
    EXPECT_EQ(list.References()[1].firstSliceLine, -1);
}

} // namespace
} // namespace hypertext
