/*
 * Paints a small preview in three layers: the back colour over the whole area, then the bevel with
 * its fill if a link is given, then the word on top. The word is measured first, because both its
 * centring and the bevel's size come from its extent. The context gets its own font and pen back
 * on both ways out.
 */
#include "hypertext/property_pages/colors_sample.h"

#include "hypertext/engine/owned_gdi.h"
#include "hypertext/paint/draw_text_line.h"
#include "platform/com/control/colour_choices.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace hypertext {
namespace {

// The dialogs' font: 8-point "MS Sans Serif" at 96 dots per inch.
constexpr int32_t kSampleFontHeight = -11;

} // namespace

void DrawColorsSample(gdi::HDC dc, const gdi::Rect& area, const SampleColours& colours) {
    base::ColorRef back = com::ColourForDrawing(colours.back);
    OwnedBrush backBrush(gdi::CreateSolidBrush(back));
    gdi::FillRect(dc, area, backBrush.Get());

    gdi::LogFont description;
    description.SetFaceName("MS Sans Serif");
    description.lfHeight = kSampleFontHeight;
    OwnedFont font(gdi::CreateFontIndirect(description));
    gdi::HGDIOBJ old = gdi::SelectObject(dc, gdi::HGDIOBJ(font.Get()));
    // The bevel's polygons have no outline, as in the control's paint.
    gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_PEN));
    gdi::Size extent;
    gdi::TextMetric metrics;
    // If the word cannot be measured, only the background remains. The old objects go back in
    // first so that the font is no longer selected when its owner deletes it.
    if (!gdi::GetTextExtentPoint32(dc, kColorsSampleWord, &extent) || !gdi::GetTextMetrics(dc, &metrics)) {
        gdi::SelectObject(dc, oldPen);
        gdi::SelectObject(dc, old);
        return;
    }
    // In an area from 0 to 200, a word 60 wide starts at 0 + (200 - 60) / 2 = 70.
    int32_t x = area.left + (area.right - area.left - extent.cx) / 2;
    int32_t top = area.top + (area.bottom - area.top - extent.cy) / 2;
    if (colours.link) {
        // The bevel lies around the word: its width outside the word on every side.
        DrawTarget target;
        target.dc = dc;
        target.bevel =
            BevelWidths{kColorsSampleBevel, kColorsSampleBevel, kColorsSampleBevel, kColorsSampleBevel};
        LinkStyle style;
        style.fill = com::ColourForDrawing(colours.link->fill);
        style.light = com::ColourForDrawing(colours.link->light);
        style.shadow = com::ColourForDrawing(colours.link->shadow);
        // With a bevel of 3, a word 13 high with a descent of 3 gives a height of 13 + 2 * 3 = 19
        // and a descent of 3 + 3 = 6.
        DrawLinkBevel(target, style, back, x, extent.cx, top + metrics.tmAscent,
                      extent.cy + 2 * kColorsSampleBevel, metrics.tmDescent + kColorsSampleBevel);
    }
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, com::ColourForDrawing(colours.text));
    gdi::TextOut(dc, x, top, kColorsSampleWord);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, old);
}

} // namespace hypertext
