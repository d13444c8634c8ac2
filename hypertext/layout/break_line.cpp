#include "hypertext/layout/break_line.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/record_lookup.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hypertext {
namespace {

constexpr uint8_t kTab = '\t';
constexpr uint8_t kReturn = '\r';
constexpr uint8_t kLineFeed = '\n';
constexpr uint8_t kBlank = ' ';

bool IsBreakCharacter(uint8_t c) {
    return c == '-' || c == ';' || c == '=';
}

// The kind of tab stop k: two bits each in the 16-bit kinds, so the stops from the ninth on
// have none and are left stops.
int32_t TabKind(const ParagraphFormat& paragraph, int32_t stop) {
    constexpr int32_t kStopsWithKinds = 8;
    return stop < kStopsWithKinds ? (paragraph.tabKinds >> (2 * stop)) & 3 : 0;
}

// The format of text outside every paragraph record.
constexpr ParagraphFormat kNoParagraph{};

// A right or centred tab whose text is still being collected: the text is measured from where
// the TAB stood and moved left when the tab is resolved, so that it ends at the stop (right) or
// is centred on it, never further left than the TAB itself.
struct PendingTab {
    bool active = false;
    int32_t kind = 0;
    int64_t stop = 0;
    int64_t origin = 0;
    int32_t firstPiece = 0;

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
          m_text(reinterpret_cast<const uint8_t*>(engine.Content().Text().data())),
          m_textLength(engine.Content().TextLength()), m_runs(engine.Content().Runs()),
          m_paragraphs(engine.Content().ParagraphsPixels()), m_fonts(engine.Fonts()) {}

    BreakResult Run();

private:
    const ParagraphFormat& Paragraph() const {
        return m_paragraph >= 0 && static_cast<size_t>(m_paragraph) < m_paragraphs.size()
                   ? m_paragraphs[static_cast<size_t>(m_paragraph)]
                   : kNoParagraph;
    }
    int64_t Scaled(int32_t pixels) const {
        return m_request.target.scale == 1.0
                   ? pixels
                   : static_cast<int64_t>(std::trunc(pixels * m_request.target.scale));
    }
    const TextRun& CurrentRun() const { return m_runs[static_cast<size_t>(m_run)]; }
    bool FindRunAt(int32_t position);
    // Passes over hidden runs (unless shown) from the position on; false when no run is left.
    bool SkipHiddenRuns();
    void SkipLeadingText();
    const FontEntry* RunFont() const {
        if (m_fonts.Empty())
            return nullptr;
        return &m_fonts.EntryFor(m_run >= 0 ? CurrentRun().fontIndex : 0);
    }
    // Where the line has got to: with a right or centred tab pending, the end of its text as it
    // will be placed.
    int64_t EffectiveX() const {
        return m_pending.active ? m_pending.StartFor(m_x) + (m_x - m_pending.origin) : m_x;
    }
    bool WidthReached() const { return EffectiveX() - m_request.xStart >= m_request.width; }
    // Closes the open piece with the characters before endExclusive. False when the piece buffer
    // is full afterwards.
    bool ClosePiece(int32_t endExclusive);
    void ResolvePendingTab();
    void Tab();
    void CutAtBreak(int32_t breakPoint);
    // Measures and handles the character at the position; true when the line stops.
    bool MeasureOne(const CharWidths& widths);
    // Measures the ordinary characters from the position on; false when there were none. Kept
    // out of line so its loop has the registers to itself.
    [[gnu::noinline]] bool MeasureOrdinaryCharacters(const CharWidths& widths);
    // The line may break after this character; the line then is `x` wide.
    void SetBreak(int32_t index, int64_t x) {
        m_breakPoint = index;
        m_breakX = x;
        m_breakInPendingTab = m_pending.active;
        m_hasBreak = true;
        m_sawBreak = true;
    }

    TextEngine& m_engine;
    TextLayout& m_layout;
    const BreakRequest& m_request;
    LineRecord& m_line;
    BreakBuffers& m_buffers;
    const uint8_t* m_text;
    int32_t m_textLength;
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
    int32_t m_measured = 0;
    int32_t m_lastMeasured = -1;
    int32_t m_breakPoint = -1;
    int64_t m_breakX = 0;
    bool m_breakInPendingTab = false;
    bool m_hasBreak = false;
    bool m_sawBreak = false;
    bool m_limitReached = false;
    // A break character took the line past the width.
    bool m_overflowed = false;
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
        if (m_run < 0 || CurrentRun().lastCharacter < m_position) {
            if (!FindRunAt(m_position))
                return false;
        }
        const TextRun& run = CurrentRun();
        if (!run.hidden || m_engine.ShowHiddenText())
            return true;
        m_position = std::min<int32_t>(std::max(run.lastCharacter, m_position) + 1, m_end);
    }
    return false;
}

void LineBreaker::SkipLeadingText() {
    bool honourBlanks = m_engine.Settings().honorLeadingSpaces;
    while (SkipHiddenRuns()) {
        if (honourBlanks || m_text[m_position] != kBlank)
            return;
        ++m_position;
    }
}

