// 640x480 decodes of PNG and JPEG: our decoder (probe, frame, bottom-up rows) against each
// library's own simplest decode of the same file into a plain buffer.

#include "platform/codec/decoder.h"
#include "tests/support/codec/picture_writers.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace {

using namespace codec::fixtures;

constexpr int64_t kPictureBytes = 640 * 480 * 3;

const std::vector<uint8_t>& PhotoPng() {
    // Encoded on the first call; later calls return the same bytes, so both PNG decoders read one
    // identical file.
    static const std::vector<uint8_t> bytes = WritePng(PhotoLike(640, 480, 1));
    return bytes;
}

const std::vector<uint8_t>& PhotoJpeg() {
    static const std::vector<uint8_t> bytes = WriteJpeg(PhotoLike(640, 480, 1), 90);
    return bytes;
}

void BM_DecodePng_Codec(benchmark::State& state) {
    for (auto _ : state) {
        // The frame is created and released in each pass, so its allocation is part of the time,
        // whereas the library versions reuse one buffer.
        base::Result<codec::Frame> frame = codec::DecodePicture(PhotoPng());
        benchmark::DoNotOptimize(frame.Ok());
    }
    state.SetBytesProcessed(state.iterations() * kPictureBytes);
}

void BM_DecodePng_LibpngSimplified(benchmark::State& state) {
    std::vector<uint8_t> pixels(640 * 480 * 3);
    for (auto _ : state) {
        png_image image{};
        // libpng checks the version when reading begins, so it must be set first.
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, PhotoPng().data(), PhotoPng().size());
        // Set between the two calls: beginning the read fills in the file's own format, and
        // finishing it converts to the one asked for here.
        image.format = PNG_FORMAT_BGR;
        // A row stride of 0 means tightly packed rows, here 640 * 3 = 1920 bytes, which is what
        // the buffer is sized for.
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kPictureBytes);
}

void BM_DecodeJpeg_Codec(benchmark::State& state) {
    for (auto _ : state) {
        base::Result<codec::Frame> frame = codec::DecodePicture(PhotoJpeg());
        benchmark::DoNotOptimize(frame.Ok());
    }
    state.SetBytesProcessed(state.iterations() * kPictureBytes);
}

void BM_DecodeJpeg_Libjpeg(benchmark::State& state) {
    std::vector<uint8_t> pixels(640 * 480 * 3);
    for (auto _ : state) {
        jpeg_decompress_struct decompress{};
        jpeg_error_mgr errors{};
        // The error manager must be in place before the decompressor is created, since creation
        // can already report errors through it.
        decompress.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompress);
        jpeg_mem_src(&decompress, PhotoJpeg().data(), PhotoJpeg().size());
        jpeg_read_header(&decompress, TRUE);
        // Reading the header sets a default output colour space, so the choice of BGR has to come
        // after it and before decompression starts.
        decompress.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&decompress);
        while (decompress.output_scanline < decompress.output_height) {
            // output_scanline advances as rows are read, so it gives the next row's place: row 2
            // starts at byte 2 * 640 * 3 = 3840.
            JSAMPROW row = pixels.data() + size_t(decompress.output_scanline) * 640 * 3;
            jpeg_read_scanlines(&decompress, &row, 1);
        }
        jpeg_finish_decompress(&decompress);
        jpeg_destroy_decompress(&decompress);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kPictureBytes);
}

} // namespace

BENCHMARK(BM_DecodePng_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_LibpngSimplified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg_Libjpeg)->Unit(benchmark::kMillisecond);
