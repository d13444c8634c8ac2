/*
 * Takes up to two characters from each side of the text's first hyphen, reads each side as a
 * number and turns the pair into a RelatedLink. A side that is no number ends the work with a
 * default link, whose kind is NotAReference. Otherwise the lesson number picks the kind, and only
 * the Lesson kind carries numbers on to the caller.
 */
#include "app/screens/follow_related_link.h"

#include <optional>

namespace app {

namespace {

constexpr int16_t kNotAvailableCode = 99;
constexpr int16_t kPatternMenuCode = 88;
constexpr int16_t kSuppliesCode = 77;
constexpr int16_t kOptionsCode = 66;
constexpr int16_t kTutorialCode = 1;
constexpr int16_t kTutorialLessonID = 99;

// Decimal digits with blanks around them; no sign, point, exponent or prefix.
std::optional<int16_t> DecimalNumber(std::string_view part) {
    while (!part.empty() && part.front() == ' ')
        part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
        part.remove_suffix(1);
    // A part of blanks alone ends up empty here and must not pass as 0.
    if (part.empty())
        return std::nullopt;
    // The caller passes at most two characters, so the value stays within 0 to 99 and fits in 16
    // bits.
    int16_t value = 0;
    for (char character : part) {
        if (character < '0' || character > '9')
            return std::nullopt;
        value = static_cast<int16_t>(value * 10 + (character - '0'));
    }
    return value;
}

} // namespace

RelatedLink FollowRelatedLink(std::string_view Text) {
    const size_t hyphen = Text.find('-');
    // A hyphen among the first two characters leaves no room for L.
    if (hyphen == std::string_view::npos || hyphen < 2)
        return {};
    std::string_view left = Text.substr(hyphen - 2, 2);
    // For "(5-3)" the two characters are "(5", which leaves "5"; for "(12-3)" they are "12"
    // already.
    if (left.front() == '(')
        left.remove_prefix(1);
    const std::optional<int16_t> lesson = DecimalNumber(left);
    if (!lesson)
        return {};
    // With the hyphen as the last character this starts at the text's end, which substr allows:
    // the part is empty and is then refused as a number.
    std::string_view right = Text.substr(hyphen + 1, 2);
    if (!right.empty() && right.back() == ')')
        right = right.substr(0, 1);
    const std::optional<int16_t> step = DecimalNumber(right);
    if (!step)
        return {};

    if (*lesson == kNotAvailableCode || *step == kNotAvailableCode)
        return RelatedLink{RelatedLink::Kind::NotAvailable};
    switch (*lesson) {
    case kPatternMenuCode:
        return RelatedLink{RelatedLink::Kind::PatternMenu};
    case kSuppliesCode:
        return RelatedLink{RelatedLink::Kind::Supplies};
    case kOptionsCode:
        return RelatedLink{RelatedLink::Kind::Options};
    default:
        return RelatedLink{RelatedLink::Kind::Lesson, *lesson == kTutorialCode ? kTutorialLessonID : *lesson,
                           *step};
    }
}

} // namespace app
