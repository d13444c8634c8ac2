#pragma once
// What every benchmark program of the project does around Google Benchmark: runs our code and its
// anchor interleaved over several repetitions, keeps the medians, and prints ratios of medians,
// the figures that count on a shared machine whose absolute speed drifts between runs.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Median bytes per second of a benchmark that reports bytes processed.
    std::optional<double> Throughput(const std::string& name) const;
    // Median real time in milliseconds.
    std::optional<double> MedianMs(const std::string& name) const;
    // Median of a benchmark's own counter (state.counters[counter]).
    std::optional<double> Counter(const std::string& name, const std::string& counter) const;

    // "what: ours/anchor (ours x MB/s, anchor y MB/s, medians)"; nothing when either is missing.
    void PrintRatio(const char* what, const std::string& ours, const std::string& anchor) const;
    // "name: x ms of a 16.7 ms frame (median)".
    void PrintFrameBudget(const std::string& name) const;
    // "what: x unit (median of name's counter)"; nothing when the counter is missing.
    void PrintCounter(const char* what, const std::string& name, const std::string& counter,
                      const char* unit) const;

private:
    std::map<std::string, double> m_throughput;
    std::map<std::string, double> m_milliseconds;
    std::map<std::string, std::map<std::string, double>> m_counters;
};

// Initialises Google Benchmark with five interleaved repetitions and aggregates only (flags on
// the command line win) and runs every registered benchmark into the reporter. False when the
// command line had an unknown flag.
bool RunInterleaved(int argc, char** argv, MedianReporter& reporter);

} // namespace bench
