// Fonts from the project's installed faces: substitution, metrics, advances, extents and what
// TextOut draws.

#include <gtest/gtest.h>

#include <filesystem>

#include "gdi/test_surface.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/font_library.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/symbol_map.h"
#include "platform/gdi/text.h"

namespace {

using gdi_test::Format;
using gdi_test::TestSurface;

// A negative height asks for the em height and a positive one for the cell height. Fields not set
// here keep their LogFont defaults.
gdi::LogFont Font(const char* face, int height, int weight = gdi::FW_NORMAL) {
    gdi::LogFont font;
    font.SetFaceName(face);
    font.lfHeight = height;
    font.lfWeight = weight;
    return font;
}

// A white surface with a font selected and black transparent text.
struct TextSurface {
    // The order matters: the white fill replaces the canary bytes, and only then is the background
    // sampled, in whatever form the format stores white. Ink is therefore judged against
    // background and not against the surface's canary.
    TextSurface(Format format, int width, int height, const gdi::LogFont& logFont)
        : surface(format, width, height), font(gdi::CreateFontIndirect(logFont)) {
        gdi::FillRect(surface.Dc(), gdi::Rect{0, 0, width, height},
                      gdi::HBRUSH(gdi::GetStockObject(gdi::WHITE_BRUSH).value));
        background = surface.Raw(0, 0);
        old = gdi::SelectObject(surface.Dc(), font);
        gdi::SetBkMode(surface.Dc(), gdi::TRANSPARENT);
        gdi::SetTextColor(surface.Dc(), 0);
    }
    ~TextSurface() {
        // This body runs before the surface member is destroyed, so the DC still exists and the
        // font can be taken out of it before being deleted.
        gdi::SelectObject(surface.Dc(), old);
        gdi::DeleteObject(font);
    }
    // Inked pixels as a bounding box (empty when nothing was drawn).
    gdi::Rect Ink() const {
        // The box starts inverted so that the first inked pixel sets all four sides. Right and
        // bottom are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
        gdi::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (surface.Raw(x, y) != background) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        // An untouched left side means no pixel differed from the background; the inverted box
        // must not escape to callers.
        return box.left == INT32_MAX ? gdi::Rect{} : box;
    }
    std::vector<uint32_t> Pixels() const {
        // Pixels are listed row by row from the top, so two surfaces of equal size can be compared
        // as whole pictures.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                pixels.push_back(surface.Raw(x, y));
        return pixels;
    }
    TestSurface surface;
    gdi::HFONT font;
    gdi::HFONT old;
    uint32_t background = 0;
};

TEST(GdiFonts, ContentFacesAreSubstitutedByInstalledFaces) {
    struct Row {
        const char* face;
        uint8_t pitchAndFamily;
        const char* family;
    };
    // A known name is mapped whatever its case, and an installed face such as DejaVu Sans stays
    // itself. For an unknown or empty name the pitch and family bits decide: FF_ROMAN leads to the
    // serif face, fixed pitch to the mono one, and no hint to the sans one.
    const Row rows[] = {
        {"Arial", 0, "Liberation Sans"},
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"ms sans serif", 0, "Liberation Sans"},
        {"Times New Roman", 0, "Liberation Serif"},
        {"Courier New", 0, "Liberation Mono"},
        {"System", 0, "Liberation Sans"},
        {"No Such Face Anywhere", gdi::FF_ROMAN, "Liberation Serif"},
        {"", gdi::FIXED_PITCH | gdi::FF_MODERN, "Liberation Mono"},
        {"", 0, "Liberation Sans"},
        {"DejaVu Sans", 0, "DejaVu Sans"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        gdi::LogFont font = Font(row.face, -12);
        font.lfPitchAndFamily = row.pitchAndFamily;
        auto instance = gdi::RealiseFontInstance(font, 96);
        // Stops the test here, since the checks below dereference the instance.
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->FamilyName(), row.family);
        EXPECT_TRUE(std::filesystem::exists(instance->FileName()));
    }
}

