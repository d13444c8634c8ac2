/*
 * Turns the document into a flat list of lines and pieces, walking the characters from first to
 * last. Each pass puts down the frames that are due as slice lines, has BreakLine fit one text
 * line into the layout's shared buffers, aligns the buffered pieces and copies them behind the new
 * line record. A line finds its pieces by a first index and a count, so its pieces must be
 * appended before another line is. The walk either covers the text or fails, and a failure leaves
 * the layout cleared.
 */
#include "hypertext/layout/format_all_lines.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/break_line.h"
#include "hypertext/layout/record_lookup.h"

#include <algorithm>
#include <new>

namespace hypertext {
namespace {

bool LayOut(TextEngine& engine) {
    TextLayout& layout = engine.Layout();
    const DocumentContent& content = engine.Content();
    std::span<const ParagraphFormat> paragraphs = content.ParagraphsPixels();
    std::span<FrameRef> references = engine.FrameRefs().References();
    const Margins& margins = engine.Settings().margins;
    int32_t length = content.TextLength();
    size_t nextReference = 0;
    int32_t current = 0;
    while (current < length) {
        // The walk stops at the first reference not yet due, so references must be in ascending
        // textIndex order. One with textIndex 40 goes above the first line starting at 41 or
        // later.
        while (engine.ShowFrames() && nextReference < references.size() &&
               references[nextReference].textIndex < current) {
            FrameRef& reference = references[nextReference++];
            FormatFrameLine(engine, reference.frameNumber, current, kSliceHeight, reference);
        }
        int32_t paragraphIndex = FindParagraph(paragraphs, current, &layout.hints.paragraph);
        ParagraphFormat paragraph =
            paragraphIndex >= 0 ? paragraphs[static_cast<size_t>(paragraphIndex)] : ParagraphFormat{};
        // The flag must be read before BreakLine, which clears it and sets it again only when the
        // line ends at a paragraph end.
        int32_t xStart = margins.left + paragraph.leftIndent +
                         (layout.nextLineBeginsParagraph ? paragraph.firstLineIndent : 0);
        int32_t width = engine.Width() - xStart - margins.right - paragraph.rightIndent;

        BreakRequest request;
        request.firstCharacter = current;
        request.xStart = xStart;
        request.width = width;
        request.charactersLeft = length - current;
        request.paragraph = paragraphIndex;
        request.target = BreakTarget{FontDevice::Screen, margins.left, 1.0};
        LineRecord line;
        BreakResult result = BreakLine(engine, request, line, layout.buffers);
        int32_t remaining = length - current - std::max(result.consumed, 0);
        // A line that consumes nothing would repeat this loop forever. One without a break is
        // accepted only as the last, so a width that takes just one letter of a longer word fails
        // the whole layout.
        if (result.consumed <= 0 || (!result.breakFound && remaining > 0))
            return false;

        // The consumed count includes the paragraph end: "abc" with return and line feed from 10
        // consumes 5, so the line ends at 14 and the next starts at 15.
        line.lastCharacter = std::min(current + result.consumed - 1, length - 1);
        std::span<PieceRecord> pieces(layout.buffers.pieces.data(), static_cast<size_t>(line.pieceCount));
        AlignPieces(pieces, paragraph.alignment, xStart, width, line.usedWidth);
        LineRecord& stored = AppendLine(layout, current);
        int32_t number = stored.lineNumber;
        // The assignment replaces the whole record, so the number given by AppendLine is put back
        // and the piece index is set afresh.
        stored = line;
        stored.lineNumber = number;
        stored.firstPiece = static_cast<int32_t>(layout.pieces.size());
        for (const PieceRecord& piece : pieces)
            AppendPiece(layout, piece);
        current = line.lastCharacter + 1;
    }
    return !layout.lines.empty();
}

} // namespace

// Moves the pieces of a line by its unused width; an empty or full line stays as it is. With
// xStart 10, width 200 and used 120, centring puts the first piece at 50, and right alignment
// moves every piece by 80.
void AlignPieces(std::span<PieceRecord> pieces, uint16_t alignment, int32_t xStart, int32_t width,
                 int32_t used) {
    enum Alignment : uint16_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
    if (pieces.empty() || used == 0 || used >= width)
        return;
    int32_t shift = 0;
    switch (alignment & 0x7F) {
    case kAlignCentre:
        shift = xStart + (width - used) / 2 - pieces.front().x;
        break;
    case kAlignRight:
        shift = width - used;
        break;
    default:
        return;
    }
    for (PieceRecord& piece : pieces)
        piece.x += shift;
}

// The new line covers no characters until the caller sets its end, and slice lines stay that way.
// The reference is good only until the next line is appended, since the vector may move.
LineRecord& AppendLine(TextLayout& layout, int32_t firstCharacter) {
    LineRecord& line = layout.lines.emplace_back();
    line.firstCharacter = firstCharacter;
    line.lastCharacter = firstCharacter - 1;
    line.lineNumber = static_cast<int32_t>(layout.lines.size()) - 1;
    line.firstPiece = static_cast<int32_t>(layout.pieces.size());
    return line;
}

void AppendPiece(TextLayout& layout, const PieceRecord& piece) {
    layout.pieces.push_back(piece);
}

// A frame of unknown size adds no lines and leaves the reference untouched.
void FormatFrameLine(TextEngine& engine, int32_t frameNumber, int32_t characterIndex, int32_t sliceHeight,
                     FrameRef& reference) {
    std::optional<gdi::Size> size = engine.Surfaces().FrameSize(frameNumber);
    if (!size || sliceHeight <= 0)
        return;
    TextLayout& layout = engine.Layout();
    const Margins& margins = engine.Settings().margins;
    int32_t width = engine.Width();
    int32_t x = (width - size->cx) / 2 + margins.left - margins.right;
    int32_t drawnWidth = size->cx;
    // A frame too wide to centre starts at the left margin and is cut to the space between the
    // margins: 500 wide in a width of 400 with margins of 10 is drawn 380 wide.
    if (x < margins.left) {
        x = margins.left;
        drawnWidth = std::max(0, std::min(drawnWidth, width - margins.left - margins.right));
    }
    int32_t inset = engine.Settings().imageInset;
    // A frame 50 high in slices of 20 gives rows of 20, 20 and 10; the inset goes above the first
    // and below the last.
    for (int32_t row = 0; row < size->cy; row += sliceHeight) {
        int32_t height = std::min(sliceHeight, size->cy - row);
        LineRecord& line = AppendLine(layout, characterIndex);
        line.kind = kFrameSlice;
        line.x = x;
        line.height = height;
        line.usedWidth = drawnWidth;
        line.gapAbove = row == 0 ? inset : 0;
        line.gapBelow = row + height >= size->cy ? inset : 0;
        line.pieceCount = 1;
        PieceRecord piece;
        piece.kind = kFramePiece;
        piece.x = x;
        piece.frameNumber = frameNumber;
        piece.sourceRow = row;
        piece.width = drawnWidth;
        piece.sliceHeight = height;
        piece.frameHeight = size->cy;
        AppendPiece(layout, piece);
        if (row == 0)
            reference.firstSliceLine = line.lineNumber;
        reference.lastSliceLine = line.lineNumber;
    }
}

bool FormatAllLines(TextEngine& engine) {
    TextLayout& layout = engine.Layout();
    layout.Clear();
    layout.nextLineBeginsParagraph = true;
    // Hints from an earlier layout may point into records that have since changed.
    layout.hints = LookupHints{};
    engine.FrameRefs().ResetSliceLines();
    if (engine.Content().Empty() || engine.Fonts().Empty())
        return false;
    bool laidOut = false;
    try {
        laidOut = LayOut(engine);
    } catch (const std::bad_alloc&) {
        laidOut = false;
    }
    if (!laidOut) {
        // Running out of memory or width can leave some lines and slice numbers behind, so both
        // are dropped together.
        layout.Clear();
        engine.FrameRefs().ResetSliceLines();
        return false;
    }
    layout.formatted = true;
    return true;
}

} // namespace hypertext
