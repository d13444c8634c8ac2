// The cairo page drawn into an image at one pixel per printer pixel, so what reaches paper can
// be read back: the printable area's offset on the sheet, fills, clips, shapes, frames sampled
// nearest with keyed pixels left as paper, and glyphs at the advances they were laid out with.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <vector>

#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/font_library.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/text.h"
#include "platform/gdi/text_layout.h"
#include "platform/print/cairo_page_device.h"

namespace {

// These are cairo's 0xAARRGGBB values, while a ColorRef holds red in its low byte. A fill asked
// for as 0x0000FF is therefore read back as kRed.
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;

// A sheet of 96 x 64 pixels whose printable area starts at (4, 3).
class CairoPage : public ::testing::Test {
protected:
    CairoPage() {
        // Sheet size, then the printable area's offset, then its size. Device pixel (0, 0) lands
        // on sheet pixel (4, 3), and the last printable one, (87, 57), on (91, 60).
        m_medium = print::Medium{96, 64, 4, 3, 88, 58};
        m_image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 96, 64);
        m_context = cairo_create(m_image);
        // A new ARGB image is transparent, so it is painted opaque white first; otherwise
        // untouched pixels would read 0 and not kPaper.
        cairo_set_source_rgb(m_context, 1, 1, 1);
        cairo_paint(m_context);
        m_device = std::make_shared<print::CairoPageDevice>(m_context, m_medium, 1.0);
        m_dc = gdi::CreateDeviceDC(m_device);
    }
    // Released in the reverse order of creation, because the DC draws through the device and the
    // device through the cairo context.
    ~CairoPage() override {
        gdi::DeleteDC(m_dc);
        m_device.reset();
        cairo_destroy(m_context);
        cairo_surface_destroy(m_image);
    }

    // The sheet's pixel, 0xAARRGGBB.
    uint32_t Sheet(int x, int y) {
        // Cairo may hold drawing back, so it is flushed before the pixels are read straight from
        // memory.
        cairo_surface_flush(m_image);
        // The stride counts bytes, so the row is found with a byte pointer and only then indexed
        // as 32-bit pixels.
        const uint8_t* row =
            cairo_image_surface_get_data(m_image) + y * cairo_image_surface_get_stride(m_image);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // Columns of the sheet with any ink in them.
    std::vector<int> InkedColumns() {
        // Columns come out in rising order and once each, which the search for a gap between
        // glyphs relies on.
        std::vector<int> columns;
        for (int x = 0; x < 96; ++x)
            for (int y = 0; y < 64; ++y)
                if (Sheet(x, y) != kPaper) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }
    void FillWith(const gdi::Rect& rect, gdi::ColorRef colour) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        gdi::FillRect(m_dc, rect, brush);
        gdi::DeleteObject(brush);
    }

    print::Medium m_medium;
    cairo_surface_t* m_image;
    cairo_t* m_context;
    std::shared_ptr<print::CairoPageDevice> m_device;
    gdi::HDC m_dc;
};

// A top-down 24-bit picture.
struct Picture {
    // Colours are given row by row from the top left and stored as blue, green, red. Rows are
    // packed without padding, so a picture 2 wide has a stride of 6 bytes.
    Picture(int width, int height, std::vector<gdi::ColorRef> colours) : bytes(size_t(width) * height * 3) {
        for (size_t i = 0; i < colours.size(); ++i) {
            bytes[3 * i] = base::BlueOf(colours[i]);
            bytes[3 * i + 1] = base::GreenOf(colours[i]);
            bytes[3 * i + 2] = base::RedOf(colours[i]);
        }
        // The surface points into this object's own bytes, so the picture must outlive its use,
        // and a copy's surface would still point at the original's pixels.
        surface.bits = bytes.data();
        surface.width = width;
        surface.height = height;
        surface.stride = width * 3;
        surface.bottomUp = false;
        surface.format = gdi::PixelFormat::Bgr24;
    }
    std::vector<uint8_t> bytes;
    gdi::Surface surface;
};

