#include "hypertext/layout/break_line.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/record_lookup.h"

#include <algorithm>
#include <cmath>

namespace hypertext {
namespace {

constexpr char kTab = '\t';
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBlank = ' ';

bool IsBreakCharacter(char c) {
    return c == '-' || c == ';' || c == '=';
}

// A right or centred tab whose text is still being collected: the text is measured from where
// the TAB stood and moved left when the tab is resolved, so that it ends at the stop (right) or
// is centred on it, never further left than the TAB itself.
struct PendingTab {
    bool active = false;
    int32_t kind = 0;
    int64_t stop = 0;
    int64_t origin = 0;
    int32_t firstPiece = 0;
    int32_t firstSlot = 0;

    int64_t StartFor(int64_t runningX) const {
        int64_t total = runningX - origin;
        int64_t start = kind == 3 ? stop - total / 2 : stop - total;
        return std::max(start, origin);
    }
};

class LineBreaker {
public:
    LineBreaker(TextEngine& engine, const BreakRequest& request, LineRecord& line, BreakBuffers& buffers)
        : m_engine(engine), m_layout(engine.Layout()), m_request(request), m_line(line), m_buffers(buffers),
          m_text(engine.Content().Text()), m_runs(engine.Content().Runs()),
          m_paragraphs(engine.Content().ParagraphsPixels()), m_fonts(engine.Fonts()) {}

    BreakResult Run();

private:
    const ParagraphFormat& Paragraph() const {
        static const ParagraphFormat kNone{};
        return m_paragraph >= 0 && static_cast<size_t>(m_paragraph) < m_paragraphs.size()
                   ? m_paragraphs[static_cast<size_t>(m_paragraph)]
                   : kNone;
    }
    int64_t Scaled(int32_t pixels) const {
        return m_request.target.scale == 1.0
                   ? pixels
                   : static_cast<int64_t>(std::trunc(pixels * m_request.target.scale));
    }
    bool FindRunAt(int32_t position);
    // Passes over hidden runs (unless shown) from the position on; false when no run is left.
    bool SkipHiddenRuns();
    void SkipLeadingText();
    const FontEntry* RunFont() const {
        if (m_fonts.Empty() || m_run < 0)
            return m_fonts.Empty() ? nullptr : &m_fonts.EntryFor(0);
        return &m_fonts.EntryFor(m_runs[static_cast<size_t>(m_run)].fontIndex);
    }
    int64_t EffectiveX() const {
        return m_pending.active ? m_pending.StartFor(m_x) + (m_x - m_pending.origin) : m_x;
    }
    bool WidthReached() const { return EffectiveX() - m_request.xStart >= m_request.width; }
    // Closes the open piece with the characters up to (not including) the position. False when
    // the piece buffer is full afterwards.
    bool ClosePiece(int32_t endExclusive);
    void ResolvePendingTab();
    void Tab();
    void CutAtBreak(int32_t breakPoint);
    void SetBreak(int32_t index) {
        m_breakPoint = index;
        m_hasBreak = true;
        m_sawBreak = true;
    }

    TextEngine& m_engine;
    TextLayout& m_layout;
    const BreakRequest& m_request;
    LineRecord& m_line;
    BreakBuffers& m_buffers;
    std::string_view m_text;
    std::span<const TextRun> m_runs;
    std::span<const ParagraphFormat> m_paragraphs;
    DocumentFonts& m_fonts;

