// Runs the library benchmarks interleaved and prints the ratios of the median throughputs.

#include "bench/support/median_ratios.h"

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    reporter.PrintRatio("LZW decode / giflib decode throughput", "BM_LzwDecode", "BM_GiflibDecode");
    reporter.PrintRatio("library read / plain reads of the same ranges", "BM_LibraryReadEveryObject",
                        "BM_PlainReadOfEveryObjectRange");
    benchmark::Shutdown();
    return 0;
}
