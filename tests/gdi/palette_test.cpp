// Palettes, realisation on a palette display, colours and device capabilities.

#include <gtest/gtest.h>

#include "gdi/test_surface.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"

namespace {

// Entry i is (i, i, 255 - i), so entry 254 of a 256-entry ramp is {254, 254, 1}. Every channel is
// cast to a byte, which keeps the entries distinct for counts up to 256. The version keeps its
// LogPalette default; a test that wants a bad one overwrites it.
gdi::LogPalette Ramp(int count, uint8_t flags) {
    gdi::LogPalette palette;
    for (int i = 0; i < count; ++i)
        palette.palPalEntry.push_back(base::PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                                         static_cast<uint8_t>(255 - i), flags});
    return palette;
}

TEST(GdiPalette, CreateKeepsEntriesAndFlags) {
    gdi::HPALETTE palette = gdi::CreatePalette(Ramp(256, gdi::PC_NOCOLLAPSE));
    ASSERT_TRUE(palette);
    // For a palette this form of GetObject yields the number of entries, not a size in bytes.
    EXPECT_EQ(gdi::GetObject(palette), 256);
    base::PaletteEntry entries[3];
    // Three entries are asked for from index 254, but just 254 and 255 exist, so the read is cut
    // short to 2 instead of failing.
    EXPECT_EQ(gdi::GetPaletteEntries(palette, 254, entries), 2u);
    EXPECT_EQ(entries[0], (base::PaletteEntry{254, 254, 1, gdi::PC_NOCOLLAPSE}));
    // A start equal to the entry count is already past the end and copies nothing.
    EXPECT_EQ(gdi::GetPaletteEntries(palette, 256, entries), 0u);
    const base::PaletteEntry change[] = {{1, 2, 3, 0}};
    EXPECT_EQ(gdi::SetPaletteEntries(palette, 5, change), 1u);
    // The span is limited to one element so that just the changed entry is read back. Its flags
    // are replaced along with the colour: entry 5 was made with PC_NOCOLLAPSE and now reads 0.
    gdi::GetPaletteEntries(palette, 5, std::span(entries, 1));
    EXPECT_EQ(entries[0], (base::PaletteEntry{1, 2, 3, 0}));
    gdi::DeleteObject(palette);

    // Apart from the version this is a palette that CreatePalette would accept, so the refusal can
    // come from the version alone. The default LogPalette after it has no entries and is refused
    // for being empty.
    gdi::LogPalette wrongVersion = Ramp(4, 0);
    wrongVersion.palVersion = 0;
    EXPECT_FALSE(gdi::CreatePalette(wrongVersion));
    EXPECT_FALSE(gdi::CreatePalette(gdi::LogPalette{}));
}

TEST(GdiPalette, NearestIndexPrefersTheLowerIndexOnATie) {
    gdi::LogPalette logical;
    // Entry 3 repeats entry 1, so the search meets an exact duplicate as well as equal distances.
    logical.palPalEntry = {{0, 0, 0, 0}, {10, 10, 10, 0}, {30, 30, 30, 0}, {10, 10, 10, 0}};
    gdi::HPALETTE palette = gdi::CreatePalette(logical);
    // Grey 20 is 10 away from both 10 and 30 in every channel, so entries 1, 2 and 3 all tie and
    // index 1 must win.
    EXPECT_EQ(gdi::GetNearestPaletteIndex(palette, base::Rgb(20, 20, 20)), 1u);
    EXPECT_EQ(gdi::GetNearestPaletteIndex(palette, base::Rgb(10, 10, 10)), 1u);
    // Entry 2 is off by (1, 1, 0), while the nearest rival, grey 10, is off by (19, 21, 20).
    EXPECT_EQ(gdi::GetNearestPaletteIndex(palette, base::Rgb(29, 31, 30)), 2u);
    // A null palette gives CLR_INVALID, which cannot be mistaken for index 0.
    EXPECT_EQ(gdi::GetNearestPaletteIndex(gdi::HPALETTE(), 0), gdi::CLR_INVALID);
    gdi::DeleteObject(palette);
}

TEST(GdiPalette, SelectReturnsThePreviousPalette) {
    gdi_test::TestSurface surface(gdi_test::Format::Bgr24, 1, 1);
    gdi::HPALETTE palette = gdi::CreatePalette(Ramp(16, 0));
    gdi::HPALETTE previous = gdi::SelectPalette(surface.Dc(), palette, false);
    // A fresh DC already holds the stock default palette, so the first selection returns that and
    // not a null handle.
    EXPECT_EQ(previous.value, gdi::GetStockObject(gdi::DEFAULT_PALETTE).value);
    // Besides checking the return value, this takes the palette out of the DC before it is deleted
    // below.
    EXPECT_EQ(gdi::SelectPalette(surface.Dc(), previous, false), palette);
    // Nothing to realise on a display without a palette.
    EXPECT_EQ(gdi::RealizePalette(surface.Dc()), 0u);
    gdi::DeleteObject(palette);
}

