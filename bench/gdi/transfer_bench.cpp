// Transfers of a 640 x 480 screen against memcpy of the bytes they write, in one run with the
// cases interleaved; the figure is the ratio of medians. The 24-to-24 copy is measured on the whole
// screen and on a block inside it (rows that are not back to back), each against memcpy of the
// same rows. Also pixman's own 8-to-24-bit conversion against our lookup loop, since the layer
// uses pixman where it does the job.
//   gdi_bench [google benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <pixman.h>

#include "bench/support/median_ratios.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A 640 x 480 bitmap of the given depth, selected into its own memory device context and filled
// with noise. It owns both handles; bits points into the bitmap's memory and is good only while
// the bitmap exists.
struct Section {
    explicit Section(int depth) {
        gdi::BitmapInfo info;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = kHeight;
        info.bmiHeader.biBitCount = static_cast<uint16_t>(depth);
        // The casts keep the low byte, so i * 7 wraps: entry 40 gets 280 - 256 = 24.
        for (int i = 0; i < 256; ++i)
            info.bmiColors[i] = gdi::RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                             static_cast<uint8_t>(i * 7), 0};
        dc = gdi::CreateCompatibleDC(gdi::HDC());
        void* pointer = nullptr;
        bitmap = gdi::CreateDIBSection(dc, info, gdi::DIB_RGB_COLORS, &pointer);
        bits = static_cast<uint8_t*>(pointer);
        // The bitmap that was selected before is kept, because the destructor has to put it back.
        old = gdi::SelectObject(dc, bitmap);
        bytes = static_cast<size_t>(gdi::DibStride(kWidth, depth)) * kHeight;
        // The fixed seed gives the same bytes on every run, and two sections of equal depth start
        // out identical.
        std::mt19937 random(1);
        for (size_t i = 0; i < bytes; ++i)
            bits[i] = static_cast<uint8_t>(random());
    }
    ~Section() {
        // The order matters: under GDI rules a bitmap must be out of its device context before it
        // is deleted.
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(bitmap);
        gdi::DeleteDC(dc);
    }
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HBITMAP old;
    uint8_t* bits = nullptr;
    size_t bytes = 0;
};

// A packed 8-bit DIB: header, 256 colours, rows.
std::vector<uint8_t> PackedDib8() {
    size_t stride = static_cast<size_t>(gdi::DibStride(kWidth, 8));
    // The rows start at byte 1064: a 40-byte header plus 256 colours of 4 bytes each.
    std::vector<uint8_t> dib(1064 + stride * kHeight);
    gdi::BitmapInfoHeader header;
    header.biWidth = kWidth;
    header.biHeight = kHeight;
    header.biBitCount = 8;
    std::memcpy(dib.data(), &header, sizeof header);
    std::mt19937 random(2);
    // Starts right after the header, so the colour table is random as well as the pixels.
    for (size_t i = 40; i < dib.size(); ++i)
        dib[i] = static_cast<uint8_t>(random());
    return dib;
}

