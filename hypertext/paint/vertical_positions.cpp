/*
 * Assigns each shown line its y and records the shown range in the layout's topLine and
 * bottomLine. ScrollToTop walks down from a chosen line and ScrollToBottom walks up from one; the
 * other scrolling functions work out a line and hand it to these two. Positions are computed in 64
 * bits and clamped when stored. Drawing reads the stored y values, so lines are painted only after
 * positioning, inside an active PaintSession.
 */
#include "hypertext/paint/vertical_positions.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/line_search.h"
#include "hypertext/paint/background.h"
#include "hypertext/paint/draw_text_line.h"
#include "hypertext/paint/paint_session.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace hypertext {
namespace {

// Keeps extreme heights, gaps or margins from wrapping round when a 64-bit position is stored in a
// line.
int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The y of the line after `line`, which lies at y: past the line and its gap below (a slice's
// gap below only before a text line), then down to the next line's baseline or top.
int64_t NextY(const LineRecord& line, int64_t y, const LineRecord& next) {
    // For a text line at 20 with descent 4 and gap below 2, the space after it starts at 26. A
    // following text line of height 16, descent 4 and gap above 1 then has its baseline at 26 + 12
    // + 1 = 39.
    int64_t after = line.IsText() ? y + line.descent + line.gapBelow
                                  : y + line.height + (next.IsText() ? line.gapBelow : 0);
    return next.IsText() ? after + (next.height - next.descent) + next.gapAbove : after + next.gapAbove;
}

// The inverse: the y of `line` from the y of the line after it.
int64_t PreviousY(const LineRecord& line, const LineRecord& next, int64_t nextY) {
    // Takes off in reverse what NextY adds, so 39 in that example leads back to 26 and then 20.
    // The two must change together, or views laid out from the top and from the bottom would space
    // lines differently.
    int64_t after =
        next.IsText() ? nextY - (next.height - next.descent) - next.gapAbove : nextY - next.gapAbove;
    return line.IsText() ? after - line.descent - line.gapBelow
                         : after - line.height - (next.IsText() ? line.gapBelow : 0);
}

void DrawLines(TextEngine& engine, int32_t first, int32_t last, bool upwards) {
    TextLayout& layout = engine.Layout();
    DrawTarget target = ScreenTarget(engine);
    for (int32_t i = 0; i <= last - first; ++i) {
        const LineRecord& line = layout.lines[static_cast<size_t>(upwards ? last - i : first + i)];
        DrawTextLine(engine, line, layout.PiecesOf(line), target);
    }
}

void PositionFromTop(TextEngine& engine, int32_t top) {
    TextLayout& layout = engine.Layout();
    const Margins& margins = engine.Settings().margins;
    int64_t limit = int64_t{engine.Height()} - margins.bottom;
    int32_t shown = 0;
    int64_t y = 0;
    for (int32_t index = top; index < layout.LineCount(); ++index) {
        LineRecord& line = layout.lines[static_cast<size_t>(index)];
        // The first line has no predecessor, so its y comes from the margin: with margin 5, gap
        // above 1, height 16 and descent 4 the baseline is 18.
        if (index == top)
            y = line.IsText() ? int64_t{margins.top} + line.gapAbove + line.height - line.descent
                              : margins.top;
        // A text line must fit with its gap below; a slice needs room only for its own height.
        bool fits = line.IsText() ? y + line.descent + line.gapBelow <= limit : y + line.height <= limit;
        if (!fits)
            break;
        line.y = Clamped(y);
        ++shown;
        if (index + 1 < layout.LineCount())
            y = NextY(line, y, layout.lines[static_cast<size_t>(index) + 1]);
    }
    layout.topLine = top;
    // Top 7 with three lines shown gives bottom 9; with none shown it gives 6, which callers read
    // as an empty range.
    layout.bottomLine = top + shown - 1;
}

} // namespace

void ScrollToTop(TextEngine& engine, int32_t line, Draw draw) {
    TextLayout& layout = engine.Layout();
    std::optional<PaintSession> session;
    if (draw == Draw::Yes) {
        // The session stays open until the function returns, covering both the background and the
        // lines. Without a surface it is dropped, and the positions are still updated.
        session.emplace(engine);
        if (!session->Active())
            session.reset();
        else
            DrawBackground(engine);
    }
    if (layout.lines.empty())
        return;
    PositionFromTop(engine, std::clamp(line, 0, layout.LineCount() - 1));
    if (session && layout.bottomLine >= layout.topLine)
        DrawLines(engine, layout.topLine, layout.bottomLine, false);
}

void ScrollToBottom(TextEngine& engine, int32_t line, Draw draw) {
    TextLayout& layout = engine.Layout();
    if (layout.lines.empty()) {
        if (draw == Draw::Yes)
            RedrawBackground(engine);
        return;
    }
    int32_t bottom = std::clamp(line, 0, layout.LineCount() - 1);
    const Margins& margins = engine.Settings().margins;
    int64_t floor = int64_t{engine.Height()} - margins.bottom;
    const LineRecord& last = layout.lines[static_cast<size_t>(bottom)];
    // The bottom line is placed without testing that it fits, so it counts as shown even when it
    // is taller than the view.
    int64_t y = last.IsText() ? floor - last.gapBelow - last.descent : floor - last.height;
    // Walk up while the earlier lines still fit below the top margin.
    std::vector<int64_t> ys{y};
    int32_t top = bottom;
    while (top > 0) {
        const LineRecord& earlier = layout.lines[static_cast<size_t>(top) - 1];
        int64_t earlierY = PreviousY(earlier, layout.lines[static_cast<size_t>(top)], ys.back());
        bool shown = earlier.IsText() ? earlierY - earlier.height >= margins.top : earlierY >= margins.top;
        if (!shown)
            break;
        ys.push_back(earlierY);
        --top;
    }
    if (top == 0) {
        ScrollToTop(engine, 0, draw);
        return;
    }
    // Entry i of ys belongs to line bottom - i, as the walk started at the bottom.
    for (int32_t i = 0; i <= bottom - top; ++i)
        layout.lines[static_cast<size_t>(bottom - i)].y = Clamped(ys[static_cast<size_t>(i)]);
    layout.topLine = top;
    layout.bottomLine = bottom;
    if (draw == Draw::No)
        return;
    // Opened only after the fallback above, because ScrollToTop opens a session of its own.
    PaintSession session(engine);
    if (!session.Active())
        return;
    DrawBackground(engine);
    DrawLines(engine, top, bottom, true);
}

void ScrollCharToTop(TextEngine& engine, int32_t character, Draw draw) {
    int32_t line = FindLineOfChar(engine.Layout(), character);
    if (line >= 0)
        ScrollToTop(engine, line, draw);
}

void ScrollCharToBottom(TextEngine& engine, int32_t character, Draw draw) {
    int32_t line = FindLineOfChar(engine.Layout(), character);
    if (line >= 0)
        ScrollToBottom(engine, line, draw);
}

int32_t ScrollDown(TextEngine& engine, int32_t count, Draw draw) {
    TextLayout& layout = engine.Layout();
    int32_t last = layout.LineCount() - 1;
    if (!layout.formatted || count <= 0 || layout.bottomLine >= last)
        return 0;
    count = std::min<int32_t>(count, last - layout.bottomLine);
    int32_t top = std::max(layout.topLine, 0);
    // When not even the top line fits, bottomLine is top - 1 and the count can reach one past the
    // end, hence the cap at the last line.
    int32_t newTop = static_cast<int32_t>(std::min<int64_t>(int64_t{top} + count, last));
    if (newTop <= top)
        return 0;
    ScrollToTop(engine, newTop, draw);
    return newTop - top;
}

int32_t ScrollUp(TextEngine& engine, int32_t count, Draw draw) {
    TextLayout& layout = engine.Layout();
    if (!layout.formatted || layout.topLine <= 0 || count <= 0)
        return 0;
    int32_t newTop = static_cast<int32_t>(std::max<int64_t>(int64_t{layout.topLine} - count, 0));
    int32_t moved = layout.topLine - newTop;
    ScrollToTop(engine, newTop, draw);
    return moved;
}

void RefreshText(TextEngine& engine) {
    TextLayout& layout = engine.Layout();
    if (!layout.formatted) {
        RedrawBackground(engine);
        return;
    }
    // Positions are computed afresh from the top margin, so a view placed by ScrollToBottom keeps
    // its top line but its lines may shift vertically.
    ScrollToTop(engine, std::max(layout.topLine, 0), Draw::Yes);
}

} // namespace hypertext