TEST_F(CairoPage, FillsLandOnThePrintableAreaInsideTheClip) {
    // Right and bottom edges are exclusive: device columns 0 and 1 become sheet columns 4 and 5,
    // rows 0 and 1 become 3 and 4.
    FillWith(gdi::Rect{0, 0, 2, 2}, 0x0000FF);
    EXPECT_EQ(Sheet(3, 3), kPaper);
    EXPECT_EQ(Sheet(4, 2), kPaper);
    EXPECT_EQ(Sheet(4, 3), kRed);
    EXPECT_EQ(Sheet(5, 4), kRed);
    EXPECT_EQ(Sheet(6, 4), kPaper);
    // Nothing beyond the printable area, whatever is asked.
    FillWith(gdi::Rect{80, 50, 200, 200}, 0x00FF00);
    EXPECT_EQ(Sheet(91, 60), kGreen);
    EXPECT_EQ(Sheet(92, 60), kPaper);
    EXPECT_EQ(Sheet(91, 61), kPaper);
    // The clip keeps device pixels 10 and 11 each way, so of the larger fill only sheet columns 14
    // to 15 and rows 13 to 14 turn blue.
    gdi::IntersectClipRect(m_dc, 10, 10, 12, 12);
    FillWith(gdi::Rect{0, 0, 40, 40}, 0xFF0000);
    EXPECT_EQ(Sheet(14, 13), kBlue);
    EXPECT_EQ(Sheet(15, 14), kBlue);
    EXPECT_EQ(Sheet(16, 14), kPaper);
    EXPECT_EQ(Sheet(13, 13), kPaper);
}

TEST_F(CairoPage, RasterOperationsWithoutAFormOnPaperDrawNothing) {
    gdi::SelectObject(m_dc, gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH).value));
    gdi::PatBlt(m_dc, 0, 0, 2, 2, gdi::PATCOPY);
    gdi::PatBlt(m_dc, 10, 0, 2, 2, gdi::BLACKNESS);
    gdi::PatBlt(m_dc, 20, 0, 2, 2, gdi::PATINVERT);
    // Inverting white paper would give black if it were carried out, so paper here shows that the
    // operation was dropped.
    gdi::PatBlt(m_dc, 30, 0, 2, 2, gdi::DSTINVERT);
    EXPECT_EQ(Sheet(4, 3), kBlack);
    EXPECT_EQ(Sheet(14, 3), kBlack);
    EXPECT_EQ(Sheet(24, 3), kPaper);
    EXPECT_EQ(Sheet(34, 3), kPaper);
}

TEST_F(CairoPage, PolygonsAndLinesArePaths) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(0x0000FF);
    // A null pen leaves out the outline, so the polygon checks see the fill alone.
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_NULL, 0, 0);
    gdi::SelectObject(m_dc, brush);
    gdi::SelectObject(m_dc, pen);
    // The slanted side runs where x + y = 40: (5, 5) is inside with a sum of 10, (30, 30) outside
    // with 60.
    gdi::Point triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    gdi::Polygon(m_dc, triangle);
    EXPECT_EQ(Sheet(4 + 5, 3 + 5), kRed);
    EXPECT_EQ(Sheet(4 + 30, 3 + 30), kPaper);
    gdi::HPEN line = gdi::CreatePen(gdi::PS_SOLID, 1, 0x00FF00);
    gdi::SelectObject(m_dc, line);
    gdi::MoveToEx(m_dc, 50, 40, nullptr);
    gdi::LineTo(m_dc, 60, 40);
    // The first point up to, not including, the last.
    EXPECT_EQ(Sheet(4 + 49, 3 + 40), kPaper);
    EXPECT_EQ(Sheet(4 + 50, 3 + 40), kGreen);
    EXPECT_EQ(Sheet(4 + 59, 3 + 40), kGreen);
    EXPECT_EQ(Sheet(4 + 60, 3 + 40), kPaper);
    EXPECT_EQ(Sheet(4 + 55, 3 + 41), kPaper);
    // Stock objects go back into the DC first, so that none of the objects deleted next is still
    // selected.
    gdi::SelectObject(m_dc, gdi::HPEN(gdi::GetStockObject(gdi::BLACK_PEN).value));
    gdi::SelectObject(m_dc, gdi::HBRUSH(gdi::GetStockObject(gdi::WHITE_BRUSH).value));
    gdi::DeleteObject(line);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
}

