// Plain-text documents: one paragraph with the given stops, one run, one font from the control's
// Font (or Times New Roman 12), the colour table as given; an empty text is an empty document.

#include "hypertext/loader/plain_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hypertext {
namespace {

// These tests build documents from raw bytes with MakePlainTextDocument and read the records back,
// then turn a GDI font into a PlainTextFont. The first passes a default PlainTextFont, so the
// face, size and weight it reads back are the defaults; the second passes no bytes at all. The
// last builds no document and checks the font conversion alone.
TEST(PlainText, OneParagraphOneRunOneFont) {
    std::array<int16_t, kTabStopCount> stops{};
    for (int i = 0; i < kTabStopCount; ++i)
        stops[static_cast<size_t>(i)] = static_cast<int16_t>(100 * (i + 1));
    ColorTable colours{};
    colours[3] = 0x123456;
    const std::string text = "abc";
    base::Result<Document> made =
        MakePlainTextDocument(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              PlainTextFont{}, stops, colours);
    ASSERT_TRUE(made);
    const Document& document = *made;
    EXPECT_EQ(document.textLength, 3);
    // Four bytes are compared for a text of three, so the zero that ends the stored text is
    // checked too.
    EXPECT_EQ(std::memcmp(document.text.get(), "abc", 4), 0);
    ASSERT_EQ(document.paragraphCount, 1);
    EXPECT_EQ(document.paragraphs.get()->firstCharacter, 0);
    // The last character is inclusive: a text of length 3 runs from 0 to 2.
    EXPECT_EQ(document.paragraphs.get()->lastCharacter, 2);
    // Stop 31 was filled with 100 * (31 + 1) = 3200.
    EXPECT_EQ(document.paragraphs.get()->tabStops[31], 3200);
    EXPECT_EQ(document.paragraphs.get()->alignment, 0);
    ASSERT_EQ(document.runCount, 1);
    EXPECT_EQ(document.runs.get()->lastCharacter, 2);
    EXPECT_EQ(document.runs.get()->fontIndex, 0);
    ASSERT_EQ(document.fontCount, 1);
    EXPECT_STREQ(document.fonts.get()->faceName, "Times New Roman");
    EXPECT_EQ(document.fonts.get()->pointSize, 12);
    EXPECT_EQ(document.fonts.get()->weight, 400);
    EXPECT_EQ((*document.colorTable)[3], 0x123456u);
}

TEST(PlainText, AnEmptyTextIsAnEmptyDocument) {
    base::Result<Document> made = MakePlainTextDocument({}, PlainTextFont{}, {}, ColorTable{});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->textLength, 0);
    EXPECT_EQ(made->runCount, 0);
    EXPECT_EQ(made->paragraphCount, 0);
    EXPECT_FALSE(made->runs);
}

TEST(PlainText, TheControlsFontGivesFaceStyleAndPointsButNoUnderline) {
    gdi::LogFont font;
    font.SetFaceName("Arial");
    // A negative height is the character height in pixels: at 96 pixels an inch, 16 * 72 / 96 = 12
    // points.
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    PlainTextFont plain = PlainTextFontOf(font, 96);
    EXPECT_EQ(plain.face, "Arial");
    EXPECT_EQ(plain.pointSize, 12);
    EXPECT_EQ(plain.weight, 700);
    EXPECT_TRUE(plain.italic);
    EXPECT_TRUE(plain.strikeOut);
}

} // namespace
} // namespace hypertext