TEST(GdiFonts, TheSelectedFontReportsTheFaceThatWasAskedFor) {
    TextSurface text(Format::Bgr24, 4, 4, Font("MS Sans Serif", -11, gdi::FW_BOLD));
    // The DC reports the requested name even though the glyphs come from a substitute, so callers
    // never see the installed face's name here.
    EXPECT_EQ(gdi::GetTextFace(text.surface.Dc()), "MS Sans Serif");
    gdi::LogFont back;
    ASSERT_TRUE(gdi::GetObject(text.font, &back));
    EXPECT_EQ(back.FaceName(), "MS Sans Serif");
    EXPECT_EQ(back.lfWeight, gdi::FW_BOLD);
    // At most 31 characters are kept.
    gdi::LogFont longName;
    // Forty characters go in and 31 come back, which leaves room for a terminator in the
    // 32-character field.
    longName.SetFaceName(std::string(40, 'x'));
    EXPECT_EQ(longName.FaceName().size(), 31u);
}

TEST(GdiFonts, MetricsFollowTheRequestedSize) {
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (int height : {-11, -16, -27}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            // Only the DC's metrics are read and nothing is drawn, so a tiny surface is enough.
            TextSurface text(Format::Bgr24, 2, 2, Font(face, height));
            gdi::TextMetric metrics;
            ASSERT_TRUE(gdi::GetTextMetrics(text.surface.Dc(), &metrics));
            EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
            // Cell height less internal leading is the em height, which a negative lfHeight asks
            // for. One pixel of rounding is allowed: for -11 the result may be 10 to 12.
            EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, -height, 1);
            EXPECT_GT(metrics.tmDescent, 0);
            EXPECT_GE(metrics.tmExternalLeading, 0);
            EXPECT_GT(metrics.tmAveCharWidth, 0);
            EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
            EXPECT_EQ(metrics.tmWeight, gdi::FW_NORMAL);
            gdi::OutlineTextMetric outline;
            ASSERT_TRUE(gdi::GetOutlineTextMetrics(text.surface.Dc(), &outline));
            // The outline metrics embed a copy of the text metrics, and the two must not drift
            // apart.
            EXPECT_EQ(outline.otmTextMetrics.tmHeight, metrics.tmHeight);
        }
    }
    // A positive height is the cell height.
    TextSurface cell(Format::Bgr24, 2, 2, Font("Arial", 20));
    gdi::TextMetric metrics;
    ASSERT_TRUE(gdi::GetTextMetrics(cell.surface.Dc(), &metrics));
    // For a positive height the internal leading is not subtracted: the whole cell should come to
    // about 20 pixels.
    EXPECT_NEAR(metrics.tmHeight, 20, 1);
}

TEST(GdiFonts, AdvancesAndAbcWidthsAgree) {
    TextSurface text(Format::Bgr24, 2, 2, Font("Times New Roman", -16));
    int32_t widths[256];
    gdi::AbcWidths abc[256];
    // Both ends of the range are inclusive, so 0 to 255 fills all 256 elements.
    ASSERT_TRUE(gdi::GetCharWidth32(text.surface.Dc(), 0, 255, widths));
    ASSERT_TRUE(gdi::GetCharABCWidths(text.surface.Dc(), 0, 255, abc));
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // B is cast to a signed type because A and C may be negative where a glyph overhangs its
        // cell; an unsigned sum would wrap.
        EXPECT_EQ(abc[code].abcA + static_cast<int32_t>(abc[code].abcB) + abc[code].abcC, widths[code]);
        if (code < 32) {
            EXPECT_EQ(widths[code], 0);
        }
    }
    // In a proportional face W has to be wider than i, which rules out one width for every byte.
    EXPECT_GT(widths[static_cast<int>('W')], widths[static_cast<int>('i')]);
    EXPECT_GT(widths[0x80], 0); // the euro sign of Windows-1252
    // Codes are single bytes, so a range ending at 256 must be refused as a whole. The array could
    // hold the 247 values from 10 to 256, so its size plays no part in the refusal.
    EXPECT_FALSE(gdi::GetCharWidth32(text.surface.Dc(), 10, 256, widths));
}