bool LineBreaker::ClosePiece(int32_t endExclusive) {
    if (endExclusive > m_pieceStart && m_run >= 0) {
        if (m_pieceCount >= kMaxLinePieces)
            return false;
        const TextRun& run = CurrentRun();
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
    for (int32_t piece = m_pending.firstPiece; piece < m_pieceCount; ++piece)
        m_buffers.pieces[static_cast<size_t>(piece)].x += static_cast<int32_t>(delta);
    if (m_breakInPendingTab)
        m_breakX += delta;
    m_breakInPendingTab = false;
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
    // On the first line of a paragraph with a first-line indent the first TAB goes to the left
    // indent; never backwards, so a positive first-line indent keeps its text apart from what
    // follows the TAB.
    if (m_firstTab && m_beginsParagraph && paragraph.firstLineIndent != 0 && paragraph.leftIndent != 0 &&
        hanging > m_x) {
        next = hanging;
        m_stopIndex = 1;
    } else {
        for (; m_stopIndex < kTabStopCount; ++m_stopIndex) {
            int64_t stop = origin + Scaled(paragraph.tabStops[m_stopIndex]);
            if (stop > m_x) {
                next = stop;
                kind = TabKind(paragraph, m_stopIndex);
                ++m_stopIndex;
                break;
            }
        }
    }
    m_firstTab = false;
    SetBreak(tab - 1, m_x);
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
    if (kind != 0)
        m_pending = PendingTab{true, kind, next, m_x, m_pieceCount};
    else
        m_x = next;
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

bool LineBreaker::MeasureOrdinaryCharacters(const CharWidths& widths) {
    // Letters, blanks and break characters, the bulk of any text, are measured here with the
    // state in locals, out of reach of the stores around the loop; TABs, paragraph ends and
    // other control bytes are left to MeasureOne.
    const int32_t* advance = widths.breakingAdvance.data();
    int32_t position = m_position;
    int32_t end =
        std::min({CurrentRun().lastCharacter + 1, m_end, position + (kMaxLineCharacters - m_measured)});
    int64_t x = m_x;
    int64_t limit = int64_t{m_request.xStart} + m_request.width;
    int32_t breakPoint = m_breakPoint;
    int64_t breakX = m_breakX;
    bool sawBreak = false;
    bool setBreak = false;
    bool overflowed = false;
    while (position < end && x < limit) {
        uint8_t code = m_text[position];
        int32_t width = advance[code];
        if (width < 0) {
            if (code == kBlank) {
                breakPoint = position - 1;
                breakX = x;
                sawBreak = setBreak = true;
                x += widths.advance[code];
                ++position;
                continue;
            }
            if (!IsBreakCharacter(code))
                break;
            x += widths.advance[code];
            ++position;
            sawBreak = true;
            if (x > limit) {
                // Past the width: the line goes back to the break before it.
                overflowed = true;
                break;
            }
            breakPoint = position - 1;
            breakX = x;
            setBreak = true;
            continue;
        }
        x += width;
        ++position;
    }
    if (position == m_position)
        return false;
    m_sawBreak = m_sawBreak || sawBreak;
    if (setBreak) {
        m_breakPoint = breakPoint;
        m_breakX = breakX;
        m_hasBreak = true;
        m_breakInPendingTab = false;
    }
    m_measured += position - m_position;
    m_lastMeasured = position - 1;
    m_position = position;
    m_x = x;
    m_overflowed = overflowed;
    return true;
}

bool LineBreaker::MeasureOne(const CharWidths& widths) {
    if (m_measured >= kMaxLineCharacters) {
        m_limitReached = true;
        return true;
    }
    uint8_t c = m_text[m_position];
    int32_t advance = c < 32 ? 0 : widths.advance[c];
    ++m_measured;
    m_lastMeasured = m_position;
    bool stopped = false;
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
        m_returnExtra = (m_end - m_position >= 2 && m_text[m_position + 1] == kLineFeed) ? 2 : 1;
        SetBreak(m_position - 1, m_x);
        m_endedParagraph = true;
        m_line.endsParagraph = 1;
        m_line.gapBelow += Paragraph().spaceAfter;
        m_layout.nextLineBeginsParagraph = true;
        return true;
    } else if (c == kBlank) {
        SetBreak(m_position - 1, m_x);
        m_x += advance;
    } else if (IsBreakCharacter(c)) {
        m_x += advance;
        m_sawBreak = true;
        if (EffectiveX() - m_request.xStart > m_request.width)
            stopped = true;
        else
            SetBreak(m_position, m_x);
    } else {
        m_x += advance;
    }
    ++m_position;
    return stopped;
}

BreakResult LineBreaker::Run() {
    int32_t first = m_request.firstCharacter;
    m_end = static_cast<int32_t>(
        std::min<int64_t>(int64_t{first} + std::max(m_request.charactersLeft, 0), int64_t{m_textLength}));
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
    m_lastMeasured = m_position - 1;
    bool stopped = false;
    const CharWidths* widths = RunFont() ? &RunFont()->Widths(m_request.target.device) : nullptr;
    while (!stopped && m_position < m_end && m_run >= 0 && widths && !WidthReached()) {
        if (m_pending.active || !MeasureOrdinaryCharacters(*widths))
            stopped = MeasureOne(*widths);
        else
            stopped = m_overflowed;
        // The character ended its run: the piece closes and the next shown run follows.
        if (m_position > CurrentRun().lastCharacter) {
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
    int32_t breakPoint;
    int64_t usedX;
    if (m_endedParagraph || (!textEnded && m_hasBreak)) {
        breakPoint = m_breakPoint;
        usedX = m_breakX;
    } else if (textEnded) {
        breakPoint = m_end - 1;
        usedX = m_x;
    } else {
        // No break: the line ends at the character that reached the width.
        breakPoint = m_lastMeasured;
        usedX = m_x;
    }

    // 7. Pieces end at the break point.
    CutAtBreak(breakPoint);
    m_line.pieceCount = m_pieceCount;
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
    m_line.usedWidth = static_cast<int32_t>(std::clamp<int64_t>(usedX - m_request.xStart, 0, INT32_MAX));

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
