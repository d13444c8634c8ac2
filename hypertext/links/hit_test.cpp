/*
 * Turns a point into what lies under it, in steps that each narrow the last: y picks a shown line,
 * x picks a character cell on it, and the character index picks the link and the word. A slice
 * line has no characters, so it branches off to the frame reference that owns it. Each step that
 * finds nothing leaves its fields of the result at -1 or empty, and the fields filled before it
 * stay valid. Nothing in the engine is changed.
 */
#include "hypertext/links/hit_test.h"

#include "hypertext/engine/text_engine.h"
#include "platform/base/code_page.h"

namespace hypertext {
namespace {

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(uint8_t c) {
    return base::IsLetter1252(c) || c == '\'' || c == '-';
}

// Grows outward from the character in both directions while the neighbours belong to the same
// class. The class is fixed by the character hit, so in "page42" a hit on the 4 gives "42" with
// start 4 and end 5.
void FindWord(const TextEngine& engine, int32_t character, int32_t bufferSize, HitResult& result) {
    std::string_view text = engine.Content().Text();
    if (character < 0 || static_cast<size_t>(character) >= text.size())
        return;
    uint8_t c = static_cast<uint8_t>(text[static_cast<size_t>(character)]);
    bool (*belongs)(uint8_t) = IsDigit(c) ? IsDigit : IsWordCharacter(c) ? IsWordCharacter : nullptr;
    if (!belongs)
        return;
    size_t first = static_cast<size_t>(character);
    size_t last = first;
    while (first > 0 && belongs(static_cast<uint8_t>(text[first - 1])))
        --first;
    while (last + 1 < text.size() && belongs(static_cast<uint8_t>(text[last + 1])))
        ++last;
    // The length must stay below the buffer size: with 256, a word of 255 characters is taken and
    // one of 256 leaves the word fields unset.
    if (static_cast<int64_t>(last - first + 1) >= bufferSize)
        return;
    result.word = std::string(text.substr(first, last - first + 1));
    result.wordStart = static_cast<int32_t>(first);
    result.wordEnd = static_cast<int32_t>(last);
}

// The first matching record wins when links overlap. Marks are passed over, so a link under a
// marked line is still found.
void FindLink(const TextEngine& engine, int32_t character, HitResult& result) {
    for (const LinkRecord& link : engine.Links().Records()) {
        // Stopping here relies on the records being in ascending order of startIndex; a record out
        // of order would hide the links after it.
        if (link.startIndex > character)
            break;
        if (link.endIndex < character || link.linkType == kMarkLinkType ||
            !engine.Settings().IsActiveType(link.linkType))
            continue;
        result.userId = link.userId;
        result.linkType = link.linkType;
        result.startIndex = link.startIndex;
        result.endIndex = link.endIndex;
        return;
    }
}

// The start and end put in the result are line indexes here, not characters, so callers must check
// isFrame before using them. A reference with user ID 0 or an inactive type counts as no hit.
void FindFrame(const TextEngine& engine, int32_t lineIndex, HitResult& result) {
    const FrameRef* reference = engine.FrameRefs().FindBySliceLine(lineIndex);
    if (!reference || reference->userId == 0 || !engine.Settings().IsActiveType(reference->linkType))
        return;
    const TextLayout& layout = engine.Layout();
    result.userId = reference->userId;
    result.linkType = reference->linkType;
    result.startIndex = reference->firstSliceLine;
    result.endIndex = reference->lastSliceLine;
    result.isFrame = true;
    result.frameX = layout.lines[static_cast<size_t>(lineIndex)].x;
    // The y of the first slice is used only when both ends of the frame lie within the shown
    // lines.
    bool wholeFrameShown =
        reference->firstSliceLine >= layout.topLine && reference->lastSliceLine <= layout.bottomLine;
    result.frameY = wholeFrameShown ? layout.lines[static_cast<size_t>(reference->firstSliceLine)].y : -1;
}

} // namespace

int32_t LineAtY(const TextEngine& engine, int32_t y) {
    const TextLayout& layout = engine.Layout();
    if (!layout.ValidLine(layout.topLine))
        return -1;
    for (int32_t index = layout.topLine; index <= layout.bottomLine && index < layout.LineCount(); ++index) {
        const LineRecord& line = layout.lines[static_cast<size_t>(index)];
        // For text, y is the baseline: with y 100, height 16 and descent 4 the line covers 88 to
        // 103. For a slice, y is already the top. The bottom is exclusive, so a point on the
        // border of two touching lines belongs to the lower one.
        int64_t top = line.IsText() ? int64_t{line.y} - (line.height - line.descent) : line.y;
        int64_t bottom = line.IsText() ? int64_t{line.y} + line.descent : int64_t{line.y} + line.height;
        if (y >= top && y < bottom)
            return index;
    }
    return -1;
}

std::optional<CharacterCell> CharacterAtX(const TextEngine& engine, const LineRecord& line, int32_t x) {
    std::span<const PieceRecord> pieces = engine.Layout().PiecesOf(line);
    // Rejects points outside the line's used width before any character is measured.
    if (!line.IsText() || pieces.empty() || x < pieces.front().x ||
        int64_t{x} >= int64_t{pieces.front().x} + line.usedWidth)
        return std::nullopt;
    std::optional<CharacterCell> found;
    ForEachCharacter(engine, line, FontDevice::Screen, [&](const CharacterCell& cell) {
        // Cells are half-open, so neighbours never both match and a cell with no advance cannot be
        // hit. Returning false ends the walk.
        if (x >= cell.x && int64_t{x} < int64_t{cell.x} + cell.advance) {
            found = cell;
            return false;
        }
        return true;
    });
    return found;
}

HitResult HitTest(const TextEngine& engine, int32_t x, int32_t y, int32_t wordBufferSize) {
    HitResult result;
    int32_t lineIndex = LineAtY(engine, y);
    if (lineIndex < 0)
        return result;
    const LineRecord& line = engine.Layout().lines[static_cast<size_t>(lineIndex)];
    if (!line.IsText()) {
        FindFrame(engine, lineIndex, result);
        return result;
    }
    // The line is stored before the character is looked up, so a point beside the text still
    // reports its line, with character -1.
    result.line = lineIndex;
    std::optional<CharacterCell> cell = CharacterAtX(engine, line, x);
    if (!cell)
        return result;
    result.character = cell->index;
    FindLink(engine, cell->index, result);
    if (wordBufferSize > 0)
        FindWord(engine, cell->index, wordBufferSize, result);
    return result;
}

HitResult HitTestLink(const TextEngine& engine, int32_t x, int32_t y) {
    HitResult result;
    int32_t lineIndex = LineAtY(engine, y);
    if (lineIndex < 0)
        return result;
    const LineRecord& line = engine.Layout().lines[static_cast<size_t>(lineIndex)];
    if (!line.IsText())
        return result;
    result.line = lineIndex;
    if (std::optional<CharacterCell> cell = CharacterAtX(engine, line, x)) {
        result.character = cell->index;
        FindLink(engine, cell->index, result);
    }
    return result;
}

} // namespace hypertext