TEST(GdiText, ExtentIsTheSumOfAdvancesAndInkStaysInside) {
    for (Format format : {Format::Index8, Format::Rgb555, Format::Rgb565, Format::Bgr24}) {
        for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
            SCOPED_TRACE(std::string(gdi_test::Name(format)) + " " + face);
            TextSurface text(format, 160, 30, Font(face, -14));
            const std::string sample = "Hamburgefonstiv, 1995!";
            int32_t widths[256];
            ASSERT_TRUE(gdi::GetCharWidth32(text.surface.Dc(), 0, 255, widths));
            int sum = 0;
            // Iterating as unsigned char keeps bytes from 0x80 upwards from turning into negative
            // indices.
            for (unsigned char c : sample)
                sum += widths[c];
            gdi::Size extent;
            ASSERT_TRUE(gdi::GetTextExtentPoint32(text.surface.Dc(), sample, &extent));
            // The width is exactly the sum of the advances, which leaves no room for kerning
            // between letters.
            EXPECT_EQ(extent.cx, sum);
            gdi::TextMetric metrics;
            ASSERT_TRUE(gdi::GetTextMetrics(text.surface.Dc(), &metrics));
            EXPECT_EQ(extent.cy, metrics.tmHeight);
            ASSERT_TRUE(gdi::TextOut(text.surface.Dc(), 5, 2, sample));
            gdi::Rect ink = text.Ink();
            ASSERT_FALSE(ink.IsEmpty());
            // Text drawn at (5, 2) must stay within one extent by one cell height from there.
            // Ink's right and bottom are exclusive, so they may equal the far edges.
            EXPECT_GE(ink.left, 5);
            EXPECT_LE(ink.right, 5 + extent.cx);
            EXPECT_GE(ink.top, 2);
            EXPECT_LE(ink.bottom, 2 + metrics.tmHeight);
        }
    }
}

TEST(GdiText, ControlBytesDrawNothing) {
    TextSurface text(Format::Bgr24, 40, 20, Font("Arial", -12));
    gdi::Size extent;
    // Tab and line breaks are not laid out; like byte 0x01 they add no width. The drawing check
    // that follows is separate because a glyph could leave ink without advancing.
    ASSERT_TRUE(gdi::GetTextExtentPoint32(text.surface.Dc(), "\t\r\n\x01", &extent));
    EXPECT_EQ(extent.cx, 0);
    ASSERT_TRUE(gdi::TextOut(text.surface.Dc(), 2, 2, "\t\r\n\x01"));
    EXPECT_TRUE(text.Ink().IsEmpty());
}

TEST(GdiText, BoldItalicAndUnderlineChangeWhatIsDrawn) {
    // Each call uses a new surface of the same size and draws the same text at the same place, so
    // two results can differ only through the font.
    auto draw = [](const gdi::LogFont& font) {
        TextSurface text(Format::Bgr24, 80, 24, font);
        gdi::TextOut(text.surface.Dc(), 2, 2, "Hxlg");
        return text.Pixels();
    };
    // Every variant is a copy of this font with one field changed, which ties any difference in
    // the picture to that field.
    gdi::LogFont regular = Font("Arial", -16);
    gdi::LogFont bold = regular;
    bold.lfWeight = gdi::FW_BOLD;
    gdi::LogFont italic = regular;
    italic.lfItalic = 1;
    gdi::LogFont underline = regular;
    underline.lfUnderline = 1;
    auto plain = draw(regular);
    EXPECT_NE(draw(bold), plain);
    EXPECT_NE(draw(italic), plain);
    EXPECT_NE(draw(underline), plain);

    // The underline is one solid row across the whole extent, below the baseline.
    TextSurface text(Format::Bgr24, 80, 24, underline);
    gdi::Size extent;
    ASSERT_TRUE(gdi::GetTextExtentPoint32(text.surface.Dc(), "Hxlg", &extent));
    // The y passed to TextOut is now the baseline, so row 14 is the baseline and the search below
    // starts at row 15.
    gdi::SetTextAlign(text.surface.Dc(), gdi::TA_BASELINE);
    gdi::TextOut(text.surface.Dc(), 2, 14, "Hxlg");
    // Some row below the baseline must be black across the full extent, from x = 2 up to 2 + cx.
    // The descender of the g covers only part of a row, so it cannot satisfy this by itself. The
    // scan stops at the first solid row.
    bool found = false;
    for (int y = 15; y < 24 && !found; ++y) {
        bool solid = true;
        for (int x = 2; x < 2 + extent.cx; ++x)
            solid = solid && text.surface.Raw(x, y) == 0;
        found = solid;
    }
    EXPECT_TRUE(found);

    // Strike-out runs through the letters above the baseline.
    gdi::LogFont struck = regular;
    struck.lfStrikeOut = 1;
    EXPECT_NE(draw(struck), plain);
}

