// Warm layout of a 1 MB document at 400 pixels on Liberation Sans (through the Arial name, in
// two weights), against two anchors on the same bytes in the same run: memchr over the text,
// and the drawing layer's own font cache measuring every laid-out line with
// GetTextExtentPoint32. Prints the ratios of the medians.

#include "bench/support/median_ratios.h"
#include "hypertext/engine/document_blocks.h"
#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/format_all_lines.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace hypertext;

constexpr size_t kDocumentBytes = 1 << 20;
constexpr int32_t kWidth = 400;

// Moves an array into an engine-style block owned by the returned pointer. Build depends on this
// being a copy, because its font array is gone once it returns.
template <class T> imaging::GlobalPtr<T> Block(const T* data, size_t count) {
    return std::move(
        CopyToLockedBlock(SystemBlocks(), std::span<const T>(data, count), imaging::ErrOutOfMemory).Value());
}

// Words of needlework prose with some Windows-1252 letters, paragraphs of about 700 bytes, a
// run change every 150 to 400 bytes between a regular and a bold font.
struct GeneratedDocument {
    std::string text;
    std::vector<TextRun> runs;
    std::vector<ParagraphFormat> paragraphs;

    // Text and paragraphs are generated together, then runs are laid over the finished text. Runs
    // ignore paragraph ends, so one run can span two paragraphs.
    GeneratedDocument() {
        const char* words[] = {"stitch",  "needle",   "thread",   "Aida",  "cross-stitch",
                               "linen",   "hoop",     "pattern;", "wool",  "embroidery",
                               "caf\xE9", "na\xEFve", "floss",    "=",     "backstitch,",
                               "satin.",  "tapestry", "frame",    "chart", "colour"};
        // A fixed seed makes the same document on every run, so results can be compared between
        // runs.
        std::mt19937 random(1234);
        size_t paragraphStart = 0;
        while (text.size() < kDocumentBytes) {
            text += words[random() % 20];
            text += ' ';
            // The limit is drawn afresh after each word. No paragraph breaks at 600 bytes or
            // fewer, and one that reaches 800 breaks for certain.
            if (text.size() - paragraphStart > 600 + random() % 200) {
                text += "\r\n";
                // Character ranges are inclusive at both ends, and the line break belongs to the
                // paragraph it closes.
                AddParagraph(paragraphStart, text.size() - 1);
                paragraphStart = text.size();
            }
        }
        AddParagraph(paragraphStart, text.size() - 1);
        int32_t first = 0;
        int32_t font = 0;
        while (first < static_cast<int32_t>(text.size())) {
            // The end is inclusive and clamped to the last character. From first = 0 a draw of 100
            // gives last = 250, a run of 251 characters, and the next run starts at 251.
            int32_t last = std::min<int32_t>(first + 150 + static_cast<int32_t>(random() % 250),
                                             static_cast<int32_t>(text.size()) - 1);
            runs.push_back(TextRun{first, last, 0, font, 0, {}});
            // Flips between 0 and 1, the two font records that Build creates.
            font ^= 1;
            first = last + 1;
        }
    }

    void AddParagraph(size_t first, size_t last) {
        ParagraphFormat paragraph{};
        paragraph.firstCharacter = static_cast<int32_t>(first);
        paragraph.lastCharacter = static_cast<int32_t>(last);
        // Evenly spaced stops: 720, 1440, 2160 and so on. The 16-bit cast holds up to stop 45, at
        // 32,400.
        for (int stop = 0; stop < kTabStopCount; ++stop)
            paragraph.tabStops[stop] = static_cast<int16_t>(720 * (stop + 1));
        paragraphs.push_back(paragraph);
    }

    // Packs the vectors into the blocks and counts a Document consists of. Each call makes new
    // blocks, so the generated data stays available to the benchmarks.
    Document Build() const {
        FontRecord fonts[2]{};
        for (int i = 0; i < 2; ++i) {
            std::strcpy(fonts[i].faceName, "Arial");
            fonts[i].pointSize = 12;
            // Font 0 is regular and font 1 bold, so each change of run also changes the font used
            // for measuring.
            fonts[i].weight = i ? 700 : 400;
            fonts[i].quality = 2;
        }
        Document document;
        document.text = Block(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // The length excludes any terminator; the block holds exactly this many bytes.
        document.textLength = static_cast<int32_t>(text.size());
        document.runs = Block(runs.data(), runs.size());
        document.runCount = static_cast<int32_t>(runs.size());
        document.paragraphs = Block(paragraphs.data(), paragraphs.size());
        document.paragraphCount = static_cast<int32_t>(paragraphs.size());
        document.fonts = Block(fonts, 2);
        document.fontCount = 2;
        return document;
    }
};

// Everything the three benchmarks share: the source text, an engine that has already laid it out,
// and the resulting pieces. The font handles in pieces come from the engine's font cache, so the
// engine has to live as long as they are used.
struct Scene {
    GeneratedDocument document;
    std::unique_ptr<TextEngine> engine;
    // The laid-out lines' text, piece by piece, with the font each is in.
    std::vector<std::pair<std::string, gdi::HFONT>> pieces;
    size_t pieceBytes = 0;

