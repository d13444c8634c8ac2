#include "controls/label_control/caption_drawing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace controls {
namespace {

// The widest highlight pen: wider ones only fill the control and cost the renderer for nothing.
constexpr int32_t kMaxHiLiteWidth = 256;

int32_t ShadeChannel(int32_t channel, int32_t percent) {
    if (percent < 0)
        return channel * percent / -100;
    return channel + (255 - channel) * percent / 100;
}

void FillWith(gdi::HDC dc, const gdi::Rect& rect, base::ColorRef colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    if (!brush)
        return;
    (void)gdi::FillRect(dc, rect, brush);
    gdi::DeleteObject(brush);
}

} // namespace

base::ColorRef ShadeColor(base::ColorRef colour, int32_t percent) {
    percent = std::clamp(percent, -100, 100);
    int32_t red = ShadeChannel(static_cast<int32_t>(colour & 0xFF), percent);
    int32_t green = ShadeChannel(static_cast<int32_t>((colour >> 8) & 0xFF), percent);
    int32_t blue = ShadeChannel(static_cast<int32_t>((colour >> 16) & 0xFF), percent);
    return static_cast<base::ColorRef>(red) | (static_cast<base::ColorRef>(green) << 8) |
           (static_cast<base::ColorRef>(blue) << 16);
}

base::ColorRef ShadeShadowColor(base::ColorRef colour, int32_t percent) {
    // 64-bit so that the sign of the most negative percent can be dropped.
    int32_t amount = static_cast<int32_t>(std::min(std::abs(static_cast<int64_t>(percent)), int64_t{100}));
    uint32_t red = colour & 0xFF;
    uint32_t green = (colour >> 8) & 0xFF;
    uint32_t blue = (colour >> 16) & 0xFF;
    bool bright = red > 192 || green > 128 || (colour & 0xFFFFFF) > 0xE0FFFF || red + green + blue > 384;
    return ShadeColor(colour, bright ? -amount : amount);
}

void Draw3DRect(gdi::HDC dc, const gdi::Rect& rect, bool sunken, base::ColorRef fill, base::ColorRef light,
                base::ColorRef dark) {
    if (sunken)
        std::swap(light, dark);
    FillWith(dc, rect, fill);
    FillWith(dc, {rect.left, rect.top, rect.right, rect.top + 1}, light);
    FillWith(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, light);
    FillWith(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
    FillWith(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, dark);
}

void DrawHighlightOutline(gdi::HDC dc, gdi::HPALETTE palette, const gdi::Rect& rect, int32_t width,
                          base::ColorRef colour) {
    if (!dc)
        return;
    gdi::HPALETTE previousPalette;
    bool hasPalette = static_cast<bool>(palette);
    if (hasPalette) {
        previousPalette = gdi::SelectPalette(dc, palette, false);
        (void)gdi::RealizePalette(dc);
    }
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_INSIDEFRAME, std::clamp(width, 0, kMaxHiLiteWidth), colour);
    gdi::HPEN previousPen = gdi::SelectObject(dc, pen);
    gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    (void)gdi::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    gdi::SelectObject(dc, previousBrush);
    gdi::SelectObject(dc, previousPen);
    gdi::DeleteObject(pen);
    if (hasPalette)
        gdi::SelectPalette(dc, previousPalette, false);
}

int32_t ShadowCopies(int32_t lineHeight) {
    if (lineHeight <= 0)
        return 0;
    int32_t root = static_cast<int32_t>(std::sqrt(static_cast<double>(lineHeight)));
    return std::max(root - 1, 0);
}

void DrawCaptionText(gdi::HDC dc, std::string_view text, const gdi::Rect& rect, uint32_t format,
                     base::ColorRef textColor, bool shadow) {
    if (shadow) {
        gdi::Rect line = rect;
        (void)gdi::DrawText(dc, text, &line,
                            gdi::DT_CALCRECT | gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_CENTER);
        int32_t copies = ShadowCopies(line.bottom - line.top);
        base::ColorRef previous = gdi::SetTextColor(dc, ShadeShadowColor(textColor, 50));
        for (int32_t offset = 1; offset <= copies; ++offset) {
            gdi::Rect moved{rect.left + offset, rect.top + offset, rect.right + offset, rect.bottom + offset};
            (void)gdi::DrawText(dc, text, &moved, format);
        }
        gdi::SetTextColor(dc, previous);
    }
    base::ColorRef previous = gdi::SetTextColor(dc, textColor);
    gdi::Rect own = rect;
    (void)gdi::DrawText(dc, text, &own, format);
    gdi::SetTextColor(dc, previous);
}

} // namespace controls
