#pragma once
// The references of the glossary's index: the text of a link ends in "(L-R)", L a lesson number
// or a special code and R a step of the lesson's first segment, each of one or two digits:
// "Threading the needle (12-3)" is step 3 of lesson 12. FollowRelatedLink reads what a link text
// asks for; it touches nothing.
//
//   L or R is 99    the related lesson is not available yet
//   L = 88, 77, 66  the pattern menu, the supplies page, the options screen
//   L = 1           the tutorial lesson 99, at step R
//   any other L     lesson L at step R
//
// The checks for 99 come before the special codes, and 1 becomes 99 after them: (1-99) is not
// available, (1-4) is step 4 of lesson 99.

#include <cstdint>
#include <string_view>

namespace app {

inline constexpr const char* kRelatedLessonNotAvailableMessage = "Related lesson is not yet available";

struct RelatedLink {
    enum class Kind : uint8_t {
        NotAReference,
        NotAvailable,
        PatternMenu,
        Supplies,
        Options,
        Lesson,
    };
    Kind kind = Kind::NotAReference;
    // For a lesson: the lesson and the step asked for.
    int16_t lesson = 0;
    int16_t step = 0;

    friend bool operator==(const RelatedLink&, const RelatedLink&) = default;
};

// What the link text asks for. The first "-" of the text separates L and R: L is the two
// characters before it (one when the first of them is "("), R the two after it (fewer at the end
// of the text, and one when the second is ")"). A part is a number when it is decimal digits with
// blanks around them allowed; anything else, or a "-" that is missing or among the first two
// characters, is not a reference.
RelatedLink FollowRelatedLink(std::string_view Text);

} // namespace app
