#pragma once
// The layout of a document: lines in order, each holding a stretch of its pieces. A text line
// holds text pieces, each a stretch of characters in one font and colour starting at its own x
// (tabs and alignment leave gaps between pieces); a frame slice line holds one piece, a 16-pixel
// band of an inserted frame. Lines get their y when they are positioned for showing: the
// baseline of a text line, the top of a slice. In memory only.

#include <array>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <vector>

namespace hypertext {

enum LineKind : uint8_t { kTextLine = 0, kFrameSlice = 1 };
enum PieceKind : int32_t { kTextPiece = 0, kFramePiece = 1 };

// The most pieces and measured characters one line holds.
constexpr int kMaxLinePieces = 80;
constexpr int kMaxLineCharacters = 512;
constexpr int32_t kSliceHeight = 16;

struct LineRecord {
    int32_t pieceCount = 0;
    uint8_t kind = kTextLine;
    int32_t x = 0; // frame slices
    int32_t y = 0;
    // Text: the largest cell height of the line's fonts; slice: the slice's height.
    int32_t height = 0;
    int32_t usedWidth = 0;
    int32_t descent = 0;
    int32_t gapAbove = 0;
    int32_t gapBelow = 0;
    // A slice line holds no character: its last character is the one before its first.
    int32_t firstCharacter = 0;
    int32_t lastCharacter = -1;
    int32_t firstPiece = 0;
    int32_t lineNumber = 0;
    int32_t endsParagraph = 0;

    bool IsText() const { return kind == kTextLine; }
};

struct PieceRecord {
    int32_t kind = kTextPiece;
    int32_t x = 0;
    // Text pieces.
    int32_t firstCharacter = 0;
    int32_t characterCount = 0;
    int32_t fontIndex = 0;
    uint32_t colorIndex = 0;
    // Frame slice pieces.
    int32_t frameNumber = 0;
    int32_t sourceRow = 0;
    int32_t width = 0;
    int32_t sliceHeight = 0;
    int32_t frameHeight = 0;

    int32_t LastCharacter() const { return firstCharacter + characterCount - 1; }
};

// The piece buffer of one BreakLine call, reused from line to line.
struct BreakBuffers {
    std::array<PieceRecord, kMaxLinePieces> pieces{};
};

// The record the run and paragraph lookups found last, so layout's lookups in increasing order
// cost one or two comparisons each.
struct LookupHints {
    size_t run = 0;
    size_t paragraph = 0;
};

struct TextLayout {
    explicit TextLayout(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : lines(memory), pieces(memory) {}

    std::pmr::vector<LineRecord> lines;
    std::pmr::vector<PieceRecord> pieces;
    bool formatted = false;
    // Set at the start of every formatting pass and after a paragraph end; cleared when a line
    // begins a paragraph.
    bool nextLineBeginsParagraph = true;
    LookupHints hints;
    // The lines shown, -1 when none.
    int32_t topLine = -1;
    int32_t bottomLine = -1;
    BreakBuffers buffers;

    int32_t LineCount() const { return static_cast<int32_t>(lines.size()); }
    bool ValidLine(int32_t line) const { return line >= 0 && line < LineCount(); }
    std::span<const PieceRecord> PiecesOf(const LineRecord& line) const {
        if (line.firstPiece < 0 || line.pieceCount <= 0 ||
            static_cast<size_t>(line.firstPiece) + static_cast<size_t>(line.pieceCount) > pieces.size())
            return {};
        return std::span<const PieceRecord>(pieces).subspan(static_cast<size_t>(line.firstPiece),
                                                            static_cast<size_t>(line.pieceCount));
    }
    // Lines, pieces and positions go; the formatted flag is cleared.
    void Clear() {
        lines.clear();
        pieces.clear();
        formatted = false;
        topLine = -1;
        bottomLine = -1;
    }
};

} // namespace hypertext
