#pragma once
// Fonts and text: fonts from a LOGFONT (faces the content names are substituted by faces the
// machine has, the reported face name is the one asked for), metrics as the system reports
// them, advances and ABC widths of the bytes 0..255 of Windows-1252 (symbol faces through the
// symbol map), extents, TextOut and DrawText. Bytes below 32 have no width and draw nothing.

#include <string>
#include <string_view>

#include "platform/gdi/font_instance.h"
#include "platform/gdi/logfont.h"

namespace gdi {

[[nodiscard]] HFONT CreateFontIndirect(const LogFont& font);

struct OutlineTextMetric {
    TextMetric otmTextMetrics;
    uint32_t otmEMSquare = 0;
    int32_t otmAscent = 0;
    int32_t otmDescent = 0;
};

[[nodiscard]] bool GetTextMetrics(HDC dc, TextMetric* out);
// Outline metrics exist for outline faces only.
[[nodiscard]] bool GetOutlineTextMetrics(HDC dc, OutlineTextMetric* out);
[[nodiscard]] bool GetCharABCWidths(HDC dc, uint32_t first, uint32_t last, AbcWidths* out);
[[nodiscard]] bool GetCharWidth32(HDC dc, uint32_t first, uint32_t last, int32_t* out);
[[nodiscard]] bool GetTextExtentPoint32(HDC dc, std::string_view text, Size* out);
// The face name of the selected font as it was asked for.
[[nodiscard]] std::string GetTextFace(HDC dc);

bool TextOut(HDC dc, int32_t x, int32_t y, std::string_view text);

constexpr uint32_t ETO_OPAQUE = 0x0002;
constexpr uint32_t ETO_CLIPPED = 0x0004;
bool ExtTextOut(HDC dc, int32_t x, int32_t y, uint32_t options, const Rect* rect, std::string_view text);

// Lays out and draws (or with DT_CALCRECT measures) text in a rectangle. Answers the height of
// the text, or with DT_VCENTER or DT_BOTTOM the offset from the rectangle's top to the bottom
// of the text; 0 on failure.
int32_t DrawText(HDC dc, std::string_view text, Rect* rect, uint32_t format);

} // namespace gdi
