/*
 * Keeps a selection as an anchor and an end character and shows it by inverting pixels directly on
 * a device context. BeginSelection sets both marks, ExtendSelection moves the end, and
 * GetSelection reads the pair. Inverting a cell twice restores it, so the code must touch just the
 * cells whose state changes. MarkLine is separate: it stores a link over a line and redraws that
 * line through the normal painting code.
 */
#include "hypertext/links/marking.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/character_cells.h"
#include "hypertext/layout/line_search.h"
#include "hypertext/links/hit_test.h"
#include "hypertext/paint/draw_text_line.h"
#include "hypertext/paint/paint_session.h"
#include "hypertext/paint/vertical_positions.h"
#include "platform/gdi/blit.h"

#include <algorithm>

namespace hypertext {
namespace {

bool Marking(const TextEngine& engine) {
    return engine.Settings().interactiveMode == InteractiveMode::Marking;
}

bool Contains(const gdi::Rect& rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The line pointer refers into the layout's line vector, so it must not be kept across a new
// layout.
struct CharacterUnderPoint {
    CharacterCell cell;
    const LineRecord* line = nullptr;
};

std::optional<CharacterUnderPoint> CharacterAt(const TextEngine& engine, int32_t x, int32_t y) {
    int32_t lineIndex = LineAtY(engine, y);
    if (lineIndex < 0)
        return std::nullopt;
    const LineRecord& line = engine.Layout().lines[static_cast<size_t>(lineIndex)];
    std::optional<CharacterCell> cell = CharacterAtX(engine, line, x);
    if (!cell)
        return std::nullopt;
    return CharacterUnderPoint{*cell, &line};
}

// Gives the same vertical extent that LineAtY tests: baseline 100, descent 4 and height 16 make
// top 88 and bottom 104. The whole line height is used, even for a character in a smaller font.
gdi::Rect CellRect(const CharacterCell& cell, const LineRecord& line) {
    int32_t top = line.y + line.descent - line.height;
    return gdi::Rect{cell.x, top, cell.x + cell.advance, top + line.height};
}

// Inverts a character's cell when it is on a shown line and is not a paragraph end; answers the
// cell inverted.
std::optional<gdi::Rect> InvertCharacter(const TextEngine& engine, int32_t character, gdi::HDC dc) {
    std::string_view text = engine.Content().Text();
    if (character < 0 || static_cast<size_t>(character) >= text.size())
        return std::nullopt;
    char c = text[static_cast<size_t>(character)];
    if (c == '\r' || c == '\n')
        return std::nullopt;
    const TextLayout& layout = engine.Layout();
    int32_t lineIndex = FindLineOfChar(layout, character);
    // The test for a negative index is needed as well: with no lines shown, topLine and bottomLine
    // are -1, and a failed search returning -1 would pass the first two.
    if (lineIndex < layout.topLine || lineIndex > layout.bottomLine || lineIndex < 0)
        return std::nullopt;
    const LineRecord& line = layout.lines[static_cast<size_t>(lineIndex)];
    std::optional<CharacterCell> cell = CellOfCharacter(engine, line, character);
    if (!cell || cell->advance <= 0)
        return std::nullopt;
    gdi::Rect rect = CellRect(*cell, line);
    // DSTINVERT flips the pixels already there, so the same call both selects and deselects a
    // cell.
    gdi::PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), gdi::DSTINVERT);
    return rect;
}

bool Between(int32_t value, int32_t a, int32_t b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

bool BeginSelection(TextEngine& engine, int32_t x, int32_t y, gdi::HDC dc) {
    if (!Marking(engine))
        return false;
    std::optional<CharacterUnderPoint> under = CharacterAt(engine, x, y);
    // A cell of no width would show nothing, so no selection starts on it.
    if (!under || under->cell.advance <= 0)
        return false;
    SelectionMarks& selection = engine.Selection();
    selection.anchor = selection.end = selection.lastUnderPointer = under->cell.index;
    gdi::Rect rect = CellRect(under->cell, *under->line);
    gdi::PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), gdi::DSTINVERT);
    // Contains leaves out the right and bottom edges, so the added 1 makes the stored cell reach
    // one pixel further right and down than the inverted area.
    selection.invertedCell = gdi::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    return true;
}