TEST_F(CairoPage, FramesAreSampledNearestAndKeyedPixelsStayPaper) {
    // The top row is red and green, the bottom row magenta and blue; magenta serves as the key
    // further down.
    Picture picture(2, 2, {0x0000FF, 0x00FF00, 0xFF00FF, 0xFF0000});
    gdi::ImageTransfer transfer;
    transfer.destination = gdi::Rect{0, 0, 6, 6};
    transfer.source = gdi::Rect{0, 0, 2, 2};
    transfer.pixels = &picture.surface;
    transfer.rop = 0xCC;
    // These calls go straight to the device and bypass the DC, so the test passes the clip itself,
    // here the whole printable area.
    gdi::Region everywhere(gdi::Rect{0, 0, 88, 58});
    m_device->Transfer(transfer, everywhere);
    // Each picture pixel becomes a block of 3 x 3 of its own colour, without blending at the seams.
    EXPECT_EQ(Sheet(4 + 2, 3 + 2), kRed);
    EXPECT_EQ(Sheet(4 + 3, 3 + 2), kGreen);
    EXPECT_EQ(Sheet(4 + 2, 3 + 3), 0xFFFF00FF);
    EXPECT_EQ(Sheet(4 + 5, 3 + 5), kBlue);
    EXPECT_EQ(Sheet(4 + 6, 3 + 5), kPaper);

    transfer.destination = gdi::Rect{20, 0, 26, 6};
    // The key matches the lower left picture pixel, so its 3 x 3 block is skipped while the blue
    // block beside it is drawn.
    m_device->TransferKeyed(transfer, 0xFF00FF, everywhere);
    EXPECT_EQ(Sheet(24 + 0, 3 + 0), kRed);
    EXPECT_EQ(Sheet(24 + 1, 3 + 4), kPaper);
    EXPECT_EQ(Sheet(24 + 4, 3 + 4), kBlue);

    // A source reaching past the picture draws only the part on it, where the mapping puts it.
    transfer.destination = gdi::Rect{40, 0, 48, 8};
    // Four source pixels map to eight, a factor of 2. Source columns -2 and -1 would fill device
    // columns 40 to 43 and stay paper; the picture's two columns fill 44 to 47. Downwards, its two
    // rows fill 0 to 3, and rows 4 to 7 stay paper.
    transfer.source = gdi::Rect{-2, 0, 2, 4};
    m_device->Transfer(transfer, everywhere);
    EXPECT_EQ(Sheet(44 + 3, 3 + 1), kPaper);
    EXPECT_EQ(Sheet(44 + 4, 3 + 1), kRed);
    EXPECT_EQ(Sheet(44 + 7, 3 + 3), kBlue);
    EXPECT_EQ(Sheet(44 + 7, 3 + 4), kPaper);
}

TEST_F(CairoPage, StretchDibitsReachesThePageThroughTheContext) {
    // A bottom-up 8-bit DIB of 2 x 1: index 1 (green) then index 2 (blue).
    std::vector<uint8_t> block(sizeof(gdi::BitmapInfoHeader) + 1024 + 4, 0);
    auto* header = reinterpret_cast<gdi::BitmapInfoHeader*>(block.data());
    header->biSize = 40;
    header->biWidth = 2;
    header->biHeight = 1;
    header->biPlanes = 1;
    header->biBitCount = 8;
    uint8_t* table = block.data() + 40;
    // Entries are stored blue, green, red, reserved. Index 1 begins at byte 4 with its green at 5;
    // index 2 begins at byte 8 with its blue.
    table[4 + 1] = 0xFF; // index 1: green
    table[8 + 0] = 0xFF; // index 2: blue
    uint8_t* bits = table + 1024;
    bits[0] = 1;
    bits[1] = 2;
    gdi::SetStretchBltMode(m_dc, gdi::COLORONCOLOR);
    // Each source pixel covers four columns, so the colour changes between device columns 3 and 4.
    // The expected answer is 4, as many rows as the destination has, although the source has one.
    EXPECT_EQ(
        gdi::StretchDIBits(m_dc, 0, 0, 8, 4, 0, 0, 2, 1, bits, header, gdi::DIB_RGB_COLORS, gdi::SRCCOPY), 4);
    EXPECT_EQ(Sheet(4 + 3, 3 + 3), kGreen);
    EXPECT_EQ(Sheet(4 + 4, 3 + 0), kBlue);
    EXPECT_EQ(Sheet(4 + 8, 3 + 0), kPaper);
}

TEST_F(CairoPage, GlyphsStandAtTheAdvancesTheyWereLaidOutWith) {
    gdi::LogFont description;
    // A negative height asks for the size of the em, not of the whole cell.
    description.lfHeight = -24;
    description.SetFaceName("Arial");
    std::shared_ptr<gdi::FontInstance> font = gdi::RealiseFontInstance(description, 600);
    ASSERT_FALSE(font->FileName().empty()) << "no face file for Arial";
    gdi::GlyphRun run;
    run.origin = gdi::Point{10, 40};
    run.bytes = "II";
    // Far wider than the letter's natural advance at this size, so a distance of 30 can only come
    // from the run.
    run.advances = {30, 30};
    run.font = font;
    run.textColour = 0x000000;
    m_device->DrawGlyphs(run, gdi::Region(gdi::Rect{0, 0, 88, 58}));
    std::vector<int> columns = InkedColumns();
    ASSERT_FALSE(columns.empty());
    // Two stems: the second starts exactly one advance after the first.
    size_t gap = 1;
    while (gap < columns.size() && columns[gap] == columns[gap - 1] + 1)
        ++gap;
    ASSERT_LT(gap, columns.size());
    EXPECT_EQ(columns[gap] - columns[0], 30);
    // The stem may start a few pixels right of the origin because of the glyph's own left bearing.
    EXPECT_GE(columns[0], 4 + 10);
    EXPECT_LT(columns[0], 4 + 10 + 6);
    // The ink stands on the baseline and reaches about the cap height above it.
    int lowest = 0, highest = 64;
    for (int y = 0; y < 64; ++y)
        if (Sheet(columns[0] + 1, y) != kPaper) {
            highest = std::min(highest, y);
            lowest = std::max(lowest, y);
        }
    // The baseline row itself holds no ink: with the origin at 40, the last inked row is device
    // row 39, sheet row 42.
    EXPECT_EQ(lowest, 3 + 40 - 1);
    // Capitals in this face are about 0.72 of the em, so 24 pixels give about 17.
    EXPECT_NEAR(3 + 40 - highest, 17, 2);
}

