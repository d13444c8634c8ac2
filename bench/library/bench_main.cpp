// Runs the library benchmarks interleaved with several repetitions and prints the ratios of the
// median throughputs, the figures that count on a shared machine.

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
    reporter.PrintRatio("LZW decode / giflib decode throughput", "BM_LzwDecode", "BM_GiflibDecode");
    reporter.PrintRatio("library read / plain reads of the same ranges", "BM_LibraryReadEveryObject",
                        "BM_PlainReadOfEveryObjectRange");
    benchmark::Shutdown();
    return 0;
}