TEST(GdiPalette, RealiseOnAPaletteDisplay) {
    // The display has to be in place before the surface is built, because the surface's DC is made
    // compatible with the current display. Locals are destroyed in reverse, so the surface also
    // goes before the display does.
    base::ScopedDisplay display(base::DisplayDescription::PaletteDisplay());
    // The system palette outlives a single test, so it is reset here and again at the end to keep
    // realised entries from leaking between tests.
    gdi::ResetSystemPalette();
    gdi_test::TestSurface surface(gdi_test::Format::Index8, 1, 1);
    EXPECT_EQ(gdi::GetDeviceCaps(surface.Dc(), gdi::RASTERCAPS) & gdi::RC_PALETTE, gdi::RC_PALETTE);
    // On a palette display this counts the static colours, not the 256 entries; it drops to 2
    // further down once static colours are given up.
    EXPECT_EQ(gdi::GetDeviceCaps(surface.Dc(), gdi::NUMCOLORS), 20);
    EXPECT_EQ(gdi::GetDeviceCaps(surface.Dc(), gdi::SIZEPALETTE), 256);
    EXPECT_EQ(gdi::GetDeviceCaps(surface.Dc(), gdi::BITSPIXEL), 8);
    EXPECT_EQ(gdi::GetSystemPaletteUse(surface.Dc()), gdi::SYSPAL_STATIC);

    // 236 colours that collapse into nothing static: all take free entries 10..245.
    gdi::LogPalette logical;
    // 236 is 256 less the 20 static colours. Red runs from 1 to 236, so no two entries are equal,
    // and entry i should land at system index 10 + i.
    for (int i = 0; i < 236; ++i)
        logical.palPalEntry.push_back(
            base::PaletteEntry{static_cast<uint8_t>(i + 1), 7, 9, gdi::PC_NOCOLLAPSE});
    gdi::HPALETTE palette = gdi::CreatePalette(logical);
    gdi::SelectPalette(surface.Dc(), palette, false);
    // The result counts the entries that were placed, which is why realising the black palette
    // later gives 0.
    EXPECT_EQ(gdi::RealizePalette(surface.Dc()), 236u);
    base::PaletteEntry system[256];
    ASSERT_EQ(gdi::GetSystemPaletteEntries(surface.Dc(), 0, system), 256u);
    // The first logical entry lands at 10 and the last, i = 235 with red 236, at 245. Flags read
    // back as 0 although the logical entries carried PC_NOCOLLAPSE.
    EXPECT_EQ(system[10], (base::PaletteEntry{1, 7, 9, 0}));
    EXPECT_EQ(system[245], (base::PaletteEntry{236, 7, 9, 0}));
    EXPECT_EQ(system[0], (base::DisplayDescription::DefaultSystemPalette()[0]));
    // A colour already there collapses onto it.
    gdi::LogPalette black;
    // The flags must be 0 here: PC_NOCOLLAPSE would ask for an entry of its own instead of sharing
    // the black already present.
    black.palPalEntry = {{0, 0, 0, 0}};
    gdi::HPALETTE blackPalette = gdi::CreatePalette(black);
    gdi::SelectPalette(surface.Dc(), blackPalette, false);
    EXPECT_EQ(gdi::RealizePalette(surface.Dc()), 0u);
    // Without static colours the foreground palette may use 1..254.
    EXPECT_EQ(gdi::SetSystemPaletteUse(surface.Dc(), gdi::SYSPAL_NOSTATIC), gdi::SYSPAL_STATIC);
    EXPECT_EQ(gdi::GetDeviceCaps(surface.Dc(), gdi::NUMCOLORS), 2);
    // The black palette is still the selected one, so the larger palette is selected and realised
    // again under the new mode. Its first entry now goes to index 1 instead of 10.
    gdi::SelectPalette(surface.Dc(), palette, false);
    gdi::RealizePalette(surface.Dc());
    gdi::GetSystemPaletteEntries(surface.Dc(), 0, system);
    EXPECT_EQ(system[1], (base::PaletteEntry{1, 7, 9, 0}));
    gdi::ResetSystemPalette();
    gdi::DeleteObject(palette);
    gdi::DeleteObject(blackPalette);
}

