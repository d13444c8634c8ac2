/*
 * Draws a caption, optionally over a stack of diagonally shifted shadow copies whose number grows
 * with the square root of the line height. Each text colour change is undone after use, so the
 * device context keeps its own.
 */
#include "controls/label_control/caption_drawing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>

namespace controls {
int32_t ShadowCopies(int32_t lineHeight) {
    if (lineHeight <= 0)
        return 0;
    // The cast rounds down: a height of 20 gives 4 and so 3 copies, and a height of 1 gives none.
    int32_t root = static_cast<int32_t>(std::sqrt(static_cast<double>(lineHeight)));
    return std::max(root - 1, 0);
}

void DrawCaptionText(gdi::HDC dc, std::string_view text, const gdi::Rect& rect, uint32_t format,
                     base::ColorRef textColor, bool shadow) {
    if (shadow) {
        // Measuring overwrites the rectangle, hence the copy.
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
    // The text comes last so that it covers the shadows.
    base::ColorRef previous = gdi::SetTextColor(dc, textColor);
    gdi::Rect own = rect;
    (void)gdi::DrawText(dc, text, &own, format);
    gdi::SetTextColor(dc, previous);
}

} // namespace controls
