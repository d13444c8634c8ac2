/*
 * Measures and draws byte strings with the font of a device context. The queries resolve the
 * context, then its font, and return failure if either is absent. ExtTextOut is the full drawing
 * path: it paints the background rectangle, narrows the clip, measures the text, aligns it, moves
 * the current position and passes the run to DrawRun, which converts it to device coordinates for
 * the device. Widths are summed in 64 bits and limited when stored.
 */
#include "platform/gdi/text.h"

#include <algorithm>

#include "platform/gdi/text_layout.h"

namespace gdi {

// Gives one advance per byte, so an index into the text is also an index into the result. The cast
// matters where char is signed: byte 0xE9 would otherwise be negative.
std::vector<int32_t> AdvancesOf(FontInstance& font, std::string_view text) {
    std::vector<int32_t> advances;
    advances.reserve(text.size());
    for (char c : text)
        advances.push_back(font.Advance(static_cast<uint8_t>(c)));
    return advances;
}

int64_t SumOf(const std::vector<int32_t>& advances) {
    int64_t total = 0;
    for (int32_t advance : advances)
        total += advance;
    return total;
}

// Expects x as the left edge and y as the baseline, both logical, with alignment already applied.
// The run holds its own copies of text and advances.
void DrawRun(DeviceContext& context, FontInstance& font, int32_t x, int32_t baseline, std::string_view text,
             const std::vector<int32_t>& advances, const Region& clip) {
    const TextMetric& metrics = font.Metrics();
    GlyphRun run;
    run.origin = context.ToDevice(Point{x, baseline});
    run.bytes = std::string(text);
    run.advances = advances;
    run.font = context.Font();
    run.faceName = context.font ? context.font->logFont.FaceName() : std::string();
    run.height = context.font ? context.font->logFont.lfHeight : 0;
    run.underline = context.font && context.font->logFont.lfUnderline;
    run.strikeOut = context.font && context.font->logFont.lfStrikeOut;
    run.textColour = context.Resolve(context.textColour);
    run.opaque = context.backgroundMode == OPAQUE;
    run.backColour = context.Resolve(context.backColour);
    int64_t total = SumOf(advances);
    // The box spans the ascent above the baseline and the descent below it. Origin 20,100 with
    // ascent 12, descent 3 and total 40 gives 20,88,60,103.
    run.opaqueBox = Rect{run.origin.x, run.origin.y - metrics.tmAscent,
                         static_cast<int32_t>(std::min<int64_t>(run.origin.x + total, INT32_MAX)),
                         run.origin.y + metrics.tmDescent};
    context.device->DrawGlyphs(run, clip);
}

// Stores the description alone; no face is looked up here.
HFONT CreateFontIndirect(const LogFont& font) {
    auto object = std::make_shared<FontObject>();
    object->logFont = font;
    // The face name is at most 31 characters and always terminated.
    object->logFont.lfFaceName[kFaceNameSize - 1] = 0;
    return HFONT(InsertObject(object));
}

bool GetTextMetrics(HDC dc, TextMetric* out) {
    auto context = LookupContext(dc);
    if (!context || !out)
        return false;
    auto font = context->Font();
    if (!font)
        return false;
    *out = font->Metrics();
    const LogFont& logFont = context->font->logFont;
    // Style, weight and character set come from the requested LogFont and replace what the font
    // instance reported. A weight of zero or less is reported as FW_NORMAL.
    out->tmItalic = logFont.lfItalic ? 1 : 0;
    out->tmUnderlined = logFont.lfUnderline ? 1 : 0;
    out->tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
    out->tmWeight = logFont.lfWeight > 0 ? logFont.lfWeight : FW_NORMAL;
    out->tmCharSet = logFont.lfCharSet == SYMBOL_CHARSET ? SYMBOL_CHARSET : ANSI_CHARSET;
    return true;
}

bool GetOutlineTextMetrics(HDC dc, OutlineTextMetric* out) {
    auto context = LookupContext(dc);
    if (!context || !out)
        return false;
    auto font = context->Font();
    if (!font || !font->HasOutlines())
        return false;
    if (!GetTextMetrics(dc, &out->otmTextMetrics))
        return false;
    out->otmEMSquare = font->EmSquare();
    out->otmAscent = out->otmTextMetrics.tmAscent;
    // The outline structure counts descent as negative, below the baseline: a tmDescent of 3
    // becomes -3.
    out->otmDescent = -out->otmTextMetrics.tmDescent;
    return true;
}

// Both ends are included, so out needs last - first + 1 entries: 65 to 90 fills 26, with code 65
// at out[0]. Codes are single bytes, hence the limit of 255.
bool GetCharABCWidths(HDC dc, uint32_t first, uint32_t last, AbcWidths* out) {
    auto context = LookupContext(dc);
    if (!context || !out || first > last || last > 255)
        return false;
    auto font = context->Font();
    if (!font || !font->HasOutlines())
        return false;
    for (uint32_t code = first; code <= last; ++code)
        out[code - first] = font->Abc(static_cast<uint8_t>(code));
    return true;
}

// Same range rule as GetCharABCWidths, but fonts without outlines are accepted.
bool GetCharWidth32(HDC dc, uint32_t first, uint32_t last, int32_t* out) {
    auto context = LookupContext(dc);
    if (!context || !out || first > last || last > 255)
        return false;
    auto font = context->Font();
    if (!font)
        return false;
    for (uint32_t code = first; code <= last; ++code)
        out[code - first] = font->Advance(static_cast<uint8_t>(code));
    return true;
}

bool GetTextExtentPoint32(HDC dc, std::string_view text, Size* out) {
    auto context = LookupContext(dc);
    if (!context || !out)
        return false;
    auto font = context->Font();
    if (!font)
        return false;
    int64_t total = SumOf(AdvancesOf(*font, text));
    // Empty text gives width 0 but still the full font height.
    out->cx = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    out->cy = font->Metrics().tmHeight;
    return true;
}

// Returns the name that was asked for in the LogFont, which need not be that of the face in use.
std::string GetTextFace(HDC dc) {
    auto context = LookupContext(dc);
    if (!context || !context->font)
        return {};
    return context->font->logFont.FaceName();
}

bool ExtTextOut(HDC dc, int32_t x, int32_t y, uint32_t options, const Rect* rect, std::string_view text) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    auto font = context->Font();
    if (!font)
        return false;
    Region clip = context->EffectiveClip();
    // Painted before the text so that glyphs land on top, and before the empty-text return, so a
    // call with no text can still fill a rectangle.
    if (rect && (options & ETO_OPAQUE))
        context->device->FillArea(clip.Intersect(context->ToDevice(*rect)),
                                  Paint{context->Resolve(context->backColour), 0xF0});
    if (rect && (options & ETO_CLIPPED))
        clip = clip.Intersect(context->ToDevice(*rect));
    std::vector<int32_t> advances = AdvancesOf(*font, text);
    int64_t total = SumOf(advances);
    const TextMetric& metrics = font->Metrics();
    uint32_t align = context->textAlign;
    bool updateCurrent = align & TA_UPDATECP;
    int64_t left = updateCurrent ? context->currentPosition.x : x;
    int32_t top = updateCurrent ? context->currentPosition.y : y;
    // TA_CENTER includes the TA_RIGHT bit, so it serves as the mask for the horizontal field. The
    // field must be compared for equality, as testing the TA_RIGHT bit would also match centred
    // text. TA_BASELINE plays the same role for the vertical field below.
    uint32_t horizontal = align & TA_CENTER;
    if (horizontal == TA_RIGHT)
        left -= total;
    else if (horizontal == TA_CENTER)
        left -= total / 2;
    // Stays as it is for TA_BASELINE. With y = 100, ascent 12 and descent 3, top alignment gives
    // 112 and bottom alignment 97.
    int32_t baseline = top;
    uint32_t vertical = align & TA_BASELINE;
    if (vertical == TA_TOP)
        baseline = top + metrics.tmAscent;
    else if (vertical == TA_BOTTOM)
        baseline = top - metrics.tmDescent;
    // From position 100 with total 40, left-aligned text moves it to 140, right-aligned text to
    // 60, and centred text leaves it at 100. The vertical position does not change.
    if (updateCurrent) {
        int64_t next = horizontal == TA_RIGHT
                           ? left
                           : (horizontal == TA_CENTER ? context->currentPosition.x : left + total);
        context->currentPosition.x = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
    }
    if (text.empty())
        return true;
    // Limiting to half the int32_t range leaves headroom for offsets added to the coordinate
    // later.
    DrawRun(*context, *font, static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN / 2, INT32_MAX / 2)),
            baseline, text, advances, clip);
    return true;
}

// With no rectangle and no options, there is neither a background fill nor extra clipping.
bool TextOut(HDC dc, int32_t x, int32_t y, std::string_view text) {
    return ExtTextOut(dc, x, y, 0, nullptr, text);
}

} // namespace gdi
