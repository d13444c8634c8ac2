// Layout on an installed face: the widths layout uses are the widths the drawing layer draws
// with, so every line's used width is the extent of its text.

#include "hypertext/engine/support/test_engine.h"
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

TEST(InstalledFaceLayout, EachLinesUsedWidthIsTheExtentOfItsText) {
    std::string text;
    const char* words[] = {"Needlework ",       "cross-stitch; ", "Aida cloth, ", "Wool ",
                           "embroidery=floss ", "tapestry ",      "WWW ",         "iii ",
                           "satin stitch. "};
    for (int i = 0; i < 60; ++i)
        text += words[i % 9];
    text += "\r\nSecond paragraph with \xE9t\xE9 and \x85 bytes.";
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        TestEngine engine(300, 100);
        ASSERT_TRUE(engine.Load(DocumentBuilder(text).AddFont(Font(face, 12))));
        ASSERT_GT(engine->Layout().LineCount(), 10);
        gdi::HDC dc = engine->MeasuringDc();
        gdi::HFONT previous = gdi::SelectObject(dc, engine->Fonts().EntryFor(0).screenFont.Get());
        for (int32_t line = 0; line < engine->Layout().LineCount(); ++line) {
            std::string shown = LineText(*engine, line);
            gdi::Size extent;
            ASSERT_TRUE(gdi::GetTextExtentPoint32(dc, shown, &extent));
            EXPECT_EQ(engine->Layout().lines[static_cast<size_t>(line)].usedWidth, extent.cx) << shown;
            EXPECT_LE(extent.cx, 300) << shown;
        }
        gdi::SelectObject(dc, previous);
    }
}

} // namespace
} // namespace hypertext_test
