// What a reference of the index asks for, the loading picture's place at each edge of the text,
// and the library codes made from a number: the glossary's and the pattern screens' pure parts.

#include "app/screens/follow_related_link.h"
#include "app/screens/loading_place.h"
#include "app/screens/numbered_codes.h"

#include <gtest/gtest.h>

namespace referencetest {
namespace {

using app::RelatedLink;
using Kind = app::RelatedLink::Kind;

TEST(FollowRelatedLinkTest, ReferencesAndWhatTheyAskFor) {
    struct Case {
        const char* text;
        RelatedLink link;
    };
    const Case cases[] = {
        {"(12-3)", {Kind::Lesson, 12, 3}},
        {"(5-12)", {Kind::Lesson, 5, 12}},
        {"Threading the needle (12-3)", {Kind::Lesson, 12, 3}},
        // Lesson 1 is the tutorial lesson 99, after the checks for 99.
        {"(1-2)", {Kind::Lesson, 99, 2}},
        {"(1-4)", {Kind::Lesson, 99, 4}},
        {"(1-99)", {Kind::NotAvailable}},
        {"(99-1)", {Kind::NotAvailable}},
        {"(4-99)", {Kind::NotAvailable}},
        {"(88-1)", {Kind::PatternMenu}},
        {"(77-5)", {Kind::Supplies}},
        {"(66-1)", {Kind::Options}},
        // Blanks around a part are allowed.
        {"( 7- 2)", {Kind::Lesson, 7, 2}},
        {"12-3", {Kind::Lesson, 12, 3}},
        // R at the end of the text: one character, or the closing parenthesis dropped.
        {"(12-3", {Kind::Lesson, 12, 3}},
        {"(12-", {Kind::NotAReference}},
        {"(12-)", {Kind::NotAReference}},
        {"(ab-3)", {Kind::NotAReference}},
        {"(12-x)", {Kind::NotAReference}},
        {"no reference here", {Kind::NotAReference}},
        {"", {Kind::NotAReference}},
        // The first hyphen decides, and it needs two characters before it.
        {"-3)", {Kind::NotAReference}},
        {"(-3)", {Kind::NotAReference}},
        {"cross-stitch (12-3)", {Kind::NotAReference}},
        // Digits only: no sign, point, exponent or prefix.
        {"(+5-3)", {Kind::NotAReference}},
        {"(.5-3)", {Kind::NotAReference}},
        {"(12-1e)", {Kind::NotAReference}},
        {"(0x-3)", {Kind::NotAReference}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const RelatedLink link = app::FollowRelatedLink(row.text);
        EXPECT_EQ(link.kind, row.link.kind);
        EXPECT_EQ(link.lesson, row.link.lesson);
        EXPECT_EQ(link.step, row.link.step);
    }
}

TEST(ShowLoadingPlaceTest, CentredOnThePressAndKeptInsideTheText) {
    // The glossary's text at 60, 2115 (4, 141 pixels), 8505 x 3855; the picture 735 x 255.
    const app::PlaceRect text{60, 2115, 8505, 3855};
    const app::PlaceRect picture{0, 0, 735, 255};
    struct Case {
        const char* name;
        double x, y;
        app::LoadingPlace place;
    };
    // The place is text + pressed point - half the picture, halves to even, within 0 and the
    // text's right and bottom edges.
    const Case cases[] = {
        {"centred", 3000, 1500, {2692, 3488}},                         // 2692.5, 3487.5
        {"past the right and bottom edges", 8500, 3850, {7830, 5715}}, // 8192.5 > 7830, 5837.5 > 5715
        {"exactly at the right edge", 8137.5, 100, {7830, 2088}},
        // Near the text's left and top edges the picture may stand over them, down to the origin.
        {"at the left and top edges", 0, 0, {0, 1988}}, // -307.5, 1987.5
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::ShowLoadingPlace(text, picture, row.x, row.y), row.place);
    }
    // Never left of or above the form's origin.
    const app::PlaceRect corner{0, 0, 8505, 3855};
    EXPECT_EQ(app::ShowLoadingPlace(corner, picture, 10, 10), (app::LoadingPlace{0, 0}));
    // Halves go to the even whole number: 60 + 100 - 367.5 = -207.5 -> x stays at 0; 1000.5 -> 1000.
    EXPECT_EQ(
        app::ShowLoadingPlace(app::PlaceRect{1000, 1000, 9000, 9000}, app::PlaceRect{0, 0, 1, 1}, 1, 0.5),
        (app::LoadingPlace{1000, 1000}));
    EXPECT_EQ(
        app::ShowLoadingPlace(app::PlaceRect{1000, 1000, 9000, 9000}, app::PlaceRect{0, 0, 1, 1}, 2, 1.5),
        (app::LoadingPlace{1002, 1001}));
}

TEST(NumberedCodeTest, TheLastTwoDigitsOfTheNumber) {
    EXPECT_EQ(app::NumberedCode("PA", 1), "PA01");
    EXPECT_EQ(app::NumberedCode("PA", 17), "PA17");
    EXPECT_EQ(app::NumberedCode("P", 7), "P07");
    EXPECT_EQ(app::NumberedCode("P", 12), "P12");
    EXPECT_EQ(app::NumberedCode("P", 123), "P23");
    EXPECT_EQ(app::NumberedCode("P", 0), "P00");
}

} // namespace
} // namespace referencetest
