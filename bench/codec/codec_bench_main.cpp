// Runs the codec benchmarks interleaved, prints the ratios of the median throughputs, and the
// quality of both quantisers on the same photograph.

#include "bench/codec/quantiser_photo.h"
#include "bench/support/median_ratios.h"

#include <cstdio>

// Returns 1 without printing a ratio when the benchmark run fails, and 0 otherwise, even when the
// quality line is left out.
int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    // The strings are the names of benchmark functions registered in the other codec bench files,
    // so renaming one there means renaming it here.
    reporter.PrintRatio("PNG decode / libpng simplified decode", "BM_DecodePng_Codec",
                        "BM_DecodePng_LibpngSimplified");
    reporter.PrintRatio("JPEG decode / libjpeg decode", "BM_DecodeJpeg_Codec", "BM_DecodeJpeg_Libjpeg");
    reporter.PrintRatio("optimised palette + Floyd-Steinberg / libjpeg two-pass quantiser",
                        "BM_QuantiseDither_Codec", "BM_QuantiseDither_LibjpegTwoPass");
    reporter.PrintRatio("resize to 320 x 240 / pixman box filter", "BM_ResizeTo320x240_Codec",
                        "BM_ResizeTo320x240_Pixman");
    reporter.PrintRatio("resize to 1280 x 960 / pixman bilinear", "BM_ResizeTo1280x960_Codec",
                        "BM_ResizeTo1280x960_Pixman");
    codec_bench::Quantised ours;
    codec_bench::Quantised theirs;
    codec::Frame reduced;
    std::vector<uint8_t> indexes;
    // Both quantisers run once more here, outside the timing, to fill the records Psnr reads. The
    // second runs only if the first succeeds, and the line is printed only when both did.
    if (codec_bench::OurQuantisation(reduced, &ours) && codec_bench::LibjpegQuantisation(indexes, &theirs))
        std::printf("PSNR of the quantised photograph: ours %.2f dB, libjpeg two-pass %.2f dB\n",
                    codec_bench::Psnr(ours), codec_bench::Psnr(theirs));
    benchmark::Shutdown();
    return 0;
}