TEST(GdiText, NonAntialiasedQualityDrawsOnlyFullCoverage) {
    gdi::LogFont font = Font("Times New Roman", -15);
    font.lfQuality = gdi::NONANTIALIASED_QUALITY;
    TextSurface sharp(Format::Bgr24, 120, 24, font);
    // The ColorRef keeps red in its low byte while Raw returns red on top, so this colour reads
    // back as 0x204080.
    gdi::SetTextColor(sharp.surface.Dc(), base::Rgb(0x20, 0x40, 0x80));
    gdi::TextOut(sharp.surface.Dc(), 2, 2, "Sharp@Wg");
    int inked = 0;
    for (uint32_t pixel : sharp.Pixels()) {
        // Each pixel is either untouched background or the exact text colour; any blend of the two
        // would fail.
        EXPECT_TRUE(pixel == sharp.background || pixel == 0x204080u) << std::hex << pixel;
        inked += pixel == 0x204080u;
    }
    // The loop would also pass on a blank surface, so a minimum amount of ink is required.
    EXPECT_GT(inked, 20);
    // The default quality smooths edges with intermediate shades.
    TextSurface smooth(Format::Bgr24, 120, 24, Font("Times New Roman", -15));
    gdi::TextOut(smooth.surface.Dc(), 2, 2, "Sharp@Wg");
    int shades = 0;
    // The text is black on white, so a pixel that is neither 0 nor the background must be a
    // blended edge.
    for (uint32_t pixel : smooth.Pixels())
        shades += pixel != smooth.background && pixel != 0;
    EXPECT_GT(shades, 0);
}

TEST(GdiText, AtEightBitsGlyphsTakeTheNearestPaletteIndex) {
    TextSurface text(Format::Index8, 60, 20, Font("Arial", -14));
    gdi::SetTextColor(text.surface.Dc(), base::Rgb(250, 5, 5)); // nearest: red at index 1
    gdi::TextOut(text.surface.Dc(), 1, 1, "Wo");
    int inked = 0;
    for (uint32_t pixel : text.Pixels()) {
        // The background here is the palette index of white. Edges may not bring in other indices,
        // so a glyph pixel is either index 1 or left alone.
        EXPECT_TRUE(pixel == text.background || pixel == 1u) << pixel;
        inked += pixel == 1u;
    }
    EXPECT_GT(inked, 10);
}

TEST(GdiText, AlignmentAndBackground) {
    gdi::LogFont font = Font("Arial", -14);
    TextSurface top(Format::Bgr24, 80, 40, font);
    gdi::TextOut(top.surface.Dc(), 10, 20, "Ex");
    TextSurface baseline(Format::Bgr24, 80, 40, font);
    gdi::SetTextAlign(baseline.surface.Dc(), gdi::TA_BASELINE);
    gdi::TextOut(baseline.surface.Dc(), 10, 20, "Ex");
    gdi::TextMetric metrics;
    ASSERT_TRUE(gdi::GetTextMetrics(top.surface.Dc(), &metrics));
    // With the default alignment y = 20 is the top of the cell, and with TA_BASELINE it is the
    // baseline. The same letters therefore sit higher by exactly the ascent.
    EXPECT_EQ(top.Ink().top - baseline.Ink().top, metrics.tmAscent);
    EXPECT_LE(baseline.Ink().bottom, 20 + 1); // nothing in "Ex" hangs below the baseline

    TextSurface right(Format::Bgr24, 80, 40, font);
    gdi::SetTextAlign(right.surface.Dc(), gdi::TA_RIGHT | gdi::TA_TOP);
    gdi::TextOut(right.surface.Dc(), 60, 5, "Ex");
    // With TA_RIGHT, x = 60 is the right edge of the text, so the ink must lie between 60 - cx and
    // 60.
    EXPECT_LE(right.Ink().right, 60);
    gdi::Size extent;
    ASSERT_TRUE(gdi::GetTextExtentPoint32(right.surface.Dc(), "Ex", &extent));
    EXPECT_GE(right.Ink().left, 60 - extent.cx);

    TextSurface opaque(Format::Bgr24, 80, 40, font);
    // TextSurface starts out transparent, so the mode has to be switched before a background is
    // painted.
    gdi::SetBkMode(opaque.surface.Dc(), gdi::OPAQUE);
    gdi::SetBkColor(opaque.surface.Dc(), 0x00FF00);
    gdi::TextOut(opaque.surface.Dc(), 3, 4, "Ex");
    // Pure green has the same value in ColorRef order and in Raw order, so no conversion is
    // needed. The four checks take the cell's first and last corner pixels, then the first pixel
    // to the right of it and the first below it. The extent and metrics from the earlier surfaces
    // apply because all of them use the same font.
    EXPECT_EQ(opaque.surface.Raw(3, 4), 0x00FF00u);
    EXPECT_EQ(opaque.surface.Raw(3 + extent.cx - 1, 4 + metrics.tmHeight - 1), 0x00FF00u);
    EXPECT_EQ(opaque.surface.Raw(3 + extent.cx, 4), opaque.background);
    EXPECT_EQ(opaque.surface.Raw(3, 4 + metrics.tmHeight), opaque.background);
}