    size_t* m_hint = nullptr;
    int32_t m_run = -1;
    int32_t m_paragraph = -1;
    int32_t m_position = 0;
    int32_t m_end = 0;
    int64_t m_x = 0;
    int32_t m_pieceStart = 0;
    int64_t m_pieceX = 0;
    int32_t m_pieceCount = 0;
    int32_t m_slotCount = 0;
    int32_t m_breakPoint = -1;
    bool m_hasBreak = false;
    bool m_sawBreak = false;
    bool m_limitReached = false;
    bool m_endedParagraph = false;
    int32_t m_returnExtra = 0;
    int32_t m_stopIndex = 0;
    bool m_firstTab = true;
    bool m_beginsParagraph = false;
    PendingTab m_pending;
};

bool LineBreaker::FindRunAt(int32_t position) {
    m_run = FindRun(m_runs, position, m_hint);
    return m_run >= 0;
}

bool LineBreaker::SkipHiddenRuns() {
    while (m_position < m_end) {
        if (m_run < 0 || m_runs[static_cast<size_t>(m_run)].lastCharacter < m_position) {
            if (!FindRunAt(m_position))
                return false;
        }
        const TextRun& run = m_runs[static_cast<size_t>(m_run)];
        if (!run.hidden || m_engine.ShowHiddenText())
            return true;
        m_position = std::min<int32_t>(std::max(run.lastCharacter, m_position) + 1, m_end);
    }
    return false;
}

void LineBreaker::SkipLeadingText() {
    bool honourBlanks = m_engine.Settings().honorLeadingSpaces;
    while (SkipHiddenRuns()) {
        if (honourBlanks || m_text[static_cast<size_t>(m_position)] != kBlank)
            return;
        ++m_position;
    }
}

bool LineBreaker::ClosePiece(int32_t endExclusive) {
    if (endExclusive > m_pieceStart && m_run >= 0) {
        if (m_pieceCount >= kMaxLinePieces)
            return false;
        const TextRun& run = m_runs[static_cast<size_t>(m_run)];
        PieceRecord& piece = m_buffers.pieces[static_cast<size_t>(m_pieceCount++)];
        piece = PieceRecord{};
        piece.kind = kTextPiece;
        piece.x = static_cast<int32_t>(m_pieceX);
        piece.firstCharacter = m_pieceStart;
        piece.characterCount = endExclusive - m_pieceStart;
        piece.fontIndex = run.fontIndex;
        piece.colorIndex = run.colorIndex;
    }
    m_pieceStart = endExclusive;
    m_pieceX = m_x;
    return m_pieceCount < kMaxLinePieces;
}

void LineBreaker::ResolvePendingTab() {
    if (!m_pending.active)
        return;
    int64_t delta = m_pending.StartFor(m_x) - m_pending.origin;
    for (int32_t slot = m_pending.firstSlot; slot < m_slotCount; ++slot)
        m_buffers.characters[static_cast<size_t>(slot)].x += static_cast<int32_t>(delta);
    for (int32_t piece = m_pending.firstPiece; piece < m_pieceCount; ++piece)
        m_buffers.pieces[static_cast<size_t>(piece)].x += static_cast<int32_t>(delta);
    m_pieceX += delta;
    m_x += delta;
    m_pending.active = false;
}

void LineBreaker::Tab() {
    int32_t tab = m_position;
    const ParagraphFormat& paragraph = Paragraph();
    int64_t origin = m_request.target.origin;
    int64_t next = m_x;
    int32_t kind = 0;
    int64_t hanging = origin + Scaled(paragraph.leftIndent);
    // On the first line of a paragraph with a hanging (or any) first-line indent the first TAB
    // goes to the left indent; never backwards, so a positive first-line indent keeps its text
    // apart from what follows the TAB.
    if (m_firstTab && m_beginsParagraph && paragraph.firstLineIndent != 0 && paragraph.leftIndent != 0 &&
        hanging > m_x) {
        next = hanging;
        m_stopIndex = 1;
    } else {
        for (; m_stopIndex < kTabStopCount; ++m_stopIndex) {
            int64_t stop = origin + Scaled(paragraph.tabStops[m_stopIndex]);
            if (stop > m_x) {
                next = stop;
                kind = (paragraph.tabKinds >> (2 * m_stopIndex)) & 3;
                ++m_stopIndex;
                break;
            }
        }
    }
    m_firstTab = false;
    SetBreak(tab - 1);
    // A TAB that ends its paragraph record hands the line to the following record.
    if (m_paragraph >= 0 && static_cast<size_t>(m_paragraph) + 1 < m_paragraphs.size() &&
        Paragraph().lastCharacter == tab) {
        ++m_paragraph;
        const ParagraphFormat& following = Paragraph();
        if (following.firstLineIndent < 0) {
            int32_t amount = -following.firstLineIndent;
            next -= Scaled(amount);
            if (following.leftIndent == amount)
                next = std::max<int64_t>(next, m_request.xStart + Scaled(following.leftIndent));
        }
    }
    if (kind != 0) {
        m_pending = PendingTab{true, kind, next, m_x, m_pieceCount, m_slotCount};
    } else {
        m_x = next;
    }
}

void LineBreaker::CutAtBreak(int32_t breakPoint) {
    int32_t kept = 0;
    for (int32_t i = 0; i < m_pieceCount; ++i) {
        PieceRecord& piece = m_buffers.pieces[static_cast<size_t>(i)];
        if (piece.firstCharacter > breakPoint)
            break;
        if (piece.LastCharacter() > breakPoint)
            piece.characterCount = breakPoint - piece.firstCharacter + 1;
        ++kept;
    }
    m_pieceCount = kept;
}

BreakResult LineBreaker::Run() {
    int32_t first = m_request.firstCharacter;
    m_end = static_cast<int32_t>(std::min<int64_t>(int64_t{first} + std::max(m_request.charactersLeft, 0),
                                                   static_cast<int64_t>(m_text.size())));
    m_position = first;
    m_paragraph = m_request.paragraph;
    m_line.kind = kTextLine;
    m_line.firstCharacter = first;

    // 1. The run of the first character. Layout looks runs up from the one found last; the
    // printer lays out on its own and searches afresh.
    m_hint = m_request.target.device == FontDevice::Screen ? &m_layout.hints.run : nullptr;
    FindRunAt(first);

    // 2. Hidden text and blanks at the start are consumed without showing.
    SkipLeadingText();

    // 3. Gaps.
    const ParagraphFormat& paragraph = Paragraph();
    m_beginsParagraph = m_layout.nextLineBeginsParagraph;
    m_line.gapAbove = m_beginsParagraph ? paragraph.spaceBefore : paragraph.spaceAboveLines;
    m_layout.nextLineBeginsParagraph = false;
    m_line.gapBelow = paragraph.lineSpacing;
    m_line.endsParagraph = 0;

    // 4. The first run's font gives the line its least height.
    CellMetrics metrics;
    if (const FontEntry* font = RunFont())
        metrics = font->Metrics(m_request.target.device);

    // 5. The characters.
    m_x = m_request.xStart;
    m_pieceStart = m_position;
    m_pieceX = m_x;
    bool stopped = false;
    const CharWidths* widths = RunFont() ? &RunFont()->Widths(m_request.target.device) : nullptr;
    while (!stopped && m_position < m_end && m_run >= 0 && widths && !WidthReached()) {
        if (m_slotCount >= kMaxLineCharacters) {
            m_limitReached = true;
            break;
        }
        char c = m_text[static_cast<size_t>(m_position)];
        uint8_t code = static_cast<uint8_t>(c);
        int32_t advance = code < 32 ? 0 : widths->advance[code];
        m_buffers.characters[static_cast<size_t>(m_slotCount++)] =
            CharacterSlot{m_position, static_cast<int32_t>(m_x), advance};
        if (c == kTab) {
            if (!ClosePiece(m_position)) {
                m_limitReached = true;
                stopped = true;
            }
            ResolvePendingTab();
            Tab();
            m_pieceStart = m_position + 1;
            m_pieceX = m_x;
        } else if (c == kReturn) {
            if (!ClosePiece(m_position))
                m_limitReached = true;
            m_returnExtra =
                (m_end - m_position >= 2 && m_text[static_cast<size_t>(m_position) + 1] == kLineFeed) ? 2 : 1;
            SetBreak(m_position - 1);
            m_endedParagraph = true;
            m_line.endsParagraph = 1;
            m_line.gapBelow += Paragraph().spaceAfter;
            m_layout.nextLineBeginsParagraph = true;
            stopped = true;
            break;
        } else if (c == kBlank) {
            SetBreak(m_position - 1);
            m_x += advance;
        } else if (IsBreakCharacter(c)) {
            m_x += advance;
            m_sawBreak = true;
            if (EffectiveX() - m_request.xStart > m_request.width) {
                stopped = true;
            } else {
                SetBreak(m_position);
            }
        } else {
            m_x += advance;
        }
        ++m_position;
        // The character ended its run: the piece closes and the next shown run follows.
        const TextRun& run = m_runs[static_cast<size_t>(m_run)];
        if (m_position > run.lastCharacter) {
            if (!ClosePiece(m_position)) {
                m_limitReached = true;
                stopped = true;
            }
            if (stopped || !SkipHiddenRuns())
                break;
            m_pieceStart = m_position;
            widths = RunFont() ? &RunFont()->Widths(m_request.target.device) : nullptr;
        }
    }
    // The text ran out on this line; a last word that went past the width still breaks like any
    // other.
    bool textEnded = !stopped && !m_endedParagraph && m_position >= m_end &&
                     EffectiveX() - m_request.xStart <= m_request.width;

    // 6. The break point and the last piece.
    ResolvePendingTab();
    if (!m_endedParagraph)
        ClosePiece(m_position);
    int32_t lastMeasured =
        m_slotCount > 0 ? m_buffers.characters[static_cast<size_t>(m_slotCount) - 1].index : m_position - 1;
    int32_t breakPoint;
    if (m_endedParagraph)
        breakPoint = m_breakPoint;
    else if (textEnded)
        breakPoint = m_end - 1;
    else if (m_hasBreak)
        breakPoint = m_breakPoint;
    else
        breakPoint = lastMeasured;
    if (m_limitReached && !m_hasBreak)
        breakPoint =
            std::min(breakPoint, m_pieceCount > 0
                                     ? m_buffers.pieces[static_cast<size_t>(m_pieceCount) - 1].LastCharacter()
                                     : breakPoint);

    // 7. Pieces end at the break point.
    CutAtBreak(breakPoint);
    m_line.pieceCount = m_pieceCount;

    int32_t used = 0;
    for (int32_t slot = m_slotCount - 1; slot >= 0; --slot) {
        const CharacterSlot& character = m_buffers.characters[static_cast<size_t>(slot)];
        if (character.index <= breakPoint) {
            used = static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{character.x} + character.advance - m_request.xStart, 0, INT32_MAX));
            break;
        }
    }
    int32_t held = 0;
    for (int32_t i = 0; i < m_pieceCount; ++i) {
        const PieceRecord& piece = m_buffers.pieces[static_cast<size_t>(i)];
        held += piece.characterCount;
        const CellMetrics& pieceMetrics = m_fonts.EntryFor(piece.fontIndex).Metrics(m_request.target.device);
        metrics.height = std::max(metrics.height, pieceMetrics.height);
        metrics.descent = std::max(metrics.descent, pieceMetrics.descent);
    }
    m_line.height = metrics.height;
    m_line.descent = metrics.descent;
    m_line.usedWidth = used;

    // 8. What the line consumed.
    BreakResult result;
    result.consumed = breakPoint - first + 1 + m_returnExtra;
    result.breakFound = m_sawBreak || held > 1 || m_limitReached;
    return result;
}

} // namespace

BreakResult BreakLine(TextEngine& engine, const BreakRequest& request, LineRecord& line,
                      BreakBuffers& buffers) {
    return LineBreaker(engine, request, line, buffers).Run();
}

} // namespace hypertext
