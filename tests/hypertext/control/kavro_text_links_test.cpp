// Links, find and positions on the text control: the GetFirstLink / GetNextLink sequence and what
// ends it, the link and line errors, FindText's current line, FindUserID, CurrentIndex, the
// positioning members, and printing through the control.

#include "hypertext/control/kavro_text_errors.h"
#include "tests/hypertext/print/recording_printer.h"
#include "text_fixture.h"

namespace text_test {
namespace {

// The kErr constants are handled as signed numbers here while InterfaceError takes an unsigned
// one, hence the cast.
constexpr base::HRESULT Code(int32_t code) {
    return base::InterfaceError(static_cast<uint32_t>(code));
}

// The type of the variant is part of each call: character indexes, lines and user ids go in as I4,
// link types as I2.
com::Variant I4(int32_t value) {
    return com::Variant::FromI4(value);
}
com::Variant I2(int16_t value) {
    return com::Variant::FromI2(value);
}

// Start and end are inclusive: in "one two three four" the link from 0 to 2 covers "one" and the
// link from 4 to 6 covers "two". The user id comes back through FoundUserID.
base::HRESULT AddLink(TextTest& test, int32_t start, int32_t end, int16_t type, int32_t userId) {
    return test.Call(kTextAddLink, {I4(start), I4(end), I2(type), I4(userId)});
}

// GetFirstLink opens a walk and GetNextLink moves it on. Both answer true or false for whether
// there was a link, and leave its details in the Found properties.
TEST_F(TextTest, TheLinkSequenceStartsWithGetFirstLinkAndEndsAtItsEndOrAnyChangeOfTheList) {
    AddText();
    LoadText("one two three four");
    EXPECT_EQ(Call(kTextGetNextLink), Code(kErrNextLinkWithoutFirst));
    // An empty list is no error: the call succeeds and answers false.
    EXPECT_EQ(Call(kTextGetFirstLink), base::S_OK);
    EXPECT_FALSE(lastResult.AsBool());
    ASSERT_EQ(AddLink(*this, 0, 2, 1, 11), base::S_OK);
    ASSERT_EQ(AddLink(*this, 4, 6, 2, 22), base::S_OK);
    // Type 0 can be selected through LinkType, but a link cannot be added with it. Type 255 is
    // refused in the same way.
    EXPECT_EQ(AddLink(*this, 8, 12, 0, 33), Code(kErrInvalidLinkType));
    EXPECT_EQ(AddLink(*this, 8, 12, 255, 33), Code(kErrInvalidLinkType));

    // The two refused links are not in the list: the walk meets user id 11, then the link at 4,
    // and then ends.
    ASSERT_EQ(Call(kTextGetFirstLink), base::S_OK);
    EXPECT_TRUE(lastResult.AsBool());
    EXPECT_EQ(Get(kTextFoundUserID).AsI4(), 11);
    ASSERT_EQ(Call(kTextGetNextLink), base::S_OK);
    EXPECT_TRUE(lastResult.AsBool());
    EXPECT_EQ(Get(kTextFoundStart).AsI4(), 4);
    EXPECT_EQ(Get(kTextFoundLinkType).AsI2(), 2);
    // Running off the end is still S_OK, with false as the answer and FoundStart back at -1. That
    // step closes the walk, so the call after it is the one that fails.
    ASSERT_EQ(Call(kTextGetNextLink), base::S_OK);
    EXPECT_FALSE(lastResult.AsBool());
    EXPECT_EQ(Get(kTextFoundStart).AsI4(), -1);
    EXPECT_EQ(Call(kTextGetNextLink), Code(kErrNextLinkWithoutFirst));

    // Removing links, a highlight and a new document end a walk just as adding does.
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // An ASSERT inside these lambdas leaves just the lambda. The loop below goes on and still
    // checks GetNextLink after a change that failed.
    const Change changes[] = {
        {"DeleteLinks",
         [&] {
             ASSERT_EQ(Call(kTextDeleteLinks, {I2(2), I4(-1)}), base::S_OK);
         }},
        {"DeleteLinkRange",
         [&] {
             ASSERT_EQ(Call(kTextDeleteLinkRange, {I4(0), I4(3)}), base::S_OK);
         }},
        {"HighlightLine",
         [&] {
             ASSERT_EQ(Call(kTextHighlightLine, {I4(0), com::Variant::FromBool(true)}), base::S_OK);
         }},
        {"a new document", [&] { LoadText("other text"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The link is added again for each row because an earlier change may have removed it. It
        // has to come before GetFirstLink, since adding a link would itself end the walk.
        ASSERT_EQ(AddLink(*this, 0, 2, 1, 11), base::S_OK);
        ASSERT_EQ(Call(kTextGetFirstLink), base::S_OK);
        change.make();
        EXPECT_EQ(Call(kTextGetNextLink), Code(kErrNextLinkWithoutFirst));
    }
}

TEST_F(TextTest, LinkAndLineArgumentsAreChecked) {
    AddText();
    EXPECT_EQ(Call(kTextHighlightLine, {I4(0), com::Variant::FromBool(false)}), Code(kErrInvalidIndex));
    LoadText("abc");
    EXPECT_EQ(Call(kTextHighlightLine, {I4(-1), com::Variant::FromBool(false)}), Code(kErrInvalidIndex));
    // "abc" is a single line, so 0 is the one valid number and 1 is already past the end.
    EXPECT_EQ(Call(kTextHighlightLine, {I4(1), com::Variant::FromBool(false)}), Code(kErrInvalidIndex));
    EXPECT_EQ(Call(kTextSetLinkActive, {I2(256), com::Variant::FromBool(false)}), Code(kErrInvalidLinkType));
    // An argument out of range is not reported alike everywhere: SetLinkActive answers
    // kErrInvalidLinkType, DeleteLinks and FindUserID answer kErrInvalidArrayIndex.
    EXPECT_EQ(Call(kTextDeleteLinks, {I2(300), I4(-1)}), Code(kErrInvalidArrayIndex));
    EXPECT_EQ(Call(kTextFindUserID, {I2(0), I4(1), I4(0), I4(2)}), Code(kErrInvalidArrayIndex));
    // CurrentIndex fails with a full HRESULT of its own and not with one of the kErr codes, so its
    // text is checked as well.
    EXPECT_EQ(Put(kTextCurrentIndex, I4(-1)), base::Hr(0x80047531));
    std::optional<base::ErrorInfo> info = base::TakeThreadErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "Invalid Current Index");
}

TEST_F(TextTest, FindTextFindsAndMakesTheLineOfTheMatchCurrent) {
    AddText();
    LoadText("first\r\nsecond\r\nthe needle");
    // The text has 25 characters, so an end of 30 lies past it and is accepted. "first" and
    // "second" with their line ends take 7 and 8 characters, the third line starts at 15, and
    // "needle" runs from 19 to 24. The match also shows that false ignores case.
    ASSERT_EQ(Call(kTextFindText,
                   {I4(0), I4(30), com::Variant::FromBool(false), com::Variant::FromString("NEEDLE")}),
              base::S_OK);
    EXPECT_EQ(lastResult.AsI4(), 19);
    EXPECT_EQ(Get(kTextFoundEnd).AsI4(), 24);
    EXPECT_EQ(Get(kTextCurrentLine).AsI4(), 2);
    // With true the case has to match. Finding nothing is a success with -1 as the answer, and the
    // Found start of the earlier match is reset.
    ASSERT_EQ(Call(kTextFindText,
                   {I4(0), I4(30), com::Variant::FromBool(true), com::Variant::FromString("NEEDLE")}),
              base::S_OK);
    EXPECT_EQ(lastResult.AsI4(), -1);
    EXPECT_EQ(Get(kTextFoundStart).AsI4(), -1);

    // Index 9 lies inside "second", which runs from 7 to 14 with its carriage return and line
    // feed. Setting CurrentIndex also moves FoundStart to the start of that line.
    ASSERT_EQ(Put(kTextCurrentIndex, I4(9)), base::S_OK);
    EXPECT_EQ(Get(kTextCurrentLine).AsI4(), 1);
    EXPECT_EQ(Get(kTextFoundStart).AsI4(), 7);
    EXPECT_EQ(Get(kTextLineStartIndex).AsI4(), 7);
    EXPECT_EQ(Get(kTextLineEndIndex).AsI4(), 14);
}

TEST_F(TextTest, PositionsAcceptOnlyLinesAndCharactersOfTheText) {
    // The control is only 40 high, which leaves the eight lines something to scroll.
    AddText(container::AddOptions{}, com::Rect{20, 30, 220, 70});
    std::string content;
    for (int i = 0; i < 8; ++i)
        content += "line\r\n";
    LoadText(content);
    int32_t lines = Get(kTextNumLines).AsI4();
    // The line end after the last "line" does not open a ninth, empty line.
    ASSERT_EQ(lines, 8);
    // Valid lines are 0 to 7. The number 8 is turned down with S_FALSE and the top line stays
    // where it was.
    EXPECT_EQ(Put(kTextTopLine, I4(lines)), base::S_FALSE);
    EXPECT_EQ(Get(kTextTopLine).AsI4(), 0);
    ASSERT_EQ(Put(kTextTopLine, I4(3)), base::S_OK);
    EXPECT_EQ(Get(kTextTopLine).AsI4(), 3);
    EXPECT_EQ(Get(kTextTopIndex).AsI4(), 18);
    ASSERT_EQ(Call(kTextScroll, {I4(-5)}), base::S_OK);
    EXPECT_EQ(lastResult.AsI4(), 3);
    EXPECT_EQ(Get(kTextTopLine).AsI4(), 0);
    ASSERT_EQ(Put(kTextBottomIndex, I4(47)), base::S_OK);
    EXPECT_EQ(Get(kTextBottomLine).AsI4(), 7);
}

TEST_F(TextTest, PrintingAlwaysSucceedsAndPrintsThePartAskedFor) {
    AddText();
    hypertext_test::RecordingPrinter printer(2000, 2000);
    // The recording printer stands in for a real one and keeps what is drawn as lines of text that
    // can be searched.
    text->SetPrinter(printer);
    EXPECT_EQ(Call(kTextPrintDoc), base::S_OK);
    EXPECT_EQ(printer.Opened(), 0) << "no text, nothing printed";
    LoadText("abcdefghij");
    ASSERT_EQ(Put(kTextPrintLeftMargin, I2(1440)), base::S_OK);
    // The end may lie far past the text and is cut to it. The start counts from 0, so index 3 is
    // the "d".
    EXPECT_EQ(Call(kTextPrintPartDoc, {I4(3), I4(1000000)}), base::S_OK);
    std::vector<std::string> texts = printer.Lines("text ");
    ASSERT_EQ(texts.size(), 1u);
    // The left margin of 1440 set above arrives on this printer as x 600.
    EXPECT_NE(texts[0].find("(600,"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("\"defghij\""), std::string::npos) << texts[0];
    printer.noPrinter = true;
    // The call succeeds without a printer too, so S_OK does not tell a caller that anything was
    // printed.
    EXPECT_EQ(Call(kTextPrintDoc), base::S_OK);
}

} // namespace
} // namespace text_test
