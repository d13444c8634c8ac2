/*
 * Runs the registered benchmarks with the project's default flags and keeps their medians for
 * printing. RunInterleaved hands the reporter to Google Benchmark, which calls ReportRuns as
 * results come in; that fills three maps keyed by benchmark name. The lookups read those maps and
 * the print methods go through the lookups, so printing makes sense only after the run. A
 * benchmark without a stored median yields an empty optional and prints nothing.
 */
#include "bench/support/median_ratios.h"

#include <cstdio>
#include <vector>

namespace bench {

// Medians exist only when a benchmark is repeated, so a command line asking for one repetition
// leaves the maps empty. The runs are still passed on to the base class, which prints the usual
// table.
void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.aggregate_name != "median")
            continue;
        // The function name leaves out arguments, so variants of one benchmark share a key and the
        // last one reported wins.
        const std::string& name = run.run_name.function_name;
        // The multiplier is units per second, so the division gives seconds: 2500 us / 1e6 * 1e3 =
        // 2.5 ms.
        m_milliseconds[name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        // Present only if the benchmark called SetBytesProcessed.
        auto found = run.counters.find("bytes_per_second");
        if (found != run.counters.end())
            m_throughput[name] = found->second.value;
        for (const auto& [counter, value] : run.counters)
            m_counters[name][counter] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> MedianReporter::Throughput(const std::string& name) const {
    auto found = m_throughput.find(name);
    if (found == m_throughput.end())
        return std::nullopt;
    return found->second;
}

std::optional<double> MedianReporter::MedianMs(const std::string& name) const {
    auto found = m_milliseconds.find(name);
    if (found == m_milliseconds.end())
        return std::nullopt;
    return found->second;
}

std::optional<double> MedianReporter::Counter(const std::string& name, const std::string& counter) const {
    auto counters = m_counters.find(name);
    if (counters == m_counters.end())
        return std::nullopt;
    auto found = counters->second.find(counter);
    if (found == counters->second.end())
        return std::nullopt;
    return found->second;
}

void MedianReporter::PrintRatio(const char* what, const std::string& ours, const std::string& anchor) const {
    std::optional<double> a = Throughput(ours);
    std::optional<double> b = Throughput(anchor);
    // The zero test guards the division below. With 300 MB/s against 200 MB/s the line shows 1.50.
    if (!a || !b || *b == 0)
        return;
    std::printf("%s: %.2f (%s %.1f MB/s, %s %.1f MB/s, medians)\n", what, *a / *b, ours.c_str(), *a / 1e6,
                anchor.c_str(), *b / 1e6);
}

void MedianReporter::PrintFrameBudget(const std::string& name) const {
    // 16.7 ms is one frame at 60 Hz.
    if (std::optional<double> ms = MedianMs(name))
        std::printf("%s: %.2f ms of a 16.7 ms frame (median)\n", name.c_str(), *ms);
}

void MedianReporter::PrintCounter(const char* what, const std::string& name, const std::string& counter,
                                  const char* unit) const {
    if (std::optional<double> value = Counter(name, counter))
        std::printf("%s: %.0f %s (median of %s)\n", what, *value, unit, name.c_str());
}

bool RunInterleaved(int argc, char** argv, MedianReporter& reporter) {
    // Defaults first, so flags given on the command line win.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Initialize wants writable char pointers, so the flags live in local strings that outlast the
    // calls using them.
    std::vector<char*> arguments{argv[0], repetitions.data(), interleave.data(), aggregates.data()};
    for (int index = 1; index < argc; ++index)
        arguments.push_back(argv[index]);
    int count = static_cast<int>(arguments.size());
    // Removes the flags it recognises and lowers count, so whatever remains after the program name
    // is unknown.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

} // namespace bench
