/*
 * Paints one line of the layout onto a screen or printer context. DrawTextLine sends a line that
 * is not text to DrawSlice; for a text line it runs DrawLinks and then DrawPieces. Link marks are
 * measured in layout coordinates by LinkSpan, and the target's offset is added only when something
 * is drawn. A line's y is its baseline, so the context must align text to the baseline, as a paint
 * session sets it.
 */
#include "hypertext/paint/draw_text_line.h"

#include "controls/drawing/shade_colour.h"
#include "hypertext/engine/owned_gdi.h"
#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/character_cells.h"
#include "hypertext/layout/record_lookup.h"
#include "imaging/blits/rect_xywh.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace hypertext {
namespace {

bool IsTrailingBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// A horizontal stretch in layout coordinates, before the target's offset is added.
struct Span {
    int32_t x = 0;
    int32_t width = 0;
};

// The outline takes the pen already in the context; a paint session selects the null pen, so only
// the inside is painted there. The old brush goes back before the new one leaves scope, because
// GDI should not delete a selected object.
void FillPolygon(gdi::HDC dc, std::span<const gdi::Point> points, base::ColorRef colour) {
    OwnedBrush brush(gdi::CreateSolidBrush(colour));
    gdi::HGDIOBJ old = gdi::SelectObject(dc, gdi::HGDIOBJ(brush.Get()));
    gdi::Polygon(dc, points);
    gdi::SelectObject(dc, old);
}

// The span of a link on a line: from the later of the link's start and the line's first shown
// character to the earliest of the link's end, the line's end and its last shown character, cut
// before the first hidden run (unless hidden text is shown) and trimmed of trailing blanks.
std::optional<Span> LinkSpan(const TextEngine& engine, const LineRecord& line,
                             std::span<const PieceRecord> pieces, const LinkRecord& link, FontDevice device) {
    // Only pieces with characters bound the span.
    const PieceRecord* firstText = nullptr;
    const PieceRecord* lastText = nullptr;
    for (const PieceRecord& piece : pieces) {
        if (piece.kind != kTextPiece || piece.characterCount <= 0)
            continue;
        if (!firstText)
            firstText = &piece;
        lastText = &piece;
    }
    if (!firstText)
        return std::nullopt;
    std::string_view text = engine.Content().Text();
    int32_t start = std::max(link.startIndex, firstText->firstCharacter);
    // All ends are inclusive. A link over 5 to 40 on a line showing 10 to 30 gives a start of 10
    // and an end of 30.
    int32_t end = std::min({link.endIndex, line.lastCharacter, lastText->LastCharacter()});
    if (!engine.ShowHiddenText()) {
        std::span<const TextRun> runs = engine.Content().Runs();
        int32_t run = FindRun(runs, start);
        // With no run found for the start, the loop is skipped and the end stays as it is.
        for (size_t r = run < 0 ? runs.size() : static_cast<size_t>(run); r < runs.size(); ++r) {
            if (runs[r].firstCharacter > end)
                break;
            // A hidden run the span starts in is passed over; the next one ends the span.
            if (runs[r].hidden && runs[r].firstCharacter > start) {
                // For a span of 10 to 30, a hidden run starting at 20 moves the end to 19.
                end = std::min(end, runs[r].firstCharacter - 1);
                break;
            }
        }
    }
    // The range checks come before the character is read, so an end past the text is neither read
    // nor trimmed. A span of blanks alone shrinks until the end lies before the start, and gets no
    // mark.
    while (end >= start && static_cast<size_t>(end) < text.size() &&
           IsTrailingBlank(text[static_cast<size_t>(end)]))
        --end;
    if (end < start)
        return std::nullopt;
    std::optional<CharacterCell> first, last;
    // The cells are measured with the target device's fonts, so the mark fits the text as drawn
    // there. The walk need not go past the span's end.
    ForEachCharacterOf(engine, pieces, device, [&](const CharacterCell& cell) {
        if (cell.index >= start && cell.index <= end) {
            if (!first)
                first = cell;
            last = cell;
        }
        return cell.index < end;
    });
    if (!first)
        return std::nullopt;
    // From the left edge of the first cell to the right edge of the last: cells at 100 and 148,
    // the last 7 wide, give a width of 148 + 7 - 100 = 55.
    return Span{first->x, last->x + last->advance - first->x};
}

void DrawLinks(TextEngine& engine, const LineRecord& line, std::span<const PieceRecord> pieces,
               const DrawTarget& target) {
    const EngineSettings& settings = engine.Settings();
    for (const LinkRecord& link : engine.Links().Records()) {
        // Stopping here relies on the records being in ascending order of startIndex; an unsorted
        // list would lose marks.
        if (link.startIndex > line.lastCharacter)
            break;
        if (link.endIndex < line.firstCharacter)
            continue;
        const LinkStyle* style = settings.StyleOf(link.linkType);
        if (!style || !style->active || style->displayType == kLinkNotDrawn)
            continue;
        std::optional<Span> span = LinkSpan(engine, line, pieces, link, target.device);
        if (!span)
            continue;
        if (style->displayType == kLinkBevel) {
            // Positions go in without the offset, which DrawLinkBevel adds itself; the underline
            // below adds its own.
            DrawLinkBevel(target, *style, engine.BackColor(), span->x, span->width, line.y, line.height,
                          line.descent);
        } else if (style->displayType == kLinkUnderline) {
            OwnedPen pen(gdi::CreatePen(gdi::PS_SOLID, 1, style->fill));
            gdi::HGDIOBJ old = gdi::SelectObject(target.dc, gdi::HGDIOBJ(pen.Get()));
            // The last pixel row of the line's descent: a baseline at 100 with a descent of 4
            // gives row 103. LineTo leaves out its end point, so exactly the span's width is
            // drawn.
            int32_t y = target.offset.y + line.y + line.descent - 1;
            gdi::MoveToEx(target.dc, target.offset.x + span->x, y, nullptr);
            gdi::LineTo(target.dc, target.offset.x + span->x + span->width, y);
            gdi::SelectObject(target.dc, old);
        }
    }
}

void DrawPieces(TextEngine& engine, const LineRecord& line, std::span<const PieceRecord> pieces,
                const DrawTarget& target) {
    if (engine.Fonts().Empty())
        return;
    const EngineSettings& settings = engine.Settings();
    std::string_view text = engine.Content().Text();
    int32_t y = target.offset.y + line.y;
    for (const PieceRecord& piece : pieces) {
        // Pieces that are not text, are empty or reach outside the text are passed over, so substr
        // gets a valid range; the sum is made in size_t to avoid int32_t overflow.
        if (piece.kind != kTextPiece || piece.characterCount <= 0 || piece.firstCharacter < 0 ||
            static_cast<size_t>(piece.firstCharacter) + static_cast<size_t>(piece.characterCount) >
                text.size())
            continue;
        std::string_view bytes =
            text.substr(static_cast<size_t>(piece.firstCharacter), static_cast<size_t>(piece.characterCount));
        gdi::HFONT font = engine.Fonts().EntryFor(piece.fontIndex).Font(target.device);
        // The font stays selected after the piece; a paint session puts the earlier one back when
        // it ends.
        if (font)
            gdi::SelectObject(target.dc, font);
        base::ColorRef colour = engine.RunColor(piece.colorIndex);
        int32_t x = target.offset.x + piece.x;
        if (settings.shadowText && settings.shadowDepth != 0) {
            base::ColorRef shadow =
                settings.useShadowColor ? settings.shadowColor : controls::ShadeShadowColor(colour, 50);
            gdi::SetTextColor(target.dc, shadow);
            // The sign of the depth chooses the side, and the copies go downwards either way: 3
            // draws at (+1, +1), (+2, +2) and (+3, +3), -3 at (-1, +1), (-2, +2) and (-3, +3).
            int32_t copies = settings.shadowDepth > 0 ? settings.shadowDepth : -settings.shadowDepth;
            int32_t across = settings.shadowDepth > 0 ? 1 : -1;
            for (int32_t i = 1; i <= copies; ++i)
                gdi::TextOut(target.dc, x + across * i, y + i, bytes);
        }
        // The text goes last, so that it lies over its shadow copies.
        gdi::SetTextColor(target.dc, colour);
        gdi::TextOut(target.dc, x, y, bytes);
    }
}

// Reads only the line's first piece, which must be a frame piece. The screen gets the band that
// starts at sourceRow, while a printer gets the whole frame from a single call.
void DrawSlice(TextEngine& engine, const LineRecord& line, std::span<const PieceRecord> pieces,
               const DrawTarget& target) {
    if (pieces.empty() || pieces.front().kind != kFramePiece)
        return;
    const PieceRecord& piece = pieces.front();
    if (target.device == FontDevice::Printer) {
        std::optional<gdi::Size> size = engine.Surfaces().FrameSize(piece.frameNumber);
        if (!size)
            return;
        // Scaled sizes are cut to whole pixels: a frame 33 wide at a scale of 2.5 becomes 82.
        engine.Surfaces().StretchFrame(
            piece.frameNumber, target.dc,
            RectXYWH{target.offset.x + line.x, target.offset.y + line.y,
                     static_cast<int32_t>(std::trunc(size->cx * target.frameScaleX)),
                     static_cast<int32_t>(std::trunc(size->cy * target.frameScaleY))});
        return;
    }
    (void)engine.Surfaces().CopyFrameSlice(piece.frameNumber, piece.sourceRow, target.offset.x + line.x,
                                           target.offset.y + line.y, piece.width, piece.sliceHeight);
}

} // namespace

