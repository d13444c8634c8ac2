// ReadRtf of a generated 1 MB document against two scans of the same bytes in the same run: a
// plain byte loop that classifies every byte as the reader's main loop must, and memchr for the
// backslashes. The figures that count are the ratios of the medians (printed by main).

#include "bench/support/median_ratios.h"
#include "hypertext/rtf/rtf_reader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr size_t kDocumentSize = size_t{1} << 20;

// Font and colour tables, then paragraphs of words in groups with character formatting, hex
// escapes, tabs and tab stops, as the content's documents are written.
std::string MakeDocument() {
    std::string rtf = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    const char* faces[] = {"Arial",     "Times New Roman", "Courier New", "Symbol",
                           "Wingdings", "MS Sans Serif",   "Tahoma",      "Verdana"};
    for (int font = 0; font < 8; ++font)
        rtf += "{\\f" + std::to_string(font) + "\\fswiss\\fprq2 " + faces[font] + ";}";
    rtf += "}{\\colortbl;";
    for (int colour = 1; colour < 16; ++colour)
        rtf += "\\red" + std::to_string(colour * 16) + "\\green" + std::to_string(255 - colour * 16) +
               "\\blue" + std::to_string(colour * 7) + ";";
    rtf += "}{\\info{\\title Generated}{\\author Bench}}\n";
    std::mt19937 random(1);
    const char* words[] = {"needle", "thread", "stitch", "canvas", "cross", "tent", "satin", "chain", "knot"};
    while (rtf.size() < kDocumentSize - 512) {
        rtf += "\\pard\\li" + std::to_string(random() % 720) + "\\fi-" + std::to_string(random() % 360) +
               "\\tx1440\\tqc\\tx2880\\sa120 ";
        for (int run = 0; run < 24; ++run) {
            rtf += "{\\f" + std::to_string(random() % 8) + "\\fs" + std::to_string(20 + 4 * (random() % 3));
            rtf += random() % 2 ? "\\b" : "\\b0";
            rtf += random() % 2 ? "\\i " : "\\i0 ";
            rtf += "\\cf" + std::to_string(random() % 16) + " ";
            rtf += words[random() % 9];
            rtf += random() % 4 == 0 ? "\\'e9\\'85 " : " ";
            rtf += words[random() % 9];
            rtf += "}";
            rtf += random() % 6 == 0 ? "\\tab " : " ";
        }
        rtf += "\\par\n";
    }
    return rtf + "}";
}

const std::string& Document() {
    static const std::string document = MakeDocument();
    return document;
}

std::span<const uint8_t> Bytes() {
    const std::string& document = Document();
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(document.data()), document.size());
}

void BM_ReadRtf(benchmark::State& state) {
    std::span<const uint8_t> bytes = Bytes();
    for (auto _ : state) {
        base::Result<hypertext::RtfDocument> read = hypertext::ReadRtf(bytes);
        if (!read) {
            state.SkipWithError("the document did not read");
            return;
        }
        benchmark::DoNotOptimize(read->document.textLength);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// What every reader of the format does at least: look at each byte and tell text from markup.
void BM_PlainByteScan(benchmark::State& state) {
    std::span<const uint8_t> bytes = Bytes();
    for (auto _ : state) {
        size_t markup = 0;
        size_t text = 0;
        for (uint8_t byte : bytes) {
            switch (byte) {
            case '\\':
            case '{':
            case '}':
                ++markup;
                break;
            case '\r':
            case '\n':
                break;
            default:
                ++text;
            }
        }
        benchmark::DoNotOptimize(markup);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Memchr(benchmark::State& state) {
    std::span<const uint8_t> bytes = Bytes();
    for (auto _ : state) {
        size_t backslashes = 0;
        const uint8_t* at = bytes.data();
        const uint8_t* end = bytes.data() + bytes.size();
        while ((at = static_cast<const uint8_t*>(std::memchr(at, '\\', static_cast<size_t>(end - at))))) {
            ++backslashes;
            ++at;
        }
        benchmark::DoNotOptimize(backslashes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainByteScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    std::printf("document: %zu bytes\n", Document().size());
    reporter.PrintRatio("ReadRtf / plain byte scan throughput", "BM_ReadRtf", "BM_PlainByteScan");
    reporter.PrintRatio("ReadRtf / memchr throughput", "BM_ReadRtf", "BM_Memchr");
    if (std::optional<double> ms = reporter.MedianMs("BM_ReadRtf"))
        std::printf("ReadRtf of the document: %.2f ms (median)\n", *ms);
    benchmark::Shutdown();
    return 0;
}
