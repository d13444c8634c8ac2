/*
 * Wraps a GDI device context drawing into a DIB section, so that shapes and text land in memory
 * the class can read back directly. Create builds the context and the bitmap and selects one into
 * the other; the drawing methods then work on that context and put back what they selected.
 * PackedDib and TopDownRows copy the pixels out. Fonts are made on first use and kept until the
 * destructor, which undoes Create in reverse.
 */
#include "tools/disc/pictures/canvas.h"

#include "platform/base/hresult.h"
#include "platform/gdi/gdi.h"

#include <cstring>

namespace disc {

base::Result<std::unique_ptr<Canvas>> Canvas::Create(gdi::Size size, int bitsPerPixel,
                                                     const ColourTable* colours) {
    // An 8-bit canvas needs a colour table, since its pixels are indexes into it; a 24-bit one may
    // go without.
    if (size.cx <= 0 || size.cy <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24) ||
        (bitsPerPixel == 8 && !colours))
        return base::Failure{base::E_INVALIDARG};
    std::unique_ptr<Canvas> canvas(new Canvas());
    canvas->m_size = size;
    canvas->m_bitsPerPixel = bitsPerPixel;
    gdi::BitmapInfo info;
    info.bmiHeader.biWidth = size.cx;
    // A positive height makes the bitmap bottom-up: the first row in memory is the lowest on the
    // picture, which TopDownRows has to turn round.
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    if (colours) {
        canvas->m_colours = *colours;
        for (size_t i = 0; i < colours->size(); ++i)
            info.bmiColors[i] = (*colours)[i];
    }
    canvas->m_dc = gdi::CreateCompatibleDC(gdi::HDC());
    if (!canvas->m_dc)
        return base::Failure{base::E_OUTOFMEMORY};
    void* bits = nullptr;
    canvas->m_bitmap = gdi::CreateDIBSection(canvas->m_dc, info, gdi::DIB_RGB_COLORS, &bits);
    if (!canvas->m_bitmap) {
        gdi::DeleteDC(canvas->m_dc);
        // Cleared so that the destructor, which runs as canvas goes out of scope here, does not
        // delete the context a second time.
        canvas->m_dc = gdi::HDC();
        return base::Failure{base::E_OUTOFMEMORY};
    }
    canvas->m_bits = static_cast<uint8_t*>(bits);
    // The context's original bitmap is kept because it must be selected back before ours can be
    // deleted.
    canvas->m_previous = gdi::SelectObject(canvas->m_dc, canvas->m_bitmap);
    const size_t stride = static_cast<size_t>(gdi::DibStride(size.cx, bitsPerPixel));
    // Starts from zero bytes: black at 24 bits, colour index 0 at 8 bits.
    std::memset(canvas->m_bits, 0, stride * static_cast<size_t>(size.cy));
    // Text then leaves the background between its strokes alone, which the shadow drawn beneath it
    // depends on.
    gdi::SetBkMode(canvas->m_dc, gdi::TRANSPARENT);
    return canvas;
}

Canvas::~Canvas() {
    // No font is still selected at this point, since DrawTextOnce restores the old one after each
    // use.
    for (const auto& [key, font] : m_fonts)
        gdi::DeleteObject(font);
    if (!m_dc)
        return;
    gdi::SelectObject(m_dc, m_previous);
    gdi::DeleteObject(m_bitmap);
    gdi::DeleteDC(m_dc);
}

// GDI leaves out the right and bottom edges, so a rectangle from 0, 0 to the canvas size covers it
// exactly.
void Canvas::Fill(const gdi::Rect& rect, gdi::ColorRef colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(m_dc, rect, brush);
    gdi::DeleteObject(brush);
}

void Canvas::FillPolygon(std::span<const gdi::Point> points, gdi::ColorRef colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::HGDIOBJ oldBrush = gdi::SelectObject(m_dc, brush);
    // Without the null pen, Polygon would also outline the shape with the context's current pen.
    gdi::HGDIOBJ oldPen = gdi::SelectObject(m_dc, gdi::GetStockObject(gdi::NULL_PEN));
    gdi::Polygon(m_dc, points);
    // The brush must be out of the context before it is deleted.
    gdi::SelectObject(m_dc, oldPen);
    gdi::SelectObject(m_dc, oldBrush);
    gdi::DeleteObject(brush);
}

void Canvas::Line(gdi::Point from, gdi::Point to, int32_t width, gdi::ColorRef colour) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, width, colour);
    gdi::HGDIOBJ oldPen = gdi::SelectObject(m_dc, pen);
    gdi::MoveToEx(m_dc, from.x, from.y, nullptr);
    gdi::LineTo(m_dc, to.x, to.y);
    // LineTo leaves out the last point; draw it so a line ends where the recipe says.
    gdi::LineTo(m_dc, to.x + 1, to.y);
    gdi::SelectObject(m_dc, oldPen);
    gdi::DeleteObject(pen);
}

