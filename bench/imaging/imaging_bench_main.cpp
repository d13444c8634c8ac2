// Runs the imaging benchmarks interleaved and prints, for each of ours, the ratio of its median
// throughput to its anchor's.

#include "bench/support/median_ratios.h"

// RunInterleaved must come first, as it fills the medians that the ratios read. An unknown flag
// ends the program with exit code 1.
int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    // Above 1 means our code is faster than the anchor. The names must match the benchmark
    // functions exactly; a pair with a side that did not run, for example because of a filter,
    // prints nothing.
    reporter.PrintRatio("keyed copy 8-bit / SDL2 colour-keyed blit", "BM_CopyKeyed8", "BM_SdlKeyedBlit8");
    reporter.PrintRatio("keyed copy 24-bit / SDL2 colour-keyed blit", "BM_CopyKeyed24", "BM_SdlKeyedBlit24");
    reporter.PrintRatio("opaque copy 8-bit / memcpy", "BM_CopyOpaque8", "BM_Memcpy8");
    reporter.PrintRatio("opaque copy 24-bit / memcpy", "BM_CopyOpaque24", "BM_Memcpy24");
    reporter.PrintRatio("keyed copy 24-bit / memcpy", "BM_CopyKeyed24", "BM_Memcpy24");
    reporter.PrintRatio("convert 8 to 24 / SDL2 blit INDEX8 to BGR24", "BM_Convert8To24",
                        "BM_SdlConvert8To24");
    reporter.PrintRatio("convert 24 to 16 / SDL_ConvertPixels BGR24 to RGB565", "BM_Convert24To16",
                        "BM_SdlConvert24To16");
    // The anchor does less work per pixel, so this ratio is no like-for-like comparison.
    reporter.PrintRatio("dithered reduction / pixman indexed conversion (no diffusion)", "BM_ReduceDithered",
                        "BM_PixmanIndexed");
    benchmark::Shutdown();
    return 0;
}
