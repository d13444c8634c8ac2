/*
 * Turns a framebuffer's 32-bit pixels into packed RGB bytes and writes them out through libpng.
 * SaveWindowScreenshot looks up the window's surface and passes its framebuffer to
 * WriteFramebufferPng, which builds the pixel buffer and row table and opens the file before
 * WriteRows runs. The file counts as written only if both libpng and fclose succeed.
 */
#include "platform/user/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/user/window_surface.h"

namespace user {

namespace {

// libpng reports errors by longjmp; this function holds no object with a destructor across it.
bool WriteRows(std::FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a libpng call below jumps back here with a nonzero value. Both structs are
    // released, while the file stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

base::Result<void> WriteFramebufferPng(const Framebuffer& framebuffer, const std::string& path) {
    const int width = framebuffer.Width();
    const int height = framebuffer.Height();
    if (width <= 0 || height <= 0)
        return base::Failure{base::E_INVALIDARG};
    // Three bytes per pixel without row padding: 100 x 50 takes 15000. Widening before multiplying
    // keeps the product out of int range limits.
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        rows[static_cast<size_t>(y)] = row;
        const uint32_t* source = framebuffer.Row(y);
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low 8 bits, so 0x00123456 is stored as 0x12, 0x34, 0x56.
            row[x * 3] = static_cast<png_byte>(source[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(source[x]);
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return base::Failure{base::E_FAIL};
    bool written = WriteRows(file, width, height, rows.data());
    // Closing flushes buffered bytes, so a full disk may show up only here.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        return base::Failure{base::E_FAIL};
    }
    return {};
}

base::Result<void> SaveWindowScreenshot(HWND hwnd, const std::string& path) {
    base::Result<WindowSurface> surface = GetWindowSurface(hwnd);
    if (!surface.Ok())
        return base::Failure{base::E_HANDLE};
    return WriteFramebufferPng(*surface->framebuffer, path);
}

} // namespace user