// The yardstick for the full-screen cases: 1920 * 480 = 921,600 bytes an iteration. Filling both
// buffers beforehand keeps first-touch page faults out of the timing.
void BM_MemcpyScreen24(benchmark::State& state) {
    std::vector<uint8_t> from(static_cast<size_t>(gdi::DibStride(kWidth, 24)) * kHeight, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        // Together these two calls make the compiler treat the copied bytes as read, so it can't
        // drop the memcpy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
}

void BM_BitBlt24To24(benchmark::State& state) {
    Section source(24), destination(24);
    for (auto _ : state) {
        gdi::BitBlt(destination.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, gdi::SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(destination.bytes));
}

// A block inside the screen: 600 x 440 at (20, 20), whose rows are 1800 bytes apart from the
// 1920-byte rows around them.
constexpr int kBlockLeft = 20;
constexpr int kBlockTop = 20;
// The block ends at column 620 and row 460, inside the screen on every side, so nothing is clipped
// and the byte counts below hold in full.
constexpr int kBlockWidth = 600;
constexpr int kBlockHeight = 440;

void BM_MemcpyBlockRows24(benchmark::State& state) {
    const size_t stride = static_cast<size_t>(gdi::DibStride(kWidth, 24));
    std::vector<uint8_t> from(stride * kHeight, 1), to(from.size());
    // 20 rows of 1920 bytes plus 20 pixels of 3 bytes: the block begins at byte 38,460.
    const size_t offset = kBlockTop * stride + kBlockLeft * 3;
    for (auto _ : state) {
        // Copied row by row because 120 bytes outside the block lie between the end of one row and
        // the start of the next.
        for (int row = 0; row < kBlockHeight; ++row)
            std::memcpy(to.data() + offset + row * stride, from.data() + offset + row * stride,
                        kBlockWidth * 3);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlockWidth * 3 * kBlockHeight);
}

void BM_BitBltBlock24To24(benchmark::State& state) {
    Section source(24), destination(24);
    for (auto _ : state) {
        gdi::BitBlt(destination.dc, kBlockLeft, kBlockTop, kBlockWidth, kBlockHeight, source.dc, kBlockLeft,
                    kBlockTop, gdi::SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Counts just the block's 1800 * 440 = 792,000 bytes, the same figure as the memcpy case, so
    // the two throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlockWidth * 3 * kBlockHeight);
}

void BM_StretchDIBits8To24(benchmark::State& state) {
    std::vector<uint8_t> dib = PackedDib8();
    Section destination(24);
    // The header pointer leads into the packed DIB, where the colour table follows it; the pixel
    // rows are passed separately.
    auto* header = reinterpret_cast<const gdi::BitmapInfoHeader*>(dib.data());
    for (auto _ : state) {
        // Source and destination rectangles have equal size, so the work is colour lookup without
        // scaling.
        gdi::StretchDIBits(destination.dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, dib.data() + 1064,
                           header, gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Throughput counts the 24-bit bytes written, not the 8-bit bytes read, to match the memcpy it
    // is divided by.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(destination.bytes));
}

// pixman's indexed-to-24-bit conversion of the same rows, for comparison with our lookup loop.
void BM_Pixman8To24(benchmark::State& state) {
    std::vector<uint8_t> dib = PackedDib8();
    Section destination(24);
    pixman_indexed_t indexed{};
    for (int i = 0; i < 256; ++i) {
        const uint8_t* quad = dib.data() + 40 + 4 * i;
        // Table colours are stored blue, green, red, unused; pixman wants alpha, red, green, blue
        // from the high byte down. Bytes 10 20 30 (hex) become 0xFF302010, with alpha forced to
        // opaque.
        indexed.rgba[i] = 0xFF000000u | (uint32_t{quad[2]} << 16) | (uint32_t{quad[1]} << 8) | quad[0];
    }
    // pixman works on the caller's memory without copying it, so dib, indexed and destination must
    // outlive both images. Source and destination rows run in the same order in memory, so no flip
    // is needed.
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_c8, kWidth, kHeight, reinterpret_cast<uint32_t*>(dib.data() + 1064),
                                 static_cast<int>(gdi::DibStride(kWidth, 8)));
    pixman_image_set_indexed(from, &indexed);
    // On a little-endian machine this format puts blue first in memory, as a 24-bit DIB does.
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight,
                                                  reinterpret_cast<uint32_t*>(destination.bits),
                                                  static_cast<int>(gdi::DibStride(kWidth, 24)));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(destination.bytes));
}

// Builds its destination by hand because Section sets no channel masks.
void BM_BitBlt24To565(benchmark::State& state) {
    Section source(24);
    gdi::BitmapInfo info;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = gdi::BI_BITFIELDS;
    // Five bits of red at the top, six of green, five of blue.
    info.SetMasks(0xF800, 0x07E0, 0x001F);
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC());
    // No pointer to the pixels is requested, since only BitBlt touches them.
    gdi::HBITMAP bitmap = gdi::CreateDIBSection(dc, info, gdi::DIB_RGB_COLORS, nullptr);
    gdi::HBITMAP old = gdi::SelectObject(dc, bitmap);
    for (auto _ : state) {
        gdi::BitBlt(dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, gdi::SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Two bytes a pixel, 614,400 an iteration, while the memcpy it is compared with moves 921,600.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 2);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

BENCHMARK(BM_MemcpyScreen24);
BENCHMARK(BM_BitBlt24To24);
BENCHMARK(BM_MemcpyBlockRows24);
BENCHMARK(BM_BitBltBlock24To24);
BENCHMARK(BM_StretchDIBits8To24);
BENCHMARK(BM_Pixman8To24);
BENCHMARK(BM_BitBlt24To565);

} // namespace

// The ratios can be printed only after the run has filled the reporter. They look cases up by
// name, so renaming a benchmark function means changing these strings too.
int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    reporter.PrintRatio("BitBlt 24 to 24, whole screen / memcpy of the same rows", "BM_BitBlt24To24",
                        "BM_MemcpyScreen24");
    reporter.PrintRatio("BitBlt 24 to 24, block inside the screen / memcpy of the same rows",
                        "BM_BitBltBlock24To24", "BM_MemcpyBlockRows24");
    reporter.PrintRatio("StretchDIBits 8 to 24 / memcpy of the bytes written", "BM_StretchDIBits8To24",
                        "BM_MemcpyScreen24");
    reporter.PrintRatio("StretchDIBits 8 to 24 / pixman 8 to 24", "BM_StretchDIBits8To24", "BM_Pixman8To24");
    reporter.PrintRatio("BitBlt 24 to 5-6-5 / memcpy of the 24-bit screen", "BM_BitBlt24To565",
                        "BM_MemcpyScreen24");
    benchmark::Shutdown();
    return 0;
}
