#pragma once
// A drawing surface of the builder: a memory context over a DIB section of one size and depth,
// drawn on with the drawing layer and its fonts, so the disc's pictures and video frames come
// out exactly as the system's own drawing would make them. Its pixels leave as a packed DIB
// (the library's picture objects) or as top-down rows (video frames).

#include "tools/disc/recipes/palette_source.h"
#include "tools/disc/recipes/picture_recipe.h"

#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace disc {

class Canvas {
public:
    // 8 bits needs its colour table; 24 bits takes none.
    [[nodiscard]] static base::Result<std::unique_ptr<Canvas>> Create(gdi::Size size, int bitsPerPixel,
                                                                      const ColourTable* colours);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    gdi::Size Size() const { return m_size; }
    int BitsPerPixel() const { return m_bitsPerPixel; }

    void Fill(const gdi::Rect& rect, gdi::ColorRef colour);
    // Filled, without an outline; right and bottom edges excluded as the drawing layer draws.
    void FillPolygon(std::span<const gdi::Point> points, gdi::ColorRef colour);
    void Line(gdi::Point from, gdi::Point to, int32_t width, gdi::ColorRef colour);
    // Text (Windows-1252) laid out in the area by the style's face, size, weight, alignment and
    // wrapping. The face goes through the drawing layer's face table.
    void Text(const Area& area, std::string_view text, const TextStyle& style);

    // Header, colour table at 8 bits, then the rows bottom-up, each padded to four bytes.
    std::vector<uint8_t> PackedDib() const;
    // 24 bits only: the rows top-down, three bytes a pixel (blue, green, red), without padding.
    std::vector<uint8_t> TopDownRows() const;

private:
    Canvas() = default;
    void DrawTextOnce(const Area& area, std::string_view text, const TextStyle& style, gdi::ColorRef ink,
                      int32_t offset);
    // Fonts are made once per face, size and style and kept while the canvas lives (a video
    // draws the same texts on every frame).
    gdi::HFONT FontFor(const TextStyle& style);

    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HGDIOBJ m_previous;
    uint8_t* m_bits = nullptr;
    gdi::Size m_size;
    int m_bitsPerPixel = 24;
    ColourTable m_colours{};
    std::map<std::tuple<std::string, int32_t, bool, bool>, gdi::HFONT> m_fonts;
};

} // namespace disc
