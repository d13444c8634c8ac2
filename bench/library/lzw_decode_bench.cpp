// LZW decoding throughput (MB/s of output) of DecodeLzw against giflib decoding a GIF of the same
// pixels, in one binary so the figure that counts is the ratio (bench_main.cpp prints it).

#include "bench_pixels.h"
#include "imaging/lzw/lzw_decoder.h"
#include "imaging/lzw/lzw_format.h"
#include "tools/library/lzw_encoder.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace library_bench {
namespace {

// Collects the encoder's output; giflib reaches it through the file's UserData pointer.
struct GifBuffer {
    std::vector<uint8_t> bytes;
};

// A cursor over GIF bytes it does not own. The position never passes the size, which keeps the
// subtraction in ReadFromBuffer from wrapping.
struct GifReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// giflib compares the returned count with the one it asked for, so returning the full length
// signals success.
int WriteToBuffer(GifFileType* file, const GifByteType* data, int length) {
    auto* buffer = static_cast<GifBuffer*>(file->UserData);
    buffer->bytes.insert(buffer->bytes.end(), data, data + length);
    return length;
}

// Hands out at most what is left: with 10 bytes remaining, a request for 255 returns 10, and the
// next one returns 0. giflib sees the short count as a failed read.
int ReadFromBuffer(GifFileType* file, GifByteType* data, int length) {
    auto* reader = static_cast<GifReader*>(file->UserData);
    size_t count = std::min(static_cast<size_t>(length), reader->size - reader->position);
    std::memcpy(data, reader->data + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

// Writes a GIF in the order the format needs: screen description with the global colour table,
// image description, rows, trailer.
std::vector<uint8_t> EncodeGif(const std::vector<uint8_t>& pixels) {
    GifBuffer buffer;
    int error = 0;
    GifFileType* file = EGifOpen(&buffer, WriteToBuffer, &error);
    GifColorType colours[256];
    // The colours themselves do not affect the comparison, because decoding yields indices. Entry
    // 10 is 10, 245, 5.
    for (int index = 0; index < 256; ++index)
        colours[index] = GifColorType{static_cast<GifByteType>(index), static_cast<GifByteType>(255 - index),
                                      static_cast<GifByteType>(index / 2)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(file, kPictureWidth, kPictureHeight, 8, 0, map);
    // Not interlaced, so rows are stored top to bottom and DecodeGif can read them in one run. The
    // null map makes the image use the global table.
    EGifPutImageDesc(file, 0, 0, kPictureWidth, kPictureHeight, false, nullptr);
    for (int y = 0; y < kPictureHeight; ++y)
        EGifPutLine(file,
                    const_cast<GifPixelType*>(pixels.data() + size_t{static_cast<size_t>(y)} * kPictureWidth),
                    kPictureWidth);
    // Closing writes the trailer, so the buffer is complete only after this call.
    EGifCloseFile(file, &error);
    // giflib made its own copy for the screen description, so this map is still ours to free.
    GifFreeMapObject(map);
    return buffer.bytes;
}

// Decodes the first image into pixels, which the caller must already have sized to the full
// picture. Returns false if opening or decoding fails or no image turns up.
bool DecodeGif(const std::vector<uint8_t>& gif, std::vector<uint8_t>& pixels) {
    GifReader reader{gif.data(), gif.size(), 0};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, ReadFromBuffer, &error);
    if (!file)
        return false;
    bool decoded = false;
    GifRecordType record;
    while (!decoded && DGifGetRecordType(file, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
        if (record == IMAGE_DESC_RECORD_TYPE) {
            // One call takes all 786,432 pixels instead of one call per row, which works because
            // the rows are stored in order.
            decoded = DGifGetImageDesc(file) == GIF_OK &&
                      DGifGetLine(file, pixels.data(), static_cast<int>(pixels.size())) == GIF_OK;
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* extension;
            // An extension's data blocks have to be read up to the null that ends them before the
            // next record type can be read.
            DGifGetExtension(file, &code, &extension);
            while (extension)
                DGifGetExtensionNext(file, &extension);
        }
    }
    DGifCloseFile(file, &error);
    return decoded;
}

// Members are initialised in declaration order, and the last two are encoded from pixels, so
// pixels must stay first.
struct Inputs {
    std::vector<uint8_t> pixels = BenchPixels();
    std::vector<uint8_t> object = tools::MakeCompressedObject(pixels);
    std::vector<uint8_t> gif = EncodeGif(pixels);
};

const Inputs& SharedInputs() {
    // Runs once, on first use, and checks both encodings against the original pixels. A mismatch
    // is reported on stderr and does not stop the run.
    static const Inputs inputs = [] {
        Inputs made;
        std::vector<uint8_t> check(made.pixels.size());
        if (!DecodeGif(made.gif, check) || check != made.pixels)
            std::fprintf(stderr, "giflib round trip failed\n");
        // DecodeLzwCodes takes the bare code stream, so the object's header is skipped.
        base::Result<size_t> decoded =
            imaging::DecodeLzwCodes(std::span(made.object).subspan(imaging::kLzwHeaderSize), check);
        if (!decoded || check != made.pixels)
            std::fprintf(stderr, "LZW round trip failed\n");
        return made;
    }();
    return inputs;
}

void BM_LzwDecode(benchmark::State& state) {
    const Inputs& inputs = SharedInputs();
    // Allocated once outside the loop, so only decoding is timed.
    std::vector<uint8_t> output(inputs.pixels.size());
    std::span<const uint8_t> codes = std::span(inputs.object).subspan(imaging::kLzwHeaderSize);
    for (auto _ : state) {
        base::Result<size_t> decoded = imaging::DecodeLzwCodes(codes, output);
        benchmark::DoNotOptimize(decoded.Ok());
        benchmark::ClobberMemory();
    }
    // Counts decoded bytes, which are equal for both decoders although their stored sizes differ;
    // stored_bytes shows the latter.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(output.size()));
    state.counters["stored_bytes"] = static_cast<double>(inputs.object.size());
}
BENCHMARK(BM_LzwDecode);

// Passes the whole object, header included, and gets a block back by value, so creating and
// releasing that block is part of the time.
void BM_LzwDecodeToNewBlock(benchmark::State& state) {
    const Inputs& inputs = SharedInputs();
    for (auto _ : state) {
        base::Result<base::GlobalBlock> block = imaging::DecodeLzw(inputs.object);
        benchmark::DoNotOptimize(block.Ok());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(inputs.pixels.size()));
}
BENCHMARK(BM_LzwDecodeToNewBlock);

// Each pass opens the GIF, parses its headers and closes it again, so that overhead counts towards
// giflib's time.
void BM_GiflibDecode(benchmark::State& state) {
    const Inputs& inputs = SharedInputs();
    std::vector<uint8_t> output(inputs.pixels.size());
    for (auto _ : state) {
        bool decoded = DecodeGif(inputs.gif, output);
        benchmark::DoNotOptimize(decoded);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(output.size()));
    state.counters["stored_bytes"] = static_cast<double>(inputs.gif.size());
}
BENCHMARK(BM_GiflibDecode);

} // namespace
} // namespace library_bench
