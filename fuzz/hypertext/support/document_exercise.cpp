/*
 * Puts one document through a single TextEngine: layout check, hit tests, a search, then
 * scrolling. A position outside the text is reported on stderr and aborts the process. The
 * document moves into the engine, so the later steps read it back through engine.Content(). An
 * engine that cannot be made or a document it refuses just ends the run.
 */
#include "document_exercise.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/find/text_search.h"
#include "hypertext/links/hit_test.h"
#include "hypertext/paint/vertical_positions.h"
#include "support/gdi/fake_metrics_font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz_support {

using namespace hypertext;

namespace {

constexpr int32_t kHeight = 48;

void Fault(const char* what) {
    std::fprintf(stderr, "document exercise fault: %s\n", what);
    std::abort();
}

} // namespace

void ExerciseDocument(Document document, int32_t width) {
    // Made on the first call and kept for the rest of the process.
    static gdi_support::ScopedFakeMetricsFont face;
    for (int32_t i = 0; i < document.fontCount; ++i) {
        FontRecord& record = document.fonts.get()[i];
        std::memset(record.faceName, 0, sizeof record.faceName);
        // At most size - 1 bytes are copied over zeros, so the name stays NUL-terminated.
        std::strncpy(record.faceName, gdi_support::kFakeMetricsFace, sizeof record.faceName - 1);
    }
    base::Result<std::unique_ptr<TextEngine>> made = TextEngine::InitTextEngine(EngineOptions{24});
    if (!made)
        return;
    TextEngine& engine = **made;
    engine.ResizeEngine(width, kHeight);
    if (!engine.SetDocument(std::move(document)))
        return;

    const TextLayout& layout = engine.Layout();
    int32_t length = engine.Content().TextLength();
    for (const LineRecord& line : layout.lines) {
        // lastCharacter is inclusive, so a value equal to length is already outside.
        if (line.IsText() && (line.firstCharacter < 0 || line.lastCharacter >= length))
            Fault("a line outside the text");
    }
    // The probes start one pixel outside the surface: y takes -1, 2 and so on up to 47.
    for (int32_t y = -1; y <= kHeight; y += 3) {
        for (int32_t x = -1; x <= width; x += 5) {
            HitResult hit = HitTest(engine, x, y, kWordBufferSize);
            if (hit.character >= length)
                Fault("a hit outside the text");
            (void)HitTestLink(engine, x, y);
        }
    }
    std::string_view text = engine.Content().Text();
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // Ten bytes of text give bytes 5..7 as the pattern; a single byte gives an empty pattern.
    std::span<const uint8_t> pattern = bytes.subspan(bytes.size() / 2, std::min<size_t>(3, bytes.size() / 2));
    FoundValues found = FindText(bytes, engine.Formatted() ? Formatted::Yes : Formatted::No, 0, length,
                                 MatchCase::No, WholeWords::Yes, pattern);
    if (found.start >= 0 && found.end >= length)
        Fault("a match outside the text");
    ScrollToTop(engine, 0, Draw::Yes);
    (void)ScrollDown(engine, 2, Draw::Yes);
    ScrollToBottom(engine, layout.LineCount(), Draw::Yes);
}

} // namespace fuzz_support
