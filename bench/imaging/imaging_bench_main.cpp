// Runs the imaging benchmarks interleaved with several repetitions and prints, for each of ours,
// the ratio of its median throughput to its anchor's: the figure that counts on a shared
// machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class MedianRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median")
                continue;
            auto found = run.counters.find("bytes_per_second");
            if (found != run.counters.end())
                m_medians[run.run_name.function_name] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* what, const std::string& ours, const std::string& anchor) const {
        auto a = m_medians.find(ours);
        auto b = m_medians.find(anchor);
        if (a == m_medians.end() || b == m_medians.end() || b->second == 0)
            return;
        std::printf("%s: %.2f (%s %.1f MB/s, %s %.1f MB/s, medians)\n", what, a->second / b->second,
                    ours.c_str(), a->second / 1e6, anchor.c_str(), b->second / 1e6);
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    // Defaults first, so flags given on the command line win.
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(interleave.data());
    arguments.push_back(aggregates.data());
    for (int index = 1; index < argc; ++index)
        arguments.push_back(argv[index]);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    MedianRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("keyed copy 8-bit / SDL2 colour-keyed blit", "BM_CopyKeyed8", "BM_SdlKeyedBlit8");
    reporter.PrintRatio("keyed copy 24-bit / SDL2 colour-keyed blit", "BM_CopyKeyed24", "BM_SdlKeyedBlit24");
    reporter.PrintRatio("opaque copy 8-bit / memcpy", "BM_CopyOpaque8", "BM_Memcpy8");
    reporter.PrintRatio("opaque copy 24-bit / memcpy", "BM_CopyOpaque24", "BM_Memcpy24");
    reporter.PrintRatio("keyed copy 24-bit / memcpy", "BM_CopyKeyed24", "BM_Memcpy24");
    reporter.PrintRatio("convert 8 to 24 / SDL2 blit INDEX8 to BGR24", "BM_Convert8To24",
                        "BM_SdlConvert8To24");
    reporter.PrintRatio("convert 24 to 16 / SDL_ConvertPixels BGR24 to RGB565", "BM_Convert24To16",
                        "BM_SdlConvert24To16");
    reporter.PrintRatio("dithered reduction / pixman indexed conversion (no diffusion)", "BM_ReduceDithered",
                        "BM_PixmanIndexed");
    benchmark::Shutdown();
    return 0;
}
