// The fonts a document is built with, the colours its runs draw in and the conversion of
// twips to pixels.

#include "hypertext/engine/document_fonts.h"
#include "hypertext/engine/support/test_engine.h"
#include "hypertext/engine/twips.h"
#include "platform/base/display.h"
#include "platform/gdi/objects.h"
#include "support/gdi/recording_device.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::FontDevice;

// The result is truncated before the minimum applies: 12 at 80 is 9.6 and gives 9, while 7 at 80
// is 5.6, gives 5 and is raised to 6. At scale 100 sizes pass unchanged, so 4 and even 0 stay as
// they are. Large results are not capped at a byte's range: 255 at 500 gives 1275.
TEST(DocumentFonts, FontScaleScalesAndRaisesSmallSizesToSixPoints) {
    struct Row {
        int32_t size;
        int32_t scale;
        int32_t expected;
    } rows[] = {
        {12, 100, 12}, {4, 100, 4}, {12, 20, 6},      {12, 80, 9}, {9, 80, 7},
        {7, 80, 6},    {10, 50, 6}, {255, 500, 1275}, {0, 100, 0}, {0, 150, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.size) + " at " + std::to_string(row.scale));
        EXPECT_EQ(hypertext::ScaledPointSize(row.size, row.scale), row.expected);
    }
}

// The match is on the beginning of the name, ignoring case: "symbolic" counts, while "Symbo" is
// one letter short.
TEST(DocumentFonts, SymbolAndWingdingFacesGetTheSymbolCharacterSet) {
    struct Row {
        const char* face;
        bool symbol;
    } rows[] = {
        {"SYMBOL", true}, {"Wingdings 2", true}, {"symbolic", true}, {"wingding", true},
        {"Symbo", false}, {"Wingdin", false},    {"Arial", false},   {"", false},
    };
    TestEngine engine;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        EXPECT_EQ(hypertext::IsSymbolFace(row.face), row.symbol);
        ASSERT_TRUE(engine.Load(DocumentBuilder("x").AddFont(Font(row.face, 10))));
        gdi::LogFont made;
        // Reading the description back from the font object checks what the font was really
        // created with, beyond the answer of IsSymbolFace.
        ASSERT_TRUE(gdi::GetObject(engine->Fonts().EntryFor(0).screenFont.Get(), &made));
        EXPECT_EQ(made.lfCharSet, row.symbol ? gdi::SYMBOL_CHARSET : gdi::ANSI_CHARSET);
        EXPECT_EQ(made.lfOutPrecision, gdi::OUT_TT_ONLY_PRECIS);
        EXPECT_EQ(made.lfHeight, -13); // 10 points at 96 dpi
    }
}

TEST(DocumentFonts, EveryByteIsMeasuredOnceWhenTheFontIsMade) {
    TestEngine engine;
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab")));
    const hypertext::FontEntry& entry = engine->Fonts().EntryFor(0);
    // All byte values are marked as measured although the text uses only two of them.
    EXPECT_TRUE(entry.screenWidths.measured.all());
    EXPECT_EQ(entry.screenWidths.advance['a'], 8);
    // Tab and control characters have no advance of their own in the table.
    EXPECT_EQ(entry.screenWidths.advance['\t'], 0);
    EXPECT_EQ(entry.screenWidths.advance[0x01], 0);
    EXPECT_EQ(entry.screen.height, gdi_support::kFakeHeight);
    EXPECT_EQ(entry.screen.descent, gdi_support::kFakeDescent);
    // An index outside the table falls back to font 0.
    EXPECT_EQ(&engine->Fonts().EntryFor(5), &engine->Fonts().EntryFor(0));
    EXPECT_EQ(&engine->Fonts().EntryFor(-1), &engine->Fonts().EntryFor(0));
}

