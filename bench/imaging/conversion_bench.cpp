// Frame conversions at 640 x 480: 8 to 24 bits against SDL2 blitting an INDEX8 surface onto a
// BGR24 one, 24 to 16 bits (5-6-5) against SDL_ConvertPixels, and the dithered reduction to a
// 256-colour table against pixman's conversion to an indexed image (a 15-bit lookup without
// error diffusion) of the same pixels.

#include "bench_pictures.h"
#include "imaging/conversion/convert_dib.h"
#include "platform/codec/colour_reduction.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>

namespace {

using namespace imaging;
using namespace imaging::bench;

// Allocates an empty 640 x 480 frame of the given depth. The model carries nothing but its header
// size, since dimensions, depth and compression are passed separately. The 5-6-5 masks go along
// for each depth, but only the 16-bit callers ask for kBiBitFields.
GlobalPtr<PackedDib> Blank(int bitCount, uint32_t compression = kBiRgb) {
    BitmapInfoHeader model{};
    model.biSize = 40;
    PackedDib shape{model};
    return NewFrameLike(&shape, kWidth, kHeight, bitCount, compression, kMasks565).Value();
}

// Both frames are made before the loop, so the timing covers the conversion and the destruction of
// its result, not the setup.
void Convert(benchmark::State& state, int sourceBits, int destinationBits, uint32_t compression) {
    GlobalPtr<PackedDib> source = MakePicture(sourceBits);
    GlobalPtr<PackedDib> destination = Blank(destinationBits, compression);
    for (auto _ : state) {
        base::Result<GlobalPtr<PackedDib>> result =
            ConvertDibToSurface(destination.get(), DibBits(destination.get()), source.get(),
                                DibBits(source.get()), ConvertMode::InPlace, codec::Dither::No);
        // DoNotOptimize keeps the result alive and ClobberMemory makes the compiler treat the
        // written pixels as observed. Without them it could drop work whose output nobody reads.
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    // Counts 640 * 480 * 3 = 921,600 bytes per pass whatever the real depths are. The other
    // benchmarks here use the same figure, so a ratio of throughputs is a plain ratio of times.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
}

void BM_Convert8To24(benchmark::State& state) {
    Convert(state, 8, 24, kBiRgb);
}

void BM_Convert24To16(benchmark::State& state) {
    Convert(state, 24, 16, kBiBitFields);
}

void BM_SdlConvert8To24(benchmark::State& state) {
    GlobalPtr<PackedDib> source = MakePicture(8);
    GlobalPtr<PackedDib> destination = Blank(24);
    // The surface wraps the frame's own pixels without copying them, so the frame has to outlive
    // it. The pitch is the DIB's row stride in bytes.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(DibBits(source.get()), kWidth, kHeight, 8,
                                                           static_cast<int>(DibRowStride(source.get())),
                                                           SDL_PIXELFORMAT_INDEX8);
    // BGR24 names the byte order in memory, blue first, which is how a 24-bit DIB stores a pixel.
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(DibBits(destination.get()), kWidth, kHeight, 24,
                                                         static_cast<int>(DibRowStride(destination.get())),
                                                         SDL_PIXELFORMAT_BGR24);
    if (!from || !to) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Color colours[256];
    // The DIB's colour table has to be carried over by hand, because the wrapped surface knows
    // only the indices. Components are copied by field name, as the two structures need not order
    // them alike, and alpha is set to opaque.
    for (int index = 0; index < 256; ++index) {
        const RgbQuad& quad = DibColorTable(source.get())[index];
        colours[index] = SDL_Color{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 255};
    }
    SDL_SetPaletteColors(from->format->palette, colours, 0, 256);
    for (auto _ : state) {
        // Null rectangles mean the whole surface, placed at the origin.
        int result = SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
    // Frees only SDL's descriptions; the pixels stay with the two GlobalPtr owners.
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// Works on the raw buffers with their strides, so no surfaces are needed. RGB565 has red in the
// top five bits of each 16-bit pixel.
void BM_SdlConvert24To16(benchmark::State& state) {
    GlobalPtr<PackedDib> source = MakePicture(24);
    GlobalPtr<PackedDib> destination = Blank(16, kBiBitFields);
    for (auto _ : state) {
        int result =
            SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_BGR24, DibBits(source.get()),
                              static_cast<int>(DibRowStride(source.get())), SDL_PIXELFORMAT_RGB565,
                              DibBits(destination.get()), static_cast<int>(DibRowStride(destination.get())));
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
}

// A spread of 256 colours for the reduction.
GlobalPtr<PackedDib> Indexed() {
    GlobalPtr<PackedDib> destination = Blank(8);
    // The index is split into bit fields: the low three bits and the next three give eight levels
    // in steps of 36 (0 to 252), the top two give four levels in steps of 85 (0 to 255). Index 202
    // (binary 11 001 010) gives 72, 36, 255.
    for (int index = 0; index < 256; ++index)
        DibColorTable(destination.get())[index] =
            RgbQuad{static_cast<uint8_t>((index & 7) * 36), static_cast<uint8_t>((index >> 3 & 7) * 36),
                    static_cast<uint8_t>((index >> 6) * 85), 0};
    return destination;
}

void BM_ReduceDithered(benchmark::State& state) {
    GlobalPtr<PackedDib> source = MakePicture(24);
    GlobalPtr<PackedDib> destination = Indexed();
    for (auto _ : state) {
        ReduceTo8Bit(destination.get(), DibBits(destination.get()), source.get(), DibBits(source.get()),
                     codec::Dither::Yes);
        // Handing out the pointer lets ClobberMemory count the pixels behind it as read.
        benchmark::DoNotOptimize(destination.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
}

void BM_PixmanIndexed(benchmark::State& state) {
    GlobalPtr<PackedDib> source = MakePicture(24);
    GlobalPtr<PackedDib> destination = Indexed();
    // The structure holds 256 colours and a 32,768-entry lookup, about 33 KB, so it goes on the
    // heap.
    auto indexed = std::make_unique<pixman_indexed_t>();
    indexed->color = 0;
    // Views the same table through the codec's type, which holds only while both RgbQuad
    // structures have the same layout.
    std::span<const codec::RgbQuad, 256> table(
        reinterpret_cast<const codec::RgbQuad*>(DibColorTable(destination.get())), 256);
    for (int index = 0; index < 256; ++index) {
        const codec::RgbQuad& quad = table[index];
        // Packs alpha, red, green and blue from the top byte down: red 72, green 36, blue 255
        // become 0xFF4824FF.
        indexed->rgba[index] =
            0xFF000000u | (uint32_t{quad.red} << 16) | (uint32_t{quad.green} << 8) | quad.blue;
    }
    codec::NearestColourFinder nearest(table);
    // Fills the inverse table for each 5-5-5 colour before timing starts, so the nearest-colour
    // search costs the measured loop nothing. Each 5-bit part is shifted back to 8 bits: 0x7C1F
    // gives red 248, green 0, blue 248.
    for (uint32_t colour = 0; colour < 32768; ++colour) {
        uint8_t red = static_cast<uint8_t>((colour >> 10 & 31) << 3);
        uint8_t green = static_cast<uint8_t>((colour >> 5 & 31) << 3);
        uint8_t blue = static_cast<uint8_t>((colour & 31) << 3);
        indexed->ent[colour] = nearest.Nearest(red, green, blue);
    }
    // pixman wants strides in bytes that are multiples of four, which DIB row padding provides.
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight,
                                                    reinterpret_cast<uint32_t*>(DibBits(source.get())),
                                                    static_cast<int>(DibRowStride(source.get())));
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_c8, kWidth, kHeight,
                                                  reinterpret_cast<uint32_t*>(DibBits(destination.get())),
                                                  static_cast<int>(DibRowStride(destination.get())));
    // pixman keeps the pointer rather than a copy, so the table must live until the loop is done.
    pixman_image_set_indexed(to, indexed.get());
    for (auto _ : state) {
        // PIXMAN_OP_SRC without a mask overwrites the destination, so each pass does the same
        // work.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
    pixman_image_unref(from);
    pixman_image_unref(to);
}

// The main program looks these benchmarks up by function name, so a rename has to be made there
// too.
BENCHMARK(BM_Convert8To24);
BENCHMARK(BM_SdlConvert8To24);
BENCHMARK(BM_Convert24To16);
BENCHMARK(BM_SdlConvert24To16);
BENCHMARK(BM_ReduceDithered);
BENCHMARK(BM_PixmanIndexed);

} // namespace
