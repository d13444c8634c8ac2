// Quantise plus dither of a 640x480 photograph-like picture, and smooth resizing of a 640x480
// picture to 320x240 and 1280x960.
//
// Quantising is compared with libjpeg's own two-pass quantiser, which computes a palette of the
// decoded picture and reduces it with Floyd-Steinberg dithering as it decodes; our side decodes
// the same file with libjpeg too, then runs the optimiser and the dithered reduction
// (quantiser_photo.h). Resizing is compared with pixman's filters on the same 24-bit rows.

#include "bench/codec/quantiser_photo.h"
#include "platform/codec/frame.h"
#include "platform/codec/smooth_resize.h"
#include "tests/support/codec/picture_writers.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <pixman.h>

namespace {

using namespace codec::fixtures;

// Three bytes a pixel. The braces widen the first factor, so the product is worked out in 64 bits.
constexpr int64_t kPhotoBytes = int64_t{codec_bench::kPhotoWidth} * codec_bench::kPhotoHeight * 3;

void BM_QuantiseDither_Codec(benchmark::State& state) {
    codec::Frame reduced;
    for (auto _ : state)
        benchmark::DoNotOptimize(codec_bench::OurQuantisation(reduced));
    // Both quantisers are credited with the bytes of the 24-bit picture, not of the indexed
    // result, so the ratio of their throughputs is the ratio of their speeds.
    state.SetBytesProcessed(state.iterations() * kPhotoBytes);
}

void BM_QuantiseDither_LibjpegTwoPass(benchmark::State& state) {
    std::vector<uint8_t> indexes;
    for (auto _ : state)
        benchmark::DoNotOptimize(codec_bench::LibjpegQuantisation(indexes));
    state.SetBytesProcessed(state.iterations() * kPhotoBytes);
}

const codec::Frame& Photo() {
    // Built on the first call and then shared by both resizers, so they read the same pixels.
    static const codec::Frame frame = [] {
        TestImage image = PhotoLike(640, 480, 5);
        codec::Frame result = codec::Frame::Create(640, 480, 24).Value();
        // Goes through Row on both sides, so neither picture's row order nor padding matters; each
        // pass copies 640 * 3 = 1920 bytes.
        for (int y = 0; y < 480; ++y)
            std::copy(image.Row(y), image.Row(y) + 640 * 3, result.Row(y));
        return result;
    }();
    return frame;
}

// The target is allocated once, before the loop, so its allocation is not timed.
void ResizeCodec(benchmark::State& state, int width, int height) {
    codec::Frame target = codec::Frame::Create(width, height, 24).Value();
    for (auto _ : state) {
        base::Result<void> done = codec::ResizeSmooth(Photo().View(), target.MutableView());
        benchmark::DoNotOptimize(done.Ok());
    }
    // Counts the bytes written, not read: 320 x 240 gives 230,400 an iteration.
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 3);
}

void ResizePixman(benchmark::State& state, int width, int height) {
    codec::Frame target = codec::Frame::Create(width, height, 24).Value();
    codec::ImageView view = Photo().View();
    // pixman works directly on the frame's memory, so both frames must outlive the images made
    // over them. Its interface takes uint32_t pointers even for 24-bit pixels, with the stride in
    // bytes.
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_r8g8b8, 640, 480, const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(view.rows)),
        int(view.stride));
    codec::MutableImageView out = target.MutableView();
    pixman_image_t* destination = pixman_image_create_bits(
        PIXMAN_r8g8b8, width, height, reinterpret_cast<uint32_t*>(out.rows), int(out.stride));
    pixman_transform_t transform;
    // The transform maps target coordinates back to the source, so the scale is source over
    // target: 640 / 320 = 2.0 when shrinking, 640 / 1280 = 0.5 when growing.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(640.0 / width),
                                pixman_double_to_fixed(480.0 / height));
    pixman_image_set_transform(source, &transform);
    // Shrinking: a box filter over each target pixel's area; growing: bilinear.
    int filterParameters = 0;
    pixman_fixed_t* parameters = nullptr;
    // Width alone decides, because both sizes used here keep the 4:3 shape and height changes
    // along with it.
    if (width < 640) {
        parameters = pixman_filter_create_separable_convolution(
            &filterParameters, pixman_double_to_fixed(640.0 / width), pixman_double_to_fixed(480.0 / height),
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, filterParameters);
    } else {
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    for (auto _ : state) {
        // The source is sampled during this call, so scaling and filtering fall inside the timed
        // loop. PIXMAN_OP_SRC overwrites the target instead of blending with it.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, width,
                                 height);
        benchmark::DoNotOptimize(out.rows);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 3);
    // pixman keeps its own copy of the parameters and leaves this array to the caller. On the
    // bilinear path the pointer is still null, which free accepts.
    free(parameters);
    pixman_image_unref(source);
    pixman_image_unref(destination);
}

void BM_ResizeTo320x240_Codec(benchmark::State& state) {
    ResizeCodec(state, 320, 240);
}
void BM_ResizeTo320x240_Pixman(benchmark::State& state) {
    ResizePixman(state, 320, 240);
}
void BM_ResizeTo1280x960_Codec(benchmark::State& state) {
    ResizeCodec(state, 1280, 960);
}
void BM_ResizeTo1280x960_Pixman(benchmark::State& state) {
    ResizePixman(state, 1280, 960);
}

} // namespace

BENCHMARK(BM_QuantiseDither_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantiseDither_LibjpegTwoPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeTo320x240_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeTo320x240_Pixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeTo1280x960_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeTo1280x960_Pixman)->Unit(benchmark::kMillisecond);
