// Keyed and opaque block copies of a whole 640 x 480 picture at 8 and 24 bits, against SDL2's
// colour-keyed blit and memcpy on the same pixels.

#include "bench_pictures.h"
#include "imaging/blits/copy_dib_rect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace imaging;
using namespace imaging::bench;

// Source and destination for one case, holding the same generated picture. A copy therefore leaves
// the pixels as they were, and each iteration does the same work as the one before.
struct Pair {
    GlobalPtr<PackedDib> source;
    GlobalPtr<PackedDib> destination;
    explicit Pair(int bitCount) : source(MakePicture(bitCount)), destination(MakePicture(bitCount)) {}
    // Whole rows times height: 307,200 bytes at 8 bits and 921,600 at 24.
    size_t Bytes() const { return static_cast<size_t>(DibRowStride(source.get()) * kHeight); }
};

// The byte count covers the full picture although key-coloured pixels are skipped. The SDL case
// counts the same way, so the two figures stay comparable.
void CopyKeyed(benchmark::State& state, int bitCount, uint32_t key) {
    Pair pair(bitCount);
    for (auto _ : state) {
        base::Result<void> result =
            CopyDibRectKeyed(pair.destination.get(), DibBits(pair.destination.get()), pair.source.get(),
                             DibBits(pair.source.get()), 0, 0, kWidth, kHeight, 0, 0, key);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pair.Bytes()));
}

// The same copy without a key, which makes plain memcpy its natural limit.
void CopyOpaque(benchmark::State& state, int bitCount) {
    Pair pair(bitCount);
    for (auto _ : state) {
        base::Result<void> result =
            CopyDibRect(pair.destination.get(), DibBits(pair.destination.get()), pair.source.get(),
                        DibBits(pair.source.get()), 0, 0, kWidth, kHeight, 0, 0);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pair.Bytes()));
}

void Memcpy(benchmark::State& state, int bitCount) {
    Pair pair(bitCount);
    for (auto _ : state) {
        // One call covers the picture because its rows lie back to back.
        std::memcpy(DibBits(pair.destination.get()), DibBits(pair.source.get()), pair.Bytes());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pair.Bytes()));
}

// SDL surfaces over the same rows (row order does not matter to a whole-picture blit).
SDL_Surface* SurfaceOver(PackedDib* frame) {
    int bitCount = DibDepth(frame);
    // BGR24 names the bytes in memory order, blue first, as 24-bit DIB rows store them.
    Uint32 format = bitCount == 8 ? SDL_PIXELFORMAT_INDEX8 : SDL_PIXELFORMAT_BGR24;
    // The surface borrows the frame's pixels, so the frame must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(DibBits(frame), kWidth, kHeight, bitCount,
                                                              static_cast<int>(DibRowStride(frame)), format);
    // A new 8-bit surface has a palette of its own, so the frame's colours are copied in. Source
    // and destination then hold equal palettes, and SDL can copy indexes without matching colours.
    if (surface && bitCount == 8) {
        SDL_Color colours[256];
        for (int index = 0; index < 256; ++index) {
            const RgbQuad& quad = DibColorTable(frame)[index];
            colours[index] = SDL_Color{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 255};
        }
        SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
    }
    return surface;
}

void SdlKeyedBlit(benchmark::State& state, int bitCount) {
    Pair pair(bitCount);
    SDL_Surface* source = SurfaceOver(pair.source.get());
    SDL_Surface* destination = SurfaceOver(pair.destination.get());
    if (!source || !destination) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // SDL expects the key as a pixel value of the source surface: the index itself at 8 bits, a
    // mapped colour at 24. Magenta maps to 0xFF00FF, which reads the same with red and blue
    // exchanged.
    Uint32 key = bitCount == 8 ? kKeyIndex : SDL_MapRGB(source->format, 0xFF, 0x00, 0xFF);
    // Only the source needs the key, and setting it before the loop keeps the setup out of the
    // timing.
    SDL_SetColorKey(source, SDL_TRUE, key);
    for (auto _ : state) {
        int result = SDL_BlitSurface(source, nullptr, destination, nullptr);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pair.Bytes()));
    // Frees the surfaces but not the pixels, which belong to pair and are released after this.
    SDL_FreeSurface(source);
    SDL_FreeSurface(destination);
}

void BM_CopyKeyed8(benchmark::State& state) {
    CopyKeyed(state, 8, kKeyIndex);
}
// At 24 bits the key is a colour value, where the 8-bit case passes a palette index.
void BM_CopyKeyed24(benchmark::State& state) {
    CopyKeyed(state, 24, kKeyColorRef);
}
void BM_SdlKeyedBlit8(benchmark::State& state) {
    SdlKeyedBlit(state, 8);
}
void BM_SdlKeyedBlit24(benchmark::State& state) {
    SdlKeyedBlit(state, 24);
}
void BM_CopyOpaque8(benchmark::State& state) {
    CopyOpaque(state, 8);
}
void BM_CopyOpaque24(benchmark::State& state) {
    CopyOpaque(state, 24);
}
void BM_Memcpy8(benchmark::State& state) {
    Memcpy(state, 8);
}
void BM_Memcpy24(benchmark::State& state) {
    Memcpy(state, 24);
}

// Each copy is registered next to the reference it is judged against, at the same depth.
BENCHMARK(BM_CopyKeyed8);
BENCHMARK(BM_SdlKeyedBlit8);
BENCHMARK(BM_CopyKeyed24);
BENCHMARK(BM_SdlKeyedBlit24);
BENCHMARK(BM_CopyOpaque8);
BENCHMARK(BM_Memcpy8);
BENCHMARK(BM_CopyOpaque24);
BENCHMARK(BM_Memcpy24);

} // namespace
