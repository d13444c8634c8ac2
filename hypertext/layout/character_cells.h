#pragma once
// Where the characters of a laid-out text line lie: each piece starts at its own x and its
// characters follow at the sum of their advances, so painting, hit testing and marking place
// every character exactly where layout put it, gaps of tabs and alignment included. Characters
// no piece holds (hidden text, TABs, the paragraph end) have no cell.

#include "hypertext/engine/text_engine.h"

#include <cstdint>
#include <optional>

namespace hypertext {

struct CharacterCell {
    int32_t index = 0;
    int32_t x = 0;
    int32_t advance = 0;
};

// Calls visit(cell) for every character the text pieces hold, in order, until it answers false.
template <class Visit>
void ForEachCharacterOf(const TextEngine& engine, std::span<const PieceRecord> pieces, FontDevice device,
                        Visit&& visit) {
    if (engine.Fonts().Empty())
        return;
    std::string_view text = engine.Content().Text();
    for (const PieceRecord& piece : pieces) {
        if (piece.kind != kTextPiece)
            continue;
        const CharWidths& widths = engine.Fonts().EntryFor(piece.fontIndex).Widths(device);
        int64_t x = piece.x;
        for (int32_t offset = 0; offset < piece.characterCount; ++offset) {
            int32_t index = piece.firstCharacter + offset;
            if (index < 0 || static_cast<size_t>(index) >= text.size())
                return;
            int32_t advance = widths.advance[static_cast<uint8_t>(text[static_cast<size_t>(index)])];
            if (!visit(CharacterCell{index, static_cast<int32_t>(x), advance}))
                return;
            x += advance;
        }
    }
}

// The same for a line of the engine's layout; a slice line has no characters.
template <class Visit>
void ForEachCharacter(const TextEngine& engine, const LineRecord& line, FontDevice device, Visit&& visit) {
    if (line.IsText())
        ForEachCharacterOf(engine, engine.Layout().PiecesOf(line), device, visit);
}

// The cell of one character of the line, if a piece holds it.
inline std::optional<CharacterCell> CellOfCharacter(const TextEngine& engine, const LineRecord& line,
                                                    int32_t index, FontDevice device = FontDevice::Screen) {
    std::optional<CharacterCell> found;
    ForEachCharacter(engine, line, device, [&](const CharacterCell& cell) {
        if (cell.index == index)
            found = cell;
        return cell.index < index;
    });
    return found;
}

} // namespace hypertext