TEST(GdiText, SymbolFacesDrawThroughTheSymbolMap) {
    gdi::LogFont font = Font("Symbol", -16);
    // The charset makes the bytes symbol codes, so 'a' stands for alpha and 'p' for pi.
    font.lfCharSet = gdi::SYMBOL_CHARSET;
    TextSurface text(Format::Bgr24, 40, 24, font);
    gdi::TextMetric metrics;
    ASSERT_TRUE(gdi::GetTextMetrics(text.surface.Dc(), &metrics));
    EXPECT_EQ(metrics.tmCharSet, gdi::SYMBOL_CHARSET);
    int32_t alpha = 0;
    ASSERT_TRUE(gdi::GetCharWidth32(text.surface.Dc(), 'a', 'a', &alpha));
    EXPECT_GT(alpha, 0);
    gdi::TextOut(text.surface.Dc(), 2, 2, "ap");
    EXPECT_FALSE(text.Ink().IsEmpty());
    // The Greek letters differ from the Latin ones of the same bytes.
    TextSurface latin(Format::Bgr24, 40, 24, Font("DejaVu Sans", -16));
    gdi::TextOut(latin.surface.Dc(), 2, 2, "ap");
    EXPECT_NE(text.Pixels(), latin.Pixels());
}

TEST(GdiText, WingdingsFacesDrawTheirBulletsArrowsAndChecks) {
    // A codePoint of 0 marks a byte that draws nothing; its glyph index is then not checked.
    struct Row {
        const char* face;
        uint8_t byte;
        uint32_t codePoint;
    };
    // The name is matched by prefix without regard to case, so "WINGDINGS 2" uses the Wingdings
    // table. "Wingding" lacks the final letter and falls back to the Symbol table, where 0x6C is
    // lambda.
    const Row rows[] = {
        {"Wingdings", 0x6C, 0x25CF}, // black circle bullet
        {"Wingdings", 0xA7, 0x25AA}, // small square bullet
        {"Wingdings", 0xD8, 0x27A2}, // arrowhead bullet
        {"Wingdings", 0xE8, 0x2794}, // heavy right arrow
        {"Wingdings", 0xFC, 0x2713}, // check mark
        {"WINGDINGS 2", 0xFC, 0x2713}, {"wingdings", 0xFE, 0x2611},
        {"Wingdings", 0x05, 0},   // control bytes draw nothing
        {"Symbol", 0x6C, 0x03BB}, // lambda: other symbol faces keep the Symbol table
        {"Symbol", 0xB7, 0x2022},      {"Wingding", 0x6C, 0x03BB}, // not the whole prefix
    };
    for (const Row& row : rows) {
        // The byte is promoted to int, so the trace shows a number: "Wingdings 108" for the first
        // row.
        SCOPED_TRACE(std::string(row.face) + " " + std::to_string(row.byte));
        gdi::LogFont font = Font(row.face, -16);
        font.lfCharSet = gdi::SYMBOL_CHARSET;
        auto instance = gdi::RealiseFontInstance(font, 96);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->CodePoint(row.byte), row.codePoint);
        if (row.codePoint) {
            EXPECT_NE(instance->GlyphIndex(row.byte), 0u);
        }
    }
    EXPECT_EQ(gdi::SymbolEncodingOfFace("Wingdings 3"), gdi::SymbolEncoding::Wingdings);
    EXPECT_EQ(gdi::SymbolEncodingOfFace("Wingdin"), gdi::SymbolEncoding::Symbol);

    // The same byte draws a different picture in Wingdings and in Symbol.
    gdi::LogFont wingdings = Font("Wingdings", -16);
    wingdings.lfCharSet = gdi::SYMBOL_CHARSET;
    gdi::LogFont symbol = Font("Symbol", -16);
    symbol.lfCharSet = gdi::SYMBOL_CHARSET;
    TextSurface bullet(Format::Bgr24, 40, 24, wingdings);
    TextSurface lambda(Format::Bgr24, 40, 24, symbol);
    // The letter l is byte 0x6C, which is the round bullet in Wingdings and lambda in Symbol.
    gdi::TextOut(bullet.surface.Dc(), 2, 2, "l");
    gdi::TextOut(lambda.surface.Dc(), 2, 2, "l");
    EXPECT_FALSE(bullet.Ink().IsEmpty());
    EXPECT_NE(bullet.Pixels(), lambda.Pixels());
}