TEST(GdiColours, OleColoursTranslate) {
    // The expected colour counts only when result is S_OK; for the failing rows it is just a
    // filler.
    struct Row {
        const char* name;
        gdi::OleColor colour;
        base::HRESULT result;
        gdi::ColorRef expected;
    };
    // Expected system colours come from the current display, so the rows hold whatever colours it
    // defines.
    const auto& system = base::CurrentDisplay()->systemColours;
    // The top byte picks the form: 0x00 is a plain colour, 0x80 a system colour index and 0x01 a
    // palette index. For example 0x8000000F is index 15, the button face, while 0x80000040 is
    // index 64 and out of range.
    const Row rows[] = {
        {"plain", 0x00123456, base::S_OK, 0x00123456},
        {"button face", 0x8000000F, base::S_OK, system[base::COLOR_BTNFACE]},
        {"button highlight", 0x80000014, base::S_OK, system[base::COLOR_BTNHIGHLIGHT]},
        {"dark shadow", 0x80000015, base::S_OK, system[base::COLOR_3DDKSHADOW]},
        {"window text", 0x80000008, base::S_OK, system[base::COLOR_WINDOWTEXT]},
        {"palette index", 0x01000005, base::S_OK, 0x01000005},
        {"system index too large", 0x80000040, base::E_INVALIDARG, 0},
        {"unknown form", 0x05000000, base::E_INVALIDARG, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // None of the literal expected values equals this start value, so a success that wrote
        // nothing would show.
        gdi::ColorRef out = 0xDEAD;
        EXPECT_EQ(gdi::OleTranslateColor(row.colour, gdi::HPALETTE(), &out), row.result);
        if (row.result == base::S_OK) {
            EXPECT_EQ(out, row.expected);
        }
    }
    gdi::HPALETTE palette = gdi::CreatePalette(Ramp(4, 0));
    gdi::ColorRef out;
    // With a real palette the index is checked against its size: of four entries, 3 is accepted
    // and 4 is refused. The table above passed index 5 with a null palette, where there is no size
    // to check.
    EXPECT_EQ(gdi::OleTranslateColor(0x01000003, palette, &out), base::S_OK);
    EXPECT_EQ(gdi::OleTranslateColor(0x01000004, palette, &out), base::E_INVALIDARG);
    gdi::DeleteObject(palette);
    EXPECT_EQ(gdi::GetSysColor(base::COLOR_BTNFACE), system[base::COLOR_BTNFACE]);
    // An unknown index yields 0, which is also the value of black, so the result alone does not
    // reveal the error.
    EXPECT_EQ(gdi::GetSysColor(99), 0u);
}

TEST(GdiColours, SystemColoursFollowTheDisplay) {
    base::DisplayDescription description;
    description.systemColours[base::COLOR_BTNFACE] = base::Rgb(1, 2, 3);
    base::ScopedDisplay display(description);
    gdi::ColorRef out;
    EXPECT_EQ(gdi::OleTranslateColor(0x8000000F, gdi::HPALETTE(), &out), base::S_OK);
    EXPECT_EQ(out, base::Rgb(1, 2, 3));
    gdi::LogBrush brush;
    // The brush must show the same display colour as the OLE translation. It belongs to the
    // library, so the test does not delete it.
    ASSERT_TRUE(gdi::GetObject(gdi::GetSysColorBrush(base::COLOR_BTNFACE), &brush));
    EXPECT_EQ(brush.lbColor, base::Rgb(1, 2, 3));
}

TEST(GdiDeviceCaps, FollowTheDisplay) {
    struct Row {
        const char* name;
        base::DisplayDescription display;
        int bits;
        int colours;
        bool palette;
    };
    base::DisplayDescription wide;
    // Only the dpi differs from the plain 24-bit row, so LOGPIXELSX and LOGPIXELSY cannot pass by
    // returning one fixed number.
    wide.dotsPerInch = 120;
    const Row rows[] = {
        {"8", base::DisplayDescription::PaletteDisplay(), 8, 20, true},
        {"16", base::DisplayDescription::HighColourDisplay(true), 16, -1, false},
        {"24", base::DisplayDescription(), 24, -1, false},
        {"24 at 120 dpi", wide, 24, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        base::ScopedDisplay display(row.display);
        // A null DC means the current display, so the DC is created anew for each row after that
        // row's display is installed, and deleted before it is removed.
        gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC());
        EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::BITSPIXEL), row.bits);
        // Without a palette the expected count is -1, not the number of colours the depth could
        // show.
        EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::NUMCOLORS), row.colours);
        EXPECT_EQ((gdi::GetDeviceCaps(dc, gdi::RASTERCAPS) & gdi::RC_PALETTE) != 0, row.palette);
        EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::LOGPIXELSX), row.display.dotsPerInch);
        EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::LOGPIXELSY), row.display.dotsPerInch);
        EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::HORZRES), row.display.width);
        EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::VERTRES), row.display.height);
        gdi::DeleteDC(dc);
    }
}

TEST(GdiDeviceCaps, CompatibleBitmapsTakeTheDisplayFormat) {
    base::ScopedDisplay display(base::DisplayDescription::HighColourDisplay(false));
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC());
    // A null device name gives a null DC, so there is nothing to delete for it.
    gdi::HDC screenless = gdi::CreateDeviceDC(nullptr);
    EXPECT_FALSE(screenless);
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, 4, 2);
    gdi::DibSection section;
    ASSERT_TRUE(gdi::GetObject(bitmap, &section));
    EXPECT_EQ(section.bmBitsPixel, 16);
    // BI_RGB at 16 bits means 5-5-5; a 5-6-5 bitmap would need BI_BITFIELDS and masks.
    EXPECT_EQ(section.dsBmih.biCompression, gdi::BI_RGB);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

} // namespace