TEST_F(CairoPage, AnItalicTheFaceLacksIsSlantedAsOnTheScreen) {
    struct Case {
        const char* name;
        uint8_t italic;
        bool slanted;
    };
    const Case cases[] = {{"upright", 0, false}, {"italic made from the upright face", 1, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Both cases share one sheet, so the previous letter is painted over before the next is
        // measured.
        cairo_set_source_rgb(m_context, 1, 1, 1);
        cairo_paint(m_context);
        gdi::LogFont description;
        description.lfHeight = -48;
        description.lfItalic = row.italic;
        description.SetFaceName("DejaVu Math TeX Gyre");
        std::shared_ptr<gdi::FontInstance> font = gdi::RealiseFontInstance(description, 600);
        // The case needs a face with no italic of its own; the test stops here if the name
        // resolves to one that has it.
        ASSERT_EQ(font->SyntheticOblique(), row.slanted) << "the face's own styles: " << font->FileName();
        gdi::GlyphRun run;
        run.origin = gdi::Point{20, 50};
        run.bytes = "I";
        run.advances = {40};
        run.font = font;
        m_device->DrawGlyphs(run, gdi::Region(gdi::Rect{0, 0, 88, 58}));
        // The leftmost ink of the letter's top and bottom rows.
        int top = -1, bottom = -1, topLeft = 0, bottomLeft = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                if (Sheet(x, y) != kPaper) {
                    if (top < 0) {
                        top = y;
                        topLeft = x;
                    }
                    bottom = y;
                    bottomLeft = x;
                    break;
                }
        // Also catches an empty sheet, where both are still -1 and the difference is 0.
        ASSERT_GT(bottom - top, 20);
        // A slant moves the top to the right of the bottom; an upright letter may differ by one
        // pixel.
        if (row.slanted)
            EXPECT_GE(topLeft - bottomLeft, 4);
        else
            EXPECT_LE(std::abs(topLeft - bottomLeft), 1);
    }
}

TEST_F(CairoPage, TextThroughTheContextWithUnderlineAndBackground) {
    gdi::LogFont description;
    description.lfHeight = -20;
    description.lfUnderline = 1;
    description.SetFaceName("Arial");
    gdi::HFONT font = gdi::CreateFontIndirect(description);
    gdi::HFONT previous = gdi::SelectObject(m_dc, font);
    // With baseline alignment, y = 30 is the baseline itself, so the underline can be sought
    // directly below it.
    gdi::SetTextAlign(m_dc, gdi::TA_BASELINE);
    gdi::SetBkMode(m_dc, gdi::OPAQUE);
    gdi::SetBkColor(m_dc, 0x00FF00);
    gdi::SetTextColor(m_dc, 0x0000FF);
    ASSERT_TRUE(gdi::TextOut(m_dc, 20, 30, "ab"));
    gdi::Size extent;
    ASSERT_TRUE(gdi::GetTextExtentPoint32(m_dc, "ab", &extent));
    // The background box is green, the underline red across the whole run.
    EXPECT_EQ(Sheet(4 + 20, 3 + 30 - 15), kGreen);
    EXPECT_EQ(Sheet(4 + 20 + extent.cx, 3 + 30 - 15), kPaper);
    // Neither letter descends below the baseline, so red found in these six rows is the underline.
    int underline = -1;
    for (int y = 3 + 30; y < 3 + 30 + 6 && underline < 0; ++y)
        if (Sheet(4 + 20, y) == kRed)
            underline = y;
    ASSERT_GE(underline, 0);
    // The run covers columns 20 to 20 + cx - 1, and the line must reach the last of them and stop
    // there.
    EXPECT_EQ(Sheet(4 + 20 + extent.cx - 1, underline), kRed);
    EXPECT_NE(Sheet(4 + 20 + extent.cx, underline), kRed);
    gdi::SelectObject(m_dc, previous);
    gdi::DeleteObject(font);
}

} // namespace