// The frame scales keep their default of 1.0, as screen slices are copied unscaled.
DrawTarget ScreenTarget(const TextEngine& engine) {
    DrawTarget target;
    target.dc = engine.DrawingDc();
    target.offset = engine.DrawingOffset();
    target.device = FontDevice::Screen;
    target.bevel = engine.Settings().linkBevel;
    return target;
}

void DrawLinkBevel(const DrawTarget& target, const LinkStyle& style, base::ColorRef backColor, int32_t x,
                   int32_t width, int32_t y, int32_t height, int32_t descent) {
    const BevelWidths& bevel = target.bevel;
    x += target.offset.x;
    y += target.offset.y;
    // With a baseline at 100, a height of 20 and a descent of 4, the top is 84 and the bottom 104.
    int32_t top = y + descent - height;
    int32_t bottom = y + descent;
    int32_t right = x + width;
    // The two polygons meet on diagonals at the lower left and upper right corners. The side edges
    // lie outside x and right, while the top and bottom edges lie inside the line's height: with x
    // 10, width 50 and widths of 2, the bevel covers 8 to 62 across but leaves the height at 84 to
    // 104.
    const std::array<gdi::Point, 6> light = {
        gdi::Point{x - bevel.left, bottom},   gdi::Point{x - bevel.left, top},
        gdi::Point{right + bevel.right, top}, gdi::Point{right, top + bevel.top},
        gdi::Point{x, top + bevel.top},       gdi::Point{x, bottom - bevel.bottom}};
    const std::array<gdi::Point, 6> shadow = {
        gdi::Point{x - bevel.left, bottom},       gdi::Point{right + bevel.right, bottom},
        gdi::Point{right + bevel.right, top},     gdi::Point{right, top + bevel.top},
        gdi::Point{right, bottom - bevel.bottom}, gdi::Point{x, bottom - bevel.bottom}};
    FillPolygon(target.dc, light, style.light);
    FillPolygon(target.dc, shadow, style.shadow);
    if (style.fill == backColor)
        return;
    OwnedBrush fill(gdi::CreateSolidBrush(style.fill));
    // FillRect leaves out the right and bottom edges, so the fill ends just before the lower
    // bevel.
    gdi::FillRect(target.dc, gdi::Rect{x, top + bevel.top, right, bottom - bevel.bottom}, fill.Get());
}

void DrawTextLine(TextEngine& engine, const LineRecord& line, std::span<const PieceRecord> pieces,
                  const DrawTarget& target) {
    if (!target.dc)
        return;
    if (!line.IsText()) {
        DrawSlice(engine, line, pieces, target);
        return;
    }
    // Marks come first because a bevel's fill would otherwise cover the text.
    DrawLinks(engine, line, pieces, target);
    DrawPieces(engine, line, pieces, target);
}

} // namespace hypertext