TEST(DocumentFonts, AdvancesOfMoreThan255PixelsAreKept) {
    // 60 points at FontScale 500 is 300 points: glyphs over 255 pixels wide.
    TestEngine engine(2000, 600);
    // The scale has to be set before the load, since the fonts are built with the document.
    engine->Settings().fontScale = 500;
    ASSERT_TRUE(engine.Load(DocumentBuilder("WW W").AddFont(Font("Arial", 60))));
    const hypertext::FontEntry& entry = engine->Fonts().EntryFor(0);
    EXPECT_EQ(entry.pointSize, 300);
    int32_t w = entry.screenWidths.advance['W'];
    EXPECT_GT(w, 255);
    // The lookup must return the same number as the table; a width kept in one byte would be cut
    // off here.
    EXPECT_EQ(hypertext::CachedCharWidth(FontDevice::Screen, engine->Fonts().EntryFor(0), 'W',
                                         engine->MeasuringDc()),
              w);
    // The line's width is the sum of the real advances.
    ASSERT_EQ(engine->Layout().LineCount(), 1);
    EXPECT_EQ(engine->Layout().lines[0].usedWidth, 3 * w + entry.screenWidths.advance[' ']);
}

TEST(DocumentFonts, RunColoursComeFromTheDocumentOrTheAlternateTable) {
    TestEngine engine;
    hypertext::ColorTable colors{};
    // Each entry gets a distinct grey, so a wrong index shows: entry 15 is 0x0F0F0F.
    for (uint32_t i = 0; i < 16; ++i)
        colors[i] = 0x010101 * i;
    ASSERT_TRUE(engine.Load(DocumentBuilder("x").Colors(colors)));
    // These settings change after the load and still count, because RunColor reads them when it is
    // called. Index 0 and indices from 16 up give the text colour with either table.
    engine->Settings().textColor = 0x123456;
    engine->Settings().altTextColors.fill(0x00AA00);
    engine->Settings().altTextColors[15] = 0x0000BB;
    struct Row {
        uint32_t index;
        base::ColorRef document;
        base::ColorRef alternate;
    } rows[] = {
        {0, 0x123456, 0x123456},  {1, 0x010101, 0x00AA00},  {15, 0x0F0F0F, 0x0000BB},
        {16, 0x123456, 0x123456}, {17, 0x123456, 0x123456}, {0xFFFFFFFF, 0x123456, 0x123456},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        engine->Settings().useAltColorTable = false;
        EXPECT_EQ(engine->RunColor(row.index), row.document);
        engine->Settings().useAltColorTable = true;
        EXPECT_EQ(engine->RunColor(row.index), row.alternate);
    }
    // The last row left the alternate table switched on, where index 3 gave 0x00AA00. After the
    // reset the entry holds the text colour.
    engine->InitAltColorTable();
    EXPECT_EQ(engine->RunColor(3), 0x123456u);
}

// An inch is 1440 twips, so -100 at 96 dpi is -6.67 and becomes -6, where rounding down would give
// -7. Likewise -14 is -0.93 and becomes 0.
TEST(DocumentFonts, TwipsBecomePixelsTruncatedTowardZero) {
    struct Row {
        int32_t twips;
        int32_t dpi;
        int32_t pixels;
    } rows[] = {
        {-100, 96, -6},   {-100, 120, -8}, {100, 96, 6}, {100, 120, 8},
        {1440, 600, 600}, {719, 96, 47},   {-14, 96, 0}, {32767, 96, 2184},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.twips) + " at " + std::to_string(row.dpi));
        EXPECT_EQ(hypertext::TwipsToPixels(row.twips, row.dpi), row.pixels);
    }
    // A null context is the screen.
    base::DisplayDescription display;
    display.dotsPerInch = 120;
    // While this object lives the screen has 120 dpi, so 360 twips are 360 * 120 / 1440 = 30
    // pixels.
    base::ScopedDisplay screen(display);
    EXPECT_EQ(hypertext::TwipsToPixelsX(gdi::HDC(), -100), -8);
    EXPECT_EQ(hypertext::TwipsToPixelsY(gdi::HDC(), 360), 30);
    // A device's own dpi counts, the printer's for instance.
    auto printer = std::make_shared<gdi_support::RecordingDevice>(100, 100);
    gdi::DeviceCaps caps = printer->Caps();
    // Different values for the two axes would expose a mix-up of X and Y. One inch, 1440 twips,
    // gives each axis its own dpi, although the screen is still set to 120.
    caps.dpiX = 600;
    caps.dpiY = 300;
    printer->SetCaps(caps);
    gdi::HDC dc = gdi_support::CreateRecordingDC(printer);
    EXPECT_EQ(hypertext::TwipsToPixelsX(dc, 1440), 600);
    EXPECT_EQ(hypertext::TwipsToPixelsY(dc, 1440), 300);
    gdi::DeleteDC(dc);
}

} // namespace
} // namespace hypertext_test
