// Feeds arbitrary bytes to ViewPackedDib as a packed DIB (a frame block from outside). When the
// view accepts them, the DIB is drawn with StretchDIBits straight from the input bytes (header,
// colour table or masks, rows) onto a small 24-bit DIB section: once scaled whole, once 1:1 from
// its bottom-right corner (the last row and column in the source), and for 8 bits once more
// with DIB_PAL_COLORS. Every draw goes into the inner square of the section; the one-pixel
// frame around it is filled with canary bytes that must stay untouched. When the DIB is at
// least as large as the square, the 1:1 draw must show exactly its corner pixels, decoded here
// from the input on their own (rows bottom-up unless the height is negative, 16-bit channels
// widened by repeating their top bits, 8 bits through the colour table).
#include "platform/gdi/gdi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kSectionSize = 10; // an 8 x 8 drawing area inside a 1-pixel frame
constexpr int32_t kInner = kSectionSize - 2;
constexpr uint8_t kCanary = 0xBB;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "drawing fault: %s\n", what);
        std::abort();
    }
}

// A memory context with a 24-bit section selected, for the whole process (contexts and
// sections are handle-table entries; making them per input would only slow the run).
struct Canvas {
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    uint8_t* bits = nullptr;
    int64_t stride = gdi::DibStride(kSectionSize, 24);

    Canvas() {
        gdi::BitmapInfo info;
        info.bmiHeader.biWidth = kSectionSize;
        info.bmiHeader.biHeight = kSectionSize;
        info.bmiHeader.biBitCount = 24;
        dc = gdi::CreateCompatibleDC(gdi::HDC());
        void* storage = nullptr;
        bitmap = gdi::CreateDIBSection(dc, info, gdi::DIB_RGB_COLORS, &storage);
        Check(dc && bitmap && storage, "the canvas cannot be made");
        bits = static_cast<uint8_t*>(storage);
        Check(static_cast<bool>(gdi::SelectObject(dc, bitmap)), "the canvas cannot be selected");
    }

    void Fill() { std::memset(bits, kCanary, static_cast<size_t>(stride * kSectionSize)); }

    bool FrameUntouched() const {
        for (int32_t y = 0; y < kSectionSize; ++y) {
            const uint8_t* row = bits + y * stride;
            for (int32_t x = 0; x < kSectionSize; ++x) {
                bool inner = x >= 1 && x <= kInner && y >= 1 && y <= kInner;
                if (inner)
                    continue;
                for (int c = 0; c < 3; ++c)
                    if (row[x * 3 + c] != kCanary)
                        return false;
            }
        }
        return true;
    }
};

// The colour of source pixel (x, y), counted from the top-left, read straight from the input.
base::ColorRef SourcePixel(const gdi::PackedDibView& view, const uint8_t* input, int32_t x, int32_t y) {
    const gdi::DibLayout& layout = view.layout;
    int64_t row = layout.bottomUp ? layout.height - 1 - y : y;
    const uint8_t* p = view.bits + row * layout.stride;
    auto widen5 = [](uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); };
    auto widen6 = [](uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    switch (layout.format) {
    case gdi::PixelFormat::Index8: {
        const uint8_t* quad = input + sizeof(gdi::BitmapInfoHeader) + 4 * p[x];
        return base::Rgb(quad[2], quad[1], quad[0]);
    }
    case gdi::PixelFormat::Rgb555:
    case gdi::PixelFormat::Rgb565: {
        uint32_t v = p[2 * x] | (uint32_t{p[2 * x + 1]} << 8);
        if (layout.format == gdi::PixelFormat::Rgb555)
            return base::Rgb(widen5((v >> 10) & 31), widen5((v >> 5) & 31), widen5(v & 31));
        return base::Rgb(widen5((v >> 11) & 31), widen6((v >> 5) & 63), widen5(v & 31));
    }
    case gdi::PixelFormat::Bgr24:
        return base::Rgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
    case gdi::PixelFormat::Bgrx32:
        return base::Rgb(p[4 * x + 2], p[4 * x + 1], p[4 * x]);
    }
    return 0;
}

// The colour of canvas pixel (x, y), counted from the top-left (the section is bottom-up).
base::ColorRef CanvasPixel(const Canvas& canvas, int32_t x, int32_t y) {
    const uint8_t* p = canvas.bits + (kSectionSize - 1 - y) * canvas.stride + 3 * x;
    return base::Rgb(p[2], p[1], p[0]);
}

Canvas& TheCanvas() {
    static Canvas canvas;
    return canvas;
}

void Draw(Canvas& canvas, const gdi::PackedDibView& view, const uint8_t* input, int32_t sourceX,
          int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, uint32_t usage) {
    canvas.Fill();
    // The header pointer is the input itself, so its colour table and masks are read from the
    // caller's bytes exactly as a frame block is.
    const auto* header = reinterpret_cast<const gdi::BitmapInfoHeader*>(input);
    int32_t lines = gdi::StretchDIBits(canvas.dc, 1, 1, kInner, kInner, sourceX, sourceY, sourceWidth,
                                       sourceHeight, view.bits, header, usage, gdi::SRCCOPY);
    Check(lines == kInner, "an accepted DIB was not drawn");
    Check(canvas.FrameUntouched(), "a draw wrote outside its destination rectangle");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<gdi::PackedDibView> view = gdi::ViewPackedDib(std::span<const uint8_t>(data, size));
    if (!view)
        return 0;
    const gdi::DibLayout& layout = view->layout;
    Check(view->bits >= data && view->bits + layout.imageBytes <= data + size,
          "the rows lie outside the input");
    Check(layout.stride * layout.height == layout.imageBytes, "the layout's sizes disagree");

    Canvas& canvas = TheCanvas();
    Draw(canvas, *view, data, 0, 0, layout.width, layout.height, gdi::DIB_RGB_COLORS);
    int32_t cornerX = layout.width - kInner, cornerY = layout.height - kInner;
    Draw(canvas, *view, data, cornerX, cornerY, kInner, kInner, gdi::DIB_RGB_COLORS);
    if (cornerX >= 0 && cornerY >= 0) {
        for (int32_t y = 0; y < kInner; ++y)
            for (int32_t x = 0; x < kInner; ++x)
                Check(CanvasPixel(canvas, 1 + x, 1 + y) == SourcePixel(*view, data, cornerX + x, cornerY + y),
                      "a 1:1 draw shows another colour than the source pixel");
    }
    if (layout.format == gdi::PixelFormat::Index8)
        Draw(canvas, *view, data, 0, 0, layout.width, layout.height, gdi::DIB_PAL_COLORS);
    return 0;
}