void ExtendSelection(TextEngine& engine, int32_t x, int32_t y, gdi::HDC dc) {
    SelectionMarks& selection = engine.Selection();
    // A negative anchor means that no selection has begun. The test against the last inverted cell
    // ends small pointer moves early, before any line or character is searched.
    if (!Marking(engine) || selection.anchor < 0 || Contains(selection.invertedCell, x, y))
        return;
    std::optional<CharacterUnderPoint> under = CharacterAt(engine, x, y);
    if (!under || under->cell.index == selection.end)
        return;
    int32_t anchor = selection.anchor;
    int32_t oldEnd = selection.end;
    int32_t newEnd = under->cell.index;
    // The characters whose state changes: inverted before or after, not both; the anchor keeps
    // its state. Walked from the old end toward the new one.
    int32_t from = oldEnd;
    int32_t to = newEnd;
    // Only characters of the shown lines have cells to invert.
    const TextLayout& layout = engine.Layout();
    int32_t shownFirst = engine.LineFirstCharacter(layout.topLine);
    int32_t shownLast = engine.LineLastCharacter(layout.bottomLine);
    // The range spans the anchor and both ends, because the end may cross the anchor in one move.
    // It is then cut to the shown characters.
    int32_t low = std::max(std::min({anchor, oldEnd, newEnd}), shownFirst);
    int32_t high = std::min(std::max({anchor, oldEnd, newEnd}), shownLast);
    if (low > high) {
        selection.end = newEnd;
        selection.lastUnderPointer = newEnd;
        return;
    }
    // Going from the old end toward the new one leaves invertedCell at the changed cell nearest
    // the new end.
    int32_t step = to >= from ? 1 : -1;
    int32_t start = step > 0 ? low : high;
    int32_t stop = step > 0 ? high : low;
    for (int32_t character = start;; character += step) {
        // With anchor 5, old end 8 and new end 3, the walk runs from 8 down to 3: 8, 7 and 6 are
        // inverted back, 5 is skipped, and 4 and 3 become inverted.
        if (character != anchor && Between(character, anchor, oldEnd) != Between(character, anchor, newEnd)) {
            if (std::optional<gdi::Rect> rect = InvertCharacter(engine, character, dc))
                selection.invertedCell = gdi::Rect{rect->left, rect->top, rect->right + 1, rect->bottom + 1};
        }
        if (character == stop)
            break;
    }
    selection.end = newEnd;
    selection.lastUnderPointer = newEnd;
}

// This changes the stored marks as well as reading them. An anchor of 9 with end 4 becomes 4 and
// 9, so a later ExtendSelection measures from 4.
std::optional<std::pair<int32_t, int32_t>> GetSelection(TextEngine& engine) {
    SelectionMarks& selection = engine.Selection();
    if (selection.anchor < 0 || selection.end < 0)
        return std::nullopt;
    if (selection.anchor > selection.end)
        std::swap(selection.anchor, selection.end);
    return std::make_pair(selection.anchor, selection.end);
}

bool MarkLine(TextEngine& engine, int32_t lineIndex, bool exclusive) {
    TextLayout& layout = engine.Layout();
    if (!layout.ValidLine(lineIndex))
        return false;
    const LineRecord& line = layout.lines[static_cast<size_t>(lineIndex)];
    if (!line.IsText())
        return false;
    // Two characters on a line that ends its paragraph are the paragraph end itself, which leaves
    // nothing to mark.
    if (line.endsParagraph && line.lastCharacter - line.firstCharacter + 1 == 2)
        return false;
    if (exclusive) {
        // Old marks must go before the new one is inserted, since removal goes by link type and
        // would take the new mark too. The refresh clears them from the window; the new mark is
        // drawn further down.
        engine.Links().RemoveLinks(-1, kMarkLinkType);
        RefreshText(engine);
    }
    (void)engine.Links().InsertLink(line.firstCharacter, line.lastCharacter, kMarkUserId, kMarkLinkType);
    bool shown = lineIndex >= layout.topLine && lineIndex <= layout.bottomLine;
    if (shown) {
        // An inactive session skips the drawing, but the mark is stored and the answer is still
        // true for a shown line.
        PaintSession session(engine);
        if (session.Active())
            DrawTextLine(engine, line, layout.PiecesOf(line), ScreenTarget(engine));
    }
    return shown;
}

} // namespace hypertext
