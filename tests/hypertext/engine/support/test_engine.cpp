/*
 * Sets up a text engine for a test and turns its finished layout into strings that can be compared
 * whole. The constructor creates and sizes the engine, Load hands it a built document, and
 * LineText and DumpLayout then only read the layout and the engine's content. Pieces hold
 * positions rather than characters, so both functions cut the shown text out of the content by
 * first character and count.
 */
#include "hypertext/engine/support/test_engine.h"

#include "hypertext/layout/format_all_lines.h"

#include <sstream>
#include <stdexcept>

namespace hypertext_test {

TestEngine::TestEngine(int32_t width, int32_t height, hypertext::EngineOptions options) {
    base::Result<std::unique_ptr<hypertext::TextEngine>> made =
        hypertext::TextEngine::InitTextEngine(options);
    // A constructor has no return value to report failure with, and every later call dereferences
    // m_engine, so a failed creation ends the test by exception.
    if (!made)
        throw std::runtime_error("no engine");
    m_engine = std::move(made.Value());
    m_engine->ResizeEngine(width, height);
}

// An error result and a successful result holding false both come back as false, so a test can't
// tell them apart here.
bool TestEngine::Load(const DocumentBuilder& builder) {
    base::Result<bool> loaded = m_engine->SetDocument(builder.Build());
    return loaded.Ok() && loaded.Value();
}

void TestEngine::SetMargins(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    // Changing the settings does not lay anything out by itself here; the ReformatText call that
    // follows makes the new margins show in the layout.
    m_engine->Settings().margins = hypertext::Margins{left, right, top, bottom};
    m_engine->ReformatText();
}

// Pieces are joined without a separator and frame pieces add nothing, so a slice line gives an
// empty string, just as an invalid line number does.
std::string LineText(const hypertext::TextEngine& engine, int32_t line) {
    std::string text;
    const hypertext::TextLayout& layout = engine.Layout();
    if (!layout.ValidLine(line))
        return text;
    std::string_view all = engine.Content().Text();
    for (const hypertext::PieceRecord& piece : layout.PiecesOf(layout.lines[static_cast<size_t>(line)])) {
        if (piece.kind == hypertext::kTextPiece)
            text += all.substr(static_cast<size_t>(piece.firstCharacter),
                               static_cast<size_t>(piece.characterCount));
    }
    return text;
}

std::string DumpLayout(const hypertext::TextEngine& engine) {
    std::ostringstream out;
    const hypertext::TextLayout& layout = engine.Layout();
    std::string_view text = engine.Content().Text();
    for (const hypertext::LineRecord& line : layout.lines) {
        out << line.lineNumber;
        if (line.IsText()) {
            // The character range can be wider than the pieces printed after it: for \"ab\"
            // followed by a line break the line covers 0-3 while its only piece is \"ab\".
            out << " text " << line.firstCharacter << "-" << line.lastCharacter << " w" << line.usedWidth
                << " h" << line.height << " d" << line.descent;
        } else {
            out << " slice " << line.firstCharacter << " x" << line.x << " w" << line.usedWidth << " h"
                << line.height;
        }
        out << " g" << line.gapAbove << "/" << line.gapBelow;
        if (line.IsText())
            out << " e" << line.endsParagraph;
        out << " |";
        for (const hypertext::PieceRecord& piece : layout.PiecesOf(line)) {
            if (piece.kind == hypertext::kTextPiece) {
                out << " \""
                    << text.substr(static_cast<size_t>(piece.firstCharacter),
                                   static_cast<size_t>(piece.characterCount))
                    << "\"@" << piece.x;
                if (piece.fontIndex)
                    out << "f" << piece.fontIndex;
                if (piece.colorIndex)
                    out << "c" << piece.colorIndex;
            } else {
                // sourceRow is the first row of the frame that this slice shows, so a 20-row frame
                // in 16-pixel slices prints row0/20 and then row16/20.
                out << " frame" << piece.frameNumber << " row" << piece.sourceRow << "/" << piece.frameHeight;
            }
        }
        out << "\n";
    }
    return out.str();
}

} // namespace hypertext_test