    Scene() {
        engine = std::move(TextEngine::InitTextEngine().Value());
        // The width is set before the document so that its first layout is already made at 400
        // pixels.
        engine->ResizeEngine(kWidth, 300);
        if (!engine->SetDocument(document.Build()).Value())
            std::fprintf(stderr, "the document was not laid out\n");
        const TextLayout& layout = engine->Layout();
        for (const LineRecord& line : layout.lines) {
            for (const PieceRecord& piece : layout.PiecesOf(line)) {
                // Each piece's text is copied out once here, which keeps substring work out of the
                // timed measuring loop.
                pieces.emplace_back(document.text.substr(static_cast<size_t>(piece.firstCharacter),
                                                         static_cast<size_t>(piece.characterCount)),
                                    engine->Fonts().EntryFor(piece.fontIndex).screenFont.Get());
                pieceBytes += static_cast<size_t>(piece.characterCount);
            }
        }
    }
};

// Built on the first call and shared afterwards. main calls it before the run, so neither the
// first layout nor the filling of caches falls inside a timed case.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_FormatAllLines(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        // Lays out again the document the engine already holds, which is what makes this the warm
        // case.
        bool laidOut = FormatAllLines(*scene.engine);
        benchmark::DoNotOptimize(laidOut);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * scene.document.text.size());
}
BENCHMARK(BM_FormatAllLines)->Unit(benchmark::kMillisecond);

void BM_Memchr(benchmark::State& state) {
    Scene& scene = TheScene();
    const std::string& text = scene.document.text;
    for (auto _ : state) {
        size_t paragraphs = 0;
        const char* at = text.data();
        const char* end = text.data() + text.size();
        // Each hit is a paragraph break, and the search resumes one byte after it. If that is the
        // end of the text, memchr gets length 0 and returns null, which ends the loop.
        while ((at = static_cast<const char*>(std::memchr(at, '\r', static_cast<size_t>(end - at)))) !=
               nullptr) {
            ++paragraphs;
            ++at;
        }
        benchmark::DoNotOptimize(paragraphs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond);

void BM_GetTextExtentPoint32(benchmark::State& state) {
    Scene& scene = TheScene();
    // Measures on the engine's own device context, so the font found there is saved now and put
    // back after the loop; layout uses the same context.
    gdi::HDC dc = scene.engine->MeasuringDc();
    gdi::HGDIOBJ previous = gdi::GetCurrentObject(dc, gdi::OBJ_FONT);
    for (auto _ : state) {
        int64_t total = 0;
        gdi::HFONT selected;
        for (const auto& [text, font] : scene.pieces) {
            if (font != selected) {
                gdi::SelectObject(dc, font);
                selected = font;
            }
            gdi::Size extent;
            (void)gdi::GetTextExtentPoint32(dc, text, &extent);
            // Adding up the widths gives the loop a result that DoNotOptimize can keep alive.
            total += extent.cx;
        }
        benchmark::DoNotOptimize(total);
    }
    gdi::SelectObject(dc, previous);
    // Counts the bytes in the pieces, the text really measured, rather than the size of the whole
    // document.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * scene.pieceBytes);
}
BENCHMARK(BM_GetTextExtentPoint32)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TheScene();
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    std::printf("document: %zu bytes, %d lines\n", TheScene().document.text.size(),
                TheScene().engine->Layout().LineCount());
    reporter.PrintRatio("FormatAllLines / memchr", "BM_FormatAllLines", "BM_Memchr");
    reporter.PrintRatio("FormatAllLines / GetTextExtentPoint32 of the same lines", "BM_FormatAllLines",
                        "BM_GetTextExtentPoint32");
    // The reporter gives bytes a second; dividing by 1,048,576 turns 157,286,400 into 150 MiB/s.
    if (std::optional<double> speed = reporter.Throughput("BM_FormatAllLines"))
        std::printf("warm FormatAllLines: %.1f MiB/s (target 150 MiB/s)\n", *speed / (1 << 20));
    return 0;
}
