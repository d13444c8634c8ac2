// Numbers as the page fields read them, and the variants the puts take for them.
#include "platform/com/control/page_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace com {
namespace {

TEST(PageValues, ANumberFieldReadsTheWholeNumberTypedOrZero) {
    struct Case {
        const char* text;
        std::optional<int64_t> parsed;
    };
    const Case cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+5", 5},
        {"  8  ", 8},
        {"65536", 65536}, // never narrowed to 16 bits
        {"40000", 40000},
        {"-2147483649", -2147483649LL},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseSignedNumber(row.text), row.parsed);
        EXPECT_EQ(NumberFieldValue(row.text), row.parsed.value_or(0));
    }
    // Far beyond 64 bits: still a number, and still far out of any range.
    auto huge = ParseSignedNumber("123456789012345678901234567890");
    ASSERT_TRUE(huge);
    EXPECT_GT(*huge, int64_t{std::numeric_limits<int32_t>::max()});
    auto hugeNegative = ParseSignedNumber("-123456789012345678901234567890");
    ASSERT_TRUE(hugeNegative);
    EXPECT_LT(*hugeNegative, int64_t{std::numeric_limits<int32_t>::min()});
}

} // namespace
} // namespace com
