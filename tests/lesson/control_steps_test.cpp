// The run time's reading of a Tag as a number, which decides whether an overlay slot is free.
#include "lesson/control_steps.h"

#include <gtest/gtest.h>

namespace {

TEST(TagNumber, ReadsLeadingDigitsAfterBlanks) {
    struct Case {
        const char* tag;
        int64_t number;
    };
    const Case cases[] = {
        {"", 0},    {"0", 0},   {"17", 17}, {"  17", 17}, {"\t5", 5}, {"12abc", 12},
        {"abc", 0}, {"-3", -3}, {"+8", 8},  {"7 8", 7},   {"1.9", 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(lesson::TagNumber(row.tag), row.number);
    }
    // Digits past any id's length are held, never wrapped into a small or negative number.
    EXPECT_GT(lesson::TagNumber("99999999999999999999999"), int64_t{1} << 40);
}

} // namespace