gdi::HFONT Canvas::FontFor(const TextStyle& style) {
    // Only what shapes the font is in the key; ink, shadow and alignment may differ between users
    // of one font.
    auto key = std::make_tuple(style.face, style.size, style.bold, style.italic);
    if (auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second;
    gdi::LogFont logFont;
    // A negative height asks GDI for the character height without internal leading; a positive one
    // would mean the whole cell and give smaller letters.
    logFont.lfHeight = -style.size;
    logFont.lfWeight = style.bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    logFont.lfItalic = style.italic ? 1 : 0;
    logFont.lfQuality = gdi::ANTIALIASED_QUALITY;
    logFont.SetFaceName(style.face);
    gdi::HFONT font = gdi::CreateFontIndirect(logFont);
    m_fonts[key] = font;
    return font;
}

void Canvas::DrawTextOnce(const Area& area, std::string_view text, const TextStyle& style, gdi::ColorRef ink,
                          int32_t offset) {
    gdi::HGDIOBJ oldFont = gdi::SelectObject(m_dc, FontFor(style));
    gdi::SetTextColor(m_dc, ink);

    // Draws an ampersand as written instead of underlining the letter after it.
    uint32_t format = gdi::DT_NOPREFIX;
    format |= style.horizontal == HorizontalAlign::Left     ? gdi::DT_LEFT
              : style.horizontal == HorizontalAlign::Centre ? gdi::DT_CENTER
                                                            : gdi::DT_RIGHT;
    gdi::Rect rect{area.x + offset, area.y + offset, area.x + area.width + offset,
                   area.y + area.height + offset};
    if (style.wrap) {
        format |= gdi::DT_WORDBREAK;
        // DrawText honours its vertical flags for single lines only, so wrapped text is measured
        // first and the top moved by hand. With 60 pixels of area and 40 of text, Middle moves it
        // down 10 and Bottom 20.
        if (style.vertical != VerticalAlign::Top) {
            // A copy, because DT_CALCRECT overwrites the rectangle it is given.
            gdi::Rect measured = rect;
            const int32_t height = gdi::DrawText(m_dc, text, &measured, format | gdi::DT_CALCRECT);
            const int32_t room = area.height - height;
            rect.top += style.vertical == VerticalAlign::Middle ? room / 2 : room;
        }
    } else {
        format |= gdi::DT_SINGLELINE;
        format |= style.vertical == VerticalAlign::Top      ? gdi::DT_TOP
                  : style.vertical == VerticalAlign::Middle ? gdi::DT_VCENTER
                                                            : gdi::DT_BOTTOM;
    }
    gdi::DrawText(m_dc, text, &rect, format);
    gdi::SelectObject(m_dc, oldFont);
}

void Canvas::Text(const Area& area, std::string_view text, const TextStyle& style) {
    // The shadow goes first so that the ink lies on top. Its offset grows with the text: 1 pixel
    // at size 21, 2 at size 40.
    if (style.shadow)
        DrawTextOnce(area, text, style, *style.shadow, std::max(1, style.size / 16));
    DrawTextOnce(area, text, style, style.ink, 0);
}

// Lays out header, colour table (8-bit only) and rows back to back, with no file header. The rows
// stay bottom-up and padded as in memory, matching the positive height in the header.
std::vector<uint8_t> Canvas::PackedDib() const {
    const size_t stride = static_cast<size_t>(gdi::DibStride(m_size.cx, m_bitsPerPixel));
    const size_t rows = stride * static_cast<size_t>(m_size.cy);
    const size_t table = m_bitsPerPixel == 8 ? m_colours.size() * sizeof(gdi::RgbQuad) : 0;
    std::vector<uint8_t> bytes(sizeof(gdi::BitmapInfoHeader) + table + rows, 0);
    gdi::BitmapInfoHeader header;
    header.biWidth = m_size.cx;
    header.biHeight = m_size.cy;
    header.biBitCount = static_cast<uint16_t>(m_bitsPerPixel);
    header.biSizeImage = static_cast<uint32_t>(rows);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (table)
        std::memcpy(bytes.data() + sizeof header, m_colours.data(), table);
    std::memcpy(bytes.data() + sizeof header + table, m_bits, rows);
    return bytes;
}

// Returns the rows from the top of the picture down, without the DIB's padding; an 8-bit canvas
// gives an empty result. For 5x2 pixels the stride is 16 and a row 15 bytes, so the first 15 bytes
// come from offset 16 and the next from 0.
std::vector<uint8_t> Canvas::TopDownRows() const {
    const size_t stride = static_cast<size_t>(gdi::DibStride(m_size.cx, m_bitsPerPixel));
    const size_t row = static_cast<size_t>(m_size.cx) * 3;
    std::vector<uint8_t> bytes;
    if (m_bitsPerPixel != 24)
        return bytes;
    bytes.resize(row * static_cast<size_t>(m_size.cy));
    for (int32_t y = 0; y < m_size.cy; ++y) {
        const uint8_t* source = m_bits + stride * static_cast<size_t>(m_size.cy - 1 - y);
        std::memcpy(bytes.data() + row * static_cast<size_t>(y), source, row);
    }
    return bytes;
}

} // namespace disc