TEST(GdiText, FontsDescribeTheirGlyphsForOutlineDevices) {
    gdi::LogFont regular = Font("Arial", -16);
    auto font = gdi::RealiseFontInstance(regular, 96);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FaceIndex(), 0);
    // A height of -16 is taken as pixels, so the em is exactly 16 and no rounding allowance is
    // needed.
    EXPECT_DOUBLE_EQ(font->EmSize(), 16.0);
    // The installed face covers normal upright text, so neither weight nor slant has to be
    // imitated.
    EXPECT_FALSE(font->SyntheticBold());
    EXPECT_FALSE(font->SyntheticOblique());
    // ANSI faces draw the Windows-1252 meaning of each byte.
    EXPECT_EQ(font->CodePoint('A'), uint32_t{'A'});
    EXPECT_EQ(font->CodePoint(0x80), 0x20ACu); // euro sign
    EXPECT_EQ(font->CodePoint(0x85), 0x2026u); // ellipsis
    // Control bytes have no code point and, as checked below, map to glyph 0.
    EXPECT_EQ(font->CodePoint(0x09), 0u);
    EXPECT_NE(font->GlyphIndex('A'), 0u);
    EXPECT_NE(font->GlyphIndex('A'), font->GlyphIndex('B'));
    EXPECT_EQ(font->GlyphIndex(0x09), 0u);

    // The em follows the dpi the font was made for, as the printer's fonts are.
    auto printer = gdi::RealiseFontInstance(Font("Arial", -100), 600);
    // The height is already in device pixels: -100 gives an em of 100 at 600 dpi, just as -16
    // gives 16 at 96 dpi.
    EXPECT_DOUBLE_EQ(printer->EmSize(), 100.0);
    // Glyph indices belong to the face and not to the size, so an index found with one instance
    // also fits the other.
    EXPECT_EQ(printer->GlyphIndex('A'), font->GlyphIndex('A'));
}

TEST(GdiText, TextHonoursTheClipRegionAndOrigins) {
    TextSurface text(Format::Bgr24, 60, 20, Font("Courier New", -14));
    gdi::SetViewportOrgEx(text.surface.Dc(), 20, 0, nullptr);
    // The clip is given in logical units, so with the origin at 20 it covers device columns 20 to
    // 29. Six wide letters run well past that, which makes the right-hand check meaningful.
    gdi::IntersectClipRect(text.surface.Dc(), 0, 0, 10, 20);
    gdi::TextOut(text.surface.Dc(), 0, 2, "MMMMMM");
    gdi::Rect ink = text.Ink();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 30);
}

} // namespace
